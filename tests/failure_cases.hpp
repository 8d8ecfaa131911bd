// SPDX-FileCopyrightText: 2026 the complex-demo authors
// SPDX-License-Identifier: MIT

#pragma once

#include "case_names.hpp"
#include "files.hpp"
#include "report.hpp"

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

// The failures a run's body can raise, one of each kind the failure report
// tells apart, and the line it makes of each: the table the in-process
// tests of the report share, with memory and without. Each body calls
// `then` on its report just before it throws, once what the failure carries
// is made: a test that takes memory away does it there.

namespace test {

struct FailureBody {
    const char* name;
    demo::ReportBody body;
    std::string line; // ending in "\n", to be made the platform's line ending
};

// The report's first line, the sum, as a complete run formats it: a `then`
// for failures that follow a line already written.
inline void first_line(demo::Report& report)
{
    report.result<demo::add_format>(demo::add(demo::first_operand, demo::second_operand));
}

// That line as the expected report has it, with its newline.
inline std::string expected_first_line()
{
    return expected_report().substr(0, expected_report().find('\n') + 1);
}

template <void (*then)(demo::Report&)> void throw_bad_alloc(demo::Report& report)
{
    then(report);
    throw std::bad_alloc();
}

template <void (*then)(demo::Report&)> void throw_other_exception(demo::Report& report)
{
    // Its message is allocated here; the copy thrown shares it.
    const std::runtime_error failure("disk on fire");
    then(report);
    throw failure; // NOLINT(cert-err09-cpp,cert-err61-cpp,misc-throw-by-value-catch-by-reference)
}

template <void (*then)(demo::Report&)> void throw_not_an_exception(demo::Report& report)
{
    then(report);
    throw 42; // NOLINT(hicpp-exception-baseclass)
}

template <void (*then)(demo::Report&)> std::vector<FailureBody> failure_bodies()
{
    return {
        {"bad_alloc", throw_bad_alloc<then>, "Error: Out of memory\n"},
        {"runtime_error", throw_other_exception<then>, "Error: disk on fire\n"},
        {"non_exception", throw_not_an_exception<then>, "Error: unknown failure\n"},
    };
}

} // namespace test
