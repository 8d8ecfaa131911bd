# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# What the script checks share: the build installed, a tree that holds
# exactly the files it should, and a run of the program that delivers
# exactly the report.

# Installs the build in BUILD_DIR, configuration CONFIG, into a fresh PREFIX.
function(install_build build_dir config prefix)
    file(REMOVE_RECURSE "${prefix}")
    execute_process(COMMAND "${CMAKE_COMMAND}" --install "${build_dir}" --config "${config}"
        --prefix "${prefix}" OUTPUT_QUIET RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "cmake --install failed: ${status}")
    endif()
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

# Runs COMMAND and fails unless it exits 0, writes nothing to standard error,
# and writes to standard output exactly the file EXPECTED, its lines ended
# with LINE_ENDING (LF, the default, or CRLF). Standard output goes to the
# file OUTPUT, read back as bytes: an output variable would have its
# carriage returns taken out.
function(check_run)
    cmake_parse_arguments(PARSE_ARGV 0 run "" "EXPECTED;LINE_ENDING;OUTPUT" "COMMAND")
    file(READ "${run_EXPECTED}" expected)
    if(run_LINE_ENDING STREQUAL "CRLF")
        string(REPLACE "\n" "\r\n" expected "${expected}")
    endif()
    string(HEX "${expected}" expected)
    execute_process(COMMAND ${run_COMMAND}
        OUTPUT_FILE "${run_OUTPUT}" ERROR_VARIABLE err RESULT_VARIABLE status)
    file(READ "${run_OUTPUT}" out HEX)
    if(NOT status EQUAL 0 OR NOT out STREQUAL expected OR NOT err STREQUAL "")
        file(READ "${run_OUTPUT}" text)
        message(FATAL_ERROR "${run_COMMAND}: status ${status}\n"
            "stdout (hex ${out}):\n${text}\nstderr:\n${err}")
    endif()
    file(REMOVE "${run_OUTPUT}")
endfunction()
