// SPDX-FileCopyrightText: 2026 the complex-demo authors
// SPDX-License-Identifier: MIT

// The README's picture of the complex plane shows what the program prints.
// Each of its panels (sum, difference, product) is a piece of the plane in
// its own coordinates: every point in it sits at its value, with an arrow to
// it from the origin; the sum and difference are drawn as x's parts and then
// y's (or minus y's), ending at the result; and the labels give the values,
// the angles and the lengths that follow from the report.

#include "process.hpp"
#include "test_build.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

struct Point {
    double re = 0;
    double im = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

std::ostream& operator<<(std::ostream& os, const Point& p)
{
    return os << '(' << p.re << ", " << p.im << ')';
}

Point operator-(Point a, Point b)
{
    return {a.re - b.re, a.im - b.im};
}

using Attributes = std::map<std::string, std::string>;

// The picture's SVG source, or the part of it that draws one panel.
class Picture {
public:
    explicit Picture(std::string svg) : svg_(std::move(svg)) {}

    // The panel's part of the source: from its group to the next panel's.
    [[nodiscard]] Picture panel(const std::string& name) const
    {
        const auto start = svg_.find(R"(<g id=")" + name + R"(-panel">)");
        if (start == std::string::npos) {
            ADD_FAILURE() << "no " << name << " panel in the picture";
            return Picture("");
        }
        const auto end = svg_.find(R"(-panel">)", start + name.size() + 16);
        return Picture(svg_.substr(start, end == std::string::npos ? end : end - start));
    }

    // The attributes of every element with this tag.
    [[nodiscard]] std::vector<Attributes> elements(const std::string& tag) const
    {
        std::vector<Attributes> found;
        const std::string open = "<" + tag + " ";
        for (auto at = svg_.find(open); at != std::string::npos; at = svg_.find(open, at + 1)) {
            const auto end = svg_.find('>', at);
            Attributes attributes;
            // name="value" pairs, up to the end of the tag.
            for (auto eq = svg_.find("=\"", at); eq < end; eq = svg_.find("=\"", eq + 1)) {
                const auto name = svg_.rfind(' ', eq) + 1;
                const auto value_end = svg_.find('"', eq + 2);
                attributes[svg_.substr(name, eq - name)] = svg_.substr(eq + 2, value_end - eq - 2);
                eq = value_end;
            }
            found.push_back(attributes);
        }
        return found;
    }

    // The centre of the circle with this id.
    [[nodiscard]] std::optional<Point> centre(const std::string& id) const
    {
        for (auto& circle : elements("circle")) {
            if (circle["id"] == id) {
                return Point{std::stod(circle["cx"]), std::stod(circle["cy"])};
            }
        }
        return std::nullopt;
    }

    // The corners of the polyline with this id.
    [[nodiscard]] std::vector<Point> corners(const std::string& id) const
    {
        std::vector<Point> points;
        for (auto& line : elements("polyline")) {
            if (line["id"] == id) {
                std::istringstream text(line["points"]);
                Point p;
                char comma = 0;
                while (text >> p.re >> comma >> p.im) {
                    points.push_back(p);
                }
            }
        }
        return points;
    }

    // Whether an arrow goes from one point to the other.
    [[nodiscard]] bool arrow(Point from, Point to) const
    {
        for (auto& line : elements("line")) {
            if (line["class"] == "arrow" && line.contains("marker-end") &&
                Point{std::stod(line["x1"]), std::stod(line["y1"])} == from &&
                Point{std::stod(line["x2"]), std::stod(line["y2"])} == to) {
                return true;
            }
        }
        return false;
    }

    // Every complex value its text writes, such as "7 + 10i" or "−3 − 4i".
    [[nodiscard]] std::vector<std::string> values_written() const
    {
        const std::string minus = "\u2212";
        const auto starts = [this](std::size_t at, const std::string& text) {
            return svg_.compare(at, text.size(), text) == 0;
        };
        const auto after_digits = [this](std::size_t at) {
            while (at < svg_.size() && std::isdigit(static_cast<unsigned char>(svg_[at])) != 0) {
                ++at;
            }
            return at;
        };
        std::vector<std::string> values;
        for (std::size_t start = 0; start < svg_.size(); ++start) {
            // Only from the start of a number, its sign included.
            if (start > 0 && (std::isdigit(static_cast<unsigned char>(svg_[start - 1])) != 0 ||
                              (start >= minus.size() && starts(start - minus.size(), minus)))) {
                continue;
            }
            const auto re = starts(start, minus) ? start + minus.size() : start;
            const auto re_end = after_digits(re);
            const std::string plus = " + ";
            const std::string minus_sign = " " + minus + " ";
            std::size_t im = 0;
            if (re_end > re && starts(re_end, plus)) {
                im = re_end + plus.size();
            } else if (re_end > re && starts(re_end, minus_sign)) {
                im = re_end + minus_sign.size();
            } else {
                continue;
            }
            const auto im_end = after_digits(im);
            if (im_end > im && im_end < svg_.size() && svg_[im_end] == 'i') {
                values.push_back(svg_.substr(start, im_end + 1 - start));
                start = im_end;
            }
        }
        return values;
    }

    // Whether the text shows this somewhere.
    [[nodiscard]] bool shows(const std::string& text) const
    {
        return svg_.find(">" + text + "<") != std::string::npos ||
               svg_.find(">" + text + " ") != std::string::npos ||
               svg_.find(" " + text + "<") != std::string::npos ||
               svg_.find(" " + text + " ") != std::string::npos;
    }

private:
    std::string svg_;
};

// The value on the report's line for one operation.
Point printed(const std::string& report, std::string_view label)
{
    const std::string prefix = std::string(label) + ": C: ";
    const auto start = report.find(prefix);
    Point p;
    if (start == std::string::npos) {
        ADD_FAILURE() << "no " << label << " line in " << report;
        return p;
    }
    std::istringstream values(report.substr(start + prefix.size()));
    values >> p.re >> p.im;
    EXPECT_FALSE(values.fail()) << "unreadable " << label << " line in " << report;
    return p;
}

// A whole number as the picture writes it, with a true minus sign.
std::string written(double value)
{
    const auto magnitude = std::to_string(static_cast<long>(std::abs(value)));
    return value < 0 ? "\u2212" + magnitude : magnitude;
}

// A value as the picture writes it: "7 + 10i", "−3 − 4i".
std::string written(Point p)
{
    return written(p.re) + (p.im < 0 ? " \u2212 " : " + ") + written(std::abs(p.im)) + "i";
}

// What the report gives, and the operands that follow from it.
struct Values {
    Point x, y, sum, difference, product;
};

Values report_values()
{
    const test::Outcome run = test::run_program({});
    EXPECT_EQ(run.exit_status, 0) << run;
    Values v;
    v.sum = printed(run.out, "Add");
    v.difference = printed(run.out, "Sub");
    v.product = printed(run.out, "Mul");
    // The operands follow from their sum and difference.
    v.x = {(v.sum.re + v.difference.re) / 2, (v.sum.im + v.difference.im) / 2};
    v.y = {(v.sum.re - v.difference.re) / 2, (v.sum.im - v.difference.im) / 2};
    return v;
}

const Picture& picture()
{
    static const Picture svg(test::read_file(test_build::picture));
    return svg;
}

// Each point of each panel sits at its value, with an arrow to it from the
// origin, and the panel's labels give the result's value and no other.
TEST(Picture, PointsAreTheReportsValues)
{
    const Values v = report_values();
    struct Shown {
        const char* panel;
        std::vector<std::pair<std::string, Point>> points;
        Point result;
    };
    const std::vector<Shown> panels = {
        {"sum", {{"sum-x", v.x}, {"sum", v.sum}}, v.sum},
        {"difference", {{"difference-x", v.x}, {"difference", v.difference}}, v.difference},
        {"product", {{"product-x", v.x}, {"product-y", v.y}, {"product", v.product}}, v.product},
    };
    for (const auto& [name, points, result] : panels) {
        SCOPED_TRACE(name);
        const Picture panel = picture().panel(name);
        for (const auto& [id, value] : points) {
            SCOPED_TRACE(id);
            const auto centre = panel.centre(id);
            ASSERT_TRUE(centre.has_value()) << "no point " << id << " in the panel";
            EXPECT_EQ(*centre, value);
            EXPECT_TRUE(panel.arrow({0, 0}, value)) << "no arrow from the origin to " << value;
        }
        EXPECT_TRUE(panel.shows(written(result))) << "no label " << written(result);
        // And no label gives another value.
        for (const auto& label : panel.values_written()) {
            EXPECT_TRUE(label == written(result) || label == written(v.x) || label == written(v.y))
                << "label " << label;
        }
    }
}

// The sum and the difference, part by part: from the origin along x's real
// part and then its imaginary part, to x; from there along y's parts (minus
// y's for the difference), to the result the report gives.
TEST(Picture, SumAndDifferenceAddTheParts)
{
    const Values v = report_values();
    struct Steps {
        const char* panel;
        Point second; // what is added to x
        Point result;
    };
    const std::vector<Steps> panels = {
        {"sum", v.y, v.sum},
        {"difference", {-v.y.re, -v.y.im}, v.difference},
    };
    for (const auto& [name, second, result] : panels) {
        SCOPED_TRACE(name);
        const Picture panel = picture().panel(name);
        const auto x_steps = panel.corners(std::string(name) + "-x-steps");
        const auto y_steps = panel.corners(std::string(name) + "-y-steps");
        ASSERT_EQ(x_steps.size(), 3U);
        ASSERT_EQ(y_steps.size(), 3U);
        EXPECT_EQ(x_steps[0], (Point{0, 0}));
        EXPECT_EQ(x_steps[1] - x_steps[0], (Point{v.x.re, 0}));
        EXPECT_EQ(x_steps[2] - x_steps[1], (Point{0, v.x.im}));
        EXPECT_EQ(y_steps[0], v.x);
        EXPECT_EQ(y_steps[1] - y_steps[0], (Point{second.re, 0}));
        EXPECT_EQ(y_steps[2] - y_steps[1], (Point{0, second.im}));
        EXPECT_EQ(y_steps[2], result);
    }
}

// The product's labels: its angle and the operands' as the report's values
// give them, and the lengths as square roots of whole numbers.
TEST(Picture, ProductLabelsAreTheReportsAnglesAndLengths)
{
    const Values v = report_values();
    const Picture panel = picture().panel("product");
    const auto degrees = [](Point p) {
        std::array<char, 32> text{};
        std::snprintf(text.data(), text.size(), "%.2f\u00b0",
                      std::atan2(p.im, p.re) * 180 / std::numbers::pi);
        return std::string(text.data());
    };
    const auto root = [](Point p) {
        return "\u221a" + std::to_string(static_cast<long>(p.re * p.re + p.im * p.im));
    };
    for (const Point p : {v.x, v.y, v.product}) {
        SCOPED_TRACE(written(p));
        EXPECT_TRUE(panel.shows(written(p))) << "no label " << written(p);
        EXPECT_TRUE(panel.shows(degrees(p))) << "no label " << degrees(p);
        EXPECT_TRUE(panel.shows(root(p))) << "no label " << root(p);
    }
    std::array<char, 32> length{};
    std::snprintf(length.data(), length.size(), "%.2f", std::hypot(v.product.re, v.product.im));
    EXPECT_TRUE(panel.shows(length.data())) << "no label " << length.data();
}

} // namespace
