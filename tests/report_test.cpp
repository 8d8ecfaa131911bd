// SPDX-FileCopyrightText: 2026 the complex-demo authors
// SPDX-License-Identifier: MIT

// The report's pieces on streams the test can read back: the failure report
// is driven by real exceptions thrown through the code the entry point runs.

#include "process.hpp"
#include "report.hpp"
#include "test_build.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#endif

namespace {

using test::contents;

// A temporary file opened for writing and reading back, closed at the end.
class Stream {
public:
    Stream() : file_(std::tmpfile())
    {
        if (file_ == nullptr) {
            throw std::runtime_error("tmpfile failed");
        }
    }
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;
    Stream(Stream&&) = delete;
    Stream& operator=(Stream&&) = delete;
    ~Stream() { std::fclose(file_); }
    [[nodiscard]] std::FILE* get() const noexcept { return file_; }

private:
    std::FILE* file_;
};

const std::string& report()
{
    static const std::string text = test::read_file(test_build::expected_output);
    return text;
}

// Writes the first line, then fails as memory running out really fails.
void out_of_memory_after_one_line(std::FILE* out)
{
    std::fputs("Add: C: 7.000000 10.000000\n", out);
    // More than any machine has. Called directly, operator new is not an
    // allocation the optimiser may leave out.
    void* const memory = ::operator new(std::numeric_limits<std::ptrdiff_t>::max());
    ::operator delete(memory);
}

const char* const one_line_then_out_of_memory =
    "Add: C: 7.000000 10.000000\nError: Out of memory\n";

struct RunCase {
    const char* name;
    demo::ReportBody body;
    std::string out;
    int status;
};

std::vector<RunCase> run_cases()
{
    return {
        {"results", demo::write_results, report(), demo::status_ok},
        {"out_of_memory_from_new", out_of_memory_after_one_line, one_line_then_out_of_memory,
         demo::status_failed},
        {"bad_alloc", [](std::FILE*) { throw std::bad_alloc(); }, "Error: Out of memory\n",
         demo::status_failed},
        {"other_exception", [](std::FILE*) { throw std::runtime_error("disk on fire"); },
         "Error: disk on fire\n", demo::status_failed},
        {"not_an_exception", [](std::FILE*) { throw 42; }, "Error: unknown failure\n",
         demo::status_failed},
    };
}

class RunReported : public testing::TestWithParam<RunCase> {};

TEST_P(RunReported, WritesWhatTheRunGaveAndReportsItsFailure)
{
    const RunCase& c = GetParam();
    if (test_build::sanitized && c.body == out_of_memory_after_one_line) {
        GTEST_SKIP() << "AddressSanitizer ends the process where operator new would throw";
    }
    const Stream out;
    EXPECT_EQ(demo::run_reported(out.get(), c.body), c.status);
    EXPECT_EQ(contents(out.get()), c.out);
}

INSTANTIATE_TEST_SUITE_P(Bodies, RunReported, testing::ValuesIn(run_cases()),
                         [](const auto& param) { return std::string(param.param.name); });

// Where a test's output goes.
enum class Target {
    file,      // a temporary file that takes everything
    read_only, // a stream open only for reading: every write fails at once
    dev_full,  // /dev/full: every write fails with ENOSPC when it reaches the device
};

// An output stream of that kind, and the file behind it where there is one.
class Output {
public:
    explicit Output(Target target)
    {
        if (target == Target::dev_full) {
            stream_ = std::fopen("/dev/full", "w");
        } else {
            path_ = (dir_.path() / "out").string();
            stream_ = std::fopen(path_.c_str(), "w");
            if (target == Target::read_only && stream_ != nullptr) {
                std::fclose(stream_); // the file now exists, empty
                stream_ = std::fopen(path_.c_str(), "r");
            }
        }
        if (stream_ == nullptr) {
            throw std::runtime_error("cannot open the test's output");
        }
    }
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;
    Output(Output&&) = delete;
    Output& operator=(Output&&) = delete;
    ~Output() = default; // the code under test closes the stream

    // Handed to the code under test, which closes it.
    [[nodiscard]] std::FILE* stream() const noexcept { return stream_; }
    // What reached the file, once the stream is closed; none for a device.
    [[nodiscard]] std::optional<std::string> received() const
    {
        return path_.empty() ? std::nullopt : std::optional(test::read_file(path_));
    }

private:
    test::TempDir dir_;
    std::string path_;
    std::FILE* stream_ = nullptr;
};

// A write to a stream open only for reading fails: glibc and the BSDs refuse
// it at once, leaving the error flag; Windows' C library buffers it and fails
// the flush at the close, with errno.
#ifdef _WIN32
const char* const refused_write = "Error: write error: Bad file descriptor\n";
#else
const char* const refused_write = "Error: write error\n";
#endif

struct CloseCase {
    const char* name;
    Target target;
    bool flush_first; // flush, and so fail, before the close
    int status;
    std::string err;
};

std::vector<CloseCase> close_cases()
{
    std::vector<CloseCase> cases = {
        {"delivered", Target::file, false, demo::status_ok, ""},
        {"read_only", Target::read_only, false, demo::status_failed, refused_write},
    };
#ifdef __linux__ // /dev/full is Linux's
    // The buffered bytes only meet the full device when the close flushes
    // them, and errno says why.
    cases.push_back({"final_flush_fails", Target::dev_full, false, demo::status_failed,
                     "Error: write error: No space left on device\n"});
    // An earlier failed flush leaves only the stream's error flag: the close
    // itself succeeds, with nothing left to write.
    cases.push_back({"earlier_flush_failed", Target::dev_full, true, demo::status_failed,
                     "Error: write error\n"});
#endif
    return cases;
}

class CloseOutput : public testing::TestWithParam<CloseCase> {};

TEST_P(CloseOutput, ReportsAnyWriteThatFailed)
{
    const CloseCase& c = GetParam();
    const Output out(c.target);
    const Stream err;
    std::fputs(report().c_str(), out.stream());
    if (c.flush_first) {
        ASSERT_NE(std::fflush(out.stream()), 0);
    }
    [[maybe_unused]] const int descriptor = fileno(out.stream());
    EXPECT_EQ(demo::close_output(out.stream(), err.get()), c.status);
    EXPECT_EQ(contents(err.get()), c.err);
#ifndef _WIN32
    // Closed, not just flushed: some file systems report a lost write only
    // when the descriptor is closed. (POSIX: no descriptor, no flags.)
    errno = 0;
    EXPECT_EQ(::fcntl(descriptor, F_GETFD), -1);
    EXPECT_EQ(errno, EBADF);
#endif
}

INSTANTIATE_TEST_SUITE_P(Streams, CloseOutput, testing::ValuesIn(close_cases()),
                         [](const auto& param) { return std::string(param.param.name); });

// The entry point's whole run: the body's failure and the output's failure
// each end it with status_failed, and a failure report still arrives.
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
    return {
        {"results_delivered", demo::write_results, Target::file, report(), "", demo::status_ok},
        {"body_fails", out_of_memory_after_one_line, Target::file, one_line_then_out_of_memory, "",
         demo::status_failed},
        {"results_lost", demo::write_results, Target::read_only, "", refused_write,
         demo::status_failed},
        {"body_fails_and_report_lost", out_of_memory_after_one_line, Target::read_only, "",
         refused_write, demo::status_failed},
    };
}

class EntryPoint : public testing::TestWithParam<EntryCase> {};

TEST_P(EntryPoint, StatusIsOkOnlyWhenTheResultsArrived)
{
    const EntryCase& c = GetParam();
    if (test_build::sanitized && c.body == out_of_memory_after_one_line) {
        GTEST_SKIP() << "AddressSanitizer ends the process where operator new would throw";
    }
    const Output out(c.target);
    const Stream err;
    EXPECT_EQ(demo::run(out.stream(), err.get(), c.body), c.status);
    EXPECT_EQ(out.received(), test::as_written(c.out));
    EXPECT_EQ(contents(err.get()), c.err);
}

INSTANTIATE_TEST_SUITE_P(Runs, EntryPoint, testing::ValuesIn(entry_cases()),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
