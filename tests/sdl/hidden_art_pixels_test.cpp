// Art that opaque art drawn after it covers is left undrawn on the software renderer, and what
// lies under a darkening at rest is copied from a picture drawn of it once: the window shows the
// very same pixels as when every layer is drawn, on every kind of screen, and a change under the
// darkening shows at once.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "puzzle/explanation.hpp"
#include "screens/menu.hpp"
#include "screens/parental_gate.hpp"
#include "screens/selection.hpp"
#include "software_window.hpp"

namespace blokkelo {
namespace {

struct scene_case {
    const char* name;
    int window_w, window_h;
    std::function<void(world&)> bring;
    double least_covered;   // of the display's pixels, what the scene must leave undrawn
    bool darkened = false;  // what lies under a darkening comes from a picture kept of it
};

void PrintTo(const scene_case& c, std::ostream* os) { *os << c.name; }

class hidden_art_pixels : public test_support::software_window_test,
                          public ::testing::WithParamInterface<scene_case> {
protected:
    test_support::png_picture drawn(const recorded_frame& frame, const std::string& name) {
        return software_window_test::drawn(frame,
                                           std::string("hidden_") + GetParam().name + "_" + name);
    }
};

using test_support::tap;

void board(world& w) { test_support::board(w, 30); }

void solved_board(world& w) { test_support::solved_board(w, 30); }

void expect_same(const test_support::png_picture& got, const test_support::png_picture& want,
                 const char* what) {
    ASSERT_GT(got.w, 0);
    ASSERT_EQ(got.rgba.size(), want.rgba.size());
    std::size_t off = 0, first = 0;
    for (std::size_t i = 0; i < want.rgba.size(); ++i)
        if (got.rgba[i] != want.rgba[i] && off++ == 0) first = i / 4;
    EXPECT_EQ(off, 0u) << "channels off from " << what << ", the first at pixel ("
                       << first % static_cast<std::size_t>(want.w) << ", "
                       << first / static_cast<std::size_t>(want.w) << ")";
}

TEST_P(hidden_art_pixels, shows_the_same_pixels_as_drawing_every_layer) {
    const scene_case& s = GetParam();
    ASSERT_TRUE(b.renderer().hides_covered()) << "the software renderer draws every layer";
    b.set_window_size(s.window_w, s.window_h);
    s.bring(w);
    if (HasFatalFailure()) return;
    ASSERT_EQ(b.display_width(), s.window_w);
    ASSERT_NE(b.presentation().current(), nullptr);
    const recorded_frame frame = *b.presentation().current();

    // The screen's background moved (under the darkening, where there is one), as a screen
    // changes under a popup that is closing.
    auto moved = [&frame](bool first, bool under_darkening) {
        recorded_frame f = frame;
        std::vector<draw_call*> sprites;
        for (draw_call& c : f.calls)
            if (c.what == draw_call::type::sprite && (c.shade < 1) == under_darkening)
                sprites.push_back(&c);
        if (!sprites.empty()) (first ? sprites.front() : sprites.back())->x += 40;
        return f;
    };
    const recorded_frame changed = moved(true, s.darkened);
    // The last art moved, as a square pops on the board or a button is pressed in a popup.
    const recorded_frame later = moved(false, false);
    ASSERT_NE(changed, frame);
    ASSERT_NE(later, frame);
    b.renderer().hide_covered(false);
    const test_support::png_picture full = drawn(frame, "full");
    const test_support::png_picture changed_full = drawn(changed, "changed_full");
    const test_support::png_picture later_full = drawn(later, "later_full");

    // The first drawing sees the calls once, the second keeps a picture of them, the third
    // copies it.
    b.renderer().hide_covered(true);
    test_support::png_picture lean;
    long long covered = 0;
    for (int time = 0; time < 3; ++time) {
        lean = drawn(frame, "lean");
        if (time == 0) covered = b.renderer().covered_pixels();
    }
    EXPECT_TRUE(b.renderer().drew_under_layer()) << "the same calls were drawn three times";
    expect_same(lean, full, "drawing every layer");
    // Only the calls before the last art stay the same: a picture of them serves from the
    // second drawing after the first.
    for (int time = 0; time < 3; ++time) lean = drawn(later, "later");
    EXPECT_TRUE(b.renderer().drew_under_layer()) << "the calls before the last art were redrawn";
    expect_same(lean, later_full, "drawing every layer of the frame whose last art moved");
    // The kept picture must not show the background where it was.
    expect_same(drawn(changed, "changed"), changed_full, "the changed frame");
    EXPECT_FALSE(b.renderer().drew_under_layer()) << "a picture of calls since changed served";
    // The scene must really leave art undrawn, or the test compares one way of drawing with
    // itself.
    EXPECT_GE(static_cast<double>(covered), s.least_covered * s.window_w * s.window_h)
        << covered << " pixels left undrawn";
}

INSTANTIATE_TEST_SUITE_P(
    scenes, hidden_art_pixels,
    ::testing::Values(scene_case{"the_board_being_played", 960, 540,
                                 [](world& w) {
                                     board(w);
                                     int n = 0;
                                     w.each<vierkant>(
                                         [&n](vierkant& v) { v.set = (n++ % 3 == 0) ? 1 : 0; });
                                     tap(w,
                                         *w.first<vierkant>());  // one square pops as it is pressed
                                     w.step();
                                 },
                                 0.15},
                      scene_case{"the_success_popup", 960, 540,
                                 [](world& w) {
                                     solved_board(w);
                                     for (int i = 0; i < 70; ++i) w.step();
                                 },
                                 0.2, true},
                      scene_case{"the_overlay_over_the_popup", 960, 540,
                                 [](world& w) {
                                     solved_board(w);
                                     for (int i = 0; i < 60; ++i) w.step();
                                     tap(w, *w.first<but_help>());
                                     for (int i = 0; i < 70; ++i) w.step();
                                     ASSERT_TRUE(w.exists<tut>());
                                 },
                                 0.3, true},
                      scene_case{"the_parental_gate", 960, 540,
                                 [](world& w) {
                                     w.goto_screen(screen::rm_menu);
                                     for (int i = 0; i < 10; ++i) w.step();
                                     tap(w, *w.first<but_taal>());
                                     for (int i = 0; i < 70; ++i) w.step();
                                     ASSERT_TRUE(w.exists<parental_gate>());
                                 },
                                 0.1, true},
                      scene_case{"the_selection_strip", 960, 540,
                                 [](world& w) {
                                     w.goto_screen(screen::rm_menu2);
                                     for (int i = 0; i < 60; ++i) w.step();
                                     ASSERT_EQ(w.count<but_menu2>(), 30);
                                 },
                                 0.0},
                      scene_case{"the_popup_in_a_letterboxed_window", 720, 540,
                                 [](world& w) {
                                     solved_board(w);
                                     for (int i = 0; i < 70; ++i) w.step();
                                 },
                                 0.2, true}),
    [](const auto& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace blokkelo
