// Darkenings over the whole display folded into the finished frame: the calls under a black
// darkening carry its factor, and no fill is left to blend over the display.
#include <gtest/gtest.h>

#include <vector>

#include "game/art.hpp"
#include "game/palette.hpp"
#include "game_fixture.hpp"
#include "puzzle/explanation.hpp"
#include "puzzle/popup_gehaald.hpp"
#include "runtime/recorded_frame.hpp"

namespace blokkelo::testing {
namespace {

using type = draw_call::type;

// Sets only the kind, alpha and colour; every other member, the shade among them, keeps the
// default of draw_call. The fold cases rely on this, because a call that no darkening covers is
// expected to come out with a shade of 1.
draw_call call(type what, double alpha = 1, colour c = {}) {
    draw_call d;
    d.what = what;
    d.alpha = alpha;
    d.c = c;
    return d;
}
// Black unless told otherwise, since a black darkening is the kind that can be folded into
// factors. Passing another colour gives one that has to survive as a fill.
draw_call darken(double alpha, colour c = palette::black) { return call(type::darken, alpha, c); }

// One frame before and after folding. The lists kept and shades run in parallel and must be
// equally long: the test walks shades, so a shorter list leaves calls unchecked and a longer one
// would index past the calls.
struct fold_case {
    const char* name;
    std::vector<draw_call> calls;
    std::vector<type> kept;      // what is left, in order
    std::vector<double> shades;  // of what is left
    // The clear lies under every call, so this is the product of the factors of all the black
    // darkenings in the frame, whatever their position.
    double backdrop_shade;
};

class fold_test : public ::testing::TestWithParam<fold_case> {};

TEST_P(fold_test, leaves_the_calls_with_the_factors_of_the_darkenings_after_them) {
    const fold_case& f = GetParam();
    recorded_frame frame;
    frame.start(view_mapping::fit({0, 0, 1920, 1080}, 1920, 1080), colour{58, 197, 228});
    frame.calls = f.calls;
    fold_darkenings(frame);
    std::vector<type> kept;
    for (const draw_call& c : frame.calls) kept.push_back(c.what);
    // Stops the test on a mismatch, because the loop below pairs shades with calls by index.
    ASSERT_EQ(kept, f.kept);
    for (std::size_t i = 0; i < f.shades.size(); ++i)
        EXPECT_NEAR(frame.calls[i].shade, f.shades[i], 1e-12) << "call " << i;
    EXPECT_NEAR(frame.backdrop_shade, f.backdrop_shade, 1e-12) << "the clear under everything";
}

// A black darkening of alpha a multiplies everything before it by 1 - a and is then removed. With
// darken(0.4) and later darken(0.5), the first sprite gets 0.6 * 0.5 = 0.3, the text between them
// 0.5 and the last sprite 1. A white one gives no factor but takes those of later black ones.
// Alpha 1.5 would give -0.5 and is held at 0; alpha 0 gives 1 and is still removed. The names
// become test names, so they must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    frames, fold_test,
    ::testing::Values(
        fold_case{"nothing_to_fold_leaves_the_frame_as_drawn",
                  {call(type::sprite), call(type::rect, 0.5), call(type::text)},
                  {type::sprite, type::rect, type::text},
                  {1, 1, 1},
                  1},
        fold_case{"one_darkening_shades_what_lies_under_it_and_nothing_after",
                  {call(type::sprite), call(type::rect, 0.3), call(type::whole_display),
                   darken(0.4), call(type::sprite), call(type::text)},
                  {type::sprite, type::rect, type::whole_display, type::sprite, type::text},
                  {0.6, 0.6, 0.6, 1, 1},
                  0.6},
        fold_case{
            "two_darkenings_multiply_under_the_first",
            {call(type::sprite), darken(0.4), call(type::text), darken(0.5), call(type::sprite)},
            {type::sprite, type::text, type::sprite},
            {0.3, 0.5, 1},
            0.3},
        fold_case{"a_coloured_darkening_stays_a_fill_dimmed_by_a_black_one_after_it",
                  {call(type::sprite), darken(0.3, palette::white), darken(0.5), call(type::rect)},
                  {type::sprite, type::darken, type::rect},
                  {0.5, 0.5, 1},
                  0.5},
        fold_case{"a_darkening_past_full_leaves_black",
                  {call(type::sprite), darken(1.5)},
                  {type::sprite},
                  {0},
                  0},
        fold_case{"a_darkening_of_nothing_leaves_the_frame_as_drawn",
                  {call(type::sprite), darken(0)},
                  {type::sprite},
                  {1},
                  1}),
    [](const auto& c) { return std::string(c.param.name); });

// Checks the folding on frames the running game draws, where the fold cases above use lists made
// by hand.
class folded_frame_test : public game_test {};

// The overlay opened over the success popup darkens twice: the board under both takes both
// factors, the popup the overlay's alone, and the overlay is drawn as it is.
TEST_F(folded_frame_test, the_overlay_over_the_popup_shades_the_board_by_both_darkenings) {
    start_puzzle(2);
    solve_board(3);
    frames(60);
    ASSERT_TRUE(w.exists<popup_gehaald>()) << "the solved board opens its popup";
    tap_on<but_help>();
    // Few enough frames that the overlay is still growing when the next one is recorded; the
    // assertion on its scale below guards this.
    frames(6);
    ASSERT_TRUE(w.exists<tut>()) << "help opens the overlay over the popup";
    backend.record(true);
    frames(1);
    const popup_gehaald& p = the<popup_gehaald>();
    const tut& t = the<tut>();
    ASSERT_LT(t.escale, 1) << "check mid pop-in, where the factor changes every frame";
    // Each darkening has alpha 0.4 times the scale of its owner, so it deepens along with the
    // pop-in. With the popup at scale 1 and the overlay at 0.5, the popup gets 0.8 and the board
    // 0.6 * 0.8 = 0.48.
    const double over = 1 - 0.4 * t.escale;
    const double both = (1 - 0.4 * p.escale) * over;

    const auto& calls = backend.calls();
    // Index of the first call that draws the sprite. If there is none it records a failure and
    // returns the size of the list, which is a valid bound for the loop below but not a valid
    // index.
    auto first = [&](int sprite) {
        for (std::size_t i = 0; i < calls.size(); ++i)
            if (calls[i].what == type::sprite && calls[i].id == sprite) return i;
        ADD_FAILURE() << "sprite " << sprite << " not drawn";
        return calls.size();
    };
    const std::size_t popup = first(spr_popup), card = first(spr_tut_card);
    // The two positions cut the list into three ranges, each with its own expected shade, which
    // only works if the popup comes before the card.
    ASSERT_LT(popup, card);
    // Without this flag the shade checks would also pass on a frame in which no board cell was
    // drawn beneath the popup.
    bool cells = false;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const draw_call& c = calls[i];
        EXPECT_NE(c.what, type::darken) << "a darkening left to blend";
        // Calls before the popup lie under both darkenings, those from the popup up to the card
        // under the overlay's alone, and the card and what follows it under none.
        const double want = i < popup ? both : i < card ? over : 1.0;
        EXPECT_NEAR(c.shade, want, 1e-12) << "call " << i;
        if (c.what == type::sprite && c.id == spr_vierkant) cells = cells || i < popup;
    }
    EXPECT_TRUE(cells) << "the board's cells lie under both";
    EXPECT_NEAR(backend.frame().backdrop_shade, both, 1e-12);
}

// Turned off, the darkenings stay fills over the whole display, in the order they were laid.
TEST_F(folded_frame_test, unfolded_the_darkenings_are_fills_over_the_display) {
    start_puzzle(2);
    solve_board(3);
    frames(60);
    ASSERT_TRUE(w.exists<popup_gehaald>());
    // Has to come before the recorded frame, since the calls are read back only after that frame
    // has run.
    backend.fold_darkening(false);
    backend.record(true);
    frames(1);
    int darkenings = 0;
    for (const draw_call& c : backend.calls()) {
        // With folding off no factor is applied, so the shade is compared with 1 without the wider
        // tolerance used for products.
        EXPECT_DOUBLE_EQ(c.shade, 1);
        if (c.what != type::darken) continue;
        ++darkenings;
        EXPECT_EQ(c.c, palette::black);
        EXPECT_NEAR(c.alpha, 0.4 * the<popup_gehaald>().escale, 1e-12);
        // In a darkening x2 and y2 are the far corner, so the size is found by subtraction. The
        // view fills the display here, which is why it can stand for the whole of it.
        EXPECT_EQ(rect(c.x, c.y, c.x2 - c.x, c.y2 - c.y), w.view()) << "the whole display";
    }
    // Only the popup is open in this test, so there is one fill, where the overlay would add a
    // second.
    EXPECT_EQ(darkenings, 1);
}

}  // namespace
}  // namespace blokkelo::testing
