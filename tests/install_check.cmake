# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# Installs the build into a fresh prefix, checks that it puts down exactly
# the files in EXPECTED_TREE (separated by "|"), and runs the installed
# program, through EMULATOR where one is given; its report ends its lines
# with LINE_ENDING (LF or CRLF).
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --config "${CONFIG}"
    --prefix "${PREFIX}" OUTPUT_QUIET RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${status}")
endif()

file(GLOB_RECURSE installed RELATIVE "${PREFIX}" "${PREFIX}/*")
list(SORT installed)
string(REPLACE "|" ";" expected_tree "${EXPECTED_TREE}")
list(SORT expected_tree)
if(NOT installed STREQUAL expected_tree)
    message(FATAL_ERROR "expected ${expected_tree}\ninstalled: ${installed}")
endif()

# Standard output goes to a file, read as bytes: an output variable would
# have its carriage returns taken out.
execute_process(COMMAND ${EMULATOR} "${PREFIX}/${PROGRAM}" extra arguments
    OUTPUT_FILE "${PREFIX}.out" ERROR_VARIABLE err RESULT_VARIABLE status)
file(READ "${PREFIX}.out" out HEX)
file(READ "${EXPECTED}" expected)
if(LINE_ENDING STREQUAL "CRLF")
    string(REPLACE "\n" "\r\n" expected "${expected}")
endif()
string(HEX "${expected}" expected)
if(NOT status EQUAL 0 OR NOT out STREQUAL expected OR NOT err STREQUAL "")
    file(READ "${PREFIX}.out" text)
    message(FATAL_ERROR "installed program: status ${status}\n"
        "stdout (hex ${out}):\n${text}\nstderr:\n${err}")
endif()
file(REMOVE "${PREFIX}.out")
file(REMOVE_RECURSE "${PREFIX}")
