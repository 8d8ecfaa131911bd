# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# The test that every test of this build tree is named in at most 36
# characters. CTest's line for a test is 44 columns wider than the longest
# name of the run ("NNN/NNN Test #NNN: ", the dots after the name, and
# "   Passed    N.NN sec"), so 36 keeps every line within 80 columns. It
# lists the tests (ctest -N runs none of them, itself included) and fails on
# any longer name. Listed in a native build only (a cross build lists its
# GoogleTest tests through the emulator). Included by each directory of
# tests once its own tests are added, with the labels they carry, so that
# its test preset selects this test too.
function(complex_demo_test_names_check)
    if(CMAKE_CROSSCOMPILING)
        return()
    endif()
    add_test(NAME ctest.names_are_short
        COMMAND ${CMAKE_CTEST_COMMAND} --test-dir ${CMAKE_BINARY_DIR} -C $<CONFIG> -N)
    # CMake's regular expressions count no repeats: a character, 37 times.
    string(REPEAT "[^\n]" 37 too_long)
    set_tests_properties(ctest.names_are_short PROPERTIES
        PASS_REGULAR_EXPRESSION "Total Tests: [1-9]" FAIL_REGULAR_EXPRESSION "#[0-9]+: ${too_long}")
    if(ARGN)
        set_tests_properties(ctest.names_are_short PROPERTIES LABELS "${ARGN}")
    endif()
endfunction()
