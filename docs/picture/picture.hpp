// SPDX-FileCopyrightText: 2026 the complex-demo authors
// SPDX-License-Identifier: MIT

#pragma once

#include "complex.hpp"

#include <string>
#include <string_view>
#include <vector>

// The picture of the complex plane in docs/: the sum, difference and product
// of two operands, each in a panel of its own. `draw` lays it out as a model
// (panels with their grids, lines, arcs and points in the plane's own units,
// and labels with their boxes in pixels) from which `svg` writes the file and
// `readme_image` the README's line that shows it. Tests read the model.

namespace picture {

// A place in a panel's plane (x is the real part, y the imaginary part), or
// on the page in pixels (y downwards), as each member says.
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

// A straight stroke in the plane, ending in an arrow head when `head` is
// set: the head's length in pixels.
struct Line {
    std::string id;
    Point from;
    Point to;
    std::string_view colour;
    double width = 0; // pixels
    double head = 0;
    bool dashed = false;
};

// An arc about the origin, from one angle to another (radians,
// anticlockwise when `to` is the greater).
struct Arc {
    std::string id;
    double radius = 0; // plane units
    double from = 0;
    double to = 0;
    std::string_view colour;
    double width = 0; // pixels
};

// A point drawn as a disc.
struct Dot {
    std::string id;
    Point at;
    std::string_view colour;
    double radius = 0; // pixels
};

// A run of text in one colour.
struct Span {
    std::string text;
    std::string_view colour;
};

// Where a line of text sits in its box: the box runs from this many font
// sizes above the baseline, and is one font size tall.
inline constexpr double text_ascent = 0.8;

// A line of text on the page. `names` is the id of the line, arc or dot it
// belongs beside; titles and the legend name none.
struct Label {
    std::vector<Span> spans;
    Box box;
    double size = 0; // font size, pixels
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

// How wide `text` (UTF-8) is set in DejaVu Sans at `size` pixels, a little
// generously, so that fonts that stand in for it fit too.
[[nodiscard]] double text_width(std::string_view text, double size, bool bold);

} // namespace picture
