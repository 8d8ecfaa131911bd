// SPDX-FileCopyrightText: 2026 the complex-demo authors
// SPDX-License-Identifier: MIT

#pragma once

#include "complex.hpp"

#include <array>
#include <cstddef>
#include <cstdio>
#include <span>
#include <string_view>

// The report a run writes: the three result lines, the one-line account of a
// failure, and its delivery. The text is put together whole in the program's
// own buffer, with no I/O, and then leaves in one write where the system
// allows; `run` strings these together as the entry point does, and tests
// call the pieces with buffers and descriptors of their own.

namespace demo {

// Exit statuses of a run.
inline constexpr int status_ok = 0;
inline constexpr int status_failed = 1;

// The descriptors the entry point writes to.
inline constexpr int standard_output = 1;
inline constexpr int standard_error = 2;

// The text of a report, held in a fixed buffer: formatting it allocates
// nothing, so it works when memory is gone. Each line ends with the
// platform's line ending.
class Report {
public:
    static constexpr std::size_t capacity = 1024;
    // What result lines leave free, so that a failure line always fits.
    static constexpr std::size_t failure_room = 256;

    // Appends a result line: `format`, one of the formats below, with the
    // value's re and im as printf's %f writes them, then the line ending. A
    // line that would reach into the failure line's room throws an
    // exception and leaves the text as it was.
    template <const char* format> void result(Complex value)
    {
        const std::span<char> room = result_room();
        // snprintf writes a terminating null as well, where the line ending
        // then goes. The format is one of the arrays below, which it reads.
        // NOLINTNEXTLINE(cppcoreguidelines-pro-bounds-array-to-pointer-decay)
        end_result(std::snprintf(room.data(), room.size(), format, value.re, value.im));
    }

    // Appends "Error: <what>", followed by ": <cause>" when a cause is given,
    // cut short where the buffer ends; the line ending is always written,
    // since result lines leave room for a failure line. A buffer that a
    // failure line has already filled takes nothing more.
    void failure(std::string_view what, std::string_view cause = {}) noexcept;

    [[nodiscard]] std::string_view text() const noexcept { return {buffer_.data(), size_}; }

private:
    // Where the next result line goes: what is left before the failure
    // line's room.
    [[nodiscard]] std::span<char> result_room() noexcept;
    // Takes the result line of `length` bytes that snprintf put there, or
    // throws when it did not fit, and ends it.
    void end_result(int length);
    // Appends as much of `part` as fits before the last `keep` bytes.
    void append(std::string_view part, std::size_t keep) noexcept;

    std::array<char, capacity> buffer_{};
    std::size_t size_ = 0;
};

// The result lines' formats, each given the result's re and then its im.
// Report::result takes one as a template argument, a constant the compiler
// can read, so it checks the conversions as it would a literal's.
// NOLINTBEGIN(*-avoid-c-arrays)
inline constexpr char add_format[] = "Add: C: %f %f";
inline constexpr char sub_format[] = "Sub: C: %f %f";
inline constexpr char mul_format[] = "Mul: C: %f %f";
// NOLINTEND(*-avoid-c-arrays)

// The two operands every run combines, in this order. The docs, the picture
// and the tests take them from here.
inline constexpr Complex first_operand{2.0, 3.0};
inline constexpr Complex second_operand{5.0, 7.0};

// The work of a run: appends its lines to the report and may throw.
using ReportBody = void (*)(Report& report);

// Formats the sum, difference and product of the two fixed operands, one
// line each, in that order. Each line is complete before the next result is
// computed.
void format_results(Report& report);

// Runs `body` on `report`. A failure it raises ends the run: one "Error: "
// line describing it follows whatever the body had already formatted.
// Returns status_ok after a complete run and status_failed after a reported
// failure. Reporting allocates nothing.
[[nodiscard]] int run_reported(Report& report, ReportBody body) noexcept;

// Writes the whole of `text` to `descriptor`, then closes it, since some file
// systems report a lost write only then. Returns 0 when every byte arrived,
// otherwise the cause of the first failure as an errno value; after a failed
// write nothing more is written, so what arrived is a prefix of `text`.
[[nodiscard]] int deliver(int descriptor, std::string_view text) noexcept;

// The whole run, as the entry point makes it: `body` under run_reported,
// its report delivered to `out`, and when that fails, the line
// "Error: write error: <cause>" delivered to `err` (the only channel left).
// Returns the exit status, status_ok only when the body completed and its
// report arrived.
[[nodiscard]] int run(int out, int err, ReportBody body) noexcept;

} // namespace demo
