// SPDX-FileCopyrightText: 2026 the complex-demo authors
// SPDX-License-Identifier: MIT

// The README's picture of the complex plane, as docs/picture draws it from
// the program's operands and results: the committed files are its output,
// each point and line sits where the report's values put it, each label
// says what the report's values make of its element and sits beside it,
// and nothing is hidden under a label with the picture 400 pixels wide.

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
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using picture::Box;
using picture::Point;

// How to draw the picture afresh, as every failure to match it says.
constexpr std::string_view regenerate =
    "draw it afresh with `cmake --build --preset test --target picture` and commit it";

// The picture must read when shown this many pixels wide, as on a narrow
// page or a phone: at that width a label keeps this far from everything
// else.
constexpr double shown_width = 400;
constexpr double clearance_shown = 1.5;
// ... and no farther than this from the element it names.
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
    return (value < 0 ? minus : std::string("+")) +
           std::to_string(static_cast<long>(std::abs(value)));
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

// What the picture draws, found by id, on the page.
struct Found {
    const picture::Panel* panel = nullptr;
    const picture::Line* line = nullptr;
    const picture::Arc* arc = nullptr;
    const picture::Dot* dot = nullptr;
};

Found element(std::string_view id)
{
    Found found;
    for (const auto& panel : drawn().panels) {
        for (const auto& line : panel.lines) {
            if (line.id == id) {
                found = {&panel, &line, nullptr, nullptr};
            }
        }
        for (const auto& arc : panel.arcs) {
            if (arc.id == id) {
                found = {&panel, nullptr, &arc, nullptr};
            }
        }
        for (const auto& dot : panel.dots) {
            if (dot.id == id) {
                found = {&panel, nullptr, nullptr, &dot};
            }
        }
    }
    return found;
}

// The page's geometry, worked out here rather than taken from the layout.
double distance(Point p, Box b)
{
    const double dx = std::max({b.left - p.x, 0.0, p.x - b.left - b.width});
    const double dy = std::max({b.top - p.y, 0.0, p.y - b.top - b.height});
    return std::hypot(dx, dy);
}

double distance(Point p, Point a, Point b)
{
    const Point ab{b.x - a.x, b.y - a.y};
    const double squared = ab.x * ab.x + ab.y * ab.y;
    const double t =
        squared == 0 ? 0
                     : std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / squared, 0.0, 1.0);
    return std::hypot(p.x - a.x - t * ab.x, p.y - a.y - t * ab.y);
}

// Whether the segment from a to b passes through the box (Liang-Barsky).
bool crosses(Point a, Point b, Box box)
{
    double enter = 0;
    double leave = 1;
    const Point d{b.x - a.x, b.y - a.y};
    const std::array<std::array<double, 2>, 4> edges{{{-d.x, a.x - box.left},
                                                      {d.x, box.left + box.width - a.x},
                                                      {-d.y, a.y - box.top},
                                                      {d.y, box.top + box.height - a.y}}};
    for (const auto& [p, q] : edges) {
        if (p == 0) {
            if (q < 0) {
                return false;
            }
        } else if (p < 0) {
            enter = std::max(enter, q / p);
        } else {
            leave = std::min(leave, q / p);
        }
    }
    return enter <= leave;
}

double distance(Point a, Point b, Box box)
{
    if (crosses(a, b, box)) {
        return 0;
    }
    double nearest = std::min(distance(a, box), distance(b, box));
    for (const Point corner : {Point{box.left, box.top}, Point{box.left + box.width, box.top},
                               Point{box.left, box.top + box.height},
                               Point{box.left + box.width, box.top + box.height}}) {
        nearest = std::min(nearest, distance(corner, a, b));
    }
    return nearest;
}

// Something drawn that a label must not cover: a straight piece and how far
// it reaches either side, on the page.
struct Stroke {
    std::string what;
    Point from;
    Point to;
    double reach = 0;
};

std::vector<Point> arc_points(const picture::Panel& panel, const picture::Arc& arc)
{
    std::vector<Point> points;
    constexpr int pieces = 90;
    for (int i = 0; i <= pieces; ++i) {
        const double a = arc.from + (arc.to - arc.from) * i / pieces;
        points.push_back(
            picture::to_page(panel, {arc.radius * std::cos(a), arc.radius * std::sin(a)}));
    }
    return points;
}

std::vector<Stroke> strokes_of(const picture::Panel& panel)
{
    std::vector<Stroke> strokes;
    const auto& g = panel.grid;
    strokes.push_back({panel.id + " real axis", picture::to_page(panel, {g.re_min, 0}),
                       picture::to_page(panel, {g.re_max, 0}), 1});
    strokes.push_back({panel.id + " imaginary axis", picture::to_page(panel, {0, g.im_min}),
                       picture::to_page(panel, {0, g.im_max}), 1});
    for (const auto& line : panel.lines) {
        const Point from = picture::to_page(panel, line.from);
        const Point to = picture::to_page(panel, line.to);
        strokes.push_back({line.id, from, to, line.width / 2});
        if (line.head > 0) {
            // The head: a triangle as long as `head` and half as wide, its
            // tip a fifth of that beyond the end, as the marker draws it.
            const double length = std::hypot(to.x - from.x, to.y - from.y);
            const Point u{(to.x - from.x) / length, (to.y - from.y) / length};
            const Point n{-u.y, u.x};
            const double h = line.head;
            const Point tip{to.x + u.x * h * 0.2, to.y + u.y * h * 0.2};
            const Point base{to.x - u.x * h * 0.8, to.y - u.y * h * 0.8};
            const Point left{base.x + n.x * h / 2, base.y + n.y * h / 2};
            const Point right{base.x - n.x * h / 2, base.y - n.y * h / 2};
            for (const auto& [a, b] :
                 {std::pair{tip, left}, std::pair{left, right}, std::pair{right, tip}}) {
                strokes.push_back({line.id + " head", a, b, 0});
            }
        }
    }
    for (const auto& arc : panel.arcs) {
        const auto points = arc_points(panel, arc);
        for (std::size_t i = 1; i < points.size(); ++i) {
            strokes.push_back({arc.id, points[i - 1], points[i], arc.width / 2});
        }
    }
    for (const auto& dot : panel.dots) {
        strokes.push_back(
            {dot.id, picture::to_page(panel, dot.at), picture::to_page(panel, dot.at), dot.radius});
    }
    return strokes;
}

// Where the first difference between two texts is, line by line.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): both are named at the call
std::string first_difference(const std::string& want, const std::string& have)
{
    std::istringstream a(want);
    std::istringstream b(have);
    std::string line_a;
    std::string line_b;
    for (int n = 1;; ++n) {
        const bool more_a = static_cast<bool>(std::getline(a, line_a));
        const bool more_b = static_cast<bool>(std::getline(b, line_b));
        if (!more_a && !more_b) {
            return "";
        }
        if (!more_a || !more_b || line_a != line_b) {
            std::string where = "first difference at line " + std::to_string(n);
            where += ":\n  drawn:     " + line_a;
            where += "\n  committed: " + line_b;
            return where;
        }
    }
}

// The committed picture and the README's description of it are what the
// program's values draw now.
TEST(Picture, CommittedFilesUpToDate)
{
    const std::string svg = picture::svg(drawn());
    const std::string committed = test::read_file(test_build::picture);
    EXPECT_TRUE(svg == committed) << test_build::picture << " is not what docs/picture draws from "
                                  << "the program's values: " << regenerate << ".\n"
                                  << first_difference(svg, committed);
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
        {"sum-y-re", v.x, {v.x.x + v.y.x, v.x.y}},
        {"sum-y-im", {v.x.x + v.y.x, v.x.y}, v.sum},
        {"difference-x", o, v.x},
        {"difference", o, v.difference},
        {"difference-to-x", o, v.x},
        {"difference-to-difference", o, v.difference},
        {"difference-x-re", o, {v.x.x, 0}},
        {"difference-x-im", {v.x.x, 0}, v.x},
        {"difference-y-re", v.x, {v.x.x - v.y.x, v.x.y}},
        {"difference-y-im", {v.x.x - v.y.x, v.x.y}, v.difference},
        {"product-x", o, v.x},
        {"product-y", o, v.y},
        {"product", o, v.product},
        {"product-to-x", o, v.x},
        {"product-to-y", o, v.y},
        {"product-to-product", o, v.product},
    };
    for (const auto& [id, from, to] : placed) {
        SCOPED_TRACE(id);
        const Found found = element(id);
        if (found.dot != nullptr) {
            EXPECT_EQ(found.dot->at.x, to.x);
            EXPECT_EQ(found.dot->at.y, to.y);
        } else if (found.line != nullptr) {
            EXPECT_EQ(found.line->from.x, from.x);
            EXPECT_EQ(found.line->from.y, from.y);
            EXPECT_EQ(found.line->to.x, to.x);
            EXPECT_EQ(found.line->to.y, to.y);
        } else {
            ADD_FAILURE() << "the picture draws no " << id;
        }
    }
    // The arrows to the results end in heads, and the operands' parts do not.
    for (const auto& panel : drawn().panels) {
        for (const auto& line : panel.lines) {
            EXPECT_EQ(line.head > 0, line.id.find("-to-") != std::string::npos) << line.id;
        }
    }
    // The operands' angles one after the other, and the product's.
    struct Turn {
        const char* id;
        double from;
        double to;
    };
    for (const auto& [id, from, to] : {Turn{"product-arg-x", 0, angle(v.x)},
                                       Turn{"product-arg-y", angle(v.x), angle(v.x) + angle(v.y)},
                                       Turn{"product-arg", 0, angle(v.product)}}) {
        SCOPED_TRACE(id);
        const Found found = element(id);
        ASSERT_NE(found.arc, nullptr) << "the picture draws no " << id;
        EXPECT_NEAR(found.arc->from, from, 1e-12);
        EXPECT_NEAR(found.arc->to, to, 1e-12);
    }
}

// Each label says what the report's values make of the element it names,
// and the titles and the legend say the rest.
TEST(Picture, LabelsSayReportValues)
{
    const Values& v = report_values();
    struct Said {
        std::string names; // empty for a title or a line of the legend
        std::string text;
    };
    const std::vector<Said> expected{
        {"", "Sum: x + y = " + complex(v.sum)},
        {"", "Difference: x \u2212 y = " + complex(v.difference)},
        {"", "Product: xy = " + complex(v.product)},
        {"", "x = " + complex(v.x)},
        {"", "y = " + complex(v.y)},
        {"", "length"},
        {"", "|xy| = |x| \u00b7 |y|"},
        {"", root(v.product) + " = " + root(v.x) + " \u00b7 " + root(v.y)},
        {"",
         [&] {
             std::array<char, 32> text{};
             std::snprintf(text.data(), text.size(), "\u2248 %.2f",
                           std::hypot(v.product.x, v.product.y));
             return std::string(text.data());
         }()},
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
        {"product-to-x", root(v.x)},
        {"product-to-y", root(v.y)},
        {"product-to-product", root(v.product)},
    };
    // Each once, and nothing else.
    std::vector<Said> labels;
    for (const auto& label : drawn().labels) {
        labels.push_back({label.names, picture::text_of(label)});
    }
    for (const Said& want : expected) {
        const auto said = std::find_if(labels.begin(), labels.end(), [&](const Said& l) {
            return l.names == want.names && l.text == want.text;
        });
        if (said == labels.end()) {
            ADD_FAILURE() << "no label " << want.text
                          << (want.names.empty() ? "" : " beside " + want.names);
        } else {
            labels.erase(said);
        }
    }
    for (const auto& [names, text] : labels) {
        ADD_FAILURE() << "a label that says what no value makes of " << names << ": " << text;
    }
}

// Each label beside its element, clear of every other label and of all
// that is drawn, on the page, shown 400 pixels wide.
TEST(Picture, LabelsBesideAndClearAt400px)
{
    const auto& picture = drawn();
    const double shown = shown_width / picture.width;
    std::vector<Stroke> strokes;
    for (const auto& panel : picture.panels) {
        const auto more = strokes_of(panel);
        strokes.insert(strokes.end(), more.begin(), more.end());
    }
    const auto& labels = picture.labels;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const auto& label = labels[i];
        const Box& box = label.box;
        SCOPED_TRACE(picture::text_of(label));
        EXPECT_TRUE(box.left >= 0 && box.top >= 0 && box.left + box.width <= picture.width &&
                    box.top + box.height <= picture.height)
            << "off the page";
        EXPECT_NEAR(box.width, picture::text_width(picture::text_of(label), label.size, label.bold),
                    1e-9);
        for (const auto& stroke : strokes) {
            EXPECT_GE((distance(stroke.from, stroke.to, box) - stroke.reach) * shown,
                      clearance_shown)
                << "over " << stroke.what;
        }
        for (std::size_t k = i + 1; k < labels.size(); ++k) {
            const Box& b = labels[k].box;
            const double apart =
                std::max({b.left - box.left - box.width, box.left - b.left - b.width,
                          b.top - box.top - box.height, box.top - b.top - b.height});
            EXPECT_GE(apart * shown, clearance_shown) << "over " << picture::text_of(labels[k]);
        }
        if (label.names.empty()) {
            continue;
        }
        const Found found = element(label.names);
        ASSERT_NE(found.panel, nullptr) << "names nothing drawn: " << label.names;
        double nearest = 0;
        if (found.dot != nullptr) {
            nearest =
                distance(picture::to_page(*found.panel, found.dot->at), box) - found.dot->radius;
        } else if (found.line != nullptr) {
            nearest = distance(picture::to_page(*found.panel, found.line->from),
                               picture::to_page(*found.panel, found.line->to), box);
        } else {
            const auto points = arc_points(*found.panel, *found.arc);
            nearest = distance(points.front(), box);
            for (std::size_t k = 1; k < points.size(); ++k) {
                nearest = std::min(nearest, distance(points[k - 1], points[k], box));
            }
        }
        EXPECT_LE(nearest * shown, nearness_shown) << "far from " << label.names;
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
        std::vector<std::pair<std::string, Point>> points{{"origin", {0, 0}}};
        for (const auto& line : panel.lines) {
            points.emplace_back(line.id, line.from);
            points.emplace_back(line.id, line.to);
        }
        for (const auto& dot : panel.dots) {
            const double r = dot.radius / panel.scale;
            for (const Point d : {Point{r, 0}, Point{-r, 0}, Point{0, r}, Point{0, -r}}) {
                points.emplace_back(dot.id, Point{dot.at.x + d.x, dot.at.y + d.y});
            }
        }
        for (const auto& arc : panel.arcs) {
            for (int i = 0; i <= 90; ++i) {
                const double a = arc.from + (arc.to - arc.from) * i / 90;
                points.emplace_back(arc.id,
                                    Point{arc.radius * std::cos(a), arc.radius * std::sin(a)});
            }
        }
        for (const auto& [what, p] : points) {
            EXPECT_TRUE(p.x > g.re_min && p.x < g.re_max && p.y > g.im_min && p.y < g.im_max)
                << what << " at (" << p.x << ", " << p.y << ") is off the grid";
        }
        const Point top_left = picture::to_page(panel, {g.re_min, g.im_max});
        const Point bottom_right = picture::to_page(panel, {g.re_max, g.im_min});
        const Box grid{top_left.x, top_left.y, bottom_right.x - top_left.x,
                       bottom_right.y - top_left.y};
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

} // namespace
