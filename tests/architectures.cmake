# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# Each architecture the release set packages: Debian's name, the GNU and RPM
# name, the qemu-user program that runs it (none for this machine's own) and
# the GNU triplet of Debian's compiler and C library for it (TRIPLET-g++,
# /usr/TRIPLET). Written for the tests, not read from
# cmake/PackageArchitecture.cmake, so that a fault in that table shows.
set(architectures
    amd64 x86_64 "" x86_64-linux-gnu
    i386 i686 qemu-i386 i686-linux-gnu
    armel armv5tel qemu-arm arm-linux-gnueabi
    armhf armv7hl qemu-arm arm-linux-gnueabihf
    arm64 aarch64 qemu-aarch64 aarch64-linux-gnu
    mips64el mips64el qemu-mips64el mips64el-linux-gnuabi64
    ppc64el ppc64le qemu-ppc64le powerpc64le-linux-gnu
    s390x s390x qemu-s390x s390x-linux-gnu
    riscv64 riscv64 qemu-riscv64 riscv64-linux-gnu)
