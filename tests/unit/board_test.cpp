// The puzzle screen's board: numbering, tapping, sliding off, restarts, depth and the back button.
#include <gtest/gtest.h>

#include "game_fixture.hpp"
#include "param_names.hpp"
#include "puzzle/board_screen.hpp"
#include "puzzle/popup_gehaald.hpp"

namespace blokkelo::testing {
namespace {

// Starts puzzle 0 before each test, so every test begins on a blank board. Cells are looked up by
// their number from 1 to 108, and time moves only through frames() and the input helpers.
class board_test : public game_test {
protected:
    board_test() { start_puzzle(0); }
};

TEST_F(board_test, cells_are_numbered_row_by_row_from_the_top_left) {
    ASSERT_EQ(w.count<vierkant>(), 108u);
    int expected = 1;
    // The running number also gives the place: cell 14 has j = 1 and i = 1, so it lies at x = 615
    // + 110 = 725 and y = 105 + 110 = 215.
    w.each<vierkant>([&](const vierkant& v) {
        const int j = (expected - 1) / 12;
        const int i = (expected - 1) % 12;
        EXPECT_EQ(v.idd, expected) << "cells must be created row by row";
        EXPECT_DOUBLE_EQ(v.x, 960 - 345 + 110 * i) << "cell " << expected;
        EXPECT_DOUBLE_EQ(v.y, 540 - 435 + 110 * j) << "cell " << expected;
        EXPECT_EQ(v.set, 0) << "a new board is blank";
        ++expected;
    });
    EXPECT_DOUBLE_EQ(cell(108)->x, 960 + 865);
    EXPECT_DOUBLE_EQ(cell(108)->y, 540 + 445);
}

TEST_F(board_test, a_tap_flips_exactly_one_cell_and_a_second_tap_flips_it_back) {
    tap_cell(14);
    for (int k = 1; k <= 108; ++k) EXPECT_EQ(cell(k)->set, k == 14 ? 1 : 0) << "cell " << k;
    // Gives the first tap's spring-back time to run before the cell is pressed again.
    frames(30);
    tap_cell(14);
    EXPECT_EQ(cell(14)->set, 0);
}

TEST_F(board_test, a_press_that_slides_off_springs_back_without_flipping) {
    vierkant* v = cell(1);
    down(v->x, v->y);
    frames(5);
    EXPECT_LT(v->escale, 0.9) << "the cell should be pressed in";
    move(v->x + 80, v->y);  // onto the gap and the next cell
    frames(2);
    up();
    frames(30);
    EXPECT_EQ(v->set, 0);
    EXPECT_EQ(cell(2)->set, 0) << "sliding onto a neighbour must not press it";
    // The scale has passed 1 and is easing back towards it, so after 30 frames it is close but not
    // yet exactly 1.
    EXPECT_GT(v->escale, 1.0);
    EXPECT_LT(v->escale, 1.01);
}

TEST_F(board_test, a_restart_builds_a_fresh_blank_board_numbered_1_to_108) {
    tap_cell(1);
    tap_cell(108);
    w.restart_screen();
    frames(1);
    ASSERT_EQ(w.count<vierkant>(), 108u);
    for (int k = 1; k <= 108; ++k) {
        // Cells are looked up afresh, since pointers taken before the restart belong to the old
        // board. ASSERT guards the dereference below.
        ASSERT_NE(cell(k), nullptr) << "number " << k << " missing after restart";
        EXPECT_EQ(cell(k)->set, 0);
    }
}

TEST_F(board_test, a_cell_springing_back_is_drawn_above_its_neighbours_while_above_1_01) {
    vierkant* v = cell(50);
    down(v->x, v->y);
    frames(12);
    up();
    int raised = 0;
    for (int f = 0; f < 30; ++f) {
        frames(1);
        // The lower depth is drawn on top. The limit is strict: at exactly 1.01 the cell is back
        // at depth 0.
        EXPECT_EQ(v->depth, v->escale > 1.01 ? -1 : 0) << "frame " << f << " scale " << v->escale;
        if (v->depth == -1) ++raised;
        EXPECT_EQ(cell(51)->depth, 0);
    }
    // Without this count the loop would also pass for a cell that never rose above 1.01.
    EXPECT_EQ(raised, 15) << "the spring-back is above 1.01 on 15 frames";
    EXPECT_EQ(v->depth, 0);
}

TEST_F(board_test, cells_hold_still_while_the_success_popup_exists) {
    // The popup is created directly, without solving the puzzle, so its mere existence must be
    // enough to block the cells.
    w.create<popup_gehaald>(960, 540, -100);
    vierkant* v = cell(30);
    down(v->x, v->y);
    frames(5);
    EXPECT_DOUBLE_EQ(v->escale, 1.0) << "a blocked cell must not press in";
    up();
    frames(5);
    EXPECT_EQ(v->set, 0);
}

TEST_F(board_test, the_back_button_still_works_under_the_success_popup) {
    w.create<popup_gehaald>(960, 540, -100);
    tap(96, 96);
    EXPECT_EQ(w.screen_name(), "rm_menu2");
}

struct back_case {
    const char* name;
    int selector;
    const char* screen;
    // GoogleTest finds this function through the argument's type and prints the name in failure
    // messages.
    friend void PrintTo(const back_case& c, std::ostream* os) { *os << c.name; }
};

// Builds on game_test and not on board_test, whose constructor would start puzzle 0 before the
// selector under test.
class back_button_test : public game_test, public ::testing::WithParamInterface<back_case> {};

TEST_P(back_button_test, leads_to_the_selection_screen_or_in_random_mode_to_the_menu) {
    start_puzzle(GetParam().selector);
    tap(96, 96);
    EXPECT_EQ(w.screen_name(), GetParam().screen);
}

// Selectors 0, 17 and 29 stand for ordinary puzzles; 50 is random mode, which returns to the menu.
INSTANTIATE_TEST_SUITE_P(selectors, back_button_test,
                         ::testing::Values(back_case{"first", 0, "rm_menu2"},
                                           back_case{"middle", 17, "rm_menu2"},
                                           back_case{"last", 29, "rm_menu2"},
                                           back_case{"random", 50, "rm_menu"}),
                         test_support::by_name());

}  // namespace
}  // namespace blokkelo::testing
