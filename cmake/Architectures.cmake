# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# The Linux architectures the project builds, tests and packages: their one
# list, read by the build, the cross toolchain, the release set and the
# tests. The presets cannot read it: presets.cross_architectures holds them
# to it, and package.architecture_names holds each row to what Debian's tools
# and the compiler say of the architecture.
#
# A row sets COMPLEX_DEMO_ARCH_<ARCH>_<FIELD> for the Debian name ARCH:
#   GNU         its name for the GNU tools and RPM
#   TRIPLET     the GNU triplet of Debian's compiler and C library for it
#   PROCESSOR   CMAKE_SYSTEM_PROCESSOR of its build
#   QEMU        the qemu-user program that runs it; empty for this machine's own
#   STATIC_PIE  ON where its C library has a static PIE's start file (rcrt1.o)
#   STATIC_TREE the build tree the release set packs its static program from
# and lists ARCH in COMPLEX_DEMO_ARCHITECTURES and, where it runs under
# qemu-user, in COMPLEX_DEMO_CROSS_ARCHITECTURES (those with presets).
set(COMPLEX_DEMO_ARCHITECTURES "")
set(COMPLEX_DEMO_CROSS_ARCHITECTURES "")
macro(complex_demo_architecture arch)
    cmake_parse_arguments(complex_demo_row "" "GNU;TRIPLET;PROCESSOR;QEMU;STATIC_PIE" "" ${ARGN})
    foreach(complex_demo_field IN ITEMS GNU TRIPLET PROCESSOR QEMU STATIC_PIE)
        set(COMPLEX_DEMO_ARCH_${arch}_${complex_demo_field} "${complex_demo_row_${complex_demo_field}}")
    endforeach()
    list(APPEND COMPLEX_DEMO_ARCHITECTURES ${arch})
    set(COMPLEX_DEMO_ARCH_${arch}_STATIC_TREE static)
    if(complex_demo_row_QEMU)
        list(APPEND COMPLEX_DEMO_CROSS_ARCHITECTURES ${arch})
        set(COMPLEX_DEMO_ARCH_${arch}_STATIC_TREE static-${complex_demo_row_GNU})
    endif()
endmacro()

complex_demo_architecture(amd64 GNU x86_64 TRIPLET x86_64-linux-gnu PROCESSOR x86_64
    STATIC_PIE ON)
complex_demo_architecture(i386 GNU i686 TRIPLET i686-linux-gnu PROCESSOR i686
    QEMU qemu-i386 STATIC_PIE ON)
# Soft float: ARMv5TE, binary64 arithmetic in the C runtime's routines rather
# than in a floating-point unit. RPM calls it armv5tel.
complex_demo_architecture(armel GNU armv5tel TRIPLET arm-linux-gnueabi PROCESSOR arm
    QEMU qemu-arm STATIC_PIE OFF)
# Hard float: ARMv7 with VFPv3-D16. RPM calls it armv7hl.
complex_demo_architecture(armhf GNU armv7hl TRIPLET arm-linux-gnueabihf PROCESSOR arm
    QEMU qemu-arm STATIC_PIE OFF)
complex_demo_architecture(arm64 GNU aarch64 TRIPLET aarch64-linux-gnu PROCESSOR aarch64
    QEMU qemu-aarch64 STATIC_PIE ON)
# Little-endian 64-bit MIPS, which keeps the legacy NaN encoding: its quiet
# NaNs have the top mantissa bit clear.
complex_demo_architecture(mips64el GNU mips64el TRIPLET mips64el-linux-gnuabi64 PROCESSOR mips64
    QEMU qemu-mips64el STATIC_PIE OFF)
complex_demo_architecture(ppc64el GNU ppc64le TRIPLET powerpc64le-linux-gnu PROCESSOR ppc64le
    QEMU qemu-ppc64le STATIC_PIE OFF)
# IBM Z, big-endian.
complex_demo_architecture(s390x GNU s390x TRIPLET s390x-linux-gnu PROCESSOR s390x
    QEMU qemu-s390x STATIC_PIE OFF)
complex_demo_architecture(riscv64 GNU riscv64 TRIPLET riscv64-linux-gnu PROCESSOR riscv64
    QEMU qemu-riscv64 STATIC_PIE OFF)

# Run as a script, it lists the cross architectures, each with the triplet
# of its compiler, a line each: CI installs their compilers and runs their
# workflows from this list.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    foreach(arch IN LISTS COMPLEX_DEMO_CROSS_ARCHITECTURES)
        execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${arch} ${COMPLEX_DEMO_ARCH_${arch}_TRIPLET}")
    endforeach()
endif()
