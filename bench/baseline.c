// SPDX-FileCopyrightText: 2026 the complex-demo authors
// SPDX-License-Identifier: MIT

/* The yardstick for the program's cost: the same report from plain C, as
 * one constant text written by one stdio call. The build gives that text as
 * REPORT, a string literal made from tests/expected_output.txt. */
#include <stdio.h>

int main(void)
{
    fputs(REPORT, stdout);
    return 0;
}
