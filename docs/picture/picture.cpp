// SPDX-FileCopyrightText: 2026 the complex-demo authors
// SPDX-License-Identifier: MIT

#include "picture.hpp"

#include "format.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace picture {

std::string text_of(const Label& label)
{
    std::string whole;
    for (const Span& span : label.spans) {
        whole += span.text;
    }
    return whole;
}

namespace {

// The page, and the box on it that each panel's grid is fitted into.
constexpr double page_width = 640;
constexpr double page_height = 900;
constexpr Box sum_region{24, 64, 272, 312};
constexpr Box difference_region{344, 64, 272, 312};
constexpr Box product_region{6, 446, 348, 448};
constexpr double legend_left = 378;

// The space between a label and the line or dot it names, in pixels.
constexpr double gap = 4;

constexpr std::string_view minus = "\u2212";
// Joins the words of one value, so that the README never breaks it; a plain
// space once wrapped.
constexpr char unbroken = '\x1f';

// A number as a reader writes it: a true minus sign, no trailing zeros.
std::string signed_text(double value)
{
    const std::string magnitude = number<6>(std::abs(value));
    return value < 0 ? std::string(minus) + magnitude : magnitude;
}

// The same with its sign always shown: "+5", "−7".
std::string step_text(double value)
{
    return (value < 0 ? std::string(minus) : std::string("+")) + number<6>(std::abs(value));
}

// "7 + 10i", "−3 − 4i", with `space` between the words.
std::string complex_text(demo::Complex value, char space = ' ')
{
    const std::string sign = value.im < 0 ? std::string(minus) : std::string("+");
    return signed_text(value.re) + space + sign + space + number<6>(std::abs(value.im)) + "i";
}

double argument(demo::Complex value)
{
    return std::atan2(value.im, value.re);
}

// An angle in degrees to two places: "56.31°".
std::string degrees_text(double radians)
{
    const std::string text = fixed<2>(std::abs(radians) * 180 / std::numbers::pi) + "\u00b0";
    return radians < 0 ? std::string(minus) + text : text;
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
    return fixed<2>(std::sqrt(square));
}

Point at(demo::Complex value)
{
    return {value.re, value.im};
}

// A panel whose grid covers the origin and every point with a quarter step
// to spare, scaled to fill `region` and centred in it.
Panel fitted(std::string id, std::string comment, Box region, double step,
             const std::vector<Point>& points)
{
    Point low{0, 0};
    Point high{0, 0};
    for (const Point& p : points) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    const double spare = step / 4;
    Panel panel;
    panel.id = std::move(id);
    panel.comment = std::move(comment);
    panel.grid = {low.x - spare, high.x + spare, low.y - spare, high.y + spare, step};
    const double across = panel.grid.re_max - panel.grid.re_min;
    const double up = panel.grid.im_max - panel.grid.im_min;
    panel.scale = std::min(region.width / across, region.height / up);
    panel.origin = {
        region.left + (region.width - across * panel.scale) / 2 - panel.grid.re_min * panel.scale,
        region.top + (region.height - up * panel.scale) / 2 + panel.grid.im_max * panel.scale};
    return panel;
}

// The side of its anchor a label goes to, on the page: dx is -1 (to the
// left), 0 (centred) or 1 (to the right), dy -1 (above), 0 or 1 (below).
struct Side {
    int dx = 0;
    int dy = 0;
};

constexpr Side right{1, 0};
constexpr Side left{-1, 0};
constexpr Side above{0, -1};
constexpr Side below{0, 1};
constexpr Side above_left{-1, -1};
constexpr Side above_right{1, -1};

// A label `away` pixels to `side` of `anchor`, a point on the page.
Label beside(std::string names, std::string text, Colour colour, bool bold, Point anchor, Side side,
             double away)
{
    const double width = text_width(text, bold);
    const Box box{anchor.x + side.dx * away - width * (1 - side.dx) / 2,
                  anchor.y + side.dy * away - font_size * (1 - side.dy) / 2, width, font_size};
    const Anchor at = side.dx < 0 ? Anchor::end : side.dx == 0 ? Anchor::middle : Anchor::start;
    return {{{std::move(text), colour}}, box, at, bold, std::move(names)};
}

// Labels beside what they name: a line's middle, a fraction `t` of the way
// along an arc, or a dot.
Label beside(const Panel& panel, const Line& line, std::string text, Side side, bool bold = false)
{
    const Point p{(line.from.x + line.to.x) / 2, (line.from.y + line.to.y) / 2};
    return beside(line.id, std::move(text), line.colour, bold, to_page(panel, p), side,
                  gap + stroke_width / 2);
}

Point on_arc(const Arc& arc, double t)
{
    const double angle = arc.from + (arc.to - arc.from) * t;
    return {arc.radius * std::cos(angle), arc.radius * std::sin(angle)};
}

Label beside(const Panel& panel, const Arc& arc, double t, std::string text, Side side,
             double away = gap + stroke_width / 2)
{
    return beside(arc.id, std::move(text), arc.colour, false, to_page(panel, on_arc(arc, t)), side,
                  away);
}

Label beside(const Panel& panel, const Dot& dot, std::string text, Side side)
{
    return beside(dot.id, std::move(text), dot.colour, true, to_page(panel, dot.at), side,
                  gap + dot_radius);
}

// The sum or the difference: x's parts, then `second`'s, to `result`, drawn
// step by step; a subtracted operand's are dashed.
struct Parts {
    std::string id;
    std::string comment;
    Box region;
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
    panel.dots = {{id + "-x", at(x), x_colour}, {id, at(parts.result), parts.colour}};

    // Each part's label on the side away from the arrows and the other
    // steps; the second operand's name across its first step from its value.
    const auto& lines = panel.lines;
    const demo::Complex second = parts.second;
    const Side second_re_side = second.im >= 0 ? below : above;
    const Side second_name_side = second.im >= 0 ? above : below;
    const Side second_im_side = second.re >= 0 ? right : left;
    const Side result_side{parts.result.re >= x.re ? -1 : 1, parts.result.im >= 0 ? -1 : 1};
    labels.insert(labels.end(),
                  {
                      beside(panel, lines[0], signed_text(x.re), x.im >= 0 ? below : above),
                      beside(panel, lines[1], signed_text(x.im), x.re >= 0 ? right : left),
                      beside(panel, lines[2], step_text(second.re), second_re_side),
                      beside(panel, lines[2], parts.second_name, second_name_side, true),
                      beside(panel, lines[3], step_text(second.im), second_im_side),
                      beside(panel, panel.dots[0], "x", above_left),
                      beside(panel, panel.dots[1], complex_text(parts.result), result_side),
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
                         product_region, 5, covered);
    panel.arcs = arcs;
    panel.lines = {
        {"product-to-product", {0, 0}, at(product), product_colour, true},
        {"product-to-y", {0, 0}, at(y), y_colour, true},
        {"product-to-x", {0, 0}, at(x), x_colour, true},
    };
    panel.dots = {{"product-x", at(x), x_colour},
                  {"product-y", at(y), y_colour},
                  {"product", at(product), product_colour}};

    // The lengths are the legend's; the angles go on their arcs, the second
    // operand's beyond the product's arrow, where its arc ends.
    std::string added = "+";
    added += degrees_text(arg_y);
    labels.insert(labels.end(),
                  {
                      beside(panel, arcs[0], 0.5, degrees_text(arg_x), above_right),
                      beside(panel, arcs[1], 1, added, left, 2 * gap),
                      beside(panel, arcs[2], 0.5, degrees_text(argument(product)), above_right),
                      beside(panel, panel.dots[0], "x", above_left),
                      beside(panel, panel.dots[1], "y", right),
                      beside(panel, panel.dots[2], complex_text(product), above_right),
                  });
    return panel;
}

// A line of text at a given place: its baseline starts at (x, y).
Label put(double x, double y, std::vector<Span> spans, bool bold = true)
{
    Label label;
    label.spans = std::move(spans);
    label.box = {x, y - baseline, text_width(text_of(label), bold), font_size};
    label.bold = bold;
    return label;
}

// The legend beside the product: the operands, and how the product's length
// and angle follow from theirs.
void legend(demo::Complex x, demo::Complex y, demo::Complex product, std::vector<Label>& labels)
{
    const auto in = [](Colour colour) {
        return [colour](std::string text) { return Span{std::move(text), colour}; };
    };
    const auto of_x = in(x_colour);
    const auto of_y = in(y_colour);
    const auto of_product = in(product_colour);
    const double l = legend_left;
    labels.insert(
        labels.end(),
        {
            put(l, 480, {of_x("x = " + complex_text(x))}),
            put(l, 508, {of_y("y = " + complex_text(y))}),
            put(l, 600, {of_product("length")}),
            put(l, 626, {of_product("|xy| = |x| \u00b7 |y|")}, false),
            put(l, 652,
                {of_product(length_text(product) + " = "), of_x(length_text(x)),
                 of_product(" \u00b7 "), of_y(length_text(y))},
                false),
            put(l, 678, {of_product("\u2248 " + fixed<2>(std::hypot(product.re, product.im)))},
                false),
            put(l, 760, {of_product("angle")}),
            put(l, 786, {of_product("arg xy = "), of_x("arg x"), of_product(" + "), of_y("arg y")},
                false),
            put(l, 812,
                {of_product(degrees_text(argument(product)) + " = "),
                 of_x(degrees_text(argument(x))), of_product(" + "),
                 of_y(degrees_text(argument(y)))},
                false),
        });
}

// How far along each axis a step goes: "2 right", "7 down".
std::string moves(demo::Complex step)
{
    return number<6>(std::abs(step.re)) + (step.re < 0 ? " left, " : " right, ") +
           number<6>(std::abs(step.im)) + (step.im < 0 ? " down" : " up");
}

std::string description(demo::Complex x, demo::Complex y, demo::Complex sum,
                        demo::Complex difference, demo::Complex product)
{
    const auto value = [](demo::Complex v) { return complex_text(v, unbroken); };
    const auto joined = [](std::string text) {
        std::replace(text.begin(), text.end(), ' ', unbroken);
        return text;
    };
    return "Three panels of the complex plane. Sum: from the origin, x's parts (" + moves(x) +
           ") and then y's (" + moves(y) + ") end at " + value(sum) +
           ". Difference: x's parts and then minus y's (" + moves({-y.re, -y.im}) + ") end at " +
           value(difference) + ". Product: the arrow to " + value(product) + " has length " +
           joined(length_text(product) + " = " + length_text(x) + " \u00b7 " + length_text(y)) +
           ", the product of x's and y's lengths, and angle " +
           joined(degrees_text(argument(product)) + " = " + degrees_text(argument(x)) + " + " +
                  degrees_text(argument(y))) +
           ", the sum of their angles.";
}

} // namespace

Picture draw(demo::Complex x, demo::Complex y)
{
    const demo::Complex sum = demo::add(x, y);
    const demo::Complex difference = demo::sub(x, y);
    const demo::Complex product = demo::mul(x, y);

    Picture picture;
    picture.width = page_width;
    picture.height = page_height;
    picture.title = "The sum, difference and product of x = " + complex_text(x) +
                    " and y = " + complex_text(y) + " in the complex plane";
    picture.description = description(x, y, sum, difference, product);

    auto& labels = picture.labels;
    labels.push_back(put(20, 30, {{"Sum: x + y = " + complex_text(sum), sum_colour}}));
    labels.push_back(put(
        340, 30, {{"Difference: x \u2212 y = " + complex_text(difference), difference_colour}}));
    labels.push_back(put(20, 428, {{"Product: xy = " + complex_text(product), product_colour}}));
    legend(x, y, product, labels);

    picture.panels.push_back(parts_panel(
        {"sum", "The sum: x, then y, part by part.", sum_region, y, sum, sum_colour, "y"}, x,
        labels));
    picture.panels.push_back(parts_panel({"difference",
                                          "The difference: x, then minus y, part by part.",
                                          difference_region,
                                          {-y.re, -y.im},
                                          difference,
                                          difference_colour,
                                          "\u2212y",
                                          true},
                                         x, labels));
    picture.panels.push_back(product_panel(x, y, product, labels));
    return picture;
}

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
        const auto* const found =
            std::find_if(advances.begin(), advances.end(), [c](const auto& entry) {
                return entry.first.find(c) != std::u32string_view::npos;
            });
        units += found == advances.end() ? 1303 : found->second;
    }
    // Bold is about a tenth wider; and a little to spare for other fonts.
    return units / 2048 * font_size * (bold ? 1.1 : 1.0) * 1.04;
}

} // namespace picture
