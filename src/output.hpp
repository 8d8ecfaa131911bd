// SPDX-FileCopyrightText: 2026 the complex-demo authors
// SPDX-License-Identifier: MIT

#pragma once

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <string_view>

// Writing to a descriptor: the loop that delivers a whole text, the same on
// every platform, and the platform's own single write beneath it
// (output_posix.cpp, output_windows.cpp).

namespace demo {

// Standard output is a text stream, whose lines end the platform's way.
#ifdef _WIN32
inline constexpr std::string_view line_ending = "\r\n";
#else
inline constexpr std::string_view line_ending = "\n";
#endif

// What one write did: the bytes it took, or why it took none.
struct Attempt {
    std::size_t written = 0;
    int error = 0; // an errno value; 0 when the write succeeded
};

// Delivers the whole of `text` through `write_some`, which is called with
// what is still to be written and makes one write of it. A short write is
// continued, and a write a signal interrupted before it wrote anything
// (EINTR) is made again. A write that fails ends the delivery, and so does
// one that takes nothing, which would otherwise be retried for ever: like
// coreutils, it counts as a full device. Returns 0 when everything was
// written, otherwise the cause.
template <typename WriteSome>
[[nodiscard]] int write_all(std::string_view text, WriteSome write_some) noexcept
{
    while (!text.empty()) {
        const Attempt attempt = write_some(text);
        if (attempt.error == EINTR) {
            continue;
        }
        if (attempt.error != 0) {
            return attempt.error;
        }
        if (attempt.written == 0) {
            return ENOSPC;
        }
        text.remove_prefix(std::min(attempt.written, text.size()));
    }
    return 0;
}

// One write of `text` to `descriptor`, by the platform's own call.
[[nodiscard]] Attempt write_some(int descriptor, std::string_view text) noexcept;

// Closes `descriptor`. Returns 0, or the cause of a failure as an errno value.
[[nodiscard]] int close_descriptor(int descriptor) noexcept;

#ifdef _WIN32
// The errno value that names a Windows error (GetLastError) truly, where the
// C library would report most of them as EINVAL.
[[nodiscard]] int errno_from_windows(unsigned long code) noexcept;
#endif

} // namespace demo
