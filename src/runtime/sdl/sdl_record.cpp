// Headless frames kept as draw calls and drawn only for a screenshot; screenshots as PNG.
#include <SDL_image.h>

#include <utility>

#include "runtime/sdl/sdl_state.hpp"

namespace blokkelo {

// Text is measured at this frame's scale, so the mapping is taken even though nothing is drawn.
void sdl_state::begin_recording(const view_mapping& m, colour b) {
    mapping = m;
    have_mapping = true;
    backdrop = b;
    recording.clear();
}

void sdl_state::end_recording() {
    last_frame.swap(recording);
    last_mapping = mapping;
    last_backdrop = backdrop;
    have_last_frame = true;
}

void sdl_state::replay_last_frame(backend& b) {
    if (!have_last_frame) return;
    // A screenshot between frames leaves the frame being built untouched.
    const view_mapping current = mapping;
    begin_drawing(last_mapping, last_backdrop);
    replaying = true;
    last_frame.replay(b);
    replaying = false;
    end_drawing();
    mapping = current;
}

bool sdl_state::save_display_png(const std::string& path) {
    SDL_RenderFlush(renderer);
    return IMG_SavePNG(surface.get(), path.c_str()) == 0;
}

bool sdl_state::save_window_png(const std::string& path) {
    if (!frame_drawn) return false;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    // Without a kept frame, the back buffer is the best there is.
    if (target) SDL_SetRenderTarget(renderer, target.get());
    int w = target ? target_w : 0;
    int h = target ? target_h : 0;
    if (!target) output_size(w, h);
    sdl_detail::surface_ptr shot(SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h),
                                                                32, SDL_PIXELFORMAT_RGB888));
    const bool ok = shot && w > 0 && h > 0 &&
                    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB888, shot->pixels,
                                         shot->pitch) == 0;
    SDL_SetRenderTarget(renderer, previous);
    return ok && IMG_SavePNG(shot.get(), path.c_str()) == 0;
}

}  // namespace blokkelo
