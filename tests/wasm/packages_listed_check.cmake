# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# The lines of the pages that list what the WebAssembly build needs hold
# every Debian package of every program it finds: the wasm preset's row
# and the WebAssembly section in docs/building.md, and the release set's
# line in docs/packaging.md. The programs are read from the find_program
# calls of SOURCES ("|" between them, from SOURCE_DIR) that stop the build
# without them (REQUIRED) or name Chromium, and from what the toolchain
# runs: node, and acorn for Emscripten's optimiser.
cmake_policy(VERSION 3.25)

# Each program and the Debian 12 package that brings it.
set(packages em-config=emscripten zip=zip npm=npm chromium=chromium node=nodejs acorn=node-acorn
    cmake=cmake ninja=ninja-build)

set(programs cmake ninja node acorn)
string(REPLACE "|" ";" sources "${SOURCES}")
foreach(source IN LISTS sources)
    file(READ "${SOURCE_DIR}/${source}" text)
    string(REGEX MATCHALL "find_program\\([A-Z_]+ (NAMES )?[a-z-]+[^)]*\\)" calls "${text}")
    foreach(call IN LISTS calls)
        if(call MATCHES "REQUIRED|chromium")
            string(REGEX REPLACE "find_program\\([A-Z_]+ (NAMES )?([a-z-]+).*" "\\2" program "${call}")
            list(APPEND programs ${program})
        endif()
    endforeach()
endforeach()

# Each listing: the row's cell from its apt-get on, or a block's apt-get
# with the line after it (npm, where Node.js does not bring its own).
set(lines "")
file(READ "${SOURCE_DIR}/docs/building.md" building)
file(READ "${SOURCE_DIR}/docs/packaging.md" packaging)
string(REGEX MATCH "\n\\| `wasm` [^\n]*" row "${building}")
string(REGEX MATCH "`apt-get install [^\n]*" row "${row}")
string(REGEX MATCH "\napt-get install [^\n]*emscripten[^\n]*\n[^\n]*" section "${building}")
string(REGEX MATCH "\napt-get install [^`]*" release "${packaging}")
foreach(line IN ITEMS "${row}" "${section}" "${release}")
    string(REGEX REPLACE "\\\\?\n" " " line "${line}")
    if(NOT line)
        message(FATAL_ERROR "expected three listings of packages: the wasm row and the WebAssembly "
            "section of docs/building.md, and the release set's in docs/packaging.md")
    endif()
    list(APPEND lines "${line}")
endforeach()

set(failures "")
foreach(program IN LISTS programs)
    set(known ${packages})
    list(FILTER known INCLUDE REGEX "^${program}=")
    if(NOT known)
        string(APPEND failures "  no Debian package known for ${program}: add it to this check\n")
        continue()
    endif()
    string(REGEX REPLACE "^[^=]*=" "" package "${known}")
    foreach(line IN LISTS lines)
        if(NOT " ${line} " MATCHES " ${package}[ `]")
            string(APPEND failures "  ${package} (for ${program}) is not on: ${line}\n")
        endif()
    endforeach()
    message(STATUS "${program}: ${package}, on each line")
endforeach()
if(failures)
    message(FATAL_ERROR "The pages do not list what the WebAssembly build needs:\n${failures}")
endif()
