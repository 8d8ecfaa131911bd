# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# The test that every test of this build tree is named in at most 36
# characters. CTest's line for a test is 44 columns wider than the longest
# name of the run ("NNN/NNN Test #NNN: ", the dots after the name, and
# "   Passed    N.NN sec"), so 36 keeps every line within 80 columns. Listed in a
# native build only, where listing the tests runs none of them (a cross
# build lists its GoogleTest tests through the emulator). Included by each
# directory of tests once its own tests are added, with the labels they
# carry, so that its test preset selects this test too.
function(complex_demo_test_names_check)
    if(CMAKE_CROSSCOMPILING)
        return()
    endif()
    add_test(NAME ctest.names_are_short
        COMMAND ${CMAKE_COMMAND} -D CTEST=${CMAKE_CTEST_COMMAND} -D BUILD_DIR=${CMAKE_BINARY_DIR}
            -D CONFIG=$<CONFIG> -D LIMIT=36
            -P ${PROJECT_SOURCE_DIR}/tests/test_names_check.cmake)
    if(ARGN)
        set_tests_properties(ctest.names_are_short PROPERTIES LABELS "${ARGN}")
    endif()
endfunction()
