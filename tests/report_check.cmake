# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# The report end to end as a script sees it, where the POSIX runner cannot
# be built: standard output in a file holds exactly the expected report with
# the platform's line ending (LINE_ENDING: LF or CRLF), whatever the
# arguments, nothing goes to standard error, and the exit status is 0.
file(READ "${EXPECTED}" expected)
if(LINE_ENDING STREQUAL "CRLF")
    string(REPLACE "\n" "\r\n" expected "${expected}")
endif()
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")
set(out "${SCRATCH}/out.txt")

foreach(arguments IN ITEMS "" "--help|-v|3|4" "%s%s%n|%f %f|Add: C: %f %f")
    string(REPLACE "|" ";" arguments "${arguments}")
    execute_process(COMMAND ${EMULATOR} "${PROGRAM}" ${arguments}
        OUTPUT_FILE "${out}" ERROR_VARIABLE err RESULT_VARIABLE status)
    # Read as bytes, so that a text-mode read cannot hide the line ending.
    file(READ "${out}" actual HEX)
    string(HEX "${expected}" wanted)
    if(NOT status EQUAL 0 OR NOT actual STREQUAL wanted OR NOT err STREQUAL "")
        file(READ "${out}" text)
        message(FATAL_ERROR "arguments [${arguments}]: status ${status}\n"
            "stdout (hex ${actual}):\n${text}\nstderr:\n${err}")
    endif()
endforeach()
file(REMOVE_RECURSE "${SCRATCH}")
