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
    // darken: a fill over the whole display (x, y to x2, y2) laid over everything drawn before
    // it; a black one is folded into the calls before it when the frame is finished.
    enum class type { sprite, rect, text, whole_display, darken } what = type::sprite;
    int id = 0;  // sprite or font
    int frame = 0;
    double x = 0, y = 0, x2 = 0, y2 = 0;  // sprite: x2 and y2 hold the scales
    double alpha = 1;
    double scale = 1;
    colour c{};
    std::string text;
    // What the call paints is multiplied by this: 1 as drawn, less where a black darkening laid
    // over it later in the frame was folded into it.
    double shade = 1;

    friend bool operator==(const draw_call&, const draw_call&) = default;
};

// A plain list, so that a pass may rewrite a frame's calls before it is drawn. Drawing it means:
// clear the whole display in `backdrop` (times `backdrop_shade`), then draw the calls in order
// through `mapping`, inside the view until a whole_display call.
struct recorded_frame {
    view_mapping mapping;
    colour backdrop{0, 0, 0};
    double backdrop_shade = 1;
    std::vector<draw_call> calls;

    // A new frame; the calls' storage is kept for it.
    void start(const view_mapping& m, colour b) {
        mapping = m;
        backdrop = b;
        backdrop_shade = 1;
        calls.clear();
    }
    void sprite(int sprite, int frame, double x, double y, double xscale, double yscale,
                double alpha);
    void rect(double x1, double y1, double x2, double y2, colour c, double alpha);
    void text(int font, std::string_view text, double x, double y, colour c, double alpha,
              double scale);
    void whole_display();
    void darken(double x1, double y1, double x2, double y2, colour c, double alpha);

    // The same view, backdrop and calls in the same order: the same picture.
    friend bool operator==(const recorded_frame&, const recorded_frame&) = default;
};

// A black darkening over the whole display multiplies every pixel under it by (1 - alpha). On a
// frame that starts with an opaque clear that is the same picture as drawing everything under it
// with its colour multiplied by (1 - alpha), which costs nothing, where blending a fill over the
// display costs more than the rest of the frame. Every blend the renderer makes is linear in the
// colours it mixes, so the factor carries through partly covered art and translucent fills alike.
// Black darkenings leave the list, their factors in the shades of the calls before them and of
// the backdrop; a darkening of another colour stays a fill (shaded by those after it).
void fold_darkenings(recorded_frame& frame);

}  // namespace blokkelo
