// SPDX-FileCopyrightText: 2026 the complex-demo authors
// SPDX-License-Identifier: MIT

// Prints the sum, difference and product of two fixed complex numbers.
// The command line is accepted and ignored; nothing is read.

#include "report.hpp"

#include <array>
#include <cstdio>

int main()
{
    // The whole report fits in one block, so it leaves in a single write(2)
    // whatever standard output is, and stdio neither allocates a buffer nor
    // probes the stream to size one. The buffer outlives the stream, which
    // demo::run closes before main returns.
    std::array<char, 1024> buffer{};
    std::setvbuf(stdout, buffer.data(), _IOFBF, buffer.size());

    return demo::run(stdout, stderr, demo::write_results);
}
