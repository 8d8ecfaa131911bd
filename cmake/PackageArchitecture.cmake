# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# The names each packaging system gives the architecture the compiler builds
# for: Debian's (amd64, arm64, ...) and the GNU tools' and RPM's (x86_64,
# aarch64, ...), from the compiler's own GNU triplet. Both are left empty
# for a platform not named here, and cpack then names the package itself.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -dumpmachine
    OUTPUT_VARIABLE complex_demo_machine OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
# clang names the vendor (x86_64-pc-linux-gnu), which Debian's triplets leave out.
string(REGEX REPLACE "-(pc|unknown)-" "-" complex_demo_machine "${complex_demo_machine}")

# Triplet, Debian's name, GNU's and RPM's name. Debian's armel is ARMv5TE with
# soft float, and its armhf ARMv7 with VFP, which RPM calls armv5tel and
# armv7hl.
set(complex_demo_architectures
    x86_64-linux-gnu amd64 x86_64
    i686-linux-gnu i386 i686
    arm-linux-gnueabi armel armv5tel
    arm-linux-gnueabihf armhf armv7hl
    aarch64-linux-gnu arm64 aarch64
    mips64el-linux-gnuabi64 mips64el mips64el
    powerpc64le-linux-gnu ppc64el ppc64le
    s390x-linux-gnu s390x s390x
    riscv64-linux-gnu riscv64 riscv64)

set(COMPLEX_DEMO_DEBIAN_ARCH "")
set(COMPLEX_DEMO_GNU_ARCH "")
list(FIND complex_demo_architectures "${complex_demo_machine}" index)
if(index GREATER_EQUAL 0 AND complex_demo_machine)
    math(EXPR debian "${index} + 1")
    math(EXPR gnu "${index} + 2")
    list(GET complex_demo_architectures ${debian} COMPLEX_DEMO_DEBIAN_ARCH)
    list(GET complex_demo_architectures ${gnu} COMPLEX_DEMO_GNU_ARCH)
endif()
