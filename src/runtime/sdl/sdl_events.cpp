// Turns the window's mouse, touch and key events into the game's input, and paces the frames.
#include "runtime/sdl/sdl_events.hpp"

#include <string>
#include <unordered_map>

#include "runtime/keys.hpp"

#include "runtime/world.hpp"

namespace blokkelo {

namespace {

constexpr double frame_seconds = 1.0 / 60.0;

// The game's names of the keys it listens to, from the one table of key names; SDL knows its
// keys by the same names, whatever their case.
class key_table {
public:
    key_table() {
        for (std::string_view name : key_names())
            if (SDL_Keycode k = SDL_GetKeyFromName(std::string(name).c_str()); k != SDLK_UNKNOWN)
                names_.emplace(k, std::string(name));
    }
    // Empty for a key the game does not listen to.
    const std::string& name(SDL_Keycode k) const {
        static const std::string none;
        auto it = names_.find(k);
        return it == names_.end() ? none : it->second;
    }

private:
    std::unordered_map<SDL_Keycode, std::string> names_;
};

// Window coordinates (points) to display pixels, which differ on high-density screens.
void to_display(const sdl_renderer& s, double wx, double wy, double& px, double& py) {
    int ww = 0;
    int wh = 0;
    SDL_GetWindowSize(s.window(), &ww, &wh);
    const pixel_size out = s.output_size();
    px = ww > 0 ? wx * out.w / ww : wx;
    py = wh > 0 ? wy * out.h / wh : wy;
}

// F11 puts the game on the whole screen, and back into its window.
void toggle_full_screen(SDL_Window* window) {
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace

bool sdl_events::pump(world& w) {
    const sdl_renderer& s = window_;
    if (!s.window()) return true;
    static const key_table keys;
    input& in = w.raw_input();
    bool open = true;
    SDL_Event e;
    double px = 0;
    double py = 0;
    // Away from the screen nothing runs: wait for the window's next event instead of polling.
    // A page may not wait; the browser wakes it now and then while it is hidden.
#ifdef __EMSCRIPTEN__
    const bool waiting = false;
#else
    const bool waiting = w.suspended();
#endif
    bool first = true;
    // A touch arrives as the mouse (SDL's default), so finger events are left alone.
    while (first && waiting ? SDL_WaitEventTimeout(&e, 250) != 0 : SDL_PollEvent(&e) != 0) {
        first = false;
        switch (e.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                w.suspend();
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                w.resume();
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                        w.suspend();
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        w.resume();
                        presenter_.redraw_next_frame();
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        presenter_.redraw_next_frame();
                        break;
                    default:
                        break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button != SDL_BUTTON_LEFT) break;
                to_display(s, e.button.x, e.button.y, px, py);
                in.push(input::event::down(px, py));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button != SDL_BUTTON_LEFT) break;
                to_display(s, e.button.x, e.button.y, px, py);
                // The release is where the button came up, even if no motion reported it.
                in.push(input::event::move(px, py));
                in.push(input::event::up());
                break;
            case SDL_MOUSEMOTION:
                to_display(s, e.motion.x, e.motion.y, px, py);
                in.push(input::event::move(px, py));
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                if (e.key.repeat) break;
                if (e.key.keysym.sym == SDLK_F11) {
                    if (e.type == SDL_KEYDOWN) toggle_full_screen(s.window());
                    break;
                }
                const std::string& name = keys.name(e.key.keysym.sym);
                if (name.empty()) break;
                in.push(e.type == SDL_KEYDOWN ? input::event::key_down(name)
                                              : input::event::key_up(name));
                break;
            }
            case SDL_RENDER_TARGETS_RESET:
                presenter_.redraw_next_frame();
                break;
            case SDL_RENDER_DEVICE_RESET:
                // Every texture is gone: art and text are rasterised again on their next draw.
                window_.drop_textures();
                presenter_.redraw_next_frame();
                break;
            default:
                break;
        }
    }
    return open;
}

sdl_pacer::sdl_pacer(sdl_backend& backend)
    : presenter_(backend.presentation()),
      window_(!backend.headless()),
      vsync_(backend.renderer().vsync_paces()),
      average_interval_(frame_seconds) {}

// A presented frame on a 60 Hz display with vsync has already waited for the display; every
// other frame (an idle one that was not presented, or any frame without vsync) sleeps to the
// next frame's time. Either way nothing spins.
void sdl_pacer::wait_for_next_frame() {
    if (!window_) return;
    const Uint64 freq = SDL_GetPerformanceFrequency();
    const Uint64 period = static_cast<Uint64>(static_cast<double>(freq) * frame_seconds);
    Uint64 now = SDL_GetPerformanceCounter();
    const bool presented = presenter_.presented_last_frame();
    if (vsync_ && presented) {
        if (last_present_ != 0) {
            const double interval =
                static_cast<double>(now - last_present_) / static_cast<double>(freq);
            average_interval_ += (std::min(interval, 0.1) - average_interval_) * 0.05;
            // A driver that claims vsync but does not wait: keep time ourselves.
            if (average_interval_ < frame_seconds * 0.8) vsync_ = false;
        }
        last_present_ = now;
        next_due_ = now + period;
        return;
    }
    last_present_ = 0;
    // After a stall (a slow frame, a suspended game) the schedule starts again from now rather
    // than hurrying to catch up.
    if (next_due_ == 0 || now > next_due_ + period) next_due_ = now;
    if (next_due_ > now) {
        const Uint64 ms = (next_due_ - now) * 1000 / freq;
        if (ms > 0) SDL_Delay(static_cast<Uint32>(ms));
    }
    next_due_ += period;
}

#ifdef __EMSCRIPTEN__
// A page never waits: it hands control back to the browser after every frame, which shows the
// canvas and delivers the page's events, and asks again at its next animation frame.
bool sdl_pacer::frame_due() {
    const Uint64 freq = SDL_GetPerformanceFrequency();
    const Uint64 period = static_cast<Uint64>(static_cast<double>(freq) * frame_seconds);
    const Uint64 now = SDL_GetPerformanceCounter();
    if (next_due_ == 0 || now > next_due_ + period) next_due_ = now;
    const Uint64 early = freq / 500;  // an animation frame 2 ms before time is close enough
    if (now + early < next_due_) return false;
    next_due_ += period;
    return true;
}
#endif

}  // namespace blokkelo
