# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# The release set's SHA256SUMS as Checksums.cmake writes it, over files of
# the test's own, read back by `sha256sum -c`, which must accept it; and
# must refuse it once one file has changed.
file(REMOVE_RECURSE "${SCRATCH}")
file(WRITE "${SCRATCH}/one.txt" "one\n")
file(WRITE "${SCRATCH}/two.txt" "two\n")
execute_process(COMMAND "${CMAKE_COMMAND}" -D DIR=${SCRATCH} -D FILES=one.txt,two.txt
    -P "${MODULE}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "Checksums.cmake failed: ${status}")
endif()
execute_process(COMMAND "${SHA256SUM}" -c SHA256SUMS WORKING_DIRECTORY "${SCRATCH}"
    OUTPUT_VARIABLE said ERROR_VARIABLE said RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "sha256sum -c refuses the SHA256SUMS written:\n${said}")
endif()
file(WRITE "${SCRATCH}/two.txt" "changed\n")
execute_process(COMMAND "${SHA256SUM}" -c SHA256SUMS WORKING_DIRECTORY "${SCRATCH}"
    OUTPUT_QUIET ERROR_QUIET RESULT_VARIABLE status)
if(status EQUAL 0)
    message(FATAL_ERROR "sha256sum -c accepts a changed file: SHA256SUMS checks nothing")
endif()
file(REMOVE_RECURSE "${SCRATCH}")
