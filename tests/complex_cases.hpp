// SPDX-FileCopyrightText: 2026 the complex-demo authors
// SPDX-License-Identifier: MIT

#pragma once

#include "bit_cast.hpp"
#include "case_names.hpp"
#include "complex.hpp"

#include <array>
#include <cstdint>
#include <limits>

// Operand pairs that matter for the arithmetic, each with its exact sum,
// difference and product. Any NaN stands for "some NaN": its sign and
// payload are the platform's.

namespace test {

struct ArithmeticCase {
    const char* name = "";
    demo::Complex x;
    demo::Complex y;
    demo::Complex sum;
    demo::Complex difference;
    demo::Complex product;
};

inline constexpr double inf = std::numeric_limits<double>::infinity();
inline constexpr double nan = std::numeric_limits<double>::quiet_NaN();
inline constexpr double huge = 1e200;

// clang-format off
inline constexpr std::array arithmetic_cases = {
    //             name                       x               y               sum              difference       product
    ArithmeticCase{"small_integers",          {2.0, 3.0},     {5.0, 7.0},     {7.0, 10.0},     {-3.0, -4.0},    {-11.0, 29.0}},
    ArithmeticCase{"integers_swapped",        {5.0, 7.0},     {2.0, 3.0},     {7.0, 10.0},     {3.0, 4.0},      {-11.0, 29.0}},
    ArithmeticCase{"real_only",               {3.0, 0.0},     {-4.0, 0.0},    {-1.0, 0.0},     {7.0, 0.0},      {-12.0, 0.0}},
    ArithmeticCase{"times_i",                 {2.0, 3.0},     {0.0, 1.0},     {2.0, 4.0},      {2.0, 2.0},      {-3.0, 2.0}},
    ArithmeticCase{"signed_zeros",            {-0.0, -0.0},   {-0.0, 0.0},    {-0.0, 0.0},     {0.0, -0.0},     {0.0, 0.0}},
    ArithmeticCase{"nan_in_first_re",         {nan, 3.0},     {5.0, 7.0},     {nan, 10.0},     {nan, -4.0},     {nan, nan}},
    ArithmeticCase{"nan_in_second_im",        {2.0, 3.0},     {5.0, nan},     {7.0, nan},      {-3.0, nan},     {nan, nan}},
    ArithmeticCase{"unset_operand",           demo::Complex{}, {1.0, 1.0},    {nan, nan},      {nan, nan},      {nan, nan}},
    ArithmeticCase{"infinite_part",           {inf, 1.0},     {1.0, 1.0},     {inf, 2.0},      {inf, 0.0},      {inf, inf}},
    ArithmeticCase{"product_overflows",       {huge, 0.0},    {-huge, 0.0},   {0.0, 0.0},      {2 * huge, 0.0}, {-inf, 0.0}},
    ArithmeticCase{"opposite_infinities",     {inf, inf},     {inf, -inf},    {inf, nan},      {nan, inf},      {inf, nan}},
    ArithmeticCase{"overflows_meet",          {huge, huge},   {huge, -huge},  {2 * huge, 0.0}, {0.0, 2 * huge}, {inf, nan}},
};
// clang-format on

// NaN is the one value unequal to itself.
constexpr bool is_nan(double value)
{
    return value != value;
}

// The same value: the same bits (so signed zeros and infinities count), or a
// NaN where a NaN is expected. A NaN's sign and payload are the platform's:
// IEEE 754 leaves them open.
constexpr bool same(double expected, double actual)
{
    if (is_nan(expected)) {
        return is_nan(actual);
    }
    return test::bit_cast<std::uint64_t>(expected) == test::bit_cast<std::uint64_t>(actual);
}

constexpr bool same(demo::Complex expected, demo::Complex actual)
{
    return same(expected.re, actual.re) && same(expected.im, actual.im);
}

// The same value, passed through memory the optimiser cannot see into, so
// that the arithmetic on it happens when the program runs.
inline demo::Complex at_run_time(demo::Complex c)
{
    volatile double re = c.re;
    volatile double im = c.im;
    return {re, im};
}

} // namespace test
