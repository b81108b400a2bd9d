// Draws SVG text into a picture with SDL_image, and sets the window's icon from it.
#include "runtime/sdl/sdl_icon.hpp"

#include <climits>

#include "runtime/sdl/sdl_libraries.hpp"

namespace blokkelo {

// Turns SVG text into an SDL surface in two stages, painting and then conversion to ARGB, and uses
// the result as a window icon. Failure travels as a null surface with a reason in `error`, until
// set_window_icon reduces it to 0. Callers of paint_svg must keep the text within INT_MAX bytes,
// since its size is narrowed to int; rasterise_svg checks this first.
sdl_detail::surface_ptr paint_svg(std::string_view svg, int w, int h, std::string& error) {
    // The stream reads the text in place without copying it, so `svg` must stay alive until the
    // close.
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    if (!rw) {
        error = SDL_GetError();
        return nullptr;
    }
    sdl_detail::surface_ptr drawn;
    // A library that cannot be loaded writes its own reason into `error`, so this path does not
    // ask SDL for one.
    const sdl_image_calls* image = sdl_image(&error);
    if (image == nullptr) {
        SDL_RWclose(rw);
        return nullptr;
    }
    if (image->is_svg(rw))
        drawn.reset(image->load_sized_svg(rw, w, h));
    else
        SDL_SetError("not SVG art");
    SDL_RWclose(rw);
    if (!drawn) error = SDL_GetError();
    return drawn;
}

sdl_detail::surface_ptr rasterise_svg(std::string_view svg, int w, int h, std::string& error) {
    if (w <= 0 || h <= 0 || svg.empty() || svg.size() > static_cast<std::size_t>(INT_MAX)) {
        error = "no picture to draw";
        return nullptr;
    }
    sdl_detail::surface_ptr drawn = paint_svg(svg, w, h, error);
    if (!drawn) return nullptr;
    if (!sdl_detail::put_in_argb_order(drawn)) {
        error = SDL_GetError();
        return nullptr;
    }
    return drawn;
}

int set_window_icon(SDL_Window* window, std::string_view svg) {
    if (window == nullptr) return 0;
    std::string error;
    const sdl_detail::surface_ptr icon =
        rasterise_svg(svg, window_icon_pixels, window_icon_pixels, error);
    if (!icon) return 0;
    // SDL keeps its own copy for the window: this one may go.
    SDL_SetWindowIcon(window, icon.get());
    return icon->w;
}

}  // namespace blokkelo
