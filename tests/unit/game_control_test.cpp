// One board game from the first frame to the popup: picking, counting rhythm, next and back.
#include <gtest/gtest.h>

#include "game/globals.hpp"
#include "game_fixture.hpp"
#include "param_names.hpp"
#include "puzzle/game_control.hpp"
#include "puzzle/popup_gehaald.hpp"

namespace blokkelo::testing {
namespace {

// Plays whole board puzzles on the fixture's world and watches the controller through its log
// lines, its fields and the entities it leaves behind. A test picks a puzzle by selector, colours
// cells by writing their fields, then steps frames until a count notices. Timing carries most of
// the checks: counts come at frame 10 and every five frames after, and the popup shows its buttons
// on its 61st update. The button tests go on from there, tapping fixed places around the screen
// centre and reading the screen name and selector that result. A puzzle must be started before the
// controller is touched.
int blank_cells(int number) {
    int n = 0;
    for (int k = 1; k <= board_cells; ++k) n += board_bit(number, k) ? 0 : 1;
    return n;
}

class game_control_test : public game_test {
protected:
    // Looks the controller up on each call, since a restart builds a new one. It dereferences the
    // result unchecked, so a puzzle screen must be running.
    game_control& control() { return *w.first<game_control>(); }
    // Frames until the next log line that starts with `prefix`; -1 if none within `limit`.
    int frames_until(const std::string& prefix, int limit = 100) {
        // The result counts frames from the call, not from the start of the screen: 1 means the
        // very next frame logged the line. On -1 the world has still moved on by `limit` frames.
        for (int f = 1; f <= limit; ++f) {
            // Only lines added by this frame are searched, so an earlier match is not found again
            // and repeated calls measure the gap between two counts.
            const std::size_t before = w.log().lines().size();
            frames(1);
            for (std::size_t i = before; i < w.log().lines().size(); ++i)
                if (w.log().lines()[i].rfind(prefix, 0) == 0) return f;
        }
        return -1;
    }
};

TEST_F(game_control_test, the_selector_picks_the_board_puzzle) {
    // Selectors start at 0 and board numbers at 1, so these take the first board, one in between
    // and the last: 0, 6 and 29 give boards 1, 7 and 30.
    for (int selector : {0, 6, 29}) {
        start_puzzle(selector);
        EXPECT_EQ(control().code, selector + 1);
        EXPECT_EQ(control().tekstcode, board(selector + 1).code);
        ASSERT_EQ(control().split.texts.size(), 9u) << "a board code has nine lines";
    }
}

TEST_F(game_control_test, random_mode_draws_a_puzzle_each_time_the_screen_is_built) {
    std::vector<int> seen;
    for (int i = 0; i < 40; ++i) {
        // Selector 50 asks for a random board. It has to stay 50 afterwards, or the next build of
        // the screen would repeat a fixed puzzle.
        start_puzzle(50);
        const int code = control().code;
        EXPECT_GE(code, 1);
        EXPECT_LE(code, 30);
        seen.push_back(code);
        EXPECT_EQ(globals(w).puzzel, 50);
    }
    // unique drops only neighbouring duplicates, so the draws are sorted first: 3, 7, 3 becomes 3,
    // 3, 7 and leaves two. The fixture fixes the seed, so the draws repeat from run to run.
    std::sort(seen.begin(), seen.end());
    EXPECT_GT(std::unique(seen.begin(), seen.end()) - seen.begin(), 5) << "the draw is not random";
}

TEST_F(game_control_test, counts_run_ten_frames_after_creation_and_then_every_five) {
    start_puzzle(3);  // the frame that built the screen is frame 0 of the controller
    // Selector 3 plays board 4. On an untouched board the cells that should stay blank are the
    // ones already right.
    const std::string line = "Totaal:" + std::to_string(blank_cells(4));
    EXPECT_EQ(frames_until("Totaal:"), 10);
    EXPECT_EQ(w.log().lines().back(), line) << "an untouched board counts its blank targets";
    EXPECT_EQ(frames_until("Totaal:"), 5);
    EXPECT_EQ(frames_until("Totaal:"), 5);
    EXPECT_EQ(control().totaal, 0) << "the count resets after a failed count";
}

TEST_F(game_control_test, a_solved_board_opens_exactly_one_popup_at_the_next_count) {
    start_puzzle(0);
    frames(12);  // one count has run at frame 10
    solve_board(1);
    // With a count at frame 10 and the board solved after frame 12, the next count falls on frame
    // 15, three frames on. The bounds allow any place in the five-frame rhythm.
    const int wait = frames_until("Goed");
    EXPECT_GE(wait, 1);
    EXPECT_LE(wait, 5) << "the popup opens within five frames of the match";
    EXPECT_EQ(w.count<popup_gehaald>(), 1u);
    // The value after success is more than the 108 cells on the board, so it is no plain tally of
    // matching cells.
    EXPECT_EQ(control().totaal, 120);
    const std::size_t lines = w.log().lines().size();
    // At one count per five frames, a controller still counting would add about twenty lines here.
    frames(100);
    EXPECT_EQ(w.count<popup_gehaald>(), 1u) << "no second popup";
    EXPECT_EQ(w.log().lines().size(), lines) << "no count runs after success";
    EXPECT_EQ(log_count("Goed"), 1);
}

TEST_F(game_control_test, a_match_undone_between_two_counts_opens_nothing) {
    start_puzzle(1);
    frames(10);  // the first count runs on this frame
    solve_board(2);
    // This stops at frame 12, short of the count due at frame 15, so the solved state is never
    // seen by a count.
    frames(2);
    // Flipping makes this cell wrong whatever its target is, which leaves 107 of the 108 cells
    // right.
    cell(40)->set = 1 - cell(40)->set;  // the child taps again before the next count
    frames(20);
    EXPECT_FALSE(w.exists<popup_gehaald>());
    EXPECT_EQ(w.log().lines().back(), "Totaal:107");
}

TEST_F(game_control_test, a_wrong_coloured_cell_counts_as_wrong) {
    start_puzzle(0);
    solve_board(1);
    // Finds the lowest-numbered cell that board 1 leaves blank. Colouring it gives a mistake of
    // the extra kind, where all the wanted cells are still coloured.
    int blank_target = 1;
    while (board_bit(1, blank_target)) ++blank_target;
    cell(blank_target)->set = 1;
    frames(10);
    EXPECT_EQ(w.log().lines().back(), "Totaal:107");
    EXPECT_EQ(cell(blank_target)->goed, 0);
}

TEST_F(game_control_test, the_popup_offers_its_buttons_on_its_61st_update) {
    start_puzzle(0);
    solve_board(1);
    // The popup is created in this frame's timer phase and has its first update in it.
    frames_until("Goed");
    // The frame that logged the match already held update 1, so the loop covers updates 2 to 60
    // and the single frame after it is the 61st.
    for (int update = 2; update <= 60; ++update) {
        frames(1);
        ASSERT_FALSE(w.exists<but_volgende>())
            << "buttons must wait for the pop-in, update " << update;
    }
    frames(1);
    EXPECT_EQ(w.count<but_volgende>(), 1u);
    EXPECT_EQ(w.count<but_popupterug>(), 1u);
    const popup_gehaald& p = *w.first<popup_gehaald>();
    EXPECT_GT(p.escale, 1.0);
    EXPECT_LT(p.escale, 1.001) << "the pop-in rests a hair above 1";
}

// Solves the board, waits for the buttons and taps one of them.
class popup_buttons_test : public game_control_test {
protected:
    void solve_and_tap(double dx, double dy) {
        // The board number is read from the controller because in random mode the selector does
        // not tell which board was drawn.
        solve_board(control().code);
        frames_until("Goed");
        // Update 1 has run by now, so this reaches update 63, just past the 61st that creates the
        // buttons. With fewer than 60 frames the tap would hit nothing.
        frames(62);
        tap(960 + dx, 540 + dy);
    }
    // Lands at (1050, 861) on the 1920 by 1080 display.
    void tap_next() { solve_and_tap(90, 321); }
    void tap_back() { solve_and_tap(-210, 320); }
};

struct next_case {
    const char* name;
    int puzzel_before;
    int puzzel_after;
    // True where the selector runs past the last puzzle, 29 to 0, which is also the one case that
    // logs the wrap line.
    bool wraps;
    friend void PrintTo(const next_case& c, std::ostream* os) { *os << c.name; }
};

class next_button_test : public popup_buttons_test,
                         public ::testing::WithParamInterface<next_case> {};

TEST_P(next_button_test, plays_the_following_puzzle_on_a_fresh_board) {
    const next_case& c = GetParam();
    start_puzzle(c.puzzel_before);
    tap_next();
    EXPECT_EQ(w.screen_name(), "rm_game");
    EXPECT_EQ(globals(w).puzzel, c.puzzel_after);
    EXPECT_EQ(log_count("<----> Set last puzzle op 0"), c.wraps ? 1 : 0);
    EXPECT_FALSE(w.exists<popup_gehaald>()) << "the restart removes the popup";
    // Stops the test if the cells are gone, since the loop below would pass without checking
    // anything on an empty board.
    ASSERT_EQ(w.count<vierkant>(), 108u);
    w.each<vierkant>([](const vierkant& v) { EXPECT_EQ(v.set, 0); });
    // In random mode the new board number cannot be known beforehand, so only the selector is
    // checked.
    if (c.puzzel_after != 50) {
        EXPECT_EQ(control().code, c.puzzel_after + 1);
    }
}

INSTANTIATE_TEST_SUITE_P(selectors, next_button_test,
                         ::testing::Values(next_case{"first_to_second", 0, 1, false},
                                           next_case{"puzzle_29_to_30", 28, 29, false},
                                           next_case{"puzzle_30_wraps_to_1", 29, 0, true},
                                           next_case{"random_stays_random", 50, 50, false}),
                         test_support::by_name());

struct back_case {
    const char* name;
    int selector;
    const char* screen;
    friend void PrintTo(const back_case& c, std::ostream* os) { *os << c.name; }
};

class popup_back_test : public popup_buttons_test,
                        public ::testing::WithParamInterface<back_case> {};

TEST_P(popup_back_test, leaves_the_puzzle_screen) {
    start_puzzle(GetParam().selector);
    // The tap runs four frames, which is enough for the screen change to have happened when the
    // name is read.
    tap_back();
    EXPECT_EQ(w.screen_name(), GetParam().screen);
}

INSTANTIATE_TEST_SUITE_P(selectors, popup_back_test,
                         ::testing::Values(back_case{"chosen_puzzle", 12, "rm_menu2"},
                                           back_case{"random_mode", 50, "rm_menu"}),
                         test_support::by_name());

// On the tutorial screen the popup's buttons ignore the selector.
TEST_F(game_test, on_the_tutorial_screen_next_restarts_it_and_back_goes_to_the_menu) {
    for (bool next : {true, false}) {
        // On the puzzle screen, next would wrap this last selector to 0 and log it, so an
        // unchanged 29 shows that the tutorial takes another path.
        globals(w).puzzel = 29;
        w.goto_screen("rm_tut");
        frames(1);
        // The popup is created directly, with no solved board. The 63 frames that follow carry it
        // past the update that brings its buttons.
        w.create<popup_gehaald>(960, 540, -100);
        frames(63);
        const std::int64_t before = w.frame();
        tap(next ? 960 + 90 : 960 - 210, next ? 540 + 321 : 540 + 320);
        EXPECT_EQ(w.screen_name(), next ? "rm_tut" : "rm_menu");
        EXPECT_EQ(globals(w).puzzel, 29) << "the tutorial never changes the selector";
        EXPECT_FALSE(w.exists<popup_gehaald>()) << "the screen was left or restarted";
        // These are the tap's own four frames: the frame counter runs on through a change or
        // restart of the screen.
        EXPECT_EQ(w.frame() - before, 4);
        EXPECT_EQ(log_count("<----> Set last puzzle op 0"), 0);
    }
}

TEST_F(game_control_test, a_tap_where_next_will_be_does_nothing_during_the_pop_in) {
    start_puzzle(4);
    solve_board(5);
    frames_until("Goed");
    // The tap ends about five updates into the popup's life, long before the 61st. If it counted,
    // the selector would become 5.
    tap(960 + 90, 540 + 321);
    EXPECT_EQ(globals(w).puzzel, 4);
    EXPECT_EQ(w.screen_name(), "rm_game");
    EXPECT_TRUE(w.exists<popup_gehaald>());
}

}  // namespace
}  // namespace blokkelo::testing
