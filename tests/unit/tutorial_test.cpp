// The tutorial row and the explanation overlay on both play screens.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/art.hpp"
#include "game/globals.hpp"
#include "game/palette.hpp"
#include "game/tut_art.hpp"
#include "game_fixture.hpp"
#include "param_names.hpp"
#include "puzzle/board_screen.hpp"
#include "puzzle/catalogue.hpp"
#include "puzzle/explanation.hpp"
#include "puzzle/popup_gehaald.hpp"
#include "puzzle/tut_screen.hpp"
#include "screens/background.hpp"

namespace blokkelo {
namespace {

using testing::game_test;

// Shared by all the tests below, for the board as well as the tutorial. drawn_frame records by
// running a whole frame, so each call also moves the game on by one update. Tests that count
// updates have to include it.
class tutorial_test : public game_test {
protected:
    void start_tutorial() {
        w.goto_screen(screen::rm_tut);
        frames(1);
    }
    std::vector<draw_call> drawn_frame() {
        backend.record(true);
        frames(1);
        return backend.calls();
    }
};

TEST_F(tutorial_test, builds_its_entities_in_order) {
    start_tutorial();
    std::vector<std::string> kinds;
    for (const auto& e : w.entities())
        if (e->alive() && !e->persistent) kinds.emplace_back(e->kind());
    // The order is part of the behaviour: of two entities at equal depth, the later one is drawn
    // on top, as the last test in this file shows.
    std::vector<std::string> want{"create_tut", "background", "but_terug3", "but_help"};
    for (int i = 0; i < 12; ++i) want.emplace_back("vierkant");
    want.insert(want.end(), {"tut_control", "titel3", "screenshot"});
    EXPECT_EQ(kinds, want);
    EXPECT_DOUBLE_EQ(the<but_help>().y, 256);
    EXPECT_EQ(the<tut_control>().depth, -10);
    for (int idd = 1; idd <= 12; ++idd) {
        // Cell 1 stands at 135 and cell 12 at 1785, so the row is centred on 960.
        EXPECT_DOUBLE_EQ(cell(idd)->x, 960 - 825 + 150 * (idd - 1));
        EXPECT_DOUBLE_EQ(cell(idd)->y, 700);
        EXPECT_EQ(cell(idd)->sprite_index, spr_vierkant_groot);
        EXPECT_DOUBLE_EQ(cell(idd)->width, 104) << "large cells keep the ordinary touch area";
    }
}

// What the tutorial's controller does differently from the board's.
struct controller_case {
    std::string name;
    std::string_view screen;
    int cells;
    int font;
    double x0, y0;
    colour highlight;
    int solved_total;
};

// Runs one test body on both play screens, with everything that may differ between them held in
// the parameter.
class controller_differences : public ::testing::WithParamInterface<controller_case>,
                               public tutorial_test {};

TEST_P(controller_differences, code_origin_font_cells_and_total) {
    const controller_case& c = GetParam();
    globals(w).puzzel = 3;
    w.goto_screen(c.screen);
    frames(1);
    // Both arms are cast to the shared base because the two controllers are different types, and
    // the conditional operator needs a common one.
    const code_control* control = c.screen == screen::rm_tut
                                      ? static_cast<const code_control*>(w.first<tut_control>())
                                      : static_cast<const code_control*>(w.first<game_control>());
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(w.count<vierkant>(), static_cast<std::size_t>(c.cells));
    const auto& split = control->split;
    // The first slot may be empty, for instance when there is no leading count of that kind. The
    // first segment to be drawn is then the one in the second slot.
    const std::string first = split.texts[0][0].empty() ? split.texts[0][1] : split.texts[0][0];
    bool origin = false;
    bool highlight = false;
    for (const auto& call : drawn_frame()) {
        // The font separates the code from the other texts on the screen.
        if (call.what != draw_call::type::text || call.id != c.font) continue;
        // The same count can occur again later in the code, so only the first match is held to the
        // origin.
        if (!origin && call.text == first) {
            origin = true;
            // Recorded positions are the top left corner, so half the width and half the line
            // height are added to get the centre.
            EXPECT_NEAR(call.x + w.text_width(c.font, call.text) / 2, 960 + c.x0, 1e-9);
            EXPECT_NEAR(call.y + w.line_height(c.font) / 2, 540 + c.y0, 1e-9);
        }
        highlight = highlight || call.c == c.highlight;
    }
    EXPECT_TRUE(origin) << "the code's first segment was not drawn at the origin";
    EXPECT_TRUE(highlight) << "coloured counts in the screen's highlight";
    // Solve it: exactly the target cells coloured.
    w.each<vierkant>([&](vierkant& v) {
        // Cells are set directly rather than tapped. The cell count of 12 tells the tutorial's row
        // from the board, and the two look up their target bits with different functions. Cells
        // outside the target are cleared, because a solution must match exactly.
        v.set =
            (c.cells == 12 ? tutorial_bit(control->code, v.idd) : board_bit(control->code, v.idd))
                ? 1
                : 0;
    });
    // The controller notices the solution in its own updates, so frames have to pass before the
    // popup and the total can be checked.
    frames(20);
    EXPECT_TRUE(w.exists<popup_gehaald>());
    EXPECT_EQ(control->totaal, c.solved_total);
}

INSTANTIATE_TEST_SUITE_P(
    screens, controller_differences,
    ::testing::Values(controller_case{"board", screen::rm_game, 108, fnt_line_code, -725, -434,
                                      palette::tutorial_yellow, 120},
                      controller_case{"tutorial", screen::rm_tut, 12, fnt_tut_code, -865, -64,
                                      palette::menu_green, 20}),
    test_support::by_name());

TEST_F(tutorial_test, every_entry_draws_a_row_anew_and_leaves_the_selector_alone) {
    // A value the tutorial has no reason to produce, so a write to the selector would show up at
    // the end.
    globals(w).puzzel = 17;
    // A set keeps each row once, so its size is the number of different rows seen. The limit of
    // more than 3 is low because repeats are to be expected among twelve random draws from 1 to
    // 30.
    std::set<int> rows;
    for (int i = 0; i < 12; ++i) {
        start_tutorial();
        const int code = the<tut_control>().code;
        EXPECT_GE(code, 1);
        EXPECT_LE(code, 30);
        rows.insert(code);
    }
    EXPECT_GT(rows.size(), 3u) << "rows are drawn at random";
    EXPECT_EQ(globals(w).puzzel, 17);
}

TEST_F(tutorial_test, the_heading_and_back_button_stand_at_the_top_of_the_view) {
    start_tutorial();
    bool heading = false;
    // The colour is part of the match, so the same words drawn in another colour are ignored.
    for (const auto& c : drawn_frame())
        if (c.what == draw_call::type::text && c.text == "Los de code op" &&
            c.c == palette::white) {
            heading = true;
            EXPECT_EQ(c.id, fnt_titel);
            EXPECT_NEAR(c.y + w.line_height(fnt_titel) / 2, 96, 1e-9);
        }
    EXPECT_TRUE(heading);
    tap_on<but_terug3>();
    frames(1);
    EXPECT_EQ(w.screen_name(), screen::rm_menu);
}

// The overlay's life, counted in its own updates, on both play screens.
class overlay_test : public ::testing::WithParamInterface<std::string_view>, public tutorial_test {
protected:
    // The selector is fixed before the screen is entered, so that the board shows the same puzzle
    // on every run.
    void enter() {
        globals(w).puzzel = 0;
        w.goto_screen(GetParam());
        frames(1);
    }
};

TEST_P(overlay_test, pops_in_offers_its_button_on_update_61_and_steps_to_16) {
    enter();
    but_help& help = the<but_help>();
    // The press and release are made by hand here, so the test knows exactly which frame creates
    // the overlay and can count its updates from there.
    down(help.x, help.y);
    frames(2);
    up();
    frames(1);  // the click creates the overlay in this frame's updates
    ASSERT_TRUE(w.exists<tut>());
    tut& t = the<tut>();
    frames(60);  // its updates 1 to 60
    EXPECT_FALSE(w.exists<but_begrepen>()) << "no button during the pop-in";
    frames(1);  // update 61
    ASSERT_TRUE(w.exists<but_begrepen>());
    EXPECT_DOUBLE_EQ(the<but_begrepen>().y, t.y + 300);
    // The first entry is taken at update 61 and must be 0. Each further 60 frames adds one, so img
    // is 1 at update 121 and 16 at update 1021. The last four samples must then stay at 16.
    std::vector<int> seen{t.img};
    for (int step = 0; step < 20; ++step) {
        frames(60);
        seen.push_back(t.img);
    }
    std::vector<int> want;
    for (int i = 0; i <= 20; ++i) want.push_back(std::min(i, 16));
    EXPECT_EQ(seen, want) << "one picture a minute of frames, up to 16";
}

TEST_P(overlay_test, blocks_cells_back_and_help_until_understood_then_frees_them) {
    enter();
    tap_on<but_help>();
    frames(61);
    // The pointer is kept so that the check after the second tap also fails if the overlay was
    // replaced by a new one, which the count alone would miss.
    tut* first = w.first<tut>();
    tap_on<but_help>();
    EXPECT_EQ(w.count<tut>(), 1u) << "no second overlay";
    EXPECT_EQ(w.first<tut>(), first);

    vierkant& v = *cell(1);
    // The cell is held for three frames before release, so that a press animation would have had
    // time to change its scale.
    down(v.x, v.y);
    frames(3);
    EXPECT_DOUBLE_EQ(v.escale, 1) << "cells neither animate nor toggle under the overlay";
    up();
    frames(2);
    EXPECT_EQ(v.set, 0);
    const std::string_view here = w.screen_name();
    tap(96, 96);
    frames(1);
    EXPECT_EQ(w.screen_name(), here) << "the back button holds still under the overlay";

    tap_on<but_begrepen>();
    EXPECT_FALSE(w.exists<tut>());
    EXPECT_FALSE(w.exists<but_begrepen>());
    tap(v.x, v.y);
    EXPECT_EQ(v.set, 1) << "the next tap after understood reaches the cell";
    tap_on<but_help>();
    ASSERT_TRUE(w.exists<tut>()) << "help opens a fresh overlay";
    // A reopened overlay has to start from the first picture and not where the earlier one
    // stopped.
    EXPECT_EQ(the<tut>().img, 0);
}

TEST_P(overlay_test, dims_by_its_scale_and_places_its_texts_by_the_language) {
    enter();
    globals(w).taal = 3;
    tap_on<but_help>();
    // Pictures change at updates 121, 181 and 241, and this adds up to 241. The extra frame run by
    // drawn_frame still falls within picture 3, which lasts until update 301.
    frames(61 + 3 * 60);  // img 3: heading, first line and second block
    const tut& t = the<tut>();
    ASSERT_EQ(t.img, 3);
    bool picture = false, heading = false, intro = false, help = false;
    // The frame is run before t.escale is read below. As t is a reference, the scale compared is
    // the one this frame was drawn with.
    const auto calls = drawn_frame();
    // At scale 1 this expects a factor of 0.6, and at scale 0.5 a factor of 0.8, so the screen
    // darkens as the card grows.
    expect_darkened_under(calls, spr_tut_card, 1 - 0.4 * t.escale);
    for (const auto& c : calls) {
        if (c.what == draw_call::type::sprite && c.id == spr_tut) {
            picture = true;
            EXPECT_EQ(c.frame, 3);
            EXPECT_DOUBLE_EQ(c.x2, t.escale);
        }
        if (c.what != draw_call::type::text) continue;
        // The measured width is for unscaled text, so it is multiplied by the call's scale before
        // being halved.
        const double cx = c.x + w.text_width(c.id, c.text) * c.scale / 2;
        if (c.text == "Explicación") {
            heading = true;
            EXPECT_NEAR(cx, t.x, 1e-9);
        }
        if (c.text == "En este juego tienes que resolver el código.") {
            intro = true;
            // The offset from the card's centre shrinks and grows with the card, so the text keeps
            // its place on it during the pop-in. The Spanish block further down does the same on
            // the right-hand side.
            EXPECT_NEAR(cx, t.x - 224 * t.escale, 1e-9);
        }
        if (c.text == "Este es el código. Los números ") {
            help = true;
            EXPECT_NEAR(cx, t.x + 264 * t.escale, 1e-9);
        }
    }
    EXPECT_TRUE(picture && heading && intro && help);
}

// The lesson's code is written over its strip as the board writes its code: in the code face,
// blank counts white and coloured counts yellow on whichever screen the overlay opens, each
// coloured count on a chip drawn beneath it and centred on its digits, all inside the strip as it
// pops in and once it has.
TEST_P(overlay_test, writes_the_lessons_code_in_the_code_face_and_the_boards_colours_on_chips) {
    enter();
    tap_on<but_help>();
    // One count of the code as drawn, with x and y at its centre. The chip is held as a copy
    // because these records outlive the list of calls they were taken from.
    struct count_seen {
        std::string text;
        colour c;
        double x, y, scale;
        std::optional<draw_call> chip;  // the chip drawn since the count before
    };
    // Walks the calls in drawing order and ignores everything before the strip. Each chip is
    // remembered until the next count in the code's font takes it, so the pairing rests on a chip
    // being drawn just before its own count.
    auto lesson_code = [this](const std::vector<draw_call>& calls) {
        const tut& t = the<tut>();
        std::vector<count_seen> seen;
        const draw_call* strip = nullptr;
        std::optional<draw_call> chip;
        for (const draw_call& c : calls) {
            if (c.what == draw_call::type::sprite && c.id == spr_tut) strip = &c;
            if (!strip) continue;  // the screen's own code lies beneath the overlay
            if (c.what == draw_call::type::sprite && c.id == spr_tut_code_chip) chip = c;
            if (c.what != draw_call::type::text || c.id != fnt_tut_code) continue;
            const double cx = c.x + w.text_width(c.id, c.text) * c.scale / 2;
            const double cy = c.y + w.line_height(c.id) * c.scale / 2;
            seen.push_back({c.text, c.c, cx, cy, c.scale, chip});
            // Cleared once used, so that a blank count following a coloured one does not inherit
            // its chip. A chip still waiting at the end has no count and fails below.
            chip.reset();
            // The strip is recorded by its centre, and its half sizes follow the scale it was
            // drawn at, so the bounds hold during the pop-in too.
            const double half_w = tut_lesson_w * strip->x2 / 2,
                         half_h = tut_lesson_h * strip->y2 / 2;
            EXPECT_NEAR(strip->x2, t.escale, 1e-12);
            EXPECT_TRUE(cx > strip->x - half_w && cx < strip->x + half_w &&
                        cy > strip->y - half_h && cy < strip->y + half_h)
                << "count " << c.text << " drawn outside the lesson's strip at scale " << t.escale;
        }
        EXPECT_FALSE(chip) << "a chip with no count on it";
        return seen;
    };

    frames(8);  // popping in
    ASSERT_LT(the<tut>().escale, 0.9);
    const auto popping = lesson_code(drawn_frame());
    // The 8 frames, the one that was recorded, these 53 and the 180 make 242, just past update 241
    // where img becomes 3.
    frames(53 + 3 * 60);  // img 3: the second count lights up
    ASSERT_EQ(the<tut>().img, 3);
    const auto settled = lesson_code(drawn_frame());

    const std::vector<std::string> texts{"3", "4", "2", "2", "1"};
    const std::vector<bool> coloured{false, true, false, true, false};
    for (const auto* seen : {&popping, &settled}) {
        ASSERT_EQ(seen->size(), texts.size()) << "the lesson's code is 3 <4> 2 <2> 1";
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const count_seen& c = (*seen)[i];
            EXPECT_EQ(c.text, texts[i]) << "count " << i << " out of order";
            EXPECT_EQ(c.c, coloured[i] ? palette::tutorial_yellow : palette::white)
                << "count " << i << " not in the board's colours";
            if (i > 0) {
                EXPECT_GT(c.x, (*seen)[i - 1].x) << "counts read left to right";
            }
            if (!coloured[i]) {
                EXPECT_FALSE(c.chip) << "a blank count " << i << " on a chip";
                continue;
            }
            ASSERT_TRUE(c.chip) << "coloured count " << i << " has no chip beneath it";
            EXPECT_NEAR(c.chip->x, c.x, 1e-9) << "chip off its count's digits";
            // The horizontal match is exact, but the vertical one may differ by a fifth of the
            // scaled line height, as the centre here is that of the whole line and not of the
            // digits themselves.
            EXPECT_NEAR(c.chip->y, c.y, 0.2 * w.line_height(fnt_tut_code) * c.scale)
                << "chip off its count's digits";
        }
    }
    // At picture 3 the count at work is the second one, so it is compared with the first in the
    // same frame. The next line compares the first count with itself at two moments.
    EXPECT_GT(settled[1].scale, settled[0].scale) << "the count at work is written bigger";
    EXPECT_LT(popping[0].scale, settled[0].scale) << "the counts grow with the popping card";
}

// The screen names double as test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(screens, overlay_test, ::testing::Values(screen::rm_game, screen::rm_tut),
                         [](const auto& test_case) { return std::string(test_case.param); });

TEST_F(tutorial_test, without_a_language_the_overlay_draws_no_text_but_its_picture_and_button) {
    start_tutorial();
    // Outside the languages 0 to 4, so the text table has nothing to give for any key.
    globals(w).taal = 9;
    tap_on<but_help>();
    // 61 and 240 make 301 updates, which brings the overlay to picture 4, well after its button
    // has appeared.
    frames(61 + 4 * 60);
    bool picture = false, button = false;
    for (const auto& c : drawn_frame()) {
        // The code's digits need no language; every other text does.
        if (c.what == draw_call::type::text) {
            EXPECT_EQ(c.id, fnt_tut_code) << c.text;
        }
        picture = picture || (c.what == draw_call::type::sprite && c.id == spr_tut);
        button = button || (c.what == draw_call::type::sprite && c.id == spr_but_begrepen);
    }
    EXPECT_TRUE(picture && button);
}

TEST_F(tutorial_test, an_overlay_opened_over_the_popup_is_drawn_on_top) {
    globals(w).puzzel = 0;
    w.goto_screen(screen::rm_game);
    frames(1);
    solve_board(1);
    frames(20);
    ASSERT_TRUE(w.exists<popup_gehaald>());
    tap_on<but_help>();
    frames(10);
    // Positions in the list of calls, with -1 for not drawn. Requiring the popup to be found first
    // means that an overlay left at -1 fails the comparison as well.
    int popup_at = -1, overlay_at = -1, i = 0;
    for (const auto& c : drawn_frame()) {
        if (c.what == draw_call::type::sprite && c.id == spr_popup) popup_at = i;
        if (c.what == draw_call::type::sprite && c.id == spr_tut) overlay_at = i;
        ++i;
    }
    ASSERT_GE(popup_at, 0);
    EXPECT_GT(overlay_at, popup_at) << "the later of the two equal depths draws on top";
}

}  // namespace
}  // namespace blokkelo
