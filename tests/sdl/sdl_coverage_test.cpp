// Where a picture has paint: the strips drawn in its place must cover every painted pixel once,
// leave out only empty ones, and call solid only what is fully covered.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "param_names.hpp"
#include "runtime/sdl/sdl_prefetch.hpp"

namespace blokkelo::sdl_detail {
namespace {

// Each case gives a size and an alpha function, and that function serves twice: it paints the
// surface, and later it says what each pixel should have been. The parameterised test hands the
// painted surface to coverage_of, counts how many returned strips visit each pixel, then checks
// the counts against the function. A separate test takes a format with no alpha at all.
struct picture_case {
    std::string name;
    friend std::ostream& operator<<(std::ostream& o, const picture_case& c) { return o << c.name; }
    int w, h;
    std::function<Uint8(int x, int y)> alpha;
};

class coverage : public ::testing::TestWithParam<picture_case> {};

TEST_P(coverage, covers_every_painted_pixel_once_and_solid_only_where_solid) {
    const auto& p = GetParam();
    surface_ptr img(SDL_CreateRGBSurfaceWithFormat(0, p.w, p.h, 32, SDL_PIXELFORMAT_ARGB8888));
    ASSERT_TRUE(img);
    // The pitch counts bytes and may include padding, so the row is found in bytes before the cast
    // to whole pixels.
    auto pixel = [&](int x, int y) -> Uint32& {
        return reinterpret_cast<Uint32*>(static_cast<Uint8*>(img->pixels) + y * img->pitch)[x];
    };
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x)
            pixel(x, y) = SDL_MapRGBA(img->format, 200, 80, 40, p.alpha(x, y));

    std::vector<int> times(static_cast<std::size_t>(p.w * p.h), 0);
    for (const coverage_span& s : coverage_of(img.get(), 16)) {
        for (int y = s.area.y; y < s.area.y + s.area.h; ++y)
            for (int x = s.area.x; x < s.area.x + s.area.w; ++x) {
                // This must come before the count: x equal to p.w would otherwise land on the
                // first pixel of the next row.
                ASSERT_TRUE(x >= 0 && y >= 0 && x < p.w && y < p.h) << "a strip leaves the picture";
                ++times[static_cast<std::size_t>(y * p.w + x)];
                if (s.opaque) {
                    ASSERT_EQ(p.alpha(x, y), 255)
                        << "a solid strip holds a see-through pixel at " << x << "," << y;
                }
            }
    }
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            const int n = times[static_cast<std::size_t>(y * p.w + x)];
            // A see-through pixel may lie in one strip or in none; only a painted one must be in
            // exactly one.
            ASSERT_LE(n, 1) << "pixel " << x << "," << y << " would be drawn twice";
            if (p.alpha(x, y) != 0) {
                ASSERT_EQ(n, 1) << "painted pixel " << x << "," << y << " left out";
            }
        }
}

INSTANTIATE_TEST_SUITE_P(
    pictures, coverage,
    ::testing::Values(
        picture_case{"empty", 40, 30, [](int, int) -> Uint8 { return 0; }},
        picture_case{"solid", 37, 21, [](int, int) -> Uint8 { return 255; }},
        picture_case{"half_see_through", 50, 50, [](int, int) -> Uint8 { return 128; }},
        // A rounded card with a soft edge, like a board cell, at a size that does not divide
        // into the strips.
        picture_case{"rounded_card", 103, 99,
                     [](int x, int y) -> Uint8 {
                         // The distance past the inner box of 14 to 88 by 14 to 84, zero inside
                         // it. Pixel (4,4) gives 100 + 100 = 200, empty; (5,5) gives 162, alpha
                         // 120; (6,6) gives 128, solid.
                         const int dx = std::max({0, 14 - x, x - 88});
                         const int dy = std::max({0, 14 - y, y - 84});
                         const int d2 = dx * dx + dy * dy;
                         return d2 > 196 ? 0 : d2 > 150 ? 120 : 255;
                     }},
        picture_case{"scattered_dots", 64, 48,
                     [](int x, int y) -> Uint8 { return (x * 7 + y * 3) % 29 == 0 ? 255 : 0; }},
        picture_case{"one_pixel", 1, 1, [](int, int) -> Uint8 { return 255; }}),
    test_support::by_name());

// A card's straight middle, where no pixel is partly covered, is copied whole in one strip, and
// only the rows of its rounded corners are blended, wherever the corners end within a band of
// rows.
TEST(coverage, a_rounded_card_blends_only_its_corner_rows) {
    constexpr int size = 69, radius = 13;
    surface_ptr img(SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888));
    ASSERT_TRUE(img);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const int dx = std::max({0, radius - x, x - (size - 1 - radius)});
            const int dy = std::max({0, radius - y, y - (size - 1 - radius)});
            // Straight edges end sharp, as the board's cells do; only the corners are soft.
            const int d2 = dx > 0 && dy > 0 ? dx * dx + dy * dy : 0;
            const Uint8 a = d2 > radius * radius ? 0 : d2 > (radius - 2) * (radius - 2) ? 120 : 255;
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(img->pixels) + y * img->pitch)[x] =
                SDL_MapRGBA(img->format, 200, 80, 40, a);
        }
    const auto spans = coverage_of(img.get(), 16);
    const auto middle = std::find_if(spans.begin(), spans.end(), [](const coverage_span& s) {
        return s.opaque && s.area.x == 0 && s.area.w == size;
    });
    ASSERT_NE(middle, spans.end()) << "no strip copies the card's straight middle whole";
    EXPECT_EQ(middle->area.y, radius);
    EXPECT_EQ(middle->area.y + middle->area.h, size - radius);
    for (const coverage_span& s : spans)
        if (!s.opaque) {
            EXPECT_TRUE(s.area.y + s.area.h <= radius || s.area.y >= size - radius)
                << "a blended strip reaches into the straight middle at row " << s.area.y;
        }
    EXPECT_LE(spans.size(), 7u) << "more copies than three for each row of corners and one";
}

// Nothing is painted here, so the strip has to be solid because of the format, whatever the pixels
// hold.
TEST(coverage, a_picture_without_an_alpha_channel_is_one_solid_strip) {
    surface_ptr img(SDL_CreateRGBSurfaceWithFormat(0, 30, 20, 32, SDL_PIXELFORMAT_RGB888));
    const auto spans = coverage_of(img.get(), 16);
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_TRUE(spans[0].opaque);
    EXPECT_EQ(spans[0].area.w, 30);
    EXPECT_EQ(spans[0].area.h, 20);
}

}  // namespace
}  // namespace blokkelo::sdl_detail
