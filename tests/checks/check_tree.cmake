# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# What the checks of one build option's state share: the tree they read,
# and the option's value in it.
cmake_policy(VERSION 3.25)

if(NOT BUILD_DIR OR NOT EXISTS "${BUILD_DIR}/CMakeCache.txt")
    message(FATAL_ERROR "give -D BUILD_DIR=... the build tree to read (no CMakeCache.txt in "
        "'${BUILD_DIR}')")
endif()
load_cache("${BUILD_DIR}" READ_WITH_PREFIX cache_ CMAKE_CXX_FLAGS CMAKE_EXE_LINKER_FLAGS
    CMAKE_BUILD_TYPE COMPLEX_DEMO_STATIC_RUNTIME COMPLEX_DEMO_STATIC COMPLEX_DEMO_HARDENING)

# Fails unless the tree was configured with OPTION set to STATE.
function(expect_option option state)
    if(NOT DEFINED cache_${option})
        message(FATAL_ERROR "${BUILD_DIR}'s cache has no ${option}")
    endif()
    if((state AND NOT cache_${option}) OR (NOT state AND cache_${option}))
        message(FATAL_ERROR "${BUILD_DIR} was configured with ${option}=${cache_${option}}: "
            "this check reads a tree built with it ${state}")
    endif()
    message(STATUS "${BUILD_DIR}: ${option}=${cache_${option}}")
endfunction()

# The program the tree built, which must be there.
function(program_of out)
    set(program "${BUILD_DIR}/complex-demo")
    if(NOT EXISTS "${program}")
        message(FATAL_ERROR "${program} is not there: build ${BUILD_DIR} first")
    endif()
    set(${out} "${program}" PARENT_SCOPE)
endfunction()

# The output of a command that must succeed.
function(output_of out)
    execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE text ERROR_VARIABLE error
        RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${ARGN}: failed (${status}): ${error}")
    endif()
    set(${out} "${text}" PARENT_SCOPE)
endfunction()
