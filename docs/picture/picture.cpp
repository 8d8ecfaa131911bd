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

// The page, and where each panel may draw on it.
constexpr double page_width = 640;
constexpr double page_height = 900;
constexpr Box sum_region{0, 40, 320, 360};
constexpr Box difference_region{320, 40, 320, 360};
constexpr Box product_region{0, 440, 360, 460};
constexpr double legend_left = 378;
// Room inside a region for the labels outside its grid; the product's
// labels are all inside it.
constexpr double parts_margin = 24;
constexpr double product_margin = 6;
// At most this many grid steps across the longer side of a grid.
constexpr double most_steps = 12;

constexpr double title_size = 18;
constexpr double label_size = 18;

constexpr double step_width = 3;
constexpr double arrow_width = 2.6;
constexpr double arc_width = 2.2;
constexpr double dot_radius = 4.5;
// An arrow head is this many times as long as its line is wide.
constexpr double head_per_width = 5;
constexpr double axis_width = 1.6;

// The space kept between a label and anything else, in pixels.
constexpr double clearance = 3;
// How far from its element a label may be moved to find a clear place.
constexpr std::array gaps{3.0, 6.0, 10.0, 14.0, 19.0};

// Each colour, as text on white, has at least WCAG AA's 4.5:1.
constexpr std::string_view x_colour = "#1f77b4";
constexpr std::string_view y_colour = "#1a7f1a";
constexpr std::string_view sum_colour = "#7b4fa8";
constexpr std::string_view difference_colour = "#d62728";
constexpr std::string_view product_colour = "#b34a00";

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

// A grid step of 1, 2 or 5 times a power of ten, no smaller than `least`.
double round_step(double least)
{
    double power = std::pow(10.0, std::floor(std::log10(least)));
    for (;;) {
        for (const double multiple : {1.0, 2.0, 5.0}) {
            if (multiple * power >= least) {
                return multiple * power;
            }
        }
        power *= 10;
    }
}

// A panel whose grid covers every point and the origin, with a step chosen
// from their extent, scaled to fit its region and centred in it.
Panel fitted(std::string id, Box region, double margin, const std::vector<Point>& points)
{
    Point low{0, 0};
    Point high{0, 0};
    for (const Point& p : points) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    const double extent = std::max({high.x - low.x, high.y - low.y, 1e-9});
    const double step = round_step(extent / most_steps);
    // The grid ends on a quarter step, a quarter step or more beyond the
    // points.
    const double quarter = step / 4;
    const auto below = [&](double v) { return quarter * std::floor((v - quarter) / quarter); };
    const auto above = [&](double v) { return quarter * std::ceil((v + quarter) / quarter); };
    Panel panel;
    panel.id = std::move(id);
    panel.grid = {below(low.x), above(high.x), below(low.y), above(high.y), step};
    const double across = panel.grid.re_max - panel.grid.re_min;
    const double up = panel.grid.im_max - panel.grid.im_min;
    panel.scale = std::min((region.width - 2 * margin) / across, (region.height - 2 * margin) / up);
    const double left = region.left + (region.width - across * panel.scale) / 2;
    const double top = region.top + (region.height - up * panel.scale) / 2;
    panel.origin = {left - panel.grid.re_min * panel.scale, top + panel.grid.im_max * panel.scale};
    return panel;
}

Point at(demo::Complex value)
{
    return {value.re, value.im};
}

Line step_line(std::string id, Point from, Point to, std::string_view colour, bool dashed = false)
{
    return {std::move(id), from, to, colour, step_width, 0, dashed};
}

Line arrow(std::string id, Point to, std::string_view colour)
{
    return {std::move(id), {0, 0}, to, colour, arrow_width, head_per_width * arrow_width, false};
}

// A straight piece of something drawn, on the page, and how far either
// side of its middle it reaches.
struct Stroke {
    Point from;
    Point to;
    double reach = 0;
};

double distance(Point p, Box box)
{
    const double dx = std::max({box.left - p.x, 0.0, p.x - (box.left + box.width)});
    const double dy = std::max({box.top - p.y, 0.0, p.y - (box.top + box.height)});
    return std::hypot(dx, dy);
}

// Lays labels out on the page one by one, each in the first clear place
// near its element, given all that is drawn and the labels before it.
class Layout {
public:
    void avoid(const Panel& panel)
    {
        const auto page = [&](Point p) { return to_page(panel, p); };
        const Grid& g = panel.grid;
        strokes_.push_back({page({g.re_min, 0}), page({g.re_max, 0}), axis_width / 2});
        strokes_.push_back({page({0, g.im_min}), page({0, g.im_max}), axis_width / 2});
        for (const Line& line : panel.lines) {
            const Point from = page(line.from);
            const Point to = page(line.to);
            strokes_.push_back({from, to, line.width / 2});
            if (line.head > 0) {
                // The head: a triangle half as wide as it is long, its tip a
                // fifth of its length beyond the line's end, in pieces that
                // narrow towards the tip.
                const double length = std::hypot(to.x - from.x, to.y - from.y);
                const Point u{(to.x - from.x) / length, (to.y - from.y) / length};
                const auto back = [&](double s) {
                    return Point{to.x + u.x * line.head * (0.2 - s),
                                 to.y + u.y * line.head * (0.2 - s)};
                };
                constexpr int pieces = 4;
                for (int k = 0; k < pieces; ++k) {
                    const double wide = 1.0 - static_cast<double>(k) / pieces;
                    strokes_.push_back(
                        {back(wide), back(wide - 1.0 / pieces), wide * line.head / 2});
                }
            }
        }
        for (const Arc& arc : panel.arcs) {
            constexpr int pieces = 48;
            for (int i = 0; i < pieces; ++i) {
                const auto point = [&](int k) {
                    const double angle = arc.from + (arc.to - arc.from) * k / pieces;
                    return page({arc.radius * std::cos(angle), arc.radius * std::sin(angle)});
                };
                strokes_.push_back({point(i), point(i + 1), arc.width / 2});
            }
        }
        for (const Dot& dot : panel.dots) {
            strokes_.push_back({page(dot.at), page(dot.at), dot.radius});
        }
    }

    // A label whose place is given: its baseline starts at `start`.
    void put(std::vector<Span> spans, Point start, double size, bool bold)
    {
        Label label{std::move(spans), {}, size, bold, {}};
        label.box = {start.x, start.y - text_ascent * size, text_width(text_of(label), size, bold),
                     size};
        labels_.push_back(std::move(label));
    }

    // A label beside the element `names`, at one of `anchors` (page
    // positions on the element, best first), `from` the anchor's own extent
    // away, in the clear direction nearest `toward` (an angle on the page,
    // in degrees, clockwise from the right), within `region`.
    void place(std::string text, std::string_view colour, bool bold, std::string names,
               const std::vector<Point>& anchors, double toward, Box region, double from = 0)
    {
        Label label{{{std::move(text), colour}}, {}, label_size, bold, std::move(names)};
        const double width = text_width(text_of(label), label_size, bold);
        // Sixteen directions, the preferred one first, then turning from
        // it either way.
        std::vector<double> turns{0};
        for (int k = 1; k <= 8; ++k) {
            turns.push_back(22.5 * k);
            if (k < 8) {
                turns.push_back(-22.5 * k);
            }
        }
        // Of the clear places, the cheapest: each step out to a wider gap
        // or on to a later anchor costs one, each turn of 22.5 degrees
        // from the preferred direction three quarters. Tried cheapest
        // first, in a fixed order, up to the first that is clear.
        struct Place {
            std::size_t gap;
            std::size_t anchor;
            std::size_t turn;
            double cost;
        };
        std::vector<Place> places;
        for (std::size_t g = 0; g < gaps.size(); ++g) {
            for (std::size_t a = 0; a < anchors.size(); ++a) {
                for (std::size_t t = 0; t < turns.size(); ++t) {
                    places.push_back(
                        {g, a, t, static_cast<double>(g + a) + 0.75 * static_cast<double>(t)});
                }
            }
        }
        std::stable_sort(places.begin(), places.end(),
                         [](const Place& a, const Place& b) { return a.cost < b.cost; });
        const auto box_at = [&](const Place& place) {
            const double angle = (toward + turns[place.turn]) * std::numbers::pi / 180;
            const double gap = from + gaps.at(place.gap);
            const Point& anchor = anchors[place.anchor];
            const Point centre{anchor.x + std::cos(angle) * (gap + width / 2),
                               anchor.y + std::sin(angle) * (gap + label_size / 2)};
            return Box{centre.x - width / 2, centre.y - label_size / 2, width, label_size};
        };
        label.box = box_at(places.front());
        const auto clear_place =
            std::find_if(places.begin(), places.end(),
                         [&](const Place& place) { return clear(box_at(place), region); });
        if (clear_place != places.end()) {
            label.box = box_at(*clear_place);
        }
        // Where nowhere is clear, the label stays at the preferred place,
        // for the tests to find.
        labels_.push_back(std::move(label));
    }

    [[nodiscard]] std::vector<Label> labels() && { return std::move(labels_); }

private:
    [[nodiscard]] bool clear(Box box, Box region) const
    {
        if (box.left < region.left + clearance || box.top < region.top + clearance ||
            box.left + box.width > region.left + region.width - clearance ||
            box.top + box.height > region.top + region.height - clearance) {
            return false;
        }
        for (const Stroke& stroke : strokes_) {
            const double near = stroke.reach + clearance;
            if (std::min(stroke.from.x, stroke.to.x) - near > box.left + box.width ||
                std::max(stroke.from.x, stroke.to.x) + near < box.left ||
                std::min(stroke.from.y, stroke.to.y) - near > box.top + box.height ||
                std::max(stroke.from.y, stroke.to.y) + near < box.top) {
                continue;
            }
            const double length =
                std::hypot(stroke.to.x - stroke.from.x, stroke.to.y - stroke.from.y);
            const int samples = 1 + static_cast<int>(length * 2);
            for (int i = 0; i <= samples; ++i) {
                const double t = static_cast<double>(i) / samples;
                const Point p{stroke.from.x + (stroke.to.x - stroke.from.x) * t,
                              stroke.from.y + (stroke.to.y - stroke.from.y) * t};
                if (distance(p, box) < near) {
                    return false;
                }
            }
        }
        return std::all_of(labels_.begin(), labels_.end(), [&](const Label& other) {
            const Box& b = other.box;
            return box.left >= b.left + b.width + clearance ||
                   b.left >= box.left + box.width + clearance ||
                   box.top >= b.top + b.height + clearance ||
                   b.top >= box.top + box.height + clearance;
        });
    }

    std::vector<Stroke> strokes_;
    std::vector<Label> labels_;
};

// Points along a line on the page, its middle first.
std::vector<Point> along(const Panel& panel, const Line& line)
{
    std::vector<Point> points;
    for (const double t : {0.5, 0.4, 0.6, 0.3, 0.7, 0.2, 0.8, 0.1, 0.9, 1.0}) {
        points.push_back(to_page(panel, {line.from.x + (line.to.x - line.from.x) * t,
                                         line.from.y + (line.to.y - line.from.y) * t}));
    }
    return points;
}

// The same along an arc, out to its ends.
std::vector<Point> along(const Panel& panel, const Arc& arc)
{
    std::vector<Point> points;
    for (const double t : {0.5, 0.4, 0.6, 0.3, 0.7, 0.2, 0.8, 0.1, 0.9, 0.0, 1.0}) {
        const double angle = arc.from + (arc.to - arc.from) * t;
        points.push_back(
            to_page(panel, {arc.radius * std::cos(angle), arc.radius * std::sin(angle)}));
    }
    return points;
}

// The page direction, in degrees, of a line, and of the way out of an arc.
double heading(const Panel& panel, const Line& line)
{
    const Point from = to_page(panel, line.from);
    const Point to = to_page(panel, line.to);
    return std::atan2(to.y - from.y, to.x - from.x) * 180 / std::numbers::pi;
}

double outward(const Arc& arc)
{
    return -(arc.from + arc.to) / 2 * 180 / std::numbers::pi;
}

const Line& line_named(const Panel& panel, std::string_view id)
{
    return *std::find_if(panel.lines.begin(), panel.lines.end(),
                         [&](const Line& line) { return line.id == id; });
}

// The sum or the difference: x's parts, then `second`'s, to `result`, drawn
// step by step; `dashed` marks a subtracted operand.
struct Parts {
    std::string id;
    std::string comment;
    Box region;
    demo::Complex second; // what is added to x, part by part
    demo::Complex result;
    std::string_view colour;
    std::string second_name; // "y", "−y"
    bool dashed = false;
};

Panel parts_panel(const Parts& parts, demo::Complex x, Layout& layout)
{
    const Point corner_x{x.re, 0};
    const Point corner_y{parts.result.re, x.im};
    Panel panel =
        fitted(parts.id, parts.region, parts_margin, {corner_x, at(x), corner_y, at(parts.result)});
    panel.comment = parts.comment;
    const std::string& id = parts.id;
    panel.lines = {
        step_line(id + "-x-re", {0, 0}, corner_x, x_colour),
        step_line(id + "-x-im", corner_x, at(x), x_colour),
        step_line(id + "-y-re", at(x), corner_y, y_colour, parts.dashed),
        step_line(id + "-y-im", corner_y, at(parts.result), y_colour, parts.dashed),
        arrow(id + "-to-" + id, at(parts.result), parts.colour),
        arrow(id + "-to-x", at(x), x_colour),
    };
    panel.dots = {{id + "-x", at(x), x_colour, dot_radius},
                  {id, at(parts.result), parts.colour, dot_radius}};
    layout.avoid(panel);

    const Box region = parts.region;
    const auto beside = [&](const std::string& line_id, std::string text, std::string_view colour,
                            double side, bool bold = false) {
        const Line& line = line_named(panel, line_id);
        layout.place(std::move(text), colour, bold, line_id, along(panel, line),
                     heading(panel, line) + side, region);
    };
    const auto at_dot = [&](const Dot& dot, std::string text, double toward) {
        layout.place(std::move(text), dot.colour, true, dot.id, {to_page(panel, dot.at)}, toward,
                     region, dot.radius);
    };
    // Each part's label on the side away from the arrows.
    const double x_side = x.re * x.im >= 0 ? 90 : -90;
    const double y_side = parts.second.re * parts.second.im >= 0 ? 90 : -90;
    beside(id + "-x-re", signed_text(x.re), x_colour, x_side);
    beside(id + "-x-im", signed_text(x.im), x_colour, x_side);
    beside(id + "-y-re", step_text(parts.second.re), y_colour, y_side);
    beside(id + "-y-im", step_text(parts.second.im), y_colour, y_side);
    beside(id + "-y-re", parts.second_name, y_colour, -y_side, true);
    at_dot(panel.dots[0], "x", 180);
    at_dot(panel.dots[1], complex_text(parts.result), x.re <= parts.result.re ? 180 : 0);
    return panel;
}

Panel product_panel(demo::Complex x, demo::Complex y, demo::Complex product, Layout& layout)
{
    const double length = std::hypot(product.re, product.im);
    const double arg_x = argument(x);
    const double arg_y = argument(y);
    // The operands' angles one after the other on an inner arc, the
    // product's on an outer one, in proportion to the product's length.
    constexpr double inner = 0.19;
    constexpr double outer = 0.4;
    std::vector<Arc> arcs{
        {"product-arg-x", inner * length, 0, arg_x, x_colour, arc_width},
        {"product-arg-y", inner * length, arg_x, arg_x + arg_y, y_colour, arc_width},
        {"product-arg", outer * length, 0, argument(product), product_colour, arc_width},
    };
    // The grid holds the arcs as well as the points.
    std::vector<Point> covered{at(x), at(y), at(product)};
    for (const Arc& arc : arcs) {
        constexpr int pieces = 32;
        for (int i = 0; i <= pieces; ++i) {
            const double angle = arc.from + (arc.to - arc.from) * i / pieces;
            covered.push_back({arc.radius * std::cos(angle), arc.radius * std::sin(angle)});
        }
    }
    Panel panel = fitted("product", product_region, product_margin, covered);
    panel.comment = "The product: its length is the product of the lengths, its angle the sum "
                    "of the angles.";
    panel.arcs = std::move(arcs);
    panel.lines = {
        arrow("product-to-product", at(product), product_colour),
        arrow("product-to-y", at(y), y_colour),
        arrow("product-to-x", at(x), x_colour),
    };
    panel.dots = {{"product-x", at(x), x_colour, dot_radius},
                  {"product-y", at(y), y_colour, dot_radius},
                  {"product", at(product), product_colour, dot_radius}};
    layout.avoid(panel);

    // The most crowded first: the lengths of the shorter arrows, by the
    // origin, then the angles, then the points.
    const Box region = product_region;
    for (auto line = panel.lines.rbegin(); line != panel.lines.rend(); ++line) {
        const demo::Complex value{line->to.x, line->to.y};
        layout.place(length_text(value), line->colour, false, line->id, along(panel, *line),
                     heading(panel, *line) - 90, region);
    }
    for (const Arc& arc : panel.arcs) {
        const double angle = arc.to - arc.from;
        // The second operand's angle is added to the first's.
        std::string text = arc.id == "product-arg-y" && angle >= 0 ? "+" : "";
        text += degrees_text(angle);
        layout.place(text, arc.colour, false, arc.id, along(panel, arc), outward(arc), region);
    }
    for (const Dot& dot : panel.dots) {
        const std::string text = dot.id == "product"     ? complex_text(product)
                                 : dot.id == "product-x" ? std::string("x")
                                                         : std::string("y");
        layout.place(text, dot.colour, true, dot.id, {to_page(panel, dot.at)}, 0, region,
                     dot.radius);
    }
    return panel;
}

// The legend beside the product: the operands, and how the product's length
// and angle follow from theirs.
void legend(demo::Complex x, demo::Complex y, demo::Complex product, Layout& layout)
{
    const auto line = [&](double baseline, std::vector<Span> spans, bool bold = false) {
        layout.put(std::move(spans), {legend_left, baseline}, label_size, bold);
    };
    const auto in = [](std::string_view colour) {
        return [colour](std::string text) { return Span{std::move(text), colour}; };
    };
    const auto of_x = in(x_colour);
    const auto of_y = in(y_colour);
    const auto of_product = in(product_colour);
    line(480, {of_x("x = " + complex_text(x))}, true);
    line(508, {of_y("y = " + complex_text(y))}, true);
    line(600, {of_product("length")}, true);
    line(626, {of_product("|xy| = |x| \u00b7 |y|")});
    line(652, {of_product(length_text(product) + " = "), of_x(length_text(x)),
               of_product(" \u00b7 "), of_y(length_text(y))});
    line(678, {of_product("\u2248 " + fixed<2>(std::hypot(product.re, product.im)))});
    line(760, {of_product("angle")}, true);
    line(786, {of_product("arg xy = "), of_x("arg x"), of_product(" + "), of_y("arg y")});
    line(812, {of_product(degrees_text(argument(product)) + " = "), of_x(degrees_text(argument(x))),
               of_product(" + "), of_y(degrees_text(argument(y)))});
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

    Layout layout;
    layout.put({{"Sum: x + y = " + complex_text(sum), sum_colour}}, {20, 30}, title_size, true);
    layout.put({{"Difference: x \u2212 y = " + complex_text(difference), difference_colour}},
               {340, 30}, title_size, true);
    layout.put({{"Product: xy = " + complex_text(product), product_colour}}, {20, 428}, title_size,
               true);
    legend(x, y, product, layout);

    picture.panels.push_back(parts_panel(
        {"sum", "The sum: x, then y, part by part.", sum_region, y, sum, sum_colour, "y", false}, x,
        layout));
    picture.panels.push_back(parts_panel({"difference",
                                          "The difference: x, then minus y, part by part.",
                                          difference_region,
                                          {-y.re, -y.im},
                                          difference,
                                          difference_colour,
                                          "\u2212y",
                                          true},
                                         x, layout));
    picture.panels.push_back(product_panel(x, y, product, layout));
    picture.labels = std::move(layout).labels();
    return picture;
}

double text_width(std::string_view text, double size, bool bold)
{
    // Advance widths in DejaVu Sans, in 2048ths of its size.
    const auto advance = [](char32_t c) -> int {
        if (c >= U'0' && c <= U'9') {
            return 1303;
        }
        switch (c) {
        case U' ':
        case U'.':
        case U'\u00b7':
            return 651;
        case U'+':
        case U'=':
        case U'\u2212':
        case U'\u2248':
            return 1716;
        case U'\u00b0':
            return 1024;
        case U'\u221a':
            return 1303;
        case U':':
        case U'|':
            return 690;
        case U'i':
        case U'l':
            return 569;
        case U'f':
            return 721;
        case U't':
            return 803;
        case U'r':
            return 842;
        case U'c':
            return 1126;
        case U'x':
        case U'y':
            return 1212;
        case U'P':
            return 1235;
        case U'a':
        case U'o':
        case U'e':
            return 1260;
        case U'm':
            return 1995;
        case U'D':
            return 1577;
        default:
            return 1303;
        }
    };
    double units = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
        char32_t c = length == 1 ? lead : lead & (0x7fU >> length);
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k) {
            c = (c << 6U) | (static_cast<unsigned char>(text[i + k]) & 0x3fU);
        }
        units += advance(c);
        i += length;
    }
    // Bold is about a tenth wider; and a little to spare for other fonts.
    return units / 2048 * size * (bold ? 1.1 : 1.0) * 1.04;
}

} // namespace picture
