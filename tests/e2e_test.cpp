// SPDX-FileCopyrightText: 2026 the complex-demo authors
// SPDX-License-Identifier: MIT

// The built program, run end to end in the environments a user or a script
// may give it. Every case checks the exact bytes of both streams and how the
// run ended.

#include "case_names.hpp"
#include "process.hpp"
#include "report.hpp"
#include "test_build.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

using test::expected_report;
using test::Launch;
using test::Outcome;
using test::PrintTo; // NOLINT(misc-unused-using-decls): GoogleTest finds it by name
using test::Stdout;
using test::write_call;

Outcome delivered()
{
    return {.out = expected_report(), .err = "", .exit_status = 0};
}

Outcome write_error(const std::string& cause)
{
    return {.out = "", .err = "Error: write error: " + cause + "\n", .exit_status = 1};
}

Outcome killed_by(int signal)
{
    return {.out = "", .err = "", .exit_status = std::nullopt, .signal = signal};
}

void expect_outcome(const Outcome& actual, const Outcome& expected)
{
    EXPECT_FALSE(actual.timed_out) << actual;
    EXPECT_EQ(actual.exit_status, expected.exit_status) << actual;
    EXPECT_EQ(actual.signal, expected.signal) << actual;
    EXPECT_EQ(actual.out, expected.out);
    EXPECT_EQ(actual.err, expected.err);
}

struct Case {
    std::string name;
    Launch launch;
    Outcome expected;
    // The program's write(2) calls, as strace -s 256 shows them, where the
    // case also checks how its output leaves: the report on standard output
    // and a failure's line on standard error, one call each.
    std::vector<std::string> writes = {};
    bool memory_gone = false; // every allocation fails, from the first
};

// The case's launch: where it says so, with every allocation failing from
// the first, and the shim logging to `log`.
Launch launch_of(const Case& c, const std::string& log)
{
    Launch launch = c.launch;
    if (c.memory_gone) {
        launch.env = test::with_shim({"ALLOC_FAIL_AFTER=0", "ALLOC_FAIL_MODE=persistent"}, log);
    }
    return launch;
}

// The shim's log shows memory gone in the run: the shim stood in front of
// malloc, and no allocation it saw succeeded. (With libc++ the run allocates
// nothing; with libstdc++ its emergency pool is refused.)
void expect_memory_gone(const std::string& log)
{
    const test::ShimLog shim = test::read_shim_log(log);
    EXPECT_TRUE(shim.in_front) << "the shim was not loaded in front of malloc";
    for (const auto& line : shim.allocations) {
        EXPECT_TRUE(line.ends_with(": failed")) << line;
    }
}

// The runs, each with how it must end. A terminal and failing memory are
// where a stdio stream would split the report: it buffers a terminal by
// line, and falls back to no buffer at all when memory is gone.
std::vector<Case> cases()
{
    const std::vector<std::string> one_write = {
        write_call(1, expected_report(), std::to_string(expected_report().size()))};
    const std::string lost = "Error: write error: No space left on device\n";
    std::vector<Case> table = {
        {"stdout_to_a_pipe", {}, delivered(), one_write},
        {"arguments_ignored", {.args = {"--help", "-v", "3", "4"}}, delivered()},
        {"empty_arguments", {.args = {"", "", ""}}, delivered()},
        {"arguments_not_utf8", {.args = {"\xff\xfe", "\xc3\x28", "\x80"}}, delivered()},
        // The program's own format among them: an argument is never one.
        {"printf_directives",
         {.args = {"%s%s%s%n", "%f %f", "%999999999f", std::data(demo::add_format)}},
         delivered()},
        {"20000_arguments", {.args = std::vector<std::string>(20'000, "x")}, delivered()},
        {"100000_byte_argument", {.args = {std::string(100'000, 'a')}}, delivered()},
        {"stdout_to_a_file", {.out = Stdout::file}, delivered(), one_write},
        {"stdout_to_a_terminal", {.out = Stdout::terminal}, delivered(), one_write},
        {"stdin_closed", {.close_stdin = true}, delivered()},
        {"stdout_on_dev_full",
         {.out = Stdout::dev_full},
         write_error("No space left on device"),
         {write_call(1, expected_report(), "-1 ENOSPC (No space left on device)"),
          write_call(2, lost, std::to_string(lost.size()))}},
        {"stdout_closed", {.out = Stdout::closed}, write_error("Bad file descriptor")},
        {"sigpipe_ignored",
         {.out = Stdout::broken_pipe, .ignore_sigpipe = true},
         write_error("Broken pipe")},
        {"sigpipe_default", {.out = Stdout::broken_pipe}, killed_by(SIGPIPE)},
    };
    // Under coverage, gcov's exit-time dump of its data crashes when
    // allocations fail.
    if (!test_build::preload_alloc_fail_shim.empty() && !test_build::coverage) {
        table.push_back(
            {"terminal_memory_gone", {.out = Stdout::terminal}, delivered(), one_write, true});
        table.push_back({"pipe_memory_gone", {}, delivered(), one_write, true});
    }
    return table;
}

std::vector<Case> traced_cases()
{
    std::vector<Case> traced;
    for (Case& c : cases()) {
        if (!c.writes.empty()) {
            traced.push_back(std::move(c));
        }
    }
    return traced;
}

std::string case_name(const testing::TestParamInfo<Case>& param)
{
    return param.param.name;
}

class Run : public testing::TestWithParam<Case> {};

TEST_P(Run, Outcome)
{
    const Case& c = GetParam();
    const test::TempDir dir;
    const std::string log = (dir.path() / "allocations").string();
    expect_outcome(test::run_program(launch_of(c, log)), c.expected);
    if (c.memory_gone) {
        expect_memory_gone(log);
    }
}

INSTANTIATE_TEST_SUITE_P(, Run, testing::ValuesIn(cases()), case_name);

// The same runs under strace: how the output left.
class Writes : public testing::TestWithParam<Case> {};

TEST_P(Writes, OneEach)
{
    const Case& c = GetParam();
    if (const auto reason = test::strace_unusable()) {
        GTEST_SKIP() << *reason;
    }
    const test::TempDir dir;
    const std::string log = (dir.path() / "allocations").string();
    const auto [outcome, writes] = test::run_traced_writes({}, launch_of(c, log));
    expect_outcome(outcome, c.expected);
    EXPECT_EQ(writes, c.writes);
    if (c.memory_gone) {
        expect_memory_gone(log);
    }
}

INSTANTIATE_TEST_SUITE_P(, Writes, testing::ValuesIn(traced_cases()), case_name);

// A real foreign locale, one whose decimal separator is a comma, must not
// reach the output, whichever of the variables names it. The others are
// set empty, which counts as unset, so that the runner's own cannot hide it.
TEST(Locale, ForeignLocaleChangesNothing)
{
    const test::TempDir dir;
    const std::string locpath = "LOCPATH=" + dir.path().string();
    const std::string german = "de_DE.UTF-8";
    if (*test_build::localedef == '\0' || *test_build::locale == '\0') {
        GTEST_SKIP() << "localedef or locale is not installed";
    }
    (void)test::run(test_build::localedef,
                    {.args = {"-i", "de_DE", "-f", "UTF-8", (dir.path() / german).string()},
                     .timeout = std::chrono::seconds(60)});
    const std::vector<std::string> variables = {"LC_ALL", "LC_NUMERIC", "LANG"};
    for (const auto& variable : variables) {
        SCOPED_TRACE(variable);
        std::vector<std::string> env = {locpath};
        for (const auto& other : variables) {
            env.push_back(other + "=" + (other == variable ? german : ""));
        }
        const Outcome probe =
            test::run(test_build::locale, {.args = {"-k", "decimal_point"}, .env = env});
        if (probe.out != "decimal_point=\",\"\n") {
            GTEST_SKIP() << "no de_DE.UTF-8 locale could be made here: " << probe;
        }
        expect_outcome(test::run_program({.env = env}), delivered());
    }
}

} // namespace
