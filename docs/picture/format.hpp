// SPDX-FileCopyrightText: 2026 the complex-demo authors
// SPDX-License-Identifier: MIT

#pragma once

#include <array>
#include <charconv>
#include <cmath>
#include <memory>
#include <string>

// Numbers as the picture writes them, the same in every locale.

namespace picture {

// `value` rounded to `decimals` places and written in as few digits as that
// needs: "2", "-12.5", "2.496"; never "-0".
template <int decimals> [[nodiscard]] std::string number(double value)
{
    const double places = std::pow(10.0, decimals);
    double rounded = std::round(value * places) / places;
    if (rounded == 0) {
        rounded = 0;
    }
    std::array<char, 32> text{};
    const auto written = std::to_chars(text.data(), std::to_address(text.end()), rounded);
    return {text.data(), written.ptr};
}

// `value` with exactly `decimals` places: "56.31".
template <int decimals> [[nodiscard]] std::string fixed(double value)
{
    std::array<char, 64> text{};
    const auto written = std::to_chars(text.data(), std::to_address(text.end()), value,
                                       std::chars_format::fixed, decimals);
    return {text.data(), written.ptr};
}

} // namespace picture
