// SPDX-FileCopyrightText: 2026 the complex-demo authors
// SPDX-License-Identifier: MIT

#include "picture.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace picture {

namespace {

constexpr double page_width = 640;
constexpr double page_height = 900;
constexpr double legend_left = 378;
// The space between a label and what it names, in pixels.
constexpr double gap = 4;
// A label's baseline, down from its top.
constexpr double baseline = 0.8 * font_size;

constexpr std::string_view minus = "\u2212";
// Joins the words of one value, so that the README never breaks it; a plain
// space once wrapped.
constexpr char unbroken = '\x1f';

// `value` rounded to `decimals` places in as few digits as that needs: "2",
// "-12.5"; never "-0".
template <int decimals> std::string number(double value)
{
    const double places = std::pow(10.0, decimals);
    double rounded = std::round(value * places) / places;
    if (rounded == 0) {
        rounded = 0;
    }
    std::array<char, 32> text{};
    return {text.data(), std::to_chars(text.data(), std::to_address(text.end()), rounded).ptr};
}

// `value` with two places: "56.31".
std::string fixed(double value)
{
    std::array<char, 64> text{};
    const auto written =
        std::to_chars(text.data(), std::to_address(text.end()), value, std::chars_format::fixed, 2);
    return {text.data(), written.ptr};
}

// A number as a reader writes it, with a true minus sign, and `plus` before
// it if it is not negative: "2", "+5", "−7".
std::string signed_text(double value, std::string_view plus = "")
{
    return (value < 0 ? std::string(minus) : std::string(plus)) + number<6>(std::abs(value));
}

// "7 + 10i", "−3 − 4i", with `space` between the words.
std::string complex_text(demo::Complex value, char space = ' ')
{
    const std::string sign = value.im < 0 ? std::string(minus) : "+";
    return signed_text(value.re) + space + sign + space + number<6>(std::abs(value.im)) + "i";
}

double argument(demo::Complex value)
{
    return std::atan2(value.im, value.re);
}

// "56.31°".
std::string degrees_text(double radians)
{
    return (radians < 0 ? std::string(minus) : "") +
           fixed(std::abs(radians) * 180 / std::numbers::pi) + "\u00b0";
}

// A length as the square root of a whole number where it is one ("√13"),
// or else to two places.
std::string length_text(demo::Complex value)
{
    const double square = value.re * value.re + value.im * value.im;
    constexpr double exact_integers = 9007199254740992.0; // 2^53
    if (square == std::round(square) && square < exact_integers) {
        return "\u221a" + number<0>(square);
    }
    return fixed(std::sqrt(square));
}

Point at(demo::Complex value)
{
    return {value.re, value.im};
}

// How wide `text` (UTF-8) is set in DejaVu Sans at the font size, a little
// generously, so that fonts that stand in for it fit too.
double text_width(std::string_view text, bool bold)
{
    // Advance widths in DejaVu Sans, in 2048ths of its size; 1303, a
    // digit's, for any other character.
    constexpr std::array<std::pair<std::u32string_view, int>, 14> advances{{
        {U" .\u00b7", 651},
        {U"+=\u2212\u2248", 1716},
        {U"\u00b0", 1024},
        {U":|", 690},
        {U"il", 569},
        {U"f", 721},
        {U"t", 803},
        {U"r", 842},
        {U"c", 1126},
        {U"xy", 1212},
        {U"P", 1235},
        {U"aoe", 1260},
        {U"m", 1995},
        {U"D", 1577},
    }};
    double units = 0;
    for (std::size_t i = 0; i < text.size();) {
        // One UTF-8 sequence.
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
        char32_t c = length == 1 ? lead : lead & (0x7fU >> length);
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k) {
            c = (c << 6U) | (static_cast<unsigned char>(text[i + k]) & 0x3fU);
        }
        i += length;
        const auto* const found = std::find_if(advances.begin(), advances.end(), [c](auto entry) {
            return entry.first.find(c) != std::u32string_view::npos;
        });
        units += found == advances.end() ? 1303 : found->second;
    }
    // Bold is about a tenth wider; and a little to spare for other fonts.
    return units / 2048 * font_size * (bold ? 1.1 : 1.0) * 1.04;
}

// Where on the page a panel's grid is fitted.
struct Region {
    double left;
    double top;
    double width;
    double height;
};

// A panel whose grid covers the origin and every point with a quarter step
// to spare, scaled to fill `region` and centred in it.
Panel fitted(std::string id, std::string comment, Region region, double step,
             const std::vector<Point>& points)
{
    Panel panel;
    panel.id = std::move(id);
    panel.comment = std::move(comment);
    for (const Point& p : points) {
        panel.low = {std::min(panel.low.x, p.x), std::min(panel.low.y, p.y)};
        panel.high = {std::max(panel.high.x, p.x), std::max(panel.high.y, p.y)};
    }
    const double spare = step / 4;
    panel.low = {panel.low.x - spare, panel.low.y - spare};
    panel.high = {panel.high.x + spare, panel.high.y + spare};
    panel.step = step;
    const Point size{panel.high.x - panel.low.x, panel.high.y - panel.low.y};
    panel.scale = std::min(region.width / size.x, region.height / size.y);
    panel.origin = {
        region.left + (region.width - size.x * panel.scale) / 2 - panel.low.x * panel.scale,
        region.top + (region.height - size.y * panel.scale) / 2 + panel.high.y * panel.scale};
    return panel;
}

// The side of a point a label goes to, on the page: x is -1 (to the left),
// 0 (centred) or 1 (to the right), y -1 (above), 0 or 1 (below).
constexpr Point right{1, 0};
constexpr Point left{-1, 0};
constexpr Point above{0, -1};
constexpr Point below{0, 1};
constexpr Point above_left{-1, -1};
constexpr Point above_right{1, -1};

// `label` placed `away` pixels to `side` of `p`, a point of the panel's plane.
Label placed(Label label, const Panel& panel, Point p, double away, Point side)
{
    label.width = text_width(label.text, label.bold);
    const Point anchor = to_page(panel, p);
    label.at = {anchor.x + side.x * away - label.width * (1 - side.x) / 2,
                anchor.y + side.y * away - font_size * (1 - side.y) / 2};
    return label;
}

// Labels beside a line's middle, at an arrow's point, and a fraction `t` of
// the way along an arc.
Label along(const Panel& panel, const Line& line, std::string text, Point side, bool bold = false)
{
    const Point middle{(line.from.x + line.to.x) / 2, (line.from.y + line.to.y) / 2};
    return placed({std::move(text), line.colour, {}, 0, bold, line.id}, panel, middle,
                  gap + stroke_width / 2, side);
}

Label at_point(const Panel& panel, const Line& arrow, std::string text, Point side)
{
    return placed({std::move(text), arrow.colour, {}, 0, true, arrow.id}, panel, arrow.to,
                  gap + dot_radius, side);
}

Point on_arc(const Arc& arc, double t)
{
    const double angle = arc.from + (arc.to - arc.from) * t;
    return {arc.radius * std::cos(angle), arc.radius * std::sin(angle)};
}

Label on(const Panel& panel, const Arc& arc, double t, std::string text, Point side,
         double away = gap + stroke_width / 2)
{
    return placed({std::move(text), arc.colour, {}, 0, false, arc.id}, panel, on_arc(arc, t), away,
                  side);
}

// The sum or the difference: x's parts, then `second`'s, to `result`, drawn
// step by step; a subtracted operand's are dashed.
struct Parts {
    std::string id;
    std::string comment;
    Region region;
    demo::Complex second; // what is added to x, part by part
    demo::Complex result;
    Colour colour;
    std::string second_name; // "y", "−y"
    bool dashed = false;
};

Panel parts_panel(const Parts& parts, demo::Complex x, std::vector<Label>& labels)
{
    const Point corner_x{x.re, 0};
    const Point corner_y{parts.result.re, x.im};
    Panel panel = fitted(parts.id, parts.comment, parts.region, 1,
                         {corner_x, at(x), corner_y, at(parts.result)});
    const std::string& id = parts.id;
    panel.lines = {
        {id + "-x-re", {0, 0}, corner_x, x_colour},
        {id + "-x-im", corner_x, at(x), x_colour},
        {id + "-y-re", at(x), corner_y, y_colour, false, parts.dashed},
        {id + "-y-im", corner_y, at(parts.result), y_colour, false, parts.dashed},
        {id + "-to-" + id, {0, 0}, at(parts.result), parts.colour, true},
        {id + "-to-x", {0, 0}, at(x), x_colour, true},
    };

    // Each part's label on the side away from the arrows and the other
    // steps; the second operand's name across its first step from its value.
    const auto& lines = panel.lines;
    const demo::Complex second = parts.second;
    const Point result_side{parts.result.re >= x.re ? -1.0 : 1.0,
                            parts.result.im >= 0 ? -1.0 : 1.0};
    labels.insert(
        labels.end(),
        {
            along(panel, lines[0], signed_text(x.re), x.im >= 0 ? below : above),
            along(panel, lines[1], signed_text(x.im), x.re >= 0 ? right : left),
            along(panel, lines[2], signed_text(second.re, "+"), second.im >= 0 ? below : above),
            along(panel, lines[2], parts.second_name, second.im >= 0 ? above : below, true),
            along(panel, lines[3], signed_text(second.im, "+"), second.re >= 0 ? right : left),
            at_point(panel, lines[5], "x", above_left),
            at_point(panel, lines[4], complex_text(parts.result), result_side),
        });
    return panel;
}

Panel product_panel(demo::Complex x, demo::Complex y, demo::Complex product,
                    std::vector<Label>& labels)
{
    const double length = std::hypot(product.re, product.im);
    const double arg_x = argument(x);
    const double arg_y = argument(y);
    // The operands' angles one after the other on an inner arc, the
    // product's on an outer one, in proportion to the product's length.
    const std::vector<Arc> arcs{
        {"product-arg-x", 0.19 * length, 0, arg_x, x_colour},
        {"product-arg-y", 0.19 * length, arg_x, arg_x + arg_y, y_colour},
        {"product-arg", 0.4 * length, 0, argument(product), product_colour},
    };
    std::vector<Point> covered{at(x), at(y), at(product)};
    for (const Arc& arc : arcs) {
        constexpr int pieces = 32;
        for (int i = 0; i <= pieces; ++i) {
            covered.push_back(on_arc(arc, static_cast<double>(i) / pieces));
        }
    }
    Panel panel = fitted("product",
                         "The product: its length is the product of the lengths, its angle the "
                         "sum of the angles.",
                         {6, 446, 348, 448}, 5, covered);
    panel.arcs = arcs;
    panel.lines = {
        {"product-to-product", {0, 0}, at(product), product_colour, true},
        {"product-to-y", {0, 0}, at(y), y_colour, true},
        {"product-to-x", {0, 0}, at(x), x_colour, true},
    };

    // The lengths are the legend's; the angles go on their arcs, the second
    // operand's beyond the product's arrow, where its arc ends.
    const auto& lines = panel.lines;
    labels.insert(labels.end(),
                  {
                      on(panel, arcs[0], 0.5, degrees_text(arg_x), above_right),
                      on(panel, arcs[1], 1, "+" + degrees_text(arg_y), left, 2 * gap),
                      on(panel, arcs[2], 0.5, degrees_text(argument(product)), above_right),
                      at_point(panel, lines[2], "x", above_left),
                      at_point(panel, lines[1], "y", right),
                      at_point(panel, lines[0], complex_text(product), above_right),
                  });
    return panel;
}

// A line of text whose baseline starts at (x, y).
Label put(double x, double y, std::string text, Colour colour, bool bold = true)
{
    const double width = text_width(text, bold);
    return {std::move(text), colour, {x, y - baseline}, width, bold, ""};
}

// The titles, and the legend beside the product: the operands, and how the
// product's length and angle follow from theirs.
void titles_and_legend(demo::Complex x, demo::Complex y, std::vector<Label>& labels)
{
    const demo::Complex product = demo::mul(x, y);
    const double l = legend_left;
    const Colour c = product_colour;
    labels.insert(
        labels.end(),
        {
            put(20, 30, "Sum: x + y = " + complex_text(demo::add(x, y)), sum_colour),
            put(340, 30, "Difference: x \u2212 y = " + complex_text(demo::sub(x, y)),
                difference_colour),
            put(20, 428, "Product: xy = " + complex_text(product), c),
            put(l, 480, "x = " + complex_text(x), x_colour),
            put(l, 508, "y = " + complex_text(y), y_colour),
            put(l, 600, "length", c),
            put(l, 626, "|xy| = |x| \u00b7 |y|", c, false),
            put(l, 652, length_text(product) + " = " + length_text(x) + " \u00b7 " + length_text(y),
                c, false),
            put(l, 678, "\u2248 " + fixed(std::hypot(product.re, product.im)), c, false),
            put(l, 760, "angle", c),
            put(l, 786, "arg xy = arg x + arg y", c, false),
            put(l, 812,
                degrees_text(argument(product)) + " = " + degrees_text(argument(x)) + " + " +
                    degrees_text(argument(y)),
                c, false),
        });
}

// How far along each axis a step goes: "2 right, 7 down".
std::string moves(demo::Complex step)
{
    return number<6>(std::abs(step.re)) + (step.re < 0 ? " left, " : " right, ") +
           number<6>(std::abs(step.im)) + (step.im < 0 ? " down" : " up");
}

std::string description(demo::Complex x, demo::Complex y)
{
    const demo::Complex product = demo::mul(x, y);
    const auto value = [](demo::Complex v) { return complex_text(v, unbroken); };
    const auto joined = [](std::string text) {
        std::replace(text.begin(), text.end(), ' ', unbroken);
        return text;
    };
    return "Three panels of the complex plane. Sum: from the origin, x's parts (" + moves(x) +
           ") and then y's (" + moves(y) + ") end at " + value(demo::add(x, y)) +
           ". Difference: x's parts and then minus y's (" + moves({-y.re, -y.im}) + ") end at " +
           value(demo::sub(x, y)) + ". Product: the arrow to " + value(product) + " has length " +
           joined(length_text(product) + " = " + length_text(x) + " \u00b7 " + length_text(y)) +
           ", the product of x's and y's lengths, and angle " +
           joined(degrees_text(argument(product)) + " = " + degrees_text(argument(x)) + " + " +
                  degrees_text(argument(y))) +
           ", the sum of their angles.";
}

// What the SVG writes: plane coordinates, page ones, and a colour.
std::string unit(double value)
{
    return number<3>(value);
}

std::string pixel(double value)
{
    return number<1>(value);
}

std::string paint(std::string_view property, Colour colour)
{
    return std::string(" ").append(property).append("=\"").append(colour.light).append("\"");
}

// The colours of what is drawn, each with an arrow head of its own.
constexpr std::array drawn_colours{x_colour, y_colour, sum_colour, difference_colour,
                                   product_colour};

std::string head(Colour colour)
{
    return "head-" + std::string(colour.light.substr(1));
}

// On a reader's dark page, each colour's dark value in place of its light
// one, wherever it fills or strokes.
std::string dark_style()
{
    std::string out = "  <style>\n    @media (prefers-color-scheme: dark) {\n";
    const auto recolour = [&out](Colour colour) {
        for (const std::string_view property : {"fill", "stroke"}) {
            out.append("      [").append(property).append("=\"").append(colour.light);
            out.append("\"] { ").append(property).append(": ").append(colour.dark).append(" }\n");
        }
    };
    for (const Colour colour : {ground, grid_colour, axis_colour}) {
        recolour(colour);
    }
    std::for_each(drawn_colours.begin(), drawn_colours.end(), recolour);
    return out + "    }\n  </style>\n";
}

void panel_svg(std::string& out, const Panel& panel)
{
    const double s = panel.scale;
    const std::string stroke = " stroke-width=\"" + unit(stroke_width / s) + "\"";
    out += "  <!-- " + panel.comment + " A grid line every " + number<6>(panel.step) +
           (panel.step == 1 ? " unit" : " units") + ". -->\n";
    out += "  <g id=\"" + panel.id + "-panel\" transform=\"translate(" + pixel(panel.origin.x) +
           " " + pixel(panel.origin.y) + ") scale(" + unit(s) + " " + unit(-s) +
           ")\" fill=\"none\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n";
    // The grid counted in whole steps, so that no rounding adds or loses a line.
    const Point low = panel.low;
    const Point high = panel.high;
    std::string d;
    const auto first = [&](double from) { return static_cast<long>(std::ceil(from / panel.step)); };
    const auto at = [&](long k) { return unit(static_cast<double>(k) * panel.step); };
    for (long k = first(low.x); static_cast<double>(k) * panel.step <= high.x; ++k) {
        d += 'M';
        d += at(k) + "," + unit(low.y) + "V" + unit(high.y);
    }
    for (long k = first(low.y); static_cast<double>(k) * panel.step <= high.y; ++k) {
        d += 'M';
        d += unit(low.x) + "," + at(k) + "H" + unit(high.x);
    }
    out += "    <path d=\"" + d + "\"" + paint("stroke", grid_colour) + " stroke-width=\"" +
           unit(1.2 / s) + "\"/>\n";
    out += "    <path d=\"M" + unit(low.x) + ",0H" + unit(high.x) + "M0," + unit(low.y) + "V" +
           unit(high.y) + "\"" + paint("stroke", axis_colour) + " stroke-width=\"" + unit(1.6 / s) +
           "\"/>\n";
    for (const Arc& arc : panel.arcs) {
        const auto point = [&](double a) {
            return unit(arc.radius * std::cos(a)) + "," + unit(arc.radius * std::sin(a));
        };
        const bool large = arc.to - arc.from > std::numbers::pi;
        out += "    <path id=\"" + arc.id + "\" d=\"M" + point(arc.from) + "A" + unit(arc.radius) +
               "," + unit(arc.radius) + " 0 " + (large ? "1" : "0") + " 1 " + point(arc.to) + "\"" +
               paint("stroke", arc.colour) + stroke + "/>\n";
    }
    for (const Line& line : panel.lines) {
        out += "    <line id=\"" + line.id + "\" x1=\"" + unit(line.from.x) + "\" y1=\"" +
               unit(line.from.y) + "\" x2=\"" + unit(line.to.x) + "\" y2=\"" + unit(line.to.y) +
               "\"" + paint("stroke", line.colour) + stroke;
        if (line.dashed) {
            out += " stroke-dasharray=\"" + unit(6 / s) + " " + unit(4 / s) + "\"";
        }
        if (line.arrow) {
            out += " marker-end=\"url(#" + head(line.colour) + ")\"/>\n    <circle cx=\"" +
                   unit(line.to.x) + "\" cy=\"" + unit(line.to.y) + "\" r=\"" +
                   unit(dot_radius / s) + "\"" + paint("fill", line.colour) + " stroke=\"none\"";
        }
        out += "/>\n";
    }
    out += "  </g>\n";
}

} // namespace

Picture draw(demo::Complex x, demo::Complex y)
{
    Picture picture;
    picture.width = page_width;
    picture.height = page_height;
    picture.title = "The sum, difference and product of x = " + complex_text(x) +
                    " and y = " + complex_text(y) + " in the complex plane";
    picture.description = description(x, y);
    titles_and_legend(x, y, picture.labels);
    picture.panels.push_back(parts_panel({"sum",
                                          "The sum: x, then y, part by part.",
                                          {24, 64, 272, 312},
                                          y,
                                          demo::add(x, y),
                                          sum_colour,
                                          "y"},
                                         x, picture.labels));
    picture.panels.push_back(parts_panel({"difference",
                                          "The difference: x, then minus y, part by part.",
                                          {344, 64, 272, 312},
                                          {-y.re, -y.im},
                                          demo::sub(x, y),
                                          difference_colour,
                                          "\u2212y",
                                          true},
                                         x, picture.labels));
    picture.panels.push_back(product_panel(x, y, demo::mul(x, y), picture.labels));
    return picture;
}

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
        out += "    <marker id=\"" + head(colour);
        out += R"(" viewBox="0 0 10 10" refX="8" refY="5" markerWidth=")" + size;
        out += R"(" markerHeight=")" + size;
        out += R"(" orient="auto"><path d="M0,0 L10,5 L0,10 z")" + paint("fill", colour);
        out += "/></marker>\n";
    }
    out += "  </defs>\n" + dark_style() + "  <rect width=\"" + width + "\" height=\"" + height +
           "\"" + paint("fill", ground) + "/>\n";
    out += "  <!-- Each panel is a piece of the plane, each point in it at its value, (re, im);\n"
           "       the text is in pixels, outside the plane. -->\n";
    for (const Panel& panel : picture.panels) {
        panel_svg(out, panel);
    }
    out += "  <g id=\"labels\">\n";
    for (const Label& label : picture.labels) {
        out += "    <text x=\"" + pixel(label.at.x) + "\" y=\"" + pixel(label.at.y + baseline) +
               "\"" + paint("fill", label.colour) + (label.bold ? " font-weight=\"bold\"" : "") +
               ">" + label.text + "</text>\n";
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
    for (std::size_t word = 0; word < text.size();) {
        const std::size_t end = std::min(text.find(' ', word), text.size());
        const std::string_view piece = std::string_view(text).substr(word, end - word);
        const auto characters = static_cast<std::size_t>(
            std::count_if(piece.begin(), piece.end(), [](char c) { return (c & 0xc0) != 0x80; }));
        if (column > 0) {
            const bool wrap = column + 1 + characters > columns;
            out += wrap ? '\n' : ' ';
            column = wrap ? 0 : column + 1;
        }
        out += piece;
        column += characters;
        word = end + 1;
    }
    std::replace(out.begin(), out.end(), unbroken, ' ');
    return out;
}

} // namespace picture
