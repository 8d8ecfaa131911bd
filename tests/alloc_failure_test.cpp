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

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int max_runs = 1000; // far more allocations than a run makes

enum class Mode { once, persistent };

const char* name(Mode mode)
{
    return mode == Mode::once ? "once" : "persistent";
}

// The shim's log of a run: one line per allocation.
struct TracedRun {
    test::Outcome outcome;
    std::vector<std::string> allocations;
};

// The line of the allocation the shim made fail, if any.
std::string injected(const TracedRun& run)
{
    for (const auto& line : run.allocations) {
        if (line.ends_with(": failed")) {
            return line;
        }
    }
    return "";
}

// One run of the program under the shim, with `settings` for it.
TracedRun run_traced(std::vector<std::string> settings)
{
    const test::TempDir dir;
    const std::filesystem::path log = dir.path() / "allocations";
    settings.insert(settings.end(), test_build::preload_alloc_fail_shim.begin(),
                    test_build::preload_alloc_fail_shim.end());
    settings.push_back("ALLOC_LOG=" + log.string());
    TracedRun result{test::run_program({.env = settings}), {}};
    if (std::filesystem::exists(log)) {
        result.allocations = test::read_lines(log.string());
    }
    return result;
}

// One run in which allocation number `after` fails, and in persistent mode
// every one after it.
TracedRun run_failing(int after, Mode mode)
{
    return run_traced({"ALLOC_FAIL_AFTER=" + std::to_string(after),
                       std::string("ALLOC_FAIL_MODE=") + name(mode)});
}

// What a run allocates is the runtime's own start-up work: with libstdc++,
// the emergency pool it keeps for throwing exceptions when memory is gone;
// with libc++, nothing. The program itself allocates nothing, so main makes
// no allocation: not stdio's buffer, nor anything of the report's.
TEST(Allocations, NoneWhileMainRuns)
{
    const TracedRun run = run_traced({});
    EXPECT_EQ(run.outcome.exit_status, 0) << run.outcome;
    EXPECT_EQ(run.outcome.out, test::read_file(test_build::expected_output));
    std::cout << "a run allocates " << run.allocations.size() << " time(s)\n";
    for (const auto& line : run.allocations) {
        std::cout << "  " << line << '\n';
        EXPECT_FALSE(line.ends_with("failed")) << line;
        EXPECT_EQ(line.find(" in main:"), std::string::npos) << line;
    }
}

class AllocationFailure : public testing::TestWithParam<Mode> {};

TEST_P(AllocationFailure, EveryRunCompletesOrReportsOutOfMemory)
{
    if (test_build::coverage) {
        GTEST_SKIP() << "gcov's exit-time dump of its data crashes when allocations fail";
    }
    const Mode mode = GetParam();
    const std::string report = test::read_file(test_build::expected_output);
    const std::string failure_line = "Error: Out of memory\n";

    int injected_runs = 0;
    for (int after = 0; after < max_runs; ++after) {
        const TracedRun run = run_failing(after, mode);
        const test::Outcome& outcome = run.outcome;
        const std::string failure = injected(run);
        const bool complete = outcome.exit_status == 0 && outcome.out == report;
        const bool reported = outcome.exit_status == 1 && outcome.out.ends_with(failure_line);

        // Where the run allocates, and how each failure ended.
        std::cout << name(mode) << " N=" << after << ": "
                  << (failure.empty() ? "no failure injected" : failure) << " -> "
                  << (complete   ? "complete report, status 0"
                      : reported ? "\"Error: Out of memory\", status 1"
                                 : "neither")
                  << '\n';
        EXPECT_TRUE(complete || reported) << "N=" << after << ": " << outcome;
        EXPECT_EQ(outcome.err, "") << "N=" << after;
        if (failure.empty()) {
            EXPECT_TRUE(complete) << "a run without failures must complete: " << outcome;
            // A runtime that allocates nothing (libc++ does not, here) leaves
            // nothing to fail: the first run shows it, and must complete.
            if (after == 0 && run.allocations.empty()) {
                std::cout << name(mode) << ": the run allocates nothing, so nothing can fail\n";
                return;
            }
            break;
        }
        ++injected_runs;
        ASSERT_LT(after + 1, max_runs) << "allocations never ran out";
    }
    EXPECT_GT(injected_runs, 0) << "allocations were made, but none was made to fail";
}

INSTANTIATE_TEST_SUITE_P(Modes, AllocationFailure, testing::Values(Mode::once, Mode::persistent),
                         [](const testing::TestParamInfo<Mode>& param) {
                             return std::string(name(param.param));
                         });

} // namespace
