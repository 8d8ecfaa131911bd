# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# Linux on 32-bit x86 (Debian's i386).
set(CMAKE_SYSTEM_PROCESSOR i686)
set(complex_demo_triplet i686-linux-gnu)
set(complex_demo_qemu qemu-i386)
# The root has no loader cache of its own, so without this the loader reads
# the host's and loads the host's 32-bit C library, under which fork hangs.
set(complex_demo_qemu_options -E LD_LIBRARY_PATH=/usr/i686-linux-gnu/lib)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
