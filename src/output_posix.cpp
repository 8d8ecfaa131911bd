// SPDX-FileCopyrightText: 2026 the complex-demo authors
// SPDX-License-Identifier: MIT

// Writing to a descriptor on POSIX systems: write(2) and close(2) as they are.

#include "output.hpp"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <limits>

#include <unistd.h>

namespace demo {

Attempt write_some(int descriptor, std::string_view text) noexcept
{
    // A write larger than ssize_t can count is left to the next attempt.
    const std::size_t size =
        std::min(text.size(), static_cast<std::size_t>(std::numeric_limits<ssize_t>::max()));
    const ssize_t written = ::write(descriptor, text.data(), size);
    if (written < 0) {
        return {.written = 0, .error = errno};
    }
    return {.written = static_cast<std::size_t>(written), .error = 0};
}

int close_descriptor(int descriptor) noexcept
{
    return ::close(descriptor) == 0 ? 0 : errno;
}

} // namespace demo
