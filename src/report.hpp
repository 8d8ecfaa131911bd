// SPDX-FileCopyrightText: 2026 the complex-demo authors
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdio>

// The report a run writes: the three result lines, the one-line account of a
// failure, and the final check that the output really arrived. `run` strings
// these together as the entry point does; tests also call the pieces on
// streams of their own.

namespace demo {

// Exit statuses of a run.
inline constexpr int status_ok = 0;
inline constexpr int status_failed = 1;

// The work of a run: writes its lines to `out` and may throw.
using ReportBody = void (*)(std::FILE* out);

// Writes the sum, difference and product of the two fixed operands to `out`,
// one line each, in that order. It may throw whatever the facilities it
// writes with throw; run_reported turns that into the failure report.
void write_results(std::FILE* out);

// Runs `body` on `out`. A failure it raises ends the run: one "Error: " line
// describing it goes to `out` after whatever the body had already written.
// Returns status_ok after a complete run and status_failed after a reported
// failure. Reporting allocates nothing, so it works when memory is gone.
[[nodiscard]] int run_reported(std::FILE* out, ReportBody body) noexcept;

// Closes `out` and checks that every byte written to it was delivered: a
// buffered write can fail at any flush, the last one being the close. When
// any write failed it says so on `err` (the only channel left) and returns
// status_failed; otherwise status_ok.
[[nodiscard]] int close_output(std::FILE* out, std::FILE* err) noexcept;

// The whole run, as the entry point makes it: `body` under run_reported on
// `out`, then close_output. Returns the exit status, status_ok only when the
// body completed and its output arrived.
[[nodiscard]] int run(std::FILE* out, std::FILE* err, ReportBody body) noexcept;

} // namespace demo
