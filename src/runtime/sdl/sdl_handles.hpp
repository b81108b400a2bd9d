// Owning handles for SDL objects and the small conversions the SDL side shares (private).
#pragma once

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "runtime/geometry.hpp"
#include "runtime/sdl/sdl_libraries.hpp"

namespace blokkelo::sdl_detail {

struct texture_free {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
struct surface_free {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct font_free {
    void operator()(TTF_Font* f) const { sdl_ttf()->close_font(f); }
};
using texture_ptr = std::unique_ptr<SDL_Texture, texture_free>;
using surface_ptr = std::unique_ptr<SDL_Surface, surface_free>;
using font_ptr = std::unique_ptr<TTF_Font, font_free>;

// Lets maps keyed by std::string be searched with a string_view, without building a string.
struct text_hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
template <class value>
using text_map = std::unordered_map<std::string, value, text_hash, std::equal_to<>>;

// Puts a picture in the display's ARGB order: one the rasteriser painted in RGBA order (as
// SDL_image does) has its red and blue swapped where it lies, keeping its memory, and any other
// is converted. False, with SDL's error set and the picture as it was, when it cannot be.
inline bool put_in_argb_order(surface_ptr& s) {
    if (!s) return false;
    if (s->format->format == SDL_PIXELFORMAT_ARGB8888) return true;
    if (s->format->format != SDL_PIXELFORMAT_RGBA32 || SDL_MUSTLOCK(s.get())) {
        surface_ptr converted(SDL_ConvertSurfaceFormat(s.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        if (!converted) return false;
        s = std::move(converted);
        return true;
    }
    surface_ptr argb(SDL_CreateRGBSurfaceWithFormatFrom(s->pixels, s->w, s->h, 32, s->pitch,
                                                        SDL_PIXELFORMAT_ARGB8888));
    if (!argb) return false;
    for (int y = 0; y < s->h; ++y) {
        auto* p = static_cast<Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
        for (int x = 0; x < s->w; ++x, p += 4) std::swap(p[0], p[2]);
    }
    // The pixels change hands: the new picture frees them as the old one would have.
    argb->flags = (argb->flags & ~static_cast<Uint32>(SDL_PREALLOC)) |
                  (s->flags & static_cast<Uint32>(SDL_PREALLOC | SDL_SIMD_ALIGNED));
    s->flags |= SDL_PREALLOC;
    s = std::move(argb);
    return true;
}

inline Uint8 to_byte(double alpha) {
    if (!(alpha > 0)) return 0;
    if (alpha >= 1) return 255;
    return static_cast<Uint8>(std::lround(alpha * 255));
}

// A length in design units at `scale` display pixels per unit, never less than one pixel.
inline int to_pixels(double units, double scale) {
    return std::max(1, static_cast<int>(std::lround(units * scale)));
}

// A colour multiplied by shade / 255, rounded down as SDL's blending rounds: a colour shaded
// here is the colour a darkening blended over it would leave.
inline colour shaded(colour c, Uint8 shade) {
    auto times = [shade](std::uint8_t v) { return static_cast<std::uint8_t>(v * shade / 255); };
    return {times(c.r), times(c.g), times(c.b)};
}

inline bool near_one(double v) { return std::abs(std::abs(v) - 1) < 1e-9; }

// Whether a box on the display meets an area widened on every side by `margins` times its own
// size.
inline bool overlaps(const SDL_FRect& box, const SDL_Rect& area, int margins) {
    const float mx = static_cast<float>(area.w * margins),
                my = static_cast<float>(area.h * margins);
    return box.x < static_cast<float>(area.x + area.w) + mx &&
           box.x + box.w > static_cast<float>(area.x) - mx &&
           box.y < static_cast<float>(area.y + area.h) + my &&
           box.y + box.h > static_cast<float>(area.y) - my;
}

// A picture of `pixels` drawn `drawn` pixels wide looks the same drawn pixel for pixel: within
// half a pixel, or within a tenth of a percent, where a pop-in that rests a hair past its size
// would stretch a picture the width of the display by a pixel or two, blending every pixel of it
// in every frame for a difference no eye can see.
inline bool same_size(double drawn, int pixels) {
    const double off = std::abs(drawn - pixels);
    return off < 0.5 || off < 0.001 * pixels;
}

}  // namespace blokkelo::sdl_detail
