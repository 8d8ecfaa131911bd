// SPDX-FileCopyrightText: 2026 the complex-demo authors
// SPDX-License-Identifier: MIT

// add, sub and mul on a few hundred thousand operand pairs, the same on every
// run and platform: special values, random bit patterns, and ordinary and
// extreme magnitudes. Built with whatever target flags the build was given,
// the results are checked two ways: against a reference on this platform that
// no compiler can fuse, and against digests of the correctly rounded results,
// committed below, which no platform under test computed. The first shows
// where a result goes wrong; the second also catches what the platform's own
// reference shares (double rounding on x87, a flag that changes both).

#include "bit_cast.hpp"
#include "complex.hpp"
#include "complex_cases.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <limits>
#include <random>
#include <span>
#include <vector>

namespace {

using demo::Complex;
using test::same;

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
            return test::bit_cast<double>(engine_()); // any pattern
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
            return test::bit_cast<double>(sign | (mantissa >> static_cast<unsigned>(1 - biased)));
        }
        return test::bit_cast<double>(sign | (static_cast<std::uint64_t>(biased) << 52U) |
                                      mantissa);
    }

    // Fixed on purpose: every run and every platform draws the same pairs.
    std::mt19937_64 engine_{20261220}; // NOLINT(cert-msc32-c,cert-msc51-cpp)
};

constexpr std::size_t pairs = 300'000;

// The pairs, and the results of each operation on them.
struct Batch {
    std::vector<Complex> xs = std::vector<Complex>(pairs);
    std::vector<Complex> ys = std::vector<Complex>(pairs);
    std::vector<Complex> sums = std::vector<Complex>(pairs);
    std::vector<Complex> differences = std::vector<Complex>(pairs);
    std::vector<Complex> products = std::vector<Complex>(pairs);
};

// Whole arrays at once through plain pointers: the loop a caller writes and
// a vectoriser turns into vector code, whatever the build's hardening
// (vector's operator[] is bounds-checked there, which keeps a loop scalar).
void apply(Batch& batch)
{
    const Complex* xs = batch.xs.data();
    const Complex* ys = batch.ys.data();
    Complex* sums = batch.sums.data();
    Complex* differences = batch.differences.data();
    Complex* products = batch.products.data();
    // NOLINTBEGIN(cppcoreguidelines-pro-bounds-pointer-arithmetic)
    for (std::size_t i = 0; i < pairs; ++i) {
        sums[i] = demo::add(xs[i], ys[i]);
        differences[i] = demo::sub(xs[i], ys[i]);
        products[i] = demo::mul(xs[i], ys[i]);
    }
    // NOLINTEND(cppcoreguidelines-pro-bounds-pointer-arithmetic)
}

Batch batch_of_pairs()
{
    Batch batch;
    Operands operands;
    for (std::size_t i = 0; i < pairs; ++i) {
        batch.xs[i] = {operands.next(), operands.next()};
        batch.ys[i] = {operands.next(), operands.next()};
    }
    apply(batch);
    return batch;
}

// FNV-1a over the results' bits, eight bytes a part, least significant byte
// first, so that byte order does not change it. Every NaN counts as one
// value: its sign and payload are the platform's.
class Digest {
public:
    void add(double value)
    {
        const std::uint64_t bits =
            test::is_nan(value) ? canonical_nan : test::bit_cast<std::uint64_t>(value);
        for (unsigned shift = 0; shift < 64; shift += 8) {
            hash_ = (hash_ ^ ((bits >> shift) & 0xffU)) * prime;
        }
    }
    [[nodiscard]] std::uint64_t value() const noexcept { return hash_; }

private:
    static constexpr std::uint64_t canonical_nan = 0x7ff8'0000'0000'0000;
    static constexpr std::uint64_t prime = 0x100'0000'01b3;
    std::uint64_t hash_ = 0xcbf2'9ce4'8422'2325;
};

std::uint64_t digest(std::span<const Complex> results)
{
    Digest d;
    for (const Complex c : results) {
        d.add(c.re);
        d.add(c.im);
    }
    return d.value();
}

TEST(Differential, SameBitsAsUnfused)
{
    const Batch batch = batch_of_pairs();
    std::size_t mismatches = 0;
    for (std::size_t i = 0; i < pairs && mismatches < 10; ++i) {
        const Complex x = batch.xs.at(i);
        const Complex y = batch.ys.at(i);
        const bool ok = same(reference_add(x, y), batch.sums.at(i)) &&
                        same(reference_sub(x, y), batch.differences.at(i)) &&
                        same(reference_mul(x, y), batch.products.at(i));
        if (!ok) {
            ++mismatches;
            ADD_FAILURE() << "pair " << i << ": (" << x.re << ", " << x.im << ") and (" << y.re
                          << ", " << y.im << ")";
        }
    }
    EXPECT_EQ(mismatches, 0U);
}

// The digests of the correctly rounded results of every pair (each product
// rounded to binary64, then the sum or difference rounded), computed once
// from the pairs with exact rational arithmetic (tests/exact_digests.py,
// which uses no binary64 arithmetic for them) and matched by every platform
// this project is tested on.
constexpr std::uint64_t sums_digest = 0x3308'5ae4'3867'cbbe;
constexpr std::uint64_t differences_digest = 0x4609'6549'de22'8f34;
constexpr std::uint64_t products_digest = 0xe59c'ce11'656f'd4df;

// A result a platform's own binary64 arithmetic gets wrong: its bits there,
// and the correctly rounded bits the digests hold.
struct KnownFault {
    std::vector<Complex> Batch::*results;
    std::size_t pair;
    double Complex::*part;
    std::uint64_t platform;
    std::uint64_t correct;
};

// 32-bit ARM without a floating-point unit (Debian's armel), whose binary64
// arithmetic is libgcc's own routines: __aeabi_dadd and __aeabi_dsub come out
// one unit in the last place too small in magnitude when the magnitudes are
// subtracted, the exponents differ by exactly 33 and the result falls below
// the larger operand's power of two. Aligning the smaller operand by 33 bits
// keeps only a sticky bit of its low word, and the one-bit normalisation that
// follows needs that word's top bit to round. The routines' own fault, not
// the emulator's: integer-only addition and the VFP instructions give the
// correct bits under the same qemu, and the routines the same wrong ones
// under every CPU model it has.
#if defined(__arm__) && defined(__SOFTFP__)
constexpr bool soft_float_arm = true;
#else
constexpr bool soft_float_arm = false;
#endif
constexpr std::array<KnownFault, 4> soft_float_arm_faults{{
    {&Batch::sums, 4434, &Complex::re, 0x3fef'ffff'ffe2'0fbd, 0x3fef'ffff'ffe2'0fbe},
    {&Batch::differences, 133'335, &Complex::re, 0x3caf'ffff'ffea'df2b, 0x3caf'ffff'ffea'df2c},
    {&Batch::differences, 194'340, &Complex::im, 0x3fef'ffff'ffe0'0559, 0x3fef'ffff'ffe0'055a},
    {&Batch::differences, 216'544, &Complex::im, 0x3caf'ffff'ffed'cc30, 0x3caf'ffff'ffed'cc31},
}};

TEST(Differential, SameBitsAsDigests)
{
    Batch batch = batch_of_pairs();
    if constexpr (soft_float_arm) {
        // Still wrong in just this way, or the exception no longer holds.
        for (const KnownFault& fault : soft_float_arm_faults) {
            double& result = (batch.*fault.results).at(fault.pair).*fault.part;
            EXPECT_EQ(test::bit_cast<std::uint64_t>(result), fault.platform)
                << "pair " << fault.pair;
            result = test::bit_cast<double>(fault.correct);
        }
        std::cout << "soft-float ARM: " << soft_float_arm_faults.size()
                  << " results of libgcc's known rounding fault replaced by the correct ones\n";
    }
    EXPECT_EQ(digest(batch.sums), sums_digest);
    EXPECT_EQ(digest(batch.differences), differences_digest);
    EXPECT_EQ(digest(batch.products), products_digest);
}

} // namespace
