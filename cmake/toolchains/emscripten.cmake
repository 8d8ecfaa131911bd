# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# WebAssembly with Debian's Emscripten: its own platform file names em++,
# the sysroot and node as the emulator that runs the built programs.
find_program(COMPLEX_DEMO_EM_CONFIG em-config REQUIRED)
execute_process(COMMAND ${COMPLEX_DEMO_EM_CONFIG} EMSCRIPTEN_ROOT
    OUTPUT_VARIABLE complex_demo_emscripten_root OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE complex_demo_status)
if(NOT complex_demo_status EQUAL 0)
    message(FATAL_ERROR "em-config EMSCRIPTEN_ROOT failed: is emscripten installed?")
endif()
include(${complex_demo_emscripten_root}/cmake/Modules/Platform/Emscripten.cmake)

# Emscripten's JavaScript optimiser, run at link time, loads acorn as a
# Node.js module; Debian installs it where Node.js does not look by itself.
set(COMPLEX_DEMO_NODE_PATH /usr/share/nodejs CACHE PATH "Where Node.js finds acorn")
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${COMPLEX_DEMO_NODE_PATH})
