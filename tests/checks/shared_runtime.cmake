# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# COMPLEX_DEMO_STATIC_RUNTIME=OFF, as a distribution builds the program:
# the program needs the shared C++ runtime, a NEEDED entry of libstdc++.so.
#
#   cmake -D BUILD_DIR=build/ci-shared-runtime -P tests/checks/shared_runtime.cmake
include(${CMAKE_CURRENT_LIST_DIR}/check_tree.cmake)

expect_option(COMPLEX_DEMO_STATIC_RUNTIME OFF)
program_of(program)
find_program(READELF readelf REQUIRED)
output_of(dynamic ${READELF} -d "${program}")
string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*" needed "${dynamic}")
message(STATUS "${program} needs:")
foreach(entry IN LISTS needed)
    message(STATUS "  ${entry}")
endforeach()
if(NOT needed MATCHES "\\[libstdc\\+\\+\\.so\\.[0-9]+\\]")
    message(FATAL_ERROR "${program} was built with COMPLEX_DEMO_STATIC_RUNTIME=OFF, "
        "yet needs no shared libstdc++: the C++ runtime was linked in all the same")
endif()
message(STATUS "ok: the shared libstdc++ NEEDED by ${program}")
