# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# What the checks of a tree's build options share: the tree they read, the
# options' values in its cache, and a list of what failed.
cmake_policy(VERSION 3.25)
load_cache("${BUILD_DIR}" READ_WITH_PREFIX cache_ CMAKE_CXX_FLAGS CMAKE_EXE_LINKER_FLAGS
    CMAKE_BUILD_TYPE COMPLEX_DEMO_STATIC_RUNTIME COMPLEX_DEMO_STATIC COMPLEX_DEMO_HARDENING
    CMAKE_HOME_DIRECTORY)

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

# Adds WHAT to the list of failures unless the condition after it holds (a
# function, so that the condition's regular expressions are not read twice).
set(failures "")
function(expect what)
    if(${ARGN})
        message(STATUS "  ok: ${what}")
    else()
        set(failures "${failures}  ${what}\n" PARENT_SCOPE)
    endif()
endfunction()
