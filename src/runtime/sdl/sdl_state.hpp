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

    // Every frame's draw calls are kept first. A window then draws and presents them, unless
    // they are the very calls it presented last (an idle screen costs nothing); a headless run
    // draws them only for a screenshot.
    void begin_recording(const view_mapping& m, colour backdrop);
    void end_recording(backend& b);
    // Draws the last kept frame through `b`'s own draw calls into the window's back buffer or
    // the off-screen display, without presenting it.
    void replay_last_frame(backend& b);
    void draw_kept(backend& b, const draw_record& r, const view_mapping& m, colour backdrop);
    // The last kept frame as a PNG file at display resolution.
    bool save_png(backend& b, const std::string& path);

    sdl_options options;
    Uint32 sdl_flags = 0;
    bool sdl_started = false;
    bool ttf_started = false;
    bool img_started = false;

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    sdl_detail::surface_ptr surface;  // the headless display
    // Vsync on a 60 Hz display holds the frame rate by itself; otherwise the pacer sleeps.
    bool vsync_paces = false;
    // The window must be drawn again even if the game's calls are unchanged: it was uncovered,
    // resized, or its textures were lost.
    bool window_dirty = true;
    bool presented_last_frame = false;
    long long presented = 0;

    sdl_detail::sdl_art art;
    sdl_detail::sdl_text text;

    view_mapping mapping;
    bool have_mapping = false;

    // The frame being built, and the last one kept (presented, in a window). A screenshot
    // replays the last one: the picture is the one drawing every frame would leave.
    draw_record recording;
    draw_record last_frame;
    colour backdrop{0, 0, 0};
    view_mapping last_mapping;
    colour last_backdrop{0, 0, 0};
    int last_output_w = 0;
    int last_output_h = 0;
    bool have_last_frame = false;
    bool replaying = false;  // draw calls go to the display, not into the record

    bool records() const { return !replaying; }
};

}  // namespace blokkelo
