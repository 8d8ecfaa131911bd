# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# Every test of the build tree BUILD_DIR (configuration CONFIG) is named in
# at most LIMIT characters, so that the lines CTest prints for the tests,
# which are as wide as the longest name allows, stay narrow. Run with -D CTEST=<ctest> -D BUILD_DIR=<tree>
# -D CONFIG=<config> -D LIMIT=<characters>. The tests are only listed, not
# run, so this test does not run itself.
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND "${CTEST}" --test-dir "${BUILD_DIR}" -C "${CONFIG}" --show-only=json-v1
    OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "ctest --show-only failed (${status}): ${errors}")
endif()
string(JSON count LENGTH "${listing}" tests)
if(count EQUAL 0)
    message(FATAL_ERROR "ctest listed no test in ${BUILD_DIR}")
endif()
set(offenders "")
math(EXPR last "${count} - 1")
foreach(index RANGE ${last})
    string(JSON name GET "${listing}" tests ${index} name)
    string(LENGTH "${name}" length)
    if(length GREATER LIMIT)
        string(APPEND offenders "\n  ${name} (${length})")
    endif()
endforeach()
if(offenders)
    message(FATAL_ERROR "test names longer than ${LIMIT} characters, which widen every line "
        "CTest prints for a test:${offenders}")
endif()
message(STATUS "${count} test names, each at most ${LIMIT} characters")
