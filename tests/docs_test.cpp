// SPDX-FileCopyrightText: 2026 the complex-demo authors
// SPDX-License-Identifier: MIT

// What the pages show of the program's values, held to the program: the
// README's example is what a run prints, the operands the README and the man
// page name are the program's own, and the design page's worked table and
// its lengths and angles are the arithmetic on them. Each failure names the
// file to change and what it must say.

#include "complex.hpp"
#include "files.hpp"
#include "process.hpp"
#include "report.hpp"
#include "test_build.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

namespace {

using test::flat;

// A part as the pages write it: up to 15 significant digits, no trailing
// zeros, with `minus` for its sign.
std::string number(double value, const std::string& minus)
{
    std::array<char, 32> text{};
    const int length = std::snprintf(text.data(), text.size(), "%.15g", std::fabs(value));
    return (std::signbit(value) ? minus : "") +
           std::string(text.data(), static_cast<std::size_t>(length));
}

// "a + bi" or "a − bi".
std::string complex_number(demo::Complex value, const std::string& minus)
{
    return number(value.re, minus) + (std::signbit(value.im) ? " " + minus + " " : " + ") +
           number(std::fabs(value.im), minus) + "i";
}

// Two decimals, as the pages give lengths and angles.
std::string two_decimals(double value)
{
    std::array<char, 32> text{};
    const int length = std::snprintf(text.data(), text.size(), "%.2f", value);
    return {text.data(), static_cast<std::size_t>(length)};
}

double degrees(demo::Complex value)
{
    return std::atan2(value.im, value.re) * 180.0 / std::numbers::pi;
}

// The man page's text as a reader sees it, roughly: requests dropped, the
// words of .I and .B kept, \- as a minus, lines run together.
std::string man_page_text()
{
    std::string text;
    for (const auto& line : test::read_lines(test_build::man_page)) {
        std::string shown = line;
        if (line.starts_with(".I ") || line.starts_with(".B ")) {
            shown = line.substr(3);
        } else if (line.starts_with('.')) {
            continue;
        }
        for (auto at = shown.find("\\-"); at != std::string::npos; at = shown.find("\\-", at)) {
            shown.erase(at, 1);
        }
        text += shown + ' ';
    }
    return flat(text);
}

// The README's example: the block that starts with the command, which is
// what a run prints.
TEST(Docs, ReadmeExampleIsWhatARunPrints)
{
    const std::string readme = test::read_file(test_build::readme);
    const std::string opening = "```\n$ complex-demo\n";
    const auto start = readme.find(opening);
    ASSERT_NE(start, std::string::npos) << "README.md has no example starting " << opening;
    const auto body = start + opening.size();
    const std::string example = readme.substr(body, readme.find("```", body) - body);
    const test::Outcome run = test::run_program({});
    ASSERT_EQ(run.exit_status, 0) << run;
    EXPECT_TRUE(example == run.out) << "README.md's example output, now:\n"
                                    << example << "must be what the program prints:\n"
                                    << run.out;
}

// A newcomer meets the install line and the two commands before the
// picture, which is tall enough to push them off the first screen.
TEST(Docs, ReadmeCommandsBeforeThePicture)
{
    const std::string readme = test::read_file(test_build::readme);
    const auto picture = readme.find("![");
    for (const char* command : {"apt-get install ", "cmake --workflow --preset release",
                                "cmake --workflow --preset test"}) {
        const auto at = readme.find(command);
        EXPECT_NE(at, std::string::npos) << "README.md has no " << command;
        EXPECT_LT(at, picture) << "README.md must show " << command << " above its picture";
    }
}

// Where the pages name the two operands, they are the program's.
TEST(Docs, OperandsAreTheProgramsOwn)
{
    const std::string x = complex_number(demo::first_operand, "-");
    const std::string y = complex_number(demo::second_operand, "-");
    struct Page {
        const char* file;
        std::string text;
        std::string says;
    };
    const std::vector<Page> pages = {
        {"README.md", flat(test::read_file(test_build::readme)), "*x* = " + x + " and *y* = " + y},
        {"docs/complex-demo.1.in", man_page_text(), "x = " + x + " and y = " + y},
    };
    for (const auto& [file, text, says] : pages) {
        EXPECT_NE(text.find(says), std::string::npos)
            << file << " must name the program's operands (src/report.hpp) as: " << says;
    }
}

// The design page works the three operations out on the operands, and
// gives the product's length and angle from theirs.
TEST(Docs, DesignPageWorksOutTheResults)
{
    const demo::Complex x = demo::first_operand;
    const demo::Complex y = demo::second_operand;
    const std::string m = "\u2212";
    const auto n = [&m](double value) { return number(value, m); };
    const demo::Complex product = demo::mul(x, y);
    const auto squared_length = [](demo::Complex v) { return v.re * v.re + v.im * v.im; };
    const std::vector<std::string> says = {
        "| `add(x, y)` | (a + c) + (b + d)i | (" + n(x.re) + " + " + n(y.re) + ") + (" + n(x.im) +
            " + " + n(y.im) + ")i = " + complex_number(demo::add(x, y), m) + " |",
        "| `sub(x, y)` | (a " + m + " c) + (b " + m + " d)i | (" + n(x.re) + " " + m + " " +
            n(y.re) + ") + (" + n(x.im) + " " + m + " " + n(y.im) +
            ")i = " + complex_number(demo::sub(x, y), m) + " |",
        "| `mul(x, y)` | (ac " + m + " bd) + (bc + ad)i | (" + n(x.re * y.re) + " " + m + " " +
            n(x.im * y.im) + ") + (" + n(x.im * y.re) + " + " + n(x.re * y.im) +
            ")i = " + complex_number(product, m) + " |",
        "\u221a" + n(squared_length(x)) + " \u00b7 \u221a" + n(squared_length(y)) + " = \u221a" +
            n(squared_length(product)) + " \u2248 " +
            two_decimals(std::hypot(product.re, product.im)),
        two_decimals(degrees(x)) + "\u00b0 + " + two_decimals(degrees(y)) +
            "\u00b0 = " + two_decimals(degrees(product)) + "\u00b0",
    };
    const std::string page = flat(test::read_file(test_build::design));
    for (const auto& line : says) {
        EXPECT_NE(page.find(line), std::string::npos)
            << "docs/design.md must say, from the program's operands (src/report.hpp): " << line;
    }
}

} // namespace
