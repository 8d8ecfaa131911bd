// SPDX-FileCopyrightText: 2026 the complex-demo authors
// SPDX-License-Identifier: MIT

// The report's pieces in process: its text formatted into the fixed buffer,
// the failure report driven by real exceptions thrown through the code the
// entry point runs, and the delivery to descriptors the test reads back.

#include "case_names.hpp"
#include "failure_cases.hpp"
#include "files.hpp"
#include "output.hpp"
#include "report.hpp"
#include "test_build.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iterator>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#include <sys/stat.h>
#else
#include <unistd.h>
#endif

namespace {

using test::as_written;
using test::expected_first_line;
using test::expected_report;
using test::first_line;
using test::PrintTo; // NOLINT(misc-unused-using-decls): GoogleTest finds it by name

// Formats the first line, then fails as memory running out really fails.
void out_of_memory_after_one_line(demo::Report& report)
{
    first_line(report);
    // No address space holds this many bytes, on any target, so operator
    // new throws. It is called directly and with a size the compiler cannot
    // see, so the optimiser may neither leave the allocation out nor assume
    // it succeeds.
    volatile std::size_t too_much = std::numeric_limits<std::size_t>::max();
    void* const memory = ::operator new(too_much);
    ::operator delete(memory);
}

// What a run of out_of_memory_after_one_line reports.
std::string one_line_then_out_of_memory()
{
    return expected_first_line() + "Error: Out of memory\n";
}

// Formats result lines until the buffer refuses one.
void more_lines_than_fit(demo::Report& report)
{
    for (;;) {
        first_line(report);
    }
}

struct RunCase {
    std::string name;
    demo::ReportBody body;
    std::string text; // with "\n" for the platform's line ending
    int status;
};

std::vector<RunCase> run_cases()
{
    const std::string line = expected_first_line();
    // Every line that fits the room result lines have stays, whole.
    const std::size_t lines_that_fit =
        (demo::Report::capacity - demo::Report::failure_room) / as_written(line).size();
    std::string overlong;
    for (std::size_t i = 0; i < lines_that_fit; ++i) {
        overlong += line;
    }
    overlong += "Error: report longer than its buffer\n";
    // A description too long for the buffer is cut where it ends, and the
    // line still ends.
    const std::size_t description_room =
        demo::Report::capacity - std::strlen("Error: ") - as_written("\n").size();
    std::vector<RunCase> cases = {
        {"results", demo::format_results, expected_report(), demo::status_ok},
        {"new_out_of_memory", out_of_memory_after_one_line, one_line_then_out_of_memory(),
         demo::status_failed},
        {"too_many_lines", more_lines_than_fit, overlong, demo::status_failed},
        {"long_description",
         [](demo::Report&) { throw std::runtime_error(std::string(2000, 'x')); },
         "Error: " + std::string(description_room, 'x') + "\n", demo::status_failed},
    };
    for (const auto& failure : test::failure_bodies<first_line>()) {
        cases.push_back({failure.name, failure.body, line + failure.line, demo::status_failed});
    }
    return cases;
}

// The cases this build can run: AddressSanitizer ends the process where
// operator new would throw.
template <typename Case> std::vector<Case> runnable(std::vector<Case> cases)
{
    if (test_build::sanitized) {
        std::erase_if(cases, [](const Case& c) { return c.body == out_of_memory_after_one_line; });
    }
    return cases;
}

class RunReported : public testing::TestWithParam<RunCase> {};

TEST_P(RunReported, Text)
{
    const RunCase& c = GetParam();
    demo::Report text;
    EXPECT_EQ(demo::run_reported(text, c.body), c.status);
    EXPECT_EQ(text.text(), as_written(c.text));
    EXPECT_LE(text.text().size(), demo::Report::capacity);
}

INSTANTIATE_TEST_SUITE_P(, RunReported, testing::ValuesIn(runnable(run_cases())),
                         [](const auto& param) { return param.param.name; });

// A result line of exactly `bytes` bytes, its line ending included, and the
// value that makes it: the add format with parts of as many integer digits
// as that takes. 5e(n-1) has n integer digits however it is rounded.
struct Line {
    demo::Complex value;
    std::string text;
};

Line line_of(std::size_t bytes)
{
    const std::size_t fixed = std::size(demo::add_format) - 1 - 2 * std::strlen("%f") +
                              2 * std::strlen(".000000") + demo::line_ending.size();
    const std::size_t digits = bytes - fixed; // of both parts together
    const std::size_t re_digits = std::min<std::size_t>(digits - 1, 308);
    const auto with_digits = [](std::size_t n) {
        return std::strtod(("5e" + std::to_string(n - 1)).c_str(), nullptr);
    };
    const demo::Complex value{with_digits(re_digits), with_digits(digits - re_digits)};
    std::array<char, demo::Report::capacity> text{};
    // NOLINTNEXTLINE(cppcoreguidelines-pro-bounds-array-to-pointer-decay): printf reads the array
    const int n = std::snprintf(text.data(), text.size(), demo::add_format, value.re, value.im);
    return {value, std::string(text.data(), static_cast<std::size_t>(std::max(n, 0))) +
                       std::string(demo::line_ending)};
}

// One call on a report: a result line of `line` bytes, or else the failure
// line of `what` and `cause`, which must add exactly `shows` (written with
// "\n" for the line ending).
struct Step {
    std::size_t line = 0;
    bool refused = false; // the result line throws and leaves the text as it was
    std::string what;
    std::string cause;
    std::string shows;
};

struct EdgeCase {
    const char* name;
    std::vector<Step> steps;
};

Step result(std::size_t bytes)
{
    Step step;
    step.line = bytes;
    return step;
}

Step refused(std::size_t bytes)
{
    Step step = result(bytes);
    step.refused = true;
    return step;
}

Step failure(std::string what, std::string cause, std::string shows)
{
    Step step;
    step.what = std::move(what);
    step.cause = std::move(cause);
    step.shows = std::move(shows);
    return step;
}

std::vector<EdgeCase> edge_cases()
{
    constexpr std::size_t room = demo::Report::capacity - demo::Report::failure_room;
    constexpr std::size_t first = 400; // two lines, this and the rest, fill the room
    constexpr std::size_t usual = 27;  // as long as a result line of the fixed operands
    const std::size_t ending = demo::line_ending.size();
    const std::size_t error = std::strlen("Error: ");
    // What a failure line after a full result room can show: the rest.
    const std::string rest(demo::Report::failure_room - error - ending, 'w');
    const std::string whole(demo::Report::capacity - error - ending, 'w');
    return {
        {"results_fill_room", {result(first), result(room - first)}},
        {"one_byte_over", {result(first), refused(room - first + 1)}},
        {"failure_fits_rest",
         {result(first), result(room - first),
          failure(std::string(2000, 'w'), "cause", "Error: " + rest + "\n")}},
        {"result_past_room",
         {failure(std::string(room, 'w'), "", "Error: " + std::string(room, 'w') + "\n"),
          refused(usual)}},
        {"long_cause",
         {failure(
             "write error", std::string(2000, 'c'),
             "Error: write error: " +
                 std::string(demo::Report::capacity - std::strlen("Error: write error: ") - ending,
                             'c') +
                 "\n")}},
        // A line ending that no longer fits whole is left out.
        {"one_byte_free",
         {failure(whole.substr(1), "", "Error: " + whole.substr(1) + "\n"),
          failure("disk on fire", "", ending == 1 ? "\n" : "")}},
        {"full_buffer",
         {failure(std::string(2000, 'w'), "", "Error: " + whole + "\n"),
          failure("disk on fire", "cause", ""), refused(usual)}},
    };
}

class Report : public testing::TestWithParam<EdgeCase> {};

// Result lines take the room before the failure line's, up to the last
// byte and not one more; a failure line fits whatever came before it, and
// ends its line; nothing passes the buffer.
TEST_P(Report, LastByte)
{
    demo::Report report;
    std::string expected;
    for (const Step& step : GetParam().steps) {
        if (step.line == 0) {
            report.failure(step.what, step.cause);
            expected += as_written(step.shows);
        } else {
            const Line line = line_of(step.line);
            ASSERT_EQ(line.text.size(), step.line) << "the test's line is not as long as meant";
            if (step.refused) {
                EXPECT_THROW(report.result<demo::add_format>(line.value), std::exception);
            } else {
                report.result<demo::add_format>(line.value);
                expected += line.text;
            }
        }
        ASSERT_EQ(report.text(), expected);
    }
    EXPECT_LE(report.text().size(), demo::Report::capacity);
}

INSTANTIATE_TEST_SUITE_P(, Report, testing::ValuesIn(edge_cases()),
                         [](const auto& param) { return std::string(param.param.name); });

// Where a test's output goes.
enum class Target {
    file,      // a temporary file that takes everything
    read_only, // a file open only for reading: every write is refused
    dev_full,  // /dev/full: every write fails with ENOSPC
    closed,    // a descriptor already closed
};

#ifdef _WIN32
int open_file(const std::string& path, int flags)
{
    return ::_open(path.c_str(), flags | _O_BINARY, _S_IREAD | _S_IWRITE);
}
constexpr int write_only = _O_WRONLY | _O_CREAT | _O_TRUNC;
constexpr int read_only = _O_RDONLY;
#else
int open_file(const std::string& path, int flags)
{
    return ::open(path.c_str(), flags | O_CLOEXEC, 0600);
}
constexpr int write_only = O_WRONLY | O_CREAT | O_TRUNC;
constexpr int read_only = O_RDONLY;
#endif

// A descriptor of that kind, and the file behind it where there is one. The
// code under test closes it.
class Output {
public:
    explicit Output(Target target) : path_((dir_.path() / "out").string())
    {
        descriptor_ = open_file(target == Target::dev_full ? "/dev/full" : path_, write_only);
        if (descriptor_ >= 0 && target == Target::read_only) {
            close_file(descriptor_); // the file now exists, empty
            descriptor_ = open_file(path_, read_only);
        }
        if (descriptor_ < 0) {
            throw std::runtime_error("cannot open the test's output");
        }
        if (target == Target::closed) {
            close_file(descriptor_);
        }
    }

    [[nodiscard]] int descriptor() const noexcept { return descriptor_; }
    // What reached the file.
    [[nodiscard]] std::string received() const { return test::read_file(path_); }

    static void close_file(int descriptor)
    {
#ifdef _WIN32
        ::_close(descriptor);
#else
        ::close(descriptor);
#endif
    }

private:
    test::TempDir dir_;
    std::string path_;
    int descriptor_ = -1;
};

// The descriptor is closed, not just written: some file systems report a
// lost write only when it is. (POSIX: no descriptor, no flags.)
void expect_closed([[maybe_unused]] int descriptor)
{
#ifndef _WIN32
    errno = 0;
    EXPECT_EQ(::fcntl(descriptor, F_GETFD), -1);
    EXPECT_EQ(errno, EBADF);
#endif
}

// The entry point's whole run: the body's failure and the output's failure
// each end it with status_failed, a failure report still arrives, and the
// error line names the cause of a failed delivery.
struct EntryCase {
    const char* name;
    demo::ReportBody body;
    Target target;
    std::string out; // what the file received
    std::string err;
    int status;
};

std::vector<EntryCase> entry_cases()
{
    const std::string refused = "Error: write error: Bad file descriptor\n";
    std::vector<EntryCase> cases = {
        {"delivered", demo::format_results, Target::file, expected_report(), "", demo::status_ok},
        {"body_fails", out_of_memory_after_one_line, Target::file, one_line_then_out_of_memory(),
         "", demo::status_failed},
        {"results_lost", demo::format_results, Target::read_only, "", refused, demo::status_failed},
        {"both_fail", out_of_memory_after_one_line, Target::read_only, "", refused,
         demo::status_failed},
    };
#if !defined(_UCRT) && !defined(_MSC_VER)
    // The Universal CRT ends the process at a descriptor it does not know,
    // where the others say EBADF.
    cases.push_back(
        {"closed", demo::format_results, Target::closed, "", refused, demo::status_failed});
#endif
#ifdef __linux__ // /dev/full is Linux's
    cases.push_back({"device_full", demo::format_results, Target::dev_full, "",
                     "Error: write error: No space left on device\n", demo::status_failed});
#endif
    return cases;
}

class EntryPoint : public testing::TestWithParam<EntryCase> {};

TEST_P(EntryPoint, Outcome)
{
    const EntryCase& c = GetParam();
    // Standard error first, so that it cannot take a closed output's number.
    const Output err(Target::file);
    const Output out(c.target);
    EXPECT_EQ(demo::run(out.descriptor(), err.descriptor(), c.body), c.status);
    Output::close_file(err.descriptor());
    if (c.target != Target::closed) {
        expect_closed(out.descriptor());
    }
    if (c.target != Target::dev_full) {
        EXPECT_EQ(out.received(), as_written(c.out));
    }
    EXPECT_EQ(err.received(), as_written(c.err));
}

INSTANTIATE_TEST_SUITE_P(, EntryPoint, testing::ValuesIn(runnable(entry_cases())),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
