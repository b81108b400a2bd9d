// Reading back what a test saved: the colour of one pixel of a PNG, or all of its pixels.
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <string>
#include <vector>

#include "runtime/geometry.hpp"

namespace blokkelo::test_support {

inline colour png_pixel(const std::string& path, int x, int y) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    EXPECT_NE(loaded, nullptr) << IMG_GetError();
    if (loaded == nullptr) return {};
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    const auto* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
    const colour c{p[0], p[1], p[2]};
    SDL_FreeSurface(rgba);
    return c;
}

// A saved picture's pixels, RGBA byte by byte.
struct png_picture {
    int w = 0, h = 0;
    std::vector<Uint8> rgba;
};

inline png_picture load_png(const std::string& path) {
    png_picture p;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    EXPECT_NE(loaded, nullptr) << IMG_GetError();
    if (loaded == nullptr) return p;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    p.w = rgba->w;
    p.h = rgba->h;
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
        p.rgba.insert(p.rgba.end(), row, row + rgba->w * 4);
    }
    SDL_FreeSurface(rgba);
    return p;
}

}  // namespace blokkelo::test_support
