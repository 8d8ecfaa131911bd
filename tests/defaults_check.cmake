# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# Configures the project in a fresh SCRATCH folder as a newcomer does, naming
# no build type (nor through the environment, which CMake would read) and no
# option, with GENERATOR, MAKE_PROGRAM and CXX, and without the tests, and
# fails unless the build type it chose is Release and each option of the
# building page's table (PAGE) has the default the page gives it, but for
# the options that only the tests define, which this configure leaves out.
cmake_policy(VERSION 3.25)
file(REMOVE_RECURSE "${SCRATCH}")
execute_process(
    COMMAND "${CMAKE_COMMAND}" -E env --unset=CMAKE_BUILD_TYPE
        "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${SCRATCH}" -G "${GENERATOR}"
        "-DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}" "-DCMAKE_CXX_COMPILER=${CXX}" -DBUILD_TESTING=OFF
    OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the configure failed: ${status}\n${output}")
endif()
file(STRINGS "${SCRATCH}/CMakeCache.txt" cache REGEX "^(CMAKE_BUILD_TYPE|COMPLEX_DEMO_[A-Z_]+):")
file(REMOVE_RECURSE "${SCRATCH}")
set(wrong "")
if(NOT "CMAKE_BUILD_TYPE:STRING=Release" IN_LIST cache)
    string(APPEND wrong "\n  the build type is not Release")
endif()
file(STRINGS "${PAGE}" options REGEX "^\\| `COMPLEX_DEMO_[A-Z_]+` \\| `(ON|OFF)` \\|")
if(NOT options)
    message(FATAL_ERROR "${PAGE} has no table of options and their defaults: update this check")
endif()
file(STRINGS "${SOURCE_DIR}/tests/CMakeLists.txt" tests_options REGEX "^option\\(COMPLEX_DEMO_")
foreach(row IN LISTS options)
    string(REGEX MATCH "^\\| `([A-Z_]+)` \\| `(ON|OFF)`" row "${row}")
    set(option ${CMAKE_MATCH_1})
    set(default ${CMAKE_MATCH_2})
    if(NOT tests_options MATCHES "option\\(${option} "
            AND NOT "${option}:BOOL=${default}" IN_LIST cache)
        string(APPEND wrong "\n  ${option} is not ${default}, as ${PAGE} says")
    endif()
endforeach()
if(wrong)
    list(JOIN cache "\n  " cache)
    message(FATAL_ERROR "a configure naming no build type nor option:${wrong}\nits cache:\n  ${cache}")
endif()
