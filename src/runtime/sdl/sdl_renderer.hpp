// The window or the off-screen display, and the drawing of recorded frames on it (private).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/assets.hpp"
#include "runtime/presenter.hpp"
#include "runtime/sdl/sdl_art.hpp"
#include "runtime/sdl/sdl_handles.hpp"
#include "runtime/sdl/sdl_hidden.hpp"
#include "runtime/sdl/sdl_libraries.hpp"
#include "runtime/sdl/sdl_options.hpp"
#include "runtime/sdl/sdl_text.hpp"

namespace blokkelo {

// Draws what it is given, art, text and fills, at the display's real pixel size: whether a
// frame is drawn at all is the presenter's choice. It also measures text, with the fonts it
// draws in.
class sdl_renderer final : public frame_renderer {
public:
    // Starts SDL, the window or off-screen display and the renderer; throws std::runtime_error
    // when it cannot.
    explicit sdl_renderer(const sdl_options& options);
    ~sdl_renderer() override;
    sdl_renderer(const sdl_renderer&) = delete;
    sdl_renderer& operator=(const sdl_renderer&) = delete;

    pixel_size output_size() const override;
    void frame_finished(const recorded_frame& frame) override;
    void draw(const recorded_frame& frame) override;
    void show() override;
    bool provisional() const override { return art_.stood_in(); }
    bool waits_for_art(const recorded_frame& frame) override { return ask_for_art(frame); }
    bool save_png(const std::string& path) override;
    // Art that opaque art drawn after it covers is left undrawn (on by itself on a software
    // renderer); the picture is the same either way.
    void hide_covered(bool on) {
        hide_covered_ = on;
        under_ = {};
        last_run_ = {};
    }
    bool hides_covered() const { return hide_covered_; }
    // Pixels of art the last frame drawn left undrawn, for being covered.
    long long covered_pixels() const { return covered_pixels_; }
    // The last frame drawn copied what lies under its darkening from a picture kept of it.
    bool drew_under_layer() const { return drew_under_layer_; }

    void load(const asset_table& assets);
    // Art one tap away is made on the workers, in a window, when they have nothing else to do.
    void prepare_art(const std::vector<int>& sprites) { art_.prepare(sprites, scale(nullptr)); }
    // Display pixels per screen unit in `mapping`; without one (before the first frame), the
    // design screen's fit on the display.
    double scale(const view_mapping* mapping) const;
    double text_width(int font, std::string_view text, double scale);
    double line_height(int font, double scale);
    void set_window_size(int w, int h);
    // Every texture is gone or must go: art and text are rasterised again on their next draw.
    void drop_textures();

    // Null headless.
    SDL_Window* window() const { return window_; }
    // The side in pixels of the icon the window was given, once its first frame was shown; 0
    // before, headless, or when it had none.
    int window_icon_pixels() const { return window_icon_pixels_; }
    // Vsync on a 60 Hz display holds the frame rate by itself; otherwise the pacer sleeps.
    bool vsync_paces() const { return vsync_paces_; }
    long long text_rasterisations() const { return text_.rasterisations(); }
    int cached_text_lines() const { return static_cast<int>(text_.cached_lines()); }
    int sprite_textures(int sprite) const { return art_.live_textures(sprite); }
    std::size_t idle_art_bytes() const { return art_.idle_bytes(); }
    bool art_workers_idle() const { return art_.workers_idle(); }

private:
    void start();
    void start_libraries();
    // The frame's art not made yet at its size goes to the workers, from the last call back;
    // true when some of it would keep the frame waiting.
    bool ask_for_art(const recorded_frame& frame);
    // The display cleared in `backdrop`, or painted from `under`, only where plan_hidden left it
    // seen when `planned`; the calls after drawn inside the view unless `whole_display`.
    void begin_drawing(const view_mapping& m, colour backdrop, bool planned, SDL_Texture* under,
                       bool whole_display);
    void plan_hidden(const recorded_frame& frame, std::size_t first, std::size_t end, double scale);
    void draw_calls(const recorded_frame& frame, std::size_t from, std::size_t end, double scale);
    static std::size_t whole_display_from(const recorded_frame& frame);
    std::size_t still_calls(const recorded_frame& frame, std::size_t first) const;
    // The frame drawn, and the run of its calls that stayed the same, [first, under).
    void remember_drawn(const recorded_frame& frame, std::size_t first, std::size_t under);
    // `backdrop`: the frame's, shaded as drawn.
    std::size_t keep_under_layer(const recorded_frame& frame, std::size_t first, std::size_t under,
                                 colour backdrop, double scale);
    void fill_rect(const view_mapping& m, const draw_call& c, colour paint);
    void end_drawing();
    void whole_display_visible();

    sdl_options options_;
    Uint32 sdl_flags_ = 0;
    bool sdl_started_ = false;
    bool ttf_started_ = false;
    bool img_started_ = false;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    sdl_detail::surface_ptr surface_;  // the headless display
    bool vsync_paces_ = false;
    int window_icon_pixels_ = 0;
#ifndef __EMSCRIPTEN__
    bool icon_tried_ = false;  // the window icon is drawn after the first present
#endif
#if defined(__unix__) && !defined(__EMSCRIPTEN__)
    // Where a start-up benchmark that asked for it hears of the first frame on show; -1: nowhere.
    int first_present_fd_ = -1;
#endif
    bool shown_ = false;  // a frame is on show in the window

    // On a software renderer every pixel of every layer costs: art opaque art drawn later in
    // the frame covers is not drawn (the picture stays the same).
    bool hide_covered_ = false;
    sdl_detail::hidden_tiles hidden_;
    struct planned_call {
        std::size_t begin = 0, end = 0;  // its seen parts in parts_
        bool planned = false;            // false: drawn whole
    };
    std::vector<planned_call> planned_;
    long long covered_pixels_ = 0;
    // What lies under a darkening, drawn once (see keep_under_layer).
    struct under_layer {
        sdl_detail::texture_ptr picture;
        pixel_size size;
        recorded_frame drawn;  // the mapping, backdrop and calls it shows
    } under_;
    recorded_frame last_drawn_;  // the last frame drawn, to find what stays the same
    struct still_run {
        std::size_t first = 0, under = 0;
        friend bool operator==(const still_run&, const still_run&) = default;
    } last_run_;  // the calls of last_drawn_ that stayed the same
    bool drew_under_layer_ = false;
    static constexpr std::size_t min_kept_calls = 8;
    Uint32 display_format_ = SDL_PIXELFORMAT_ARGB8888;
    std::vector<sdl_detail::coverage_span> parts_;
    std::vector<SDL_Rect> seen_;

    sdl_detail::sdl_art art_;
    sdl_detail::sdl_text text_;
    // A window's libraries, loaded while it opens (a headless run loads them as it needs them).
    std::optional<sdl_libraries_ahead> libraries_;
};

}  // namespace blokkelo
