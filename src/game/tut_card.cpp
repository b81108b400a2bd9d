// Draws the explanation card as SVG text: the card alone, and the card with its lesson laid over.
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <string>
#include <vector>

#include "game/palette.hpp"
#include "game/svg/document.hpp"
#include "game/svg/outline.hpp"
#include "game/tut_art.hpp"
#include "game/tut_art_parts.hpp"

namespace blokkelo {

namespace tut_art {

namespace {

using svg::fill;
using svg::outline;

constexpr colour card_face{27, 80, 158};
constexpr colour code_panel{14, 48, 108};
constexpr colour tray_edge{22, 104, 150};

// A square of side s turned about its centre.
void turned_square(outline& o, double cx, double cy, double s, double degrees) {
    // The corners start as offsets of half a side from the centre and are rotated before the
    // centre is added, so the square turns in place. With y growing downwards, a positive angle
    // turns it clockwise.
    const double a = degrees * std::numbers::pi / 180.0, h = s / 2;
    const double c = std::cos(a), n = std::sin(a);
    const std::array<svg::point2, 4> corner{{{-h, -h}, {h, -h}, {h, h}, {-h, h}}};
    std::vector<svg::point2> turned;
    for (const svg::point2& p : corner)
        turned.push_back({cx + p.x * c - p.y * n, cy + p.x * n + p.y * c});
    o.polygon(turned);
}

// Confetti squares in the four corners, one path for each colour in each corner.
void draw_confetti(svg::document& doc) {
    struct bit {
        double x, y, s, turn;
        colour c;
    };
    constexpr colour green = palette::menu_green, sky = palette::board_blue,
                     sleeve = palette::selection_purple;
    // The order matters: three squares for each corner, top left, top right, bottom left, then
    // bottom right. The loop below finds them as side * 3 + i, so side 2 reads entries 6 to 8.
    constexpr std::array<bit, 12> bits{{
        {-640, -368, 22, 20, green},
        {-598, -392, 14, -25, coral},
        {-652, -318, 12, 35, yellow},
        {640, -368, 22, -20, coral},
        {598, -392, 14, 25, yellow},
        {652, -318, 12, -35, sky},
        {-640, 368, 22, -15, sky},
        {-596, 388, 14, 30, yellow},
        {-652, 318, 12, -30, coral},
        {640, 368, 22, 15, yellow},
        {596, 388, 14, -30, green},
        {652, 318, 12, 30, sleeve},
    }};
    // A colour used in the table must also be listed here, or its squares are never drawn.
    for (const colour c : {green, coral, yellow, sky, sleeve}) {
        for (std::size_t side = 0; side < 4; ++side) {
            outline o(on_card);
            for (std::size_t i = 0; i < 3; ++i) {
                const bit& b = bits[side * 3 + i];
                if (b.c == c) turned_square(o, b.x, b.y, b.s, b.turn);
            }
            doc.draw(o, svg::filled_stroke(c, 6));
        }
    }
}

}  // namespace

void draw_twinkles(svg::document& doc, svg::placement at, const std::vector<twinkle>& ts) {
    // Colours already drawn. Each colour gets its path at its first twinkle, which gathers the
    // later ones too, so paths are painted in order of first appearance; white, yellow, white
    // gives two paths.
    std::vector<colour> done;
    for (const twinkle& t : ts) {
        bool seen = false;
        for (const colour c : done) seen = seen || c == t.c;
        if (seen) continue;
        done.push_back(t.c);
        outline o(at);
        for (const twinkle& u : ts)
            if (u.c == t.c) o.star(u.x, u.y, 4, u.r, u.r * 0.36, 0);
        doc.draw(o, svg::filled_stroke(t.c, 4));
    }
}

// The card itself with its code panel, the row's tray and a few bits of confetti in its corners,
// far from where the game writes.
void draw_card(svg::document& doc) {
    const double x0 = -tut_art_w / 2 + 8, y0 = -tut_art_h / 2 + 8;
    const double w = tut_art_w - 16, h = tut_art_h - 16;
    outline edge(on_card);
    edge.round_rect(x0, y0, w, h, 64);
    doc.draw(edge, fill(card_edge));
    outline face(on_card);
    // The face sits 10 units inside the edge at the sides, 8 at the top and 12 at the foot (410
    // against 422), which leaves a thicker rim below.
    face.round_rect(x0 + 10, y0 + 8, w - 20, h - 20, 56);
    doc.draw(face, fill(card_face));
    outline top_light(on_card);
    top_light.round_rect(x0 + 44, y0 + 18, w - 88, 20, 10);
    doc.draw(top_light, fill(palette::white, 0.14));

    outline panel(on_card);
    // Reaches 40 units past the first and last digit centres, here from -712 to -408. The tray
    // starts at -398, so one more group in the code, 56 units wider, would run the panel into it.
    panel.round_rect(digit_x(0) - 40, tray_y0, digit_x(code.size() - 1) - digit_x(0) + 80, tray_h,
                     30);
    doc.draw(panel, fill(code_panel));
    outline tray_rim(on_card);
    tray_rim.round_rect(tray_x0, tray_y0, tray_x1 - tray_x0, tray_h, 30);
    doc.draw(tray_rim, fill(tray_edge));
    outline tray(on_card);
    // Inset 6 units at the sides, 5 at the top and 7 at the foot, so this rim is heavier below as
    // well.
    tray.round_rect(tray_x0 + 6, tray_y0 + 5, tray_x1 - tray_x0 - 12, tray_h - 12, 25);
    doc.draw(tray, fill(palette::tray_blue));

    draw_confetti(doc);
    draw_twinkles(doc, on_card,
                  {{-600, -330, 12, palette::white},
                   {606, -326, 11, palette::white},
                   {-604, 330, 10, palette::white},
                   {604, 326, 12, palette::white}});
}

}  // namespace tut_art

// The frame is ignored, as nothing on the bare card moves.
std::string tut_card_svg(int) {
    svg::document doc(tut_art_w, tut_art_h,
                      "Blokkelo explanation card: the card with the code panel and the row's tray");
    tut_art::draw_card(doc);
    return doc.finish();
}

std::string tut_art_svg(int frame) {
    using tut_art::in_lesson, tut_art::on_card;
    svg::document doc(tut_art_w, tut_art_h,
                      "Blokkelo explanation card: a row filled in from its code");
    tut_art::draw_card(doc);
    // Drawn after the card so that the lesson lies on top. The shift of (80, 460) lines up the two
    // centres: the row, 150 below the card's centre, is at 120 in the strip and lands at 580,
    // which is 430 + 150. The frame is clamped inside tut_lesson_svg.
    doc.overlay(tut_lesson_svg(frame), on_card.x - in_lesson.x, on_card.y - in_lesson.y);
    return doc.finish();
}

}  // namespace blokkelo
