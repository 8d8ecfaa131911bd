# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# WebAssembly with Emscripten: C++ exceptions that can be caught, as
# everywhere else (Emscripten's default only aborts), and an allocation that
# fails returning nothing to operator new, which throws, instead of aborting:
# the memory is fixed in size, so a program that runs out of it reports so.
function(complex_demo_webassembly target)
    if(NOT EMSCRIPTEN)
        return()
    endif()
    target_compile_options(${target} INTERFACE -fexceptions)
    target_link_options(${target} INTERFACE -fexceptions "SHELL:-s ABORTING_MALLOC=0")
endfunction()

# The program as Node.js runs it: its own file system calls reach the
# host's descriptors (NODERAWFS), the status main returns is the process's
# (EXIT_RUNTIME), and the module is embedded in the one .js file
# (SINGLE_FILE), which Debian's Node.js can load from any path. Its memory
# is fixed, as the program needs little; a test given GROWING_MEMORY may
# take more as it goes.
function(complex_demo_node_program target)
    cmake_parse_arguments(PARSE_ARGV 1 node "GROWING_MEMORY" "" "")
    target_link_options(${target} PRIVATE
        "SHELL:-s ENVIRONMENT=node" "SHELL:-s NODERAWFS=1" "SHELL:-s FORCE_FILESYSTEM=1"
        "SHELL:-s EXIT_RUNTIME=1" "SHELL:-s SINGLE_FILE=1")
    if(node_GROWING_MEMORY)
        target_link_options(${target} PRIVATE "SHELL:-s ALLOW_MEMORY_GROWTH=1")
    endif()
endfunction()

# The program as a web page runs it: embedded in the one .js file, so that a
# page opened from a file needs no server; main is called by the page, whose
# file system hands it every byte written to descriptors 1 and 2.
function(complex_demo_web_program target)
    target_link_options(${target} PRIVATE
        "SHELL:-s ENVIRONMENT=web" "SHELL:-s FORCE_FILESYSTEM=1" "SHELL:-s SINGLE_FILE=1"
        "SHELL:-s INVOKE_RUN=0"
        "SHELL:-s EXPORTED_RUNTIME_METHODS=callMain,FS")
endfunction()
