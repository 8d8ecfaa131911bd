# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# AddressSanitizer and UndefinedBehaviorSanitizer, when COMPLEX_DEMO_SANITIZE
# asks for them.
function(complex_demo_sanitizers target)
    if(NOT COMPLEX_DEMO_SANITIZE)
        return()
    endif()
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        message(FATAL_ERROR "COMPLEX_DEMO_SANITIZE needs g++ or clang++")
    endif()
    set(flags -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_compile_options(${target} INTERFACE ${flags})
    target_link_options(${target} INTERFACE ${flags})
endfunction()
