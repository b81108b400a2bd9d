// Turns the window's mouse, touch and key events into the game's input, and paces the frames.
#include "runtime/sdl/sdl_events.hpp"

#include <string>

#include "runtime/sdl/sdl_state.hpp"
#include "runtime/world.hpp"

namespace blokkelo {

namespace {

constexpr double frame_seconds = 1.0 / 60.0;

// Lower-case names of the keys the game listens to; empty for any other key.
std::string key_name(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return std::string(1, static_cast<char>('a' + (k - SDLK_a)));
    if (k >= SDLK_0 && k <= SDLK_9) return std::string(1, static_cast<char>('0' + (k - SDLK_0)));
    switch (k) {
        case SDLK_SPACE:
            return "space";
        case SDLK_ESCAPE:
            return "escape";
        case SDLK_RETURN:
            return "return";
        case SDLK_BACKSPACE:
            return "backspace";
        case SDLK_LEFT:
            return "left";
        case SDLK_RIGHT:
            return "right";
        case SDLK_UP:
            return "up";
        case SDLK_DOWN:
            return "down";
        default:
            return {};
    }
}

// Window coordinates (points) to display pixels, which differ on high-density screens.
void to_display(const sdl_state& s, double wx, double wy, double& px, double& py) {
    int ww = 0;
    int wh = 0;
    int ow = 0;
    int oh = 0;
    SDL_GetWindowSize(s.window, &ww, &wh);
    s.output_size(ow, oh);
    px = ww > 0 ? wx * ow / ww : wx;
    py = wh > 0 ? wy * oh / wh : wy;
}

}  // namespace

bool sdl_events::pump(world& w) {
    sdl_state& s = backend_.internals();
    if (!s.window) return true;
    input& in = w.raw_input();
    bool open = true;
    SDL_Event e;
    double px = 0;
    double py = 0;
    // A touch arrives as the mouse (SDL's default), so finger events are left alone.
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button != SDL_BUTTON_LEFT) break;
                to_display(s, e.button.x, e.button.y, px, py);
                in.pointer_down(px, py);
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button != SDL_BUTTON_LEFT) break;
                to_display(s, e.button.x, e.button.y, px, py);
                in.pointer_move(px, py);
                in.pointer_up();
                break;
            case SDL_MOUSEMOTION:
                to_display(s, e.motion.x, e.motion.y, px, py);
                in.pointer_move(px, py);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                if (e.key.repeat) break;
                const std::string name = key_name(e.key.keysym.sym);
                if (name.empty()) break;
                if (e.type == SDL_KEYDOWN)
                    in.key_down(name);
                else
                    in.key_up(name);
                break;
            }
            case SDL_RENDER_DEVICE_RESET:
                // Every texture is gone: art and text are rasterised again on their next draw.
                s.drop_textures();
                break;
            default:
                break;
        }
    }
    return open;
}

sdl_pacer::sdl_pacer(sdl_backend& backend)
    : window_(backend.internals().window != nullptr),
      sleep_(!backend.internals().vsync_paces),
      average_interval_(frame_seconds) {}

void sdl_pacer::wait_for_next_frame() {
    if (!window_) return;
    const Uint64 freq = SDL_GetPerformanceFrequency();
    const Uint64 period = static_cast<Uint64>(static_cast<double>(freq) * frame_seconds);
    const Uint64 now = SDL_GetPerformanceCounter();
    if (last_wait_ != 0) {
        const double interval = static_cast<double>(now - last_wait_) / static_cast<double>(freq);
        average_interval_ += (interval - average_interval_) * 0.05;
        // A driver that claims vsync but does not wait: keep time ourselves.
        if (!sleep_ && average_interval_ < frame_seconds * 0.8) sleep_ = true;
    }
    if (sleep_) {
        if (next_due_ == 0 || now > next_due_ + period) next_due_ = now;
        next_due_ += period;
        if (next_due_ > now) {
            const Uint64 ms = (next_due_ - now) * 1000 / freq;
            if (ms > 0) SDL_Delay(static_cast<Uint32>(ms));
        }
    }
    last_wait_ = SDL_GetPerformanceCounter();
}

}  // namespace blokkelo
