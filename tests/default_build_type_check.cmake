# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# Configures the project in a fresh SCRATCH folder as a newcomer does, naming
# no build type (nor through the environment, which CMake would read), with
# GENERATOR, MAKE_PROGRAM and CXX, and fails unless the build type it chose
# is Release.
file(REMOVE_RECURSE "${SCRATCH}")
execute_process(
    COMMAND "${CMAKE_COMMAND}" -E env --unset=CMAKE_BUILD_TYPE
        "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${SCRATCH}" -G "${GENERATOR}"
        "-DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}" "-DCMAKE_CXX_COMPILER=${CXX}" -DBUILD_TESTING=OFF
    OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the configure failed: ${status}\n${output}")
endif()
file(STRINGS "${SCRATCH}/CMakeCache.txt" chosen REGEX "^CMAKE_BUILD_TYPE:")
file(REMOVE_RECURSE "${SCRATCH}")
if(NOT chosen STREQUAL "CMAKE_BUILD_TYPE:STRING=Release")
    message(FATAL_ERROR "a configure naming no build type chose ${chosen}, not Release")
endif()
