// A picture from SVG text at a chosen pixel size, and the window's icon made from one.
#pragma once

#include <SDL.h>

#include <string>
#include <string_view>

#include "runtime/sdl/sdl_handles.hpp"

namespace blokkelo {

// The window icon's side in pixels: large enough for a high-resolution task bar or dock, which
// scale it down, and a single small picture for SDL to hand the desktop.
constexpr int window_icon_pixels = 128;

// The SVG text drawn by SDL_image into a `w` by `h` picture, in the byte order SDL_image paints
// in; null, with the reason in `error`, when the text is not SVG or cannot be drawn.
sdl_detail::surface_ptr paint_svg(std::string_view svg, int w, int h, std::string& error);

// The same in ARGB8888 (straight alpha), once the size and the text are checked.
sdl_detail::surface_ptr rasterise_svg(std::string_view svg, int w, int h, std::string& error);

// Gives `window` the icon drawn from `svg` at window_icon_pixels a side; the picture's side, or
// 0 (the desktop's default icon stays) when there is no window or the SVG cannot be drawn.
int set_window_icon(SDL_Window* window, std::string_view svg);

}  // namespace blokkelo
