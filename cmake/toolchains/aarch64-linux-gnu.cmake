# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# Linux on ARM64 (Debian's arm64).
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(complex_demo_triplet aarch64-linux-gnu)
set(complex_demo_qemu qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
