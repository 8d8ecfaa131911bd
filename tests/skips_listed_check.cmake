# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# Configures the project in a fresh SCRATCH folder, with GENERATOR,
# MAKE_PROGRAM and CXX, as a machine without sha256sum: the configure's
# summary must name each test that skips for it, as a test of its own or
# one of the tests that run the tool, since CI reads the summary for them.
file(REMOVE_RECURSE "${SCRATCH}")
execute_process(
    COMMAND "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${SCRATCH}" -G "${GENERATOR}"
        "-DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}" "-DCMAKE_CXX_COMPILER=${CXX}" -DSHA256SUM=
    OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
file(REMOVE_RECURSE "${SCRATCH}")
foreach(line IN ITEMS "the tests that run sha256sum: it is not installed"
        "package.checksums_read_back: sha256sum is not installed")
    string(FIND "${output}" "\n   skipped here: ${line}\n" at)
    if(NOT status EQUAL 0 OR at EQUAL -1)
        message(FATAL_ERROR "a configure without sha256sum ended (${status}) with no line "
            "\"skipped here: ${line}\" in its summary:\n${output}")
    endif()
endforeach()
