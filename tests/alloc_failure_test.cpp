// The program under failing memory: every allocation of a run is made to
// fail in turn, once or from then on, with the preloaded shim. Each run must
// either do its whole job or end with "Error: Out of memory" and status 1,
// never crash, hang or lose its output with status 0.

#include "process.hpp"
#include "test_build.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <string>

namespace {

constexpr int max_runs = 1000; // a run allocates a handful of times

enum class Mode { once, persistent };

const char* name(Mode mode)
{
    return mode == Mode::once ? "once" : "persistent";
}

class AllocationFailure : public testing::TestWithParam<Mode> {};

TEST_P(AllocationFailure, EveryRunCompletesOrReportsOutOfMemory)
{
    const std::string report = test::read_file(test_build::expected_output);
    const std::string failure_line = "Error: Out of memory\n";
    const std::filesystem::path log =
        std::filesystem::temp_directory_path() /
        ("complex-demo-alloc-" + std::string(name(GetParam())) + "-" + std::to_string(::getpid()));

    int injected_runs = 0;
    for (int after = 0; after < max_runs; ++after) {
        std::filesystem::remove(log);
        const test::Outcome outcome = test::run(
            test_build::program,
            {.env = {std::string("LD_PRELOAD=") + test_build::alloc_fail_shim,
                     "ALLOC_FAIL_AFTER=" + std::to_string(after),
                     std::string("ALLOC_FAIL_MODE=") + name(GetParam()),
                     "ALLOC_FAIL_LOG=" + log.string()}});
        std::string injected =
            std::filesystem::exists(log) ? test::read_file(log.string()) : std::string();
        if (injected.ends_with('\n')) {
            injected.pop_back();
        }
        const bool complete = outcome.exit_status == 0 && outcome.out == report;
        const bool reported = outcome.exit_status == 1 && outcome.out.ends_with(failure_line);

        // Where the run allocates, and how each failure ended.
        std::cout << name(GetParam()) << " N=" << after << ": "
                  << (injected.empty() ? "no failure injected" : injected) << " -> "
                  << (complete   ? "complete report, status 0"
                      : reported ? "\"Error: Out of memory\", status 1"
                                 : "neither")
                  << '\n';
        EXPECT_TRUE(complete || reported) << "N=" << after << ": " << outcome;
        EXPECT_EQ(outcome.err, "") << "N=" << after;
        std::filesystem::remove(log);
        if (injected.empty()) {
            EXPECT_TRUE(complete) << "a run without failures must complete: " << outcome;
            break;
        }
        ++injected_runs;
        ASSERT_LT(after + 1, max_runs) << "allocations never ran out";
    }
    EXPECT_GT(injected_runs, 0) << "no allocation was ever made to fail";
}

INSTANTIATE_TEST_SUITE_P(Modes, AllocationFailure, testing::Values(Mode::once, Mode::persistent),
                         [](const testing::TestParamInfo<Mode>& param) {
                             return std::string(name(param.param));
                         });

} // namespace
