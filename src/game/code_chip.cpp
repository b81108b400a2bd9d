// Draws the code's chips as SVG text, in the colours of a coloured square.
#include "game/code_chip.hpp"

#include <algorithm>

#include "game/palette.hpp"
#include "game/svg/document.hpp"
#include "game/svg/outline.hpp"

namespace blokkelo {

namespace {

// One chip for digits of `em` units, centred in a picture as large as the two-digit chip. Like
// the coloured square: a coral edge round a face, here a deep one so the count on it stands out,
// and the square's little round shine in its top left corner.
std::string chip_svg(double em, int frame) {
    const int digits = frame == 0 ? 1 : 2;
    const double pw = code_chip_width(em, 2);
    const double ph = code_chip_height(em);
    const double w = code_chip_width(em, digits);
    const double edge = std::max(1.2, 0.045 * em);
    const double radius = 0.2 * em;
    const double left = (pw - w) / 2;
    svg::document doc(pw, ph, "Blokkelo sprite: the chip beneath a coloured count");
    svg::outline outer;
    outer.round_rect(left, 0, w, ph, radius);
    doc.draw(outer, svg::fill(palette::chip_edge));
    svg::outline face;
    face.round_rect(left + edge, edge, w - 2 * edge, ph - 2 * edge, std::max(1.0, radius - edge));
    doc.draw(face, svg::fill(palette::chip_face));
    svg::outline shine;
    const double r = 0.055 * em;
    shine.ellipse(left + edge + 1.6 * r, edge + 1.6 * r, r, r);
    doc.draw(shine, svg::fill(palette::white, 0.7));
    return doc.finish();
}

}  // namespace

std::string line_code_chip_svg(int frame) { return chip_svg(line_code_em, frame); }
std::string tut_code_chip_svg(int frame) { return chip_svg(tut_code_em, frame); }

}  // namespace blokkelo
