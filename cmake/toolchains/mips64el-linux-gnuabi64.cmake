# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# Linux on little-endian 64-bit MIPS (Debian's mips64el), which keeps the
# legacy NaN encoding: its quiet NaNs have the top mantissa bit clear.
set(CMAKE_SYSTEM_PROCESSOR mips64)
set(complex_demo_triplet mips64el-linux-gnuabi64)
set(complex_demo_qemu qemu-mips64el)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
