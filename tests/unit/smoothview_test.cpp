// The scrolling strip: following the finger, gliding, stopping at the ends, and the tap test.
#include <gtest/gtest.h>

#include "param_names.hpp"
#include "runtime/null_backend.hpp"
#include "runtime/world.hpp"
#include "ui/smoothview.hpp"

namespace blokkelo {
namespace {

// A strip on a screen 6000 wide seen through a view 1920 wide, on a display of the view's
// size, so display pixels are view units.
class strip_test : public ::testing::Test {
protected:
    // The step stands between goto_screen and create, as in the tests below that change screen, so
    // the strip is made after the world has run a frame. The view's left side can then range from
    // 0 to 6000 - 1920 = 4080.
    strip_test() {
        w.set_screens({{"wide", 6000, 1080, {}}, {"narrow", 1500, 1080, {}}});
        w.goto_screen("wide");
        w.step();
        strip = &w.create<smoothview>(0, 0, 0);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) w.step();
    }
    rect& view() { return w.view(); }

    // Members are built in this order and destroyed in reverse, so the backend must stay above the
    // world that is constructed from it.
    null_backend backend{1920, 1080};
    world w{backend};
    smoothview* strip = nullptr;
};

TEST_F(strip_test, starts_at_rest_with_its_settings) {
    EXPECT_EQ(strip->horizontal, 1);
    EXPECT_DOUBLE_EQ(strip->speed_modifier, 0.33);
    EXPECT_DOUBLE_EQ(strip->smooth, 0.08);
    EXPECT_DOUBLE_EQ(strip->limit, 1);
    EXPECT_DOUBLE_EQ(strip->drag_speed, 0);
}

// The press gets a frame of its own, so the pull is measured from 900. After 60 frames the gap of
// 100 has shrunk far below the tolerance.
TEST_F(strip_test, a_finger_moved_100_left_and_held_moves_the_view_100_right) {
    view().x = 1000;
    w.raw_input().push(input::event::down(900, 500));
    frames(1);
    EXPECT_DOUBLE_EQ(view().x, 1000) << "the press itself moves nothing";
    w.raw_input().push(input::event::move(800, 500));
    frames(60);
    EXPECT_NEAR(view().x, 1100, 1e-6) << "the strip follows the finger one to one";
    EXPECT_NEAR(strip->drag_speed, 0, 1e-6);
    EXPECT_DOUBLE_EQ(view().y, 0);
    EXPECT_DOUBLE_EQ(view().w, 1920) << "the strip moves the view, never resizes it";
}

// The goal is 1100, so the view stands at 1066 after the first frame, then at 1088.44 and
// 1096.0696. The factor applies to the gap still left; a fixed step per frame would fail from the
// second frame on.
TEST_F(strip_test, a_held_pointer_closes_the_gap_to_0_34_of_itself_each_frame) {
    view().x = 1000;
    w.raw_input().push(input::event::down(900, 500));
    frames(1);
    w.raw_input().push(input::event::move(800, 500));
    double gap = 100;
    for (int f = 0; f < 5; ++f) {
        frames(1);
        gap *= 0.34;
        EXPECT_NEAR(1100 - view().x, gap, 1e-6) << "frame " << f;
    }
}

// A frame moves the view by the full speed and only then slows it: 20, 18.4, 16.928 and so on, a
// series that adds up to 20 / 0.08 = 250. The view comes to rest near 2250, well inside the range,
// so neither end cuts the glide short.
TEST_F(strip_test, a_glide_covers_12_5_times_its_start_speed_and_slows_by_8_percent) {
    view().x = 2000;
    strip->drag_speed = 20;
    frames(1);
    EXPECT_DOUBLE_EQ(view().x, 2020);
    EXPECT_DOUBLE_EQ(strip->drag_speed, 20 * 0.92);
    frames(2000);
    EXPECT_NEAR(view().x, 2000 + 20 * 12.5, 1e-6);
    EXPECT_GT(strip->drag_speed, 0) << "the decay alone never sets the speed to zero";
}

TEST_F(strip_test, a_press_stops_a_glide_in_its_frame) {
    view().x = 2000;
    strip->drag_speed = 30;
    frames(3);
    // Read just before the press, so the frame that takes the press must drop the speed before
    // adding it to the view.
    const double before = view().x;
    w.raw_input().push(input::event::down(500, 500));
    frames(1);
    EXPECT_DOUBLE_EQ(strip->drag_speed, 0);
    EXPECT_DOUBLE_EQ(view().x, before);
}

struct end_case {
    std::string name;
    double start;
    double speed;
    double rests_at;
};

class strip_end : public strip_test, public ::testing::WithParamInterface<end_case> {};

// The first step decides each case: 30 - 50 = -20 comes back to 0, 4050 + 50 = 4100 comes back to
// 4080, and 50 - 50 lands on 0 itself.
TEST_P(strip_end, a_glide_stops_and_clamps_at_the_end) {
    view().x = GetParam().start;
    strip->drag_speed = GetParam().speed;
    frames(3);
    EXPECT_DOUBLE_EQ(view().x, GetParam().rests_at);
    EXPECT_DOUBLE_EQ(strip->drag_speed, 0);
}

INSTANTIATE_TEST_SUITE_P(ends, strip_end,
                         ::testing::Values(end_case{"left", 30, -50, 0},
                                           end_case{"right", 4050, 50, 6000 - 1920},
                                           end_case{"exactly_reaching_the_left", 50, -50, 0}),
                         test_support::by_name());

// The finger's 400 to the right ask for 10 - 400 = -390, which is held at 0. The release must not
// turn that blocked pull into speed.
TEST_F(strip_test, letting_go_while_pushing_against_an_end_starts_no_glide) {
    view().x = 10;
    w.raw_input().push(input::event::down(500, 500));
    frames(1);
    w.raw_input().push(input::event::move(900, 500));  // pulls the view left, past 0
    frames(5);
    EXPECT_DOUBLE_EQ(view().x, 0);
    w.raw_input().push(input::event::up());
    frames(5);
    EXPECT_DOUBLE_EQ(view().x, 0);
    EXPECT_DOUBLE_EQ(strip->drag_speed, 0);
}

TEST_F(strip_test, a_screen_no_wider_than_its_view_stays_at_0) {
    w.goto_screen("narrow");
    frames(1);
    // A new strip is made for this screen, where the right end works out at 1500 - 1920 = -420;
    // the clamp must settle on 0 and not on that.
    auto& s = w.create<smoothview>(0, 0, 0);
    w.raw_input().push(input::event::down(900, 500));
    frames(1);
    w.raw_input().push(input::event::move(300, 500));
    frames(10);
    EXPECT_DOUBLE_EQ(w.view().x, 0);
    EXPECT_DOUBLE_EQ(s.drag_speed, 0);
}

// The press is queued before the first frame, so that frame already counts as held, and the three
// frames after the release must add no line.
TEST_F(strip_test, drag_view_is_logged_in_every_held_frame) {
    w.log().keep_lines(true);
    w.raw_input().push(input::event::down(900, 500));
    frames(3);
    w.raw_input().push(input::event::up());
    frames(3);
    int n = 0;
    for (const auto& l : w.log().lines()) n += l == "Drag view";
    EXPECT_EQ(n, 3);
}

TEST(strip_tap_test, a_speed_up_to_the_limit_either_way_passes) {
    EXPECT_TRUE(smoothview_can_press(0, 1));
    EXPECT_TRUE(smoothview_can_press(1, 1));
    EXPECT_TRUE(smoothview_can_press(-1, 1));
    EXPECT_FALSE(smoothview_can_press(1.01, 1));
    EXPECT_FALSE(smoothview_can_press(-1.01, 1));
}

TEST_F(strip_test, vertical_mode_moves_the_top_and_pins_the_left) {
    w.set_screens({{"tall", 1920, 5000, {}}});
    w.goto_screen("tall");
    frames(1);
    auto& s = w.create<smoothview>(0, 0, 0);
    // The first argument, 0, chooses vertical; the other three repeat the settings a strip starts
    // with.
    s.smoothview_init(0, 0.33, 0.08, 1);
    w.view() = {0, 1000, 1920, 1080};
    w.raw_input().push(input::event::down(500, 500));
    frames(1);
    w.raw_input().push(input::event::move(500, 400));
    frames(60);
    EXPECT_NEAR(w.view().y, 1100, 1e-6);
    EXPECT_DOUBLE_EQ(w.view().x, 0);
}

}  // namespace
}  // namespace blokkelo
