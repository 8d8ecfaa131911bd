# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# The Windows .zip and installer, each made by cpack in a scratch folder and
# tried under Wine as its user would (windows_release_check.cmake), one at a
# time in a Wine prefix made afresh for both, a copy of one the build makes.
# Label release: ctest -L release runs them alone.
find_program(WINESERVER NAMES wineserver)
# Wine's own helpers kept out: the desktop menu entries it would write into
# the host's home for a Start menu shortcut, and the .NET and browser
# engines it would offer to download for a new prefix.
set(wine_settings WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml,winemenubuilder.exe=d)
# Lists as one argument each, which a test's and a custom command's would split.
string(REPLACE ";" "$<SEMICOLON>" wine_settings_words "${wine_settings}")
string(REPLACE ";" "$<SEMICOLON>" template_emulator "env;${wine_settings};${COMPLEX_DEMO_WINE}")
set(template ${CMAKE_CURRENT_BINARY_DIR}/release-wine-template)
set(release_check
    ${CMAKE_COMMAND}
    -D WINE=${COMPLEX_DEMO_WINE}
    -D WINE_SETTINGS=${wine_settings_words}
    -D WINESERVER=${WINESERVER}
    -D WINE_PREFIX=${CMAKE_CURRENT_BINARY_DIR}/release-wine
    -D TEMPLATE=${template}
    -D CPACK=${CMAKE_CPACK_COMMAND}
    -D BUILD_DIR=${CMAKE_BINARY_DIR}
    -D CONFIG=$<CONFIG>
    -D EXPECTED=${CMAKE_CURRENT_SOURCE_DIR}/expected_output.txt
    -D DOC_DIR=${CMAKE_INSTALL_DOCDIR}
    -D FILE_NAME=${COMPLEX_DEMO_WINDOWS_PACKAGE_NAME}
    "-D VENDOR=${CPACK_PACKAGE_VENDOR}"
    -D REGISTRY_KEY=${CPACK_PACKAGE_INSTALL_REGISTRY_KEY}
    -D PROGRAM=$<TARGET_FILE:complex-demo>
    -D NM=${CMAKE_NM})
set(script ${CMAKE_CURRENT_SOURCE_DIR}/windows_release_check.cmake)

# The program imports only Windows' own DLLs, and two builds of the committed
# tree in different places give the same program, .zip and installer.
add_test(NAME windows.imports
    COMMAND ${CMAKE_COMMAND} -D OBJDUMP=${CMAKE_OBJDUMP} -D PROGRAM=$<TARGET_FILE:complex-demo>
        -P ${CMAKE_CURRENT_SOURCE_DIR}/checks/windows_imports.cmake)
find_program(GIT git)
if(GIT AND EXISTS ${PROJECT_SOURCE_DIR}/.git)
    add_test(NAME windows.reproducible
        COMMAND ${CMAKE_COMMAND} -D SOURCE=${PROJECT_SOURCE_DIR} -D PRESET=windows
            -D OPTIONS=-D|BUILD_TESTING=OFF -D CPACK_OPTIONS=-C|Release
            "-D FILES=complex-demo.exe|packages/*-windows.zip|packages/*-windows-setup.exe"
            -D SCRATCH=${CMAKE_CURRENT_BINARY_DIR}/reproducible
            -P ${CMAKE_CURRENT_SOURCE_DIR}/checks/reproducible.cmake)
endif()

if(NOT COMPLEX_DEMO_WINE OR NOT WINESERVER)
    skipped_test(release.windows_zip "Wine is not installed")
    skipped_test(release.windows_installer "Wine is not installed")
    return()
endif()

# Made as the tests' own prefix is (wine_session.cmake).
add_custom_command(OUTPUT ${template}/system.reg
    COMMAND ${CMAKE_COMMAND} -D EMULATOR=${template_emulator}
        -D WINESERVER=${WINESERVER} -D PREFIX=${template} -D LOG=${template}.log -D ACTION=init
        -P ${CMAKE_CURRENT_SOURCE_DIR}/wine_session.cmake
    COMMENT "Making the Wine prefix the packages' checks copy" VERBATIM)
add_custom_target(release_wine_template ALL DEPENDS ${template}/system.reg)
# Made after the tests' own prefix, not beside it: of two prefixes made at
# once on a loaded machine, one now and then failed ("could not load
# kernel32.dll").
if(TARGET wine_prefix)
    add_dependencies(release_wine_template wine_prefix)
endif()
add_test(NAME release.windows_wine_prefix COMMAND ${release_check} -D CHECK=prefix -P ${script})
set_tests_properties(release.windows_wine_prefix PROPERTIES FIXTURES_SETUP release_wine)

add_test(NAME release.windows_zip
    COMMAND ${release_check} -D CHECK=zip -D SCRATCH=${CMAKE_CURRENT_BINARY_DIR}/windows-zip
        -P ${script})
if(COMPLEX_DEMO_PACKAGE_NSIS)
    add_test(NAME release.windows_installer
        COMMAND ${release_check} -D CHECK=installer
            -D SCRATCH=${CMAKE_CURRENT_BINARY_DIR}/windows-installer -P ${script})
else()
    skipped_test(release.windows_installer "makensis is not installed")
endif()
set_tests_properties(release.windows_wine_prefix release.windows_zip release.windows_installer
    PROPERTIES LABELS release RESOURCE_LOCK release_wine)
set_tests_properties(release.windows_zip release.windows_installer
    PROPERTIES FIXTURES_REQUIRED release_wine)

