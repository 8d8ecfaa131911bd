# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

include(CheckCXXCompilerFlag)

# Build paths kept out of what the compiler writes (debug information, file
# names in assertions), so that the same sources built in two places give
# the same bytes.
function(complex_demo_reproducible target)
    check_cxx_compiler_flag(-ffile-prefix-map=a=b COMPLEX_DEMO_HAS_FILE_PREFIX_MAP)
    if(COMPLEX_DEMO_HAS_FILE_PREFIX_MAP)
        target_compile_options(${target} INTERFACE
            -ffile-prefix-map=${CMAKE_SOURCE_DIR}/=
            -ffile-prefix-map=${CMAKE_BINARY_DIR}/=)
    endif()
endfunction()
