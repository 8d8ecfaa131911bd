# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# COMPLEX_DEMO_STATIC=OFF, the default: the program is linked against the
# shared C library, loaded by the system's program interpreter.
#
#   cmake -D BUILD_DIR=build/test -P tests/checks/dynamic_program.cmake
include(${CMAKE_CURRENT_LIST_DIR}/check_tree.cmake)

expect_option(COMPLEX_DEMO_STATIC OFF)
program_of(program)
find_program(READELF readelf REQUIRED)
output_of(segments ${READELF} -lW "${program}")
output_of(dynamic ${READELF} -d "${program}")
set(failures "")
string(REGEX MATCH "Requesting program interpreter: [^]]*" interpreter "${segments}")
if(interpreter)
    message(STATUS "${interpreter}")
else()
    string(APPEND failures "  no program interpreter (INTERP)\n")
endif()
string(REGEX MATCH "\\(NEEDED\\)[^\n]*\\[libc\\.so\\.[0-9]+\\]" libc "${dynamic}")
if(libc)
    message(STATUS "${libc}")
else()
    string(APPEND failures "  no NEEDED entry of the shared C library (libc.so)\n")
endif()
if(failures)
    message(FATAL_ERROR "${program} was built with COMPLEX_DEMO_STATIC=OFF, yet is "
        "linked as a static program:\n${failures}")
endif()
message(STATUS "ok: ${program} loads the shared C library through the program interpreter")
