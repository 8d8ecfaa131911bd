// SPDX-FileCopyrightText: 2026 the complex-demo authors
// SPDX-License-Identifier: MIT

#pragma once

#include "complex.hpp"

#include <string>
#include <string_view>
#include <vector>

// The picture of the complex plane in docs/: the sum, difference and product
// of two operands, each in a panel of its own. `draw` lays it out (lines and
// arcs in each panel's plane, labels in pixels), `svg` writes it and
// `readme_image` the README's line that shows it.

namespace picture {

// A place in a panel's plane (x the real part, y the imaginary part), or on
// the page in pixels (y downwards).
struct Point {
    double x = 0;
    double y = 0;
};

// A colour on the white page, and on the dark one of a reader who prefers
// it; there, what is drawn keeps its hue, mixed halfway with white.
struct Colour {
    std::string_view light;
    std::string_view dark;
};

inline constexpr Colour ground{"#ffffff", "#121212"};
inline constexpr Colour grid_colour{"#e4e4e4", "#3a3a3a"};
inline constexpr Colour axis_colour{"#555555", "#9a9a9a"};
inline constexpr Colour x_colour{"#1f77b4", "#8fbbd9"};
inline constexpr Colour y_colour{"#1a7f1a", "#8cbf8c"};
inline constexpr Colour sum_colour{"#7b4fa8", "#bda7d3"};
inline constexpr Colour difference_colour{"#d62728", "#ea9393"};
inline constexpr Colour product_colour{"#b34a00", "#d9a47f"};

// Sizes on the page, in pixels. An arrow's head is a triangle as long as it
// is wide, its tip a fifth of its length beyond the line's end.
inline constexpr double font_size = 18;
inline constexpr double stroke_width = 2.6;
inline constexpr double head_length = 13;
inline constexpr double dot_radius = 4.5;

// A straight stroke in the plane. An arrow ends in a head, over a dot at its
// point; a dashed line is a subtracted operand's.
struct Line {
    std::string id;
    Point from;
    Point to;
    Colour colour;
    bool arrow = false;
    bool dashed = false;
};

// An arc about the origin, anticlockwise from one angle to another (radians).
struct Arc {
    std::string id;
    double radius = 0;
    double from = 0;
    double to = 0;
    Colour colour;
};

// A line of text, one font size tall, from its top left corner on the page.
// `names` is the id of the line or arc it is beside; titles and the legend
// name none.
struct Label {
    std::string text;
    Colour colour;
    Point at;
    double width = 0;
    bool bold = false;
    std::string names;
};

// A piece of the plane, its grid lines every `step` from `low` to `high`.
struct Panel {
    std::string id;
    std::string comment;
    Point origin;     // where 0 is on the page
    double scale = 0; // pixels per unit
    Point low;
    Point high;
    double step = 0;
    std::vector<Line> lines;
    std::vector<Arc> arcs;
};

// Where a point of the panel's plane is on the page.
[[nodiscard]] constexpr Point to_page(const Panel& panel, Point p) noexcept
{
    return {panel.origin.x + p.x * panel.scale, panel.origin.y - p.y * panel.scale};
}

struct Picture {
    double width = 0;
    double height = 0;
    std::string title;
    std::string description; // the README's alternative text
    std::vector<Panel> panels;
    std::vector<Label> labels;
};

// The picture of x + y, x - y and xy, as the program computes them.
[[nodiscard]] Picture draw(demo::Complex x, demo::Complex y);

// The picture as an SVG document.
[[nodiscard]] std::string svg(const Picture& picture);

// The README's Markdown image of the picture at `path`, its alternative text
// wrapped at 76 columns.
[[nodiscard]] std::string readme_image(const Picture& picture, std::string_view path);

} // namespace picture
