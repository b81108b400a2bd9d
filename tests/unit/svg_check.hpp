// Checks SVG text drawn in code: sound tags, one svg root, only the elements the art uses, and
// outline data whose every step goes somewhere.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace blokkelo::testing {

// The value of a tag's attribute, or "" when it has none.
inline std::string attribute(std::string_view tag, std::string_view name) {
    const std::string key = " " + std::string(name) + "=\"";
    const std::size_t at = tag.find(key);
    if (at == std::string_view::npos) return "";
    const std::size_t from = at + key.size();
    return std::string(tag.substr(from, tag.find('"', from) - from));
}

struct svg_point {
    double x, y;
    friend bool operator==(svg_point, svg_point) = default;
};

// One command of outline data with its points.
struct svg_step {
    char command;
    std::vector<svg_point> points;
};

// One closed or open outline: an M and the commands after it.
using svg_outline = std::vector<svg_step>;

// Reads outline data as the art writes it: absolute M, L, C, Q and Z commands, their points as
// x,y pairs. `fault` tells the first thing it cannot read.
inline std::vector<svg_outline> read_outline_data(const std::string& d, std::string& fault) {
    std::vector<svg_outline> outlines;
    const char* c = d.c_str();
    while (*c) {
        const char command = *c++;
        if (command == 'M') outlines.emplace_back();
        if (outlines.empty()) {
            fault = "outline data that does not start with M: " + d;
            return outlines;
        }
        svg_step s{command, {}};
        const int pairs = command == 'C' ? 3 : command == 'Q' ? 2 : command == 'Z' ? 0 : 1;
        for (int k = 0; k < pairs; ++k) {
            while (*c == ' ') ++c;
            char* after = nullptr;
            const double x = std::strtod(c, &after);
            if (after == c || *after != ',') {
                fault = "a point that is not an x,y pair in " + d;
                return outlines;
            }
            const char* y_from = after + 1;
            const double y = std::strtod(y_from, &after);
            if (after == y_from) {
                fault = "a point that is not an x,y pair in " + d;
                return outlines;
            }
            c = after;
            s.points.push_back({x, y});
        }
        outlines.back().push_back(s);
    }
    return outlines;
}

// The rasteriser splits each curve until it is flat, and a step that goes nowhere never is: it
// splits it two thousand times over. Counts the steps whose every point is where the outline
// already stands, and the closings of outlines that have come back to their start.
inline int steps_that_go_nowhere(const std::vector<svg_outline>& outlines) {
    int nowhere = 0;
    for (const svg_outline& o : outlines) {
        const svg_point start = o.front().points.front();
        svg_point at = start;
        for (const svg_step& s : o) {
            if (s.command == 'M') continue;
            if (s.command == 'Z') {
                nowhere += at == start;
                continue;
            }
            nowhere += std::all_of(s.points.begin(), s.points.end(),
                                   [at](svg_point q) { return q == at; });
            at = s.points.back();
        }
    }
    return nowhere;
}

// Reads the tags of an SVG text and reports the first thing wrong with it, or "" when sound.
// Every element must be the root svg or one of `allowed`; `elements`, when given, counts the
// elements read.
inline std::string svg_fault(std::string_view svg, std::initializer_list<std::string_view> allowed,
                             int* elements = nullptr) {
    std::vector<std::string_view> open;
    bool seen_root = false;
    if (elements) *elements = 0;
    std::size_t i = 0;
    while ((i = svg.find('<', i)) != std::string_view::npos) {
        if (svg.substr(i, 4) == "<!--") {
            const std::size_t end = svg.find("-->", i);
            if (end == std::string_view::npos) return "a comment is not closed";
            i = end + 3;
            continue;
        }
        const std::size_t end = svg.find('>', i);
        if (end == std::string_view::npos) return "a tag is not closed";
        const std::string_view tag = svg.substr(i + 1, end - i - 1);
        i = end + 1;
        if (std::count(tag.begin(), tag.end(), '"') % 2 != 0)
            return "unbalanced quotes in <" + std::string(tag) + ">";
        if (tag.find("nan") != std::string_view::npos || tag.find("inf") != std::string_view::npos)
            return "a number that is not finite in <" + std::string(tag) + ">";
        if (tag.front() == '/') {
            if (open.empty() || open.back() != tag.substr(1))
                return "</" + std::string(tag.substr(1)) + "> closes nothing";
            open.pop_back();
            continue;
        }
        const std::string_view name = tag.substr(0, tag.find_first_of(" />"));
        if (open.empty()) {
            if (seen_root || name != "svg") return "more than one root, or a root that is not svg";
            seen_root = true;
        } else if (std::find(allowed.begin(), allowed.end(), name) == allowed.end()) {
            return "<" + std::string(name) + "> is not one of the elements this art is made of";
        }
        if (elements) ++*elements;
        if (tag.back() != '/') open.push_back(name);
    }
    if (!seen_root) return "no svg root";
    if (!open.empty()) return "<" + std::string(open.back()) + "> is never closed";
    return "";
}

}  // namespace blokkelo::testing
