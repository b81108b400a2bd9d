// Appends draw calls to a recorded frame, and folds its darkenings into the calls under them.
#include "runtime/recorded_frame.hpp"

#include <algorithm>

namespace blokkelo {

void recorded_frame::sprite(int sprite, int frame, double x, double y, double xscale, double yscale,
                            double alpha) {
    calls.push_back(
        {draw_call::type::sprite, sprite, frame, x, y, xscale, yscale, alpha, 1, {}, {}});
}

void recorded_frame::rect(double x1, double y1, double x2, double y2, colour c, double alpha) {
    calls.push_back({draw_call::type::rect, 0, 0, x1, y1, x2, y2, alpha, 1, c, {}});
}

void recorded_frame::text(int font, std::string_view text, double x, double y, colour c,
                          double alpha, double scale) {
    calls.push_back(
        {draw_call::type::text, font, 0, x, y, 0, 0, alpha, scale, c, std::string(text)});
}

void recorded_frame::whole_display() {
    draw_call c;
    c.what = draw_call::type::whole_display;
    calls.push_back(c);
}

void recorded_frame::darken(double x1, double y1, double x2, double y2, colour c, double alpha) {
    calls.push_back({draw_call::type::darken, 0, 0, x1, y1, x2, y2, alpha, 1, c, {}});
}

void fold_darkenings(recorded_frame& frame) {
    auto& calls = frame.calls;
    // From the last call back: each call takes the product of the darkenings laid after it.
    double shade = 1;
    bool folded = false;
    for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
        if (it->what == draw_call::type::darken && it->c == colour{0, 0, 0}) {
            shade *= 1 - std::clamp(it->alpha, 0.0, 1.0);
            folded = true;
            continue;
        }
        it->shade *= shade;
    }
    if (!folded) return;
    frame.backdrop_shade *= shade;
    std::erase_if(calls, [](const draw_call& c) {
        return c.what == draw_call::type::darken && c.c == colour{0, 0, 0};
    });
}

}  // namespace blokkelo
