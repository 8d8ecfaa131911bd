# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# High warnings for every target of the project, each compiler with its own
# spelling. CI adds CMAKE_COMPILE_WARNING_AS_ERROR; users are not forced to.
function(complex_demo_warnings target)
    if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        target_compile_options(${target} INTERFACE
            -Wall -Wextra -Wpedantic
            -Wshadow -Wconversion -Wsign-conversion -Wdouble-promotion
            -Wold-style-cast -Wcast-align -Wcast-qual -Wnull-dereference
            -Wnon-virtual-dtor -Woverloaded-virtual -Wformat=2 -Wimplicit-fallthrough
            -Wmissing-declarations -Wundef)
    endif()
    if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        # Debug information that valgrind 3.19 can read: clang++ 14 defaults
        # to DWARF 5 forms it does not know.
        target_compile_options(${target} INTERFACE -fdebug-default-version=4)
    endif()
endfunction()
