# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# Makes Wine's prefix by running PROGRAM once through EMULATOR, with what
# Wine says about it (it announces a new prefix on standard error, whatever
# WINEDEBUG says) kept in LOG, and touches STAMP when that worked.
execute_process(COMMAND ${EMULATOR} "${PROGRAM}"
    OUTPUT_FILE "${LOG}" ERROR_FILE "${LOG}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    file(READ "${LOG}" said)
    message(FATAL_ERROR "Wine could not run ${PROGRAM} (${status}):\n${said}")
endif()
file(TOUCH "${STAMP}")
