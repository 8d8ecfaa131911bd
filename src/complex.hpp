// SPDX-FileCopyrightText: 2026 the complex-demo authors
// SPDX-License-Identifier: MIT

#pragma once

#include <limits>

// Complex arithmetic as plain values: two binary64 parts and three free
// functions that take their operands by copy and return a new value.
//
// The build compiles every user of this header with -ffp-contract=off, so a
// product is never fused with the addition or subtraction that follows it.
// Each part of mul is therefore two correctly rounded products followed by
// one correctly rounded sum, the same bits from g++ and clang++ at every
// optimisation level, and the same bits as a compile-time evaluation.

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
