# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# The Windows packages, in place of the others: a .zip to unpack anywhere,
# and an NSIS installer into Program Files, with an uninstaller. Both hold
# the install tree, the man page rendered as HTML too (WindowsLayout.cmake).

set(CPACK_GENERATOR ZIP)
# makensis is the host's: CPack looks for it on the PATH.
find_program(COMPLEX_DEMO_MAKENSIS makensis)
if(COMPLEX_DEMO_MAKENSIS)
    list(APPEND CPACK_GENERATOR NSIS)
    set(COMPLEX_DEMO_PACKAGE_NSIS ON)
else()
    message(STATUS "makensis not found: no Windows installer is made")
    set(COMPLEX_DEMO_PACKAGE_NSIS OFF)
endif()
find_program(COMPLEX_DEMO_MANDOC mandoc)
if(NOT COMPLEX_DEMO_MANDOC)
    message(STATUS "mandoc not found: the Windows packages carry the man page as roff only")
endif()

# complex-demo-1.0.0-x86_64-windows.zip and ...-windows-setup.exe: the
# processor in Windows' own lower-case spelling of it.
string(TOLOWER ${PROJECT_NAME}-${PROJECT_VERSION}-${CMAKE_SYSTEM_PROCESSOR}-windows
    COMPLEX_DEMO_WINDOWS_PACKAGE_NAME)
set(CPACK_PACKAGE_FILE_NAME ${COMPLEX_DEMO_WINDOWS_PACKAGE_NAME})
# The installer's name, and the time zone of the .zip's times: cpack reads
# this file for each generator, with CPACK_GENERATOR set to it.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/WindowsPackageRun.cmake)

# The installer: a 64-bit one (the program is), which needs no 32-bit Windows
# layer to run; into Program Files\complex-demo; the licence shown before
# installing; nothing changed in PATH. It keeps no file's time, which would
# be the time cpack staged it: installed files get the time of the install.
set(CPACK_PACKAGE_INSTALL_DIRECTORY ${PROJECT_NAME})
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY ${PROJECT_NAME})
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
# The uninstaller removes the key that holds the program's own, named for
# the vendor, which it would otherwise leave behind, empty.
set(CPACK_NSIS_DEFINES "Target amd64-unicode
  SetDateSave off
Function un.onUninstSuccess
  DeleteRegKey /ifempty SHCTX \"Software\\${CPACK_PACKAGE_VENDOR}\"
FunctionEnd")
set(CPACK_NSIS_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_NSIS_DISPLAY_NAME "${PROJECT_NAME} ${PROJECT_VERSION}")
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")

# The installer's script reaches cpack as written, quotes and backslashes too.
set(CPACK_VERBATIM_VARIABLES ON)

list(APPEND CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/WindowsLayout.cmake)
set(CPACK_COMPLEX_DEMO_MANDOC ${COMPLEX_DEMO_MANDOC})
