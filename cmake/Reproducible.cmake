# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

include(CheckCXXCompilerFlag)
include(LinkerFlags)

# Build paths kept out of what the compiler writes (debug information, file
# names in assertions), so that the same sources built in two places give
# the same bytes; and, in a Windows program, no link time in its header.
# Not in Debug builds: their debug information keeps the absolute paths, so
# that a debugger finds the sources from any directory.
function(complex_demo_reproducible target)
    set(CMAKE_REQUIRED_QUIET ON)
    # GNU ld writes the time of the link into a PE header unless told not to.
    if(WIN32)
        complex_demo_link_options_taken(${target} INTERFACE LINKER:--no-insert-timestamp)
    endif()
    check_cxx_compiler_flag(-ffile-prefix-map=a=b COMPLEX_DEMO_HAS_FILE_PREFIX_MAP)
    if(NOT COMPLEX_DEMO_HAS_FILE_PREFIX_MAP)
        return()
    endif()
    foreach(dir IN ITEMS "${CMAKE_SOURCE_DIR}" "${CMAKE_BINARY_DIR}")
        # The characters a generator expression would take for its own.
        string(REPLACE ">" "$<ANGLE-R>" dir "${dir}")
        string(REPLACE "," "$<COMMA>" dir "${dir}")
        string(REPLACE ";" "$<SEMICOLON>" dir "${dir}")
        target_compile_options(${target} INTERFACE
            "$<$<NOT:$<CONFIG:Debug>>:-ffile-prefix-map=${dir}/=>")
    endforeach()
endfunction()
