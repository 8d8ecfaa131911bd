# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# Linux on 32-bit ARM with soft float (Debian's armel): ARMv5TE, binary64
# arithmetic in the C runtime's routines rather than in a floating-point unit.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(complex_demo_triplet arm-linux-gnueabi)
set(complex_demo_qemu qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
