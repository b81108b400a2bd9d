// What the board, the popup and the code column put on the screen, read from the draw record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/art.hpp"
#include "game/code_chip.hpp"
#include "game/palette.hpp"
#include "game/texts.hpp"
#include "game_fixture.hpp"
#include "puzzle/code_text.hpp"
#include "puzzle/game_control.hpp"
#include "puzzle/popup_gehaald.hpp"

namespace blokkelo::testing {
namespace {

class drawing_test : public game_test {
protected:
    // Runs one frame with the record on and returns what it drew.
    std::vector<draw_call> drawn_frame() {
        backend.record(true);
        frames(1);
        return backend.calls();
    }
};

TEST_F(drawing_test, each_cell_shows_its_set_as_its_frame_at_its_place) {
    start_puzzle(0);
    cell(5)->set = 1;
    cell(6)->set = 0;
    std::vector<draw_call> cells;
    for (const auto& c : drawn_frame())
        if (c.what == draw_call::type::sprite && c.id == spr_vierkant) cells.push_back(c);
    ASSERT_EQ(cells.size(), 108u);
    for (const draw_call& c : cells) {
        const vierkant* v = nullptr;
        w.each<vierkant>([&](vierkant& e) {
            if (e.x == c.x && e.y == c.y) v = &e;
        });
        ASSERT_NE(v, nullptr) << "a cell drawn where no cell stands";
        EXPECT_EQ(c.frame, v->set) << "cell " << v->idd;
        EXPECT_DOUBLE_EQ(c.x2, v->escale);
    }
}

// A window made taller than the design shows bars above and below the view; the popup's
// darkening must cover them too, or they stay bright around a dimmed game. Blended, it is a fill
// reaching over the bars; folded, the clear that paints the bars takes its factor.
TEST_F(drawing_test, the_popup_darkens_the_bars_of_a_resized_window_too) {
    launch();  // start-up fits the views to the display as it was then
    start_puzzle(0);
    solve_board(1);
    frames(40);
    ASSERT_TRUE(w.exists<popup_gehaald>());
    backend.set_window_size(1920, 1440);  // the view keeps its shape: bars of 180 above and below
    backend.fold_darkening(false);
    bool reaching = false;
    bool dimmed = false;
    for (const auto& c : drawn_frame()) {
        if (c.what == draw_call::type::whole_display) reaching = true;
        if (c.what == draw_call::type::darken) {
            dimmed = true;
            EXPECT_EQ(c.c, palette::black);
            EXPECT_TRUE(reaching) << "the darkening is clipped to the view";
            EXPECT_DOUBLE_EQ(c.y, w.view().y - 180) << "the bar above stays bright";
            EXPECT_DOUBLE_EQ(c.y2, w.view().y + w.view().h + 180) << "the bar below stays bright";
            EXPECT_DOUBLE_EQ(c.x, w.view().x);
            EXPECT_DOUBLE_EQ(c.x2, w.view().x + w.view().w);
        }
    }
    EXPECT_TRUE(dimmed);

    backend.fold_darkening(true);
    const auto folded = drawn_frame();
    const double shade = 1 - 0.4 * w.first<popup_gehaald>()->escale;
    expect_darkened_under(folded, spr_popup, shade);
    EXPECT_NEAR(backend.frame().backdrop_shade, shade, 1e-12) << "the bars stay bright";
}

TEST_F(drawing_test, the_popup_dims_the_view_and_heads_its_card_scaled_by_its_pop_in) {
    start_puzzle(0);
    solve_board(1);
    frames(20);
    ASSERT_TRUE(w.exists<popup_gehaald>());
    const auto calls = drawn_frame();
    const popup_gehaald& p = *w.first<popup_gehaald>();
    ASSERT_GT(p.escale, 0);
    ASSERT_LT(p.etime, p.eduration) << "check mid pop-in, where the scale matters";
    expect_darkened_under(calls, spr_popup, 1 - 0.4 * p.escale);
    bool card = false, heading = false;
    for (const auto& c : calls) {
        if (c.what == draw_call::type::sprite && c.id == spr_popup) {
            card = true;
            EXPECT_DOUBLE_EQ(c.x, p.x);
            EXPECT_DOUBLE_EQ(c.x2, p.escale);
        }
        if (c.what == draw_call::type::text && c.text == "Goed gedaan!" &&
            c.c != palette::heading_shadow_plum) {
            heading = true;
            EXPECT_EQ(c.id, fnt_titel);
            EXPECT_EQ(c.c, palette::white);
            EXPECT_DOUBLE_EQ(c.scale, p.escale);
            const double h = w.line_height(fnt_titel) * p.escale;
            EXPECT_NEAR(c.y + h / 2, p.y - 244 * p.escale, 1e-9);
            EXPECT_NEAR(c.x + w.text_width(fnt_titel, c.text) * p.escale / 2, 960, 1e-9);
        }
    }
    EXPECT_TRUE(card && heading);
}

TEST_F(drawing_test, the_board_code_starts_at_the_controllers_origin_in_its_font) {
    start_puzzle(0);
    const game_control& gc = *w.first<game_control>();
    const std::string first =
        gc.split.texts[0][0].empty() ? gc.split.texts[0][1] : gc.split.texts[0][0];
    for (const auto& c : drawn_frame()) {
        if (c.what != draw_call::type::text || c.text != first) continue;
        EXPECT_EQ(c.id, fnt_line_code);
        const double half_w = w.text_width(fnt_line_code, c.text) / 2;
        EXPECT_NEAR(c.x + half_w, 960 - 725, 1e-9) << "the first segment centres at x0";
        EXPECT_NEAR(c.y + w.line_height(fnt_line_code) / 2, 540 - 434, 1e-9) << "and at y0";
        return;
    }
    ADD_FAILURE() << "the first segment '" << first << "' was not drawn";
}

// Every coloured count stands on a chip of its own, drawn before it and centred beneath its
// digits, one digit or two by frame; a blank count has none.
TEST_F(drawing_test, each_coloured_count_is_drawn_on_a_chip_beneath_its_digits) {
    start_puzzle(0);
    game_control& gc = *w.first<game_control>();
    gc.split = split_code(w, "2<3>1<  12>4<5>#<7>", 0, 1000);
    const auto calls = drawn_frame();
    std::vector<draw_call> chips;
    std::size_t coloured = 0;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const draw_call& c = calls[i];
        if (c.what == draw_call::type::sprite && c.id == spr_code_chip) chips.push_back(c);
        if (c.what != draw_call::type::text || c.id != fnt_line_code) continue;
        const std::size_t first = c.text.find_first_not_of(' ');
        const double digits_left = c.x + w.text_width(fnt_line_code, c.text.substr(0, first));
        const double right = c.x + w.text_width(fnt_line_code, c.text);
        const double middle = c.y + w.line_height(fnt_line_code) / 2;
        auto beneath = [&](const draw_call& chip) {
            return chip.x > digits_left && chip.x < right && std::abs(chip.y - middle) < 4;
        };
        const bool has_chip = std::any_of(chips.begin(), chips.end(), beneath);
        if (c.c == palette::white) {
            EXPECT_FALSE(has_chip) << "a chip beneath the blank count '" << c.text << "'";
            continue;
        }
        ++coloured;
        ASSERT_TRUE(has_chip) << "no chip drawn before '" << c.text << "'";
        const draw_call& chip = *std::find_if(chips.begin(), chips.end(), beneath);
        EXPECT_EQ(chip.frame, c.text.size() - first > 1 ? 1 : 0) << c.text;
        EXPECT_NEAR(chip.x, (digits_left + right) / 2, 1.0)
            << "off the middle of '" << c.text << "'";
    }
    EXPECT_EQ(coloured, 4u);
    EXPECT_EQ(chips.size(), coloured) << "a chip with no coloured count on it";
}

// A chip narrows rather than reach the digits of a count set close beside it.
TEST_F(drawing_test, a_chip_keeps_clear_of_its_neighbours_digits) {
    start_puzzle(0);
    const font_def& f = game_assets().fonts[fnt_line_code];
    const double room = f.letter_spacing * f.size / 2;
    const auto counts = place_code(w, split_code(w, "1<10>1<4>", 0, 1000), fnt_line_code, 0, 0);
    const auto chips = place_chips(counts, f);
    ASSERT_EQ(chips.size(), 2u);
    for (const placed_chip& chip : chips) {
        // The last coloured count ends the row: nothing stands after it.
        if (chip.count > 0) {
            EXPECT_GT(chip.left(), counts[chip.count - 1].right() - room)
                << "over the count before it";
        }
        if (chip.count + 1 < counts.size()) {
            EXPECT_LT(chip.right(), counts[chip.count + 1].digits_left() + room)
                << "over the count after it";
        }
        EXPECT_NEAR(chip.width, chip.xscale * (chip.frame == 0 ? 0.75 : 1.4) * f.size, 1e-9);
    }
    EXPECT_LT(chips[0].xscale, 1.0) << "the crowded two-digit chip was not narrowed";
}

// A space breaks the line once the text before it is maxwidth - 200 wide, not before.
TEST_F(drawing_test, a_space_breaks_the_line_exactly_at_the_width_limit) {
    start_puzzle(0);
    // A font whose widths are whole numbers, so that the limit is met exactly.
    const double four = w.text_width(fnt_titel, "1234");
    EXPECT_EQ(split_code(w, "1234 5", fnt_titel, four + 200).texts.size(), 2u) << "at the limit";
    EXPECT_EQ(split_code(w, "1234 5", fnt_titel, four + 200.5).texts.size(), 1u) << "just under it";
}

}  // namespace
}  // namespace blokkelo::testing
