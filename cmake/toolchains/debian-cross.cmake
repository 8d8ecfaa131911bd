# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# Linux on another architecture with Debian's cross compiler for it, its
# programs run here under qemu-user with the architecture's C library as
# their root. Not a toolchain file itself: each architecture's file sets
# CMAKE_SYSTEM_PROCESSOR, the GNU triplet that names the compilers and the
# root, and the qemu-user program that runs it, then includes this.
if(NOT complex_demo_triplet OR NOT complex_demo_qemu)
    message(FATAL_ERROR "debian-cross.cmake is included by an architecture's toolchain file")
endif()

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${complex_demo_triplet}-gcc) # GoogleTest's sources ask for one
set(CMAKE_CXX_COMPILER ${complex_demo_triplet}-g++)

set(complex_demo_root /usr/${complex_demo_triplet})
set(CMAKE_FIND_ROOT_PATH ${complex_demo_root})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# By its full path: the tests start it themselves.
find_program(COMPLEX_DEMO_QEMU ${complex_demo_qemu} REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${COMPLEX_DEMO_QEMU} -L ${complex_demo_root} ${complex_demo_qemu_options})
