# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

include(CheckCXXSourceCompiles)

# libFuzzer's coverage instrumentation, when COMPLEX_DEMO_FUZZ asks for it,
# so that the fuzzer sees which branches of src/ an input reaches. The fuzz
# targets link libFuzzer's own main.
function(complex_demo_fuzzing target)
    if(NOT COMPLEX_DEMO_FUZZ)
        return()
    endif()
    set(CMAKE_REQUIRED_FLAGS -fsanitize=fuzzer)
    set(CMAKE_REQUIRED_LINK_OPTIONS -fsanitize=fuzzer)
    check_cxx_source_compiles([[
        #include <cstddef>
        #include <cstdint>
        extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }
    ]] COMPLEX_DEMO_HAS_LIBFUZZER)
    if(NOT COMPLEX_DEMO_HAS_LIBFUZZER)
        message(FATAL_ERROR "COMPLEX_DEMO_FUZZ needs clang++ with libFuzzer "
            "(on Debian: apt-get install clang libclang-rt-14-dev)")
    endif()
    target_compile_options(${target} INTERFACE -fsanitize=fuzzer-no-link)
endfunction()
