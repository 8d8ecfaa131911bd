# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# The Windows program's delivery, run under Wine from a POSIX host: the
# report leaves in one write (WriteFile becomes one write(2) of the host,
# which strace shows when STRACE is given), and a failed write is named by
# its real cause on standard error, with status 1: a full device (the
# host's /dev/full) and a pipe whose reader has gone.
#   EMULATOR, PROGRAM, EXPECTED (the report with "\n"), SCRATCH, STRACE
file(READ "${EXPECTED}" report)
string(REPLACE "\n" "\r\n" report "${report}")
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")
set(failures "")

function(expect what actual wanted)
    if(NOT actual STREQUAL wanted)
        string(APPEND failures "${what}: got [${actual}], wanted [${wanted}]\n")
        set(failures "${failures}" PARENT_SCOPE)
    endif()
endfunction()

# One write, holding the whole report.
if(STRACE)
    set(trace "${SCRATCH}/trace")
    # A file for each process, so that no call is split across lines.
    execute_process(COMMAND ${STRACE} -ff -qq -s 256 -e trace=write -o "${trace}"
            ${EMULATOR} "${PROGRAM}"
        OUTPUT_FILE "${SCRATCH}/out" ERROR_VARIABLE err RESULT_VARIABLE status)
    expect("status under strace" "${status}" 0)
    file(READ "${SCRATCH}/out" out HEX)
    string(HEX "${report}" wanted)
    expect("report under strace (hex)" "${out}" "${wanted}")
    # Every write that carries a piece of the report, without strace's
    # process number.
    file(GLOB traces "${trace}.*")
    set(writes "")
    foreach(each IN LISTS traces)
        file(STRINGS "${each}" found REGEX "^write\\([0-9]+, \"(Add|Sub|Mul): C: ")
        list(APPEND writes ${found})
    endforeach()
    list(TRANSFORM writes REPLACE "^write\\([0-9]+, " "write(fd, ")
    string(REPLACE "\r\n" "\\r\\n" quoted "${report}")
    string(LENGTH "${report}" size)
    expect("writes of the report" "${writes}" "write(fd, \"${quoted}\", ${size}) = ${size}")
else()
    message(STATUS "strace is not installed: the single write is not checked")
endif()

# A full device. Standard error is read as bytes, as a text read would hide
# the line ending.
execute_process(COMMAND ${EMULATOR} "${PROGRAM}"
    OUTPUT_FILE /dev/full ERROR_FILE "${SCRATCH}/err" RESULT_VARIABLE status)
expect("status on a full device" "${status}" 1)
file(READ "${SCRATCH}/err" err HEX)
string(HEX "Error: write error: No space left on device\r\n" wanted)
expect("error line on a full device (hex)" "${err}" "${wanted}")

# A pipe whose reader has gone: the reader closes its end, then lets the
# writer start, which says how it ended.
set(broken_pipe [=[
fifo=$1; shift
mkfifo "$fifo" || exit 99
{ read -r go < "$fifo"; "$@"; echo "status $?" >&2; } | { exec <&-; echo go > "$fifo"; }
]=])
execute_process(COMMAND sh -c "${broken_pipe}" sh "${SCRATCH}/fifo" ${EMULATOR} "${PROGRAM}"
    ERROR_FILE "${SCRATCH}/err" RESULT_VARIABLE status)
expect("shell" "${status}" 0)
file(READ "${SCRATCH}/err" err HEX)
string(HEX "Error: write error: Broken pipe\r\nstatus 1\n" wanted)
expect("error line on a broken pipe (hex)" "${err}" "${wanted}")

file(REMOVE_RECURSE "${SCRATCH}")
if(failures)
    message(FATAL_ERROR "${failures}")
endif()
