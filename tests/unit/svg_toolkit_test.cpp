// Tests of the SVG toolkit the pictures drawn in code are written with: outlines and documents.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "game/svg/document.hpp"
#include "game/svg/format.hpp"
#include "game/svg/layer.hpp"
#include "game/svg/outline.hpp"
#include "param_names.hpp"
#include "svg_check.hpp"

namespace blokkelo {
namespace {

using svg::outline;
using svg::placement;

// One tracing and the exact outline text it must give. `trace` is handed an outline already set up
// with `place`, so its coordinates are the shape's own, before any moving, turning or stretching.
struct outline_case {
    std::string name;
    // Makes a failing case print its name, as the struct holds a function that cannot be printed
    // usefully.
    friend std::ostream& operator<<(std::ostream& o, const outline_case& c) { return o << c.name; }
    placement place;
    std::function<void(outline&)> trace;
    std::string data;
};

class outline_rules : public ::testing::TestWithParam<outline_case> {};

// Compares the whole text, so the starting corner, the direction and the order of the steps are
// all fixed by these cases, not only the shape that results.
TEST_P(outline_rules, writes_the_outline_data_the_rasteriser_needs) {
    const outline_case& c = GetParam();
    outline o(c.place);
    c.trace(o);
    EXPECT_EQ(o.data(), c.data);
}

// In the last case a radius of 40 is asked of a box 20 high and comes out as 9. That leaves the
// top edge running from x 9 to 31 and a short side from y 9 to 11, so no straight part shrinks to
// nothing.
INSTANTIATE_TEST_SUITE_P(
    svg_toolkit, outline_rules,
    ::testing::Values(
        outline_case{"points_are_rounded_to_whole_units_after_placing", placement::moved(0.4, 10.6),
                     [](outline& o) {
                         // 1.2 + 0.4 = 1.6 is written as 2 and 2.2 + 10.6 = 12.8 as 13. Rounding
                         // before the move would have given 1 for x.
                         o.move_to(1.2, 2.2);
                         o.line_to(-3.7, 4.5);
                     },
                     "M2,13L-3,15"},
        outline_case{"a_turn_is_clockwise_and_a_stretch_along_the_shapes_own_axes",
                     placement::at(100, 100, 90, 2, 1),
                     [](outline& o) {
                         // The stretch comes first: (10, 0) becomes (20, 0), the quarter turn
                         // makes it (0, 20) because y runs downwards, and the move gives (100,
                         // 120). The second point is not stretched, as its x is 0: (0, 10) turns
                         // to (-10, 0) and lands on (90, 100).
                         o.move_to(10, 0);
                         o.line_to(0, 10);
                     },
                     "M100,120L90,100"},
        outline_case{"a_line_to_where_the_outline_stands_once_rounded_is_left_out",
                     {},
                     [](outline& o) {
                         o.move_to(0, 0);
                         // Rounds to 0,0, where the outline already stands. The last line below
                         // goes the same way, as 10.2,0.1 rounds to 10,0.
                         o.line_to(0.3, -0.4);
                         o.line_to(10, 0);
                         o.line_to(10.2, 0.1);
                     },
                     "M0,0L10,0"},
        outline_case{"a_curve_that_goes_nowhere_is_left_out_but_a_loop_is_kept",
                     {},
                     [](outline& o) {
                         o.move_to(5, 5);
                         // All three points round to 5,5, as do both points of the `quad_to` after
                         // it, so neither curve is written.
                         o.curve_to(5.2, 5, 4.9, 5.1, 5, 5);
                         o.quad_to(5, 5.3, 5.1, 5);
                         // Ends where it began, but its control points lie elsewhere. Comparing
                         // only the end points would wrongly drop it.
                         o.curve_to(9, 5, 9, 9, 5, 5);
                     },
                     "M5,5C9,5 9,9 5,5"},
        outline_case{"the_last_line_back_to_the_start_is_left_to_the_closing",
                     {},
                     [](outline& o) {
                         o.move_to(0, 0);
                         o.line_to(10, 0);
                         o.line_to(10, 10);
                         // Written out, this line would bring the outline back to its start and
                         // leave the closing Z with nowhere to go.
                         o.line_to(0, 0);
                         o.close();
                     },
                     "M0,0L10,0L10,10Z"},
        outline_case{"a_shape_that_never_leaves_its_start_is_taken_out",
                     {},
                     [](outline& o) {
                         o.rect(0, 0, 10, 10);
                         o.move_to(20, 20);
                         // Rounds back to 20,20, so the second shape has no step left. Its M and Z
                         // have to vanish with it, leaving only the rectangle.
                         o.line_to(20.2, 20.3);
                         o.close();
                     },
                     "M10,0L10,10L0,10L0,0Z"},
        outline_case{"a_rounded_rectangle_starts_at_its_top_right_corner_and_keeps_its_top_edge",
                     {},
                     [](outline& o) { o.round_rect(0, 0, 40, 20, 40); },
                     "M31,0C36,0 40,4 40,9L40,11C40,16 36,20 31,20L9,20C4,20 0,16 0,11L0,9C0,4 4,"
                     "0 9,0Z"}),
    test_support::by_name());

// Every shape the toolkit traces, at sizes and turns like the pictures', is written in whole
// units with no step that goes nowhere, and its box holds every point it wrote.
TEST(svg_toolkit, every_shape_at_any_turn_goes_somewhere_at_every_step) {
    // The list mixes large and tiny shapes, round and square corners, a shape with a hole, thin
    // ellipses and stars, because short edges are the first to collapse when points are rounded.
    const std::vector<std::function<void(outline&)>> shapes{
        [](outline& o) { o.round_rect(-30, -20, 60, 40, 12); },
        [](outline& o) { o.round_rect(-3, -3, 6, 6, 3); },
        [](outline& o) {
            o.corner_rect(-30, -20, 60, 40, {0, 8, 0, 16});
        },
        [](outline& o) {
            o.round_rect(-30, -20, 60, 40, 12);
            o.round_hole(-20, -10, 40, 20, 6);
        },
        [](outline& o) { o.rect(-2, -1, 4, 2); },
        [](outline& o) { o.ellipse(0, 0, 4, 7); },
        [](outline& o) { o.ellipse(0, 0, 30, 2); },
        [](outline& o) { o.star(0, 0, 4, 20, 7, 15); },
        [](outline& o) { o.star(0, 0, 5, 6, 3, 0); },
        [](outline& o) {
            // The second and third corners lie about a third of a unit apart and can round to one
            // point. Unturned at scale 1.13 their x values are 111.6 and 111.94, both written as
            // 112, and both y values become 51.
            o.polygon({{0, 0}, {10, 0.2}, {10.3, 0.4}, {5, 8}});
        },
    };
    for (std::size_t n = 0; n < shapes.size(); ++n) {
        // 24 turns by 3 scales for each shape, so edges meet the whole-unit grid at many angles
        // and lengths.
        for (int turn = 0; turn < 360; turn += 15) {
            for (const double scale : {0.8, 1.0, 1.13}) {
                SCOPED_TRACE("shape " + std::to_string(n) + " turned " + std::to_string(turn) +
                             " scaled " + std::to_string(scale));
                // The offset is not whole and the two axes are stretched differently, so even an
                // unturned shape made of whole numbers has to be rounded.
                outline o(placement::at(100.3, 50.7, turn, scale, scale * 0.85));
                shapes[n](o);
                std::string fault;
                const auto outlines = testing::read_outline_data(o.data(), fault);
                // Stops here on a fault, as the reader then returns only the outlines read so far
                // and the checks below would judge half a shape.
                ASSERT_EQ(fault, "");
                ASSERT_FALSE(outlines.empty());
                EXPECT_EQ(testing::steps_that_go_nowhere(outlines), 0) << o.data();
                for (const auto& steps : outlines)
                    for (const auto& s : steps)
                        for (const auto& p : s.points) {
                            // A number equals its own floor only when it is whole.
                            EXPECT_EQ(p.x, std::floor(p.x)) << o.data();
                            EXPECT_EQ(p.y, std::floor(p.y)) << o.data();
                            // The box is widened to whole units before comparing, so an edge at
                            // 99.3 still admits a point written as 99.
                            EXPECT_TRUE(p.x >= std::floor(o.left()) &&
                                        p.x <= std::ceil(o.right()) && p.y >= std::floor(o.top()) &&
                                        p.y <= std::ceil(o.bottom()))
                                << "a point outside the outline's box: " << o.data();
                        }
            }
        }
    }
}

// However small an ellipse is drawn, the sliver left for its closing line is wide enough that
// its two ends are written as different points, so the closing goes somewhere.
TEST(svg_toolkit, a_small_ellipse_is_closed_by_a_line_that_goes_somewhere) {
    // With a radius of 10 these scales draw circles from half a unit to ten units in radius. At
    // the small end nearly all points fall on the same few whole positions.
    for (const double scale : {0.05, 0.1, 0.3, 0.45, 0.7, 1.0}) {
        outline o(placement::moved(0, 0, scale));
        o.ellipse(0, 0, 10, 10);
        std::string fault;
        const auto outlines = testing::read_outline_data(o.data(), fault);
        ASSERT_EQ(fault, "");
        // One outline exactly: an ellipse that collapsed altogether would leave none, and the
        // closing checked below would not exist.
        ASSERT_EQ(outlines.size(), 1u) << o.data();
        EXPECT_EQ(outlines[0].back().command, 'Z') << o.data();
        EXPECT_EQ(testing::steps_that_go_nowhere(outlines), 0)
            << "scale " << scale << ": " << o.data();
    }
}

// One way of painting, the exact attributes it must write and how far the paint goes beyond the
// outline.
struct paint_case {
    std::string name;
    friend std::ostream& operator<<(std::ostream& o, const paint_case& c) { return o << c.name; }
    svg::paint how;
    std::string attributes;
    // Half the stroke's width, as a stroke lies evenly on both sides of its outline, and 0 for a
    // plain fill.
    double reach;
};

class paints : public ::testing::TestWithParam<paint_case> {};

TEST_P(paints, say_what_the_rasteriser_paints) {
    EXPECT_EQ(GetParam().how.attributes, GetParam().attributes);
    // The reach follows the width as given, not as written: a stroke of 9.4 is written as 9 but
    // reaches 4.7.
    EXPECT_DOUBLE_EQ(GetParam().how.reach, GetParam().reach);
}

// Opacity is written in hundredths and left out once it rounds to 1, which is why 0.996 gives no
// attribute. The filled stroke uses `opacity` for the element as a whole: separate fill and stroke
// opacities would show a darker band where the inner half of the stroke lies over the fill.
INSTANTIATE_TEST_SUITE_P(
    svg_toolkit, paints,
    ::testing::Values(
        paint_case{"a_fill", svg::fill({255, 9, 160}), "fill=\"#FF09A0\"", 0},
        paint_case{"a_fill_all_but_opaque_is_opaque", svg::fill({0, 0, 0}, 0.996),
                   "fill=\"#000000\"", 0},
        paint_case{"a_see_through_fill_in_hundredths", svg::fill({0, 0, 0}, 0.05),
                   "fill=\"#000000\" fill-opacity=\"0.05\"", 0},
        paint_case{"a_stroke_of_a_whole_width_with_round_ends", svg::stroke({1, 2, 3}, 9.4, 0.6),
                   "fill=\"none\" stroke=\"#010203\" stroke-width=\"9\" stroke-linecap=\"round\" "
                   "stroke-linejoin=\"round\" stroke-opacity=\"0.60\"",
                   4.7},
        paint_case{"a_filled_stroke_sees_through_in_fill_and_stroke_alike",
                   svg::filled_stroke({1, 2, 3}, 6, 0.5),
                   "fill=\"#010203\" stroke=\"#010203\" stroke-width=\"6\" "
                   "stroke-linecap=\"round\" stroke-linejoin=\"round\" opacity=\"0.50\"",
                   3}),
    test_support::by_name());

TEST(svg_toolkit, a_document_is_sound_svg_of_its_size_and_draws_only_what_has_an_outline) {
    svg::document doc(744, 788, "Blokkelo test: a picture");
    // `empty` is never traced, so drawing it must add no path to the document.
    outline empty, square;
    square.rect(0, 0, 10, 10);
    doc.draw(empty, svg::fill({0, 0, 0}));
    doc.begin_group("number_7");
    doc.draw(square, svg::fill({0, 0, 0}), "cells_1");
    doc.end_group();
    const std::string svg = doc.finish();
    int elements = 0;
    EXPECT_EQ(testing::svg_fault(svg, {"path", "g"}, &elements), "");
    // The root, the group and the one path; a fourth element would mean the empty outline was
    // written too.
    EXPECT_EQ(elements, 3) << svg;
    // Searching from position 0 only makes this a check that the text starts with the title
    // comment, directly followed by the root.
    EXPECT_EQ(svg.rfind("<!-- Blokkelo test: a picture -->\n<svg ", 0), 0u) << svg;
    EXPECT_NE(svg.find("width=\"744\" height=\"788\" viewBox=\"0 0 744 788\""), std::string::npos);
    EXPECT_NE(svg.find("<path id=\"cells_1\" d=\"M10,0L10,10L0,10L0,0Z\" fill=\"#000000\"/>"),
              std::string::npos)
        << svg;
}

TEST(svg_toolkit, an_overlay_lays_the_other_pictures_paths_over_moved_by_whole_units) {
    svg::document strip(100, 20, "strip");
    outline dot;
    dot.ellipse(50, 10, 5, 5);
    strip.draw(dot, svg::fill({255, 255, 255}));
    const std::string strip_svg = strip.finish();

    svg::document card(300, 200, "card");
    // The shift is rounded to 100 and 60. A fraction in it would take the whole-unit points of the
    // copied paths off the grid again.
    card.overlay(strip_svg, 100.4, 59.6);
    const std::string svg = card.finish();
    EXPECT_EQ(testing::svg_fault(svg, {"path", "g"}), "");
    // Cuts from the first path up to the closing root tag, leaving out the strip's title comment
    // and its own svg root. What remains, line end included, must turn up unchanged inside the
    // moved group.
    const std::string path = strip_svg.substr(strip_svg.find("<path"),
                                              strip_svg.find("</svg>") - strip_svg.find("<path"));
    EXPECT_NE(svg.find("<g transform=\"translate(100 60)\">\n" + path + "</g>\n"),
              std::string::npos)
        << svg;
}

// Shapes of one colour far apart along a row go in paths of their own, so that the rasteriser does
// not blend the gap between them; shapes side by side share one path.
TEST(svg_toolkit, a_layer_shares_a_path_only_among_shapes_close_together) {
    svg::document doc(1000, 100, "layer");
    svg::layer_set by_colour;
    // The squares are 30 wide, so the first two span 10 to 40 and 42 to 72 with a gap of 2, while
    // the third lies 828 further on.
    for (const double x : {10.0, 42.0, 900.0}) {
        outline o;
        o.rect(x, 40, 30, 30);
        by_colour.in({255, 0, 0}).add(std::move(o));
    }
    outline other;
    // Stands nearer to the first two red squares than the third one does, yet must not join their
    // path because its colour differs.
    other.rect(100, 40, 30, 30);
    by_colour.in({0, 0, 255}).add(std::move(other));
    by_colour.each([&doc](const svg::layer& l) { svg::draw(doc, l); });
    const std::string svg = doc.finish();
    std::vector<std::string> red;
    // Stepping `i` on by one after each pass makes the next search start behind the tag just read;
    // otherwise it would find the same one for ever.
    for (std::size_t i = 0; (i = svg.find("<path ", i)) != std::string::npos; ++i) {
        const std::string tag = svg.substr(i, svg.find('>', i) - i);
        // Only the red paths are kept, so the order in which the colours are drawn does not
        // matter.
        if (testing::attribute(tag, "fill") == "#FF0000")
            red.push_back(testing::attribute(tag, "d"));
    }
    ASSERT_EQ(red.size(), 2u) << svg;
    // Both near squares in one path, each as an outline of its own that starts at its top right
    // corner and is closed.
    EXPECT_EQ(red[0], "M40,40L40,70L10,70L10,40ZM72,40L72,70L42,70L42,40Z");
    EXPECT_EQ(red[1], "M930,40L930,70L900,70L900,40Z");
    EXPECT_NE(svg.find("fill=\"#0000FF\""), std::string::npos) << "each colour has its own layer";
}

TEST(svg_toolkit, colours_mix_and_are_written_in_hex) {
    // The last argument is the share of the second colour. Halfway between 0 and 255 is 127.5,
    // which is written as 128 from either side, so the rounding goes up.
    EXPECT_EQ(svg::mix({0, 100, 255}, {255, 200, 0}, 0.5), (colour{128, 150, 128}));
    EXPECT_EQ(svg::mix({10, 20, 30}, {200, 200, 200}, 0), (colour{10, 20, 30}));
    EXPECT_EQ(svg::mix({10, 20, 30}, {200, 200, 200}, 1), (colour{200, 200, 200}));
    std::string s;
    svg::put_colour(s, {0, 171, 15});
    // Each part takes two digits: 0 is written as 00 and 15 as 0F. Without the leading zeros the
    // text would be too short to be a six-digit colour.
    EXPECT_EQ(s, "#00AB0F");
}

}  // namespace
}  // namespace blokkelo
