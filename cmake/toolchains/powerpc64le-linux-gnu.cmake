# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# Linux on little-endian 64-bit POWER (Debian's ppc64el).
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(complex_demo_triplet powerpc64le-linux-gnu)
set(complex_demo_qemu qemu-ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
