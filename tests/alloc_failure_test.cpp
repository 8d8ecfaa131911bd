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
#include <utility>
#include <vector>

namespace {

using test::expected_report;

constexpr int max_runs = 1000; // far more allocations than a run makes

enum class Mode { once, persistent };

const char* name(Mode mode)
{
    return mode == Mode::once ? "once" : "persistent";
}

// The mode by its name in a failure's "GetParam() = ...".
void PrintTo(Mode mode, std::ostream* out)
{
    *out << name(mode);
}

// The lines the shim logs when it is loaded into a process whose calls to
// malloc reach it, and around the program's main.
const std::string shim_in_front = "shim loaded: malloc reaches it";
const std::string main_reached = "main reached";
const std::string main_returned = "main returned";

// The shim's log of a run: whether the shim was in front of malloc, whether
// main was reached and returned, and one line per allocation, those made
// while main ran also on their own.
struct TracedRun {
    test::Outcome outcome;
    bool shim_in_front = false;
    bool main_reached = false;
    bool main_returned = false;
    std::vector<std::string> allocations;
    std::vector<std::string> in_main;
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
    TracedRun result{.outcome = test::run_program({.env = settings})};
    if (!std::filesystem::exists(log)) {
        return result;
    }
    for (auto& line : test::read_lines(log.string())) {
        if (line == shim_in_front) {
            result.shim_in_front = true;
        } else if (line == main_reached) {
            result.main_reached = true;
        } else if (line == main_returned) {
            result.main_returned = true;
        } else {
            if (result.main_reached && !result.main_returned) {
                result.in_main.push_back(line);
            }
            result.allocations.push_back(std::move(line));
        }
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
    ASSERT_TRUE(run.shim_in_front) << "no sign of the shim in the log: " << run.outcome;
    ASSERT_TRUE(run.main_reached && run.main_returned)
        << "the log does not show main reached and returned: " << run.outcome;
    if (runtime_allocates_before_main) {
        EXPECT_FALSE(run.allocations.empty()) << "libstdc++'s emergency pool was not seen";
    }
    EXPECT_EQ(run.outcome.exit_status, 0) << run.outcome;
    EXPECT_EQ(run.outcome.out, expected_report());
    std::cout << "a run allocates " << run.allocations.size() << " time(s)\n";
    for (const auto& line : run.allocations) {
        std::cout << "  " << line << '\n';
        EXPECT_FALSE(line.ends_with("failed")) << line;
    }
    EXPECT_TRUE(run.in_main.empty()) << "main allocated: " << testing::PrintToString(run.in_main);
}

class AllocationFailure : public testing::TestWithParam<Mode> {};

TEST_P(AllocationFailure, Handled)
{
    if (test_build::coverage) {
        GTEST_SKIP() << "gcov's exit-time dump of its data crashes when allocations fail";
    }
    const Mode mode = GetParam();
    const std::string& report = expected_report();
    const std::string failure_line = "Error: Out of memory\n";

    int injected_runs = 0;
    for (int after = 0; after < max_runs; ++after) {
        const TracedRun run = run_failing(after, mode);
        ASSERT_TRUE(run.shim_in_front) << "N=" << after << ": no sign of the shim in the log";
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
            EXPECT_TRUE(complete) << "a run without failures must complete, with the report in "
                                  << test_build::expected_output << ": " << outcome;
            // A runtime that allocates nothing (libc++ does not, here) leaves
            // nothing to fail: the first run shows it, and must complete.
            if (after == 0 && run.allocations.empty()) {
                GTEST_SKIP() << "the run allocates nothing, so no allocation can be made to fail";
            }
            break;
        }
        // The failure hit the allocation it was armed for.
        EXPECT_TRUE(failure.starts_with("allocation " + std::to_string(after) + " ")) << failure;
        ++injected_runs;
        ASSERT_LT(after + 1, max_runs) << "allocations never ran out";
    }
    EXPECT_GT(injected_runs, 0) << "allocations were made, but none was made to fail";
}

INSTANTIATE_TEST_SUITE_P(, AllocationFailure, testing::Values(Mode::once, Mode::persistent),
                         [](const testing::TestParamInfo<Mode>& param) {
                             return std::string(name(param.param));
                         });

} // namespace
