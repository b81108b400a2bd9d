// What opaque art drawn later hides: the parts left seen of an area cover exactly its pixels
// whose tile is not wholly covered, each once, and nothing outside it.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "runtime/sdl/sdl_hidden.hpp"

namespace blokkelo::sdl_detail {
namespace {

constexpr int tile = hidden_tiles::tile;

// By brute force: a pixel is hidden when every pixel of its tile (cut short at the display's
// edges) lies inside one of the solid rectangles.
bool hidden_pixel(int x, int y, int w, int h, const std::vector<SDL_Rect>& solids) {
    const int tx = x / tile * tile, ty = y / tile * tile;
    const SDL_Rect t{tx, ty, std::min(tile, w - tx), std::min(tile, h - ty)};
    for (const SDL_Rect& s : solids)
        if (t.x >= s.x && t.y >= s.y && t.x + t.w <= s.x + s.w && t.y + t.h <= s.y + s.h)
            return true;
    return false;
}

void expect_exact_parts(const hidden_tiles& tiles, const SDL_Rect& area, int w, int h,
                        const std::vector<SDL_Rect>& solids) {
    std::vector<SDL_Rect> parts;
    tiles.seen_parts(area, parts);
    std::vector<int> times(static_cast<std::size_t>(w * h), 0);
    for (const SDL_Rect& p : parts) {
        ASSERT_GT(p.w, 0);
        ASSERT_GT(p.h, 0);
        ASSERT_EQ(common_part(p, area).w * common_part(p, area).h, p.w * p.h)
            << "a part reaches outside its area";
        for (int y = p.y; y < p.y + p.h; ++y)
            for (int x = p.x; x < p.x + p.w; ++x) ++times[static_cast<std::size_t>(y * w + x)];
    }
    const SDL_Rect on = common_part(area, {0, 0, w, h});
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool inside = x >= on.x && y >= on.y && x < on.x + on.w && y < on.y + on.h;
            const int want = inside && !hidden_pixel(x, y, w, h, solids) ? 1 : 0;
            ASSERT_EQ(times[static_cast<std::size_t>(y * w + x)], want)
                << "pixel " << x << "," << y << " of area " << area.x << "," << area.y << " "
                << area.w << "x" << area.h;
        }
}

struct tiles_case {
    const char* name;
    int w, h;
    std::vector<SDL_Rect> solids;
    SDL_Rect area;
};

class hidden_tiles_cases : public ::testing::TestWithParam<tiles_case> {};

TEST_P(hidden_tiles_cases, leave_seen_exactly_what_no_solid_covers) {
    const tiles_case& c = GetParam();
    hidden_tiles tiles;
    tiles.reset(c.w, c.h);
    for (const SDL_Rect& s : c.solids) tiles.hide(s);
    expect_exact_parts(tiles, c.area, c.w, c.h, c.solids);
}

INSTANTIATE_TEST_SUITE_P(
    cases, hidden_tiles_cases,
    ::testing::Values(
        tiles_case{"nothing_hidden", 50, 30, {}, {3, 2, 40, 20}},
        // A solid off the tile grid hides only the tiles wholly inside it.
        tiles_case{"solid_off_the_grid", 64, 48, {{5, 3, 30, 27}}, {0, 0, 64, 48}},
        // A display whose size is not whole tiles: art reaching its edge hides the cut tiles.
        tiles_case{"edges_cut_short", 61, 37, {{40, 20, 30, 30}}, {0, 0, 61, 37}},
        tiles_case{"area_wholly_hidden", 64, 64, {{0, 0, 64, 64}}, {9, 9, 20, 20}},
        // Two cards side by side, a gap between them, and an area past the display.
        tiles_case{
            "cards_and_a_gap", 96, 40, {{0, 0, 40, 40}, {48, 0, 48, 40}}, {-10, -5, 120, 60}},
        tiles_case{"hole_in_the_middle",
                   48,
                   48,
                   {{0, 0, 48, 16}, {0, 32, 48, 16}, {0, 0, 16, 48}, {32, 0, 16, 48}},
                   {0, 0, 48, 48}}),
    [](const auto& c) { return std::string(c.param.name); });

// Many cards at random over a display of odd size, and random areas: the brute force agrees.
TEST(hidden_tiles, agree_with_brute_force_over_random_cards) {
    std::mt19937 random(17);
    for (int round = 0; round < 40; ++round) {
        const int w = 40 + static_cast<int>(random() % 60),
                  h = 30 + static_cast<int>(random() % 50);
        hidden_tiles tiles;
        tiles.reset(w, h);
        std::vector<SDL_Rect> solids;
        for (int k = static_cast<int>(random() % 6); k > 0; --k) {
            const SDL_Rect s{static_cast<int>(random() % static_cast<unsigned>(w)) - 8,
                             static_cast<int>(random() % static_cast<unsigned>(h)) - 8,
                             static_cast<int>(random() % 50), static_cast<int>(random() % 40)};
            solids.push_back(s);
            tiles.hide(s);
        }
        const SDL_Rect area{static_cast<int>(random() % static_cast<unsigned>(w)) - 5,
                            static_cast<int>(random() % static_cast<unsigned>(h)) - 5,
                            1 + static_cast<int>(random() % 60),
                            1 + static_cast<int>(random() % 50)};
        expect_exact_parts(tiles, area, w, h, solids);
        if (HasFatalFailure()) return;
    }
}

// Rows of tiles alike make one part: a card with a hole leaves a few parts, not one a row.
TEST(hidden_tiles, join_rows_alike_into_one_part) {
    hidden_tiles tiles;
    tiles.reset(800, 600);
    tiles.hide({100, 100, 600, 400});
    std::vector<SDL_Rect> parts;
    tiles.seen_parts({0, 0, 800, 600}, parts);
    EXPECT_EQ(parts.size(), 4u);  // above, left, right, below
}

}  // namespace
}  // namespace blokkelo::sdl_detail
