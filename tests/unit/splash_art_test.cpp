// Tests of the splash animations' frames: sound SVG, full-bleed, moving, and a logo that fills in.
#include "game/splash_art.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace blokkelo {
namespace {

struct animation_case {
    std::string name;
    friend std::ostream& operator<<(std::ostream& o, const animation_case& c) {
        return o << c.name;
    }
    std::string (*frame_svg)(int);
    int frames;
    double width, height;
};

// Reads the tags of an SVG text and reports the first thing wrong with it, or "" when sound.
std::string svg_fault(std::string_view svg, int& elements) {
    std::vector<std::string_view> open;
    bool seen_root = false;
    elements = 0;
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
        }
        for (std::string_view banned : {"text", "filter", "mask", "clipPath", "style", "image"})
            if (name == banned) return "<" + std::string(name) + "> is not drawn by the game";
        ++elements;
        if (tag.back() != '/') open.push_back(name);
    }
    if (!seen_root) return "no svg root";
    if (!open.empty()) return "<" + std::string(open.back()) + "> is never closed";
    return "";
}

std::string number(double v) { return std::to_string(static_cast<int>(v)); }

class splash_frames : public ::testing::TestWithParam<animation_case> {};

TEST_P(splash_frames, every_frame_is_sound_svg_painted_edge_to_edge) {
    const auto& a = GetParam();
    const std::string w = number(a.width), h = number(a.height);
    const std::string root = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w +
                             "\" height=\"" + h + "\" viewBox=\"0 0 " + w + " " + h + "\">";
    const std::string background = "<rect x=\"0\" y=\"0\" width=\"" + w + "\" height=\"" + h + "\"";
    for (int f = 0; f < a.frames; ++f) {
        const std::string svg = a.frame_svg(f);
        int elements = 0;
        EXPECT_EQ(svg_fault(svg, elements), "") << "frame " << f;
        // The rasteriser goes over the whole picture once for every shape.
        EXPECT_LE(elements, 150) << "frame " << f << " has too many shapes to draw quickly";
        const std::size_t at = svg.find("<svg");
        ASSERT_NE(at, std::string::npos) << "frame " << f;
        EXPECT_LT(at, 200u) << "the root must come early for the loader to see SVG";
        EXPECT_EQ(svg.compare(at, root.size(), root), 0)
            << "frame " << f << " root is not " << root;
        // The first shape is the background over the whole picture, so no display shows a gap.
        EXPECT_EQ(svg.compare(at + root.size() + 1, background.size(), background), 0)
            << "frame " << f << " does not start with a full-size background";
    }
}

TEST_P(splash_frames, every_frame_moves_and_the_last_is_held) {
    const auto& a = GetParam();
    std::string previous = a.frame_svg(0);
    for (int f = 1; f < a.frames; ++f) {
        std::string current = a.frame_svg(f);
        EXPECT_NE(current, previous) << "frame " << f << " repeats the frame before";
        previous = std::move(current);
    }
    EXPECT_EQ(a.frame_svg(a.frames + 5), previous) << "a frame past the end is not the last one";
    EXPECT_EQ(a.frame_svg(-3), a.frame_svg(0)) << "a frame before the start is not the first one";
}

INSTANTIATE_TEST_SUITE_P(
    splashes, splash_frames,
    ::testing::Values(animation_case{"makers_mark", splash_trovik_svg, splash_trovik_frames,
                                     splash_trovik_w, splash_trovik_h},
                      animation_case{"title_logo", splash_lumbastel_svg, splash_lumbastel_frames,
                                     splash_lumbastel_w, splash_lumbastel_h}),
    [](const auto& info) { return info.param.name; });

// Blank squares are the white board cells: each is one closed outline in the blank face colour.
int blank_squares_drawn(const std::string& svg) {
    int count = 0;
    const std::string marker = "\" fill=\"#EEF6FB\"";
    std::size_t end = 0;
    while ((end = svg.find(marker, end)) != std::string::npos) {
        const std::size_t start = svg.rfind("d=\"", end);
        count += static_cast<int>(std::count(svg.begin() + static_cast<long>(start),
                                             svg.begin() + static_cast<long>(end), 'Z'));
        end += marker.size();
    }
    return count;
}

TEST(splash_title_logo, colours_in_square_by_square_until_all_are_coloured) {
    const int squares = splash_lumbastel_squares();
    ASSERT_GT(squares, 40) << "BLOKKELO in letters five squares tall needs many squares";
    EXPECT_EQ(splash_lumbastel_coloured(0), 0) << "the logo should start uncoloured";
    EXPECT_EQ(splash_lumbastel_coloured(splash_lumbastel_frames - 1), squares);

    int before = 0;
    for (int f = 0; f < splash_lumbastel_frames; ++f) {
        const int coloured = splash_lumbastel_coloured(f);
        EXPECT_GE(coloured, before) << "a square lost its colour at frame " << f;
        EXPECT_LE(coloured - before, 4) << "too many squares colour in at once at frame " << f;
        before = coloured;
        // The picture shows exactly the squares still blank.
        EXPECT_EQ(blank_squares_drawn(splash_lumbastel_svg(f)), squares - coloured)
            << "frame " << f;
    }
    EXPECT_LT(splash_lumbastel_coloured(splash_lumbastel_frames / 2), squares)
        << "halfway the colouring should still be going on";
}

}  // namespace
}  // namespace blokkelo
