// SPDX-FileCopyrightText: 2026 the complex-demo authors
// SPDX-License-Identifier: MIT

/* The yardstick for the program's cost: the same three lines from plain C
 * and printf, with the results written in as constants. */
#include <stdio.h>

int main(void)
{
    printf("Add: C: %f %f\n", 7.0, 10.0);
    printf("Sub: C: %f %f\n", -3.0, -4.0);
    printf("Mul: C: %f %f\n", -11.0, 29.0);
    return 0;
}
