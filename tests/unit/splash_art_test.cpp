// Tests of the splash animation frames: sound, tight, quick to rasterise, moving, filling in.
#include "game/splash_art.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "param_names.hpp"
#include "svg_check.hpp"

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

using point = testing::svg_point;
using step = testing::svg_step;

// Every <path> of a frame: its outlines and how far its stroke reaches out beyond them.
struct path_shape {
    std::vector<testing::svg_outline> outlines;
    double reach = 0;
};

std::vector<path_shape> paths_of(const std::string& svg) {
    std::vector<path_shape> paths;
    std::size_t i = 0;
    while ((i = svg.find("<path ", i)) != std::string::npos) {
        const std::size_t end = svg.find('>', i);
        const std::string_view tag(svg.data() + i, end - i);
        i = end;
        path_shape p;
        if (const std::string w = testing::attribute(tag, "stroke-width"); !w.empty())
            p.reach = std::atof(w.c_str()) / 2;
        std::string fault;
        p.outlines = testing::read_outline_data(testing::attribute(tag, "d"), fault);
        EXPECT_EQ(fault, "");
        paths.push_back(std::move(p));
    }
    return paths;
}

struct box {
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
    void take(point p, double reach) {
        left = std::min(left, p.x - reach);
        right = std::max(right, p.x + reach);
        top = std::min(top, p.y - reach);
        bottom = std::max(bottom, p.y + reach);
    }
};

std::string number(double v) { return std::to_string(static_cast<int>(v)); }

class splash_frames : public ::testing::TestWithParam<animation_case> {};

TEST_P(splash_frames, every_frame_is_sound_svg_of_the_pictures_size) {
    const auto& a = GetParam();
    const std::string w = number(a.width), h = number(a.height);
    const std::string root = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w +
                             "\" height=\"" + h + "\" viewBox=\"0 0 " + w + " " + h + "\">";
    for (int f = 0; f < a.frames; ++f) {
        const std::string svg = a.frame_svg(f);
        int elements = 0;
        EXPECT_EQ(testing::svg_fault(svg, {"path"}, &elements), "") << "frame " << f;
        // The rasteriser goes over every row of the picture once for every shape.
        EXPECT_LE(elements, 150) << "frame " << f << " has too many shapes to draw quickly";
        const std::size_t at = svg.find("<svg");
        ASSERT_NE(at, std::string::npos) << "frame " << f;
        EXPECT_LT(at, 200u) << "the root must come early for the loader to see SVG";
        EXPECT_EQ(svg.compare(at, root.size(), root), 0)
            << "frame " << f << " root is not " << root;
    }
}

// The display is cleared in the backdrop colour around and behind the picture, so nothing may
// reach the picture's edge, where it would be cut off; and the picture is only as big as its
// frames need, as every pixel of it costs time to rasterise, with what it shows centred in it.
TEST_P(splash_frames, the_frames_stay_clear_of_the_edges_and_fill_the_picture_tightly) {
    const auto& a = GetParam();
    constexpr double clear = 4, tight = 24;
    box all;
    for (int f = 0; f < a.frames; ++f) {
        box frame;
        for (const path_shape& p : paths_of(a.frame_svg(f)))
            for (const auto& o : p.outlines)
                for (const step& s : o)
                    for (point q : s.points) frame.take(q, p.reach);
        EXPECT_GE(frame.left, clear) << "frame " << f;
        EXPECT_GE(frame.top, clear) << "frame " << f;
        EXPECT_LE(frame.right, a.width - clear) << "frame " << f;
        EXPECT_LE(frame.bottom, a.height - clear) << "frame " << f;
        all.take({frame.left, frame.top}, 0);
        all.take({frame.right, frame.bottom}, 0);
    }
    EXPECT_LE(all.left, tight) << "the picture is wider than its frames need";
    EXPECT_GE(all.right, a.width - tight) << "the picture is wider than its frames need";
    EXPECT_LE(all.top, tight) << "the picture is taller than its frames need";
    EXPECT_GE(all.bottom, a.height - tight) << "the picture is taller than its frames need";
}

// A shape that ends on its start point gets a step that goes nowhere when it is closed.
TEST_P(splash_frames, no_outline_has_a_step_that_goes_nowhere) {
    const auto& a = GetParam();
    for (int f = 0; f < a.frames; ++f) {
        int nowhere = 0;
        for (const path_shape& p : paths_of(a.frame_svg(f)))
            nowhere += testing::steps_that_go_nowhere(p.outlines);
        EXPECT_EQ(nowhere, 0) << "frame " << f;
    }
}

// Where each row of pixels crosses the edges of a path, as the rasteriser sees it: lines as they
// are and curves followed in short straight pieces. Each row is kept as its leftmost and rightmost
// crossing.
std::map<int, std::pair<double, double>> row_spans(const path_shape& p) {
    std::map<int, std::pair<double, double>> rows;
    const auto edge = [&rows, &p](point a, point b) {
        const double top = std::min(a.y, b.y) - p.reach, bottom = std::max(a.y, b.y) + p.reach;
        for (int r = static_cast<int>(std::ceil(top - 0.5)); r + 0.5 <= bottom; ++r) {
            const double y = std::clamp(r + 0.5, std::min(a.y, b.y), std::max(a.y, b.y));
            const double x =
                a.y == b.y ? std::min(a.x, b.x) : a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y);
            const double lo = std::min({x, a.y == b.y ? a.x : x, a.y == b.y ? b.x : x}) - p.reach;
            const double hi = std::max({x, a.y == b.y ? a.x : x, a.y == b.y ? b.x : x}) + p.reach;
            auto [it, fresh] = rows.try_emplace(r, lo, hi);
            if (!fresh) {
                it->second.first = std::min(it->second.first, lo);
                it->second.second = std::max(it->second.second, hi);
            }
        }
    };
    for (const auto& o : p.outlines) {
        const point start = o.front().points.front();
        point at = start;
        for (const step& s : o) {
            if (s.command == 'M') continue;
            if (s.command == 'Z') {
                edge(at, start);
                at = start;
                continue;
            }
            if (s.command == 'L') {
                edge(at, s.points[0]);
            } else {
                // Points along the curve, from the control points the command gives.
                std::vector<point> c{at};
                c.insert(c.end(), s.points.begin(), s.points.end());
                point last = at;
                for (int k = 1; k <= 8; ++k) {
                    std::vector<point> q = c;
                    const double t = k / 8.0;
                    for (std::size_t n = q.size() - 1; n > 0; --n)
                        for (std::size_t j = 0; j < n; ++j)
                            q[j] = {q[j].x + (q[j + 1].x - q[j].x) * t,
                                    q[j].y + (q[j + 1].y - q[j].y) * t};
                    edge(last, q[0]);
                    last = q[0];
                }
            }
            at = s.points.back();
        }
    }
    return rows;
}

// The rasteriser blends each row of a path from its leftmost to its rightmost crossing, so how
// many pixels it blends for a frame is the area of its paths' rows, gaps between shapes included.
// A frame with a background, an overlay or its shapes shared out badly over its paths blends far
// more than one whose shapes are drawn about once each.
TEST_P(splash_frames, every_frame_blends_less_than_three_quarters_of_the_picture) {
    const auto& a = GetParam();
    for (int f = 0; f < a.frames; ++f) {
        double blended = 0;
        for (const path_shape& p : paths_of(a.frame_svg(f)))
            for (const auto& [r, span] : row_spans(p)) blended += span.second - span.first;
        EXPECT_LT(blended, 0.75 * a.width * a.height) << "frame " << f;
    }
}

TEST_P(splash_frames, every_frame_moves_and_the_last_is_held) {
    const auto& a = GetParam();
    std::string previous = a.frame_svg(0);
    for (int f = 1; f < a.frames; ++f) {
        std::string current = a.frame_svg(f);
        EXPECT_TRUE(current != previous) << "frame " << f << " repeats the frame before";
        previous = std::move(current);
    }
    EXPECT_TRUE(a.frame_svg(a.frames + 5) == previous)
        << "a frame past the end is not the last one";
    EXPECT_TRUE(a.frame_svg(-3) == a.frame_svg(0))
        << "a frame before the start is not the first one";
}

INSTANTIATE_TEST_SUITE_P(
    splashes, splash_frames,
    ::testing::Values(animation_case{"makers_mark", splash_trovik_svg, splash_trovik_frames,
                                     splash_trovik_w, splash_trovik_h},
                      animation_case{"title_logo", splash_lumbastel_svg, splash_lumbastel_frames,
                                     splash_lumbastel_w, splash_lumbastel_h}),
    test_support::by_name());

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
