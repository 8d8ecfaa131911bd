// SPDX-FileCopyrightText: 2026 the complex-demo authors
// SPDX-License-Identifier: MIT

// The failure report when memory has really run out. Run with the
// allocation shim preloaded: each body switches it to fail every allocation
// from then on, and throws. Reporting must still work, since it allocates
// nothing; a handler that allocated would throw from within the report and
// end the process.

#include "files.hpp"
#include "report.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// From here on, every allocation fails. setenv allocates the variable before
// it is set, so that allocation itself still succeeds. (The shim reads its
// settings from the environment; the test has one thread.)
// NOLINTBEGIN(concurrency-mt-unsafe)
void run_out_of_memory()
{
    ::setenv("ALLOC_FAIL_MODE", "persistent", 1);
    ::setenv("ALLOC_FAIL_AFTER", "0", 1);
}

void memory_back()
{
    ::unsetenv("ALLOC_FAIL_AFTER");
}
// NOLINTEND(concurrency-mt-unsafe)

struct Case {
    const char* name;
    demo::ReportBody body;
    const char* line;
};

std::vector<Case> cases()
{
    return {
        {"bad_alloc",
         [](std::FILE*) {
             run_out_of_memory();
             throw std::bad_alloc();
         },
         "Error: Out of memory\n"},
        {"other_exception",
         [](std::FILE*) {
             // Its message is allocated while memory lasts; the copy thrown
             // shares it.
             const std::runtime_error failure("disk on fire");
             run_out_of_memory();
             throw failure; // NOLINT(cert-err09-cpp,cert-err61-cpp,misc-throw-by-value-catch-by-reference)
         },
         "Error: disk on fire\n"},
        {"not_an_exception",
         [](std::FILE*) {
             run_out_of_memory();
             throw 42;
         },
         "Error: unknown failure\n"},
    };
}

class FailureReport : public testing::TestWithParam<Case> {};

TEST_P(FailureReport, NeedsNoMemory)
{
    if (std::getenv("LD_PRELOAD") == nullptr) { // NOLINT(concurrency-mt-unsafe)
        GTEST_SKIP() << "the allocation shim is not preloaded";
    }
    const Case& c = GetParam();
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    // The stream's buffer is the test's, so that stdio needs none either.
    std::array<char, 256> buffer{};
    std::setvbuf(out, buffer.data(), _IOFBF, buffer.size());

    const int status = demo::run_reported(out, c.body);
    memory_back(); // before anything here allocates again

    EXPECT_EQ(status, demo::status_failed);
    EXPECT_EQ(test::contents(out), c.line);
    std::fclose(out);
}

INSTANTIATE_TEST_SUITE_P(Failures, FailureReport, testing::ValuesIn(cases()),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
