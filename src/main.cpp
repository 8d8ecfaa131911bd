// SPDX-FileCopyrightText: 2026 the complex-demo authors
// SPDX-License-Identifier: MIT

// Prints the sum, difference and product of two fixed complex numbers.
// The command line is accepted and ignored; nothing is read.

#include "report.hpp"

int main()
{
    // The report is formatted whole in a buffer of the program's own and
    // leaves in a single write, whatever standard output is; stdio's streams
    // are not used, so nothing allocates a buffer or probes the stream.
    return demo::run(demo::standard_output, demo::standard_error, demo::format_results);
}
