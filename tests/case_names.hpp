// SPDX-FileCopyrightText: 2026 the complex-demo authors
// SPDX-License-Identifier: MIT

#pragma once

#include <ostream>
#include <string_view>

// How GoogleTest shows a row of a table of cases in a failure: by the name
// it has in the table, rather than as the bytes of the row. Found for rows
// of namespace test by argument-dependent lookup, and for a test file's
// own rows by `using test::PrintTo;` in the namespace they are declared in.

namespace test {

template <typename Case>
requires requires(const Case& row)
{
    std::string_view(row.name);
}
void PrintTo(const Case& row, std::ostream* out)
{
    *out << std::string_view(row.name);
}

} // namespace test
