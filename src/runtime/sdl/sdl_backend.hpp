// The SDL2 platform: a desktop window or an off-screen display, with art, text, input and music.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "runtime/backend.hpp"
#include "runtime/input.hpp"

namespace blokkelo {

struct sdl_options {
    // Headless: no window and no sound; frames are drawn in software into memory.
    bool headless = false;
    int display_w = 1920;  // headless display size in pixels
    int display_h = 1080;
    int window_w = 1824;  // desktop window size
    int window_h = 1026;
    std::string title = "Blokkelo";
    std::string asset_dir = "assets";  // holds sprites/ and fonts/
    std::string music_file;            // empty: no music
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

    void begin_frame(const view_mapping& mapping) override;
    void draw_sprite(int sprite, int frame, double x, double y, double xscale, double yscale,
                     double alpha) override;
    void fill_rect(double x1, double y1, double x2, double y2, colour c, double alpha) override;
    void draw_text_line(int font, std::string_view text, double x, double y, colour c, double alpha,
                        double scale) override;
    void end_frame() override;

    double text_width(int font, std::string_view text) override;
    double line_height(int font) override;

    bool save_png(const std::string& path) override;

    // Hands window events to the game's input; false once the window has been closed.
    // Headless there are no events: always true.
    bool pump(input& in);
    // Starts the music file looping; without a file, headless or without a sound device, nothing.
    void play_music_loop();
    // Holds the desktop game at 60 frames a second; returns at once when headless.
    void wait_for_next_frame();

    bool headless() const;
    // Number of text lines rasterised so far, and lines held in the cache now.
    long long text_rasterisations() const;
    int cached_text_lines() const;

private:
    struct state;
    std::unique_ptr<state> s_;
};

}  // namespace blokkelo
