# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# The Windows tests under Wine, in the prefix the emulator names: made by
# the build, and run in one Wine session that a fixture starts before them
# and ends after them (wine_session.cmake says why). Every test of this
# directory requires the session, the listed GoogleTest ones through
# `discovery`: a test that ran Wine outside it could meet a server ended
# under it.
set(wine_prefix "")
foreach(word IN LISTS CMAKE_CROSSCOMPILING_EMULATOR)
    if(word MATCHES "^WINEPREFIX=(.+)$")
        set(wine_prefix "${CMAKE_MATCH_1}")
    endif()
endforeach()
find_program(COMPLEX_DEMO_WINESERVER wineserver)
if(NOT wine_prefix OR NOT COMPLEX_DEMO_WINESERVER)
    # Another user's prefix, or one of Wine's own choosing, is not this
    # build's to start or end.
    message(STATUS "Wine: no prefix of the build's own or no wineserver: no session for the tests")
    return()
endif()

# The emulator's words as one argument: a custom command would split them.
string(REPLACE ";" "$<SEMICOLON>" emulator_words "${CMAKE_CROSSCOMPILING_EMULATOR}")
set(wine_session
    ${CMAKE_COMMAND}
        "-D EMULATOR=${emulator_words}"
        -D WINESERVER=${COMPLEX_DEMO_WINESERVER}
        -D PREFIX=${wine_prefix}
        -D LINGER=120)
set(wine_script ${CMAKE_CURRENT_SOURCE_DIR}/wine_session.cmake)
add_custom_command(OUTPUT ${wine_prefix}/system.reg
    COMMAND ${wine_session} -D ACTION=init
        -D LOG=${CMAKE_CURRENT_BINARY_DIR}/wine-init.log -P ${wine_script}
    COMMENT "Making the Wine prefix for the tests" VERBATIM)
add_custom_target(wine_prefix ALL DEPENDS ${wine_prefix}/system.reg)

add_test(NAME windows.wine_session_start COMMAND ${wine_session} -D ACTION=start
    -D LOG=${CMAKE_CURRENT_BINARY_DIR}/wine-session.log -P ${wine_script})
add_test(NAME windows.wine_session_stop COMMAND ${wine_session} -D ACTION=stop -P ${wine_script})
set_tests_properties(windows.wine_session_start PROPERTIES FIXTURES_SETUP wine_session)
set_tests_properties(windows.wine_session_stop PROPERTIES FIXTURES_CLEANUP wine_session)
list(APPEND discovery FIXTURES_REQUIRED wine_session)

function(require_wine_session)
    get_property(tests DIRECTORY PROPERTY TESTS)
    list(REMOVE_ITEM tests windows.wine_session_start windows.wine_session_stop)
    set_property(TEST ${tests} APPEND PROPERTY FIXTURES_REQUIRED wine_session)
endfunction()
cmake_language(DEFER CALL require_wine_session)
