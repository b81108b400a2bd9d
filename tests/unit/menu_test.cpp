// The main menu: what it builds, where, and when its buttons may react, through a gate's life.
#include <gtest/gtest.h>

#include "game/art.hpp"
#include "game/globals.hpp"
#include "game/palette.hpp"
#include "game_fixture.hpp"
#include "param_names.hpp"
#include "platform/ads.hpp"
#include "screens/background.hpp"
#include "screens/menu.hpp"
#include "screens/parental_gate.hpp"

namespace blokkelo {
namespace {

// The constructor brings the game to the main menu. Tests that need the gate call open_gate()
// first, since answer_button() reads the right answer from the open gate.
class menu_test : public testing::game_test {
protected:
    menu_test() { launch(); }

    // Opens the gate and runs its pop-in until its answer buttons stand.
    parental_gate& open_gate() {
        tap_on<but_taal>();
        // The gate's pop-in takes 60 frames and the answer buttons follow it, so 70 leaves a small
        // margin.
        frames(70);
        return the<parental_gate>();
    }
    // Returns the first button whose idd matches the gate's answer, or the first that does not
    // when right is false. The result is null when no button fits.
    antwoord_gate* answer_button(bool right) {
        antwoord_gate* found = nullptr;
        const int answer = the<parental_gate>().antwoord;
        w.each<antwoord_gate>([&](antwoord_gate& b) {
            if ((b.idd == answer) == right && !found) found = &b;
        });
        return found;
    }
};

TEST_F(menu_test, builds_its_entities_in_order_at_their_places) {
    std::vector<std::string> kinds;
    // Persistent entities are skipped because they do not belong to this screen's own list;
    // ad_control is counted separately at the end.
    for (const auto& e : w.entities())
        if (e->alive() && !e->persistent) kinds.emplace_back(e->kind());
    // Comparing whole vectors checks the creation order as well as the set of kinds, so a
    // reordered menu fails here.
    EXPECT_EQ(kinds, (std::vector<std::string>{"create_menu", "background", "but1_menu",
                                               "but2_menu", "but_menu3", "titel", "but_close",
                                               "but_taal", "screenshot"}));
    struct place {
        double x, y;
        int depth;
    };
    auto at = [](const entity& e) { return place{e.x, e.y, e.depth}; };
    auto expect_at = [](place got, place want, const char* what) {
        EXPECT_DOUBLE_EQ(got.x, want.x) << what;
        EXPECT_DOUBLE_EQ(got.y, want.y) << what;
        EXPECT_EQ(got.depth, want.depth) << what;
    };
    expect_at(at(the<background>()), {0, 0, 1000}, "background");
    expect_at(at(the<but1_menu>()), {350, 572, 0}, "tutorial button");
    expect_at(at(the<but2_menu>()), {960, 572, 0}, "selection button");
    expect_at(at(the<but_menu3>()), {1570, 572, 0}, "random button");
    expect_at(at(the<titel>()), {960, 128, -100}, "title");
    expect_at(at(the<but_close>()), {1824, 96, 0}, "close button");
    expect_at(at(the<but_taal>()), {96, 96, 0}, "language button");
    // click is the menu's switch for its buttons: 1 lets them react, 0 blocks them while the gate
    // is open and while the menu settles.
    EXPECT_EQ(the<create_menu>().click, 1);
    EXPECT_EQ(w.count<ad_control>(), 1u);
}

struct navigation_case {
    std::string name;
    // A function rather than a pointer, because the cases are built before any test has a world;
    // it is called once the menu stands.
    std::function<entity*(world&)> button;
    std::string_view screen;
    int puzzel_after;
};

class menu_navigation : public ::testing::WithParamInterface<navigation_case>, public menu_test {};

TEST_P(menu_navigation, each_menu_button_leads_to_its_screen) {
    // A known start value tells a button that sets puzzel from one that leaves it: tutorial and
    // selection must keep the 7, random must replace it by puzzel_random.
    globals(w).puzzel = 7;
    entity* b = GetParam().button(w);
    ASSERT_NE(b, nullptr);
    tap(b->x, b->y);
    // The screen is read one frame after the tap, when the change asked for by the click has been
    // carried out.
    frames(1);
    EXPECT_EQ(w.screen_name(), GetParam().screen);
    EXPECT_EQ(globals(w).puzzel, GetParam().puzzel_after);
}

INSTANTIATE_TEST_SUITE_P(
    buttons, menu_navigation,
    ::testing::Values(
        navigation_case{"tutorial", [](world& w) -> entity* { return w.first<but1_menu>(); },
                        screen::rm_tut, 7},
        navigation_case{"selection", [](world& w) -> entity* { return w.first<but2_menu>(); },
                        screen::rm_menu2, 7},
        navigation_case{"random", [](world& w) -> entity* { return w.first<but_menu3>(); },
                        screen::rm_game, puzzel_random}),
    test_support::by_name());

TEST_F(menu_test, the_close_button_ends_the_game) {
    tap_on<but_close>();
    EXPECT_TRUE(w.ended());
}

TEST_F(menu_test, on_ios_there_is_no_close_button) {
    // The constructor has already built a menu with a close button. The platform is therefore set
    // first and the menu entered again, so that it is rebuilt under iOS.
    w.set_platform(platform::ios);
    w.goto_screen(screen::rm_menu);
    frames(1);
    EXPECT_FALSE(w.exists<but_close>());
    EXPECT_TRUE(w.exists<but_taal>());
}

// While the gate is open nothing on the menu reacts, not even with a press animation; in the
// five frames after it closes only the language button does.
TEST_F(menu_test, buttons_stay_blocked_through_the_gate_and_five_settling_frames) {
    parental_gate& gate = open_gate();
    EXPECT_EQ(the<create_menu>().click, 0);
    but1_menu& tutorial = the<but1_menu>();
    down(tutorial.x, tutorial.y);
    // An allowed press still has scale 1 in its first frame and shrinks from the second, so a
    // single frame would prove nothing.
    frames(3);
    EXPECT_DOUBLE_EQ(tutorial.escale, 1) << "a blocked button shows no press";
    up();
    frames(2);
    tap_on<but_close>();
    // With the gate open this tap must not stack a second gate on the first; the count below
    // checks it.
    tap_on<but_taal>();
    EXPECT_EQ(w.screen_name(), screen::rm_menu);
    EXPECT_FALSE(w.ended());
    EXPECT_EQ(w.count<parental_gate>(), 1u);
    (void)gate;

    tap(answer_button(true)->x, answer_button(true)->y);
    ASSERT_EQ(w.count<select_taal>(), 5u);
    select_taal* dutch = nullptr;
    w.each<select_taal>([&](select_taal& s) {
        // Flag numbers start at 1 and taal at 0, so the flag with idd 1 selects language 0.
        if (s.idd == 1) dutch = &s;
    });
    // Let go on the flag, then at once press the tutorial button: the menu is still settling.
    down(dutch->x, dutch->y);
    frames(2);
    up();
    // The click comes in this release frame. It closes the gate, but click stays 0 because the
    // settling frames begin here.
    frames(1);
    EXPECT_FALSE(w.exists<parental_gate>());
    EXPECT_EQ(the<create_menu>().click, 0);
    tap(tutorial.x, tutorial.y);
    EXPECT_EQ(w.screen_name(), screen::rm_menu) << "a tap while settling must do nothing";
    // The ignored tap used up part of the five settling frames and these two use up the rest.
    frames(2);
    EXPECT_EQ(the<create_menu>().click, 1) << "five frames after the gate closed, clicks return";
    tap(tutorial.x, tutorial.y);
    frames(1);
    EXPECT_EQ(w.screen_name(), screen::rm_tut);
}

TEST_F(menu_test, the_language_button_may_open_a_new_gate_while_the_menu_settles) {
    open_gate();
    tap(answer_button(true)->x, answer_button(true)->y);
    select_taal* first = w.first<select_taal>();
    // Choosing a flag closes the gate, and the next tap follows with no frames between, so it
    // falls within the settling time.
    tap(first->x, first->y);
    ASSERT_FALSE(w.exists<parental_gate>());
    tap_on<but_taal>();
    EXPECT_TRUE(w.exists<parental_gate>()) << "the language button reacts while settling";
    // Ten frames outlast the five settling frames. If the first gate's countdown still ran to its
    // end, it would unblock the menu under the second gate.
    frames(10);
    EXPECT_FALSE(the<but1_menu>().can_ease()) << "the menu buttons stay blocked under the new gate";
}

TEST_F(menu_test, the_title_and_flag_follow_the_language_in_the_frame_it_is_chosen) {
    open_gate();
    tap(answer_button(true)->x, answer_button(true)->y);
    select_taal* spanish = nullptr;
    w.each<select_taal>([&](select_taal& s) {
        if (s.idd == 4) spanish = &s;
    });
    ASSERT_NE(spanish, nullptr);
    down(spanish->x, spanish->y);
    frames(2);
    up();
    // Recording starts after the press frames, so a title drawn before the choice cannot satisfy
    // the checks.
    backend.record(true);
    frames(1);  // the frame in which the flag is let go
    EXPECT_EQ(globals(w).taal, 3);
    bool title = false;
    bool flag = false;
    for (const auto& c : backend.calls()) {
        // The colour is part of the match, so a copy of the title in another colour does not
        // count.
        if (c.what == draw_call::type::text && c.text == "Colorea los Bloques" &&
            c.c == palette::white) {
            title = true;
            EXPECT_EQ(c.id, fnt_titel);
            EXPECT_EQ(c.c, palette::white);
            EXPECT_NEAR(c.y + w.line_height(fnt_titel) / 2, 96, 1e-9) << "centred 96 below the top";
        }
        // The sprite's frame is the taal index itself, so flag number 4 shows as frame 3.
        if (c.what == draw_call::type::sprite && c.id == spr_but_taal) flag = c.frame == 3;
    }
    EXPECT_TRUE(title) << "the title must be Spanish in the same frame";
    EXPECT_TRUE(flag) << "the language button must show the Spanish flag in the same frame";
}

TEST_F(menu_test, an_index_outside_the_table_draws_no_title_but_still_a_flag) {
    // Five flags give the indices 0 to 4, so 7 has no entry. The title is left out, while the
    // language button falls back to frame 0.
    globals(w).taal = 7;
    backend.record(true);
    frames(1);
    for (const auto& c : backend.calls()) {
        EXPECT_NE(c.what, draw_call::type::text) << "no text without a language: " << c.text;
        if (c.what == draw_call::type::sprite && c.id == spr_but_taal) {
            EXPECT_EQ(c.frame, 0);
        }
    }
}

}  // namespace
}  // namespace blokkelo
