# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

include(CheckLinkerFlag)

# How the program links its runtime. Linking the C++ runtime statically keeps
# a run as cheap as a plain C program: the shared libstdc++ costs more to load
# and initialise than the whole program's work.
function(complex_demo_runtime_linking target)
    # The sanitizers' runtimes stand in front of the shared C++ runtime, so a
    # sanitized build keeps it.
    if(NOT COMPLEX_DEMO_STATIC_RUNTIME OR COMPLEX_DEMO_SANITIZE)
        return()
    endif()
    if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
    endif()
    # --as-needed drops libm, which clang++ would otherwise load for nothing.
    check_linker_flag(CXX LINKER:--as-needed COMPLEX_DEMO_HAS_AS_NEEDED)
    if(COMPLEX_DEMO_HAS_AS_NEEDED)
        target_link_options(${target} PRIVATE LINKER:--as-needed)
    endif()
    # Packed relative relocations make the loader's start-up work smaller
    # where the linker and C library support them.
    check_linker_flag(CXX LINKER:-z,pack-relative-relocs COMPLEX_DEMO_HAS_RELR)
    if(COMPLEX_DEMO_HAS_RELR)
        target_link_options(${target} PRIVATE LINKER:-z,pack-relative-relocs)
    endif()
endfunction()
