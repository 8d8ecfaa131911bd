// SPDX-FileCopyrightText: 2026 the complex-demo authors
// SPDX-License-Identifier: MIT

#include "report.hpp"

#include "output.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iterator>
#include <new>
#include <span>

namespace demo {

namespace {

// A result line that would not fit, which the fixed operands never cause. A
// standard exception with a message would link the C++ runtime's string
// code in for it, and every run would pay for that at start-up.
class ReportOverflow final : public std::exception {
public:
    [[nodiscard]] const char* what() const noexcept override
    {
        return "report longer than its buffer";
    }
};

} // namespace

// The buffer is reached by iterators whose bounds are checked here, not by
// span's checked accessors: under _GLIBCXX_ASSERTIONS those link in the C++
// runtime's assertion handler, whose imports every run would have to bind.
std::span<char> Report::result_room() noexcept
{
    constexpr std::size_t end = capacity - failure_room;
    const std::size_t start = std::min(size_, end);
    return {std::next(buffer_.begin(), static_cast<std::ptrdiff_t>(start)), end - start};
}

void Report::end_result(int length)
{
    // The line and its ending must fit the room. A negative length, which
    // snprintf gives only for an error that %f of a double never makes,
    // converts to a size larger than any room, so the same test refuses it
    // and needs no branch of its own that no run could take.
    const std::size_t room = result_room().size();
    if (room < line_ending.size() || static_cast<std::size_t>(length) > room - line_ending.size()) {
        throw ReportOverflow();
    }
    size_ += static_cast<std::size_t>(length);
    append(line_ending, 0);
}

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): both are named at the call
void Report::failure(std::string_view what, std::string_view cause) noexcept
{
    append("Error: ", line_ending.size());
    append(what, line_ending.size());
    if (!cause.empty()) {
        append(": ", line_ending.size());
        append(cause, line_ending.size());
    }
    // The line ending goes in whole or not at all: half of "\r\n" ends no
    // line. Only a buffer that an earlier failure line filled lacks room.
    if (capacity - size_ >= line_ending.size()) {
        append(line_ending, 0);
    }
}

void Report::append(std::string_view part, std::size_t keep) noexcept
{
    const std::size_t free = capacity - size_;
    const std::size_t length = free > keep ? std::min(part.size(), free - keep) : 0;
    std::copy_n(part.begin(), length,
                std::next(buffer_.begin(), static_cast<std::ptrdiff_t>(size_)));
    size_ += length;
}

void format_results(Report& report)
{
    report.result<add_format>(add(first_operand, second_operand));
    report.result<sub_format>(sub(first_operand, second_operand));
    report.result<mul_format>(mul(first_operand, second_operand));
}

int run_reported(Report& report, ReportBody body) noexcept
{
    try {
        body(report);
        return status_ok;
    } catch (const std::bad_alloc&) {
        report.failure("Out of memory");
    } catch (const std::exception& failure) {
        report.failure(failure.what());
    } catch (...) {
        report.failure("unknown failure");
    }
    return status_failed;
}

int deliver(int descriptor, std::string_view text) noexcept
{
    const int write_failure = write_all(
        text, [descriptor](std::string_view rest) { return write_some(descriptor, rest); });
    const int close_failure = close_descriptor(descriptor);
    return write_failure != 0 ? write_failure : close_failure;
}

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): both are named at the call
int run(int out, int err, ReportBody body) noexcept
{
    Report report;
    const int run_status = run_reported(report, body);
    // The report is delivered either way: a failure report must arrive as
    // surely as the results.
    const int cause = deliver(out, report.text());
    if (cause == 0) {
        return run_status;
    }
    Report line;
    line.failure("write error", std::strerror(cause)); // NOLINT(concurrency-mt-unsafe)
    // A failure to say so on standard error leaves nothing else to tell.
    [[maybe_unused]] const int ignored =
        write_all(line.text(), [err](std::string_view rest) { return write_some(err, rest); });
    return status_failed;
}

} // namespace demo
