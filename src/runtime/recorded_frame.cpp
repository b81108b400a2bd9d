// Appends draw calls to a recorded frame.
#include "runtime/recorded_frame.hpp"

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

}  // namespace blokkelo
