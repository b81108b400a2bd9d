// The seam between the runtime and a platform: drawing, text metrics, display size and images.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/assets.hpp"
#include "runtime/geometry.hpp"

namespace blokkelo {

// How design units reach display pixels this frame: the camera rectangle is scaled uniformly
// to fill the display and centred, letterboxed where the shapes differ.
struct view_mapping {
    rect camera;
    double scale = 1;     // display pixels per screen unit
    double offset_x = 0;  // display pixel of the camera's left edge
    double offset_y = 0;

    static view_mapping fit(const rect& camera, int display_w, int display_h);
    friend bool operator==(const view_mapping&, const view_mapping&) = default;
    double to_display_x(double x) const { return offset_x + (x - camera.x) * scale; }
    double to_display_y(double y) const { return offset_y + (y - camera.y) * scale; }
    double to_screen_x(double px) const { return camera.x + (px - offset_x) / scale; }
    double to_screen_y(double py) const { return camera.y + (py - offset_y) / scale; }
};

class backend {
public:
    virtual ~backend() = default;

    // Called once before the first frame with the game's art.
    virtual void load(const asset_table& assets) = 0;

    virtual int display_width() const = 0;
    virtual int display_height() const = 0;
    // Desktop platforms size their window; elsewhere the display is what it is.
    virtual void set_window_size(int /*w*/, int /*h*/) {}

    // One drawn frame: begin, any number of draws in screen units, end. The whole display is
    // first cleared in `backdrop`, so where the view leaves a bar it shows the screen's colour.
    virtual void begin_frame(const view_mapping& mapping, colour backdrop) = 0;
    virtual void draw_sprite(int sprite, int frame, double x, double y, double xscale,
                             double yscale, double alpha) = 0;
    virtual void fill_rect(double x1, double y1, double x2, double y2, colour c, double alpha) = 0;
    // One line of text with its top-left corner at (x, y), enlarged by scale.
    virtual void draw_text_line(int font, std::string_view text, double x, double y, colour c,
                                double alpha, double scale) = 0;
    // From here to the end of the frame drawing reaches the whole display, the bars beside the
    // view included: for what a platform lays over the game, such as a banner.
    virtual void draw_over_whole_display() {}
    // A fill over the whole display (x1, y1 to x2, y2 in screen units) that darkens everything
    // drawn before it in the frame. A backend may fold a black one into what lies under it
    // instead of blending it; the picture is the same.
    virtual void darken_whole_display(double x1, double y1, double x2, double y2, colour c,
                                      double alpha) {
        fill_rect(x1, y1, x2, y2, c, alpha);
    }
    virtual void end_frame() = 0;
    // The art of what is one tap away from the screen now on show: a backend may make it ready
    // in the background, so that the first frame that draws it does not wait. Replaces the
    // list before.
    virtual void prepare_art(const std::vector<int>& /*sprites*/) {}

    // Width of one line of text at scale 1, and the font's line spacing, in screen units.
    virtual double text_width(int font, std::string_view text) = 0;
    virtual double line_height(int font) = 0;

    // Saves the last drawn frame; false when it could not be written.
    virtual bool save_png(const std::string& path) = 0;
};

}  // namespace blokkelo
