// SPDX-FileCopyrightText: 2026 the complex-demo authors
// SPDX-License-Identifier: MIT

#pragma once

// The bits of a value as another type of the same size: std::bit_cast where
// the C++ library has it, else the compiler's builtin that it is made of
// (libc++ before 14, which Emscripten 3.1 ships, has none).

#include <bit>

namespace test {

#if defined(__cpp_lib_bit_cast)
using std::bit_cast;
#else
template <class To, class From> constexpr To bit_cast(const From& from) noexcept
{
    return __builtin_bit_cast(To, from);
}
#endif

} // namespace test
