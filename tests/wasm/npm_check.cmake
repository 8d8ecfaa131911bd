# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# The npm package PACKAGE installed as its user would, offline, into a
# fresh prefix in SCRATCH (npm install --global --prefix), and the
# complex-demo command it puts on that prefix's PATH run from there: the
# report exactly as EXPECTED, exit status 0. The package holds the licence
# and the README beside the program.
include(${CMAKE_CURRENT_LIST_DIR}/../check_common.cmake)

file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")
set(ENV{npm_config_cache} "${SCRATCH}/cache")
execute_process(COMMAND ${NPM} install --global --prefix "${SCRATCH}/prefix" --offline
        --ignore-scripts --no-audit --no-fund "${PACKAGE}"
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "npm install of ${PACKAGE} failed (${status}):\n${out}")
endif()
set(installed "${SCRATCH}/prefix/lib/node_modules/complex-demo")
foreach(file IN ITEMS LICENSE README.md package.json)
    if(NOT EXISTS "${installed}/${file}")
        message(FATAL_ERROR "the package has no ${file}")
    endif()
endforeach()
set(command "${SCRATCH}/prefix/bin/complex-demo")
if(NOT EXISTS "${command}")
    message(FATAL_ERROR "npm installed no complex-demo command: the package has no bin entry")
endif()
# As a user's shell finds it, with node found on PATH by the command's #! line.
cmake_path(GET NODE PARENT_PATH node_dir)
set(ENV{PATH} "${SCRATCH}/prefix/bin:${node_dir}:$ENV{PATH}")
foreach(arguments IN ITEMS "" "--help|-v")
    string(REPLACE "|" ";" arguments "${arguments}")
    check_run(COMMAND complex-demo ${arguments}
        EXPECTED "${EXPECTED}" OUTPUT "${SCRATCH}/out.txt")
endforeach()
file(REMOVE_RECURSE "${SCRATCH}")
