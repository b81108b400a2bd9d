// Splitting code texts into coloured segments, and where the renderer puts each segment.
#include <gtest/gtest.h>

#include <cmath>

#include "game/art.hpp"
#include "game/palette.hpp"
#include "game_fixture.hpp"
#include "param_names.hpp"
#include "puzzle/code_text.hpp"

namespace blokkelo::testing {
namespace {

// Pins how a code text is cut into lines of coloured segments and where those segments are drawn.
// The table of cases runs split_code at font 0 and width 1000 and compares the texts, the colours
// and the one log line it writes. Later tests put the puzzle catalogue through the same call,
// change screens to see the highlight change, and hand a split result to draw_code while the
// backend records. The highlight follows the current screen, so a puzzle is entered before
// anything is split.
constexpr colour W = palette::white;
constexpr colour Y = palette::tutorial_yellow;

// The outer index is the line and the inner one the segment; texts and colours share one shape,
// since each segment has one colour.
struct split_case {
    const char* name;
    std::string text;
    std::vector<std::vector<std::string>> texts;
    std::vector<std::vector<colour>> colours;
    std::string log;
    friend void PrintTo(const split_case& c, std::ostream* os) { *os << c.name; }
};

// The null backend measures half the font size per character plus the font's letter spacing;
// the width rule (maxwidth 1000 less 200) fires at a space once the line text is 800 wide.
double char_width() {
    const font_def& f = game_assets().fonts[0];
    return f.size * (0.5 + f.letter_spacing);
}
const std::string long_line(static_cast<std::size_t>(std::ceil(800 / char_width())), '1');

class split_test : public game_test, public ::testing::WithParamInterface<split_case> {};

TEST_P(split_test, cuts_lines_and_segments_and_colours_them) {
    start_puzzle(0);  // on the puzzle screen coloured runs are yellow
    const split_case& c = GetParam();
    w.log().clear();
    code_split s = split_code(w, c.text, 0, 1000);
    EXPECT_EQ(s.texts, c.texts);
    EXPECT_EQ(s.colours, c.colours);
    EXPECT_EQ(w.log().lines(), std::vector<std::string>{c.log});
}

// The log counts breaks, so its number is one less than the lines. A bracket closes the current
// segment even when that is empty, which is why "<3>9" begins with an empty white one, but a text
// ending on a bracket gets no segment after it.
INSTANTIATE_TEST_SUITE_P(
    texts, split_test,
    ::testing::Values(
        split_case{"empty_text", "", {{""}}, {{W}}, "Lines: 0"},
        split_case{"blank_then_coloured", "3<4>5", {{"3", "4", "5"}}, {{W, Y, W}}, "Lines: 0"},
        split_case{"leading_coloured_run", "<3>9", {{"", "3", "9"}}, {{W, Y, W}}, "Lines: 0"},
        split_case{"repeated_closing_bracket",
                   "3<4>>5",
                   {{"3", "4", "", "5"}},
                   {{W, Y, W, W}},
                   "Lines: 0"},
        split_case{"row_ending_coloured_then_next_row",
                   "2<10>#12",
                   {{"2", "10", ""}, {"12"}},
                   {{W, Y, W}, {W}},
                   "Lines: 1"},
        split_case{"hash_inside_brackets_keeps_the_highlight",
                   "2<3#4>5",
                   {{"2", "3"}, {"4", "5"}},
                   {{W, Y}, {Y, W}},
                   "Lines: 1"},
        split_case{"spaces_below_the_width_stay",
                   "1<  10>1",
                   {{"1", "  10", "1"}},
                   {{W, Y, W}},
                   "Lines: 0"},
        split_case{"space_at_the_width_breaks_and_is_dropped",
                   long_line + " 5",
                   {{long_line}, {"5"}},
                   {{W}, {W}},
                   "Lines: 1"},
        split_case{"space_just_below_the_width_stays",
                   long_line.substr(1) + " 5",
                   {{long_line.substr(1) + " 5"}},
                   {{W}},
                   "Lines: 0"},
        split_case{"text_ending_coloured_has_no_trailing_segment",
                   "4<8>",
                   {{"4", "8"}},
                   {{W, Y}},
                   "Lines: 0"}),
    test_support::by_name());

TEST_F(game_test, every_board_code_gives_nine_lines_and_every_tutorial_row_one) {
    start_puzzle(0);
    for (int n = 1; n <= catalogue_size; ++n) {
        w.log().clear();
        // A row wrapped at a space would add a line, so the exact count also guards the length of
        // the rows.
        EXPECT_EQ(split_code(w, std::string(board(n).code), 0, 1000).texts.size(), 9u) << n;
        EXPECT_EQ(w.log().lines().back(), "Lines: 8") << "board puzzle " << n;
        w.log().clear();
        EXPECT_EQ(split_code(w, std::string(tutorial(n).code), 0, 1000).texts.size(), 1u) << n;
        EXPECT_EQ(w.log().lines().back(), "Lines: 0") << "tutorial puzzle " << n;
    }
}

TEST_F(game_test, coloured_runs_are_yellow_on_the_puzzle_screen_and_green_elsewhere) {
    start_puzzle(0);
    EXPECT_EQ(split_code(w, "3<4>5", 0, 1000).colours[0][1], palette::tutorial_yellow);
    w.goto_screen("rm_tut");
    frames(1);
    EXPECT_EQ(split_code(w, "3<4>5", 0, 1000).colours[0][1], palette::menu_green);
}

// The renderer centres each visible segment at x0 plus the width of the earlier ones.
TEST_F(game_test, segments_are_centred_at_the_running_width_of_their_line) {
    start_puzzle(0);
    code_split s = split_code(w, "1<  10>>1#<3>9", fnt_line_code, 1000);
    backend.record(true);
    backend.begin_frame(w.mapping(), {});
    draw_code(w, s, fnt_line_code, 100, 200);
    const double ch = char_width();
    struct expected {
        std::string text;
        double centre_x;
        double centre_y;
        colour c;
    };
    // The split yields seven segments but five are listed: the one between the two closing
    // brackets and the one before the leading bracket are empty. Lines are 110 apart, hence 200
    // and 310.
    const std::vector<expected> want{
        {"1", 100, 200, W},
        {"  10", 100 + 1 * ch, 200, Y},  // the spaces widen it, digits sit right
        {"1", 100 + 5 * ch, 200, W},     // after "1  10", measured as one text
        {"3", 100, 310, Y},              // a leading coloured run is centred on x0
        {"9", 100 + 1 * ch, 310, W},
    };
    // Must stop the test on a mismatch, because the loop below indexes the recorded calls by the
    // expected count.
    ASSERT_EQ(backend.calls().size(), want.size()) << "empty segments must not be drawn";
    for (std::size_t i = 0; i < want.size(); ++i) {
        const auto& call = backend.calls()[i];
        const double width = ch * static_cast<double>(call.text.size());
        EXPECT_EQ(call.text, want[i].text);
        EXPECT_DOUBLE_EQ(call.x + width / 2, want[i].centre_x) << "segment " << i;
        EXPECT_DOUBLE_EQ(call.y + w.line_height(fnt_line_code) / 2, want[i].centre_y);
        EXPECT_EQ(call.c, want[i].c);
    }
}

}  // namespace
}  // namespace blokkelo::testing
