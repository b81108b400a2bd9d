// Reading back what a test saved: the colour of one pixel of a PNG.
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <string>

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

}  // namespace blokkelo::test_support
