// What the SDL backend holds: window or off-screen display, renderer, art, text (private).
#pragma once

#include <string>

#include "runtime/draw_record.hpp"
#include "runtime/sdl/sdl_art.hpp"
#include "runtime/sdl/sdl_backend.hpp"
#include "runtime/sdl/sdl_handles.hpp"
#include "runtime/sdl/sdl_text.hpp"

namespace blokkelo {

struct sdl_state {
    explicit sdl_state(const sdl_options& o) : options(o) {}
    sdl_state(const sdl_state&) = delete;
    sdl_state& operator=(const sdl_state&) = delete;
    ~sdl_state();

    // Starts SDL, the window or off-screen display and the renderer; throws when it cannot.
    void start();

    void output_size(int& w, int& h) const;
    // Display pixels per screen unit: this frame's, or the design screen's fit before any frame.
    double scale() const;
    // Every texture is gone or must go: art and text are rasterised again on their next draw.
    void drop_textures();

    // One pass of real drawing into the window or the off-screen display.
    void begin_drawing(const view_mapping& m, colour backdrop);
    void end_drawing();

    // Headless frames: the game's draw calls are kept, and drawn only for a screenshot.
    void begin_recording(const view_mapping& m, colour backdrop);
    void end_recording();
    // Draws the last recorded frame through `b`'s own draw calls into the off-screen display.
    void replay_last_frame(backend& b);
    bool save_display_png(const std::string& path);
    // The window's last presented frame.
    bool save_window_png(const std::string& path);

    sdl_options options;
    Uint32 sdl_flags = 0;
    bool sdl_started = false;
    bool ttf_started = false;
    bool img_started = false;

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    sdl_detail::surface_ptr surface;  // the headless display
    sdl_detail::texture_ptr target;   // the desktop frame, kept for screenshots
    int target_w = 0;
    int target_h = 0;
    // Vsync on a 60 Hz display holds the frame rate by itself; otherwise the pacer sleeps.
    bool vsync_paces = false;
    bool frame_drawn = false;

    sdl_detail::sdl_art art;
    sdl_detail::sdl_text text;

    view_mapping mapping;
    bool have_mapping = false;

    // Headless runs keep each frame's draw calls instead of drawing them; a screenshot replays
    // the last drawn frame into the off-screen display. The picture is the one drawing every
    // frame would leave, at a small part of the cost.
    draw_record recording;
    draw_record last_frame;
    colour backdrop{0, 0, 0};
    view_mapping last_mapping;
    colour last_backdrop{0, 0, 0};
    bool have_last_frame = false;
    bool replaying = false;  // draw calls go to the display, not into the record

    bool records() const { return window == nullptr && !replaying; }
};

}  // namespace blokkelo
