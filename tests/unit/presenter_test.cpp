// The presenter on the recording backend: which frames reach the display, and what a screenshot
// shows.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game_fixture.hpp"
#include "param_names.hpp"
#include "runtime/null_backend.hpp"
#include "runtime/presenter.hpp"

namespace blokkelo {
namespace {

// A renderer that keeps the frame it last drew as its picture, and what it showed and saved.
class kept_renderer final : public frame_renderer {
public:
    pixel_size output_size() const override { return size; }
    void frame_finished(const recorded_frame&) override { ++finished; }
    void draw(const recorded_frame& f) override {
        picture = f;
        ++draws;
    }
    void show() override {
        on_show = picture;
        ++shows;
    }
    // Art is still being made for the next `making` frames asked about.
    bool waits_for_art(const recorded_frame&) override {
        ++asked;
        if (making == 0) return false;
        --making;
        return true;
    }
    bool save_png(const std::string& path) override {
        saved_paths.push_back(path);
        saved_pictures.push_back(picture);
        return writable;
    }

    pixel_size size{1920, 1080};
    bool writable = true;
    int making = 0;
    int asked = 0;
    int finished = 0;
    int draws = 0;
    int shows = 0;
    recorded_frame picture;
    recorded_frame on_show;
    std::vector<std::string> saved_paths;
    std::vector<recorded_frame> saved_pictures;
};

// What the game draws in one frame: a box and a line of text on a backdrop, through a view.
struct scene {
    double box_x = 100;
    colour backdrop{40, 160, 60};
    rect camera{0, 0, 1920, 1080};
    std::string text = "Goed gedaan!";
    bool banner = false;  // a box over the whole display after the view's own drawing
};

// The frame the game draws for `s`, through a view fitted to a 1920 by 1080 display.
void draw_scene(recording_backend& b, const scene& s) {
    b.begin_frame(view_mapping::fit(s.camera, 1920, 1080), s.backdrop);
    b.fill_rect(s.box_x, 100, s.box_x + 400, 500, {220, 40, 40}, 1);
    b.draw_text_line(0, s.text, 300, 700, {255, 255, 255}, 1, 1);
    if (s.banner) {
        b.draw_over_whole_display();
        b.fill_rect(-200, 980, 2120, 1080, {0, 0, 0}, 1);
    }
    b.end_frame();
}

// The same frame recorded on its own, to compare with what the renderer was given.
recorded_frame recorded(const scene& s) {
    null_backend other;
    other.record(true);
    draw_scene(other, s);
    return other.frame();
}

class presenter_test : public ::testing::Test {
protected:
    explicit presenter_test(presenter::mode m = presenter::mode::show_changes) : p(r, m) {
        backend.present_to(&p);
    }
    void frame(const scene& s) { draw_scene(backend, s); }

    kept_renderer r;
    presenter p;
    null_backend backend;
};

class presenter_off_screen : public presenter_test {
protected:
    presenter_off_screen() : presenter_test(presenter::mode::draw_for_screenshots) {}
};

struct change_case {
    const char* name;
    std::function<void(scene&, kept_renderer&)> change;
    bool shown;
};

class presenter_change : public presenter_test,
                         public ::testing::WithParamInterface<change_case> {};

TEST_P(presenter_change, a_frame_is_drawn_and_shown_exactly_when_its_picture_changed) {
    scene s;
    frame(s);
    ASSERT_EQ(p.presented_frames(), 1) << "the first frame is always shown";
    ASSERT_TRUE(p.presented_last_frame());

    GetParam().change(s, r);
    frame(s);
    EXPECT_EQ(p.presented_last_frame(), GetParam().shown);
    EXPECT_EQ(p.presented_frames(), GetParam().shown ? 2 : 1);
    EXPECT_EQ(r.draws, r.shows) << "a frame was drawn and not shown, or shown undrawn";
    EXPECT_EQ(r.on_show, recorded(s)) << "the window does not show the game's last frame";
    EXPECT_EQ(r.finished, 2) << "every frame passes the renderer, drawn or not";
}

INSTANTIATE_TEST_SUITE_P(
    frames, presenter_change,
    ::testing::Values(
        change_case{"the_same_frame", [](scene&, kept_renderer&) {}, false},
        change_case{"a_box_moved_one_unit", [](scene& s, kept_renderer&) { s.box_x += 1; }, true},
        change_case{"another_backdrop",
                    [](scene& s, kept_renderer&) {
                        s.backdrop = {0, 0, 0};
                    },
                    true},
        change_case{"another_view", [](scene& s, kept_renderer&) { s.camera.x = 10; }, true},
        change_case{"another_text", [](scene& s, kept_renderer&) { s.text = "Goed"; }, true},
        change_case{"a_banner_over_the_display", [](scene& s, kept_renderer&) { s.banner = true; },
                    true},
        // The game has drawn this frame for the old size: its calls are the same.
        change_case{"the_window_resized",
                    [](scene&, kept_renderer& r) {
                        r.size = {3840, 2160};
                    },
                    true}),
    test_support::by_name());

TEST_F(presenter_test, a_redraw_request_shows_the_next_frame_once_even_unchanged) {
    const scene s;
    frame(s);
    frame(s);
    ASSERT_EQ(p.presented_frames(), 1);

    p.redraw_next_frame();  // the window was uncovered
    frame(s);
    EXPECT_EQ(p.presented_frames(), 2) << "an uncovered window was not drawn again";
    EXPECT_EQ(r.on_show, recorded(s));
    frame(s);
    EXPECT_EQ(p.presented_frames(), 2) << "one request redrew more than one frame";
}

TEST_F(presenter_test, a_screenshot_draws_the_current_frame_and_spends_the_back_buffer) {
    scene s;
    frame(s);
    s.box_x = 300;
    frame(s);
    frame(s);
    const int draws = r.draws;

    ASSERT_TRUE(p.save_png("shot.png"));
    EXPECT_EQ(r.draws, draws + 1) << "the picture must be drawn afresh for the screenshot";
    ASSERT_EQ(r.saved_pictures.size(), 1u);
    EXPECT_EQ(r.saved_pictures[0], recorded(s)) << "the screenshot is not the last frame";
    EXPECT_EQ(r.saved_paths[0], "shot.png");
    EXPECT_EQ(r.shows, 2) << "a screenshot is never shown";

    frame(s);
    EXPECT_TRUE(p.presented_last_frame())
        << "after a screenshot the back buffer holds no shown frame: the next one is drawn in full";

    r.writable = false;
    EXPECT_FALSE(p.save_png("full.png")) << "a picture that was not written is reported";
}

TEST_F(presenter_test, a_frame_whose_art_is_being_made_keeps_the_picture_on_show_until_it_comes) {
    scene s;
    r.making = 1;
    frame(s);
    EXPECT_EQ(p.presented_frames(), 1) << "with nothing on show yet, the first frame must be drawn";
    r.making = 0;

    const recorded_frame before = r.on_show;
    s.box_x = 500;  // the next screen comes, its art not made yet
    r.making = 3;
    for (int i = 0; i < 3; ++i) frame(s);
    EXPECT_EQ(p.presented_frames(), 1) << "a frame that would wait for its art was drawn";
    EXPECT_EQ(r.draws, 1);
    EXPECT_EQ(r.on_show, before) << "the window must go on showing what it showed";
    EXPECT_EQ(p.held_frames(), 3);

    frame(s);  // the art is ready, and the frame is the held one again
    EXPECT_TRUE(p.presented_last_frame()) << "the same frame after a hold was taken as on show";
    EXPECT_EQ(r.on_show, recorded(s));
    EXPECT_EQ(p.held_frames(), 0);
    const int asked = r.asked;
    frame(s);
    EXPECT_EQ(r.asked, asked) << "an unchanged frame is never looked through for its art";
}

TEST_F(presenter_test, a_hold_lasts_a_few_frames_at_most_and_never_over_a_resize) {
    scene s;
    frame(s);
    r.making = 1000;  // art that takes far longer than a hold
    for (int i = 0; i < presenter::max_held_frames + 1; ++i) {
        s.box_x += 1;
        frame(s);
    }
    EXPECT_EQ(p.presented_frames(), 2) << "the hold must end after max_held_frames frames";
    EXPECT_EQ(r.on_show, recorded(s));

    s.box_x += 1;
    frame(s);
    ASSERT_EQ(p.presented_frames(), 2) << "a new hold begins after a drawn frame";
    r.size = {3840, 2160};  // the picture on show no longer fits the window
    frame(s);
    EXPECT_EQ(p.presented_frames(), 3) << "a resized window was left with the old picture";

    s.box_x += 1;
    frame(s);
    ASSERT_TRUE(p.save_png("held.png"));
    EXPECT_EQ(r.saved_pictures.back(), recorded(s)) << "a screenshot shows the game's frame";
}

TEST_F(presenter_off_screen, frames_are_kept_undrawn_and_a_screenshot_draws_the_last) {
    EXPECT_FALSE(p.save_png("early.png")) << "there is no picture before the first frame";
    EXPECT_TRUE(r.saved_paths.empty());

    scene s;
    frame(s);
    s.text = "Begrepen";
    frame(s);
    EXPECT_EQ(r.draws, 0) << "an off-screen display is drawn only for a screenshot";
    EXPECT_EQ(p.presented_frames(), 0);
    EXPECT_FALSE(p.presented_last_frame());
    EXPECT_EQ(r.finished, 2);

    ASSERT_TRUE(p.save_png("shot.png"));
    EXPECT_EQ(r.draws, 1);
    EXPECT_EQ(r.shows, 0);
    ASSERT_EQ(r.saved_pictures.size(), 1u);
    EXPECT_EQ(r.saved_pictures[0], recorded(s));
    ASSERT_NE(p.current(), nullptr);
    EXPECT_EQ(*p.current(), recorded(s));
}

// The real game through the presenter: an idle menu costs no drawing, a press does.
class presenter_game : public testing::game_test {
protected:
    presenter_game() { backend.present_to(&p); }
    ~presenter_game() override { backend.present_to(nullptr); }

    kept_renderer r;
    presenter p{r, presenter::mode::show_changes};
};

TEST_F(presenter_game, a_settled_menu_is_not_drawn_again_until_a_finger_changes_it) {
    launch();
    frames(240);  // the buttons have popped in and every easing has come to rest
    const long long settled = p.presented_frames();
    frames(60);
    EXPECT_EQ(p.presented_frames(), settled) << "an idle menu was drawn again";
    ASSERT_NE(p.current(), nullptr);
    EXPECT_EQ(r.on_show, *p.current());

    down(350, 572);  // a finger on the tutorial button presses it in
    frames(2);
    EXPECT_GT(p.presented_frames(), settled) << "a pressed button was not shown";
    EXPECT_EQ(r.on_show, *p.current());
}

}  // namespace
}  // namespace blokkelo
