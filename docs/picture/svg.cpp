// SPDX-FileCopyrightText: 2026 the complex-demo authors
// SPDX-License-Identifier: MIT

#include "picture.hpp"

#include "format.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

namespace picture {

namespace {

constexpr std::string_view grid_colour = "#e4e4e4";
constexpr std::string_view axis_colour = "#555555";
constexpr double grid_width = 1.2;
constexpr double axis_width = 1.6;
// A subtracted operand's dashes and gaps, in pixels.
constexpr double dash = 6;
constexpr double dash_gap = 4;

// On a dark page (the reader's prefers-color-scheme): the ground, the grid
// and the axes, and each colour of the picture mixed halfway with white,
// which keeps its hue and gives more than 4.5:1 on that ground.
constexpr std::string_view dark_ground = "#121212";
constexpr std::string_view dark_grid = "#3a3a3a";
constexpr std::string_view dark_axis = "#9a9a9a";

std::string on_dark(std::string_view colour)
{
    constexpr std::string_view digits = "0123456789abcdef";
    std::string out = "#";
    for (std::size_t at = 1; at + 2 <= colour.size(); at += 2) {
        const int mixed = (std::stoi(std::string(colour.substr(at, 2)), nullptr, 16) + 255) / 2;
        out += digits[static_cast<std::size_t>(mixed / 16)];
        out += digits[static_cast<std::size_t>(mixed % 16)];
    }
    return out;
}

std::string dark_style(const std::vector<std::string_view>& colours)
{
    std::string out = "  <style>\n    @media (prefers-color-scheme: dark) {\n"
                      "      [fill=\"white\"] { fill: " +
                      std::string(dark_ground) + " }\n      [stroke=\"" + std::string(grid_colour) +
                      "\"] { stroke: " + std::string(dark_grid) + " }\n      [stroke=\"" +
                      std::string(axis_colour) + "\"] { stroke: " + std::string(dark_axis) + " }\n";
    for (const std::string_view colour : colours) {
        const std::string dark = on_dark(colour);
        out.append("      [fill=\"").append(colour).append("\"] { fill: ").append(dark);
        out.append(" }\n      [stroke=\"").append(colour).append("\"] { stroke: ").append(dark);
        out.append(" }\n");
    }
    return out + "    }\n  </style>\n";
}

std::string escaped(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// A plane coordinate, and a page one.
std::string unit(double value)
{
    return number<3>(value);
}

std::string pixel(double value)
{
    return number<1>(value);
}

std::string marker_id(std::string_view colour)
{
    return "head-" + std::string(colour.substr(1));
}

void grid(std::string& out, const Panel& panel)
{
    const Grid& g = panel.grid;
    std::string d;
    // Counted in whole steps, so that no rounding adds or loses a line.
    const auto first = [&](double low) { return static_cast<long>(std::ceil(low / g.step)); };
    for (long k = first(g.re_min); static_cast<double>(k) * g.step <= g.re_max; ++k) {
        const double re = static_cast<double>(k) * g.step;
        d += 'M';
        d += unit(re) + "," + unit(g.im_min) + "V" + unit(g.im_max);
    }
    for (long k = first(g.im_min); static_cast<double>(k) * g.step <= g.im_max; ++k) {
        const double im = static_cast<double>(k) * g.step;
        d += 'M';
        d += unit(g.re_min) + "," + unit(im) + "H" + unit(g.re_max);
    }
    out += "      <path d=\"" + d + "\" stroke=\"" + std::string(grid_colour) +
           "\" stroke-width=\"" + unit(grid_width / panel.scale) + "\"/>\n";
    out += "      <path d=\"M" + unit(g.re_min) + ",0H" + unit(g.re_max) + "M0," + unit(g.im_min) +
           "V" + unit(g.im_max) + "\" stroke=\"" + std::string(axis_colour) + "\" stroke-width=\"" +
           unit(axis_width / panel.scale) + "\"/>\n";
}

void panel_body(std::string& out, const Panel& panel)
{
    const double s = panel.scale;
    out += "  <!-- " + panel.comment + " A grid line every " + number<6>(panel.grid.step) +
           (panel.grid.step == 1 ? " unit" : " units") + ". -->\n";
    out += "  <g id=\"" + panel.id + "-panel\">\n";
    out += "    <g transform=\"translate(" + pixel(panel.origin.x) + " " + pixel(panel.origin.y) +
           ") scale(" + unit(s) + " " + unit(-s) +
           ")\" fill=\"none\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n";
    grid(out, panel);
    for (const Arc& arc : panel.arcs) {
        const auto x = [&](double a) { return unit(arc.radius * std::cos(a)); };
        const auto y = [&](double a) { return unit(arc.radius * std::sin(a)); };
        const bool large = std::abs(arc.to - arc.from) > std::numbers::pi;
        const bool anticlockwise = arc.to >= arc.from;
        out += "      <path id=\"" + arc.id + "\" d=\"M" + x(arc.from) + "," + y(arc.from) + "A" +
               unit(arc.radius) + "," + unit(arc.radius) + " 0 " + (large ? "1 " : "0 ") +
               (anticlockwise ? "1 " : "0 ") + x(arc.to) + "," + y(arc.to) + "\" stroke=\"" +
               std::string(arc.colour) + "\" stroke-width=\"" + unit(arc.width / s) + "\"/>\n";
    }
    for (const Line& line : panel.lines) {
        out += "      <line id=\"" + line.id + "\" x1=\"" + unit(line.from.x) + "\" y1=\"" +
               unit(line.from.y) + "\" x2=\"" + unit(line.to.x) + "\" y2=\"" + unit(line.to.y) +
               "\" stroke=\"" + std::string(line.colour) + "\" stroke-width=\"" +
               unit(line.width / s) + "\"";
        if (line.dashed) {
            out += " stroke-dasharray=\"" + unit(dash / s) + " " + unit(dash_gap / s) + "\"";
        }
        if (line.head > 0) {
            out += " marker-end=\"url(#" + marker_id(line.colour) + ")\"";
        }
        out += "/>\n";
    }
    for (const Dot& dot : panel.dots) {
        out += "      <circle id=\"" + dot.id + "\" cx=\"" + unit(dot.at.x) + "\" cy=\"" +
               unit(dot.at.y) + "\" r=\"" + unit(dot.radius / s) + "\" fill=\"" +
               std::string(dot.colour) + "\" stroke=\"none\"/>\n";
    }
    out += "    </g>\n  </g>\n";
}

void label(std::string& out, const Label& label)
{
    out += "    <text x=\"" + pixel(label.box.left) + "\" y=\"" +
           pixel(label.box.top + text_ascent * label.size) + "\" fill=\"" +
           std::string(label.spans.front().colour) + "\"";
    if (label.bold) {
        out += " font-weight=\"bold\"";
    }
    if (label.spans.size() > 1) {
        // The spaces at the ends of its runs are part of the line.
        out += " xml:space=\"preserve\"";
    }
    out += '>';
    out += escaped(label.spans.front().text);
    for (auto span = label.spans.begin() + 1; span != label.spans.end(); ++span) {
        out +=
            "<tspan fill=\"" + std::string(span->colour) + "\">" + escaped(span->text) + "</tspan>";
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
    out += R"(<svg xmlns="http://www.w3.org/2000/svg" width=")" + width + "\" height=\"" + height +
           "\" viewBox=\"0 0 " + width + " " + height +
           "\" font-family=\"DejaVu Sans, sans-serif\" font-size=\"18\">\n";
    out += "  <title>" + escaped(picture.title) + "</title>\n  <defs>\n";
    std::vector<std::string_view> heads;
    for (const Panel& panel : picture.panels) {
        for (const Line& line : panel.lines) {
            if (line.head > 0 &&
                std::find(heads.begin(), heads.end(), line.colour) == heads.end()) {
                heads.push_back(line.colour);
            }
        }
    }
    for (const std::string_view colour : heads) {
        out += "    <marker id=\"" + marker_id(colour) +
               "\" viewBox=\"0 0 10 10\" refX=\"8\" refY=\"5\" markerWidth=\"5\" "
               "markerHeight=\"5\" orient=\"auto\"><path d=\"M0,0 L10,5 L0,10 z\" fill=\"" +
               std::string(colour) + "\"/></marker>\n";
    }
    out += "  </defs>\n" + dark_style(heads) + "  <rect width=\"" + width + "\" height=\"" +
           height + "\" fill=\"white\"/>\n";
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
        const std::size_t end = std::min(text.find(' ', word), text.size());
        const std::string piece = text.substr(word, end - word);
        const auto characters =
            static_cast<std::size_t>(std::count_if(piece.begin(), piece.end(), [](char c) {
                return (static_cast<unsigned char>(c) & 0xc0U) != 0x80U;
            }));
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
    std::replace(out.begin(), out.end(), '\x1f', ' ');
    return out;
}

} // namespace picture
