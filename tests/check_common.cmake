# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# What the script checks share: the build installed, a tree that holds
# exactly the files it should, and a run of the program that delivers
# exactly the report.

# Scripts run with -P start with no policies set: this CMake's, for every
# script that includes this.
cmake_policy(VERSION 3.25)

# Installs the build in BUILD_DIR, configuration CONFIG, into a fresh PREFIX.
function(install_build build_dir config prefix)
    file(REMOVE_RECURSE "${prefix}")
    execute_process(COMMAND "${CMAKE_COMMAND}" --install "${build_dir}" --config "${config}"
        --prefix "${prefix}" OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
endfunction()

# Fails unless the files under ROOT, relative to it, are exactly the rest of
# the arguments.
function(check_tree root)
    file(GLOB_RECURSE found RELATIVE "${root}" "${root}/*")
    list(SORT found)
    set(expected ${ARGN})
    list(SORT expected)
    if(NOT found STREQUAL expected)
        message(FATAL_ERROR "expected under ${root}:\n  ${expected}\nfound:\n  ${found}")
    endif()
endfunction()

# TEXT a line a line, each ending newline shown as "\n" and a carriage
# return as "\r", for a message that shows what a file holds.
function(visible_lines out text)
    string(REPLACE "\r" "\\r" text "${text}")
    string(REPLACE "\n" "\\n\n  " text "${text}")
    string(REGEX REPLACE "\n  $" "" text "${text}")
    set(${out} "  ${text}" PARENT_SCOPE)
endfunction()

# Runs COMMAND and fails unless it exits 0, writes nothing to standard error,
# and writes to standard output exactly the file EXPECTED, its lines ended
# with LINE_ENDING (LF, the default, or CRLF). Standard output goes to the
# file OUTPUT, read back as bytes: an output variable would have its
# carriage returns taken out. A failure shows the expected report and the
# run's, as text, and says what to change (FIX, by default the expected
# report itself).
function(check_run)
    cmake_parse_arguments(PARSE_ARGV 0 run "" "EXPECTED;LINE_ENDING;OUTPUT;FIX" "COMMAND")
    if(NOT run_FIX)
        set(run_FIX "if the program's output changed on purpose, write its new output there")
    endif()
    file(READ "${run_EXPECTED}" expected)
    if(run_LINE_ENDING STREQUAL "CRLF")
        string(REPLACE "\n" "\r\n" expected "${expected}")
    endif()
    execute_process(COMMAND ${run_COMMAND}
        OUTPUT_FILE "${run_OUTPUT}" ERROR_VARIABLE err RESULT_VARIABLE status)
    file(READ "${run_OUTPUT}" out HEX)
    string(HEX "${expected}" expected_hex)
    if(NOT status EQUAL 0 OR NOT out STREQUAL expected_hex OR NOT err STREQUAL "")
        file(READ "${run_OUTPUT}" text)
        visible_lines(want "${expected}")
        visible_lines(got "${text}")
        message(FATAL_ERROR "${run_COMMAND}: exit status ${status}\n"
            "expected, as in ${run_EXPECTED} (${run_FIX}):\n${want}\n"
            "this run's standard output:\n${got}\nstandard error:\n${err}")
    endif()
    file(REMOVE "${run_OUTPUT}")
endfunction()
