// The SDL backend in a window (SDL's dummy video driver): a frame that repeats the last one
// presented is neither drawn nor presented, and a screenshot still shows it.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <string>

#include "dummy_window.hpp"
#include "runtime/sdl/sdl_backend.hpp"

namespace blokkelo {
namespace {

class window_backend : public test_support::dummy_window_test {
protected:
    window_backend() : b(small_window()) {}
    view_mapping mapping() const { return view_mapping::fit({0, 0, 1920, 1080}, 320, 180); }
    // One frame of a red box at x on a green backdrop, as a game's draw phase would send it.
    void frame(double x, colour backdrop = {40, 160, 60}) {
        b.begin_frame(mapping(), backdrop);
        b.fill_rect(x, 100, x + 400, 500, {220, 40, 40}, 1);
        b.end_frame();
    }
    sdl_backend b;
};

TEST_F(window_backend, an_unchanged_frame_is_not_presented_and_any_change_is) {
    ASSERT_FALSE(b.headless());
    frame(100);
    EXPECT_EQ(b.presented_frames(), 1);
    EXPECT_TRUE(b.presented_last_frame());
    for (int i = 0; i < 5; ++i) frame(100);
    EXPECT_EQ(b.presented_frames(), 1) << "an idle screen was drawn again";
    EXPECT_FALSE(b.presented_last_frame()) << "the pacer would not know to sleep";

    frame(101);
    EXPECT_EQ(b.presented_frames(), 2) << "a box that moved one unit was not shown";
    frame(101, {0, 0, 0});
    EXPECT_EQ(b.presented_frames(), 3) << "a new backdrop colour was not shown";
    frame(101, {0, 0, 0});
    EXPECT_EQ(b.presented_frames(), 3);

    b.redraw_next_frame();  // the window was uncovered
    frame(101, {0, 0, 0});
    EXPECT_EQ(b.presented_frames(), 4) << "an uncovered window must be drawn again";
}

TEST_F(window_backend, a_screenshot_of_an_idle_window_shows_the_frame_on_screen) {
    frame(0);
    for (int i = 0; i < 3; ++i) frame(0);
    const std::string path = ::testing::TempDir() + "window_shot.png";
    ASSERT_TRUE(b.save_png(path));
    SDL_Surface* shot = IMG_Load(path.c_str());
    ASSERT_NE(shot, nullptr) << IMG_GetError();
    EXPECT_EQ(shot->w, 320);
    EXPECT_EQ(shot->h, 180);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
    auto at = [&](int x, int y) {
        const auto* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
        return colour{p[0], p[1], p[2]};
    };
    EXPECT_EQ(at(30, 50), (colour{220, 40, 40})) << "the box is missing from the screenshot";
    EXPECT_EQ(at(200, 150), (colour{40, 160, 60})) << "the backdrop is missing";
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(shot);
    const long long before = b.presented_frames();
    frame(0);
    EXPECT_EQ(b.presented_frames(), before + 1)
        << "after a screenshot the back buffer is spent: the next frame must be drawn in full";
}

}  // namespace
}  // namespace blokkelo
