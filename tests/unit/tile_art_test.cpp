// Tests of the selection screen's puzzle tiles: sound SVG, the right picture, the right number.
#include "puzzle/tile_art.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "puzzle/catalogue.hpp"
#include "svg_check.hpp"

namespace blokkelo {
namespace {

// The defaulted comparison matches both coordinates, which is how the tests below find steps that
// end where they began.
struct point {
    long x, y;
    friend bool operator==(point, point) = default;
};

// One path of a tile: its id (if any) and its outlines, each as the points it passes through.
struct path_shape {
    std::string id;
    // The whole text of the tag, from which the tests later read fill and stroke-width.
    std::string attributes;
    std::vector<std::vector<point>> outlines;
};

using testing::attribute;

// Reads a path's outline data; every number must be a whole one.
std::vector<std::vector<point>> read_outlines(std::string_view d, std::string& fault) {
    std::vector<std::vector<point>> outlines;
    std::vector<long> numbers;
    // Pairs the numbers gathered since the last M into points of the newest outline. For "M10
    // 20L30 20" the numbers 10, 20, 30, 20 become (10,20) and (30,20). Control points of curves
    // are kept as ordinary points. It needs an outline to exist, so both callers check for that
    // first.
    auto flush = [&] {
        if (numbers.size() % 2 != 0) fault = "an odd count of numbers";
        for (std::size_t i = 0; i + 1 < numbers.size(); i += 2)
            outlines.back().push_back({numbers[i], numbers[i + 1]});
        numbers.clear();
    };
    for (std::size_t i = 0; i < d.size();) {
        const char c = d[i];
        if (c == 'M') {
            // The previous outline must take its numbers before a new one is added, or its points
            // would land in the new one.
            if (!outlines.empty()) flush();
            outlines.emplace_back();
            ++i;
        } else if (c == 'L' || c == 'C' || c == 'Q' || c == 'Z' || c == ' ' || c == ',') {
            if (outlines.empty()) fault = "outline data that does not start with M";
            ++i;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            // Starting one past i accepts the minus sign or first digit already matched, and the
            // loop then takes only digits. For "12.5" it stops at the dot, which the next line
            // reports instead of reading 12 and 5 as two numbers.
            std::size_t end = i + 1;
            while (end < d.size() && d[end] >= '0' && d[end] <= '9') ++end;
            if (end < d.size() && d[end] == '.') fault = "a number that is not whole";
            numbers.push_back(std::stol(std::string(d.substr(i, end - i))));
            i = end;
        } else {
            fault = std::string("an unexpected '") + c + "' in outline data";
            ++i;
        }
        // Checked after each character, so the first fault ends the reading and no half-read
        // outlines are returned.
        if (!fault.empty()) return {};
    }
    // The last outline has no following M to flush it. An odd count found here is reported through
    // fault although the outlines are still returned, so callers must look at fault first.
    if (!outlines.empty()) flush();
    return outlines;
}

// Reads a tile's tags, reports the first thing wrong with it in `fault`, and returns its paths.
std::vector<path_shape> read_tile(std::string_view svg, std::string& fault) {
    std::vector<path_shape> paths;
    // Names of the elements still open, innermost last. An empty stack means that the next opening
    // tag has to be the root.
    std::vector<std::string> open;
    bool seen_root = false;
    // Jumps from one '<' to the next. Each branch that carries on first moves i past the tag or
    // comment just read, which keeps the loop from finding the same one again.
    for (std::size_t i = 0; (i = svg.find('<', i)) != std::string_view::npos;) {
        // Comments are skipped before anything else, because a '>' or a quote inside one would be
        // misread as part of a tag.
        if (svg.substr(i, 4) == "<!--") {
            const std::size_t end = svg.find("-->", i);
            // The comma expression sets the fault and then returns the paths read so far. The
            // other early returns below use the same form.
            if (end == std::string_view::npos) return fault = "a comment is not closed", paths;
            i = end + 3;
            continue;
        }
        const std::size_t end = svg.find('>', i);
        if (end == std::string_view::npos) return fault = "a tag is not closed", paths;
        const std::string_view tag = svg.substr(i + 1, end - i - 1);
        i = end + 1;
        if (std::count(tag.begin(), tag.end(), '"') % 2 != 0)
            return fault = "unbalanced quotes in <" + std::string(tag) + ">", paths;
        if (tag.front() == '/') {
            // A closing tag must name the innermost open element, so crossed nesting such as
            // <g><path></g> fails here.
            if (open.empty() || open.back() != tag.substr(1))
                return fault = "</" + std::string(tag.substr(1)) + "> closes nothing", paths;
            open.pop_back();
            continue;
        }
        // A bare tag such as "g" has none of these characters. The search then yields npos, and
        // substr takes the whole tag.
        const std::string name(tag.substr(0, tag.find_first_of(" />")));
        if (open.empty()) {
            // The stack is also empty after the root has closed, so seen_root is needed to tell a
            // second root from the first.
            if (seen_root || name != "svg")
                return fault = "more than one root, or a root that is not svg", paths;
            seen_root = true;
            if (attribute(tag, "width") != "520" || attribute(tag, "height") != "420" ||
                attribute(tag, "viewBox") != "0 0 520 420")
                return fault = "the root's size is not the tile's", paths;
        } else if (name == "path") {
            path_shape p{attribute(tag, "id"), std::string(tag), {}};
            p.outlines = read_outlines(attribute(tag, "d"), fault);
            if (!fault.empty()) return paths;
            paths.push_back(std::move(p));
        } else if (name != "g") {
            return fault = "<" + name + "> is not drawn by the game's rasteriser here", paths;
        }
        // A self-closing tag ends in '/' and gets no closing tag, so pushing it would leave it
        // open for good.
        if (tag.back() != '/') open.push_back(name);
    }
    if (!seen_root)
        fault = "no svg root";
    else if (!open.empty())
        fault = "<" + open.back() + "> is never closed";
    return paths;
}

TEST(tile_art, every_tile_is_sound_svg_of_whole_steps_that_go_somewhere) {
    EXPECT_DOUBLE_EQ(tile_w, 520);
    EXPECT_DOUBLE_EQ(tile_h, 420);
    for (int frame = 0; frame < tile_frames; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        const std::string svg = tile_svg(frame);
        std::string fault;
        const auto paths = read_tile(svg, fault);
        ASSERT_EQ(fault, "");
        ASSERT_FALSE(paths.empty());
        EXPECT_EQ(svg.find("Gradient"), std::string::npos);
        // A step to where the outline already is costs the rasteriser dearly, and so does
        // closing a filled shape that has already come back to its start.
        for (const auto& p : paths) {
            // A path counts as filled unless its tag says fill="none". Outlines that are only
            // stroked may return to their starting point.
            const bool filled = p.attributes.find("fill=\"none\"") == std::string::npos;
            for (const auto& o : p.outlines) {
                for (std::size_t k = 1; k < o.size(); ++k)
                    if (o[k] == o[k - 1])
                        ADD_FAILURE() << "a step that goes nowhere in " << p.attributes;
                // The size check leaves out an outline of a single point, whose first and last
                // points are the same one.
                if (filled && o.size() > 1 && o.back() == o.front())
                    ADD_FAILURE() << "a closing step that goes nowhere in " << p.attributes;
            }
        }
    }
}

// Which cell each outline of the cell paths stands in, as the picture's rows of '#' and '.'.
TEST(tile_art, every_tile_shows_its_puzzles_finished_picture) {
    for (int frame = 0; frame < tile_frames; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        std::string fault;
        const auto paths = read_tile(tile_svg(frame), fault);
        ASSERT_EQ(fault, "");
        // '?' marks a cell that no outline has reached yet. It exposes a cell drawn twice, and a
        // cell left out will not match the puzzle's row.
        std::vector<std::string> picture(board_rows, std::string(board_columns, '?'));
        int drawn = 0;
        for (const auto& p : paths) {
            // Searching backwards from position 0 can only match at the start, so this tests for a
            // prefix.
            const bool coloured = p.id.rfind("coloured_cells_", 0) == 0;
            const bool blank = p.id.rfind("blank_cells_", 0) == 0;
            if (!coloured && !blank) continue;
            for (const auto& o : p.outlines) {
                // The smallest x and y over the outline's points give its top left corner,
                // whichever point the outline starts from.
                long x0 = LONG_MAX, y0 = LONG_MAX;
                for (const point q : o) x0 = std::min(x0, q.x), y0 = std::min(y0, q.y);
                // Whole division turns the offset into an index: anything below one step is column
                // 0, and from one step up to just below two is column 1. An outline may therefore
                // start a little inside its cell.
                const long column = (x0 - tile_grid_x) / tile_cell_step;
                const long row = (y0 - tile_grid_y) / tile_cell_step;
                // The lower bounds are tested on the coordinates, not on the indices, because
                // division truncates towards zero and a point just left of the grid would still
                // give column 0. The ASSERT also guards the indexing below.
                ASSERT_TRUE(x0 >= tile_grid_x && y0 >= tile_grid_y && column < board_columns &&
                            row < board_rows)
                    << "a cell off the board at " << x0 << "," << y0;
                char& cell =
                    picture[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
                EXPECT_EQ(cell, '?') << "cell " << row << "," << column << " drawn twice";
                cell = coloured ? '#' : '.';
                ++drawn;
            }
        }
        EXPECT_EQ(drawn, board_cells);
        // Frames count from 0 and the catalogue from 1, so frame 0 must show board 1.
        const board_puzzle& puzzle = board(frame + 1);
        for (int row = 0; row < board_rows; ++row)
            EXPECT_EQ(picture[static_cast<std::size_t>(row)],
                      puzzle.target[static_cast<std::size_t>(row)])
                << puzzle.name << ", row " << row;
    }
}

// Pairs a frame with the number expected on it, which is the frame plus one.
struct number_case {
    int frame;
    std::string digits;
};

TEST(tile_art, every_tile_shows_its_number_big_and_in_order) {
    // The cases take in the first and last tiles, the step from one digit to two at frame 9, and
    // "11", where the same digit appears twice and must still yield two separate glyphs.
    for (const number_case& c : std::vector<number_case>{
             {0, "1"}, {7, "8"}, {9, "10"}, {10, "11"}, {28, "29"}, {29, "30"}}) {
        SCOPED_TRACE("frame " + std::to_string(c.frame));
        EXPECT_EQ(tile_digits(c.frame), c.digits);
        const std::string svg = tile_svg(c.frame);
        const std::size_t group = svg.find("<g id=\"number_" + c.digits + "\">");
        ASSERT_NE(group, std::string::npos);
        // The first closing tag after the start is taken as the end of the group, and 4 is the
        // length of "</g>". A group nested inside the number would cut this excerpt short.
        const std::size_t group_end = svg.find("</g>", group);
        std::string fault;
        // read_tile accepts only a document whose root has the tile's size, so the excerpt is
        // wrapped in such a root before it is read.
        const std::string inside = "<svg width=\"520\" height=\"420\" viewBox=\"0 0 520 420\">" +
                                   svg.substr(group, group_end + 4 - group) + "</svg>";
        const auto glyphs = read_tile(inside, fault);
        ASSERT_EQ(fault, "");
        ASSERT_EQ(glyphs.size(), c.digits.size());
        // The lowest possible value lets the first digit pass the order check, as it has no
        // neighbour on its left.
        long previous_right = LONG_MIN;
        for (const auto& g : glyphs) {
            long x0 = LONG_MAX, x1 = LONG_MIN, y0 = LONG_MAX, y1 = LONG_MIN;
            for (const auto& o : g.outlines)
                for (const point q : o) {
                    x0 = std::min(x0, q.x), x1 = std::max(x1, q.x);
                    y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
                }
            // A stroke reaches half its width beyond the points on either side. With a stroke of
            // 10, points from x 100 to 140 cover 95 to 145, and the height grows by the full 10.
            const long stroke = std::stol(attribute(g.attributes, "stroke-width"));
            EXPECT_GE(y1 - y0 + stroke, 70) << "a digit too small to read from arm's length";
            EXPECT_GE(y0 - stroke / 2, 0);
            EXPECT_GT(x0 - stroke / 2, previous_right) << "digits overlap or are out of order";
            previous_right = x1 + stroke / 2;
        }
        EXPECT_LT(previous_right, static_cast<long>(tile_w));
    }
}

// Frame numbers are clamped, not rejected. The extreme values also catch arithmetic done before
// the clamp, since adding one to INT_MAX would overflow. The last check rules out a function that
// returns one fixed picture for every frame, which would satisfy the other picture checks.
TEST(tile_art, a_frame_outside_the_row_is_drawn_as_the_nearest_tile) {
    EXPECT_EQ(tile_svg(-1), tile_svg(0));
    EXPECT_EQ(tile_svg(INT_MIN), tile_svg(0));
    EXPECT_EQ(tile_svg(tile_frames), tile_svg(tile_frames - 1));
    EXPECT_EQ(tile_svg(INT_MAX), tile_svg(tile_frames - 1));
    EXPECT_EQ(tile_digits(-3), "1");
    EXPECT_EQ(tile_digits(99), "30");
    EXPECT_NE(tile_svg(0), tile_svg(1));
}

}  // namespace
}  // namespace blokkelo
