// SPDX-FileCopyrightText: 2026 the complex-demo authors
// SPDX-License-Identifier: MIT

// The README's picture of the complex plane, as docs/picture draws it from
// the program's operands and results: the committed files are its output,
// each point and line sits where the report's values put it, each label
// says what the report's values make of its element and sits beside it,
// nothing is hidden under a label with the picture 400 pixels wide, and its
// text reads on both its grounds.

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
#include <limits>
#include <numbers>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using picture::Box;
using picture::Point;

// The picture must read when shown this many pixels wide, as on a narrow
// page or a phone: there its text is at least this tall, a label keeps
// this far from everything else, and no farther than `nearness_shown` from
// the element it names.
constexpr double shown_width = 400;
constexpr double text_size_shown = 10;
constexpr double clearance_shown = 1.5;
constexpr double nearness_shown = 12;
// Grid lines stay this far apart there, to be seen as a grid.
constexpr double grid_spacing_shown = 8;

const picture::Picture& drawn()
{
    static const picture::Picture picture =
        picture::draw(demo::first_operand, demo::second_operand);
    return picture;
}

// The report's values, read from its text, and the operands they imply.
struct Values {
    Point x, y, sum, difference, product;
};

// The values on the report's line of `format`, found by the text before
// the format's first conversion.
Point printed(const std::string& report, std::string_view format)
{
    const std::string_view prefix = format.substr(0, format.find('%'));
    const auto start = report.find(prefix);
    Point p{std::nan(""), std::nan("")};
    if (start == std::string::npos) {
        ADD_FAILURE() << "no line of " << format << " in " << report;
        return p;
    }
    std::istringstream values(report.substr(start + prefix.size()));
    values >> p.x >> p.y;
    EXPECT_FALSE(values.fail()) << "unreadable line of " << format << " in " << report;
    return p;
}

const Values& report_values()
{
    static const Values values = [] {
        demo::Report report;
        demo::format_results(report);
        const std::string text(report.text());
        Values v;
        v.sum = printed(text, std::data(demo::add_format));
        v.difference = printed(text, std::data(demo::sub_format));
        v.product = printed(text, std::data(demo::mul_format));
        v.x = {(v.sum.x + v.difference.x) / 2, (v.sum.y + v.difference.y) / 2};
        v.y = {(v.sum.x - v.difference.x) / 2, (v.sum.y - v.difference.y) / 2};
        return v;
    }();
    return values;
}

// How the report's values are written on the picture.
const std::string minus = "\u2212";

std::string whole(double value)
{
    const std::string magnitude = std::to_string(static_cast<long>(std::abs(value)));
    return value < 0 ? minus + magnitude : magnitude;
}

std::string signed_whole(double value)
{
    return (value < 0 ? minus : std::string("+")) + whole(std::abs(value));
}

std::string complex(Point p)
{
    return whole(p.x) + (p.y < 0 ? " " + minus + " " : " + ") + whole(std::abs(p.y)) + "i";
}

double angle(Point p)
{
    return std::atan2(p.y, p.x);
}

std::string degrees(double radians)
{
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%.2f", std::abs(radians) * 180 / std::numbers::pi);
    return (radians < 0 ? minus : std::string()) + text.data() + "\u00b0";
}

std::string root(Point p)
{
    return "\u221a" + std::to_string(static_cast<long>(p.x * p.x + p.y * p.y));
}

// A straight piece of what is drawn on the page, and how far it reaches
// either side; a dot is a piece of no length.
struct Stroke {
    std::string what;
    Point from;
    Point to;
    double reach = 0;
};

// The pieces of each element of a panel, and its axes, on the page.
std::vector<Stroke> strokes_of(const picture::Panel& panel)
{
    const auto page = [&](Point p) { return picture::to_page(panel, p); };
    const auto& g = panel.grid;
    std::vector<Stroke> strokes{
        {panel.id + "-re-axis", page({g.re_min, 0}), page({g.re_max, 0}), picture::axis_width / 2},
        {panel.id + "-im-axis", page({0, g.im_min}), page({0, g.im_max}), picture::axis_width / 2},
    };
    const double half = picture::stroke_width / 2;
    for (const auto& line : panel.lines) {
        const Point from = page(line.from);
        const Point to = page(line.to);
        strokes.push_back({line.id, from, to, half});
        if (line.arrow) {
            // Its head's edges: a triangle as long and as wide as `h`, its
            // tip a fifth of that beyond the end.
            const double length = std::hypot(to.x - from.x, to.y - from.y);
            const Point u{(to.x - from.x) / length, (to.y - from.y) / length};
            const double h = picture::head_length;
            const Point tip{to.x + u.x * h * 0.2, to.y + u.y * h * 0.2};
            const Point base{to.x - u.x * h * 0.8, to.y - u.y * h * 0.8};
            const Point side{-u.y * h / 2, u.x * h / 2};
            const Point left{base.x + side.x, base.y + side.y};
            const Point right{base.x - side.x, base.y - side.y};
            strokes.push_back({line.id, tip, left, 0});
            strokes.push_back({line.id, left, right, 0});
            strokes.push_back({line.id, right, tip, 0});
        }
    }
    for (const auto& arc : panel.arcs) {
        constexpr int pieces = 90;
        const auto point = [&](int i) {
            const double a = arc.from + (arc.to - arc.from) * i / pieces;
            return page({arc.radius * std::cos(a), arc.radius * std::sin(a)});
        };
        for (int i = 0; i < pieces; ++i) {
            strokes.push_back({arc.id, point(i), point(i + 1), half});
        }
    }
    for (const auto& dot : panel.dots) {
        strokes.push_back({dot.id, page(dot.at), page(dot.at), picture::dot_radius});
    }
    return strokes;
}

std::vector<Stroke> all_strokes()
{
    std::vector<Stroke> strokes;
    for (const auto& panel : drawn().panels) {
        const auto more = strokes_of(panel);
        strokes.insert(strokes.end(), more.begin(), more.end());
    }
    return strokes;
}

double distance(Point p, const Box& b)
{
    const double dx = std::max({b.left - p.x, 0.0, p.x - b.left - b.width});
    const double dy = std::max({b.top - p.y, 0.0, p.y - b.top - b.height});
    return std::hypot(dx, dy);
}

// How far the edge of a stroke is from a box, found a quarter pixel apart
// along it.
double distance(const Stroke& stroke, const Box& box)
{
    const Point d{stroke.to.x - stroke.from.x, stroke.to.y - stroke.from.y};
    const int samples = 1 + static_cast<int>(std::hypot(d.x, d.y) * 4);
    double nearest = distance(stroke.from, box);
    for (int i = 1; i <= samples; ++i) {
        const double t = static_cast<double>(i) / samples;
        nearest =
            std::min(nearest, distance({stroke.from.x + d.x * t, stroke.from.y + d.y * t}, box));
    }
    return nearest - stroke.reach;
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
        << test_build::readme
        << " does not show the picture with its description as drawn: " << regenerate
        << ". The image line is:\n"
        << image;
}

// Every point, line and arc where the report's values put it.
TEST(Picture, ElementsSitAtReportValues)
{
    const Values& v = report_values();
    const Point o{0, 0};
    const Point sum_corner{v.x.x + v.y.x, v.x.y};
    const Point difference_corner{v.x.x - v.y.x, v.x.y};
    struct Expected {
        const char* id;
        Point from;
        Point to; // a dot's place, a line's end
    };
    const std::vector<Expected> placed{
        {"sum-x", o, v.x},
        {"sum", o, v.sum},
        {"sum-to-x", o, v.x},
        {"sum-to-sum", o, v.sum},
        {"sum-x-re", o, {v.x.x, 0}},
        {"sum-x-im", {v.x.x, 0}, v.x},
        {"sum-y-re", v.x, sum_corner},
        {"sum-y-im", sum_corner, v.sum},
        {"difference-x", o, v.x},
        {"difference", o, v.difference},
        {"difference-to-x", o, v.x},
        {"difference-to-difference", o, v.difference},
        {"difference-x-re", o, {v.x.x, 0}},
        {"difference-x-im", {v.x.x, 0}, v.x},
        {"difference-y-re", v.x, difference_corner},
        {"difference-y-im", difference_corner, v.difference},
        {"product-x", o, v.x},
        {"product-y", o, v.y},
        {"product", o, v.product},
        {"product-to-x", o, v.x},
        {"product-to-y", o, v.y},
        {"product-to-product", o, v.product},
    };
    std::vector<std::string> seen;
    for (const auto& panel : drawn().panels) {
        for (const auto& line : panel.lines) {
            // The arrows to the points end in heads, and the operands' parts
            // do not.
            EXPECT_EQ(line.arrow, line.id.find("-to-") != std::string::npos) << line.id;
            const auto want = std::find_if(placed.begin(), placed.end(),
                                           [&](const Expected& e) { return e.id == line.id; });
            ASSERT_NE(want, placed.end()) << "a line no value makes: " << line.id;
            EXPECT_TRUE(line.from.x == want->from.x && line.from.y == want->from.y &&
                        line.to.x == want->to.x && line.to.y == want->to.y)
                << line.id << " is drawn from (" << line.from.x << ", " << line.from.y << ") to ("
                << line.to.x << ", " << line.to.y << ")";
            seen.push_back(line.id);
        }
        for (const auto& dot : panel.dots) {
            const auto want = std::find_if(placed.begin(), placed.end(),
                                           [&](const Expected& e) { return e.id == dot.id; });
            ASSERT_NE(want, placed.end()) << "a dot no value makes: " << dot.id;
            EXPECT_TRUE(dot.at.x == want->to.x && dot.at.y == want->to.y)
                << dot.id << " is drawn at (" << dot.at.x << ", " << dot.at.y << ")";
            seen.push_back(dot.id);
        }
    }
    for (const auto& want : placed) {
        EXPECT_NE(std::find(seen.begin(), seen.end(), want.id), seen.end())
            << "the picture draws no " << want.id;
    }
    // The operands' angles one after the other, and the product's.
    struct Turn {
        std::string_view id;
        double from;
        double to;
    };
    const std::array<Turn, 3> turns{{{"product-arg-x", 0, angle(v.x)},
                                     {"product-arg-y", angle(v.x), angle(v.x) + angle(v.y)},
                                     {"product-arg", 0, angle(v.product)}}};
    const auto& arcs = drawn().panels.back().arcs;
    ASSERT_EQ(arcs.size(), turns.size());
    for (std::size_t i = 0; i < turns.size(); ++i) {
        const auto& [id, from, to] = turns.at(i);
        EXPECT_EQ(arcs.at(i).id, id);
        EXPECT_NEAR(arcs.at(i).from, from, 1e-12) << id;
        EXPECT_NEAR(arcs.at(i).to, to, 1e-12) << id;
    }
}

// Each label says what the report's values make of the element it names,
// and the titles and the legend say the rest: each once, and nothing else.
TEST(Picture, LabelsSayReportValues)
{
    const Values& v = report_values();
    struct Said {
        std::string names; // empty for a title or a line of the legend
        std::string text;
    };
    std::array<char, 32> length{};
    std::snprintf(length.data(), length.size(), "\u2248 %.2f",
                  std::hypot(v.product.x, v.product.y));
    std::vector<Said> expected{
        {"", "Sum: x + y = " + complex(v.sum)},
        {"", "Difference: x \u2212 y = " + complex(v.difference)},
        {"", "Product: xy = " + complex(v.product)},
        {"", "x = " + complex(v.x)},
        {"", "y = " + complex(v.y)},
        {"", "length"},
        {"", "|xy| = |x| \u00b7 |y|"},
        {"", root(v.product) + " = " + root(v.x) + " \u00b7 " + root(v.y)},
        {"", length.data()},
        {"", "angle"},
        {"", "arg xy = arg x + arg y"},
        {"", degrees(angle(v.product)) + " = " + degrees(angle(v.x)) + " + " + degrees(angle(v.y))},
        {"sum-x-re", whole(v.x.x)},
        {"sum-x-im", whole(v.x.y)},
        {"sum-y-re", signed_whole(v.y.x)},
        {"sum-y-re", "y"},
        {"sum-y-im", signed_whole(v.y.y)},
        {"sum-x", "x"},
        {"sum", complex(v.sum)},
        {"difference-x-re", whole(v.x.x)},
        {"difference-x-im", whole(v.x.y)},
        {"difference-y-re", signed_whole(-v.y.x)},
        {"difference-y-re", minus + "y"},
        {"difference-y-im", signed_whole(-v.y.y)},
        {"difference-x", "x"},
        {"difference", complex(v.difference)},
        {"product-x", "x"},
        {"product-y", "y"},
        {"product", complex(v.product)},
        {"product-arg-x", degrees(angle(v.x))},
        {"product-arg-y", "+" + degrees(angle(v.y))},
        {"product-arg", degrees(angle(v.product))},
    };
    for (const auto& label : drawn().labels) {
        const Said said{label.names, picture::text_of(label)};
        const auto want = std::find_if(expected.begin(), expected.end(), [&](const Said& s) {
            return s.names == said.names && s.text == said.text;
        });
        if (want == expected.end()) {
            ADD_FAILURE() << "a label that says what no value makes of " << said.names << ": "
                          << said.text;
        } else {
            expected.erase(want);
        }
    }
    for (const auto& [names, text] : expected) {
        ADD_FAILURE() << "no label " << text << (names.empty() ? "" : " beside " + names);
    }
}

// Each label on the page beside its element, clear of every other label and
// of all that is drawn, and large enough to read, shown 400 pixels wide.
TEST(Picture, LabelsBesideAndClearAt400px)
{
    const auto& picture = drawn();
    const double shown = shown_width / picture.width;
    const std::vector<Stroke> strokes = all_strokes();
    EXPECT_GE(picture::font_size * shown, text_size_shown);
    const auto& labels = picture.labels;
    for (auto label = labels.begin(); label != labels.end(); ++label) {
        const Box& box = label->box;
        SCOPED_TRACE(picture::text_of(*label));
        EXPECT_TRUE(box.left >= 0 && box.top >= 0 && box.left + box.width <= picture.width &&
                    box.top + box.height <= picture.height)
            << "off the page";
        double nearest = label->names.empty() ? 0 : std::numeric_limits<double>::infinity();
        for (const auto& stroke : strokes) {
            const double apart = distance(stroke, box);
            EXPECT_GE(apart * shown, clearance_shown) << "over " << stroke.what;
            if (stroke.what == label->names) {
                nearest = std::min(nearest, apart);
            }
        }
        EXPECT_LE(nearest * shown, nearness_shown) << "far from " << label->names;
        for (auto other = std::next(label); other != labels.end(); ++other) {
            const Box& b = other->box;
            const double apart =
                std::max({b.left - box.left - box.width, box.left - b.left - b.width,
                          b.top - box.top - box.height, box.top - b.top - b.height});
            EXPECT_GE(apart * shown, clearance_shown) << "over " << picture::text_of(*other);
        }
    }
}

// Each grid covers all that its panel draws, with lines far enough apart to
// be seen, and the panels stay apart on the page.
TEST(Picture, GridsCoverTheirPanels)
{
    const auto& picture = drawn();
    const double shown = shown_width / picture.width;
    std::vector<Box> grids;
    for (const auto& panel : picture.panels) {
        SCOPED_TRACE(panel.id);
        const auto& g = panel.grid;
        EXPECT_GE(g.step * panel.scale * shown, grid_spacing_shown);
        const Point top_left = picture::to_page(panel, {g.re_min, g.im_max});
        const Point bottom_right = picture::to_page(panel, {g.re_max, g.im_min});
        const Box grid{top_left.x, top_left.y, bottom_right.x - top_left.x,
                       bottom_right.y - top_left.y};
        // Everything drawn, to the edge of its stroke, inside the grid.
        for (const auto& stroke : strokes_of(panel)) {
            if (stroke.what.find("axis") != std::string::npos) {
                continue;
            }
            for (const Point p : {stroke.from, stroke.to}) {
                EXPECT_TRUE(
                    p.x - stroke.reach > grid.left && p.x + stroke.reach < grid.left + grid.width &&
                    p.y - stroke.reach > grid.top && p.y + stroke.reach < grid.top + grid.height)
                    << stroke.what << " at (" << p.x << ", " << p.y << ") on the page is off "
                    << "the grid";
            }
        }
        EXPECT_TRUE(grid.left >= 0 && grid.top >= 0 && grid.left + grid.width <= picture.width &&
                    grid.top + grid.height <= picture.height)
            << "off the page";
        for (const Box& other : grids) {
            EXPECT_TRUE(grid.left >= other.left + other.width ||
                        other.left >= grid.left + grid.width ||
                        grid.top >= other.top + other.height || other.top >= grid.top + grid.height)
                << "over another panel";
        }
        grids.push_back(grid);
    }
}

// WCAG's relative luminance of a colour written #rrggbb.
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

// Every run of text at least WCAG AA's 4.5:1 against its ground, on the
// white page and on the dark one.
TEST(Picture, TextContrastOnBothGrounds)
{
    for (const auto& label : drawn().labels) {
        for (const auto& span : label.spans) {
            EXPECT_GE(contrast(span.colour.light, picture::ground.light), 4.5) << span.text;
            EXPECT_GE(contrast(span.colour.dark, picture::ground.dark), 4.5) << span.text;
        }
    }
}

} // namespace
