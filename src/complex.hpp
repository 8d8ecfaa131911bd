// SPDX-FileCopyrightText: 2026 the complex-demo authors
// SPDX-License-Identifier: MIT

#pragma once

#include <limits>

// Complex arithmetic as plain values: two binary64 parts and three free
// functions that take their operands by copy and return a new value.
//
// Each part of mul is two correctly rounded binary64 products followed by one
// correctly rounded sum or difference, and add and sub round once: the same
// bits for every result that is not a NaN from every compiler, optimisation
// level, target and caller (one call, or a loop over arrays), and the same
// bits as a compile-time evaluation. A NaN comes out wherever any platform
// gives one; its sign and payload are the platform's, as IEEE 754 allows.
// That holds for code built against the complex_arith target, which brings
// what its users must be compiled with (cmake/ExactArithmetic.cmake): no
// contraction of a product into a sum (FMA), no vectoriser in g++, which
// fuses regardless, and SSE2 rather than x87 arithmetic on 32-bit x86. The
// one known exception is a platform's own arithmetic: libgcc's soft-float
// addition on 32-bit ARM without an FPU (armel) is one unit in the last
// place off for a few operands.

namespace demo {

struct Complex {
    // A value made without its parts is visibly unset rather than zero.
    double re = std::numeric_limits<double>::quiet_NaN();
    double im = std::numeric_limits<double>::quiet_NaN();
};

[[nodiscard]] constexpr Complex add(Complex x, Complex y) noexcept
{
    return {x.re + y.re, x.im + y.im};
}

// The second operand is taken from the first.
[[nodiscard]] constexpr Complex sub(Complex x, Complex y) noexcept
{
    return {x.re - y.re, x.im - y.im};
}

// (a + bi)(c + di) = (ac - bd) + (bc + ad)i, with both products of each part
// formed before they are combined.
[[nodiscard]] constexpr Complex mul(Complex x, Complex y) noexcept
{
    const double real_product = x.re * y.re;
    const double imag_product = x.im * y.im;
    const double im_by_re = x.im * y.re;
    const double re_by_im = x.re * y.im;
    return {real_product - imag_product, im_by_re + re_by_im};
}

} // namespace demo
