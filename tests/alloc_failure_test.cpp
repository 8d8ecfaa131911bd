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

#include <unistd.h>

namespace {

constexpr int max_runs = 1000; // far more allocations than a run makes

enum class Mode { once, persistent };

const char* name(Mode mode)
{
    return mode == Mode::once ? "once" : "persistent";
}

struct FailedRun {
    test::Outcome outcome;
    std::string injected; // the shim's account of what it made fail, if anything
};

// One run in which allocation number `after` fails, and in persistent mode
// every one after it.
FailedRun run_failing(int after, Mode mode, const std::filesystem::path& log)
{
    std::filesystem::remove(log);
    FailedRun result{test::run(test_build::program,
                               {.env = {std::string("LD_PRELOAD=") + test_build::alloc_fail_shim,
                                        "ALLOC_FAIL_AFTER=" + std::to_string(after),
                                        std::string("ALLOC_FAIL_MODE=") + name(mode),
                                        "ALLOC_FAIL_LOG=" + log.string()}}),
                     {}};
    if (std::filesystem::exists(log)) {
        result.injected = test::read_file(log.string());
        std::filesystem::remove(log);
    }
    if (result.injected.ends_with('\n')) {
        result.injected.pop_back();
    }
    return result;
}

class AllocationFailure : public testing::TestWithParam<Mode> {};

TEST_P(AllocationFailure, EveryRunCompletesOrReportsOutOfMemory)
{
    const Mode mode = GetParam();
    const std::string report = test::read_file(test_build::expected_output);
    const std::string failure_line = "Error: Out of memory\n";
    const std::filesystem::path log =
        std::filesystem::temp_directory_path() /
        ("complex-demo-alloc-" + std::string(name(mode)) + "-" + std::to_string(::getpid()));

    int injected_runs = 0;
    for (int after = 0; after < max_runs; ++after) {
        const auto [outcome, injected] = run_failing(after, mode, log);
        const bool complete = outcome.exit_status == 0 && outcome.out == report;
        const bool reported = outcome.exit_status == 1 && outcome.out.ends_with(failure_line);

        // Where the run allocates, and how each failure ended.
        std::cout << name(mode) << " N=" << after << ": "
                  << (injected.empty() ? "no failure injected" : injected) << " -> "
                  << (complete   ? "complete report, status 0"
                      : reported ? "\"Error: Out of memory\", status 1"
                                 : "neither")
                  << '\n';
        EXPECT_TRUE(complete || reported) << "N=" << after << ": " << outcome;
        EXPECT_EQ(outcome.err, "") << "N=" << after;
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
