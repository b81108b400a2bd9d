// Draws the game's icon, the one its window shows, as a square PNG of a chosen size.
// Usage: render_icon SIZE OUT.png
#include <SDL.h>

#include <charconv>
#include <iostream>
#include <string>
#include <string_view>

#include "app/game_icon.hpp"
#include "runtime/sdl/sdl_icon.hpp"
#include "runtime/sdl/sdl_png.hpp"

using namespace blokkelo;

// Each check returns before the next step, so the output path is handed to the PNG writer only
// once an icon of the exact size exists. Exit status 2 means a bad command line, 1 a failure to
// draw or save.
int main(int argc, char** argv) {
    int size = 0;
    // A wrong argument count leaves this empty, so argv[1] is not read when it may be missing.
    const std::string_view size_text = argc == 3 ? argv[1] : "";
    const auto [end, problem] =
        std::from_chars(size_text.data(), size_text.data() + size_text.size(), size);
    // The end test refuses trailing text: "64px" parses as 64 but stops at the "p".
    if (argc != 3 || problem != std::errc{} || end != size_text.data() + size_text.size() ||
        size < 16 || size > 1024) {
        std::cerr << "usage: render_icon SIZE OUT.png   (SIZE from 16 to 1024 pixels)\n";
        return 2;
    }
    std::string error;
    const sdl_detail::surface_ptr icon = rasterise_svg(game_icon_svg(), size, size, error);
    if (!icon) {
        std::cerr << "render_icon: cannot draw the icon: " << error << '\n';
        return 1;
    }
    if (icon->w != size || icon->h != size) {
        std::cerr << "render_icon: the icon came out " << icon->w << " by " << icon->h
                  << " pixels, not " << size << " square\n";
        return 1;
    }
    if (!sdl_detail::save_surface_png(icon.get(), argv[2])) {
        std::cerr << "render_icon: cannot write " << argv[2] << ": " << SDL_GetError() << '\n';
        return 1;
    }
    return 0;
}
