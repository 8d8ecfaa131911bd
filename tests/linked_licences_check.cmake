# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# What others' libraries link into a program, read from its own symbols, and
# the notices their licences ask every copy of it to carry: each must be in
# the package's documentation DOC and named in the licence the package is
# given: its entry in the bill of materials BOM (by FILE_NAME), or LICENCE.
#
#   cmake -D PROGRAM=... -D NM=... [-D DOC=...] [-D BOM=... -D FILE_NAME=...]
#         [-D LICENCE=...] [-D ARCHIVE=... -D SCRATCH=...] [-D PACKAGED=...]
#         -P tests/linked_licences_check.cmake
#
# PROGRAM is the program as linked, with its symbols (the packages hold it
# stripped), NM the nm that reads it; a WebAssembly module keeps no names,
# so SYMBOLS, the map Emscripten writes beside it, stands for NM. ARCHIVE,
# when given, is unpacked into SCRATCH, and DOC and PACKAGED name files in
# it. PACKAGED, the program as the package holds it, must be PROGRAM: the
# same GNU build ID, or for WebAssembly the same bytes.
cmake_policy(VERSION 3.25)

if(NOT PROGRAM OR NOT (NM OR SYMBOLS) OR NOT (DOC OR BOM))
    message(FATAL_ERROR "give -D PROGRAM=..., -D NM=... or -D SYMBOLS=..., and -D DOC=... or -D BOM=...")
endif()

# What the licences ask for, a library a row: its name; a symbol that only
# it defines in a program; the notice files it needs beside LICENSE, each
# with a text that file must hold ("|" between them); and the licences the
# bill of materials must name for a program that links it.
set(libraries
    "the C++ runtime (libstdc++)" _ZSt9terminatev
    ""
    "GPL-3.0-or-later WITH GCC-exception-3.1"
    "winpthreads" __pthread_shallcancel
    "LICENSE.mingw-w64|Files: mingw-w64-libraries/winpthreads/*|LICENSE.mingw-w64|Redistributions in binary form must reproduce the above copyright"
    "MIT|BSD-3-Clause"
    "the MinGW-w64 runtime" __mingw_pformat
    "LICENSE.mingw-w64|License: ZPL-2.1"
    "ZPL-2.1"
    "the GNU C Library" __libc_start_main
    "LGPL-2.1|GNU LESSER GENERAL PUBLIC LICENSE|LGPL-2.1|Version 2.1, February 1999|LICENSE.glibc|GNU C Library|SOURCE.glibc|from Debian's source package"
    "LGPL-2.1-or-later"
    "Emscripten's JavaScript runtime" emscripten_memcpy_big
    "LICENSE.emscripten|Files:\n *\nCopyright:\n  2010-2022  The Emscripten Authors"
    "MIT|NCSA"
    "Emscripten's C library, from musl" printf_core
    "LICENSE.emscripten|Files:\n system/lib/libc/musl/*"
    "MIT"
    "LLVM's libc++" "[^\n]*std::__2::[^\n]*"
    "LICENSE.emscripten|Files:\n system/lib/libcxx/*|Apache-2.0|Apache License"
    "Apache-2.0 WITH LLVM-exception"
    "LLVM's libc++abi" abort_message
    "LICENSE.emscripten|Files:\n system/lib/libcxxabi/*|Apache-2.0|Apache License"
    "Apache-2.0 WITH LLVM-exception"
    "LLVM's compiler-rt" stackSave
    "LICENSE.emscripten|Files:\n system/lib/compiler-rt/*|Apache-2.0|Apache License"
    "Apache-2.0 WITH LLVM-exception")

if(ARCHIVE)
    file(REMOVE_RECURSE "${SCRATCH}")
    file(MAKE_DIRECTORY "${SCRATCH}")
    file(ARCHIVE_EXTRACT INPUT "${ARCHIVE}" DESTINATION "${SCRATCH}")
    set(DOC "${SCRATCH}/${DOC}")
    if(PACKAGED)
        set(PACKAGED "${SCRATCH}/${PACKAGED}")
    endif()
endif()

if(SYMBOLS)
    # "INDEX:NAME" lines, made to read as nm's "VALUE TYPE NAME".
    file(READ "${SYMBOLS}" symbols)
    string(REGEX REPLACE "(^|\n)([0-9]+):" "\\1\\2 T " symbols "${symbols}")
else()
    execute_process(COMMAND "${NM}" --defined-only "${PROGRAM}" OUTPUT_VARIABLE symbols
        RESULT_VARIABLE status ERROR_VARIABLE error)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${NM} --defined-only ${PROGRAM} failed (${status}): ${error}")
    endif()
endif()

if(PACKAGED AND NOT EXISTS "${PACKAGED}")
    message(FATAL_ERROR "no program at ${PACKAGED}")
elseif(PACKAGED AND SYMBOLS)
    # The same program: the same bytes.
    file(SHA256 "${PROGRAM}" linked)
    file(SHA256 "${PACKAGED}" packaged)
    if(NOT linked STREQUAL packaged)
        message(FATAL_ERROR "${PACKAGED} is not the program ${PROGRAM}: the tree was built again after the package was made")
    endif()
elseif(PACKAGED)
    foreach(file IN ITEMS "${PROGRAM}" "${PACKAGED}")
        execute_process(COMMAND readelf -n "${file}" OUTPUT_VARIABLE notes)
        string(REGEX MATCH "Build ID: [0-9a-f]+" id "${notes}")
        list(APPEND ids "${id}")
    endforeach()
    list(GET ids 0 linked)
    list(GET ids 1 packaged)
    if(NOT linked OR NOT linked STREQUAL packaged)
        message(FATAL_ERROR "${PACKAGED} is not the program ${PROGRAM} "
            "([${packaged}], [${linked}]): the tree was built again after the package was made")
    endif()
endif()

# The licence the package is given: the bill of materials' entry for it, or
# LICENCE, the expression its build tree hands the release set.
set(concluded "${LICENCE}")
if(BOM)
    file(READ "${BOM}" document)
    string(JSON count LENGTH "${document}" files)
    math(EXPR last "${count} - 1")
    foreach(index RANGE ${last})
        string(JSON name GET "${document}" files ${index} fileName)
        if(name STREQUAL "./${FILE_NAME}")
            string(JSON concluded GET "${document}" files ${index} licenseConcluded)
        endif()
    endforeach()
    if(NOT concluded)
        message(FATAL_ERROR "${BOM} has no licence for ./${FILE_NAME}")
    endif()
    message(STATUS "the bill of materials: ${FILE_NAME} is under ${concluded}")
endif()

set(failures "")
# Fails unless the bill of materials names LICENCE as a term of its own.
function(check_named licence)
    string(REGEX REPLACE "([.+*?()^$|\\[\\]])" "\\\\\\1" pattern "${licence}")
    if(NOT " ${concluded} " MATCHES "[ (]${pattern}[ )]")
        string(APPEND failures
            "  ${library}: the licence given (${concluded}) does not name ${licence}\n")
        set(failures "${failures}" PARENT_SCOPE)
    else()
        message(STATUS "  ${licence}: named in the licence given")
    endif()
endfunction()

while(libraries)
    list(POP_FRONT libraries library symbol notices licences)
    if(NOT symbols MATCHES "(^|\n)[0-9a-fA-F]+ [A-Za-z] ${symbol}\n")
        message(STATUS "${library}: not linked in (no ${symbol} defined in the program)")
        continue()
    endif()
    message(STATUS "${library}: linked in (${symbol} defined in the program)")
    string(REPLACE "|" ";" notices "${notices}")
    if(NOT DOC)
        set(notices "")
    endif()
    while(notices)
        list(POP_FRONT notices notice text)
        string(REPLACE "\\n" "\n" text "${text}")
        if(NOT EXISTS "${DOC}/${notice}")
            string(APPEND failures "  ${library}: no ${notice} in ${DOC}\n")
            continue()
        endif()
        file(READ "${DOC}/${notice}" held)
        string(FIND "${held}" "${text}" found)
        if(found EQUAL -1)
            string(APPEND failures "  ${library}: ${DOC}/${notice} does not say \"${text}\"\n")
        else()
            message(STATUS "  ${notice}: says \"${text}\"")
        endif()
    endwhile()
    if(concluded)
        string(REPLACE "|" ";" licences "${licences}")
        foreach(licence IN LISTS licences)
            check_named("${licence}")
        endforeach()
    endif()
endwhile()
if(concluded)
    set(library "the project itself")
    check_named(MIT)
endif()
if(failures)
    message(FATAL_ERROR "What is linked into ${PROGRAM} asks for what is missing:\n${failures}")
endif()
if(ARCHIVE)
    file(REMOVE_RECURSE "${SCRATCH}")
endif()
