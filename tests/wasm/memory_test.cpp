// SPDX-FileCopyrightText: 2026 the complex-demo authors
// SPDX-License-Identifier: MIT

// The failure report when WebAssembly's memory, which cannot grow here, is
// all but taken: each body takes every block malloc gives but one small
// one, as when a program asks for more than is left, and throws. Reporting
// must still work, since it allocates nothing; malloc must give nothing, not
// abort, so that operator new throws and the program can say so. (The
// exception itself is allocated with malloc, with no emergency pool as
// libstdc++ has: it needs the small block left.)

#include "failure_cases.hpp"
#include "files.hpp"
#include "report.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

// The blocks taken, chained through their own first bytes, so that keeping
// them needs no memory of its own.
void* taken = nullptr;

// NOLINTBEGIN(cppcoreguidelines-no-malloc)
void run_out_of_memory(demo::Report& /*report*/)
{
    constexpr std::size_t left = 1024;
    void* spare = nullptr;
    for (std::size_t size = std::size_t{1} << 20U; size >= sizeof(void*); size /= 2) {
        while (void* const block = std::malloc(size)) {
            if (size == left && spare == nullptr) {
                spare = block;
                continue;
            }
            *static_cast<void**>(block) = taken;
            taken = block;
        }
    }
    std::free(spare);
    // The allocator is called through a pointer the compiler cannot see
    // through, so the allocation is really made.
    void* (*volatile allocate)(std::size_t) = std::malloc;
    if (spare == nullptr || allocate(left * 64) != nullptr) {
        throw std::logic_error("memory is not all taken: it can grow");
    }
}

void memory_back()
{
    while (taken != nullptr) {
        void* const next = *static_cast<void**>(taken);
        std::free(taken);
        taken = next;
    }
}
// NOLINTEND(cppcoreguidelines-no-malloc)

class FailureReport : public testing::TestWithParam<test::FailureBody> {};

TEST_P(FailureReport, NoMemory)
{
    const test::FailureBody& c = GetParam();
    demo::Report report;
    const int status = demo::run_reported(report, c.body);
    memory_back(); // before anything here allocates again

    EXPECT_EQ(status, demo::status_failed);
    EXPECT_EQ(report.text(), test::as_written(c.line));
}

INSTANTIATE_TEST_SUITE_P(, FailureReport,
                         testing::ValuesIn(test::failure_bodies<run_out_of_memory>()),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
