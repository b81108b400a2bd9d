// Keeps and replays draw calls.
#include "runtime/draw_record.hpp"

#include <string>

namespace blokkelo {

// Recorders append one draw_call each to calls_, and replay hands them to a backend in the same
// order. Kinds share fields: x2 and y2 hold a sprite's scales but a rectangle's second corner, so
// replay must read them as they were stored.
void draw_record::sprite(int sprite, int frame, double x, double y, double xscale, double yscale,
                         double alpha) {
    calls_.push_back(
        {draw_call::type::sprite, sprite, frame, x, y, xscale, yscale, alpha, 1, {}, {}});
}

void draw_record::rect(double x1, double y1, double x2, double y2, colour c, double alpha) {
    calls_.push_back({draw_call::type::rect, 0, 0, x1, y1, x2, y2, alpha, 1, c, {}});
}

void draw_record::text(int font, std::string_view text, double x, double y, colour c, double alpha,
                       double scale) {
    // Copies the text, since the characters behind the caller's view may be gone before replay.
    calls_.push_back(
        {draw_call::type::text, font, 0, x, y, 0, 0, alpha, scale, c, std::string(text)});
}

void draw_record::replay(backend& b, std::size_t first) const {
    // With 5 calls kept, first = 3 draws calls 3 and 4; first = 5 draws none.
    for (std::size_t i = first; i < calls_.size(); ++i) {
        const draw_call& c = calls_[i];
        switch (c.what) {
            case draw_call::type::sprite:
                b.draw_sprite(c.id, c.frame, c.x, c.y, c.x2, c.y2, c.alpha);
                break;
            case draw_call::type::rect:
                b.fill_rect(c.x, c.y, c.x2, c.y2, c.c, c.alpha);
                break;
            case draw_call::type::text:
                b.draw_text_line(c.id, c.text, c.x, c.y, c.c, c.alpha, c.scale);
                break;
            case draw_call::type::whole_display:
                b.draw_over_whole_display();
                break;
        }
    }
}

}  // namespace blokkelo
