# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# The commands the README and the building page give a reader, read from
# the pages themselves and run as written, in a scratch copy of the tracked
# tree (SCRATCH) with a home of its own, each doing what the page says:
#   cmake --workflow --preset release && build/release/complex-demo
#       builds the program and prints the report;
#   cmake --install build/release --prefix ~/.local
#       puts down bin/complex-demo, its man page (found by man) and the
#       README with the pages it links to;
#   g++ -std=c++20 ... (docs/building.md, without CMake)
#       builds a program that prints the same report;
#   CC=clang CXX=clang++ ... cmake -S . -B build/libcxx (docs/building.md)
#       configures a libc++ build.
#   cmake -P tests/checks/readme_commands.cmake [-D SCRATCH=dir]
# It needs g++, clang++ with libc++, Ninja and man-db (the test
# docs.readme_commands_run).
cmake_policy(VERSION 3.25)
cmake_path(GET CMAKE_CURRENT_LIST_DIR PARENT_PATH tests)
cmake_path(GET tests PARENT_PATH top)
if(NOT SCRATCH)
    set(SCRATCH "${top}/build/readme-commands")
endif()
file(REMOVE_RECURSE "${SCRATCH}")
set(copy "${SCRATCH}/complex-demo")
set(home "${SCRATCH}/home")
file(MAKE_DIRECTORY "${copy}" "${home}")
# The tracked files of a clone; an unpacked source archive has no git, and
# is copied whole but for its build trees (build/, and any other that holds
# a CMakeCache.txt or this copy, as dpkg-buildpackage's obj-*/ does). The
# paths go from git to cp through a pipe, never through a shell's words.
if(EXISTS "${top}/.git")
    execute_process(COMMAND git ls-files -z COMMAND xargs -0 cp --parents -t "${copy}"
        WORKING_DIRECTORY "${top}" RESULTS_VARIABLE status)
    if(NOT status STREQUAL "0;0")
        message(FATAL_ERROR "no copy of the tracked tree in ${copy} (${status})")
    endif()
else()
    file(GLOB entries LIST_DIRECTORIES true "${top}/*")
    foreach(entry IN LISTS entries)
        cmake_path(IS_PREFIX entry "${SCRATCH}" holds_copy)
        if(NOT entry MATCHES "/build$" AND NOT EXISTS "${entry}/CMakeCache.txt"
                AND NOT holds_copy)
            file(COPY "${entry}" DESTINATION "${copy}")
        endif()
    endforeach()
endif()
file(READ "${top}/tests/expected_output.txt" expected)

# The one command of the first ```sh block (KIND block) or in the first
# backquotes (KIND inline) that follow INTRO on a page.
function(command_after page intro kind out)
    file(READ "${top}/${page}" text)
    string(FIND "${text}" "${intro}" at)
    if(at LESS 0)
        message(FATAL_ERROR "${page} no longer says '${intro}': update this check")
    endif()
    string(SUBSTRING "${text}" ${at} -1 text)
    if(kind STREQUAL "block" AND text MATCHES "```sh\n([^`]+)\n```")
        set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
    elseif(kind STREQUAL "inline" AND text MATCHES "^[^`]*`([^`\n]+)`")
        set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
    else()
        message(FATAL_ERROR "${page}: no command after '${intro}'")
    endif()
endfunction()

# Runs COMMAND as a reader's shell would, in the copy, with the home of its
# own, and gives what it printed.
function(run_as_reader command out)
    message(STATUS "$ ${command}")
    execute_process(COMMAND env HOME=${home} sh -c "${command}" WORKING_DIRECTORY "${copy}"
        OUTPUT_VARIABLE printed ERROR_VARIABLE errors RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "'${command}' failed (${status}):\n${printed}\n${errors}")
    endif()
    set(${out} "${printed}" PARENT_SCOPE)
endfunction()

# The README: build and run, then its report is the program's.
command_after(README.md "build the program and run it:" block build_and_run)
run_as_reader("${build_and_run}" printed)
string(LENGTH "${printed}" length)
string(LENGTH "${expected}" tail)
math(EXPR start "${length} - ${tail}")
if(start LESS 0)
    set(start 0)
endif()
string(SUBSTRING "${printed}" ${start} -1 last)
if(NOT last STREQUAL expected)
    message(FATAL_ERROR "'${build_and_run}' does not end by printing the report:\n${printed}")
endif()

# The README: the install line, and what it says it puts down.
command_after(README.md "To install it, for example under your home directory:" inline install)
run_as_reader("${install}" printed)
set(prefix "${home}/.local")
command_after(README.md "That puts down" inline program)
command_after(README.md "with the pages it links to in" inline doc)
set(doc "${prefix}/${doc}")
foreach(file IN ITEMS ${program} share/man/man1/complex-demo.1)
    if(NOT EXISTS "${prefix}/${file}")
        message(FATAL_ERROR "'${install}' put down no ${prefix}/${file}")
    endif()
endforeach()
file(READ "${top}/README.md" readme)
# (A link's "](" would stop CMake's list at its bracket.)
string(REPLACE "](" "(" readme "${readme}")
string(REGEX MATCHALL "\\(docs/[a-z-]+\\.(md|svg)" linked "${readme}")
list(TRANSFORM linked REPLACE "^\\(" "")
list(REMOVE_DUPLICATES linked)
foreach(file IN ITEMS README.md ${linked})
    if(NOT EXISTS "${doc}/${file}")
        message(FATAL_ERROR "'${install}' put down no ${doc}/${file}, which the README links to")
    endif()
endforeach()
# man finds the page with the program on PATH, as ~/.local/bin is.
execute_process(COMMAND env HOME=${home} PATH=${prefix}/bin:/usr/bin:/bin MANPATH= man -w
        complex-demo OUTPUT_VARIABLE found ERROR_VARIABLE found RESULT_VARIABLE status
    OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT status EQUAL 0 OR NOT found STREQUAL "${prefix}/share/man/man1/complex-demo.1")
    message(FATAL_ERROR "man complex-demo finds '${found}' (${status}), not the installed page")
endif()
execute_process(COMMAND "${prefix}/${program}" OUTPUT_VARIABLE printed RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT printed STREQUAL expected)
    message(FATAL_ERROR "the installed program printed (${status}):\n${printed}")
endif()

# The building page: the program built without CMake, by one command.
command_after(docs/building.md "Without CMake, on Linux or another POSIX system" block
    one_command)
if(NOT one_command MATCHES "^g\\+\\+ .* -o complex-demo ")
    message(FATAL_ERROR "docs/building.md's command is not a g++ build of complex-demo: "
        "${one_command}")
endif()
file(REMOVE "${copy}/complex-demo")
run_as_reader("${one_command}" printed)
execute_process(COMMAND "${copy}/complex-demo" OUTPUT_VARIABLE printed RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT printed STREQUAL expected)
    message(FATAL_ERROR "the program '${one_command}' built printed (${status}):\n${printed}")
endif()
# The building page: a libc++ build, configured the usual way.
command_after(docs/building.md "example libc++:" block libcxx)
run_as_reader("${libcxx}" printed)
if(NOT printed MATCHES "-- Build files have been written to: [^\n]*/build/libcxx")
    message(FATAL_ERROR "'${libcxx}' configured no build in build/libcxx:\n${printed}")
endif()
file(REMOVE_RECURSE "${SCRATCH}")
message(STATUS "the README's and the building page's commands do what the pages say")
