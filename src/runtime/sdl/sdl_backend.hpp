// The SDL2 backend: the game's frames recorded, presented when they change, drawn by SDL.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "runtime/presenter.hpp"
#include "runtime/recording_backend.hpp"
#include "runtime/sdl/sdl_options.hpp"

namespace blokkelo {

class sdl_renderer;

// The three parts of the draw path put together: the game draws into this recording backend;
// each finished frame goes to the presenter, which has the SDL renderer draw it when it changed
// (in a window) or when a screenshot is taken. Art, fonts and the display size are SDL's.
class sdl_backend final : public recording_backend {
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

    double text_width(int font, std::string_view text) override;
    double line_height(int font) override;

    bool save_png(const std::string& path) override;
    void prepare_art(const std::vector<int>& sprites) override;

    bool headless() const;
    // The window and its drawing, for the window's events and the pacer.
    sdl_renderer& renderer() { return *renderer_; }
    // Which frames are shown; the window's events ask it to redraw.
    presenter& presentation() { return presenter_; }

    // Window frames presented so far, and whether the last frame was: a frame whose draw calls
    // equal those presented last is neither drawn nor presented.
    long long presented_frames() const { return presenter_.presented_frames(); }
    bool presented_last_frame() const { return presenter_.presented_last_frame(); }
    // The next frame is drawn and presented whatever it holds.
    void redraw_next_frame() { presenter_.redraw_next_frame(); }
    // Number of text lines rasterised so far, and lines held in the cache now.
    long long text_rasterisations() const;
    int cached_text_lines() const;
    // Frames of a sprite that are rasterised and held as textures now.
    int sprite_textures(int sprite) const;
    // Bytes of art held rasterised for sprites no frame has drawn for half a second.
    std::size_t idle_art_bytes() const;
    // No art is being made on the worker threads, nor waits for them.
    bool art_workers_idle() const;

private:
    // Display pixels per screen unit that text is measured at: the last frame's.
    double scale() const;

    std::unique_ptr<sdl_renderer> renderer_;
    presenter presenter_;
};

}  // namespace blokkelo
