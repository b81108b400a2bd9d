// One frame's drawing as the game sent it: the view, the backdrop and every draw call in order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/backend.hpp"

namespace blokkelo {

// One draw call as the game made it, in screen units.
struct draw_call {
    // whole_display: from here on the frame's drawing also reaches the bars beside the view.
    enum class type { sprite, rect, text, whole_display } what = type::sprite;
    int id = 0;  // sprite or font
    int frame = 0;
    double x = 0, y = 0, x2 = 0, y2 = 0;  // sprite: x2 and y2 hold the scales
    double alpha = 1;
    double scale = 1;
    colour c{};
    std::string text;

    friend bool operator==(const draw_call&, const draw_call&) = default;
};

// A plain list, so that a pass may rewrite a frame's calls before it is drawn. Drawing it means:
// clear the whole display in `backdrop`, then draw the calls in order through `mapping`, inside
// the view until a whole_display call.
struct recorded_frame {
    view_mapping mapping;
    colour backdrop{0, 0, 0};
    std::vector<draw_call> calls;

    // A new frame; the calls' storage is kept for it.
    void start(const view_mapping& m, colour b) {
        mapping = m;
        backdrop = b;
        calls.clear();
    }
    void sprite(int sprite, int frame, double x, double y, double xscale, double yscale,
                double alpha);
    void rect(double x1, double y1, double x2, double y2, colour c, double alpha);
    void text(int font, std::string_view text, double x, double y, colour c, double alpha,
              double scale);
    void whole_display();

    // The same view, backdrop and calls in the same order: the same picture.
    friend bool operator==(const recorded_frame&, const recorded_frame&) = default;
};

}  // namespace blokkelo
