# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# Installs the build into a fresh prefix, checks that it puts down exactly
# the files in EXPECTED_TREE (separated by "|"), and runs the installed
# program, through EMULATOR where one is given; its report ends its lines
# with LINE_ENDING (LF or CRLF).
include(${CMAKE_CURRENT_LIST_DIR}/check_common.cmake)

file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --config "${CONFIG}"
    --prefix "${PREFIX}" OUTPUT_QUIET RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${status}")
endif()

string(REPLACE "|" ";" expected_tree "${EXPECTED_TREE}")
check_tree("${PREFIX}" ${expected_tree})
check_run(COMMAND ${EMULATOR} "${PREFIX}/${PROGRAM}" extra arguments
    EXPECTED "${EXPECTED}" LINE_ENDING "${LINE_ENDING}" OUTPUT "${PREFIX}.out")
file(REMOVE_RECURSE "${PREFIX}")
