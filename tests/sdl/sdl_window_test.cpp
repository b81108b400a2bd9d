// The SDL backend in a window (SDL's dummy video driver): a frame that repeats the last one
// presented is neither drawn nor presented, and a screenshot still shows it.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <future>
#include <string>

#include "dummy_window.hpp"
#include "runtime/sdl/sdl_backend.hpp"
#include "runtime/sdl/sdl_renderer.hpp"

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

// A window's first frame is shown at once, without the picture a worker is still making for it;
// the picture comes in the frame after it is made. The picture here is made only once the test
// lets its maker go, so what each frame can show is known.
TEST_F(window_backend, the_first_frame_shows_at_once_and_its_picture_follows_when_made) {
    std::promise<void> go;
    std::shared_future<void> let_go = go.get_future().share();
    sprite_def picture;
    picture.name = "spr_held";
    picture.width = 1920;
    picture.height = 1080;
    picture.stream = true;
    picture.generate = [let_go](int) {
        // Bounded, so that a first frame that waits for its picture fails rather than hangs.
        let_go.wait_for(std::chrono::seconds(5));
        return std::string(
            "<svg xmlns='http://www.w3.org/2000/svg' width='1920' height='1080'>"
            "<rect x='0' y='0' width='1920' height='1080' fill='#dc2828'/></svg>");
    };
    b.load(asset_table{{picture}, {}});
    auto show = [&] {
        b.begin_frame(mapping(), {40, 160, 60});
        b.draw_sprite(0, 0, 0, 0, 1, 1, 1);
        b.end_frame();
    };
    // What the window shows at one point, read from its surface.
    auto on_show = [&] {
        SDL_Surface* shown = SDL_GetWindowSurface(b.renderer().window());
        EXPECT_NE(shown, nullptr) << SDL_GetError();
        if (shown == nullptr || shown->format->BytesPerPixel != 4) return colour{};
        Uint32 pixel = 0;
        SDL_memcpy(&pixel, static_cast<const Uint8*>(shown->pixels) + 90 * shown->pitch + 160 * 4,
                   4);
        Uint8 r = 0, g = 0, bl = 0;
        SDL_GetRGB(pixel, shown->format, &r, &g, &bl);
        return colour{r, g, bl};
    };

    show();
    EXPECT_EQ(b.presented_frames(), 1) << "the first frame waited for its picture";
    EXPECT_EQ(on_show(), (colour{40, 160, 60})) << "the first frame is not the screen's colour";
    EXPECT_TRUE(b.renderer().provisional()) << "the frame after would not be drawn again";

    go.set_value();
    while (!b.art_workers_idle()) SDL_Delay(1);
    show();
    EXPECT_EQ(b.presented_frames(), 2) << "the same frame, now with its picture, was not shown";
    EXPECT_EQ(on_show(), (colour{220, 40, 40})) << "the picture did not come once made";
    EXPECT_FALSE(b.renderer().provisional());
}

}  // namespace
}  // namespace blokkelo
