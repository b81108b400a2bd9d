// Screenshots: an SDL surface written as a PNG file, whole or not at all (private).
#pragma once

#include <SDL.h>

#include <string>

namespace blokkelo::sdl_detail {

// False when the picture could not be encoded or the file not written.
bool save_surface_png(SDL_Surface* surface, const std::string& path);

}  // namespace blokkelo::sdl_detail
