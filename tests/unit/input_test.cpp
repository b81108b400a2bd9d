// Tests of how queued pointer and key events become per-frame edges, and of the pointer mapping.
#include "runtime/input.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "param_names.hpp"
#include "runtime/null_backend.hpp"
#include "runtime/world.hpp"

namespace blokkelo {
namespace {

using keys = std::vector<std::string>;

using event = input::event;

// What one frame should see after the events queued before it.
struct frame_expect {
    // Pushed before the frame begins. An empty list does not mean a quiet frame, because events
    // held back from earlier frames may still be waiting.
    std::vector<event> queued;
    // The defaults describe a frame in which nothing is held, nothing changes and the pointer is
    // at the origin.
    bool held = false;
    bool went_down = false;
    bool released = false;
    double x = 0;
    double y = 0;
    // Compared as a list, so the order in which the keys went down counts too.
    keys pressed = {};
    keys released_keys = {};
};

struct input_case {
    std::string name;
    // Lets a failing case be printed by its name.
    friend std::ostream& operator<<(std::ostream& o, const input_case& c) { return o << c.name; }
    std::vector<frame_expect> frames;
};

class input_frames : public ::testing::TestWithParam<input_case> {};

TEST_P(input_frames, each_frame_sees_the_expected_edges) {
    // One input object lives through all the frames of a case, so held buttons, the pointer's
    // place and waiting events carry over.
    input in;
    int n = 0;
    for (const auto& f : GetParam().frames) {
        ++n;
        for (const auto& e : f.queued) in.push(e);
        // Takes events from the queue in order and stops at one that has to wait for a later
        // frame. Edges are renewed by each call, while the held state and the position last until
        // an event changes them.
        in.begin_frame();
        SCOPED_TRACE("frame " + std::to_string(n));
        EXPECT_EQ(in.held(), f.held) << "button state is wrong";
        EXPECT_EQ(in.went_down(), f.went_down)
            << "went_down must be true on the first held frame only";
        EXPECT_EQ(in.released(), f.released)
            << "a frame may carry one button change; the release belongs to its own frame";
        EXPECT_EQ(in.display_x(), f.x) << "pointer moves were applied out of order";
        EXPECT_EQ(in.display_y(), f.y);
        // Key edges are seen for one frame: a key that stays down is not listed again in the next.
        EXPECT_EQ(in.keys_pressed(), f.pressed);
        EXPECT_EQ(in.keys_released(), f.released_keys);
    }
}

// A press and its release never share a frame, so a quick tap is not lost. Down at (1, 1), up,
// down at (2, 2), up, queued at once, take four frames: pressed, released, pressed at the new
// place, released. Moves before a press join its frame, but a move after it waits, so the press is
// seen where it happened. Different keys may change together, yet one event held back also holds
// back all those behind it, even of another kind. Repeated downs and stray ups make no edge.
INSTANTIATE_TEST_SUITE_P(
    sequences, input_frames,
    ::testing::Values(
        input_case{"down_and_up_between_two_frames",
                   {{{event::down(10, 20), event::up()}, true, true, false, 10, 20},
                    {{}, false, false, true, 10, 20},
                    {{}, false, false, false, 10, 20}}},
        input_case{"went_down_only_on_first_held_frame",
                   {{{event::down(5, 6)}, true, true, false, 5, 6},
                    {{}, true, false, false, 5, 6},
                    {{}, true, false, false, 5, 6}}},
        input_case{
            "motion_after_press_waits_with_the_release",
            {{{event::down(10, 20), event::move(30, 40), event::up()}, true, true, false, 10, 20},
             {{}, false, false, true, 30, 40}}},
        input_case{
            "moves_in_one_frame_apply_in_order",
            {{{event::move(1, 2), event::move(3, 4), event::move(5, 6)}, false, false, false, 5, 6},
             {{event::move(7, 8), event::move(1, 1), event::down(2, 3)}, true, true, false, 2, 3}}},
        input_case{"double_tap_queued_at_once_takes_four_frames",
                   {{{event::down(1, 1), event::up(), event::down(2, 2), event::up()},
                     true,
                     true,
                     false,
                     1,
                     1},
                    {{}, false, false, true, 1, 1},
                    {{}, true, true, false, 2, 2},
                    {{}, false, false, true, 2, 2},
                    {{}, false, false, false, 2, 2}}},
        input_case{"down_while_held_moves_but_is_no_new_press",
                   {{{event::down(1, 1)}, true, true, false, 1, 1},
                    {{event::down(4, 4)}, true, false, false, 4, 4},
                    {{event::up(), event::up()}, false, false, true, 4, 4},
                    {{}, false, false, false, 4, 4}}},
        input_case{"up_without_press_is_ignored", {{{event::up()}, false, false, false, 0, 0}}},
        input_case{
            "key_down_and_up_between_two_frames",
            {{{event::key_down("a"), event::key_up("a")}, false, false, false, 0, 0, {"a"}, {}},
             {{}, false, false, false, 0, 0, {}, {"a"}},
             {{}, false, false, false, 0, 0, {}, {}}}},
        input_case{"different_keys_change_in_the_same_frame",
                   {{{event::key_down("space"), event::key_down("q")},
                     false,
                     false,
                     false,
                     0,
                     0,
                     {"space", "q"},
                     {}},
                    {{event::key_up("q"), event::key_up("space")},
                     false,
                     false,
                     false,
                     0,
                     0,
                     {},
                     {"q", "space"}}}},
        input_case{
            "repeated_key_down_and_stray_key_up_are_ignored",
            {{{event::key_down("a"), event::key_up("b")}, false, false, false, 0, 0, {"a"}, {}},
             {{event::key_down("a")}, false, false, false, 0, 0, {}, {}}}},
        input_case{"key_and_button_change_together",
                   {{{event::down(3, 3), event::key_down("escape")},
                     true,
                     true,
                     false,
                     3,
                     3,
                     {"escape"},
                     {}}}},
        input_case{"a_held_back_key_holds_back_later_pointer_events",
                   {{{event::key_down("a"), event::key_up("a"), event::down(9, 9)},
                     false,
                     false,
                     false,
                     0,
                     0,
                     {"a"},
                     {}},
                    {{}, true, true, false, 9, 9, {}, {"a"}}}}),
    test_support::by_name());

TEST(input, key_held_follows_presses_and_releases) {
    input in;
    in.push(event::key_down("a"));
    // A pushed event has no effect on the key's state until a frame begins.
    in.begin_frame();
    // Unlike the pressed list, this tells the state and not the change.
    EXPECT_TRUE(in.key_held("a"));
    EXPECT_FALSE(in.key_held("b"));
    in.push(event::key_up("a"));
    // The release was queued after the press had been taken in, so it needs just this one frame.
    in.begin_frame();
    EXPECT_FALSE(in.key_held("a")) << "a released key still reads as held";
}

// ---- the pointer through the view ----------------------------------------------------------

struct mapping_case {
    std::string name;
    friend std::ostream& operator<<(std::ostream& o, const mapping_case& c) { return o << c.name; }
    // Only the display's size varies; the design size stays 1920 by 1080 in all the cases.
    int display_w, display_h;
    // The part of the screen that is shown, in screen units. Its corner is added to the pointer's
    // mapped position.
    rect camera;
    double px, py;        // display pixels
    double sx, sy;        // expected screen units
    double gui_x, gui_y;  // expected GUI units (GUI layer 1920 x 1080)
};

class pointer_mapping : public ::testing::TestWithParam<mapping_case> {};

TEST_P(pointer_mapping, display_pixels_map_to_screen_and_gui_units) {
    const auto& p = GetParam();
    // Declared before the world that uses it, so it is destroyed after it.
    null_backend b(p.display_w, p.display_h);
    world w(b);
    w.set_design_size(1920, 1080);
    // Assigned through the reference the world returns, and before the step, so that the pointer
    // is mapped through this camera.
    w.view() = p.camera;
    w.raw_input().push(event::move(p.px, p.py));
    // The move is only queued until a frame runs; without this step the pointer would still be at
    // its starting place.
    w.step();
    EXPECT_NEAR(w.pointer_x(), p.sx, 1e-9) << "scale or letterbox offset is wrong";
    EXPECT_NEAR(w.pointer_y(), p.sy, 1e-9);
    // The two mappings part here: screen units keep their proportions and may leave bars, while
    // GUI units scale each axis by itself and ignore the camera.
    EXPECT_NEAR(w.pointer_gui_x(), p.gui_x, 1e-9) << "the GUI layer stretches over the display";
    EXPECT_NEAR(w.pointer_gui_y(), p.gui_y, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    displays, pointer_mapping,
    ::testing::Values(
        mapping_case{"design_size", 1920, 1080, {0, 0, 1920, 1080}, 100, 200, 100, 200, 100, 200},
        mapping_case{"half_size", 960, 540, {0, 0, 1920, 1080}, 480, 270, 960, 540, 960, 540},
        mapping_case{"square_display_letterboxed",
                     1000,
                     1000,
                     {0, 0, 1920, 1080},
                     500,
                     218.75,
                     960,
                     0,
                     960,
                     236.25},
        mapping_case{"camera_scrolled", 1920, 1080, {300, 40, 1920, 1080}, 0, 0, 300, 40, 0, 0}),
    test_support::by_name());

}  // namespace
}  // namespace blokkelo
