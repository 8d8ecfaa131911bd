// SPDX-FileCopyrightText: 2026 the complex-demo authors
// SPDX-License-Identifier: MIT

// The failure report when memory has really run out. Run with the
// allocation shim preloaded: each body switches it to fail every allocation
// from then on, and throws. Reporting must still work, since it allocates
// nothing; a handler that allocated would throw from within the report and
// end the process.

#include "failure_cases.hpp"
#include "files.hpp"
#include "report.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

// Whether an allocation fails now. The allocator is called through a pointer
// the compiler cannot see through, so the allocation is really made.
bool allocations_fail()
{
    // NOLINTBEGIN(cppcoreguidelines-no-malloc)
    void* (*volatile allocate)(std::size_t) = std::malloc;
    void* const memory = allocate(1);
    std::free(memory);
    // NOLINTEND(cppcoreguidelines-no-malloc)
    return memory == nullptr;
}

// From here on, every allocation fails. setenv allocates the variable before
// it is set, so that allocation itself still succeeds. (The shim reads its
// settings from the environment; the test has one thread.) When allocations
// still succeed after that, the body throws this instead of its failure, and
// its report says so.
// NOLINTBEGIN(concurrency-mt-unsafe)
void run_out_of_memory(demo::Report& /*report*/)
{
    ::setenv("ALLOC_FAIL_MODE", "persistent", 1);
    ::setenv("ALLOC_FAIL_AFTER", "0", 1);
    if (!allocations_fail()) {
        throw std::logic_error("allocations still succeed: the shim is not in force");
    }
}

void memory_back()
{
    ::unsetenv("ALLOC_FAIL_AFTER");
}
// NOLINTEND(concurrency-mt-unsafe)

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
