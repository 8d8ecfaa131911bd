# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# The npm package PACKAGE as its user meets it, offline, with npm (NPM) and
# Node.js (NODE): installed with npm install --global into a fresh prefix in
# SCRATCH, it holds its own README, the licence, the notices and the man
# page, linked into the prefix's share/man, and needs the Node.js its README
# names; its command prints exactly EXPECTED, whatever the arguments, and
# says "Error: Out of memory" in an address space too small; require() of it
# or of the program inside fails; npx runs it from the file; npm uninstall
# leaves nothing of it. With PUBLINT given: publint --strict's lint of it
# alone, which must say nothing.
include(${CMAKE_CURRENT_LIST_DIR}/../check_common.cmake)

file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")
set(ENV{npm_config_cache} "${SCRATCH}/cache")
set(ENV{npm_config_update_notifier} false)

# With PUBLINT, only publint's verdict on the package as packed.
if(PUBLINT)
    file(ARCHIVE_EXTRACT INPUT "${PACKAGE}" DESTINATION "${SCRATCH}/unpacked")
    execute_process(COMMAND ${PUBLINT} --strict "${SCRATCH}/unpacked/package"
        RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT status EQUAL 0 OR NOT out MATCHES "All good!")
        message(FATAL_ERROR "publint finds something in ${PACKAGE} (${status}):\n${out}")
    endif()
    message(STATUS "publint: ${out}")
    file(REMOVE_RECURSE "${SCRATCH}")
    return()
endif()

# Installed, run from the file and uninstalled by the commands of its own
# README, as written there, each run by a shell from a folder that holds the
# package, with npm's settings in the environment: a prefix of the test's
# own, offline, and no scripts. NPM's folder holds npx too.
set(prefix "${SCRATCH}/prefix")
set(download "${SCRATCH}/download")
file(COPY "${PACKAGE}" DESTINATION "${download}")
file(ARCHIVE_EXTRACT INPUT "${PACKAGE}" DESTINATION "${SCRATCH}/unpacked" PATTERNS package/README.md)
file(READ "${SCRATCH}/unpacked/package/README.md" readme)
set(given "")
foreach(pattern IN ITEMS "```sh\n(npm install [^\n]+)\n" "`(npx [^`]+)`" "`(npm uninstall [^`]+)`")
    if(NOT readme MATCHES "${pattern}")
        message(FATAL_ERROR "the package's README gives no command ${pattern}")
    endif()
    list(APPEND given "${CMAKE_MATCH_1}")
endforeach()
list(POP_FRONT given install npx uninstall)
cmake_path(GET NPM PARENT_PATH npm_dir)
set(as_given env -C "${download}" "PATH=${npm_dir}:$ENV{PATH}" "npm_config_prefix=${prefix}"
    npm_config_offline=true npm_config_ignore_scripts=true npm_config_audit=false
    npm_config_fund=false sh -c)
function(run_given command)
    execute_process(COMMAND ${as_given} "${command}"
        RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "the README's ${command} failed (${status}):\n${out}")
    endif()
endfunction()
run_given("${install}")
set(installed "${prefix}/lib/node_modules/complex-demo")
foreach(file IN ITEMS LICENSE LICENSE.emscripten Apache-2.0 README.md package.json man/complex-demo.1)
    if(NOT EXISTS "${installed}/${file}")
        message(FATAL_ERROR "the package has no ${file}")
    endif()
endforeach()
# The Node.js the README asks for is the one the package says it needs.
file(READ "${installed}/package.json" json)
string(JSON engine GET "${json}" engines node)
string(REGEX MATCH "Node.js ([0-9]+) or newer" asked "${readme}")
if(NOT asked OR NOT engine STREQUAL ">=${CMAKE_MATCH_1}")
    message(FATAL_ERROR "the package needs Node.js ${engine}, where its README asks for [${asked}]")
endif()
if(readme MATCHES "cmake|apt-get|\\.deb|\\]\\(")
    message(FATAL_ERROR "the package's README is not its own (it speaks of building, or links elsewhere)")
endif()
if(NOT EXISTS "${prefix}/share/man/man1/complex-demo.1")
    message(FATAL_ERROR "npm linked no man page into ${prefix}/share/man/man1: the package has no man entry")
endif()
if(NOT EXISTS "${prefix}/bin/complex-demo")
    message(FATAL_ERROR "npm installed no complex-demo command: the package has no bin entry")
endif()

# As a user's shell finds it, with node found on PATH by the command's #! line.
cmake_path(GET NODE PARENT_PATH node_dir)
set(ENV{PATH} "${prefix}/bin:${node_dir}:$ENV{PATH}")
foreach(arguments IN ITEMS "" "--help|-v")
    string(REPLACE "|" ";" arguments "${arguments}")
    check_run(COMMAND complex-demo ${arguments} EXPECTED "${EXPECTED}" OUTPUT "${SCRATCH}/out.txt")
endforeach()
# V8 reserves more address space for a WebAssembly memory than 4 GiB.
execute_process(COMMAND sh -c "ulimit -v 4194304 && exec complex-demo"
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 1 OR NOT out STREQUAL "Error: Out of memory\n" OR NOT err STREQUAL "")
    message(FATAL_ERROR "complex-demo in 4 GiB of address space: exit status ${status}, "
        "standard output [${out}], standard error [${err}]; expected 1, [Error: Out of memory], []")
endif()
# The package offers nothing to require, not even the program inside it,
# which would end the process that loads it.
foreach(module IN ITEMS "complex-demo|complex-demo is a command, not a library"
        "complex-demo/lib/complex-demo.js|ERR_PACKAGE_PATH_NOT_EXPORTED")
    string(REPLACE "|" ";" module "${module}")
    list(POP_FRONT module name said)
    execute_process(COMMAND ${NODE} -e "require('${name}')" WORKING_DIRECTORY "${prefix}/lib"
        RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(status EQUAL 0 OR NOT out STREQUAL "" OR NOT err MATCHES "${said}")
        message(FATAL_ERROR "require('${name}') does not fail with ${said} (${status}):\n${out}${err}")
    endif()
endforeach()

check_run(COMMAND ${as_given} "${npx}" EXPECTED "${EXPECTED}" OUTPUT "${SCRATCH}/out.txt")

run_given("${uninstall}")
file(GLOB_RECURSE left RELATIVE "${prefix}" "${prefix}/*complex-demo*")
if(left)
    message(FATAL_ERROR "npm uninstall left in ${prefix}: ${left}")
endif()
file(REMOVE_RECURSE "${SCRATCH}")
