# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# The Windows program imports nothing but Windows' own DLLs: its C and C++
# runtimes are linked in, or Windows' own.
#
#   cmake -D OBJDUMP=... -D PROGRAM=... -P tests/checks/windows_imports.cmake
cmake_policy(VERSION 3.25)

execute_process(COMMAND ${OBJDUMP} -p "${PROGRAM}" OUTPUT_VARIABLE headers
    COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${headers}")
set(others ${imports})
list(FILTER others EXCLUDE REGEX
    "^DLL Name: (KERNEL32|msvcrt|ADVAPI32|ucrtbase|api-ms-win-[a-z0-9-]+)\\.dll$")
message(STATUS "${PROGRAM} imports: ${imports}")
if(NOT imports OR others)
    message(FATAL_ERROR "${PROGRAM} imports DLLs that are not Windows' own: ${others}")
endif()
