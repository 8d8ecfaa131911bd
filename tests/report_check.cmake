# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# The report end to end as a script sees it, where the POSIX runner cannot
# be built: standard output in a file holds exactly the expected report with
# the platform's line ending (LINE_ENDING: LF or CRLF), whatever the
# arguments, nothing goes to standard error, and the exit status is 0. FIX,
# when given, says what to change when it differs.
include(${CMAKE_CURRENT_LIST_DIR}/check_common.cmake)

file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")
# Among the arguments that look like printf formats, the program's own
# format for its first line, read from the header that holds it.
file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/../src/report.hpp" format REGEX "add_format\\[\\] = ")
if(NOT format MATCHES "= \"([^\"]+)\"")
    message(FATAL_ERROR "no add_format in src/report.hpp")
endif()
foreach(arguments IN ITEMS "" "--help|-v|3|4" "%s%s%n|%f %f|${CMAKE_MATCH_1}")
    string(REPLACE "|" ";" arguments "${arguments}")
    check_run(COMMAND ${EMULATOR} "${PROGRAM}" ${arguments}
        EXPECTED "${EXPECTED}" LINE_ENDING "${LINE_ENDING}" OUTPUT "${SCRATCH}/out.txt"
        FIX "${FIX}")
endforeach()
file(REMOVE_RECURSE "${SCRATCH}")
