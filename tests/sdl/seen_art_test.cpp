// Only art that is seen is rasterised and kept: art off the display is never made, the selection
// tiles are made on the workers while a plain card stands in for each, and the art and texts of
// screens left behind go, beyond a small budget for going back.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <string>

#include "app/install.hpp"
#include "dummy_window.hpp"
#include "game/art.hpp"
#include "game/screen_names.hpp"
#include "png_pixel.hpp"
#include "puzzle/tile_art.hpp"
#include "runtime/sdl/sdl_backend.hpp"
#include "runtime/sdl/sdl_renderer.hpp"
#include "runtime/world.hpp"
#include "screens/selection.hpp"

namespace blokkelo {
namespace {

using test_support::png_pixel;

std::string flat_card(int) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"100\" "
           "viewBox=\"0 0 200 100\"><rect width=\"200\" height=\"100\" fill=\"#c83\"/></svg>";
}

// A sprite is tested against the display by its scaled box, before anything is rasterised.
TEST(seen_art, a_sprite_wholly_off_the_display_is_not_rasterised) {
    struct placing {
        const char* name;
        double x, y, scale;
        bool seen;
    };
    const placing cases[] = {
        {"left of the display", -120, 540, 1, false},
        {"below the display", 960, 1200, 1, false},
        {"off the display until scaled up", 2040, 540, 1, false},
        {"reaching in by its scaled size", 2040, 540, 2, true},
        {"a corner inside", -90, -40, 1, true},
        {"in the middle", 960, 540, 1, true},
    };
    sdl_options o;
    o.headless = true;
    o.display_w = 320;
    o.display_h = 180;
    o.asset_dir = BLOKKELO_ASSET_DIR;
    for (const placing& p : cases) {
        SCOPED_TRACE(p.name);
        sdl_backend b(o);
        asset_table art;
        art.sprites = {sprite_def{"test_card", 200, 100, 100, 50, 1, flat_card}};
        b.load(art);
        b.begin_frame(view_mapping::fit({0, 0, 1920, 1080}, 320, 180), colour{0, 0, 0});
        b.draw_sprite(0, 0, p.x, p.y, p.scale, p.scale, 1);
        b.end_frame();
        ASSERT_TRUE(
            b.save_png(::testing::TempDir() + "seen_art_" + std::to_string(::getpid()) + ".png"));
        EXPECT_EQ(b.sprite_textures(0), p.seen ? 1 : 0);
    }
}

// A window draws only frames that change, so texts are let go by the frames of the game that
// stop showing them: a line kept on show stays, one no frame has shown for three seconds goes.
TEST(seen_text, a_line_no_frame_shows_for_three_seconds_is_let_go) {
    sdl_options o;
    o.headless = true;
    o.display_w = 320;
    o.display_h = 180;
    o.asset_dir = BLOKKELO_ASSET_DIR;
    sdl_backend b(o);
    asset_table art;
    art.fonts = {font_def{"fnt_test", "Andika-Regular.ttf", 48, 0}};
    b.load(art);
    const view_mapping m = view_mapping::fit({0, 0, 1920, 1080}, 320, 180);
    auto frame = [&](bool both) {
        b.begin_frame(m, colour{0, 0, 0});
        b.draw_text_line(0, "blijft", 100, 100, colour{}, 1, 1);
        if (both) b.draw_text_line(0, "gaat", 100, 300, colour{}, 1, 1);
        b.end_frame();
    };
    frame(true);
    ASSERT_TRUE(b.save_png(::testing::TempDir() + "seen_text_" + std::to_string(::getpid()) +
                           ".png"));  // rasterises both
    ASSERT_EQ(b.cached_text_lines(), 2);
    for (int i = 0; i < 60; ++i) frame(false);
    EXPECT_EQ(b.cached_text_lines(), 2) << "a line gone for a second is kept for going back";
    for (int i = 0; i < 180; ++i) frame(false);
    EXPECT_EQ(b.cached_text_lines(), 1) << "a line of a screen left long ago is still held";
}

class selection_tiles : public test_support::dummy_window_test {
protected:
    selection_tiles() : b(window()), w(b) {
        w.log().set_sink(nullptr);
        w.set_platform(platform::windows);
        w.set_data_dir(::testing::TempDir());
        install_game(w);
        w.step();
        b.set_window_size(960, 540);
    }
    static sdl_options window() {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        return small_window();
    }
    // Tiles whose box meets the view, and those more than a view away from it.
    int tiles_within(double views) {
        const rect& v = w.view();
        int n = 0;
        w.each<but_menu2>([&](but_menu2& t) {
            if (t.x + tile_w / 2 > v.x - views * v.w && t.x - tile_w / 2 < v.x + v.w + views * v.w)
                ++n;
        });
        return n;
    }
    std::string shot() {
        const std::string path =
            ::testing::TempDir() + "tiles_" + std::to_string(::getpid()) + ".png";
        EXPECT_TRUE(b.save_png(path));
        return path;
    }

    sdl_backend b;
    world w;
};

TEST_F(selection_tiles, stand_in_as_plain_cards_until_the_workers_have_made_them) {
    w.goto_screen(screen::rm_menu2);
    w.step();
    ASSERT_EQ(w.count<but_menu2>(), 30);
    EXPECT_EQ(b.sprite_textures(spr_but_menu2), 0) << "a tile was rasterised in the first frame";
    EXPECT_TRUE(b.renderer().provisional()) << "the first frame drew no stand-in";
    const but_menu2& first = *w.first<but_menu2>();
    const view_mapping m = w.mapping();
    const int cx = static_cast<int>(m.to_display_x(first.x));
    const int cy = static_cast<int>(m.to_display_y(first.y));
    // The picture is read back by drawing the frame again, by when a worker may have made the
    // tile: the plain card shows only while it has not.
    const colour stand_in = png_pixel(shot(), cx, cy);
    if (b.sprite_textures(spr_but_menu2) == 0) {
        EXPECT_EQ(stand_in, tile_card_paper) << "no plain card where the first tile stands";
    }

    // The workers take real time: the game runs frames until the tiles in view are made.
    const int seen = tiles_within(0);
    ASSERT_GT(seen, 0);
    for (int i = 0; i < 2'000'000 && b.sprite_textures(spr_but_menu2) < seen; ++i) w.step();
    EXPECT_GE(b.sprite_textures(spr_but_menu2), seen);
    EXPECT_NE(png_pixel(shot(), cx, cy), tile_card_paper) << "the tile's picture never came";
    for (int i = 0; i < 120; ++i) w.step();  // time for the tiles near the view
    EXPECT_LE(b.sprite_textures(spr_but_menu2), tiles_within(1))
        << "tiles far from the view were made";
}

// The art of a screen left behind stays made within a small budget, newest first, so that going
// back is instant; beyond it the oldest goes.
TEST_F(selection_tiles, art_of_screens_left_stays_within_its_budget_newest_first) {
    const std::size_t budget = 2u * 960 * 540 * 4;  // two displays' worth of pixels
    std::size_t most = 0;
    auto visit = [&](std::string_view screen_name) {
        w.goto_screen(screen_name);
        for (int i = 0; i < 90; ++i) {
            w.step();
            most = std::max(most, b.idle_art_bytes());
        }
    };
    visit(screen::rm_menu);
    visit(screen::rm_tut);
    visit(screen::rm_menu);
    EXPECT_GT(b.sprite_textures(spr_bg_tut), 0) << "the screen just left lost its art";
    EXPECT_GT(b.idle_art_bytes(), 0u);
    visit(screen::rm_game);
    visit(screen::rm_menu2);
    visit(screen::rm_menu);
    EXPECT_LE(most, budget) << "more art of screens left was kept than the budget allows";
    EXPECT_EQ(b.sprite_textures(spr_bg_tut), 0) << "the oldest screen's art is still held";
    EXPECT_GT(b.sprite_textures(spr_but_menu2), 0) << "the newest screen's art is gone";
}

}  // namespace
}  // namespace blokkelo
