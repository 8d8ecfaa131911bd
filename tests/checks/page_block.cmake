# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# The commands of the page's ```sh block that says it is run by the test
# NAME ("<!-- run by ... NAME -->"), run as written from the top of the
# source tree, once CI's workflow named with it has built the tree: each
# command that is not a `cmake --workflow` one runs the program, and must
# print exactly the report (EXPECTED, its lines ended with LINE_ENDING).
#
#   cmake -D NAME=... -D SOURCE_DIR=... -D EXPECTED=... -D LINE_ENDING=LF|CRLF
#         -D SCRATCH=... -P tests/checks/page_block.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../check_common.cmake)

set(commands "")
file(GLOB pages "${SOURCE_DIR}/README.md" "${SOURCE_DIR}/docs/*.md")
foreach(page IN LISTS pages)
    file(READ "${page}" text)
    string(REGEX MATCH "<!-- run by [^>]* ${NAME} -->\n```sh\n([^`]*)```" block "${text}")
    if(block)
        string(REGEX REPLACE "\n$" "" block "${CMAKE_MATCH_1}")
        string(REPLACE "\n" ";" commands "${block}")
    endif()
endforeach()
list(FILTER commands EXCLUDE REGEX "^cmake --workflow ")
if(NOT commands)
    message(FATAL_ERROR "no page has a block run by ${NAME} that runs the program")
endif()
file(MAKE_DIRECTORY "${SCRATCH}")
foreach(command IN LISTS commands)
    message(STATUS "$ ${command}")
    check_run(COMMAND sh -c "${command}" EXPECTED "${EXPECTED}" LINE_ENDING "${LINE_ENDING}"
        OUTPUT "${SCRATCH}/out.txt" FIX "if the page's command changed, it must still run the program")
endforeach()
