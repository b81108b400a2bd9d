// Tests of the touch button: hit box, latch, press and spring-back animation, guards and click.
#include "ui/par_button.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "param_names.hpp"
#include "runtime/null_backend.hpp"
#include "ui/easing.hpp"

namespace blokkelo {
namespace {

// A button 100 x 60 without art unless the kind names a sprite; counts its clicks.
class test_button : public par_button {
    BLOKKELO_KIND(test_button)
public:
    void on_create() override {
        par_button::on_create();
        // A negative index means no sprite. The base on_create runs first, so the fixed size set
        // here is not overwritten by it.
        if (sprite_index < 0) {
            width = 100;
            height = 60;
        }
    }
    // The tests flip easing_allowed to block and free the button in the middle of a press.
    bool can_ease() const override { return easing_allowed; }
    // Keeps the click in three forms: a count, the frame number and a log line with the serial.
    // The log belongs to the world, so it can still be read after the button is gone.
    void handle_button_click() override {
        ++clicks;
        click_frames.push_back(game().frame());
        game().log().write("click " + std::to_string(serial()));
        // Destroying comes last, after the members have been used. The base code that called this
        // click then still has to finish its own update.
        if (destroy_on_click) game().destroy(*this);
    }
    void draw() override { draw_self(); }

    bool easing_allowed = true;
    bool destroy_on_click = false;
    int clicks = 0;
    std::vector<std::int64_t> click_frames;
};

// The same button drawn with sprite 0, whose size becomes the hit box.
class art_button : public test_button {
    BLOKKELO_KIND(art_button)
public:
    // The sprite is set in the constructor because on_create, which runs later, takes the hit box
    // from it.
    art_button() { sprite_index = 0; }
};

// A button that keeps the base click.
class plain_button : public par_button {
    BLOKKELO_KIND(plain_button)
public:
    // Only the size is added. handle_button_click is not overridden, so a tap reaches the base
    // version.
    void on_create() override {
        par_button::on_create();
        width = 40;
        height = 40;
    }
};

// The press runs through t = 0 to 9 of 10, so the scale stops one step before the end and rests
// slightly above 0.8.
const double pressed_scale = ease_out_sine(9, 1, -0.2, 10);  // where the press animation stops

class par_button_test : public ::testing::Test {
protected:
    // The box spans x 450..550 and y 370..430.
    par_button_test() : b(w.create<test_button>(500, 400, 0)) { w.log().keep_lines(true); }

    // Events are only queued here; a later step() takes them up. The default point is the centre
    // of the button.
    void down(double x = 500, double y = 400) { w.raw_input().push(input::event::down(x, y)); }
    void move(double x, double y) { w.raw_input().push(input::event::move(x, y)); }
    // A release carries no position, so the pointer stays where the last down or move left it.
    void up() { w.raw_input().push(input::event::up()); }
    void run(int n) {
        for (int i = 0; i < n; ++i) w.step();
    }
    // Steps once and returns the scale the button computed in that frame.
    double frame() {
        w.step();
        return b.escale;
    }

    // Members are built in this order: the world needs the backend, and b is created inside the
    // world. Moving b above w would use a world that does not exist yet.
    null_backend backend;
    world w{backend};
    test_button& b;
};

TEST_F(par_button_test, tap_clicks_exactly_once_on_the_release_frame) {
    down();
    up();
    // Both events are already queued, but a press and its release are handled in separate frames:
    // the press in frame 1, the release in frame 2.
    run(1);
    EXPECT_EQ(b.clicks, 0) << "the button clicked on the press frame";
    EXPECT_EQ(b.button_pressed, 1) << "a press over the button should set the latch";
    run(1);
    EXPECT_EQ(b.click_frames, (std::vector<std::int64_t>{2}))
        << "the click belongs to the release frame";
    EXPECT_EQ(b.button_pressed, 0) << "the latch must clear when the press ends";
    // Thirty frames cover the whole 20-frame spring-back, so a second click during or after it
    // would show.
    run(30);
    EXPECT_EQ(b.clicks, 1) << "one press clicked more than once";
}

TEST_F(par_button_test, press_shrinks_along_the_sine_and_release_springs_back) {
    down();
    // The press frame itself is t = 0, where the scale is still 1; ten frames bring it to t = 9.
    for (int t = 0; t < 10; ++t)
        EXPECT_DOUBLE_EQ(frame(), ease_out_sine(t, 1, -0.2, 10)) << "press frame t=" << t;
    EXPECT_DOUBLE_EQ(frame(), pressed_scale) << "the scale should rest where the press stopped";
    EXPECT_GT(pressed_scale, 0.80);
    up();
    // The scale steps from slightly above 0.8 to exactly 0.8 here, because the release frame is t
    // = 0 of a curve with a fixed start.
    EXPECT_DOUBLE_EQ(frame(), 0.8) << "the spring-back starts from edest, not the current scale";
    for (int t = 1; t < 20; ++t)
        EXPECT_DOUBLE_EQ(frame(), ease_out_back(t, 0.8, 0.2, 20)) << "spring-back frame t=" << t;
    // The curve also stops one step early, at 19 of 20, and the scale stays on that value.
    EXPECT_DOUBLE_EQ(frame(), ease_out_back(19, 0.8, 0.2, 20)) << "the scale moved after the curve";
    EXPECT_EQ(b.clicks, 1);
}

TEST_F(par_button_test, sliding_off_cancels_without_click_and_sliding_back_does_nothing) {
    down();
    run(3);
    // 700 lies well to the right of the box, which ends at 550, while the press is still held.
    move(700, 400);
    EXPECT_DOUBLE_EQ(frame(), 0.8) << "leaving the button should start the spring-back";
    EXPECT_EQ(b.button_pressed, 0) << "the latch must clear when the pointer leaves";
    EXPECT_EQ(b.pressed_prev, 0);
    move(500, 400);
    // The spring-back simply goes on to t = 1. The latch was cleared on leaving, and a hold
    // without a latch cannot start a press.
    EXPECT_DOUBLE_EQ(frame(), ease_out_back(1, 0.8, 0.2, 20))
        << "coming back while still held must not press again";
    EXPECT_EQ(b.pressed_prev, 0);
    up();
    // Steps 2 to 19 are still to come, so 25 frames bring the scale to rest before it is compared.
    run(25);
    EXPECT_EQ(b.clicks, 0) << "a press that left the button clicked";
    EXPECT_DOUBLE_EQ(b.escale, ease_out_back(19, 0.8, 0.2, 20));
}

TEST_F(par_button_test, press_starting_outside_never_latches) {
    down(300, 400);
    run(2);
    // The pointer is now over the button and held down, but the latch is set only when the press
    // itself begins there.
    move(500, 400);
    run(2);
    EXPECT_EQ(b.button_pressed, 0) << "a press that began elsewhere latched the button";
    EXPECT_DOUBLE_EQ(b.escale, 1);
    up();
    run(2);
    EXPECT_EQ(b.clicks, 0);
}

TEST_F(par_button_test, press_while_easing_is_not_allowed_waits_with_the_latch_set) {
    // button_pressed and pressed_prev part ways here: the first records that a press began on the
    // button, the second turns 1 only when the button may react to it.
    b.easing_allowed = false;
    down();
    for (int i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ(frame(), 1) << "the press showed while not allowed";
    EXPECT_EQ(b.button_pressed, 1) << "the latch must be set even when easing is not allowed";
    EXPECT_EQ(b.pressed_prev, 0);
    b.easing_allowed = true;
    // The press animation begins in the frame that allows it, not at the time of the touch, so its
    // t = 0 gives scale 1.
    EXPECT_DOUBLE_EQ(frame(), 1) << "the held-over frame should start the press at t=0";
    EXPECT_EQ(b.pressed_prev, 1);
    EXPECT_DOUBLE_EQ(frame(), ease_out_sine(1, 1, -0.2, 10));
    up();
    run(1);
    EXPECT_EQ(b.clicks, 1) << "the delayed press did not click on release";
}

// A latch set while the button may not react outlives that press: once the button may react
// again, a later hold that slides onto it starts the press, and letting go there clicks.
TEST_F(par_button_test, a_latch_left_by_a_blocked_press_takes_a_hold_that_slides_on) {
    b.easing_allowed = false;
    down();
    run(2);
    // The release passes while the button is blocked, so nothing clears the latch.
    up();
    run(2);
    EXPECT_EQ(b.button_pressed, 1) << "the latch stays set after a blocked press";
    b.easing_allowed = true;
    // This press begins outside and sets no latch of its own; the one left from before makes the
    // slide count.
    down(900, 900);  // away from the button
    run(2);
    EXPECT_DOUBLE_EQ(b.escale, 1);
    move(500, 400);
    EXPECT_DOUBLE_EQ(frame(), 1) << "sliding on starts the press at t=0";
    EXPECT_EQ(b.pressed_prev, 1);
    up();
    run(1);
    EXPECT_EQ(b.clicks, 1);
}

struct blocked_release_case {
    std::string name;
    // Lets the test framework print a failing case by its name.
    friend std::ostream& operator<<(std::ostream& o, const blocked_release_case& c) {
        return o << c.name;
    }
    bool still_over;  // where the pointer is once easing is allowed again
    int clicks;
};

class par_button_blocked_release : public par_button_test,
                                   public ::testing::WithParamInterface<blocked_release_case> {};

TEST_P(par_button_blocked_release, release_waits_until_easing_is_allowed_again) {
    down();
    run(3);
    b.easing_allowed = false;
    // Three press frames have reached t = 2, so seven more finish the curve. Blocking holds back
    // the release but not an animation already running.
    run(10);
    EXPECT_DOUBLE_EQ(b.escale, pressed_scale) << "the press animation should finish meanwhile";
    up();
    // Without this move the pointer stays over the button, as the release has no position.
    if (!GetParam().still_over) move(900, 900);
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(frame(), pressed_scale) << "the button let go while not allowed";
        EXPECT_EQ(b.clicks, 0) << "the button clicked while not allowed";
    }
    EXPECT_EQ(b.button_pressed, 1);
    b.easing_allowed = true;
    // The held-back release is handled in this frame. The spring-back starts in both cases, but a
    // click needs the pointer to be over the button now.
    EXPECT_DOUBLE_EQ(frame(), 0.8) << "the spring-back should start once allowed";
    EXPECT_EQ(b.clicks, GetParam().clicks);
    if (GetParam().clicks > 0) {
        // The click was recorded during the step just made, so its frame number equals the world's
        // current one.
        EXPECT_EQ(b.click_frames.back(), w.frame()) << "the click should come on the allowed frame";
    }
    EXPECT_EQ(b.button_pressed, 0);
    // Further frames must not repeat the click that was held back.
    run(5);
    EXPECT_EQ(b.clicks, GetParam().clicks);
}

INSTANTIATE_TEST_SUITE_P(pointer_at_the_end, par_button_blocked_release,
                         ::testing::Values(blocked_release_case{"released_over", true, 1},
                                           blocked_release_case{"moved_away", false, 0}),
                         test_support::by_name());

struct edge_case {
    std::string name;
    friend std::ostream& operator<<(std::ostream& o, const edge_case& c) { return o << c.name; }
    double x, y;
    bool clicks;
};

class par_button_edge : public par_button_test, public ::testing::WithParamInterface<edge_case> {};

TEST_P(par_button_edge, box_edges_count_as_over) {
    // The box is 100 x 60 around (500, 400), so x = 450 and x = 550 still hit while 449 and 551
    // miss.
    down(GetParam().x, GetParam().y);
    up();
    run(2);
    EXPECT_EQ(b.clicks, GetParam().clicks ? 1 : 0)
        << "the hit box must be x +/- width/2 and y +/- height/2, edges included";
}

INSTANTIATE_TEST_SUITE_P(hit_box, par_button_edge,
                         ::testing::Values(edge_case{"left_edge", 450, 400, true},
                                           edge_case{"right_edge", 550, 400, true},
                                           edge_case{"top_edge", 500, 370, true},
                                           edge_case{"bottom_edge", 500, 430, true},
                                           edge_case{"corner", 550, 430, true},
                                           edge_case{"left_outside", 449, 400, false},
                                           edge_case{"right_outside", 551, 400, false},
                                           edge_case{"above", 500, 369, false},
                                           edge_case{"below", 500, 431, false}),
                         test_support::by_name());

TEST_F(par_button_test, new_press_during_spring_back_stops_it_and_starts_from_one) {
    down();
    up();
    run(2);
    // The release frame was t = 0, so six more frames put the spring-back at t = 6 of 20, still
    // under way.
    run(6);
    ASSERT_GT(b.escale, 1.05) << "the spring-back should be overshooting by now";
    down();
    EXPECT_DOUBLE_EQ(frame(), 1) << "a new press must jump to the start of the press curve";
    // A spring-back counts as finished when eetime equals eeduration, so setting them equal stops
    // it from writing the scale again.
    EXPECT_EQ(b.eetime, b.eeduration) << "the spring-back was not stopped";
    EXPECT_DOUBLE_EQ(frame(), ease_out_sine(1, 1, -0.2, 10))
        << "the spring-back is still overriding the press";
    up();
    run(1);
    // One click comes from the first tap and one from the press that cut the spring-back short.
    EXPECT_EQ(b.clicks, 2);
}

struct view_move_case {
    std::string name;
    friend std::ostream& operator<<(std::ostream& o, const view_move_case& c) {
        return o << c.name;
    }
    double dx, dy;
    int clicks;
};

class par_button_view_guard : public par_button_test,
                              public ::testing::WithParamInterface<view_move_case> {};

TEST_P(par_button_view_guard, view_moving_eight_or_more_cancels_the_press) {
    // Turns the view guard on for this button. The press then ends when the watched view moves 8
    // or more along either axis.
    b.prevent_view = 1;
    down();
    run(2);
    // The pointer moves with the view, for example from 500 to 508, and stays inside 450..550. A
    // cancelled press therefore comes from the guard and not from sliding off.
    w.view().x += GetParam().dx;
    w.view().y += GetParam().dy;
    run(1);
    up();
    run(2);
    EXPECT_EQ(b.clicks, GetParam().clicks)
        << "a view that scrolled less than 8 must keep the press, 8 or more must cancel it";
}

INSTANTIATE_TEST_SUITE_P(scroll, par_button_view_guard,
                         ::testing::Values(view_move_case{"right_7_keeps", 7, 0, 1},
                                           view_move_case{"right_8_cancels", 8, 0, 0},
                                           view_move_case{"left_7_keeps", -7, 0, 1},
                                           view_move_case{"left_8_cancels", -8, 0, 0},
                                           view_move_case{"down_8_cancels", 0, 8, 0}),
                         test_support::by_name());

TEST_F(par_button_test, view_guard_watches_its_own_camera) {
    const int cam = w.create_camera({0, 0, 1920, 1080});
    b.prevent_view = 1;
    // Names the camera to watch, so that movement of the screen's own view no longer counts.
    b.prevent_view_id = cam;
    down();
    run(1);
    // 20 is beyond the limit of 8 but moves the pointer only to 520, still over the button.
    w.view().x += 20;  // the screen's view is not the watched one; the pointer stays over
    run(1);
    EXPECT_EQ(b.pressed_prev, 1) << "the guard watched the screen's view instead of its camera";
    // Exactly 8, and upwards: the limit itself cancels, and the direction does not matter.
    w.camera(cam).y -= 8;
    run(1);
    EXPECT_EQ(b.pressed_prev, 0) << "moving the watched camera did not cancel the press";
    up();
    run(1);
    EXPECT_EQ(b.clicks, 0);
}

TEST_F(par_button_test, default_click_writes_not_implemented_to_the_log) {
    w.create<plain_button>(100, 100, 0);
    // Only the 40 x 40 button at (100, 100) is hit. The fixture's button is far away and adds no
    // line to the log.
    down(100, 100);
    up();
    run(2);
    EXPECT_EQ(w.log().lines(), (std::vector<std::string>{"plain_button | none | Not implemented"}))
        << "the base click should log the kind's own name";
}

TEST_F(par_button_test, click_that_destroys_its_button_is_safe) {
    b.destroy_on_click = true;
    // The serial is read now, because b may not be touched after the click.
    const std::string own_click = "click " + std::to_string(b.serial());
    // The neighbour has the same place and size, so the same tap hits both. It shows whether the
    // world's walk through the entities survives the removal of one of them.
    auto& neighbour = w.create<test_button>(500, 400, 0);
    down();
    up();
    run(2);  // b is gone after this; only the log and the neighbour may be read
    // b was created first and so clicks first; the neighbour must still get its turn in the same
    // frame.
    EXPECT_EQ(w.log().lines(),
              (std::vector<std::string>{own_click, "click " + std::to_string(neighbour.serial())}))
        << "the destroyed button clicked the wrong number of times, or the neighbour lost its "
           "click";
    EXPECT_EQ(w.count<test_button>(), 1u);
    // The full list is checked as well as the count, so an entity that is dead but still stored
    // would be noticed.
    EXPECT_EQ(w.entities().size(), 1u) << "the destroyed button was not swept";
    run(3);
    EXPECT_EQ(neighbour.clicks, 1);
}

TEST(par_button_art, hit_box_comes_from_the_sprite_and_draw_uses_the_scale) {
    null_backend backend;
    world w(backend);
    asset_table art;
    art.sprites.push_back({"spr_knop", 200, 80, 100, 40, 1, {}});
    // The assets must be in place before the button is created, because it takes its size from the
    // sprite at creation.
    w.set_assets(std::move(art));
    backend.record(true);
    auto& b = w.create<art_button>(1000, 500, 0);
    EXPECT_EQ(b.width, 200) << "the hit box did not take the sprite's size";
    EXPECT_EQ(b.height, 80);
    w.raw_input().push(input::event::down(1100, 540));  // the corner of the sprite's box
    w.raw_input().push(input::event::up());
    w.step();
    w.step();
    // The first step takes the press, the second the release at t = 0, and this third one draws
    // the spring-back at t = 1.
    w.step();
    EXPECT_EQ(b.clicks, 1);
    // Three frames were drawn with recording on and one call is left, so calls() covers the last
    // frame alone.
    ASSERT_EQ(backend.calls().size(), 1u);
    const auto& c = backend.calls()[0];
    EXPECT_EQ(c.what, null_backend::call::type::sprite);
    EXPECT_EQ(c.id, 0);
    // For a sprite call, x2 and y2 hold the horizontal and vertical scale.
    EXPECT_DOUBLE_EQ(c.x2, b.escale) << "the sprite is not drawn at the button's scale";
    EXPECT_DOUBLE_EQ(c.y2, b.escale);
    EXPECT_DOUBLE_EQ(c.x2, ease_out_back(1, 0.8, 0.2, 20));
}

TEST(par_button_gui, gui_buttons_test_the_pointer_in_gui_units) {
    // The display is half the GUI layer in both directions, so a touch at (250, 200) becomes (500,
    // 400).
    null_backend backend(960, 540);
    world w(backend);
    w.set_design_size(1920, 1080);  // the GUI layer's size
    // Read through the view, the pointer would lie thousands of units to the right and miss the
    // button.
    w.view().x = 5000;              // the screen's view is far away; a GUI button ignores it
    auto& b = w.create<test_button>(500, 400, 0);
    b.on_gui = 1;
    w.raw_input().push(input::event::down(250, 200));  // half the display = GUI (500, 400)
    w.raw_input().push(input::event::up());
    w.step();
    w.step();
    EXPECT_EQ(b.clicks, 1) << "a GUI button used screen coordinates";
}

}  // namespace
}  // namespace blokkelo
