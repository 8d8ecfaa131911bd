# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

include(CheckCXXCompilerFlag)
include(LinkerFlags)

# The hardening the OpenSSF guide lists for GCC and Clang, when
# COMPLEX_DEMO_HARDENING asks for it; each option only where the toolchain
# takes it.
function(complex_demo_hardening target)
    set(CMAKE_REQUIRED_QUIET ON)
    if(NOT COMPLEX_DEMO_HARDENING OR NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        return()
    endif()
    # WebAssembly keeps return addresses and the call stack out of the memory
    # a program writes, and checks each indirect call's type; its C library
    # has neither a stack protector's guard nor FORTIFY, and ELF's options
    # mean nothing there.
    if(EMSCRIPTEN)
        return()
    endif()

    # FORTIFY works only on optimised code and warns without it, so it is
    # left out of the configurations that do not optimise. AddressSanitizer
    # checks the same calls itself, and replaces the checked ones. On Windows
    # the C library is not the compiler's, and MinGW's FORTIFY needs a
    # library of its own.
    if(NOT COMPLEX_DEMO_SANITIZE AND NOT WIN32)
        target_compile_options(${target} INTERFACE
            $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=3>)
    endif()
    # Bounds checks in libstdc++'s containers; other libraries ignore it.
    target_compile_definitions(${target} INTERFACE _GLIBCXX_ASSERTIONS)

    set(flags -fstack-protector-strong -fcf-protection=full)
    # Windows probes every large stack frame itself (__chkstk), and MinGW's
    # g++ 12 crashes on the flag in functions with exception handling.
    if(NOT WIN32)
        list(APPEND flags -fstack-clash-protection)
    endif()
    foreach(flag IN LISTS flags)
        string(MAKE_C_IDENTIFIER "COMPLEX_DEMO_HAS${flag}" result)
        # Clang accepts -fstack-clash-protection where it does nothing, and
        # says so only in a warning: warnings as errors tell.
        check_cxx_compiler_flag("${flag} -Werror" ${result})
        if(${result})
            target_compile_options(${target} INTERFACE ${flag})
            # Where the stack protector lives in a library of its own
            # (MinGW's libssp), the driver links it in when the link is
            # told as well.
            if(flag STREQUAL "-fstack-protector-strong")
                target_link_options(${target} INTERFACE ${flag})
            endif()
        endif()
    endforeach()

    # ELF's protections; other formats have their own, on by default.
    if(WIN32 OR APPLE)
        return()
    endif()
    complex_demo_link_options_taken(${target} INTERFACE
        LINKER:-z,noexecstack LINKER:-z,relro LINKER:-z,now)
endfunction()
