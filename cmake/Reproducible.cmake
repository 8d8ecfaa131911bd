# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

include(CheckCXXCompilerFlag)

# Build paths kept out of what the compiler writes (debug information, file
# names in assertions), so that the same sources built in two places give
# the same bytes. Not in Debug builds: their debug information keeps the
# absolute paths, so that a debugger finds the sources from any directory.
function(complex_demo_reproducible target)
    # What the toolchain takes is an answer, not news: the checks run quietly.
    set(CMAKE_REQUIRED_QUIET ON)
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
