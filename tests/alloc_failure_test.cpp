// SPDX-FileCopyrightText: 2026 the complex-demo authors
// SPDX-License-Identifier: MIT

// The program's memory, seen through the preloaded shim: what a run
// allocates, and the program under failing memory, where every allocation of
// a run is made to fail in turn, once or from then on. Each run must either
// do its whole job or end with "Error: Out of memory" and status 1, never
// crash, hang or lose its output with status 0.

#include "process.hpp"
#include "test_build.hpp"

#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using test::expected_report;

constexpr int max_runs = 1000; // far more allocations than a run makes

// A run of the program, and what the shim logged of it.
struct TracedRun {
    test::Outcome outcome;
    test::ShimLog log;
};

// The line of the allocation the shim made fail, if any.
std::string injected(const TracedRun& run)
{
    for (const auto& line : run.log.allocations) {
        if (line.ends_with(": failed")) {
            return line;
        }
    }
    return "";
}

// One run of the program under the shim, with `settings` for it.
TracedRun run_traced(const std::vector<std::string>& settings)
{
    const test::TempDir dir;
    const std::string log = (dir.path() / "allocations").string();
    test::Outcome outcome = test::run_program({.env = test::with_shim(settings, log)});
    return {.outcome = std::move(outcome), .log = test::read_shim_log(log)};
}

// One run in which allocation number `after` fails, and in the mode
// "persistent" every one after it ("once": that one alone).
TracedRun run_failing(int after, const std::string& mode)
{
    return run_traced({"ALLOC_FAIL_AFTER=" + std::to_string(after), "ALLOC_FAIL_MODE=" + mode});
}

#ifdef __GLIBCXX__
// libstdc++ allocates the emergency pool it keeps for throwing exceptions
// when memory is gone before main, in every program.
constexpr bool runtime_allocates_before_main = true;
#else
constexpr bool runtime_allocates_before_main = false;
#endif

// What a run allocates is the runtime's own start-up work: with libstdc++,
// the emergency pool; with libc++, nothing. The program itself allocates
// nothing, so main makes no allocation: not stdio's buffer, nor anything of
// the report's. The shim's own lines show that its log was written, that it
// saw every call to malloc, and that main was reached and returned, so that
// an allocation in main would be seen as one.
TEST(Allocations, NoneWhileMainRuns)
{
    const TracedRun run = run_traced({});
    ASSERT_TRUE(run.log.in_front) << "no sign of the shim in the log: " << run.outcome;
    ASSERT_TRUE(run.log.main_reached && run.log.main_returned)
        << "the log does not show main reached and returned: " << run.outcome;
    if (runtime_allocates_before_main) {
        EXPECT_FALSE(run.log.allocations.empty()) << "libstdc++'s emergency pool was not seen";
    }
    EXPECT_EQ(run.outcome.exit_status, 0) << run.outcome;
    EXPECT_EQ(run.outcome.out, expected_report());
    std::cout << "a run allocates " << run.log.allocations.size() << " time(s)\n";
    for (const auto& line : run.log.allocations) {
        std::cout << "  " << line << '\n';
        EXPECT_FALSE(line.ends_with("failed")) << line;
    }
    EXPECT_TRUE(run.log.in_main.empty())
        << "main allocated: " << testing::PrintToString(run.log.in_main);
}

class AllocationFailure : public testing::TestWithParam<std::string> {};

TEST_P(AllocationFailure, Handled)
{
    const std::string& mode = GetParam();
    const std::string& report = expected_report();
    const std::string failure_line = "Error: Out of memory\n";

    int injected_runs = 0;
    for (int after = 0; after < max_runs; ++after) {
        const TracedRun run = run_failing(after, mode);
        ASSERT_TRUE(run.log.in_front) << "N=" << after << ": no sign of the shim in the log";
        const test::Outcome& outcome = run.outcome;
        const std::string failure = injected(run);
        const bool complete = outcome.exit_status == 0 && outcome.out == report;
        const bool reported = outcome.exit_status == 1 && outcome.out.ends_with(failure_line);

        // Where the run allocates, and how each failure ended.
        std::cout << mode << " N=" << after << ": "
                  << (failure.empty() ? "no failure injected" : failure) << " -> "
                  << (complete   ? "complete report, status 0"
                      : reported ? "\"Error: Out of memory\", status 1"
                                 : "neither")
                  << '\n';
        EXPECT_TRUE(complete || reported) << "N=" << after << ": " << outcome;
        EXPECT_EQ(outcome.err, "") << "N=" << after;
        if (failure.empty()) {
            EXPECT_TRUE(complete) << "a run without failures must complete, with the report in "
                                  << test_build::expected_output << ": " << outcome;
            break;
        }
        // The failure hit the allocation it was armed for.
        EXPECT_TRUE(failure.starts_with("allocation " + std::to_string(after) + " ")) << failure;
        ++injected_runs;
        ASSERT_LT(after + 1, max_runs) << "allocations never ran out";
    }
    EXPECT_GT(injected_runs, 0) << "no allocation was made to fail";
}

// Each allocation made to fail once, and from then on: where the runtime
// allocates, since with libc++ a run allocates nothing, and nothing is left
// to fail.
std::vector<std::string> failure_modes()
{
    if (!runtime_allocates_before_main) {
        return {};
    }
    return {"once", "persistent"};
}

INSTANTIATE_TEST_SUITE_P(, AllocationFailure, testing::ValuesIn(failure_modes()),
                         [](const auto& param) { return param.param; });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(AllocationFailure);

} // namespace
