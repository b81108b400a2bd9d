// The game's fonts through SDL_ttf, with measured widths and rendered lines kept (private).
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/assets.hpp"
#include "runtime/backend.hpp"
#include "runtime/sdl/sdl_handles.hpp"
#include "runtime/sdl/sdl_prefetch.hpp"

namespace blokkelo::sdl_detail {

// A font is opened at the pixel size the display scale gives it, and opened again at a new size
// when the scale changes. Each line of text is rendered once, white, into a texture that every
// draw tints and stretches; lines no frame has shown for a while leave the cache.
class sdl_text {
public:
    void load(const std::vector<font_def>& fonts, std::string font_dir);
    // Closes every font: before TTF_Quit.
    void close();

    double width(int font, std::string_view text, double scale);
    double line_height(int font, double scale);

    // Around every frame of the game, drawn or only recorded: the frame's lines are marked used,
    // and lines no frame has shown for a while are let go.
    void begin_frame() { ++frame_; }
    void mark_used(int font, std::string_view text);
    void end_frame();
    void draw(SDL_Renderer* renderer, const view_mapping& mapping, double scale, int font,
              std::string_view text, double x, double y, colour c, double alpha, double extra);

    void drop_textures();
    long long rasterisations() const { return rasterised_; }
    std::size_t cached_lines() const;

private:
    struct text_line {
        texture_ptr texture;
        int w = 0;
        int h = 0;
        std::vector<coverage_span> spans;  // where the line has ink
        long long last_used = 0;
    };
    struct font_slot {
        font_def def;
        font_ptr font;
        int pixels = 0;  // the size the font is open at
        bool failed = false;
        text_map<double> widths;    // pixel widths at the current size
        text_map<text_line> lines;  // white lines at the current size
    };

    font_slot* at_scale(int font, double scale);
    static int spacing_pixels(const font_slot& f);
    static int pixel_width(font_slot& f, const std::string& text);

    std::vector<font_slot> fonts_;
    std::string dir_;
    std::set<int> reported_;
    long long frame_ = 0;
    long long rasterised_ = 0;
};

}  // namespace blokkelo::sdl_detail
