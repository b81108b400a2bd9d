// The SDL backend headless: letterbox bars, the replayed screenshot, and splash-sized art let go.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <string>

#include "app/install.hpp"
#include "game/art.hpp"
#include "game/screen_names.hpp"
#include "png_pixel.hpp"
#include "runtime/sdl/sdl_backend.hpp"
#include "runtime/world.hpp"

namespace blokkelo {
namespace {

using test_support::png_pixel;

sdl_options headless(int w, int h) {
    sdl_options o;
    o.headless = true;
    o.display_w = w;
    o.display_h = h;
    o.asset_dir = BLOKKELO_ASSET_DIR;
    return o;
}

std::string show(colour c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

// A flat picture whose colour tells its frame apart.
colour frame_colour(int frame) {
    return {static_cast<std::uint8_t>(10 * frame), 200,
            static_cast<std::uint8_t>(250 - 10 * frame)};
}

std::string flat_svg(int frame) {
    const colour c = frame_colour(frame);
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"160\" height=\"90\" "
           "viewBox=\"0 0 160 90\"><rect x=\"0\" y=\"0\" width=\"160\" height=\"90\" fill=\"rgb(" +
           show(c) + ")\"/></svg>";
}

TEST(sdl_backend_frame, letterbox_bars_show_the_backdrop_and_nothing_drawn_spills_onto_them) {
    struct display_case {
        const char* name;
        int w, h;
        int bar_x, bar_y;  // a pixel in a bar
        int far_bar_x, far_bar_y;
    };
    const display_case cases[] = {
        {"taller display: bars above and below", 400, 300, 200, 4, 200, 295},
        {"wider display: bars left and right", 600, 200, 4, 100, 595, 100},
    };
    const colour backdrop{20, 120, 200};
    const colour paint{250, 240, 10};
    for (const display_case& d : cases) {
        SCOPED_TRACE(d.name);
        sdl_backend b(headless(d.w, d.h));
        b.load({});
        const view_mapping m = view_mapping::fit({0, 0, 1920, 1080}, d.w, d.h);
        // An earlier frame in other colours: the screenshot shows the last one only.
        b.begin_frame(m, colour{255, 0, 0});
        b.fill_rect(0, 0, 1920, 1080, colour{0, 255, 0}, 1);
        b.end_frame();
        b.begin_frame(m, backdrop);
        b.fill_rect(-600, -600, 2600, 1700, paint, 1);  // far past the camera on every side
        b.end_frame();
        const std::string shot = ::testing::TempDir() + "letterbox.png";
        ASSERT_TRUE(b.save_png(shot));
        EXPECT_EQ(show(png_pixel(shot, d.bar_x, d.bar_y)), show(backdrop));
        EXPECT_EQ(show(png_pixel(shot, d.far_bar_x, d.far_bar_y)), show(backdrop));
        EXPECT_EQ(show(png_pixel(shot, d.w / 2, d.h / 2)), show(paint));
    }
}

// Splash frames are full-screen pictures drawn once each: the backend holds the one on show.
TEST(sdl_backend_frame, a_stream_sprite_holds_only_the_frame_on_show_and_nothing_once_gone) {
    constexpr int frames = 24;
    asset_table art;
    sprite_def animation{"test_animation", 160, 90, 0, 0, frames, flat_svg};
    animation.stream = true;
    sprite_def cells{"test_cells", 160, 90, 0, 0, 3, flat_svg};
    art.sprites = {animation, cells};
    constexpr int stream_id = 0;
    constexpr int cells_id = 1;

    sdl_backend b(headless(320, 180));
    b.load(art);
    const view_mapping m = view_mapping::fit({0, 0, 1920, 1080}, 320, 180);
    const std::string shot = ::testing::TempDir() + "stream.png";
    for (int f = 0; f < frames; ++f) {
        b.begin_frame(m, colour{0, 0, 0});
        b.draw_sprite(stream_id, f, 0, 0, 1, 1, 1);
        b.draw_sprite(cells_id, f % 3, 960, 540, 1, 1, 1);
        b.end_frame();
        ASSERT_TRUE(b.save_png(shot));  // headless art is rasterised for the picture
        EXPECT_EQ(b.sprite_textures(stream_id), 1) << "frame " << f;
        if (f % 7 == 0) {
            EXPECT_EQ(show(png_pixel(shot, 10, 10)), show(frame_colour(f))) << "frame " << f;
        }
    }
    EXPECT_EQ(b.sprite_textures(cells_id), 3) << "ordinary sprites keep every frame";

    b.begin_frame(m, colour{0, 0, 0});
    b.draw_sprite(cells_id, 0, 960, 540, 1, 1, 1);
    b.end_frame();
    EXPECT_EQ(b.sprite_textures(stream_id), 0) << "a frame without the animation lets it go";
    EXPECT_EQ(b.sprite_textures(cells_id), 3);
}

// A pop-in settles on a scale a hair past 1: a picture less than half a pixel larger is drawn
// pixel for pixel, as sharp as at 1 and centred where it was, not stretched and blurred.
TEST(sdl_backend_frame, a_scale_within_half_a_pixel_of_one_draws_the_picture_pixel_for_pixel) {
    asset_table art;
    sprite_def stripes{"test_stripes", 960, 540, 480, 270, 1, [](int) {
                           std::string svg =
                               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"960\" "
                               "height=\"540\" viewBox=\"0 0 160 90\">";
                           for (int x = 0; x < 160; x += 2)
                               svg += "<rect x=\"" + std::to_string(x) +
                                      "\" y=\"0\" width=\"1\" height=\"90\" fill=\"#fff\"/>";
                           return svg + "</svg>";
                       }};
    art.sprites = {stripes};
    sdl_backend b(headless(320, 180));
    b.load(art);
    const view_mapping m = view_mapping::fit({0, 0, 1920, 1080}, 320, 180);
    auto picture = [&](double scale) {
        b.begin_frame(m, colour{0, 0, 0});
        b.draw_sprite(0, 0, 960, 540, scale, scale, 1);
        b.end_frame();
        const std::string path = ::testing::TempDir() + "stripes.png";
        EXPECT_TRUE(b.save_png(path));
        SDL_Surface* loaded = IMG_Load(path.c_str());
        EXPECT_NE(loaded, nullptr) << IMG_GetError();
        std::string row;  // the middle row: white, black or a blur of both
        if (loaded == nullptr) return row;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        const auto* p = static_cast<const Uint8*>(rgba->pixels) + 90 * rgba->pitch;
        for (int x = 70; x < 250; ++x) row += p[x * 4] == 255 ? '#' : p[x * 4] == 0 ? '.' : '~';
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(loaded);
        return row;
    };
    const std::string sharp = picture(1);
    ASSERT_EQ(sharp.substr(80, 10), "#.#.#.#.#.") << "the stripes, one pixel each";
    EXPECT_EQ(picture(1.00046), sharp) << "the popup's resting scale";
    EXPECT_EQ(picture(0.9996), sharp);
    EXPECT_NE(picture(1.05), sharp) << "eight pixels larger is drawn larger";
}

// The real game from launch to the menu, pictured along the way as a player would see it.
TEST(sdl_backend_frame, the_splash_art_is_let_go_once_the_menu_shows) {
    sdl_backend b(headless(480, 270));
    world w(b);
    w.log().set_sink(nullptr);
    w.set_data_dir(::testing::TempDir());
    install_game(w);
    const std::string shot = ::testing::TempDir() + "launch.png";
    int peak = 0;
    for (int n = 0; n < 2000 && w.screen_name() != screen::rm_menu; ++n) {
        w.step();
        if (n % 10 == 0 && w.frames_drawn() > 0) {
            ASSERT_TRUE(b.save_png(shot));
        }
        peak = std::max(
            {peak, b.sprite_textures(spr_splash_trovik), b.sprite_textures(spr_splash_lumbastel)});
    }
    ASSERT_EQ(w.screen_name(), screen::rm_menu);
    EXPECT_EQ(peak, 1) << "the splash should have been drawn, one frame at a time";
    w.step();
    EXPECT_EQ(b.sprite_textures(spr_splash_trovik), 0);
    EXPECT_EQ(b.sprite_textures(spr_splash_lumbastel), 0);
}

}  // namespace
}  // namespace blokkelo
