# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# gcov instrumentation, when COMPLEX_DEMO_COVERAGE asks for it; gcovr reads
# the data after the tests.
function(complex_demo_coverage target)
    if(NOT COMPLEX_DEMO_COVERAGE)
        return()
    endif()
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        message(FATAL_ERROR "COMPLEX_DEMO_COVERAGE needs g++, whose gcov gcovr runs")
    endif()
    target_compile_options(${target} INTERFACE --coverage)
    target_link_options(${target} INTERFACE --coverage)
endfunction()
