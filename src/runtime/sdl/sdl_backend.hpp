// The SDL2 drawing backend: a desktop window or an off-screen display, with art and text.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "runtime/backend.hpp"

namespace blokkelo {

struct sdl_state;

struct sdl_options {
    // Headless: no window; frames are recorded, and drawn in software into memory when a
    // screenshot is taken. In a window, frames are drawn and presented when they change.
    bool headless = false;
    int display_w = 1920;  // headless display size in pixels
    int display_h = 1080;
    int window_w = 1824;  // desktop window size
    int window_h = 1026;
    std::string title = "Blokkelo";
    std::string asset_dir = "assets";  // holds sprites/ and music/
    std::string font_dir;              // holds the Andika fonts; empty: <asset_dir>/fonts
};

class sdl_backend final : public backend {
public:
    // Starts SDL; throws std::runtime_error when no window or renderer can be made.
    explicit sdl_backend(const sdl_options& options);
    ~sdl_backend() override;
    sdl_backend(const sdl_backend&) = delete;
    sdl_backend& operator=(const sdl_backend&) = delete;

    void load(const asset_table& assets) override;

    int display_width() const override;
    int display_height() const override;
    void set_window_size(int w, int h) override;

    void begin_frame(const view_mapping& mapping, colour backdrop) override;
    void draw_sprite(int sprite, int frame, double x, double y, double xscale, double yscale,
                     double alpha) override;
    void fill_rect(double x1, double y1, double x2, double y2, colour c, double alpha) override;
    void draw_text_line(int font, std::string_view text, double x, double y, colour c, double alpha,
                        double scale) override;
    void draw_over_whole_display() override;
    void end_frame() override;

    double text_width(int font, std::string_view text) override;
    double line_height(int font) override;

    bool save_png(const std::string& path) override;

    bool headless() const;
    // Window frames presented so far, and whether the last frame was: a frame whose draw calls
    // equal those presented last is neither drawn nor presented.
    long long presented_frames() const;
    bool presented_last_frame() const;
    // The next frame is drawn and presented whatever it holds.
    void redraw_next_frame();
    // Number of text lines rasterised so far, and lines held in the cache now.
    long long text_rasterisations() const;
    int cached_text_lines() const;
    // Frames of a sprite that are rasterised and held as textures now.
    int sprite_textures(int sprite) const;

    // The SDL side's own state, for the window's events and the pacer. Its type is declared in
    // a header private to runtime/sdl/.
    sdl_state& internals() { return *s_; }

private:
    std::unique_ptr<sdl_state> s_;
};

}  // namespace blokkelo
