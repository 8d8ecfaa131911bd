// SPDX-FileCopyrightText: 2026 the complex-demo authors
// SPDX-License-Identifier: MIT

// Writing to a descriptor on POSIX systems: write(2) and close(2) as they are.

#include "output.hpp"

#include <cerrno>

#include <unistd.h>

namespace demo {

Attempt write_some(int descriptor, std::string_view text) noexcept
{
    const ssize_t written = ::write(descriptor, text.data(), text.size());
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
