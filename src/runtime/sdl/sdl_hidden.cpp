// Tiles of the display that opaque art drawn later in the frame covers wholly.
#include "runtime/sdl/sdl_hidden.hpp"

#include <algorithm>
#include <cstring>

namespace blokkelo::sdl_detail {

// Rectangles that only touch along an edge fail the strict comparison and count as not meeting;
// the size is then 0, never negative.
SDL_Rect common_part(const SDL_Rect& a, const SDL_Rect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

void hidden_tiles::reset(int w, int h) {
    w_ = std::max(0, w);
    h_ = std::max(0, h);
    // Rounding up gives a cut-short tile at the edge its own column: a width of 20 makes 27 / 8 =
    // 3 columns.
    columns_ = (w_ + tile - 1) / tile;
    rows_ = (h_ + tile - 1) / tile;
    hidden_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), 0);
}

void hidden_tiles::hide(const SDL_Rect& solid) {
    // Clipping first keeps every tile index below inside the grid and the coordinates
    // non-negative, which the rounding divisions rely on.
    const SDL_Rect r = common_part(solid, {0, 0, w_, h_});
    if (r.w <= 0 || r.h <= 0) return;
    // A tile at the display's right or bottom edge is cut short there: it is wholly covered
    // when the art reaches the edge.
    const int c0 = (r.x + tile - 1) / tile;
    // The start rounds up and the end rounds down, so partly covered tiles stay open: art over x 3
    // to 21 on a wide display gives c0 = 1 and c1 = 2, hiding column 1 alone.
    const int c1 = r.x + r.w >= w_ ? columns_ : (r.x + r.w) / tile;
    const int t0 = (r.y + tile - 1) / tile;
    const int t1 = r.y + r.h >= h_ ? rows_ : (r.y + r.h) / tile;
    // Art narrower than a tile can give c1 below c0, and the negative difference would become a
    // huge memset length.
    if (c1 <= c0) return;
    for (int t = t0; t < t1; ++t)
        std::memset(&hidden_[static_cast<std::size_t>(t) * static_cast<std::size_t>(columns_) +
                             static_cast<std::size_t>(c0)],
                    1, static_cast<std::size_t>(c1 - c0));
}

bool hidden_tiles::all_seen(const SDL_Rect& area) const {
    const SDL_Rect r = common_part(area, {0, 0, w_, h_});
    if (r.w <= 0 || r.h <= 0) return true;
    // Rounded outward, unlike in hide: x 3 to 21 touches columns 0 to 2.
    const int c0 = r.x / tile, c1 = (r.x + r.w - 1) / tile + 1;
    const int t0 = r.y / tile, t1 = (r.y + r.h - 1) / tile + 1;
    for (int t = t0; t < t1; ++t) {
        const unsigned char* row =
            &hidden_[static_cast<std::size_t>(t) * static_cast<std::size_t>(columns_)];
        if (std::memchr(row + c0, 1, static_cast<std::size_t>(c1 - c0)) != nullptr) return false;
    }
    return true;
}

void hidden_tiles::seen_parts(const SDL_Rect& area, std::vector<SDL_Rect>& out) const {
    const SDL_Rect r = common_part(area, {0, 0, w_, h_});
    if (r.w <= 0 || r.h <= 0) return;
    if (all_seen(r)) {
        out.push_back(r);
        return;
    }
    const int c0 = r.x / tile, c1 = (r.x + r.w - 1) / tile + 1;
    const int t0 = r.y / tile, t1 = (r.y + r.h - 1) / tile + 1;
    // The open runs of each row of tiles; a row whose runs match the row above extends the
    // rectangles begun there.
    auto flush = [&](int from_y, int to_y) {
        // Runs are column pairs, clipped here because the outer tiles may stick out of the area.
        for (std::size_t k = 0; k + 1 < previous_.size(); k += 2) {
            const int x0 = std::max(r.x, previous_[k] * tile);
            const int x1 = std::min(r.x + r.w, previous_[k + 1] * tile);
            out.push_back({x0, from_y, x1 - x0, to_y - from_y});
        }
    };
    previous_.clear();
    int started = r.y;
    for (int t = t0; t < t1; ++t) {
        const unsigned char* row =
            &hidden_[static_cast<std::size_t>(t) * static_cast<std::size_t>(columns_)];
        runs_.clear();
        for (int c = c0; c < c1;) {
            if (row[c] != 0) {
                ++c;
                continue;
            }
            int e = c + 1;
            while (e < c1 && row[e] == 0) ++e;
            runs_.push_back(c);
            runs_.push_back(e);
            c = e;
        }
        // The first row has nothing above to compare with; going on to the flush could move
        // `started` above the area's top.
        if (t == t0) {
            previous_.swap(runs_);
            continue;
        }
        if (runs_ == previous_) continue;
        const int y = t * tile;
        flush(started, y);
        started = y;
        previous_.swap(runs_);
    }
    // No differing row closes the last group, so it ends at the area's own bottom.
    flush(started, r.y + r.h);
}

}  // namespace blokkelo::sdl_detail
