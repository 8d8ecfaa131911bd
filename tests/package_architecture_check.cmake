# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# The names PackageArchitecture.cmake gives each architecture the release
# set packages, read from the compiler that builds for it as a build would,
# against Debian's and RPM's own names, written here again so that a fault
# in that table shows. Run with -D MODULE=<PackageArchitecture.cmake>.

# The compiler, Debian's name and RPM's (and the GNU tools') name.
set(expected
    g++ amd64 x86_64
    i686-linux-gnu-g++ i386 i686
    arm-linux-gnueabi-g++ armel armv5tel
    arm-linux-gnueabihf-g++ armhf armv7hl
    aarch64-linux-gnu-g++ arm64 aarch64
    mips64el-linux-gnuabi64-g++ mips64el mips64el
    powerpc64le-linux-gnu-g++ ppc64el ppc64le
    s390x-linux-gnu-g++ s390x s390x
    riscv64-linux-gnu-g++ riscv64 riscv64)

set(missing "")
set(wrong "")
list(LENGTH expected count)
math(EXPR last "${count} - 1")
foreach(index RANGE 0 ${last} 3)
    math(EXPR second "${index} + 1")
    math(EXPR third "${index} + 2")
    list(GET expected ${index} compiler)
    list(GET expected ${second} want_debian)
    list(GET expected ${third} want_gnu)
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
