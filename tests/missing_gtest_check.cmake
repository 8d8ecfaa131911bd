# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# Configures the project in a fresh SCRATCH folder, with GENERATOR,
# MAKE_PROGRAM and CXX, as a machine where no GoogleTest links and none of
# its sources are installed: the configure must stop with an error that
# says what to install, and how to build the program without its tests.
file(REMOVE_RECURSE "${SCRATCH}")
execute_process(
    COMMAND "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${SCRATCH}" -G "${GENERATOR}"
        "-DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}" "-DCMAKE_CXX_COMPILER=${CXX}"
        -DCOMPLEX_DEMO_GTEST_LINKS=OFF "-DCOMPLEX_DEMO_GTEST_SOURCE_DIR=${SCRATCH}/no-sources"
    OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
file(REMOVE_RECURSE "${SCRATCH}")
string(REGEX REPLACE "\n +" " " said "${output}")
if(status EQUAL 0 OR NOT said MATCHES "CMake Error at [^\n]*: The tests need GoogleTest"
        OR NOT said MATCHES "apt-get install libgtest-dev googletest"
        OR NOT said MATCHES "-D BUILD_TESTING=OFF")
    message(FATAL_ERROR "a configure with no GoogleTest ended (${status}) without an error "
        "naming what to install and -D BUILD_TESTING=OFF:\n${output}")
endif()
