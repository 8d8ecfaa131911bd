# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# The release set's SHA256SUMS as Checksums.cmake writes it, over files of
# the test's own, read back by `sha256sum -c`, which must accept it; and
# must refuse it once one file has changed; and, beside one file taken
# alone, by the README's command (README). Written both ways the module is
# used: its function called where a checksum of another file is already set
# in `sha256`, as ReleaseSet.cmake's own loop leaves it, and run as a script.
file(REMOVE_RECURSE "${SCRATCH}")
file(WRITE "${SCRATCH}/one.txt" "one\n")
file(WRITE "${SCRATCH}/two.txt" "two\n")

# Every line a checksum and a name, as sha256sum writes them, and the list
# accepted by `sha256sum -c`.
function(read_back how)
    file(STRINGS "${SCRATCH}/SHA256SUMS" lines)
    if(NOT lines MATCHES "^[0-9a-f]+  one\\.txt;[0-9a-f]+  two\\.txt$")
        message(FATAL_ERROR "SHA256SUMS written ${how} is not a checksum and a name a line: "
            "[${lines}]")
    endif()
    execute_process(COMMAND "${SHA256SUM}" -c SHA256SUMS WORKING_DIRECTORY "${SCRATCH}"
        OUTPUT_VARIABLE said ERROR_VARIABLE said RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "sha256sum -c refuses the SHA256SUMS written ${how}:\n${said}")
    endif()
endfunction()

# The README's way: a user who took two.txt alone, with SHA256SUMS, into a
# folder of their own checks it with the README's command, as written there
# (sha256sum found as SHA256SUM), which must check that file there, and
# refuse a copy of it that changed.
function(taken_alone)
    set(taken "${SCRATCH}/taken")
    file(REMOVE_RECURSE "${taken}")
    file(MAKE_DIRECTORY "${taken}")
    file(COPY "${SCRATCH}/SHA256SUMS" "${SCRATCH}/two.txt" DESTINATION "${taken}")
    file(READ "${README}" readme)
    if(NOT readme MATCHES "`sha256sum( [^`]+)` checks the ones you took")
        message(FATAL_ERROR "${README} gives no command that checks the files taken")
    endif()
    separate_arguments(command UNIX_COMMAND "${SHA256SUM}${CMAKE_MATCH_1}")
    execute_process(COMMAND ${command} WORKING_DIRECTORY "${taken}"
        OUTPUT_VARIABLE said ERROR_VARIABLE said RESULT_VARIABLE status)
    if(NOT status EQUAL 0 OR NOT said STREQUAL "two.txt: OK\n")
        message(FATAL_ERROR "The README's sha256sum${CMAKE_MATCH_1}, beside the one file "
            "taken, says (${status}):\n${said}")
    endif()
    file(WRITE "${taken}/two.txt" "changed\n")
    execute_process(COMMAND ${command} WORKING_DIRECTORY "${taken}"
        OUTPUT_QUIET ERROR_QUIET RESULT_VARIABLE status)
    if(status EQUAL 0)
        message(FATAL_ERROR "The README's sha256sum${CMAKE_MATCH_1} accepts a changed file")
    endif()
    file(REMOVE_RECURSE "${taken}")
endfunction()

include("${MODULE}")
file(SHA256 "${SCRATCH}/two.txt" sha256)
complex_demo_write_sums("${SCRATCH}" one.txt two.txt)
taken_alone()
read_back("where another file's checksum is set")

file(REMOVE "${SCRATCH}/SHA256SUMS")
execute_process(COMMAND "${CMAKE_COMMAND}" -D DIR=${SCRATCH} -D FILES=one.txt,two.txt
    -P "${MODULE}" COMMAND_ERROR_IS_FATAL ANY)
read_back("by the script")

file(WRITE "${SCRATCH}/two.txt" "changed\n")
execute_process(COMMAND "${SHA256SUM}" -c SHA256SUMS WORKING_DIRECTORY "${SCRATCH}"
    OUTPUT_QUIET ERROR_QUIET RESULT_VARIABLE status)
if(status EQUAL 0)
    message(FATAL_ERROR "sha256sum -c accepts a changed file: SHA256SUMS checks nothing")
endif()
file(REMOVE_RECURSE "${SCRATCH}")
