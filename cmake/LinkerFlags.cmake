# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

include(CheckLinkerFlag)

# Whether the linker takes FLAG (in check_linker_flag's form, LINKER:...
# included) without a complaint: GNU ld and lld only warn of an option they
# ignore (ld prints "-z pack-relative-relocs ignored" where the C library
# cannot use it), so the check links with warnings made fatal where the
# linker can do that. The answer goes in the cache variable RESULT, quietly.
function(complex_demo_check_linker_flag flag result)
    set(CMAKE_REQUIRED_QUIET ON)
    if(NOT MSVC)
        if(NOT DEFINED COMPLEX_DEMO_LINKER_FATAL_WARNINGS)
            check_linker_flag(CXX LINKER:--fatal-warnings COMPLEX_DEMO_LINKER_FATAL_WARNINGS)
        endif()
        if(COMPLEX_DEMO_LINKER_FATAL_WARNINGS)
            string(APPEND CMAKE_REQUIRED_FLAGS " -Wl,--fatal-warnings")
        endif()
    endif()
    check_linker_flag(CXX "${flag}" ${result})
endfunction()

# Links TARGET (with SCOPE, as target_link_options takes it) with each flag
# the linker takes.
function(complex_demo_link_options_taken target scope)
    foreach(flag IN LISTS ARGN)
        string(MAKE_C_IDENTIFIER "COMPLEX_DEMO_HAS_${flag}" result)
        complex_demo_check_linker_flag(${flag} ${result})
        if(${result})
            target_link_options(${target} ${scope} ${flag})
        endif()
    endforeach()
endfunction()
