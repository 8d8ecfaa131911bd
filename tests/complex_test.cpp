// SPDX-FileCopyrightText: 2026 the complex-demo authors
// SPDX-License-Identifier: MIT

#include "bit_cast.hpp"
#include "complex.hpp"
#include "complex_cases.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace {

using demo::Complex;

using test::is_nan;
using test::same;

// A plain value of exactly two parts, real first.
static_assert(std::is_trivially_copyable_v<Complex> && std::is_standard_layout_v<Complex>);
static_assert(sizeof(Complex) == 2 * sizeof(double) && offsetof(Complex, re) == 0);
static_assert(
    noexcept(demo::add({}, {})) && noexcept(demo::sub({}, {})) && noexcept(demo::mul({}, {})));

// Made without its parts, a value holds the platform's quiet NaN in both:
// which bit says "quiet" differs (the legacy MIPS encoding has it the other
// way round), so the pattern is the one the platform calls quiet.
constexpr auto quiet_nan_bits = test::bit_cast<std::uint64_t>(test::nan);
static_assert(is_nan(Complex{}.re) && is_nan(Complex{}.im));
static_assert(test::bit_cast<std::uint64_t>(Complex{}.re) == quiet_nan_bits);
static_assert(test::bit_cast<std::uint64_t>(Complex{}.im) == quiet_nan_bits);
static_assert(quiet_nan_bits !=
              test::bit_cast<std::uint64_t>(std::numeric_limits<double>::signaling_NaN()));

constexpr bool holds(const test::ArithmeticCase& c)
{
    return same(c.sum, demo::add(c.x, c.y)) && same(c.difference, demo::sub(c.x, c.y)) &&
           same(c.product, demo::mul(c.x, c.y));
}

constexpr bool finite(Complex c)
{
    return -test::inf < c.re && c.re < test::inf && -test::inf < c.im && c.im < test::inf;
}

// A constant evaluation may not make an infinity or a NaN, so the compiler
// checks the cases that stay finite throughout.
constexpr bool finite_cases_hold()
{
    return std::all_of(test::arithmetic_cases.begin(), test::arithmetic_cases.end(),
                       [](const test::ArithmeticCase& c) {
                           const bool all_finite = finite(c.x) && finite(c.y) && finite(c.sum) &&
                                                   finite(c.difference) && finite(c.product);
                           return !all_finite || holds(c);
                       });
}

static_assert(finite_cases_hold());

class Arithmetic : public testing::TestWithParam<test::ArithmeticCase> {};

TEST_P(Arithmetic, Exact)
{
    const auto& c = GetParam();
    const Complex x = test::at_run_time(c.x);
    const Complex y = test::at_run_time(c.y);
    const auto show = [](Complex v) {
        return testing::PrintToString(v.re) + " + " + testing::PrintToString(v.im) + "i";
    };
    EXPECT_TRUE(same(c.sum, demo::add(x, y))) << show(demo::add(x, y));
    EXPECT_TRUE(same(c.difference, demo::sub(x, y))) << show(demo::sub(x, y));
    EXPECT_TRUE(same(c.product, demo::mul(x, y))) << show(demo::mul(x, y));
}

INSTANTIATE_TEST_SUITE_P(, Arithmetic, testing::ValuesIn(test::arithmetic_cases),
                         [](const auto& param) { return std::string(param.param.name); });

// sub takes the second operand from the first: x - y is x + (-y), to the
// bit, as IEEE 754 defines subtraction, where the operands swapped would give
// its negation.
TEST(Subtraction, OperandOrder)
{
    for (const auto& c : test::arithmetic_cases) {
        SCOPED_TRACE(c.name);
        const Complex x = test::at_run_time(c.x);
        const Complex y = test::at_run_time(c.y);
        const Complex difference = demo::sub(x, y);
        const Complex plus_negation = demo::add(x, test::at_run_time({-y.re, -y.im}));
        EXPECT_TRUE(same(plus_negation, difference))
            << difference.re << " + " << difference.im << "i";
    }
}

} // namespace
