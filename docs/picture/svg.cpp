// SPDX-FileCopyrightText: 2026 the complex-demo authors
// SPDX-License-Identifier: MIT

#include "picture.hpp"

#include "format.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <string>
#include <string_view>

namespace picture {

namespace {

// The colours of what is drawn, each with an arrow head of its own.
constexpr std::array drawn_colours{x_colour, y_colour, sum_colour, difference_colour,
                                   product_colour};

// A subtracted operand's dashes and gaps, in pixels.
constexpr double dash = 6;
constexpr double dash_gap = 4;

// A plane coordinate, and a page one.
std::string unit(double value)
{
    // Rounding to three places moves a point by at most 0.0005 units, which at 40 pixels a unit is
    // 0.02 pixels.
    return number<3>(value);
}

std::string pixel(double value)
{
    return number<1>(value);
}

// The leading space lets the result follow a closing quote directly. It writes the light value
// alone; the dark one comes in through the selectors of `dark_style`, which match this exact text.
std::string paint(std::string_view property, Colour colour)
{
    return std::string(" ").append(property).append("=\"").append(colour.light).append("\"");
}

// Drops the "#": "#1f77b4" gives "head-1f77b4". The markers that `svg` defines and the references
// in `panel_body` both get their names here, so they stay in step.
std::string marker_id(Colour colour)
{
    return "head-" + std::string(colour.light.substr(1));
}

// On a reader's dark page, each colour's dark value in place of its light
// one, wherever it fills or strokes.
std::string dark_style()
{
    std::string out = "  <style>\n    @media (prefers-color-scheme: dark) {\n";
    // Writes rules such as [fill="#1f77b4"] { fill: #8fbbd9 }, which override the attribute since
    // CSS wins over SVG's presentation attributes. The light value is the key, so two colours that
    // share one cannot have different dark values.
    const auto recolour = [&out](Colour colour) {
        for (const std::string_view property : {"fill", "stroke"}) {
            out += "      [" + std::string(property) + "=\"" + std::string(colour.light) +
                   "\"] { " + std::string(property) + ": " + std::string(colour.dark) + " }\n";
        }
    };
    // These three need no arrow head, so they are not in `drawn_colours`. A colour in neither list
    // would keep its light value on a dark page.
    for (const Colour colour : {ground, grid_colour, axis_colour}) {
        recolour(colour);
    }
    std::for_each(drawn_colours.begin(), drawn_colours.end(), recolour);
    return out + "    }\n  </style>\n";
}

void grid(std::string& out, const Panel& panel)
{
    const Grid& g = panel.grid;
    std::string d;
    // Counted in whole steps, so that no rounding adds or loses a line.
    const auto first = [&](double low) { return static_cast<long>(std::ceil(low / g.step)); };
    // With a step of 5 and a lower bound of -7, k starts at ceil(-1.4) = -1 and the first line is
    // at -5. The step must be positive, or k * step never passes the upper bound.
    for (long k = first(g.re_min); static_cast<double>(k) * g.step <= g.re_max; ++k) {
        d += 'M';
        d += unit(static_cast<double>(k) * g.step) + "," + unit(g.im_min) + "V" + unit(g.im_max);
    }
    for (long k = first(g.im_min); static_cast<double>(k) * g.step <= g.im_max; ++k) {
        d += 'M';
        d += unit(g.re_min) + "," + unit(static_cast<double>(k) * g.step) + "H" + unit(g.re_max);
    }
    // The panel's transform multiplies widths too, so they are divided by the scale first: at 40
    // pixels a unit, 1.2 becomes 0.03 units and is drawn 1.2 pixels wide.
    out += "      <path d=\"" + d + "\"" + paint("stroke", grid_colour) + " stroke-width=\"" +
           unit(1.2 / panel.scale) + "\"/>\n";
    // Drawn after the grid, so that the axes cover the grid lines that run through 0.
    out += "      <path d=\"M" + unit(g.re_min) + ",0H" + unit(g.re_max) + "M0," + unit(g.im_min) +
           "V" + unit(g.im_max) + "\"" + paint("stroke", axis_colour) + " stroke-width=\"" +
           unit(axis_width / panel.scale) + "\"/>\n";
}

void panel_body(std::string& out, const Panel& panel)
{
    const double s = panel.scale;
    const std::string stroke = " stroke-width=\"" + unit(stroke_width / s) + "\"";
    // The panel's comment ends up inside an XML comment, so it must not contain "--".
    out += "  <!-- " + panel.comment + " A grid line every " + number<6>(panel.grid.step) +
           (panel.grid.step == 1 ? " unit" : " units") + ". -->\n";
    out += "  <g id=\"" + panel.id + "-panel\">\n";
    // The negative y scale turns the plane's upward axis into the page's downward one: with the
    // origin at (100, 200) and a scale of 40, (2, 3) lands at (180, 80). Text in this group would
    // come out mirrored, which is why labels are written outside it.
    out += "    <g transform=\"translate(" + pixel(panel.origin.x) + " " + pixel(panel.origin.y) +
           ") scale(" + unit(s) + " " + unit(-s) +
           ")\" fill=\"none\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n";
    grid(out, panel);
    for (const Arc& arc : panel.arcs) {
        const auto point = [&](double a) {
            return unit(arc.radius * std::cos(a)) + "," + unit(arc.radius * std::sin(a));
        };
        // Two arcs of one circle join the same end points in the same direction of sweep or its
        // opposite; this flag picks the longer when the angle is over half a turn. The sweep flag
        // after it, 1, runs towards growing angles, anticlockwise once the y axis is flipped.
        const bool large = arc.to - arc.from > std::numbers::pi;
        out += "      <path id=\"" + arc.id + "\" d=\"M" + point(arc.from) + "A" +
               unit(arc.radius) + "," + unit(arc.radius) + " 0 " + (large ? "1" : "0") + " 1 " +
               point(arc.to) + "\"" + paint("stroke", arc.colour) + stroke + "/>\n";
    }
    for (const Line& line : panel.lines) {
        out += "      <line id=\"" + line.id + "\" x1=\"" + unit(line.from.x) + "\" y1=\"" +
               unit(line.from.y) + "\" x2=\"" + unit(line.to.x) + "\" y2=\"" + unit(line.to.y) +
               "\"" + paint("stroke", line.colour) + stroke;
        if (line.dashed) {
            // The round caps add half a stroke width to each end of a dash, so 6 on and 4 off show
            // as about 8.6 and 1.4 pixels.
            out += " stroke-dasharray=\"" + unit(dash / s) + " " + unit(dash_gap / s) + "\"";
        }
        if (line.arrow) {
            // Only colours in `drawn_colours` have a marker to refer to.
            out += " marker-end=\"url(#" + marker_id(line.colour) + ")\"";
        }
        out += "/>\n";
    }
    // SVG paints in document order, so the dots lie over the lines and their heads.
    for (const Dot& dot : panel.dots) {
        out += "      <circle id=\"" + dot.id + "\" cx=\"" + unit(dot.at.x) + "\" cy=\"" +
               unit(dot.at.y) + "\" r=\"" + unit(dot_radius / s) + "\"" +
               paint("fill", dot.colour) + " stroke=\"none\"/>\n";
    }
    out += "    </g>\n  </g>\n";
}

void label(std::string& out, const Label& label)
{
    const Box& box = label.box;
    // For a box at 100 that is 60 wide, x is 100, 130 or 160. If a reader's font sets the text
    // wider or narrower than the box, the anchored edge or middle still stays in place.
    const double x = label.anchor == Anchor::start    ? box.left
                     : label.anchor == Anchor::middle ? box.left + box.width / 2
                                                      : box.left + box.width;
    // There must be at least one span: the first gives the whole element its colour, and later
    // ones override it.
    out += "    <text x=\"" + pixel(x) + "\" y=\"" + pixel(box.top + baseline) + "\"" +
           paint("fill", label.spans.front().colour);
    if (label.anchor != Anchor::start) {
        out += label.anchor == Anchor::middle ? " text-anchor=\"middle\"" : " text-anchor=\"end\"";
    }
    if (label.bold) {
        out += " font-weight=\"bold\"";
    }
    if (label.spans.size() > 1) {
        // The spaces at the ends of its runs are part of the line.
        out += " xml:space=\"preserve\"";
    }
    out += ">" + label.spans.front().text;
    // No line break or indent goes between runs, as preserved white space would show in the text.
    for (auto span = label.spans.begin() + 1; span != label.spans.end(); ++span) {
        out += "<tspan" + paint("fill", span->colour) + ">" + span->text + "</tspan>";
    }
    out += "</text>\n";
}

} // namespace

std::string svg(const Picture& picture)
{
    const std::string width = pixel(picture.width);
    const std::string height = pixel(picture.height);
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<!-- SPDX-FileCopyrightText: 2026 the complex-demo authors -->\n"
                      "<!-- SPDX-License-Identifier: MIT -->\n"
                      "<!-- Drawn by docs/picture from the program's own values: the build's\n"
                      "     picture target draws it afresh. -->\n";
    out += R"(<svg xmlns="http://www.w3.org/2000/svg" width=")" + width + R"(" height=")" + height +
           R"(" viewBox="0 0 )" + width + " " + height +
           R"(" font-family="DejaVu Sans, sans-serif" font-size=")" + pixel(font_size) + "\">\n";
    // The texts are the program's own, with nothing in them to escape.
    out += "  <title>" + picture.title + "</title>\n  <defs>\n";
    // Each head as long and as wide as head_length, in stroke widths.
    const std::string size = unit(head_length / stroke_width);
    for (const Colour colour : drawn_colours) {
        out += R"(    <marker id=")" + marker_id(colour);
        // 13 / 2.6 makes the size 5 stroke widths. The line ends at 8 of the head's 10 units, so
        // the tip reaches 2.6 pixels past it.
        out += R"(" viewBox="0 0 10 10" refX="8" refY="5" markerWidth=")" + size;
        out += R"(" markerHeight=")" + size;
        out += R"(" orient="auto"><path d="M0,0 L10,5 L0,10 z")";
        out += paint("fill", colour);
        out += "/></marker>\n";
    }
    // The background comes before the panels, or it would paint over them.
    out += "  </defs>\n" + dark_style() + "  <rect width=\"" + width + "\" height=\"" + height +
           "\"" + paint("fill", ground) + "/>\n";
    out += "  <!-- Each panel is a piece of the plane, each point in it at its value, (re, im);\n"
           "       the text is in pixels, outside the plane. -->\n";
    for (const Panel& panel : picture.panels) {
        panel_body(out, panel);
    }
    out += "  <g id=\"labels\">\n";
    for (const Label& each : picture.labels) {
        label(out, each);
    }
    out += "  </g>\n</svg>\n";
    return out;
}

std::string readme_image(const Picture& picture, std::string_view path)
{
    constexpr std::size_t columns = 76;
    const std::string text = "![" + picture.description + "](" + std::string(path) + ")";
    std::string out;
    std::size_t column = 0; // characters, not bytes, on the current line
    std::size_t word = 0;
    while (word < text.size()) {
        // After the last word `find` gives npos; clamped to the size, it makes `word` pass the end
        // and stops the loop.
        const std::size_t end = std::min(text.find(' ', word), text.size());
        const std::string piece = text.substr(word, end - word);
        // UTF-8 continuation bytes are skipped: "√13" is five bytes but three characters.
        const auto characters =
            static_cast<std::size_t>(std::count_if(piece.begin(), piece.end(), [](char c) {
                return (static_cast<unsigned char>(c) & 0xc0U) != 0x80U;
            }));
        // At column 70 a word of 5 just fits, 70 + 1 + 5 = 76, and one of 6 wraps. A word longer
        // than a line is left whole on its own.
        if (column > 0 && column + 1 + characters > columns) {
            out += '\n';
            column = 0;
        } else if (column > 0) {
            out += ' ';
            ++column;
        }
        out += piece;
        column += characters;
        word = end + 1;
    }
    // Must come after the wrapping: until now the separator kept a value's words together as one
    // piece.
    std::replace(out.begin(), out.end(), '\x1f', ' ');
    return out;
}

} // namespace picture
