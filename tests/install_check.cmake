# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# Installs the build into a fresh prefix under SCRATCH, checks that it puts
# down exactly the files in EXPECTED_TREE (separated by "|"), and runs the
# installed program, through EMULATOR where one is given; its report ends
# its lines with LINE_ENDING (LF or CRLF).
include(${CMAKE_CURRENT_LIST_DIR}/check_common.cmake)

set(prefix "${SCRATCH}/prefix")
install_build("${BUILD_DIR}" "${CONFIG}" "${prefix}")
string(REPLACE "|" ";" expected_tree "${EXPECTED_TREE}")
check_tree("${prefix}" ${expected_tree})
check_run(COMMAND ${EMULATOR} "${prefix}/${PROGRAM}" extra arguments
    EXPECTED "${EXPECTED}" LINE_ENDING "${LINE_ENDING}" OUTPUT "${SCRATCH}/out.txt")
file(REMOVE_RECURSE "${SCRATCH}")
