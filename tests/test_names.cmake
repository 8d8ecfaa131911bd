# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# The test that every test of this build tree has a name short enough for
# CTest's line to fit in 80 columns: "NNN/NNN Test #NNN: ", the name padded
# with dots, and " Passed  NNN.NN sec" take 36 columns besides it. Listed in
# a native build only, where listing the tests runs none of them (a cross
# build lists its GoogleTest tests through the emulator). Included by each
# directory of tests, once its own tests are added, with the labels they
# carry, so that its test preset selects this test too.
function(complex_demo_test_names_check)
    if(CMAKE_CROSSCOMPILING)
        return()
    endif()
    add_test(NAME ctest.names_fit_80_columns
        COMMAND ${CMAKE_COMMAND} -D CTEST=${CMAKE_CTEST_COMMAND} -D BUILD_DIR=${CMAKE_BINARY_DIR}
            -D CONFIG=$<CONFIG> -D LIMIT=44
            -P ${PROJECT_SOURCE_DIR}/tests/test_names_check.cmake)
    if(ARGN)
        set_tests_properties(ctest.names_fit_80_columns PROPERTIES LABELS "${ARGN}")
    endif()
endfunction()
