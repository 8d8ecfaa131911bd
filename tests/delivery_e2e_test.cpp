// SPDX-FileCopyrightText: 2026 the complex-demo authors
// SPDX-License-Identifier: MIT

// The built program's delivery of its report when single writes misbehave:
// a descriptor that takes nothing, a write cut short by a file size limit
// and then refused, writes that strace interrupts, empties or shortens, and a
// write and a close that both fail.
// POSIX only: a shell, prlimit and strace set the faults up.

#include "case_names.hpp"
#include "process.hpp"
#include "test_build.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

using test::expected_report;
using test::Outcome;
using test::PrintTo; // NOLINT(misc-unused-using-decls): GoogleTest finds it by name
using test::write_call;

void expect_write_error(const Outcome& outcome, const std::string& cause)
{
    EXPECT_FALSE(outcome.timed_out) << outcome;
    EXPECT_EQ(outcome.exit_status, 1) << outcome;
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "Error: write error: " + cause + "\n");
}

// A run under strace with standard output on a file of its own, whose calls
// strace's `options` pick out by -P (matched against the path the descriptor
// resolves to): the run, the calls traced, and what reached the file.
struct TracedToFile {
    Outcome outcome;
    std::vector<std::string> calls;
    std::string received;
};

TracedToFile traced_to_file(const std::vector<std::string>& options)
{
    const test::TempDir dir;
    const std::string file = (std::filesystem::canonical(dir.path()) / "out").string();
    const std::string trace = (dir.path() / "trace").string();
    std::vector<std::string> args = {"-c", R"(f=$1; shift; exec "$@" > "$f")", "sh", file};
    args.insert(args.end(), {test::strace, "-qq", "-o", trace, "-P", file});
    args.insert(args.end(), options.begin(), options.end());
    args.emplace_back(test_build::program);
    TracedToFile result{.outcome = test::run("/bin/sh", {.args = args})};
    result.calls = test::read_lines(trace);
    result.received = test::read_file(file);
    return result;
}

// A descriptor of /proc/self/mem opened before the exec answers every write
// with 0, the write that makes no progress: retried, it would spin for ever.
TEST(NoProgress, IsAWriteErrorNotAHang)
{
    expect_write_error(test::run_program({.out = test::Stdout::accepts_nothing,
                                          .timeout = std::chrono::seconds(5)}),
                       "No space left on device");
}

// With the file a few bytes short of its size limit, the first write takes
// those bytes and the next is refused (EFBIG; SIGXFSZ is ignored). What the
// file holds is then the start of the report. The limit would refuse any
// later write too, so that nothing follows the refused write is seen in the
// calls the program made, where strace can show them.
TEST(ShortWrite, ThenAFailureLeavesAPrefix)
{
    const test::TempDir dir;
    const std::string file = (dir.path() / "out").string();
    const std::string trace = (dir.path() / "trace").string();
    constexpr int limit = 4096; // strace's own trace must fit beneath it
    constexpr int room = 12;    // what the first write can still take
    const std::string script = R"(f=$1; shift; head -c )" + std::to_string(limit - room) +
                               R"( /dev/zero > "$f"; trap '' XFSZ; exec prlimit --fsize=)" +
                               std::to_string(limit) + R"( -- "$@" >> "$f")";
    const auto untraced = test::strace_unusable();
    std::vector<std::string> args = {"-c", script, "sh", file};
    if (!untraced) {
        args.insert(args.end(), {test::strace, "-qq", "-s", "256", "-e", "trace=write", "-e",
                                 "signal=none", "-o", trace});
    }
    args.insert(args.end(), test_build::emulator.begin(), test_build::emulator.end());
    args.emplace_back(test_build::program);
    expect_write_error(test::run("/bin/sh", {.args = args}), "File too large");
    EXPECT_EQ(test::read_file(file),
              std::string(limit - room, '\0') + expected_report().substr(0, room));
    if (untraced) {
        std::cout << "the program's calls are not seen: " << *untraced << '\n';
        return;
    }
    const std::string line = "Error: write error: File too large\n";
    EXPECT_EQ(test::read_lines(trace),
              (std::vector<std::string>{
                  write_call(1, expected_report(), std::to_string(room)),
                  write_call(1, expected_report().substr(room), "-1 EFBIG (File too large)"),
                  write_call(2, line, std::to_string(line.size()))}));
}

// A close that fails once every byte was written, as a file system that
// reports a lost write only then makes it fail: strace makes the program's
// close of its output file fail with EIO (-P picks that file's calls out,
// and the trace shows the injection made). The run is a write error.
TEST(FailedClose, IsAWriteError)
{
    if (const auto reason = test::strace_unusable()) {
        GTEST_SKIP() << *reason;
    }
    const auto [outcome, calls, received] =
        traced_to_file({"-e", "trace=close", "-e", "inject=close:error=EIO"});
    ASSERT_EQ(calls.size(), 1U) << outcome;
    ASSERT_TRUE(calls.front().starts_with("close(1)") && calls.front().ends_with("(INJECTED)"))
        << calls.front();
    expect_write_error(outcome, "Input/output error");
    EXPECT_EQ(received, expected_report());
}

// A write and then the close both failing, each with its own cause: the
// error line names the first failure, the write's, as deliver promises, and
// the descriptor is closed all the same. strace makes both fail, on the
// output file's calls alone.
struct BothFailCase {
    const char* name;
    std::string write_injection; // strace's -e inject= for write
    std::string close_error;
    std::string cause; // the error line's
    bool arrives;      // the writes delivered the report in the end
};

std::vector<BothFailCase> both_fail_cases()
{
    return {
        {"write_then_close", "write:error=EFBIG", "EIO", "File too large", false},
        {"other_way_round", "write:error=EIO", "EFBIG", "Input/output error", false},
        {"zero_then_close", "write:retval=0", "EIO", "No space left on device", false},
        // An interrupted write is no failure: the close's is the first.
        {"eintr_then_close", "write:error=EINTR:when=1", "EIO", "Input/output error", true},
    };
}

class BothFail : public testing::TestWithParam<BothFailCase> {};

TEST_P(BothFail, FirstNamed)
{
    const BothFailCase& c = GetParam();
    if (const auto reason = test::strace_unusable()) {
        GTEST_SKIP() << *reason;
    }
    const auto [outcome, calls, received] =
        traced_to_file({"-e", "trace=write,close", "-e", "inject=" + c.write_injection, "-e",
                        "inject=close:error=" + c.close_error});
    ASSERT_FALSE(calls.empty()) << outcome;
    EXPECT_TRUE(calls.back().starts_with("close(1)") && calls.back().ends_with("(INJECTED)"))
        << calls.back();
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const std::string& call) { return call.starts_with("close("); }),
              1);
    expect_write_error(outcome, c.cause);
    EXPECT_EQ(received, c.arrives ? expected_report() : "");
}

INSTANTIATE_TEST_SUITE_P(, BothFail, testing::ValuesIn(both_fail_cases()),
                         [](const auto& param) { return std::string(param.param.name); });

struct InjectCase {
    const char* name;
    std::string injection; // strace's -e inject= for write
    Outcome expected;
    std::vector<std::string> writes; // as strace shows the calls
};

std::vector<InjectCase> inject_cases()
{
    const std::string size = std::to_string(expected_report().size());
    const std::string no_space = "Error: write error: No space left on device\n";
    const std::string rest = expected_report().substr(10);
    return {
        // A signal that interrupts the write before it wrote anything.
        {"eintr_retried",
         "write:error=EINTR:when=1",
         {.out = expected_report(), .err = "", .exit_status = 0},
         {write_call(1, expected_report(), "-1 EINTR (Interrupted system call) (INJECTED)"),
          write_call(1, expected_report(), size)}},
        // A write that takes nothing: made once, and never again.
        {"no_progress",
         "write:retval=0:when=1",
         {.out = "", .err = no_space, .exit_status = 1},
         {write_call(1, expected_report(), "0 (INJECTED)"),
          write_call(2, no_space, std::to_string(no_space.size()))}},
        // A short write: the next one goes on from where it stopped. (strace
        // answers for the first, so its bytes never arrive.)
        {"short_write",
         "write:retval=10:when=1",
         {.out = rest, .err = "", .exit_status = 0},
         {write_call(1, expected_report(), "10 (INJECTED)"),
          write_call(1, rest, std::to_string(rest.size()))}},
    };
}

class InjectedWrite : public testing::TestWithParam<InjectCase> {};

TEST_P(InjectedWrite, Handled)
{
    const InjectCase& c = GetParam();
    if (const auto reason = test::strace_unusable()) {
        GTEST_SKIP() << *reason;
    }
    const auto [outcome, writes] = test::run_traced_writes({"-e", "inject=" + c.injection}, {});
    EXPECT_FALSE(outcome.timed_out) << outcome;
    EXPECT_EQ(outcome.exit_status, c.expected.exit_status) << outcome;
    EXPECT_EQ(outcome.out, c.expected.out);
    EXPECT_EQ(outcome.err, c.expected.err);
    EXPECT_EQ(writes, c.writes);
}

INSTANTIATE_TEST_SUITE_P(, InjectedWrite, testing::ValuesIn(inject_cases()),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
