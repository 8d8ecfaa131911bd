// SPDX-FileCopyrightText: 2026 the complex-demo authors
// SPDX-License-Identifier: MIT

// The built program, run end to end in the environments a user or a script
// may give it. Every case checks the exact bytes of both streams and how the
// run ended.

#include "process.hpp"
#include "test_build.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using test::Launch;
using test::Outcome;
using test::Stdout;

const std::string& report()
{
    static const std::string text = test::read_file(test_build::expected_output);
    return text;
}

Outcome delivered()
{
    return {.out = report(), .err = "", .exit_status = 0};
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
};

std::vector<Case> cases()
{
    return {
        {"no_arguments", {}, delivered()},
        {"arguments_are_ignored", {.args = {"--help", "-v", "3", "4"}}, delivered()},
        {"empty_arguments", {.args = {"", "", ""}}, delivered()},
        {"arguments_not_utf8", {.args = {"\xff\xfe", "\xc3\x28", "\x80"}}, delivered()},
        {"arguments_like_printf_directives",
         {.args = {"%s%s%s%n", "%f %f", "%999999999f", "Add: C: %f %f"}},
         delivered()},
        {"twenty_thousand_arguments", {.args = std::vector<std::string>(20'000, "x")}, delivered()},
        {"one_argument_of_100000_bytes", {.args = {std::string(100'000, 'a')}}, delivered()},
        {"stdout_to_a_file", {.out = Stdout::file}, delivered()},
        {"stdout_to_a_terminal", {.out = Stdout::terminal}, delivered()},
        {"stdin_closed", {.close_stdin = true}, delivered()},
        {"locale_variables_set",
         {.env = {"LANG=de_DE.UTF-8", "LC_ALL=fr_FR.UTF-8", "LC_NUMERIC=de_DE.UTF-8"}},
         delivered()},
        {"stdout_on_dev_full", {.out = Stdout::dev_full}, write_error("No space left on device")},
        {"stdout_closed", {.out = Stdout::closed}, write_error("Bad file descriptor")},
        {"reader_gone_sigpipe_ignored",
         {.out = Stdout::broken_pipe, .ignore_sigpipe = true},
         write_error("Broken pipe")},
        {"reader_gone_sigpipe_default", {.out = Stdout::broken_pipe}, killed_by(SIGPIPE)},
    };
}

class Run : public testing::TestWithParam<Case> {};

TEST_P(Run, EndsAsExpected)
{
    const Case& c = GetParam();
    expect_outcome(test::run_program(c.launch), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Environments, Run, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<Case>& param) {
                             return param.param.name;
                         });

// A real foreign locale, one whose decimal separator is a comma, must not
// reach the output.
TEST(Locale, ForeignLocaleChangesNothing)
{
    const test::TempDir dir;
    const std::string locpath = "LOCPATH=" + dir.path().string();
    const std::vector<std::string> german = {locpath, "LC_ALL=de_DE.UTF-8", "LANG=de_DE.UTF-8"};
    (void)test::run("/usr/bin/localedef",
                    {.args = {"-i", "de_DE", "-f", "UTF-8", (dir.path() / "de_DE.UTF-8").string()},
                     .timeout = std::chrono::seconds(60)});
    const Outcome probe =
        test::run("/usr/bin/locale", {.args = {"-k", "decimal_point"}, .env = german});
    if (probe.out != "decimal_point=\",\"\n") {
        GTEST_SKIP() << "no de_DE.UTF-8 locale could be made here: " << probe;
    }
    expect_outcome(test::run_program({.env = german}), delivered());
}

// What the program writes leaves in one write(2) per stream, whatever
// receives it, even when no memory is to be had for a stdio buffer: the
// report on standard output, and a failure's line on standard error.
struct WriteCase {
    const char* name;
    Stdout out;
    bool memory_gone; // every allocation fails, from the first
    Outcome expected;
    std::vector<std::string> writes; // as strace shows the calls
};

// A write(2) call as strace -s 256 shows it.
std::string write_call(int fd, const std::string& text, const std::string& result)
{
    std::string quoted;
    for (const char c : text) {
        quoted += c == '\n' ? std::string("\\n") : std::string(1, c);
    }
    return "write(" + std::to_string(fd) + ", \"" + quoted + "\", " + std::to_string(text.size()) +
           ") = " + result;
}

class Writes : public testing::TestWithParam<WriteCase> {};

TEST_P(Writes, OnePerStream)
{
    const WriteCase& c = GetParam();
    const std::filesystem::path strace = "/usr/bin/strace";
    if (!std::filesystem::exists(strace)) {
        GTEST_SKIP() << "strace is not installed";
    }
    if (test_build::sanitized) {
        GTEST_SKIP() << "LeakSanitizer cannot work under strace";
    }
    if (test_build::coverage) {
        GTEST_SKIP() << "coverage data is written out through descriptor 1 once stdout is closed";
    }
    if (!test_build::emulator.empty()) {
        GTEST_SKIP() << "strace would trace the emulator's system calls, not the program's";
    }
    const test::TempDir dir;
    const std::string trace = (dir.path() / "trace").string();
    std::vector<std::string> args = {"-qq", "-s", "256", "-e", "trace=write", "-o", trace};
    if (c.memory_gone) {
        // -E sets the program's environment, not strace's own.
        for (const char* setting : test_build::preload_alloc_fail_shim) {
            args.insert(args.end(), {"-E", setting});
        }
        args.insert(args.end(), {"-E", "ALLOC_FAIL_AFTER=0", "-E", "ALLOC_FAIL_MODE=persistent"});
    }
    args.emplace_back(test_build::program);
    expect_outcome(test::run(strace, {.args = args, .out = c.out}), c.expected);
    EXPECT_EQ(test::read_lines(trace), c.writes);
}

// A terminal is where stdio would buffer by line; failing memory is where it
// would fall back to no buffer at all.
std::vector<WriteCase> write_cases()
{
    const std::vector<std::string> one_write = {
        write_call(1, report(), std::to_string(report().size()))};
    const std::string lost = "Error: write error: No space left on device\n";
    std::vector<WriteCase> cases = {
        {"file", Stdout::file, false, delivered(), one_write},
        {"pipe", Stdout::pipe, false, delivered(), one_write},
        {"terminal", Stdout::terminal, false, delivered(), one_write},
        {"dev_full",
         Stdout::dev_full,
         false,
         write_error("No space left on device"),
         {write_call(1, report(), "-1 ENOSPC (No space left on device)"),
          write_call(2, lost, std::to_string(lost.size()))}},
    };
    if (*test_build::alloc_fail_shim != '\0') {
        cases.push_back({"terminal_memory_gone", Stdout::terminal, true, delivered(), one_write});
        cases.push_back({"pipe_memory_gone", Stdout::pipe, true, delivered(), one_write});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Stdout, Writes, testing::ValuesIn(write_cases()),
                         [](const testing::TestParamInfo<WriteCase>& param) {
                             return std::string(param.param.name);
                         });

} // namespace
