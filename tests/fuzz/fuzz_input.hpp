// SPDX-FileCopyrightText: 2026 the complex-demo authors
// SPDX-License-Identifier: MIT

#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

// What the fuzz targets share: the fuzzer's input read as a stream of
// choices, and the check that stops the run on a broken promise.

namespace fuzz {

// The fuzzer's input, read front to back. Once it is used up every further
// choice is 0, so any input, however short, decodes to a whole run.
class Input {
public:
    explicit Input(std::span<const std::uint8_t> bytes) noexcept : bytes_(bytes) {}

    [[nodiscard]] bool empty() const noexcept { return bytes_.empty(); }

    [[nodiscard]] std::uint8_t byte() noexcept
    {
        if (bytes_.empty()) {
            return 0;
        }
        const std::uint8_t first = bytes_.front();
        bytes_ = bytes_.subspan(1);
        return first;
    }

    // Two bytes, the first the low one.
    [[nodiscard]] std::size_t number() noexcept
    {
        const std::size_t low = byte();
        return low | (std::size_t{byte()} << 8U);
    }

    // The next `count` bytes, or as many as are left.
    [[nodiscard]] std::span<const std::uint8_t> bytes(std::size_t count) noexcept
    {
        const std::span<const std::uint8_t> taken = bytes_.first(std::min(count, bytes_.size()));
        bytes_ = bytes_.subspan(taken.size());
        return taken;
    }

private:
    std::span<const std::uint8_t> bytes_;
};

// Stops the run, so that the fuzzer keeps the input, when a promise does not
// hold.
inline void require(bool held, const char* promise) noexcept
{
    if (!held) {
        std::fprintf(stderr, "broken promise: %s\n", promise);
        std::abort();
    }
}

} // namespace fuzz
