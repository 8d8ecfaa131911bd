// SPDX-FileCopyrightText: 2026 the complex-demo authors
// SPDX-License-Identifier: MIT

#pragma once

#include "files.hpp"
#include "test_build.hpp"

#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// Runs a program the way a user or a script might, in environments that are
// hard to make from a shell one-liner, and records all it did.

namespace test {

// Where the child's standard output goes.
enum class Stdout {
    pipe,            // a pipe the runner reads
    terminal,        // a pseudo-terminal in raw mode, the runner on its other side
    file,            // a regular file, read after the run
    dev_full,        // /dev/full: every write fails with ENOSPC
    accepts_nothing, // /proc/self/mem opened before the exec: every write takes 0 bytes
    closed,          // no descriptor 1 at all
    broken_pipe,     // a pipe whose read end is closed before the child starts
};

struct Launch {
    std::vector<std::string> args; // after the program's own name
    std::vector<std::string> env;  // NAME=VALUE, over the runner's own
    Stdout out = Stdout::pipe;
    bool close_stdin = false;
    bool ignore_sigpipe = false; // otherwise SIGPIPE has its default
    std::chrono::milliseconds timeout{10'000};
};

struct Outcome {
    std::string out; // what reached standard output (pipe or file)
    std::string err;
    std::optional<int> exit_status; // when it exited
    int signal = 0;                 // when a signal ended it
    bool timed_out = false;         // killed by the runner
};

std::ostream& operator<<(std::ostream& os, const Outcome& outcome);

// Runs `program` as set up by `launch`, waits for it (killing it when the
// timeout passes) and returns what it did. Failing to set up the run throws.
[[nodiscard]] Outcome run(const std::string& program, const Launch& launch);

// Where the tests find strace: as the build found it on PATH, or empty.
inline constexpr const char* strace = test_build::strace;

// Why strace cannot show the program's own system calls in this build, or
// nothing when it can.
[[nodiscard]] std::optional<std::string> strace_unusable();

// A write(2) call as strace -s 256 shows it: descriptor, text and result.
[[nodiscard]] std::string write_call(int fd, const std::string& text, const std::string& result);

// Runs the program this build made, through the build's emulator where it
// has one.
[[nodiscard]] Outcome run_program(const Launch& launch);

// A run of the program under strace, and its write(2) calls as write_call
// shows them. `options` go to strace; the launch's environment reaches the
// program alone.
struct TracedWrites {
    Outcome outcome;
    std::vector<std::string> writes;
};
[[nodiscard]] TracedWrites run_traced_writes(std::vector<std::string> options, Launch launch);

// The allocation shim's log of a run (alloc_fail_shim.cpp): whether the shim
// stood in front of malloc, whether main was reached and returned, and a line
// an allocation, those made while main ran also on their own.
struct ShimLog {
    bool in_front = false;
    bool main_reached = false;
    bool main_returned = false;
    std::vector<std::string> allocations;
    std::vector<std::string> in_main;
};

// `settings` with those that preload the shim and have it log to `log`.
[[nodiscard]] std::vector<std::string> with_shim(std::vector<std::string> settings,
                                                 const std::string& log);

// What the shim logged to `log`: nothing where it wrote no log.
[[nodiscard]] ShimLog read_shim_log(const std::string& log);

} // namespace test
