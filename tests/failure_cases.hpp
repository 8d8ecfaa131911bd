// SPDX-FileCopyrightText: 2026 the complex-demo authors
// SPDX-License-Identifier: MIT

#pragma once

#include "report.hpp"

#include <array>
#include <cstddef>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// The failures a run's body can raise, one of each kind the failure report
// tells apart, and the line it makes of each: the table the in-process
// tests of the report share, with memory and without.

namespace test {

struct Failure {
    const char* name;
    // Throws the failure, calling `then` just before: a test that takes
    // memory away does it there, once what the failure carries is made.
    void (*raise)(void (*then)());
    const char* line; // ending in "\n", to be made the platform's line ending
};

inline constexpr std::array<Failure, 3> failures{{
    {"bad_alloc",
     [](void (*then)()) {
         then();
         throw std::bad_alloc();
     },
     "Error: Out of memory\n"},
    {"other_exception",
     [](void (*then)()) {
         // Its message is allocated here; the copy thrown shares it.
         const std::runtime_error failure("disk on fire");
         then();
         throw failure; // NOLINT(cert-err09-cpp,cert-err61-cpp,misc-throw-by-value-catch-by-reference)
     },
     "Error: disk on fire\n"},
    {"not_an_exception",
     [](void (*then)()) {
         then();
         throw 42; // NOLINT(hicpp-exception-baseclass)
     },
     "Error: unknown failure\n"},
}};

// A run's body that raises failures[index], calling `then` first.
template <std::size_t index, void (*then)()> void raise_failure(demo::Report& /*report*/)
{
    failures.at(index).raise(then);
}

// Each failure as a body that calls `then` before it throws.
struct FailureBody {
    const char* name;
    demo::ReportBody body;
    std::string line;
};

template <void (*then)(), std::size_t... index>
std::vector<FailureBody> failure_bodies(std::index_sequence<index...> /*rows*/)
{
    return {{failures.at(index).name, raise_failure<index, then>, failures.at(index).line}...};
}

template <void (*then)()> std::vector<FailureBody> failure_bodies()
{
    return failure_bodies<then>(std::make_index_sequence<failures.size()>{});
}

} // namespace test
