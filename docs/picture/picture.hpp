// SPDX-FileCopyrightText: 2026 the complex-demo authors
// SPDX-License-Identifier: MIT

#pragma once

#include "complex.hpp"

#include <string>
#include <string_view>
#include <vector>

// The picture of the complex plane in docs/: the sum, difference and product
// of two operands, each in a panel of its own. `draw` lays it out as a model
// (panels with their grids, lines, arcs and dots in the plane's own units,
// and labels with their boxes in pixels) from which `svg` writes the file and
// `readme_image` the README's line that shows it. Tests read the model.

namespace picture {

// A place in a panel's plane (x is the real part, y the imaginary part), or
// on the page in pixels (y downwards).
struct Point {
    double x = 0;
    double y = 0;
};

// A label's extent on the page, in pixels.
struct Box {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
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
inline constexpr double axis_width = 1.6;

// A straight stroke in the plane; an arrow ends in a head, a dashed one is
// a subtracted operand's.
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
    double radius = 0; // plane units
    double from = 0;
    double to = 0;
    Colour colour;
};

struct Dot {
    std::string id;
    Point at;
    Colour colour;
};

// A run of text in one colour.
struct Span {
    std::string text;
    Colour colour;
};

// Where a label's text is anchored in its box: its start, middle or end.
enum class Anchor { start, middle, end };

// A line of text is one font size tall, its baseline this far down its box.
inline constexpr double baseline = 0.8 * font_size;

// A line of text on the page. `names` is the id of the line, arc or dot it
// belongs beside; titles and the legend name none.
struct Label {
    std::vector<Span> spans;
    Box box;
    Anchor anchor = Anchor::start;
    bool bold = false;
    std::string names;
};

// The label's text, its runs one after the other.
[[nodiscard]] std::string text_of(const Label& label);

// Grid lines every `step` units across the rectangle they span.
struct Grid {
    double re_min = 0;
    double re_max = 0;
    double im_min = 0;
    double im_max = 0;
    double step = 0;
};

struct Panel {
    std::string id;
    std::string comment;
    Point origin;     // where 0 is on the page
    double scale = 0; // pixels per unit
    Grid grid;
    std::vector<Line> lines;
    std::vector<Arc> arcs;
    std::vector<Dot> dots;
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

// How wide `text` (UTF-8) is set in DejaVu Sans at the font size, a little
// generously, so that fonts that stand in for it fit too.
[[nodiscard]] double text_width(std::string_view text, bool bold);

} // namespace picture
