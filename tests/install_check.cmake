# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# Installs the build into a fresh prefix, checks that the program is all it
# puts down, and runs the installed copy.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
    OUTPUT_QUIET RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${status}")
endif()

file(GLOB_RECURSE installed RELATIVE "${PREFIX}" "${PREFIX}/*")
if(NOT installed STREQUAL "bin/complex-demo")
    message(FATAL_ERROR "expected only bin/complex-demo, installed: ${installed}")
endif()

execute_process(COMMAND "${PREFIX}/bin/complex-demo" extra arguments
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
file(READ "${EXPECTED}" expected)
if(NOT status EQUAL 0 OR NOT out STREQUAL expected OR NOT err STREQUAL "")
    message(FATAL_ERROR "installed program: status ${status}\nstdout:\n${out}\nstderr:\n${err}")
endif()
file(REMOVE_RECURSE "${PREFIX}")
