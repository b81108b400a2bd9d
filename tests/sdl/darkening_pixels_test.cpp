// A darkening folded into the frame paints the pixels a blended one paints, within a step, on
// SDL's software renderer in a window: the gate, the success popup, the overlay over the popup
// and a letterboxed window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "puzzle/explanation.hpp"
#include "screens/menu.hpp"
#include "screens/parental_gate.hpp"
#include "software_window.hpp"

namespace blokkelo {
namespace {

using picture = test_support::png_picture;
using test_support::load_png;

struct scene_case {
    const char* name;
    int window_w, window_h;  // the window the frame is drawn in, after start-up
    std::function<void(world&)> bring;
};

void PrintTo(const scene_case& c, std::ostream* os) { *os << c.name; }

class darkening_pixels : public test_support::software_window_test,
                         public ::testing::WithParamInterface<scene_case> {
protected:
    picture drawn(const recorded_frame& frame, const std::string& name) {
        return software_window_test::drawn(
            frame, std::string("darkening_") + GetParam().name + "_" + name);
    }
};

using test_support::solved_board;
using test_support::tap;

TEST_P(darkening_pixels, matches_the_darkening_blended_over_the_display) {
    const scene_case& s = GetParam();
    b.fold_darkening(false);
    b.set_window_size(s.window_w, s.window_h);
    s.bring(w);
    ASSERT_EQ(b.display_width(), s.window_w);
    ASSERT_EQ(b.display_height(), s.window_h);
    ASSERT_NE(b.presentation().current(), nullptr);
    const recorded_frame blended = *b.presentation().current();
    ASSERT_TRUE(std::any_of(blended.calls.begin(), blended.calls.end(), [](const draw_call& c) {
        return c.what == draw_call::type::darken;
    })) << "the scene darkens nothing";

    recorded_frame folded = blended;
    fold_darkenings(folded);
    recorded_frame bright = blended;
    std::erase_if(bright.calls,
                  [](const draw_call& c) { return c.what == draw_call::type::darken; });

    const picture want = drawn(blended, "blended");
    const picture got = drawn(folded, "folded");
    const picture undimmed = drawn(bright, "bright");
    ASSERT_EQ(want.w, s.window_w);
    ASSERT_EQ(got.rgba.size(), want.rgba.size());
    int worst = 0;
    std::size_t worst_at = 0, off = 0, beyond_a_step = 0, channels = 0;
    long long darker = 0;
    for (std::size_t i = 0; i < want.rgba.size(); ++i) {
        if (i % 4 == 3) continue;  // alpha: opaque in both
        ++channels;
        const int d = std::abs(int{want.rgba[i]} - int{got.rgba[i]});
        if (d > 0) ++off;
        if (d > 1) ++beyond_a_step;
        if (d > worst) {
            worst = d;
            worst_at = i / 4;
        }
        darker += undimmed.rgba[i] - want.rgba[i];
    }
    const std::string where =
        " (worst at pixel (" + std::to_string(worst_at % static_cast<std::size_t>(want.w)) + ", " +
        std::to_string(worst_at / static_cast<std::size_t>(want.w)) + "); " + std::to_string(off) +
        " of " + std::to_string(channels) + " channels differ at all, " +
        std::to_string(beyond_a_step) + " by more than a step)";
    // Blending rounds each part down to whole steps, so a partly covered pixel shaded before it
    // is blended cannot always land where darkening it afterwards lands: for some backgrounds
    // every shade of it is two steps off. Such pixels are rare, and never further off.
    EXPECT_LE(worst, 2) << "the folded frame is visibly off" << where;
    EXPECT_LE(beyond_a_step * 5000, channels)
        << "more than one channel in 5000 off by two" << where;
    // Both pictures must really be darker than the frame without its darkenings, or the test
    // compares two bright pictures.
    const double mean_drop = static_cast<double>(darker) / static_cast<double>(channels);
    EXPECT_GT(mean_drop, 15) << "the blended picture is hardly darker than the bright one";
    // The bars beside the view: the top left pixel lies in one where the window is letterboxed.
    if (s.window_h * 16 != s.window_w * 9) {
        EXPECT_LT(want.rgba[0], undimmed.rgba[0]) << "the bars stay bright";
    }
}

INSTANTIATE_TEST_SUITE_P(scenes, darkening_pixels,
                         ::testing::Values(scene_case{"the_parental_gate_over_the_menu", 960, 540,
                                                      [](world& w) {
                                                          w.goto_screen(screen::rm_menu);
                                                          for (int i = 0; i < 10; ++i) w.step();
                                                          tap(w, *w.first<but_taal>());
                                                          for (int i = 0; i < 8; ++i)
                                                              w.step();  // mid pop-in
                                                          ASSERT_TRUE(w.exists<parental_gate>());
                                                      }},
                                           scene_case{"the_success_popup_mid_pop_in", 960, 540,
                                                      [](world& w) {
                                                          solved_board(w);
                                                          for (int i = 0; i < 15; ++i) w.step();
                                                      }},
                                           scene_case{"the_overlay_over_the_popup", 960, 540,
                                                      [](world& w) {
                                                          solved_board(w);
                                                          for (int i = 0; i < 60; ++i) w.step();
                                                          tap(w, *w.first<but_help>());
                                                          for (int i = 0; i < 60; ++i) w.step();
                                                          ASSERT_TRUE(w.exists<tut>());
                                                      }},
                                           scene_case{"the_popup_in_a_letterboxed_window", 720, 540,
                                                      [](world& w) {
                                                          solved_board(w);
                                                          for (int i = 0; i < 60; ++i) w.step();
                                                      }}),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace blokkelo
