# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

include(LinkerFlags)

# How the program links its runtime. Linking the C++ runtime statically keeps
# a run as cheap as a plain C program: the shared libstdc++ costs more to load
# and initialise than the whole program's work.

# MSVC's static runtime is chosen for every target at once, since objects
# built for different runtimes cannot be linked together.
if(MSVC AND COMPLEX_DEMO_STATIC_RUNTIME)
    set(CMAKE_MSVC_RUNTIME_LIBRARY "MultiThreaded$<$<CONFIG:Debug>:Debug>")
endif()

# MinGW's runtime DLLs (libstdc++, libgcc, libwinpthread) are not on a
# Windows machine, so every executable made with it links them in: it then
# imports only Windows' own DLLs, whichever thread model built it.
function(complex_demo_windows_runtime target)
    if(MINGW)
        target_link_options(${target} INTERFACE -static)
    endif()
endfunction()

function(complex_demo_runtime_linking target)
    # Self-contained: the C library linked in as well, and still a
    # position-independent executable, so its address space stays randomised.
    if(COMPLEX_DEMO_STATIC)
        if(COMPLEX_DEMO_SANITIZE)
            message(FATAL_ERROR "COMPLEX_DEMO_STATIC and COMPLEX_DEMO_SANITIZE exclude each other")
        endif()
        complex_demo_check_linker_flag(-static-pie COMPLEX_DEMO_HAS_STATIC_PIE)
        if(NOT COMPLEX_DEMO_HAS_STATIC_PIE)
            message(FATAL_ERROR "COMPLEX_DEMO_STATIC needs a toolchain that links -static-pie")
        endif()
        target_link_options(${target} PRIVATE -static-pie)
        return()
    endif()
    # The sanitizers' runtimes stand in front of the shared C++ runtime, so a
    # sanitized build keeps it. MSVC's choice is made above, and MinGW and
    # Emscripten link everything in anyway (WebAssembly has no loader).
    if(NOT COMPLEX_DEMO_STATIC_RUNTIME OR COMPLEX_DEMO_SANITIZE OR MSVC OR MINGW OR EMSCRIPTEN)
        return()
    endif()
    # --as-needed drops libm, which clang++ would otherwise load for nothing;
    # packed relative relocations make the loader's start-up work smaller.
    complex_demo_link_options_taken(${target} PRIVATE -static-libstdc++ -static-libgcc
        LINKER:--as-needed LINKER:-z,pack-relative-relocs)
endfunction()
