# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# Linux on 32-bit ARM with hard float (Debian's armhf): ARMv7 with VFPv3-D16.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(complex_demo_triplet arm-linux-gnueabihf)
set(complex_demo_qemu qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
