# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

include(CheckCXXCompilerFlag)
include(CheckCXXSourceCompiles)

# What every user of the arithmetic is compiled with, so that each operation
# is one correctly rounded binary64 operation, whoever compiles it, at any
# optimisation level, under any target flags, and however it is called:
# once, or inlined into a loop over arrays.
#
# - No contraction of a product into the following addition (FMA): g++
#   would otherwise fuse freely where the target has FMA, and clang++ within
#   one expression. MSVC contracts only when asked to with /fp:contract,
#   which /fp:precise leaves off.
# - No vectoriser in g++: g++ 12 fuses the products of mul into the sum
#   (vfmaddsub on x86-64-v3 and later) whatever -ffp-contract says, in the
#   loop vectoriser (on at -O2 and above) as well as the SLP one, so both are
#   off. clang++'s vectorisers keep to -ffp-contract.
# - SSE2 for arithmetic on 32-bit x86, where g++ and clang++ otherwise use
#   the x87 unit: it keeps every intermediate in 80 bits of precision and
#   range, and rounding it to binary64 afterwards is a second rounding. The
#   program then needs a processor with SSE2.
function(complex_demo_exact_arithmetic target)
    set(CMAKE_REQUIRED_QUIET ON)
    if(MSVC)
        target_compile_options(${target} INTERFACE /fp:precise)
        return()
    endif()
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        return()
    endif()
    target_compile_options(${target} INTERFACE
        -ffp-contract=off $<$<CXX_COMPILER_ID:GNU>:-fno-tree-vectorize>)

    check_cxx_source_compiles([[
        #if !defined(__i386__)
        #error not 32-bit x86
        #endif
        int main() { return 0; }]] COMPLEX_DEMO_TARGETS_X86_32)
    if(COMPLEX_DEMO_TARGETS_X86_32)
        check_cxx_compiler_flag("-msse2 -mfpmath=sse" COMPLEX_DEMO_HAS_SSE2_MATH)
        if(NOT COMPLEX_DEMO_HAS_SSE2_MATH)
            message(FATAL_ERROR "32-bit x86 needs -msse2 -mfpmath=sse for exact binary64 arithmetic")
        endif()
        target_compile_options(${target} INTERFACE -msse2 -mfpmath=sse)
    endif()
endfunction()

# The header-only arithmetic, src/complex.hpp, with what its users are
# compiled with; tests/target_flags makes it with this too.
function(complex_demo_arithmetic_library name)
    cmake_path(SET src NORMALIZE ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../src)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${src})
    target_compile_features(${name} INTERFACE cxx_std_20)
    complex_demo_exact_arithmetic(${name})
endfunction()
