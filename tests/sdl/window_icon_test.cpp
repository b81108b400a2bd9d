// The game's icon: drawn whole at every size the package installs, and given to the window it
// opens (SDL's dummy video driver), while a headless run and a broken picture leave it out.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "app/game_icon.hpp"
#include "dummy_window.hpp"
#include "param_names.hpp"
#include "runtime/sdl/sdl_backend.hpp"
#include "runtime/sdl/sdl_icon.hpp"
#include "runtime/sdl/sdl_renderer.hpp"

namespace blokkelo {
namespace {

// Channels are 8 bits wide, but they widen to int in arithmetic, so a bound such as `edge.r + 80`
// can pass 255 without wrapping round.
struct rgba {
    Uint8 r, g, b, a;
};

// A pixel of an ARGB8888 picture, at a place given in the icon's own 256-unit drawing.
rgba at(SDL_Surface* s, double x, double y) {
    // The cast rounds down to a whole pixel: in a 48-pixel icon x = 13 gives 13 * 48 / 256 = 2.4,
    // so column 2. Both coordinates must lie from 0 up to but not including 256, or the read
    // leaves the picture.
    const int px = static_cast<int>(x * s->w / 256);
    const int py = static_cast<int>(y * s->h / 256);
    Uint32 v;
    // Rows are stepped by pitch, since SDL may pad them beyond w * 4 bytes. Copying into a whole
    // Uint32 lets the shifts below pick the channels whatever the machine's byte order.
    SDL_memcpy(&v, static_cast<const Uint8*>(s->pixels) + py * s->pitch + px * 4, 4);
    return {static_cast<Uint8>(v >> 16), static_cast<Uint8>(v >> 8), static_cast<Uint8>(v),
            static_cast<Uint8>(v >> 24)};
}

std::string show(rgba c) {
    return "rgba(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) +
           "," + std::to_string(c.a) + ")";
}

struct icon_size {
    const char* name;
    int pixels;
};

class game_icon_at : public ::testing::TestWithParam<icon_size> {};

TEST_P(game_icon_at, is_the_rounded_blue_tile_with_its_heart) {
    const int n = GetParam().pixels;
    std::string error;
    const sdl_detail::surface_ptr icon = rasterise_svg(game_icon_svg(), n, n, error);
    ASSERT_TRUE(icon) << "the icon carried in the program did not draw: " << error;
    ASSERT_EQ(icon->w, n);
    ASSERT_EQ(icon->h, n);
    // `at` assumes four bytes a pixel with alpha on top, so the format has to be settled before
    // the first sample.
    ASSERT_EQ(icon->format->format, SDL_PIXELFORMAT_ARGB8888);

    EXPECT_EQ(at(icon.get(), 1, 1).a, 0) << "the tile's rounded corner should be see-through";
    const rgba edge = at(icon.get(), 13, 128);
    EXPECT_EQ(edge.a, 255) << "the tile's dark blue edge is missing: " << show(edge);
    EXPECT_GT(edge.b, edge.r + 80) << "the tile's edge is not blue: " << show(edge);
    const rgba tile = at(icon.get(), 128, 224);
    EXPECT_GT(tile.b, tile.r + 120) << "the tile below the squares is not blue: " << show(tile);
    // The top row: blank, coloured, coloured, blank, ... the heart's two bumps.
    const rgba blank = at(icon.get(), 44, 61);
    EXPECT_TRUE(blank.r > 220 && blank.g > 220 && blank.b > 220)
        << "a blank square is not white: " << show(blank);
    // The columns lie 28 units apart, from the blank one at 44: 72 and 100 are one bump, 128 is
    // the gap and is skipped, 156 and 184 are the other.
    for (const double x : {72.0, 100.0, 156.0, 184.0}) {
        const rgba full = at(icon.get(), x, 61);
        EXPECT_TRUE(full.r > 220 && full.g < 150 && full.b < 120)
            << "a square of the heart's top at " << x << " is not red: " << show(full);
    }
    // 201 is 61 + 5 * 28, five such steps below the top row, on the middle column.
    const rgba tip = at(icon.get(), 128, 201);
    EXPECT_TRUE(tip.r > 220 && tip.g < 150) << "the heart's tip is not red: " << show(tip);
}

// The smallest size is the strictest on the sample points, as one of its pixels spans 256 / 48,
// about 5.3 units.
INSTANTIATE_TEST_SUITE_P(package_and_window_sizes, game_icon_at,
                         ::testing::Values(icon_size{"px48", 48}, icon_size{"px64", 64},
                                           icon_size{"px128", 128}, icon_size{"px256", 256}),
                         test_support::by_name{});

TEST(svg_picture, that_is_not_svg_is_refused_with_a_reason) {
    std::string error;
    EXPECT_FALSE(rasterise_svg("a picture of a heart", 64, 64, error));
    EXPECT_FALSE(error.empty());
    // Emptied so that the last check cannot pass on the message left by the first refusal.
    error.clear();
    EXPECT_FALSE(rasterise_svg(game_icon_svg(), 0, 64, error)) << "a picture of no pixels";
    EXPECT_FALSE(error.empty());
}

class window_icon : public test_support::dummy_window_test {};

TEST_F(window_icon, the_window_shows_the_game_icon) {
    sdl_options o = small_window();
    o.window_icon_svg = std::string(game_icon_svg());
    sdl_backend b(o);
    ASSERT_FALSE(b.headless());
    b.renderer().show();
    EXPECT_EQ(b.renderer().window_icon_pixels(), window_icon_pixels)
        << "the window showed its first frame without the game's icon";
}

TEST_F(window_icon, a_picture_that_cannot_be_drawn_leaves_the_default_and_the_window_opens) {
    sdl_options o = small_window();
    // Not SVG at all: SDL_image 2.6 leaks a little of a malformed SVG it tries to read.
    o.window_icon_svg = "a heart of red squares";
    sdl_backend b(o);
    // An icon count of 0 alone would not show that the window survived the bad picture.
    EXPECT_NE(b.renderer().window(), nullptr);
    b.renderer().show();
    EXPECT_EQ(b.renderer().window_icon_pixels(), 0);
}

TEST(window_icon_headless, a_run_without_a_window_has_no_icon) {
    sdl_options o;
    o.headless = true;
    o.asset_dir = BLOKKELO_ASSET_DIR;
    // A drawable picture is passed, so the 0 below comes from running headless and not from a
    // failed drawing.
    o.window_icon_svg = std::string(game_icon_svg());
    sdl_backend b(o);
    EXPECT_EQ(b.renderer().window_icon_pixels(), 0);
}

}  // namespace
}  // namespace blokkelo
