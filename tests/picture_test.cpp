// SPDX-FileCopyrightText: 2026 the complex-demo authors
// SPDX-License-Identifier: MIT

// The README's picture of the complex plane shows what the program prints:
// each point sits at the value of its line of the report, with an arrow to
// it from the origin.

#include "process.hpp"
#include "test_build.hpp"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

namespace {

struct Point {
    double re = 0;
    double im = 0;
};

// The picture's SVG source, and what it draws.
class Picture {
public:
    explicit Picture(std::string svg) : svg_(std::move(svg)) {}

    // The centre of the circle with this id, as written in the source.
    [[nodiscard]] std::optional<std::pair<std::string, std::string>>
    centre(const std::string& id) const
    {
        const std::string start = R"(<circle id=")" + id + R"(" cx=")";
        const auto cx = svg_.find(start);
        if (cx == std::string::npos) {
            return std::nullopt;
        }
        const auto cx_end = svg_.find('"', cx + start.size());
        const std::string between = R"(" cy=")";
        if (cx_end == std::string::npos || svg_.compare(cx_end, between.size(), between) != 0) {
            return std::nullopt;
        }
        const auto cy = cx_end + between.size();
        const auto cy_end = svg_.find('"', cy);
        if (cy_end == std::string::npos) {
            return std::nullopt;
        }
        return std::pair{svg_.substr(cx + start.size(), cx_end - cx - start.size()),
                         svg_.substr(cy, cy_end - cy)};
    }

    // Whether an arrow goes from the origin to these coordinates.
    [[nodiscard]] bool arrow_to(const std::pair<std::string, std::string>& end) const
    {
        const std::string line = R"(x1="0" y1="0" x2=")" + end.first + R"(" y2=")" + end.second;
        return svg_.find(line + '"') != std::string::npos;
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

TEST(Picture, PointsAreTheReportsValues)
{
    const Picture picture(test::read_file(test_build::picture));
    const test::Outcome run = test::run_program({});
    ASSERT_EQ(run.exit_status, 0) << run;

    const Point sum = printed(run.out, "Add");
    const Point difference = printed(run.out, "Sub");
    // The operands follow from their sum and difference.
    const Point x{(sum.re + difference.re) / 2, (sum.im + difference.im) / 2};
    const Point y{(sum.re - difference.re) / 2, (sum.im - difference.im) / 2};
    const std::array<std::pair<const char*, Point>, 5> points = {{
        {"x", x},
        {"y", y},
        {"sum", sum},
        {"difference", difference},
        {"product", printed(run.out, "Mul")},
    }};
    for (const auto& [id, value] : points) {
        SCOPED_TRACE(id);
        const auto centre = picture.centre(id);
        ASSERT_TRUE(centre.has_value()) << "no point " << id << " in the picture";
        EXPECT_EQ(std::stod(centre->first), value.re);
        EXPECT_EQ(std::stod(centre->second), value.im);
        EXPECT_TRUE(picture.arrow_to(*centre));
    }
}

} // namespace
