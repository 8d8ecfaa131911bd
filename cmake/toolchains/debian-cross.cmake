# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# Linux on another architecture with Debian's cross compiler for it, its
# programs run here under qemu-user with the architecture's C library as
# their root. The cache variable COMPLEX_DEMO_ARCH names the architecture by
# its Debian name (-D COMPLEX_DEMO_ARCH=arm64; each cross preset sets its
# own name), and cmake/Architectures.cmake gives its triplet, processor and
# qemu-user program.
include(${CMAKE_CURRENT_LIST_DIR}/../Architectures.cmake)
set(COMPLEX_DEMO_ARCH "" CACHE STRING "The architecture to build for, by its Debian name")
if(NOT COMPLEX_DEMO_ARCH IN_LIST COMPLEX_DEMO_CROSS_ARCHITECTURES)
    string(REPLACE ";" " " complex_demo_names "${COMPLEX_DEMO_CROSS_ARCHITECTURES}")
    message(FATAL_ERROR "debian-cross.cmake: COMPLEX_DEMO_ARCH is '${COMPLEX_DEMO_ARCH}', "
        "not one of ${complex_demo_names}")
endif()
# The checks CMake compiles read this file again, in a project of their own.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES COMPLEX_DEMO_ARCH)
set(complex_demo_triplet ${COMPLEX_DEMO_ARCH_${COMPLEX_DEMO_ARCH}_TRIPLET})
set(complex_demo_qemu ${COMPLEX_DEMO_ARCH_${COMPLEX_DEMO_ARCH}_QEMU})

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${COMPLEX_DEMO_ARCH_${COMPLEX_DEMO_ARCH}_PROCESSOR})
set(CMAKE_C_COMPILER ${complex_demo_triplet}-gcc) # GoogleTest's sources ask for one
set(CMAKE_CXX_COMPILER ${complex_demo_triplet}-g++)

set(complex_demo_root /usr/${complex_demo_triplet})
set(CMAKE_FIND_ROOT_PATH ${complex_demo_root})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(complex_demo_qemu_options "")
if(COMPLEX_DEMO_ARCH STREQUAL "i386")
    # The root has no loader cache of its own, so without this the loader
    # reads the host's and loads the host's 32-bit C library, under which
    # fork hangs.
    set(complex_demo_qemu_options -E LD_LIBRARY_PATH=${complex_demo_root}/lib)
endif()
# By its full path: the tests start it themselves.
find_program(COMPLEX_DEMO_QEMU ${complex_demo_qemu} REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${COMPLEX_DEMO_QEMU} -L ${complex_demo_root} ${complex_demo_qemu_options})
