// Checks SVG text drawn in code: sound tags, one svg root, and only the elements the art uses.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace blokkelo::testing {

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
