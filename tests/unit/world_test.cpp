// Tests of the frame loop: timers, deferred destroy, creation, ordinals, screens, draw order, dump.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "param_names.hpp"
#include "runtime/world.hpp"
#include "runtime_fixture.hpp"

namespace blokkelo {
namespace {

using test_support::logged;
using test_support::marker;
using test_support::recorder;
using test_support::recording_entity;
using test_support::world_test;
using lines = std::vector<std::string>;

// ---- timers -------------------------------------------------------------------------------

struct timer_case {
    std::string name;
    int frames;
    // GoogleTest prints a failing parameter through this operator, so the report shows the case
    // name instead of the raw bytes of the struct.
    friend std::ostream& operator<<(std::ostream& o, const timer_case& c) { return o << c.name; }
};

// The fixture is already a test class, so the parameter comes in through WithParamInterface;
// TestWithParam would bring a second testing::Test base.
class timer_delay : public world_test, public ::testing::WithParamInterface<timer_case> {};

TEST_P(timer_delay, timer_set_in_update_fires_exactly_n_frames_later) {
    const int n = GetParam().frames;
    auto& r = w.create<recorder>(1, 0, 0);
    // The value -1 means not armed yet. The update hook runs every frame, and without this guard
    // it would re-arm the timer each time, so a count of 3 would keep starting over and not run
    // out.
    std::int64_t set_in = -1;
    r.when_update = [&](recording_entity& e) {
        if (set_in < 0) {
            set_in = e.owner().frame();
            e.set_timer(3, n);
        }
    };
    std::vector<std::int64_t> fired;
    // The loop runs ten frames more than the delay, so a timer that repeats is caught as a second
    // entry. With n = 3 the timer is set in frame 1, is due in frame 4, and the loop goes on to
    // frame 13.
    for (int i = 0; i < n + 10; ++i)
        if (logged(step(), "r1 timer 3")) fired.push_back(w.frame());
    ASSERT_EQ(fired.size(), 1u) << "the timer fired the wrong number of times";
    EXPECT_EQ(fired[0], set_in + n) << "a timer set to N in frame f must fire in frame f+N";
    EXPECT_FALSE(r.timer_set(3)) << "a fired timer should read as unset";
}

INSTANTIATE_TEST_SUITE_P(delays, timer_delay,
                         ::testing::Values(timer_case{"next_frame", 1}, timer_case{"three", 3},
                                           timer_case{"thirty", 30}),
                         test_support::by_name());

TEST_F(world_test, timer_fires_in_its_phase_before_input_and_update) {
    auto& r = w.create<recorder>(1, 0, 0);
    // A count of 1 set before the first step is due in that very step, the same one that takes the
    // queued key, so one log shows the order of all the phases.
    r.set_timer(0, 1);
    w.raw_input().push(input::event::key_down("a"));
    EXPECT_EQ(step(), (lines{"r1 timer 0", "r1 key_pressed a", "r1 update", "r1 draw"}));
}

TEST_F(world_test, re_arming_a_timer_replaces_the_earlier_count) {
    auto& r = w.create<recorder>(1, 0, 0);
    r.set_timer(0, 5);  // frame 0: would fire in frame 5
    run(3);
    r.set_timer(0, 5);  // frame 3: now fires in frame 8 only
    std::vector<std::int64_t> fired;
    // These steps cover frames 4 to 15, so they include frame 5, where the replaced count would
    // have fired, as well as frame 8.
    for (int i = 0; i < 12; ++i)
        if (logged(step(), "r1 timer 0")) fired.push_back(w.frame());
    EXPECT_EQ(fired, (std::vector<std::int64_t>{8})) << "re-arming must replace, not add";
}

TEST_F(world_test, zero_or_negative_count_and_clear_leave_the_timer_unset) {
    auto& r = w.create<recorder>(1, 0, 0);
    r.set_timer(0, 0);
    r.set_timer(1, -4);
    r.set_timer(2, 2);
    r.clear_timer(2);
    r.set_timer(12, 1);  // out of range: ignored
    r.set_timer(-1, 1);
    EXPECT_FALSE(r.timer_set(0));
    EXPECT_FALSE(r.timer_set(1));
    EXPECT_FALSE(r.timer_set(2)) << "clear_timer did not clear";
    EXPECT_FALSE(r.timer_set(12));
    // Five steps go past frame 2, where the cleared timer 2 was due, and frame 1, where the two
    // out-of-range ones would have fired had they been accepted.
    for (int i = 0; i < 5; ++i)
        for (const auto& l : step())
            EXPECT_EQ(l.find("timer"), std::string::npos) << "unexpected " << l;
}

TEST_F(world_test, all_twelve_timers_run_independently) {
    auto& r = w.create<recorder>(1, 0, 0);
    // Every timer gets a due frame of its own: timer 11 fires in frame 1 and timer 0 in frame 12.
    // A mix-up between two indices therefore shows as a wrong pair.
    for (int n = 0; n < entity::timer_count; ++n) r.set_timer(n, 12 - n);  // timer n in 12-n
    r.clear_timer(4);
    std::vector<std::pair<std::int64_t, int>> fired;
    r.when_timer = [&](recording_entity& e, int n) { fired.emplace_back(e.owner().frame(), n); };
    run(15);
    std::vector<std::pair<std::int64_t, int>> want;
    // The highest index has the shortest count, so walking down lists the pairs in firing order.
    // Timer 4 was cleared, which leaves a gap at frame 8.
    for (int n = entity::timer_count - 1; n >= 0; --n)
        if (n != 4) want.emplace_back(12 - n, n);
    EXPECT_EQ(fired, want) << "a timer fired at the wrong frame, or clearing one touched another";
}

TEST_F(world_test, timers_due_in_the_same_frame_fire_in_index_order) {
    auto& r = w.create<recorder>(1, 0, 0);
    // The timers are armed with 7 before 2, so firing in the order they were set would give a
    // different log from firing by index.
    r.set_timer(7, 2);
    r.set_timer(2, 2);
    run(1);
    EXPECT_EQ(step(), (lines{"r1 timer 2", "r1 timer 7", "r1 update", "r1 draw"}));
}

TEST_F(world_test, entity_destroyed_by_its_own_timer_gets_no_later_timer_that_frame) {
    auto& r = w.create<recorder>(1, 0, 0);
    r.set_timer(2, 1);
    r.set_timer(7, 1);
    // The hook ignores which timer called it. If timer 7 still ran, it would leave a line of its
    // own in the log, and the exact comparison also rules out an update or draw after the destroy.
    r.when_timer = [](recording_entity& e, int) { e.owner().destroy(e); };
    EXPECT_EQ(step(), (lines{"r1 timer 2", "r1 destroy"}))
        << "timer 7 ran after timer 2 destroyed its entity";
}

TEST_F(world_test, timer_of_a_destroyed_entity_never_fires) {
    // Creation order matters here: a comes before b, so a's timer runs first and b is already dead
    // when its own turn comes in the same phase.
    auto& a = w.create<recorder>(1, 0, 0);
    auto& b = w.create<recorder>(2, 0, 0);
    auto& c = w.create<recorder>(3, 0, 0);
    a.set_timer(0, 2);
    b.set_timer(0, 2);
    c.set_timer(0, 5);
    // a's timer destroys b in the same timer phase in which b's timer is due.
    a.when_timer = [&](recording_entity& e, int) { e.owner().destroy(b); };
    // Here the entity dies outside any frame, well before its timer is due in frame 5. The closing
    // loop runs frames 3 to 8 and so passes that point.
    w.destroy(c);
    run(1);
    const lines frame2 = step();
    EXPECT_TRUE(logged(frame2, "r1 timer 0"));
    EXPECT_FALSE(logged(frame2, "r2 timer 0")) << "a timer ran on an entity destroyed earlier "
                                                  "in the same phase";
    for (int i = 0; i < 6; ++i)
        EXPECT_FALSE(logged(step(), "r3 timer 0")) << "a destroyed entity's timer fired";
}

// ---- destroy and create -------------------------------------------------------------------

TEST_F(world_test, entity_destroying_itself_in_update_is_gone_at_once_and_removed_after_phase) {
    // The entity that destroys itself is the one marker, so exists<marker>() speaks of it alone.
    // The recorder is created second so that it updates after the destroy but within the same
    // phase, where it can see whether the list still holds the dead entity.
    auto& self = w.create<marker>(1, 0, 0);
    auto& later = w.create<recorder>(2, 0, 0);
    // Starts as true so that the test also fails if the update hook does not run at all.
    bool exists_after_destroy = true;
    std::size_t entities_seen_by_later = 0;
    self.when_update = [&](recording_entity& e) {
        e.owner().destroy(e);
        exists_after_destroy = e.owner().exists<marker>();
    };
    later.when_update = [&](recording_entity& e) {
        entities_seen_by_later = e.owner().entities().size();
    };
    const lines frame = step();
    EXPECT_FALSE(exists_after_destroy) << "exists<T>() waited for the sweep";
    EXPECT_EQ(entities_seen_by_later, 2u) << "the dead entity was removed before the phase ended";
    EXPECT_EQ(frame, (lines{"r1 update", "r1 destroy", "r2 update", "r2 draw"}))
        << "a destroyed entity was drawn, or its destroy handler did not run";
    EXPECT_EQ(w.entities().size(), 1u) << "the dead entity was not swept after the phase";
    EXPECT_TRUE(step() == (lines{"r2 update", "r2 draw"})) << "the dead entity came back";
}

TEST_F(world_test, exists_turns_false_immediately_after_the_last_one_is_destroyed) {
    auto& m = w.create<marker>(1, 0, 0);
    ASSERT_TRUE(w.exists<marker>());
    w.destroy(m);
    EXPECT_FALSE(w.exists<marker>()) << "exists<T>() waited for the sweep";
    // A lookup has to pass over the dead entity too, although it has not been swept: no frame has
    // run since the destroy.
    EXPECT_EQ(w.first<marker>(), nullptr);
    w.destroy(m);  // a second destroy must not count the kind down again
    EXPECT_EQ(w.count<marker>(), 0u);
    // If the second destroy had lowered the count again, this new marker would not bring it to
    // exactly 1.
    w.create<marker>(2, 0, 0);
    EXPECT_EQ(w.count<marker>(), 1u) << "a repeated destroy corrupted the live count";
}

TEST_F(world_test, destroy_in_a_key_handler_stops_the_later_handlers_of_that_frame) {
    auto& r = w.create<recorder>(1, 0, 0);
    r.when_key_pressed = [](recording_entity& e, const std::string&) { e.owner().destroy(e); };
    w.raw_input().push(input::event::key_down("a"));
    w.raw_input().push(input::event::key_down("b"));
    w.raw_input().push(input::event::down(5, 5));
    // The release is queued together with the press but is delivered a frame later, so the second
    // step below is the one that would hand it to the dead entity.
    w.raw_input().push(input::event::up());
    // The press frame: a and b go down together, the pointer goes down.
    EXPECT_EQ(step(), (lines{"r1 key_pressed a", "r1 destroy"}))
        << "handlers kept running on an entity destroyed in its own key handler";
    EXPECT_EQ(w.count<recorder>(), 0u);
    EXPECT_TRUE(step().empty()) << "a destroyed entity still got the pointer release";
}

TEST_F(world_test, entity_created_during_update_first_updates_next_frame) {
    auto& parent = w.create<recorder>(1, 0, 0);
    parent.when_update = [](recording_entity& e) {
        // The live count rises as soon as create returns, so this condition makes one marker in
        // the first frame and none in the second.
        if (e.owner().count<marker>() == 0) e.owner().create<marker>(9, 0, 0);
    };
    EXPECT_EQ(step(), (lines{"r1 update", "r9 create", "r1 draw", "r9 draw"}))
        << "the new entity must be created at once, drawn, but not updated this frame";
    EXPECT_EQ(step(), (lines{"r1 update", "r9 update", "r1 draw", "r9 draw"}));
}

TEST_F(world_test, ordinal_counts_live_entities_of_the_same_kind) {
    auto& a = w.create<recorder>(1, 0, 0);
    auto& m = w.create<marker>(2, 0, 0);
    auto& b = w.create<recorder>(3, 0, 0);
    auto& c = w.create<recorder>(4, 0, 0);
    // Ordinals start at 1 and give the place among live entities of exactly the same kind, in
    // creation order. The marker sits between the recorders in the list but does not push b from 2
    // to 3.
    EXPECT_EQ(w.ordinal(a), 1u);
    EXPECT_EQ(w.ordinal(m), 1u) << "ordinals of different kinds were mixed";
    EXPECT_EQ(w.ordinal(b), 2u);
    EXPECT_EQ(w.ordinal(c), 3u);

    w.destroy(b);
    EXPECT_EQ(w.ordinal(c), 2u) << "a dead entity still counts before the sweep";
    auto& d = w.create<recorder>(5, 0, 0);
    EXPECT_EQ(w.ordinal(d), 3u) << "the new entity should get the live count, not the total";
    // One frame lets the sweep take b out of the list. The ordinals must read the same before and
    // after, as the dead entity had already stopped counting.
    run(1);
    EXPECT_EQ(w.ordinal(c), 2u);
    EXPECT_EQ(w.ordinal(d), 3u);
    EXPECT_EQ(w.count<recorder>(), 3u);
}

TEST_F(world_test, each_visits_live_entities_in_creation_order_and_skips_ones_made_meanwhile) {
    w.create<recorder>(1, 0, 0);
    auto& b = w.create<recorder>(2, 0, 0);
    w.create<recorder>(3, 0, 0);
    w.destroy(b);
    std::vector<std::string> seen;
    w.each<recorder>([&](recorder& r) {
        seen.push_back(r.label());
        // This create happens in the middle of the walk, after the first visit. The walk must cope
        // with the list growing under it and still end at r3, without reaching r4.
        if (seen.size() == 1) w.create<recorder>(4, 0, 0);
    });
    EXPECT_EQ(seen, (lines{"r1", "r3"}));
    // This has to take in r4 as well, which was added during the walk above.
    w.destroy_all<recorder>();
    EXPECT_FALSE(w.exists<recorder>());
}

// ---- screens ------------------------------------------------------------------------------

class screen_test : public world_test {
protected:
    // Puts every screen test at the end of frame 1 on "title", with r10 placed. The tests count on
    // this: the restart and change tests fetch r10 with first<recorder>(), and the dump test
    // expects frame 1.
    void SetUp() override {
        std::vector<screen_def> screens;
        screens.push_back({"title", 1920, 1080, [](world& on) { on.create<recorder>(10, 0, 0); }});
        screens.push_back({"board", 2400, 1080, [](world& on) {
                               on.create<recorder>(20, 0, 0);
                               on.create<recorder>(21, 0, 0);
                           }});
        // The list must be set before goto_screen, which ignores a name it cannot find. The change
        // itself waits for the next frame, hence the run(1) after it.
        w.set_screens(std::move(screens));
        w.goto_screen("title");
        run(1);
    }
};

TEST_F(screen_test, change_requested_in_update_skips_that_draw_and_switches_next_frame) {
    auto& keeper = w.create<marker>(5, 0, 0);
    keeper.persistent = true;
    // This reference is good only until the change is carried out in the second step, which drops
    // the entity without a destroy handler. Do not use it after that.
    auto& title_entity = *w.first<recorder>();
    title_entity.when_update = [](recording_entity& e) { e.owner().advance_screen(); };
    const int drawn_before = backend.frames_drawn();

    const lines request = step();
    EXPECT_FALSE(w.frame_drawn()) << "the frame that asked for a new screen was drawn";
    EXPECT_EQ(backend.frames_drawn(), drawn_before);
    EXPECT_FALSE(logged(request, "r10 draw"));
    EXPECT_EQ(w.screen_name(), "title") << "the change must wait for the next frame";

    const lines change = step();
    EXPECT_EQ(w.screen_name(), "board");
    EXPECT_EQ(w.screen_width(), 2400);
    // The keeper comes first in each phase because it outlived the change and is older than the
    // entities placed by "board". Both creates come before the first screen_start, so a start
    // handler can find the whole screen in place.
    EXPECT_EQ(change, (lines{"r20 create", "r21 create", "r5 screen_start", "r20 screen_start",
                             "r21 screen_start", "r5 update", "r20 update", "r21 update", "r5 draw",
                             "r20 draw", "r21 draw"}))
        << "old entities should vanish without a destroy handler, the new screen be placed, and "
           "every live entity, persistent ones included, get on_screen_start";
    EXPECT_TRUE(w.frame_drawn());
    EXPECT_EQ(w.count<recorder>(), 2u);
    EXPECT_EQ(w.count<marker>(), 1u) << "the persistent entity did not survive";
}

TEST_F(screen_test, restart_places_the_screen_again_with_fresh_entities) {
    auto& old = *w.first<recorder>();
    // The serial is copied out now because the old entity is gone after the restart, and reading
    // it through the reference would then be invalid.
    const std::uint64_t old_serial = old.serial();
    old.when_update = [](recording_entity& e) { e.owner().restart_screen(); };
    EXPECT_EQ(step(), (lines{"r10 update"})) << "the frame that asked for a restart was drawn";
    const lines change = step();
    // The hook that asks for a restart was set on the old entity. The fresh one has none, so this
    // frame runs through to its draw instead of asking again.
    EXPECT_EQ(change, (lines{"r10 create", "r10 screen_start", "r10 update", "r10 draw"}));
    EXPECT_EQ(w.screen_name(), "title");
    ASSERT_EQ(w.count<recorder>(), 1u);
    EXPECT_GT(w.first<recorder>()->serial(), old_serial) << "restart kept the old entity";
}

TEST_F(screen_test, goto_unknown_screen_and_advance_past_the_last_are_ignored) {
    w.goto_screen("no_such_screen");
    EXPECT_FALSE(w.screen_change_pending());
    w.goto_screen("board");
    run(2);
    ASSERT_EQ(w.screen_name(), "board");
    w.advance_screen();
    EXPECT_FALSE(w.screen_change_pending()) << "advancing past the last screen was accepted";
    // Indices count from 0 in the order given to set_screens, and -1 stands for a name that is not
    // in the list.
    EXPECT_EQ(w.screen_index("title"), 0);
    EXPECT_EQ(w.screen_index("nope"), -1);
}

// ---- drawing ------------------------------------------------------------------------------

// Draws two lines of text, centred on x and hanging from y.
class writer : public entity {
    BLOKKELO_KIND(writer)
public:
    // Font 0 must exist before this runs, so the test sets an asset table with one font before it
    // steps the world.
    void draw() override {
        game().draw_text(0, "abcd\nab", 100, 200, colour{0, 0, 0}, 1, halign::center, valign::top);
    }
};

TEST_F(world_test, draw_goes_from_deepest_to_shallowest_with_ties_in_creation_order) {
    // The two kinds are mixed on purpose: r1 and r5 tie at depth 0 although one is a recorder and
    // the other a marker, and the older r1 still has to draw first.
    w.create<recorder>(1, 0, 0);
    w.create<recorder>(2, 0, 10);
    w.create<marker>(3, 0, -5);
    w.create<recorder>(4, 0, 10);
    w.create<marker>(5, 0, 0);
    w.create<recorder>(6, 0, 100);
    lines draws;
    for (const auto& l : step())
        if (l.ends_with(" draw")) draws.push_back(l);
    EXPECT_EQ(draws, (lines{"r6 draw", "r2 draw", "r4 draw", "r1 draw", "r5 draw", "r3 draw"}));
}

TEST_F(world_test, draw_order_keeps_creation_order_among_many_equal_depths) {
    // Enough entities that an unstable sort would shuffle the ties.
    std::vector<int> depth_of(61);
    for (int i = 1; i <= 60; ++i) {
        // Spreads the depths so that neighbours in creation order differ: entities 1 to 5 get 20,
        // 40, 10, 30 and 0, then the pattern repeats. Each of the five depths ends up with twelve
        // ties.
        depth_of[static_cast<std::size_t>(i)] = (i * 7) % 5 * 10;
        w.create<recorder>(i, 0, depth_of[static_cast<std::size_t>(i)]);
    }
    lines want;
    // Builds the expected order without a sort: one pass for each depth from the deepest, 40, down
    // to 0, taking the entities in creation order within a pass.
    for (int d = 40; d >= 0; d -= 10)
        for (int i = 1; i <= 60; ++i)
            if (depth_of[static_cast<std::size_t>(i)] == d)
                want.push_back("r" + std::to_string(i) + " draw");
    lines draws;
    for (const auto& l : step())
        if (l.ends_with(" draw")) draws.push_back(l);
    EXPECT_EQ(draws, want) << "equal depths must draw in creation order";
}

TEST_F(world_test, draw_text_places_each_line_by_its_own_width) {
    asset_table art;
    art.fonts.push_back({"fnt_test", "none.ttf", 40});
    w.set_assets(std::move(art));
    // Recording must be on before the step, or the two text calls checked below would not be kept.
    backend.record(true);
    w.create<writer>(0, 0, 0);
    w.step();
    ASSERT_EQ(backend.calls().size(), 2u);
    // 40 units per font: 20 per code point, 50 per line.
    EXPECT_EQ(backend.calls()[0].text, "abcd");
    // The first line is 4 x 20 = 80 wide, so centring it on 100 starts it at 60. The second is 40
    // wide and starts at 80; a block centred as a whole would have put both at 60.
    EXPECT_DOUBLE_EQ(backend.calls()[0].x, 100 - 40);
    EXPECT_DOUBLE_EQ(backend.calls()[0].y, 200);
    EXPECT_DOUBLE_EQ(backend.calls()[1].x, 100 - 20);
    EXPECT_DOUBLE_EQ(backend.calls()[1].y, 250);
    EXPECT_DOUBLE_EQ(w.text_width(0, "abcd\nab"), 80) << "the widest line should count";
    // The string has five bytes but three code points, as two of them take two bytes each in
    // UTF-8. Counting bytes would give 100 instead of 60.
    EXPECT_DOUBLE_EQ(w.text_width(0, "\xc3\xa9t\xc3\xa9"), 60) << "width counts code points";
}

// ---- the design area ----------------------------------------------------------------------

struct design_case {
    const char* name;
    double design_w, design_h;  // 0: the game gave none
    int display_w, display_h;
    rect view;  // the default view: the design widened or heightened to the display, centred
    // GoogleTest finds this friend by argument-dependent lookup and uses it to print the
    // parameter, so a failure names the case.
    friend void PrintTo(const design_case& c, std::ostream* os) { *os << c.name; }
};

// Does not build on world_test, since every case needs a backend with its own display size.
class design_area_fit : public ::testing::TestWithParam<design_case> {};

TEST_P(design_area_fit, sets_the_default_view_the_gui_layer_and_the_size_before_any_screen) {
    const design_case& c = GetParam();
    null_backend backend(c.display_w, c.display_h);
    world w(backend);
    // With a design of 0 the call is left out altogether, which tests the world's default of one
    // unit a pixel rather than how it handles a zero size.
    if (c.design_w > 0) w.set_design_size(c.design_w, c.design_h);
    const rect& v = w.view();
    // The view is compared with a tolerance because some cases have thirds in them, such as
    // -400/3, which a double cannot hold exactly.
    EXPECT_NEAR(v.x, c.view.x, 1e-9);
    EXPECT_NEAR(v.y, c.view.y, 1e-9);
    EXPECT_NEAR(v.w, c.view.w, 1e-9);
    EXPECT_NEAR(v.h, c.view.h, 1e-9);
    const double design_w = c.design_w > 0 ? c.design_w : c.display_w;
    const double design_h = c.design_h > 0 ? c.design_h : c.display_h;
    EXPECT_EQ(w.gui_width(), design_w) << "the GUI layer takes the design's size";
    EXPECT_EQ(w.gui_height(), design_h);
    EXPECT_EQ(w.screen_width(), design_w) << "before any screen the screen is the design";
    EXPECT_EQ(w.screen_height(), design_h);
}

// The smaller of the two scales fits the whole design, and the other side grows. For 800 x 600 on
// 1920 x 1080 the scales are 2.4 and 1.8; at 1.8 the display is 1920 / 1.8 = 3200/3 units wide,
// and half of the extra 800/3 goes on each side, so x is -400/3. On the square display the height
// grows from 1080 to 1920, which puts y at -420.
INSTANTIATE_TEST_SUITE_P(
    designs, design_area_fit,
    ::testing::Values(
        design_case{"none_given_one_unit_a_pixel", 0, 0, 1280, 720, {0, 0, 1280, 720}},
        design_case{"same_shape", 1920, 1080, 960, 540, {0, 0, 1920, 1080}},
        design_case{"wider_display", 1920, 1080, 2560, 1080, {-320, 0, 2560, 1080}},
        design_case{"square_display", 1920, 1080, 1000, 1000, {0, -420, 1920, 1920}},
        design_case{
            "another_games_design", 800, 600, 1920, 1080, {-400.0 / 3, 0, 3200.0 / 3, 600}}),
    test_support::by_name());

// ---- dump ---------------------------------------------------------------------------------

TEST_F(screen_test, dump_json_is_one_line_with_the_world_and_its_live_entities) {
    auto& gone = w.create<marker>(7, 0, 0);
    // The first argument serves as both the label and the x position, which is why the dump is
    // expected to show "r8" and 8.0, followed by y 12.5 and depth 3.
    w.create<marker>(8, 12.5, 3);
    // No step follows this destroy, so the marker is dead but not yet swept when the dump is made.
    // The dump has to filter it out itself.
    w.destroy(gone);
    w.set_platform(platform::android);
    w.play_music("theme", true, 1);
    // Taken before the first sound so that the empty state can be checked too.
    const std::string before = w.dump_json();
    w.play_sound("snd_pop");
    w.play_sound("snd_bell");
    w.set_dump_hook([](const world&, nlohmann::json& out) { out["game"] = "added"; });
    const std::string text = w.dump_json();
    EXPECT_EQ(text.find('\n'), std::string::npos) << "the dump must be a single line";
    nlohmann::json j;
    ASSERT_NO_THROW(j = nlohmann::json::parse(text)) << text;
    EXPECT_EQ(j.at("frame"), 1);
    EXPECT_EQ(j.at("screen"), "title");
    EXPECT_EQ(j.at("platform"), "android");
    EXPECT_EQ(j.at("music"), (nlohmann::json{{"track", "theme"}, {"loop", true}, {"starts", 1}}));
    EXPECT_EQ(j.at("sounds"), (nlohmann::json{{"played", 2}, {"last", "snd_bell"}}))
        << "every sound asked for is counted, and the latest named";
    EXPECT_EQ(nlohmann::json::parse(before).at("sounds"),
              (nlohmann::json{{"played", 0}, {"last", ""}}))
        << "before any sound the dump still says so";
    EXPECT_EQ(j.at("game"), "added") << "the game's own keys come through the dump hook";
    EXPECT_EQ(j.at("view"), (nlohmann::json{{"x", 0.0}, {"y", 0.0}, {"w", 1920.0}, {"h", 1080.0}}));
    const auto& list = j.at("entities");
    // The two that remain are r10, placed by the title screen in SetUp, and r8, listed in creation
    // order.
    ASSERT_EQ(list.size(), 2u) << "dead entities must be left out of the dump";
    EXPECT_EQ(list[0].at("kind"), "recorder");
    EXPECT_EQ(list[1].at("kind"), "marker");
    EXPECT_EQ(list[1].at("x"), 8.0);
    EXPECT_EQ(list[1].at("y"), 12.5);
    EXPECT_EQ(list[1].at("depth"), 3);
    EXPECT_EQ(list[1].at("fields"), (nlohmann::json{{"label", "r8"}}));
}

}  // namespace
}  // namespace blokkelo
