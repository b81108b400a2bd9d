// Draws the finished row's tick as SVG text.
#include "game/code_tick.hpp"

#include "game/palette.hpp"
#include "game/svg/document.hpp"
#include "game/svg/outline.hpp"

namespace blokkelo {

namespace {

constexpr colour tick_green{70, 196, 96};
constexpr colour tick_edge{34, 138, 68};
constexpr colour shadow{12, 44, 84};

// The check's three points: the short stroke down to the bend, then the long one up.
svg::outline check(double dx, double dy) {
    svg::outline o(svg::placement::moved(dx, dy));
    o.move_to(20, 49);
    o.line_to(39, 68);
    o.line_to(76, 26);
    return o;
}

}  // namespace

std::string code_tick_svg(int) {
    svg::document doc(code_tick_size, code_tick_size, "Blokkelo sprite: a finished row's tick");
    doc.draw(check(0, 4), svg::stroke(shadow, 34, 0.35));
    doc.draw(check(0, 0), svg::stroke(palette::white, 34));
    doc.draw(check(0, 0), svg::stroke(tick_edge, 24));
    doc.draw(check(0, -1), svg::stroke(tick_green, 17));
    // The shine runs along the top of the long stroke only, clear of its round ends.
    svg::outline shine(svg::placement::moved(0, 0));
    shine.move_to(44, 58);
    shine.line_to(67, 32);
    doc.draw(shine, svg::stroke(palette::white, 4, 0.55));
    return doc.finish();
}

}  // namespace blokkelo
