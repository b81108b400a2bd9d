// The tick at the end of a row of the code whose squares are all right, read from the draw record.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "game/art.hpp"
#include "game_fixture.hpp"
#include "param_names.hpp"
#include "puzzle/game_control.hpp"
#include "puzzle/popup_gehaald.hpp"
#include "puzzle/tut_screen.hpp"

namespace blokkelo::testing {
namespace {

// Where a screen's code stands and what bounds its ticks.
struct tick_case {
    std::string name;
    std::string_view screen;
    int rows;
    int font;
    double y0;           // line 0's centre
    double panel_right;  // the inner edge of the panel the code stands on
    double above;        // how far above its line's centre a tick may reach: the line above on
                         // the board, the top of the code's band on the tutorial
};

void PrintTo(const tick_case& c, std::ostream* os) { *os << c.name; }

// One tick as drawn: its box in screen units.
struct tick_box {
    double left, right, top, bottom;
};

class code_tick_test : public game_test, public ::testing::WithParamInterface<tick_case> {
protected:
    const tick_case& screen_case() const { return GetParam(); }

    void start(int selector) {
        globals(w).puzzel = selector;
        w.goto_screen(screen_case().screen);
        frames(1);
    }
    code_control& control() {
        code_control* c = screen_case().rows == 1
                              ? static_cast<code_control*>(w.first<tut_control>())
                              : static_cast<code_control*>(w.first<game_control>());
        EXPECT_NE(c, nullptr) << "no controller on " << screen_case().screen;
        return *c;
    }
    bool target(int idd) {
        const int code = control().code;
        return screen_case().rows == 1 ? tutorial_bit(code, idd) : board_bit(code, idd);
    }
    // Every cell of the row set to its target, or every one but the last.
    void colour_row(int row, bool all_but_last = false) {
        for (int k = 1; k <= 12; ++k) {
            const int idd = row * 12 + k;
            const bool bit = target(idd);
            cell(idd)->set = (k == 12 && all_but_last) ? (bit ? 0 : 1) : (bit ? 1 : 0);
        }
    }
    // A row whose target colours some cell, so that an untouched row is not already right.
    int row_with_colour() {
        for (int r = 0; r < screen_case().rows; ++r)
            for (int k = 1; k <= 12; ++k)
                if (target(r * 12 + k)) return r;
        ADD_FAILURE() << "a puzzle with nothing to colour";
        return 0;
    }

    // One frame drawn: the ticks by the line they stand on, and the right end of each line's
    // text, as the text calls put it on the screen.
    struct drawn {
        std::map<int, tick_box> ticks;
        std::map<int, double> text_end;
        int stray_ticks = 0;
    };
    drawn draw_frame() {
        backend.record(true);
        frames(1);
        backend.record(false);
        drawn d;
        const double lh = w.line_height(screen_case().font);
        for (const draw_call& c : backend.calls()) {
            if (c.what == draw_call::type::text && c.id == screen_case().font) {
                const int line =
                    static_cast<int>(std::lround((c.y + lh / 2 - screen_case().y0) / 110));
                const double end = c.x + w.text_width(c.id, c.text);
                d.text_end[line] = std::max(d.text_end.count(line) ? d.text_end[line] : end, end);
            }
            if (c.what != draw_call::type::sprite || c.id != spr_code_tick) continue;
            const sprite_def& s = w.sprite(spr_code_tick);
            const tick_box b{c.x - s.origin_x * c.x2, c.x + (s.width - s.origin_x) * c.x2,
                             c.y - s.origin_y * c.y2, c.y + (s.height - s.origin_y) * c.y2};
            // A tick belongs to the line whose pitch it stands in.
            const int line = static_cast<int>(std::lround((c.y - screen_case().y0) / 110));
            if (line < 0 || line >= screen_case().rows) {
                ++d.stray_ticks;
                continue;
            }
            EXPECT_EQ(d.ticks.count(line), 0u) << "two ticks on one line";
            d.ticks[line] = b;
        }
        return d;
    }

    // The tick stands just after its line's text, as tall as the digits, inside the panel and
    // clear of the cells.
    void expect_at_line_end(const drawn& d, int line) {
        ASSERT_EQ(d.ticks.count(line), 1u) << "no tick on finished line " << line;
        ASSERT_EQ(d.text_end.count(line), 1u) << "line " << line << " drew no text";
        const tick_box& b = d.ticks.at(line);
        const double lh = w.line_height(screen_case().font);
        EXPECT_GE(b.left, d.text_end.at(line)) << "the tick covers the code of line " << line;
        EXPECT_LE(b.left, d.text_end.at(line) + 0.5 * lh) << "the tick strays from line " << line;
        EXPECT_GE(b.bottom - b.top, 0.4 * lh) << "a tick too small to see";
        EXPECT_LE(b.bottom - b.top, lh) << "a tick taller than the code's line";
        EXPECT_LE(b.right, screen_case().panel_right) << "the tick leaves the code's panel";
        w.each<vierkant>([&](const vierkant& v) {
            const double half = v.sprite_index == spr_vierkant_groot ? 70 : 52;
            const bool apart = b.right <= v.x - half || b.left >= v.x + half ||
                               b.bottom <= v.y - half || b.top >= v.y + half;
            EXPECT_TRUE(apart) << "the tick of line " << line << " lies on cell " << v.idd;
        });
    }
};

TEST_P(code_tick_test, a_finished_row_shows_its_tick_and_an_unfinished_one_none) {
    start(6);
    const int row = row_with_colour();
    colour_row(row, /*all_but_last=*/true);
    drawn before = draw_frame();
    EXPECT_EQ(before.ticks.count(row), 0u) << "a tick on a row one square short";
    EXPECT_EQ(before.stray_ticks, 0);
    colour_row(row);
    drawn after = draw_frame();
    EXPECT_EQ(after.stray_ticks, 0) << "a tick drawn off the lines of the code";
    expect_at_line_end(after, row);
    // Every line with a tick is a row that matches, and every row that matches has one.
    std::vector<int> right;
    for (int r = 0; r < screen_case().rows; ++r) {
        bool all = true;
        for (int k = 1; k <= 12; ++k)
            all = all && cell(r * 12 + k)->set == (target(r * 12 + k) ? 1 : 0);
        if (all) right.push_back(r);
        EXPECT_EQ(after.ticks.count(r), all ? 1u : 0u) << "row " << r;
    }
    EXPECT_EQ(control().finished_rows, right);
    const auto dump = nlohmann::json::parse(w.dump_json());
    bool dumped = false;
    for (const auto& e : dump.at("entities"))
        if (e.at("kind") == control().kind()) {
            dumped = true;
            EXPECT_EQ(e.at("fields").at("finished_rows").get<std::vector<int>>(), right);
            EXPECT_TRUE(e.at("fields").contains("totaal")) << "the dump lost a key";
        }
    EXPECT_TRUE(dumped);
}

TEST_P(code_tick_test, a_tap_that_spoils_a_finished_row_takes_its_tick_away_and_back) {
    start(6);
    const int row = row_with_colour();
    colour_row(row);
    ASSERT_EQ(draw_frame().ticks.count(row), 1u);
    const int idd = row * 12 + 1;
    tap_cell(idd);
    ASSERT_NE(cell(idd)->set, target(idd) ? 1 : 0) << "the tap did not flip the cell";
    EXPECT_EQ(draw_frame().ticks.count(row), 0u) << "the tick stayed on a spoiled row";
    tap_cell(idd);
    EXPECT_EQ(draw_frame().ticks.count(row), 1u) << "the tick did not come back";
}

// The ticks are shown only: a board with every row finished but one square still counts that
// square wrong and opens no popup; finishing it opens the one popup as before.
TEST_P(code_tick_test, ticks_leave_the_count_and_its_log_alone) {
    start(6);
    const int rows = screen_case().rows;
    for (int r = 0; r < rows; ++r) colour_row(r, r == rows - 1);
    frames(30);
    const int cells = rows * 12;
    EXPECT_EQ(w.log().lines().back(), "Totaal:" + std::to_string(cells - 1));
    EXPECT_FALSE(w.exists<popup_gehaald>());
    EXPECT_EQ(static_cast<int>(control().finished_rows.size()), rows - 1);
    colour_row(rows - 1);
    frames(10);
    EXPECT_EQ(w.count<popup_gehaald>(), 1u);
    EXPECT_EQ(log_count("Goed"), 1);
    EXPECT_EQ(static_cast<int>(control().finished_rows.size()), rows);
}

// Every row of every board puzzle and every tutorial row, once finished, has its tick after its
// code, inside the panel and off the cells: the longest rows leave the least room.
TEST_P(code_tick_test, every_row_of_the_catalogue_has_room_for_its_tick) {
    std::set<int> seen;
    // The tutorial draws its row at random, so it is entered until every row has come up.
    for (int entry = 0; seen.size() < static_cast<std::size_t>(catalogue_size) && entry < 3000;
         ++entry) {
        start(entry % catalogue_size);
        if (!seen.insert(control().code).second) continue;
        for (int r = 0; r < screen_case().rows; ++r) colour_row(r);
        const drawn d = draw_frame();
        for (int r = 0; r < screen_case().rows; ++r) {
            SCOPED_TRACE("puzzle " + std::to_string(control().code) + " row " + std::to_string(r));
            expect_at_line_end(d, r);
        }
    }
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(catalogue_size));
}

// A line too long to leave room after it keeps its tick in the panel and off the cells, raised
// over its last digits instead of covering them.
TEST_P(code_tick_test, a_line_with_no_room_after_it_raises_its_tick_inside_the_panel) {
    start(0);
    const int row = row_with_colour();
    colour_row(row);
    // Longer than any catalogue row: centred on the code's origin, it reaches the panel's edge.
    const double x0 = 960 + (screen_case().rows == 1 ? -865 : -725);
    const double per_digit = w.text_width(screen_case().font, "1");
    const auto digits =
        static_cast<std::size_t>(2 * (screen_case().panel_right - x0) / per_digit) - 1;
    control().split.texts[static_cast<std::size_t>(row)] = {std::string(digits, '1')};
    const drawn d = draw_frame();
    ASSERT_EQ(d.ticks.count(row), 1u) << "the long line lost its tick";
    const tick_box& b = d.ticks.at(row);
    const double centre = screen_case().y0 + 110.0 * row;
    EXPECT_LE(b.right, screen_case().panel_right) << "the tick leaves the code's panel";
    EXPECT_LT(b.top + (b.bottom - b.top) / 2, centre) << "the tick sits on the digits";
    EXPECT_GT(b.top, centre - screen_case().above) << "the tick reaches out of its line";
    EXPECT_GE(b.bottom - b.top, 0.4 * w.line_height(screen_case().font)) << "too small to see";
    w.each<vierkant>([&](const vierkant& v) {
        const double half = v.sprite_index == spr_vierkant_groot ? 70 : 52;
        EXPECT_TRUE(b.right <= v.x - half || b.left >= v.x + half || b.bottom <= v.y - half ||
                    b.top >= v.y + half)
            << "the tick lies on cell " << v.idd;
    });
}

INSTANTIATE_TEST_SUITE_P(screens, code_tick_test,
                         ::testing::Values(tick_case{"board", screen::rm_game, 9, fnt_line_code,
                                                     540 - 434, 960 - 417, 55},
                                           tick_case{"tutorial", screen::rm_tut, 1, fnt_tut_code,
                                                     540 - 64, 960 + 926, 74}),
                         test_support::by_name());

}  // namespace
}  // namespace blokkelo::testing
