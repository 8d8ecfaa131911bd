# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# clang++ with LLVM's own C++ library, libc++, instead of libstdc++.
# (GoogleTest's sources ask for a C compiler as well.) The flag reaches
# every link too, which is made by the C++ compiler with its flags.
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_CXX_FLAGS_INIT -stdlib=libc++)
