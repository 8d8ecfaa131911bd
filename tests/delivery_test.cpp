// SPDX-FileCopyrightText: 2026 the complex-demo authors
// SPDX-License-Identifier: MIT

// The loop that delivers a text, through a write the test scripts: every
// way a single write can end, in turn. And on Windows, how the causes of
// Windows' own errors are named.

#include "case_names.hpp"
#include "output.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

namespace {

using demo::Attempt;
using test::PrintTo; // NOLINT(misc-unused-using-decls): GoogleTest finds it by name

// What is delivered: any text of two lines, long enough to split anywhere.
constexpr std::string_view text = "A text to deliver,\nin two lines.\n";

Attempt took(std::size_t bytes)
{
    return {.written = bytes, .error = 0};
}

Attempt failed(int error)
{
    return {.written = 0, .error = error};
}

struct ScriptCase {
    const char* name;
    std::vector<Attempt> script; // what each write does, in turn
    int result;
    std::size_t arrived; // bytes that reached the other end
};

std::vector<ScriptCase> script_cases()
{
    return {
        {"one_write", {took(text.size())}, 0, text.size()},
        {"short_writes", {took(10), took(1), took(text.size() - 11)}, 0, text.size()},
        // The last byte is a write of its own, which a loop that stops early
        // would never make.
        {"one_byte_left", {took(text.size() - 1), took(1)}, 0, text.size()},
        {"eintr_retried", {failed(EINTR), failed(EINTR), took(text.size())}, 0, text.size()},
        {"short_then_eintr", {took(10), failed(EINTR), took(text.size() - 10)}, 0, text.size()},
        {"no_progress", {took(0)}, ENOSPC, 0},
        {"short_then_zero", {took(10), took(0)}, ENOSPC, 10},
        {"failure", {failed(EPIPE)}, EPIPE, 0},
        {"short_then_failure", {took(10), failed(EIO)}, EIO, 10},
    };
}

class WriteAll : public testing::TestWithParam<ScriptCase> {};

// Each write is offered exactly what the writes before it left, so what
// arrives is always a prefix of the text; after a failure nothing more is
// tried. The script holds every write the loop may make.
TEST_P(WriteAll, Prefix)
{
    const ScriptCase& c = GetParam();
    std::size_t calls = 0;
    std::string arrived;
    const int result = demo::write_all(text, [&](std::string_view rest) {
        EXPECT_EQ(rest, text.substr(arrived.size())) << "write " << calls;
        if (calls == c.script.size()) {
            ADD_FAILURE() << "a write more than the script holds";
            return failed(EBADF);
        }
        const Attempt attempt = c.script.at(calls++);
        arrived += rest.substr(0, attempt.written);
        return attempt;
    });
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(calls, c.script.size());
    EXPECT_EQ(arrived, text.substr(0, c.arrived));
}

INSTANTIATE_TEST_SUITE_P(, WriteAll, testing::ValuesIn(script_cases()),
                         [](const auto& param) { return std::string(param.param.name); });

#ifdef _WIN32
// Windows' errors as the errno values whose words the error line gives. The
// values, not the words, are compared: the C libraries word some of them
// differently (ENOMEM is "Not enough space" in Windows' msvcrt, "Cannot
// allocate memory" in Wine's).
struct CauseCase {
    const char* name;
    unsigned long code;
    int cause;
};

class WindowsCause : public testing::TestWithParam<CauseCase> {};

TEST_P(WindowsCause, Real)
{
    const CauseCase& c = GetParam();
    const int cause = demo::errno_from_windows(c.code);
    // NOLINTNEXTLINE(concurrency-mt-unsafe): the test has one thread
    EXPECT_EQ(cause, c.cause) << "named \"" << std::strerror(cause) << '"';
}

std::vector<CauseCase> cause_cases()
{
    return {
        {"broken_pipe", ERROR_BROKEN_PIPE, EPIPE},
        {"pipe_being_closed", ERROR_NO_DATA, EPIPE},
        {"pipe_not_connected", ERROR_PIPE_NOT_CONNECTED, EPIPE},
        {"disk_full", ERROR_DISK_FULL, ENOSPC},
        {"handle_disk_full", ERROR_HANDLE_DISK_FULL, ENOSPC},
        {"write_fault", ERROR_WRITE_FAULT, EIO},
        {"device_io_error", ERROR_IO_DEVICE, EIO},
        {"connection_reset", ERROR_NETNAME_DELETED, EIO},
        {"not_for_writing", ERROR_ACCESS_DENIED, EBADF},
        {"invalid_handle", ERROR_INVALID_HANDLE, EBADF},
        {"not_enough_memory", ERROR_NOT_ENOUGH_MEMORY, ENOMEM},
        {"out_of_memory", ERROR_OUTOFMEMORY, ENOMEM},
        {"not_enough_quota", ERROR_NOT_ENOUGH_QUOTA, ENOMEM},
        {"file_too_large", ERROR_FILE_TOO_LARGE, EFBIG},
        {"lock_violation", ERROR_LOCK_VIOLATION, EACCES},
    };
}

INSTANTIATE_TEST_SUITE_P(, WindowsCause, testing::ValuesIn(cause_cases()),
                         [](const auto& param) { return std::string(param.param.name); });

// A descriptor of the C library's for `handle`, which then owns it.
int descriptor_of(HANDLE handle)
{
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): as the C library holds it
    return ::_open_osfhandle(reinterpret_cast<std::intptr_t>(handle), _O_WRONLY);
}

// A pipe whose reader has gone, made for real: the write fails, and its
// cause is the broken pipe, not the C library's EINVAL.
TEST(WindowsWrite, ToAClosedPipeIsEPIPE)
{
    HANDLE reader = nullptr;
    HANDLE writer = nullptr;
    ASSERT_NE(::CreatePipe(&reader, &writer, nullptr, 0), FALSE);
    ::CloseHandle(reader);
    const int descriptor = descriptor_of(writer);
    ASSERT_GE(descriptor, 0);
    const Attempt attempt = demo::write_some(descriptor, text);
    EXPECT_EQ(attempt.error, EPIPE);
    EXPECT_EQ(demo::close_descriptor(descriptor), 0);
}

// A pipe that takes less than it is offered: one that does not wait, with a
// small buffer, offered more than the buffer holds. The write says how much
// it took, which is what the reader finds in the pipe (under Wine, nothing
// at all, from a WriteFile that still succeeds).
TEST(WindowsWrite, ToASmallPipeSaysHowMuch)
{
    constexpr DWORD buffer = 4096;
    const std::string name =
        R"(\\.\pipe\complex-demo-short-write-)" + std::to_string(::GetCurrentProcessId());
    void* const writer =
        ::CreateNamedPipeA(name.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_NOWAIT, 1,
                           buffer, buffer, 0, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    void* const reader = ::CreateFileA(name.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    const int descriptor = descriptor_of(writer);
    ASSERT_GE(descriptor, 0);
    const std::string offered(std::size_t{16} * buffer, 'x');
    const Attempt attempt = demo::write_some(descriptor, offered);
    DWORD arrived = 0;
    ASSERT_NE(::PeekNamedPipe(reader, nullptr, 0, nullptr, &arrived, nullptr), FALSE);
    ASSERT_LT(arrived, offered.size()) << "the pipe took everything: no short write to see";
    EXPECT_EQ(attempt.error, 0);
    EXPECT_EQ(attempt.written, arrived);
    EXPECT_EQ(demo::close_descriptor(descriptor), 0);
    ::CloseHandle(reader);
}

// Descriptors whose close fails: one no longer open, which the C library
// refuses without a word in _doserrno, and one whose handle was closed
// beneath it, which Windows refuses.
struct FailedCloseCase {
    const char* name;
    int (*descriptor)(); // makes the descriptor, or returns -1
};

int closed_descriptor()
{
    const int descriptor = ::_open("NUL", _O_WRONLY);
    return descriptor >= 0 && ::_close(descriptor) == 0 ? descriptor : -1;
}

int descriptor_without_handle()
{
    const int descriptor = ::_open("NUL", _O_WRONLY);
    if (descriptor < 0) {
        return -1;
    }
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast,performance-no-int-to-ptr)
    auto* const handle = reinterpret_cast<HANDLE>(::_get_osfhandle(descriptor));
    return ::CloseHandle(handle) != FALSE ? descriptor : -1;
}

class FailedClose : public testing::TestWithParam<FailedCloseCase> {};

// Either is a bad descriptor, whatever an earlier failure left behind.
TEST_P(FailedClose, IsEBADF)
{
    const int descriptor = GetParam().descriptor();
    ASSERT_GE(descriptor, 0);
    _doserrno = ERROR_HANDLE_DISK_FULL; // what an earlier failure left
    EXPECT_EQ(demo::close_descriptor(descriptor), EBADF);
}

INSTANTIATE_TEST_SUITE_P(, FailedClose,
                         testing::Values(FailedCloseCase{"not_open", closed_descriptor},
                                         FailedCloseCase{"closed_beneath",
                                                         descriptor_without_handle}),
                         [](const auto& param) { return std::string(param.param.name); });

// A full disk, where Wine can show one: its own path to Linux's /dev/full.
TEST(WindowsWrite, ToAFullDeviceIsENOSPC)
{
    void* const device = ::CreateFileA("Z:\\dev\\full", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL, nullptr);
    if (device == INVALID_HANDLE_VALUE) {
        GTEST_SKIP() << "no full device here (Wine's Z:\\dev\\full)";
    }
    const int descriptor = descriptor_of(device);
    ASSERT_GE(descriptor, 0);
    const Attempt attempt = demo::write_some(descriptor, text);
    EXPECT_EQ(attempt.error, ENOSPC);
    EXPECT_EQ(demo::close_descriptor(descriptor), 0);
}
#endif

} // namespace
