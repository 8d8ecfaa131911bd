# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# The Wine session the Windows tests run in, in the build's own prefix.
#   ACTION=init   makes the prefix (or the one the packages' checks copy),
#                 and waits until its server has ended, so that the tests
#                 never meet it ending
#   ACTION=start  one server for the whole test run, which does not end
#                 when it is idle: a server that ends by itself 3 seconds
#                 after its last program may do so just as the next one
#                 connects, and that program then fails ("recvmsg:
#                 Connection reset by peer"). It outlives an interrupted
#                 run by LINGER seconds.
#   ACTION=stop   ends that server and Wine's own programs with it, and
#                 fails if it had ended already
#   EMULATOR (runs a Windows program), WINESERVER, PREFIX, and LOG, which
#   takes what Wine says as it starts, out of the build's and the tests'
#   output.
set(ENV{WINEPREFIX} "${PREFIX}")

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status)
    if(status)
        message(FATAL_ERROR "${ARGN}: ${status}")
    endif()
endfunction()

# A command that may leave programs in the background (the server, Wine's
# services): with nothing of theirs to hold open, what they say goes to LOG.
# Its status goes to STATUS_VAR; one that hangs is ended after 5 minutes.
function(log_run status_var)
    set(part "${LOG}.part")
    execute_process(COMMAND ${ARGN} INPUT_FILE /dev/null OUTPUT_FILE "${part}" ERROR_FILE "${part}"
        RESULT_VARIABLE status TIMEOUT 300)
    file(READ "${part}" said)
    file(REMOVE "${part}")
    file(APPEND "${LOG}" "${said}")
    if(status)
        message(STATUS "${ARGN}: ${status}\n${said}")
    endif()
    set(${status_var} "${status}" PARENT_SCOPE)
endfunction()
function(run_logged)
    log_run(status ${ARGN})
    if(status)
        message(FATAL_ERROR "${ARGN}: ${status}")
    endif()
endfunction()

if(ACTION STREQUAL "init")
    file(REMOVE "${LOG}")
    # On a loaded machine wineboot now and then fails to make a prefix
    # (status 1), or one of Wine's services hangs, and keeps the server that
    # should end with it: the prefix is made afresh, three times at most.
    foreach(try RANGE 1 3)
        log_run(status ${EMULATOR} wineboot --init)
        execute_process(COMMAND ${WINESERVER} -w TIMEOUT 120 RESULT_VARIABLE waited)
        if(NOT waited EQUAL 0)
            message(STATUS "the Wine server had not ended 120 s after wineboot: ${waited}")
            execute_process(COMMAND ${WINESERVER} -k)
            execute_process(COMMAND ${WINESERVER} -w TIMEOUT 60)
            set(status "${waited}")
        endif()
        if(NOT status)
            break()
        endif()
        file(REMOVE_RECURSE "${PREFIX}")
    endforeach()
    if(status)
        message(FATAL_ERROR "no Wine prefix made in ${PREFIX}")
    endif()
elseif(ACTION STREQUAL "start")
    file(REMOVE "${LOG}")
    # A server left by an earlier step (the listing of the tests) is idle,
    # and would end by itself: it is ended now, and one that stays started.
    execute_process(COMMAND ${WINESERVER} -k ERROR_QUIET)
    run(${WINESERVER} -w)
    run_logged(${WINESERVER} -p${LINGER})
    # Wine's own services started once, before the tests start at once.
    run_logged(${EMULATOR} wineboot)
elseif(ACTION STREQUAL "stop")
    # The server must still be there after a pause longer than a server that
    # ends when idle would stay: wineserver -k finds none to end otherwise.
    execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 6)
    execute_process(COMMAND ${WINESERVER} -k RESULT_VARIABLE status)
    run(${WINESERVER} -w)
    if(status)
        message(FATAL_ERROR "the session's server had ended before the tests did: ${status}")
    endif()
else()
    message(FATAL_ERROR "ACTION must be init, start or stop, not [${ACTION}]")
endif()
