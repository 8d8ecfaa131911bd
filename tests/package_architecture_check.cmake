# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# The names PackageArchitecture.cmake gives each architecture the release
# set packages, read from Debian's compiler for it (TRIPLET-g++) as a build
# would, against the tests' own table of Debian's and RPM's names. Run with
# -D MODULE=<PackageArchitecture.cmake>.

# Policies of this CMake, so that the table's empty entries count.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/architectures.cmake)

set(missing "")
set(wrong "")
list(LENGTH architectures count)
math(EXPR last "${count} - 1")
foreach(index RANGE 0 ${last} 4)
    math(EXPR second "${index} + 1")
    math(EXPR fourth "${index} + 3")
    list(GET architectures ${index} want_debian)
    list(GET architectures ${second} want_gnu)
    list(GET architectures ${fourth} triplet)
    set(compiler ${triplet}-g++)
    find_program(CMAKE_CXX_COMPILER NAMES ${compiler} NO_CACHE)
    if(NOT CMAKE_CXX_COMPILER)
        list(APPEND missing ${compiler})
        continue()
    endif()
    include(${MODULE})
    if(NOT COMPLEX_DEMO_DEBIAN_ARCH STREQUAL want_debian
            OR NOT COMPLEX_DEMO_GNU_ARCH STREQUAL want_gnu)
        string(APPEND wrong "\n  ${compiler}: '${COMPLEX_DEMO_DEBIAN_ARCH}' and "
            "'${COMPLEX_DEMO_GNU_ARCH}', not ${want_debian} and ${want_gnu}")
    endif()
    unset(CMAKE_CXX_COMPILER)
endforeach()
if(wrong)
    message(FATAL_ERROR "packages named for the wrong architecture:${wrong}")
endif()
if(missing)
    # Skipped, not passed: what was not asked was not checked.
    message("skipped: not installed: ${missing}")
endif()
