# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# Linux on IBM Z (Debian's s390x), big-endian.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(complex_demo_triplet s390x-linux-gnu)
set(complex_demo_qemu qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
