// SPDX-FileCopyrightText: 2026 the complex-demo authors
// SPDX-License-Identifier: MIT

// Prints the exact bits of every edge case's sum, difference and product,
// one case a line. Builds made with other compilers or build types must
// print the same text.

#include "complex.hpp"
#include "complex_cases.hpp"

#include <bit>
#include <cinttypes>
#include <cstdint>
#include <cstdio>

namespace {

void print(demo::Complex c)
{
    std::printf(" %016" PRIx64 " %016" PRIx64, std::bit_cast<std::uint64_t>(c.re),
                std::bit_cast<std::uint64_t>(c.im));
}

} // namespace

int main()
{
    for (const auto& c : test::arithmetic_cases) {
        const demo::Complex x = test::at_run_time(c.x);
        const demo::Complex y = test::at_run_time(c.y);
        std::printf("%-24s", c.name);
        print(demo::add(x, y));
        print(demo::sub(x, y));
        print(demo::mul(x, y));
        std::printf("\n");
    }
    return 0;
}
