// SPDX-FileCopyrightText: 2026 the complex-demo authors
// SPDX-License-Identifier: MIT

// add, sub and mul against a reference that no compiler can fuse, on a few
// hundred thousand operand pairs, the same on every run and platform:
// special values, random bit patterns, and ordinary and extreme magnitudes. Built with whatever
// target flags the build was given, this is what shows that the arithmetic
// gives the same bits under all of them.

#include "complex.hpp"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace {

using demo::Complex;

// Each product is rounded to binary64 through memory the compiler must
// write and read back, so none can be fused with the sum that follows.
Complex reference_mul(Complex x, Complex y)
{
    volatile double real_product = x.re * y.re;
    volatile double imag_product = x.im * y.im;
    volatile double im_by_re = x.im * y.re;
    volatile double re_by_im = x.re * y.im;
    return {real_product - imag_product, im_by_re + re_by_im};
}

Complex reference_add(Complex x, Complex y)
{
    volatile double re = x.re + y.re;
    volatile double im = x.im + y.im;
    return {re, im};
}

Complex reference_sub(Complex x, Complex y)
{
    volatile double re = x.re - y.re;
    volatile double im = x.im - y.im;
    return {re, im};
}

// The same bits, or NaN for NaN: a NaN's sign and payload are the
// platform's.
bool same(double expected, double actual)
{
    if (expected != expected) {
        return actual != actual;
    }
    return std::bit_cast<std::uint64_t>(expected) == std::bit_cast<std::uint64_t>(actual);
}

bool same(Complex expected, Complex actual)
{
    return same(expected.re, actual.re) && same(expected.im, actual.im);
}

// Operands drawn from a generator whose sequence the standard fixes, and
// made from its bits by hand (the standard's distributions are not the
// same everywhere).
class Operands {
public:
    double next()
    {
        const std::uint64_t bits = engine_();
        switch (bits % 4) {
        case 0:
            return special(bits >> 2U);
        case 1:
            return std::bit_cast<double>(engine_()); // any pattern
        case 2:
            return with_exponent(engine_(), -20, 20); // ordinary
        default:
            return with_exponent(engine_(), -1074, 1023); // extreme
        }
    }

private:
    static double special(std::uint64_t pick)
    {
        using limits = std::numeric_limits<double>;
        constexpr std::array values = {0.0,
                                       -0.0,
                                       1.0,
                                       -1.0,
                                       limits::infinity(),
                                       -limits::infinity(),
                                       limits::quiet_NaN(),
                                       limits::max(),
                                       -limits::max(),
                                       limits::min(),
                                       limits::denorm_min(),
                                       -limits::denorm_min(),
                                       limits::epsilon(),
                                       1e154,
                                       -1e154,
                                       1e-160};
        return values.at(pick % values.size());
    }

    // A value of random sign and mantissa whose exponent lies in [low, high];
    // below the normal range it is a subnormal.
    static double with_exponent(std::uint64_t bits, int low, int high)
    {
        const unsigned span = static_cast<unsigned>(high - low) + 1U; // exponents in [low, high]
        const int exponent = low + static_cast<int>((bits >> 53U) % span);
        const std::uint64_t sign = bits & (std::uint64_t{1} << 63U);
        const std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52U) - 1);
        const int biased = exponent + 1023;
        if (biased <= 0) {
            return std::bit_cast<double>(sign | (mantissa >> static_cast<unsigned>(1 - biased)));
        }
        return std::bit_cast<double>(sign | (static_cast<std::uint64_t>(biased) << 52U) | mantissa);
    }

    // Fixed on purpose: every run and every platform draws the same pairs.
    std::mt19937_64 engine_{20261220}; // NOLINT(cert-msc32-c,cert-msc51-cpp)
};

constexpr std::size_t pairs = 300'000;

TEST(Differential, SameBitsAsAnUnfusedReference)
{
    Operands operands;
    std::vector<Complex> xs(pairs);
    std::vector<Complex> ys(pairs);
    for (std::size_t i = 0; i < pairs; ++i) {
        xs[i] = {operands.next(), operands.next()};
        ys[i] = {operands.next(), operands.next()};
    }

    // Whole arrays at once, the shape a vectoriser looks for.
    std::vector<Complex> sums(pairs);
    std::vector<Complex> differences(pairs);
    std::vector<Complex> products(pairs);
    for (std::size_t i = 0; i < pairs; ++i) {
        sums[i] = demo::add(xs[i], ys[i]);
        differences[i] = demo::sub(xs[i], ys[i]);
        products[i] = demo::mul(xs[i], ys[i]);
    }

    std::size_t mismatches = 0;
    for (std::size_t i = 0; i < pairs && mismatches < 10; ++i) {
        const bool ok = same(reference_add(xs[i], ys[i]), sums[i]) &&
                        same(reference_sub(xs[i], ys[i]), differences[i]) &&
                        same(reference_mul(xs[i], ys[i]), products[i]);
        if (!ok) {
            ++mismatches;
            ADD_FAILURE() << "pair " << i << ": (" << xs[i].re << ", " << xs[i].im << ") and ("
                          << ys[i].re << ", " << ys[i].im << ")";
        }
    }
    EXPECT_EQ(mismatches, 0U);
}

} // namespace
