# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# The differential test alone (tests/target_flags), built for -march=MARCH
# under g++ and clang++ at -O2 and -O3 (RelWithDebInfo, Release), warnings
# as errors, each in a tree of its own under SCRATCH, kept, so that a run
# after a change rebuilds only what it touched:
# - MARCH=native: it passes on this processor;
# - MARCH=x86-64-v3 (FMA): the arithmetic inlined into the test's loop, where
#   g++'s vectorisers would fuse mul's products into its sums (vfmaddsub),
#   has no fused multiply-add instruction, and the test passes where this
#   processor can run it.
#
#   cmake -D MARCH=... -D SCRATCH=... -D GENERATOR=... -D OBJDUMP=...
#         -D CTEST=... -P tests/checks/target_flags.cmake
cmake_policy(VERSION 3.25)

set(failures "")
file(READ /proc/cpuinfo cpuinfo)
foreach(compiler IN ITEMS g++ clang++)
    foreach(config IN ITEMS RelWithDebInfo Release)
        set(dir "${SCRATCH}/${MARCH}-${compiler}-${config}")
        execute_process(COMMAND ${CTEST} --build-and-test "${CMAKE_CURRENT_LIST_DIR}/../target_flags"
                "${dir}" --build-generator "${GENERATOR}" --build-config ${config} --build-noclean
                --build-options -D CMAKE_CXX_COMPILER=${compiler} -D CMAKE_BUILD_TYPE=${config}
                -D CMAKE_CXX_FLAGS=-march=${MARCH} -D CMAKE_COMPILE_WARNING_AS_ERROR=ON
            OUTPUT_VARIABLE log ERROR_VARIABLE log RESULT_VARIABLE status)
        if(NOT status EQUAL 0)
            message(FATAL_ERROR "${compiler} ${config} -march=${MARCH}: not built\n${log}")
        endif()
        # Where the generator put it: a multi-config one, in a folder a configuration.
        file(GLOB_RECURSE test "${dir}/differential_tests")
        set(run ON)
        if(MARCH STREQUAL "x86-64-v3")
            execute_process(COMMAND ${OBJDUMP} -d --no-show-raw-insn "${test}"
                OUTPUT_VARIABLE code COMMAND_ERROR_IS_FATAL ANY)
            if(code MATCHES "vfn?m(add|sub)[a-z0-9]*")
                string(APPEND failures "  ${compiler} ${config}: ${CMAKE_MATCH_0} in the "
                    "differential test's code\n")
            endif()
            if(NOT cpuinfo MATCHES " avx2 " OR NOT cpuinfo MATCHES " fma ")
                set(run OFF)
                message(STATUS "${compiler} ${config}: not run (this processor has no AVX2 and FMA)")
            endif()
        endif()
        if(run)
            execute_process(COMMAND "${test}" --gtest_brief=1 OUTPUT_VARIABLE out
                ERROR_VARIABLE out RESULT_VARIABLE status)
            if(status EQUAL 0)
                message(STATUS "ok: ${compiler} ${config} -march=${MARCH}: the differential test passes")
            else()
                string(APPEND failures "  ${compiler} ${config}: the differential test fails\n${out}")
            endif()
        endif()
    endforeach()
endforeach()
if(failures)
    message(FATAL_ERROR "-march=${MARCH}:\n${failures}")
endif()
