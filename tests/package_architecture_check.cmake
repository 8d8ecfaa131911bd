# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# Each row of the table of architectures (cmake/Architectures.cmake) against
# what the architecture's own tools say of it: PackageArchitecture.cmake run
# with Debian's compiler for it (TRIPLET-g++) as a build would, whose names
# must be the Debian name dpkg-architecture gives the compiler's triplet and
# the RPM name of the processor the compiler builds for; and the static PIE
# marked where the compiler finds the start file of one (rcrt1.o). Run with
# -D MODULE=<PackageArchitecture.cmake>, whose table is the one beside it.

# Policies of this CMake, so that the table's empty entries count.
cmake_minimum_required(VERSION 3.25)
cmake_path(REPLACE_FILENAME MODULE Architectures.cmake OUTPUT_VARIABLE table)
include(${table})

find_program(DPKG_ARCHITECTURE dpkg-architecture)
if(NOT DPKG_ARCHITECTURE)
    message("skipped: dpkg-architecture is not installed")
    return()
endif()

# Runs the compiler with ARGN and gives its output, stripped, in OUT.
function(ask out)
    execute_process(COMMAND ${compiler} ${ARGN} OUTPUT_VARIABLE text ERROR_QUIET
        OUTPUT_STRIP_TRAILING_WHITESPACE INPUT_FILE /dev/null)
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(missing "")
set(wrong "")
foreach(arch IN LISTS COMPLEX_DEMO_ARCHITECTURES)
    set(triplet ${COMPLEX_DEMO_ARCH_${arch}_TRIPLET})
    find_program(compiler NAMES ${triplet}-g++ NO_CACHE)
    if(NOT compiler)
        list(APPEND missing ${triplet}-g++)
        continue()
    endif()
    set(CMAKE_CXX_COMPILER ${compiler})
    include(${MODULE})

    # Debian's name, from dpkg's own table of triplets. --force has it answer
    # from the table alone: a package build (dpkg-buildpackage) sets the
    # DEB_* variables, which it would otherwise answer with for every triplet.
    ask(machine -dumpmachine)
    execute_process(COMMAND ${DPKG_ARCHITECTURE} --force -t ${machine} -qDEB_HOST_ARCH
        OUTPUT_VARIABLE want_debian OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    # RPM's name: the triplet's processor, as RPM spells it; RPM names 32-bit
    # ARM by its version and float ABI (armv5tel, armv7hl).
    string(REGEX REPLACE "-.*" "" want_gnu "${machine}")
    if(want_gnu STREQUAL "powerpc64le")
        set(want_gnu ppc64le)
    elseif(want_gnu STREQUAL "arm")
        ask(macros -dM -E -x c++ -)
        string(REGEX MATCH "#define __ARM_ARCH ([0-9]+)" found "${macros}")
        set(version ${CMAKE_MATCH_1})
        if(macros MATCHES "#define __ARM_PCS_VFP 1")
            set(want_gnu armv${version}hl)
        else()
            set(want_gnu armv${version}tel)
        endif()
    endif()
    if(NOT COMPLEX_DEMO_DEBIAN_ARCH STREQUAL arch
            OR NOT COMPLEX_DEMO_GNU_ARCH STREQUAL COMPLEX_DEMO_ARCH_${arch}_GNU
            OR NOT COMPLEX_DEMO_DEBIAN_ARCH STREQUAL want_debian
            OR NOT COMPLEX_DEMO_GNU_ARCH STREQUAL want_gnu)
        string(APPEND wrong "\n  ${arch}: ${triplet}-g++ builds for ${machine}, whose packages "
            "are named '${COMPLEX_DEMO_DEBIAN_ARCH}' and '${COMPLEX_DEMO_GNU_ARCH}', not "
            "${want_debian} and ${want_gnu}")
    endif()

    # A static PIE links where the compiler finds rcrt1.o (it gives the bare
    # name back where it finds none).
    ask(start -print-file-name=rcrt1.o)
    if(IS_ABSOLUTE "${start}")
        set(want_static ON)
    else()
        set(want_static OFF)
    endif()
    if(NOT COMPLEX_DEMO_ARCH_${arch}_STATIC_PIE STREQUAL want_static)
        string(APPEND wrong "\n  ${arch}: STATIC_PIE is '${COMPLEX_DEMO_ARCH_${arch}_STATIC_PIE}', "
            "but ${triplet}-g++ -print-file-name=rcrt1.o gives '${start}'")
    endif()
    unset(compiler)
endforeach()
if(wrong)
    message(FATAL_ERROR "the table of architectures is wrong:${wrong}")
endif()
if(missing)
    # Skipped, not passed: what was not asked was not checked.
    message("skipped: not installed: ${missing}")
endif()
