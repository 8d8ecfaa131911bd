# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# Linux on 64-bit RISC-V (Debian's riscv64).
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(complex_demo_triplet riscv64-linux-gnu)
set(complex_demo_qemu qemu-riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
