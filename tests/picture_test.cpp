// SPDX-FileCopyrightText: 2026 the complex-demo authors
// SPDX-License-Identifier: MIT

// The README's picture of the complex plane, as docs/picture draws it: the
// committed files are its output, each line and arc sits where the
// program's values put it, each label says what those values make of its
// element and sits beside it, legible and clear of everything else with the
// picture 400 pixels wide, and its text reads on both its grounds.

#include "picture.hpp"
#include "report.hpp"
#include "test_build.hpp"

#include "files.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

namespace {

using picture::Point;

// Shown this many pixels wide, as on a phone, the picture's text is at
// least this tall, a label keeps this far from everything else and no
// farther than `nearness_shown` from what it names, and grid lines stay
// far enough apart to be seen as a grid.
constexpr double shown_width = 400;
constexpr double text_size_shown = 10;
constexpr double clearance_shown = 1.5;
constexpr double nearness_shown = 12;
constexpr double grid_spacing_shown = 8;

const demo::Complex x = demo::first_operand;
const demo::Complex y = demo::second_operand;

const picture::Picture& drawn()
{
    static const picture::Picture picture = picture::draw(x, y);
    return picture;
}

// How the values are written on the picture: whole numbers with a true
// minus sign, angles in degrees to two places, lengths as square roots.
const std::string minus = "\u2212";

std::string whole(double value, std::string_view plus = "")
{
    return (value < 0 ? minus : std::string(plus)) + std::to_string(std::lround(std::abs(value)));
}

std::string text(demo::Complex c)
{
    return whole(c.re) + (c.im < 0 ? " " + minus + " " : " + ") + whole(std::abs(c.im)) + "i";
}

double angle(demo::Complex c)
{
    return std::atan2(c.im, c.re);
}

std::string degrees(double radians)
{
    std::array<char, 32> out{};
    std::snprintf(out.data(), out.size(), "%.2f", std::abs(radians) * 180 / std::numbers::pi);
    return (radians < 0 ? minus : std::string()) + out.data() + "\u00b0";
}

std::string root(demo::Complex c)
{
    return "\u221a" + std::to_string(std::lround(c.re * c.re + c.im * c.im));
}

// A point of what is drawn on the page, and how far its ink reaches.
struct Ink {
    std::string what;
    Point at;
    double reach = 0;
};

// Points a quarter pixel apart along a straight piece on the page.
void sample(std::vector<Ink>& ink, const std::string& what, Point from, Point to, double reach)
{
    const int n = 1 + static_cast<int>(std::hypot(to.x - from.x, to.y - from.y) * 4);
    for (int i = 0; i <= n; ++i) {
        const double t = static_cast<double>(i) / n;
        ink.push_back({what, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}, reach});
    }
}

// All that a panel draws, its axes but not its grid: its lines, with their
// heads' edges and dots, and its arcs.
std::vector<Ink> ink_of(const picture::Panel& panel)
{
    const auto page = [&](Point p) { return picture::to_page(panel, p); };
    std::vector<Ink> ink;
    sample(ink, "axis", page({panel.low.x, 0}), page({panel.high.x, 0}), 0.8);
    sample(ink, "axis", page({0, panel.low.y}), page({0, panel.high.y}), 0.8);
    const double half = picture::stroke_width / 2;
    for (const auto& line : panel.lines) {
        const Point from = page(line.from);
        const Point to = page(line.to);
        sample(ink, line.id, from, to, half);
        if (line.arrow) {
            ink.push_back({line.id, to, picture::dot_radius});
            const double h = picture::head_length;
            const double length = std::hypot(to.x - from.x, to.y - from.y);
            const Point u{(to.x - from.x) / length, (to.y - from.y) / length};
            const Point tip{to.x + u.x * h * 0.2, to.y + u.y * h * 0.2};
            const Point base{to.x - u.x * h * 0.8, to.y - u.y * h * 0.8};
            const Point l{base.x - u.y * h / 2, base.y + u.x * h / 2};
            const Point r{base.x + u.y * h / 2, base.y - u.x * h / 2};
            sample(ink, line.id, tip, l, 0);
            sample(ink, line.id, l, r, 0);
            sample(ink, line.id, r, tip, 0);
        }
    }
    for (const auto& arc : panel.arcs) {
        constexpr int pieces = 90;
        const auto point = [&](int i) {
            const double a = arc.from + (arc.to - arc.from) * i / pieces;
            return page({arc.radius * std::cos(a), arc.radius * std::sin(a)});
        };
        for (int i = 0; i < pieces; ++i) {
            sample(ink, arc.id, point(i), point(i + 1), half);
        }
    }
    return ink;
}

// How far a point is from a label's box, on the page.
double distance(Point p, const picture::Label& label)
{
    const double dx = std::max({label.at.x - p.x, 0.0, p.x - label.at.x - label.width});
    const double dy = std::max({label.at.y - p.y, 0.0, p.y - label.at.y - picture::font_size});
    return std::hypot(dx, dy);
}

// The committed picture and the README's description of it are what the
// program's values draw now.
TEST(Picture, CommittedFilesUpToDate)
{
    constexpr std::string_view regenerate =
        "draw it afresh with `cmake --build --preset test --target picture` and commit it";
    EXPECT_EQ(test::read_file(test_build::picture), picture::svg(drawn()))
        << test_build::picture << " is not what docs/picture draws: " << regenerate;
    const std::string image = picture::readme_image(drawn(), "docs/complex-plane.svg");
    EXPECT_NE(test::read_file(test_build::readme).find(image), std::string::npos)
        << test_build::readme << " does not show the picture as drawn: " << regenerate
        << ". The image line is:\n"
        << image;
}

// Every line and arc where the program's values put it; only the arrows to
// the points end in heads.
TEST(Picture, ElementsSitAtReportValues)
{
    const demo::Complex o{0, 0};
    const demo::Complex sum = demo::add(x, y);
    const demo::Complex difference = demo::sub(x, y);
    const demo::Complex product = demo::mul(x, y);
    struct Expected {
        std::string id;
        demo::Complex from;
        demo::Complex to;
    };
    std::vector<Expected> expected{
        {"product-to-x", o, x},
        {"product-to-y", o, y},
        {"product-to-product", o, product},
    };
    for (const auto& [id, result] : {std::pair{"sum", sum}, std::pair{"difference", difference}}) {
        const std::string name = id;
        std::string result_id = name;
        result_id.append("-to-").append(name);
        const demo::Complex corner{result.re, x.im};
        expected.insert(expected.end(), {{name + "-to-x", o, x},
                                         {result_id, o, result},
                                         {name + "-x-re", o, {x.re, 0}},
                                         {name + "-x-im", {x.re, 0}, x},
                                         {name + "-y-re", x, corner},
                                         {name + "-y-im", corner, result}});
    }
    for (const auto& panel : drawn().panels) {
        for (const auto& line : panel.lines) {
            EXPECT_EQ(line.arrow, line.id.find("-to-") != std::string::npos) << line.id;
            const auto want = std::find_if(expected.begin(), expected.end(), [&](const auto& e) {
                return e.id == line.id && e.from.re == line.from.x && e.from.im == line.from.y &&
                       e.to.re == line.to.x && e.to.im == line.to.y;
            });
            if (want == expected.end()) {
                ADD_FAILURE() << line.id << " drawn from (" << line.from.x << ", " << line.from.y
                              << ") to (" << line.to.x << ", " << line.to.y << ")";
            } else {
                expected.erase(want);
            }
        }
    }
    for (const auto& missing : expected) {
        ADD_FAILURE() << "the picture draws no " << missing.id << " where it belongs";
    }
    // The operands' angles one after the other, and the product's.
    const std::array<std::array<double, 2>, 3> turns{
        {{0, angle(x)}, {angle(x), angle(x) + angle(y)}, {0, angle(product)}}};
    const auto& arcs = drawn().panels.back().arcs;
    ASSERT_EQ(arcs.size(), turns.size());
    for (std::size_t i = 0; i < turns.size(); ++i) {
        EXPECT_NEAR(arcs.at(i).from, turns.at(i)[0], 1e-12) << arcs.at(i).id;
        EXPECT_NEAR(arcs.at(i).to, turns.at(i)[1], 1e-12) << arcs.at(i).id;
    }
}

// Each label says what the values make of the element it names, and the
// titles and the legend say the rest: each once, and nothing else.
TEST(Picture, LabelsSayReportValues)
{
    const demo::Complex product = demo::mul(x, y);
    std::array<char, 32> length{};
    std::snprintf(length.data(), length.size(), "\u2248 %.2f", std::hypot(product.re, product.im));
    std::vector<std::pair<std::string, std::string>> expected{
        {"", "Sum: x + y = " + text(demo::add(x, y))},
        {"", "Difference: x \u2212 y = " + text(demo::sub(x, y))},
        {"", "Product: xy = " + text(product)},
        {"", "x = " + text(x)},
        {"", "y = " + text(y)},
        {"", "length"},
        {"", "|xy| = |x| \u00b7 |y|"},
        {"", root(product) + " = " + root(x) + " \u00b7 " + root(y)},
        {"", length.data()},
        {"", "angle"},
        {"", "arg xy = arg x + arg y"},
        {"", degrees(angle(product)) + " = " + degrees(angle(x)) + " + " + degrees(angle(y))},
        {"product-to-x", "x"},
        {"product-to-y", "y"},
        {"product-to-product", text(product)},
        {"product-arg-x", degrees(angle(x))},
        {"product-arg-y", std::string("+").append(degrees(angle(y)))},
        {"product-arg", degrees(angle(product))},
    };
    for (const auto& [id, sign] : {std::pair{"sum", 1.0}, std::pair{"difference", -1.0}}) {
        const std::string name = id;
        std::string result_id = name;
        result_id.append("-to-").append(name);
        expected.insert(expected.end(),
                        {{name + "-x-re", whole(x.re)},
                         {name + "-x-im", whole(x.im)},
                         {name + "-y-re", whole(sign * y.re, "+")},
                         {name + "-y-re", sign < 0 ? minus + "y" : "y"},
                         {name + "-y-im", whole(sign * y.im, "+")},
                         {name + "-to-x", "x"},
                         {result_id, text({x.re + sign * y.re, x.im + sign * y.im})}});
    }
    for (const auto& label : drawn().labels) {
        const auto want =
            std::find(expected.begin(), expected.end(), std::pair{label.names, label.text});
        if (want == expected.end()) {
            ADD_FAILURE() << "a label no value makes beside '" << label.names
                          << "': " << label.text;
        } else {
            expected.erase(want);
        }
    }
    for (const auto& [names, said] : expected) {
        ADD_FAILURE() << "no label " << said << " beside '" << names << "'";
    }
}

// Each label on the page beside what it names, clear of every other label
// and of all that is drawn, and large enough to read, shown 400 pixels wide.
TEST(Picture, LabelsBesideAndClearAt400px)
{
    const auto& picture = drawn();
    const double shown = shown_width / picture.width;
    EXPECT_GE(picture::font_size * shown, text_size_shown);
    std::vector<Ink> ink;
    for (const auto& panel : picture.panels) {
        const auto more = ink_of(panel);
        ink.insert(ink.end(), more.begin(), more.end());
    }
    const auto& labels = picture.labels;
    for (auto label = labels.begin(); label != labels.end(); ++label) {
        SCOPED_TRACE(label->text);
        EXPECT_TRUE(label->at.x >= 0 && label->at.y >= 0 &&
                    label->at.x + label->width <= picture.width &&
                    label->at.y + picture::font_size <= picture.height)
            << "off the page";
        double nearest = label->names.empty() ? 0 : 1e9;
        for (const auto& point : ink) {
            const double apart = distance(point.at, *label) - point.reach;
            EXPECT_GE(apart * shown, clearance_shown) << "over " << point.what;
            if (point.what == label->names) {
                nearest = std::min(nearest, apart);
            }
        }
        EXPECT_LE(nearest * shown, nearness_shown) << "far from " << label->names;
        for (auto other = std::next(label); other != labels.end(); ++other) {
            const double apart = std::max({other->at.x - label->at.x - label->width,
                                           label->at.x - other->at.x - other->width,
                                           other->at.y - label->at.y - picture::font_size,
                                           label->at.y - other->at.y - picture::font_size});
            EXPECT_GE(apart * shown, clearance_shown) << "over " << other->text;
        }
    }
}

// Each grid covers all that its panel draws, with lines far enough apart to
// be seen.
TEST(Picture, GridsCoverTheirPanels)
{
    const double shown = shown_width / drawn().width;
    for (const auto& panel : drawn().panels) {
        SCOPED_TRACE(panel.id);
        EXPECT_GE(panel.step * panel.scale * shown, grid_spacing_shown);
        const Point top_left = picture::to_page(panel, {panel.low.x, panel.high.y});
        const Point bottom_right = picture::to_page(panel, {panel.high.x, panel.low.y});
        for (const auto& point : ink_of(panel)) {
            const Point p = point.at;
            const double r = point.what == "axis" ? 0 : point.reach;
            EXPECT_TRUE(p.x - r >= top_left.x && p.x + r <= bottom_right.x &&
                        p.y - r >= top_left.y && p.y + r <= bottom_right.y)
                << point.what << " at (" << p.x << ", " << p.y << ") is off the grid";
        }
    }
}

// WCAG's relative luminance of a colour written #rrggbb, and the contrast
// of two.
double luminance(std::string_view colour)
{
    std::array<double, 3> linear{};
    for (std::size_t i = 0; i < linear.size(); ++i) {
        const double c = std::stoi(std::string(colour.substr(1 + 2 * i, 2)), nullptr, 16) / 255.0;
        linear.at(i) = c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    }
    return 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2];
}

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): the ratio is the same either way
double contrast(std::string_view a, std::string_view b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Every label at least WCAG AA's 4.5:1 against its ground, on the white
// page and on the dark one.
TEST(Picture, TextContrastOnBothGrounds)
{
    for (const auto& label : drawn().labels) {
        EXPECT_GE(contrast(label.colour.light, picture::ground.light), 4.5) << label.text;
        EXPECT_GE(contrast(label.colour.dark, picture::ground.dark), 4.5) << label.text;
    }
}

} // namespace
