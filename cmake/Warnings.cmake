# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

include(CheckCXXCompilerFlag)

# High warnings and strict conformance, each compiler in its own spelling;
# CI makes them errors (CMAKE_COMPILE_WARNING_AS_ERROR), users need not.
function(complex_demo_warnings target)
    set(CMAKE_REQUIRED_QUIET ON)
    if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        target_compile_options(${target} INTERFACE
            -Wall -Wextra -Wpedantic
            -Wshadow -Wconversion -Wsign-conversion -Wdouble-promotion
            -Wold-style-cast -Wcast-align -Wcast-qual -Wnull-dereference
            -Wnon-virtual-dtor -Woverloaded-virtual -Wformat=2 -Wimplicit-fallthrough
            -Wmissing-declarations -Wundef)
    elseif(MSVC)
        target_compile_options(${target} INTERFACE
            /W4 /permissive- /Zc:__cplusplus /Zc:preprocessor /utf-8
            # Level 4 for: narrowing conversions (4242, 4254), a virtual
            # function hiding another (4263), a non-virtual destructor in a
            # polymorphic class (4265), signed and unsigned mixed (4287,
            # 4296), pointer truncation (4311), expressions without effect
            # (4545, 4546, 4547, 4549, 4555), thread-unsafe statics (4640),
            # sign-extending conversions (4826).
            /w14242 /w14254 /w14263 /w14265 /w14287 /w14296 /w14311
            /w14545 /w14546 /w14547 /w14549 /w14555 /w14640 /w14826)
        # The C library's standard functions (strerror, fopen) are what the
        # program and its tests mean to use, not the _s variants.
        target_compile_definitions(${target} INTERFACE
            _CRT_SECURE_NO_WARNINGS _CRT_NONSTDC_NO_WARNINGS)
    endif()
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
        # Debug information that valgrind 3.19 can read: clang++ 14 defaults
        # to DWARF 5 forms it does not know.
        check_cxx_compiler_flag(-fdebug-default-version=4 COMPLEX_DEMO_HAS_DWARF_VERSION)
        if(COMPLEX_DEMO_HAS_DWARF_VERSION)
            target_compile_options(${target} INTERFACE -fdebug-default-version=4)
        endif()
    endif()
endfunction()
