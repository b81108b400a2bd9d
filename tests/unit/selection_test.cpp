// The selection screen: its tiles, the tap rule against drags and glides, and what stays put.
#include <gtest/gtest.h>

#include "game/art.hpp"
#include "game/globals.hpp"
#include "game/palette.hpp"
#include "game_fixture.hpp"
#include "puzzle/explanation.hpp"
#include "puzzle/game_control.hpp"
#include "screens/background.hpp"
#include "screens/selection.hpp"
#include "ui/smoothview.hpp"

namespace blokkelo {
namespace {

class selection_test : public testing::game_test {
protected:
    selection_test() {
        launch();
        w.goto_screen(screen::rm_menu2);
        frames(1);
        w.log().clear();
    }
    but_menu2& tile(int idd) {
        but_menu2* found = nullptr;
        w.each<but_menu2>([&](but_menu2& t) {
            if (t.idd == idd) found = &t;
        });
        EXPECT_NE(found, nullptr) << "no tile " << idd;
        return *found;
    }
    smoothview& strip() { return *w.first<smoothview>(); }
    // Display pixels of a screen point, through the selection camera at the design scale.
    double px(double screen_x) { return screen_x - w.view().x; }
};

TEST_F(selection_test, builds_painter_back_button_tiles_strip_heading_and_screenshot_key_in_order) {
    std::vector<std::string> kinds;
    for (const auto& e : w.entities())
        if (e->alive() && !e->persistent) kinds.emplace_back(e->kind());
    ASSERT_EQ(kinds.size(), 36u);
    EXPECT_EQ(kinds[0], "create_menu2");
    EXPECT_EQ(kinds[1], "background");
    EXPECT_EQ(kinds[2], "but_terug1");
    for (int i = 3; i < 33; ++i) EXPECT_EQ(kinds[static_cast<std::size_t>(i)], "but_menu2");
    EXPECT_EQ(kinds[33], "smoothview");
    EXPECT_EQ(kinds[34], "titel2");
    EXPECT_EQ(kinds[35], "screenshot");
    for (int i = 0; i < 30; ++i) {
        EXPECT_DOUBLE_EQ(tile(i).x, 300 + 600 * i);
        EXPECT_DOUBLE_EQ(tile(i).y, 540);
        EXPECT_EQ(tile(i).prevent_view, 1);
    }
}

TEST_F(selection_test, the_first_tile_plays_puzzle_1_and_shows_frame_0) {
    backend.record(true);
    frames(1);
    bool drawn = false;
    for (const auto& c : backend.calls())
        if (c.what == draw_call::type::sprite && c.id == spr_but_menu2 && c.x == 300)
            drawn = c.frame == 0;
    EXPECT_TRUE(drawn) << "the first tile must show frame 0";
    tap(px(300), 540);
    frames(1);
    EXPECT_EQ(log_count("Press Button"), 1);
    EXPECT_EQ(globals(w).puzzel, 0);
    EXPECT_EQ(w.screen_name(), screen::rm_game);
    EXPECT_EQ(w.first<game_control>()->code, 1);
}

TEST_F(selection_test, the_last_tile_at_the_far_end_plays_puzzle_30_and_shows_frame_29) {
    w.view().x = w.screen_width() - w.view().w;
    const double last = 300 + 600 * 29;
    backend.record(true);
    frames(1);
    bool drawn = false;
    for (const auto& c : backend.calls())
        if (c.what == draw_call::type::sprite && c.id == spr_but_menu2 && c.x == last)
            drawn = c.frame == 29;
    EXPECT_TRUE(drawn);
    tap(px(last), 540);
    frames(1);
    EXPECT_EQ(globals(w).puzzel, 29);
    EXPECT_EQ(w.first<game_control>()->code, 30);
}

TEST_F(selection_test, a_press_that_drags_the_view_8_or_more_selects_nothing) {
    w.view().x = 3000;
    const double at = px(tile(6).x);
    down(at, 540);
    frames(2);
    move(at - 40, 540);  // the strip follows: the view moves well past 8
    frames(10);
    move(at, 540);
    frames(30);  // back over a tile, at rest
    up();
    frames(3);
    EXPECT_EQ(w.screen_name(), screen::rm_menu2);
    for (const auto& l : w.log().lines()) EXPECT_NE(l, "Press Button");
}

TEST_F(selection_test, a_release_while_gliding_springs_back_without_pressing) {
    const double at = px(tile(2).x);
    down(at, 540);
    frames(2);
    up();
    strip().drag_speed = 5;  // a glide faster than the tap limit, as a flick leaves it
    frames(3);
    EXPECT_EQ(w.screen_name(), screen::rm_menu2);
    for (const auto& l : w.log().lines()) EXPECT_NE(l, "Press Button");
    frames(25);
    EXPECT_NEAR(tile(2).escale, 1, 0.01) << "the tile springs back";
}

// Tiles update before the strip: the release tests the speed the last held frame left, not the
// speed after one more glide step.
TEST_F(selection_test, a_release_tests_the_speed_of_the_last_held_frame) {
    const double at = px(tile(2).x);
    down(at, 540);
    frames(2);
    up();
    strip().drag_speed = 1.05;  // one glide step would bring it to 0.966, under the limit
    frames(1);
    EXPECT_EQ(w.screen_name(), screen::rm_menu2);
    frames(1);
    EXPECT_EQ(w.screen_name(), screen::rm_menu2) << "the release was refused";
}

TEST_F(selection_test, a_long_still_hold_is_still_a_tap) {
    const double at = px(tile(4).x);
    down(at, 540);
    frames(600);
    up();
    frames(2);
    EXPECT_EQ(globals(w).puzzel, 4);
    EXPECT_EQ(w.screen_name(), screen::rm_game);
}

TEST_F(selection_test, back_button_heading_and_band_follow_the_view_as_it_scrolls) {
    w.view().x = 4321;
    backend.record(true);
    frames(1);
    bool back = false;
    bool heading = false;
    bool band = false;
    for (const auto& c : backend.calls()) {
        if (c.what == draw_call::type::sprite && c.id == spr_but_terug) {
            back = true;
            EXPECT_DOUBLE_EQ(c.x, 4321 + 96);
            EXPECT_DOUBLE_EQ(c.y, 96);
        }
        if (c.what == draw_call::type::text && c.text == "Welke puzzel wil je maken?" &&
            c.c == palette::white) {
            heading = true;
            EXPECT_EQ(c.id, fnt_titel1);
            EXPECT_NEAR(c.x + w.text_width(fnt_titel1, c.text) / 2, 4321 + 960, 1e-9);
        }
        if (c.what == draw_call::type::rect && c.c == palette::band_purple) {
            band = true;
            EXPECT_DOUBLE_EQ(c.x, 4321);
            EXPECT_DOUBLE_EQ(c.y, 540 - 270);
            EXPECT_DOUBLE_EQ(c.y2, 540 + 270);
        }
    }
    EXPECT_TRUE(back && heading && band);
    tap(96, 96);
    frames(1);
    EXPECT_EQ(w.screen_name(), screen::rm_menu);
}

// No overlay opens on this screen in play, but its back button holds still under one as every
// back button does: the question reaches the puzzle folder's overlay through the installed game.
TEST_F(selection_test, the_back_button_holds_still_while_an_explanation_overlay_is_open) {
    tut& overlay = w.create<tut>(960, 540, -100);
    down(96, 96);
    frames(3);
    EXPECT_DOUBLE_EQ(w.first<but_terug1>()->escale, 1) << "the back button eased under the overlay";
    up();
    frames(2);
    EXPECT_EQ(w.screen_name(), screen::rm_menu2) << "the back button reacted under the overlay";
    w.destroy(overlay);
    tap(96, 96);
    frames(1);
    EXPECT_EQ(w.screen_name(), screen::rm_menu);
}

TEST_F(selection_test, the_row_is_where_the_child_left_it_on_the_next_visit) {
    w.view().x = 2500;
    w.goto_screen(screen::rm_menu);
    frames(2);
    w.goto_screen(screen::rm_menu2);
    frames(1);
    EXPECT_DOUBLE_EQ(w.view().x, 2500);
    EXPECT_DOUBLE_EQ(w.first<but_terug1>()->x, 2500 + 96) << "placed by the view as it stands";
}

}  // namespace
}  // namespace blokkelo
