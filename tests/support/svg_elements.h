// The drawing of an SVG file as a list of strokes and filled polygons with
// their colours and points, and a short text of it for comparisons.
#pragma once

#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace kavrix::test {

struct Element {
    bool filled = false;
    std::string colour; // "#rrggbb"
    std::vector<std::pair<double, double>> points;
};

// Reads the numbers of one attribute: points="x, y x, y ..." or a single value.
inline std::vector<double> attribute_numbers(const std::string &text, std::size_t at,
                                             const char *name)
{
    const std::string key = std::string(" ") + name + "=\"";
    const std::size_t start = text.find(key, at);
    if (start == std::string::npos) return {};
    const std::size_t end = text.find('"', start + key.size());
    std::string value = text.substr(start + key.size(), end - start - key.size());
    for (char &ch : value)
        if (ch == ',') ch = ' ';
    std::istringstream in(value);
    std::vector<double> numbers;
    for (double v = 0; in >> v;) numbers.push_back(v);
    return numbers;
}

// The lines, polylines and polygons of an SVG body, in file order.
inline std::vector<Element> svg_elements(const std::string &text)
{
    std::vector<Element> out;
    std::string stroke;
    for (std::size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at + 1)) {
        const std::string tag = text.substr(at, text.find_first_of(" >", at) - at);
        static const std::string stroke_group = "<g fill=\"none\" stroke=\"";
        if (text.compare(at, stroke_group.size(), stroke_group) == 0) {
            stroke = text.substr(at + stroke_group.size(), 7);
        } else if (tag == "<line") {
            const auto value = [&](const char *name) {
                const std::vector<double> v = attribute_numbers(text, at, name);
                return v.empty() ? std::nan("") : v[0];
            };
            out.push_back(
                {false, stroke, {{value("x1"), value("y1")}, {value("x2"), value("y2")}}});
        } else if (tag == "<polyline" || tag == "<polygon") {
            Element e{tag == "<polygon", stroke, {}};
            if (e.filled) e.colour = text.substr(text.find("fill=\"", at) + 6, 7);
            const std::vector<double> v = attribute_numbers(text, at, "points");
            for (std::size_t i = 0; i + 1 < v.size(); i += 2) e.points.push_back({v[i], v[i + 1]});
            out.push_back(e);
        }
    }
    return out;
}

// "L" for a stroke, "F" for a fill, then the points rounded to plot units.
inline std::string describe(const std::vector<Element> &elements)
{
    std::string text;
    for (const Element &e : elements) {
        if (!text.empty()) text += " | ";
        text += e.filled ? "F" : "L";
        for (const auto &[x, y] : e.points)
            text += " " + std::to_string(std::lround(x)) + "," + std::to_string(std::lround(y));
    }
    return text;
}

} // namespace kavrix::test
