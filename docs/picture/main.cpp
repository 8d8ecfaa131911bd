// SPDX-FileCopyrightText: 2026 the complex-demo authors
// SPDX-License-Identifier: MIT

// Draws the picture of the program's sum, difference and product:
//
//   complex-picture SVG README
//
// writes the picture to SVG, and puts its description, as the alternative
// text of the README's image of it, into README in place.

#include "picture.hpp"
#include "report.hpp"

#include <exception>
#include <fstream>
#include <iostream>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

// Where the README shows the picture, relative to itself.
constexpr std::string_view image_path = "docs/complex-plane.svg";

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): both are named at the call
void write(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

// The README at `path` with its image of the picture, from "![" to its
// path's ")", made `image`.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): both are named at the call
std::string with_image(const std::string& path, const std::string& image)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string readme = text.str();
    const std::string end = "](" + std::string(image_path) + ")";
    const auto close = readme.find(end);
    const auto open = close == std::string::npos ? close : readme.rfind("![", close);
    if (!in || open == std::string::npos) {
        throw std::runtime_error(path + " has no image of " + std::string(image_path));
    }
    return readme.substr(0, open) + image + readme.substr(close + end.size());
}

} // namespace

int main(int argc, char** argv)
{
    const std::span arguments(argv, static_cast<std::size_t>(argc));
    if (arguments.size() != 3) {
        std::cerr << "usage: complex-picture SVG README\n";
        return 2;
    }
    try {
        const picture::Picture drawn = picture::draw(demo::first_operand, demo::second_operand);
        write(arguments[1], picture::svg(drawn));
        write(arguments[2], with_image(arguments[2], picture::readme_image(drawn, image_path)));
    } catch (const std::exception& failure) {
        std::cerr << "complex-picture: " << failure.what() << '\n';
        return 1;
    }
    return 0;
}
