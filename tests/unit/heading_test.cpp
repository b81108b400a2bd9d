// The white headings on light grounds and the soft shadow drawn beneath each of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "contrast.hpp"
#include "game/art.hpp"
#include "game/palette.hpp"
#include "game/texts.hpp"
#include "game_fixture.hpp"
#include "puzzle/popup_gehaald.hpp"

namespace blokkelo::testing {
namespace {

using test_support::contrast;
using test_support::luminance;

// Checks the headings' shadows in two ways: as colours, by contrast and luminance, and as draw
// calls recorded from a running game. The drawing test goes through four screens in one world,
// records a single frame on each and picks out the calls that carry the heading's text. The
// expected centre and scale come from the view, or from the popup's live scale when one is open.
// The shadow is then measured against the heading drawn after it.
struct shadow_case {
    const char* name;
    colour shadow;
    colour ground;  // what the heading lies on
};

// The popup's heading lies on its ribbon (the darker end of its gradient in spr_popup) and,
// where a long heading overhangs it, on the cream card.
constexpr colour popup_ribbon{142, 71, 162};

TEST(heading_shadow, each_shadow_stands_3_to_1_from_white_and_is_deeper_than_its_ground) {
    const shadow_case cases[] = {
        {"menu", palette::heading_shadow_green, palette::menu_green},
        {"selection", palette::heading_shadow_purple, palette::selection_purple},
        {"tutorial", palette::heading_shadow_amber, palette::tutorial_yellow},
        {"popup", palette::heading_shadow_plum, popup_ribbon},
    };
    // Both conditions are needed: the contrast with white keeps the letters readable, and the
    // lower luminance makes the colour look like a shadow on its ground.
    for (const auto& c : cases) {
        EXPECT_GE(contrast(palette::white, c.shadow), 3.0) << c.name;
        EXPECT_LT(luminance(c.shadow), luminance(c.ground)) << c.name;
    }
    // The measure itself: white on tutorial yellow is the 1.43:1 that needed the shadow.
    EXPECT_NEAR(contrast(palette::white, palette::tutorial_yellow), 1.43, 0.01);
    // This is the largest ratio the measure can give, (1 + 0.05) / (0 + 0.05) = 21, and so pins
    // its upper end.
    EXPECT_NEAR(contrast(palette::white, palette::black), 21.0, 1e-9);
}

struct heading_case {
    const char* name;
    std::string_view screen;  // rm_game stands for the popup over a solved board
    // Index passed to the text lookup. It differs from case to case, so the centring is tried with
    // texts of different lengths.
    int language;
    text_key key;
    int font;
    colour shadow;
};

class heading_test : public game_test {};

TEST_F(heading_test, the_shadow_lies_beneath_the_heading_which_is_drawn_as_before) {
    const heading_case cases[] = {
        {"menu", screen::rm_menu, 0, text_key::txt_title, fnt_titel, palette::heading_shadow_green},
        {"selection", screen::rm_menu2, 4, text_key::txt_choose_puzzle, fnt_titel1,
         palette::heading_shadow_purple},
        {"tutorial", screen::rm_tut, 1, text_key::txt_solve_code, fnt_titel,
         palette::heading_shadow_amber},
        {"popup", screen::rm_game, 2, text_key::txt_well_done, fnt_titel,
         palette::heading_shadow_plum},
    };
    // Start-up runs once, and the cases then switch screens in the same world.
    launch();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the screen is built, so that the screen starts in this language.
        globals(w).taal = c.language;
        const rect& v = w.view();
        double cx = v.x + v.w / 2, cy = v.y + 96, scale = 1;
        if (c.screen == screen::rm_game) {
            start_puzzle(0);
            solve_board(1);
            // The first count comes on frame 10, so by frame 20 the match has been found and the
            // popup is open.
            frames(20);
            ASSERT_TRUE(w.exists<popup_gehaald>());
        } else {
            w.goto_screen(c.screen);
            frames(1);
        }
        // Recording covers one frame only; a second would add another shadow and heading and break
        // the count of two.
        backend.record(true);
        frames(1);
        // The scale is read after the recorded frame because the popup changes it as it pops in.
        // On the other screens there is no popup and the values set above stand.
        if (const popup_gehaald* p = w.first<popup_gehaald>()) {
            scale = p->escale;
            ASSERT_GT(scale, 0);
            cx = w.screen_width() / 2;
            // The heading sits 244 units above the popup's middle, and that distance shrinks with
            // the card: at scale 0.5 it is 122.
            cy = p->y - 244 * scale;
        }
        const std::string text(*lookup_text(c.key, c.language));
        std::vector<draw_call> drawn;
        // The order of the calls is kept, so the first match is the one drawn underneath.
        for (const auto& call : backend.calls())
            if (call.what == draw_call::type::text && call.text == text) drawn.push_back(call);
        backend.record(false);
        ASSERT_EQ(drawn.size(), 2u) << "the shadow, then the heading";
        const draw_call& shadow = drawn[0];
        const draw_call& heading = drawn[1];

        EXPECT_EQ(heading.id, c.font);
        EXPECT_EQ(heading.c, palette::white);
        EXPECT_DOUBLE_EQ(heading.alpha, 1);
        EXPECT_DOUBLE_EQ(heading.scale, scale);
        // A draw call holds the left edge, so half the scaled width is added to reach the centre:
        // a text 400 wide at scale 0.5 starts 100 left of it.
        EXPECT_NEAR(heading.x + w.text_width(c.font, text) * scale / 2, cx, 1e-9);
        EXPECT_NEAR(heading.y + w.line_height(c.font) * scale / 2, cy, 1e-9);

        EXPECT_EQ(shadow.id, c.font);
        EXPECT_EQ(shadow.c, c.shadow);
        EXPECT_DOUBLE_EQ(shadow.alpha, 1);
        EXPECT_DOUBLE_EQ(shadow.scale, scale);
        // The offset scales with the text, so the shadow keeps its place relative to the letters
        // while the popup grows.
        EXPECT_NEAR(shadow.x, heading.x + heading_shadow_dx * scale, 1e-9);
        EXPECT_NEAR(shadow.y, heading.y + heading_shadow_dy * scale, 1e-9);
    }
}

}  // namespace
}  // namespace blokkelo::testing
