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

# The program's memory, fixed: one 64 KiB page, the least WebAssembly has,
# and 16 KiB of it for the stack, where a run takes 3.5 KiB (with
# -s STACK_OVERFLOW_CHECK=2, 3456 bytes overflow, 3584 do not). What V8 must
# reserve is then small enough for a process whose address space or data is
# limited, which 16 MiB was not. The map of function names beside the
# program (PROGRAM.js.symbols) is for tests/linked_licences_check.cmake.
set(complex_demo_program_memory
    "SHELL:-s INITIAL_MEMORY=65536" "SHELL:-s TOTAL_STACK=16384" --emit-symbol-map)

# The program as Node.js runs it: its file system calls reach the host's
# descriptors (NODERAWFS), main's status is the process's (EXIT_RUNTIME), and
# the module is embedded in the one .js file (SINGLE_FILE), which Debian's
# Node.js loads from any path; web/node_pre.js reports what cannot be done
# as "Error: ..." and exit status 1. A test given GROWING_MEMORY starts with
# Emscripten's 16 MiB and may take more, one given TEST_MEMORY has 16 MiB.
function(complex_demo_node_program target)
    cmake_parse_arguments(PARSE_ARGV 1 node "GROWING_MEMORY;TEST_MEMORY" "" "")
    set(pre_js ${PROJECT_SOURCE_DIR}/web/node_pre.js)
    target_link_options(${target} PRIVATE
        "SHELL:-s ENVIRONMENT=node" "SHELL:-s NODERAWFS=1" "SHELL:-s FORCE_FILESYSTEM=1"
        "SHELL:-s EXIT_RUNTIME=1" "SHELL:-s SINGLE_FILE=1" "SHELL:--pre-js \"${pre_js}\"")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${pre_js})
    if(node_GROWING_MEMORY)
        target_link_options(${target} PRIVATE "SHELL:-s ALLOW_MEMORY_GROWTH=1")
    elseif(NOT node_TEST_MEMORY)
        target_link_options(${target} PRIVATE ${complex_demo_program_memory})
    endif()
    # A test's program links without Binaryen's and the JavaScript
    # optimiser's passes (-O1 after the build type's -O3), which take nine
    # tenths of its link and change nothing its tests look at: its code is
    # compiled as the program's is, and the program links as released.
    if(node_GROWING_MEMORY OR node_TEST_MEMORY)
        target_link_options(${target} PRIVATE -O1)
    endif()
endfunction()

# The program as a web page runs it: embedded in the one .js file, so that a
# page opened from a file needs no server; main is called by the page, whose
# file system hands it every byte written to descriptors 1 and 2.
function(complex_demo_web_program target)
    target_link_options(${target} PRIVATE
        "SHELL:-s ENVIRONMENT=web" "SHELL:-s FORCE_FILESYSTEM=1" "SHELL:-s SINGLE_FILE=1"
        "SHELL:-s INVOKE_RUN=0" ${complex_demo_program_memory}
        "SHELL:-s EXPORTED_RUNTIME_METHODS=callMain,FS")
endfunction()
