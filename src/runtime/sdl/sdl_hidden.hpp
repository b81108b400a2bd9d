// What opaque art drawn later in a frame hides of the art under it (private to the SDL side).
#pragma once

#include <SDL.h>

#include <vector>

namespace blokkelo::sdl_detail {

// A software renderer pays for every pixel of every layer. A frame's calls are walked from the
// last to the first: each call's solid parts hide the tiles they cover wholly, and each call is
// then drawn only where the calls after it leave tiles open. The picture is the same pixel for
// pixel, since what is skipped would have been painted over by opaque art anyway.
class hidden_tiles {
public:
    // The side of a tile, in display pixels.
    static constexpr int tile = 8;

    // Nothing hidden, on a display of w by h pixels.
    void reset(int w, int h);
    // The tiles lying wholly inside `solid` are hidden from what was drawn before it.
    void hide(const SDL_Rect& solid);
    // Appends the parts of `area` that are not hidden, as rectangles inside it whose edges lie on
    // tile edges or on the area's own, rows of tiles alike joined into one.
    void seen_parts(const SDL_Rect& area, std::vector<SDL_Rect>& out) const;
    // Nothing hidden anywhere in `area`.
    bool all_seen(const SDL_Rect& area) const;

private:
    int w_ = 0, h_ = 0;
    int columns_ = 0, rows_ = 0;
    std::vector<unsigned char> hidden_;         // by tile, row by row
    mutable std::vector<int> runs_, previous_;  // open runs of columns, first and past the last
};

// The part of `a` inside `b`; empty (w or h 0) where they do not meet.
SDL_Rect common_part(const SDL_Rect& a, const SDL_Rect& b);

}  // namespace blokkelo::sdl_detail
