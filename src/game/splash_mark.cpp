// Draws each frame of the makers' mark splash as SVG text: six blocks stack into a pyramid.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "game/palette.hpp"
#include "game/splash_art.hpp"
#include "game/splash_style.hpp"
#include "game/svg/document.hpp"
#include "game/svg/format.hpp"
#include "game/svg/outline.hpp"

namespace blokkelo {

namespace {

using splash::edge_of;
using svg::fill;
using svg::mix;
using svg::outline;
using svg::placement;

// Six blocks that drop in one after another and stack into a pyramid; the top one has a face.
struct mark_block {
    double x, y;  // centre once settled
    colour c;
    double drift;  // which side it drops in from, turning as it comes: -1 or 1
};

constexpr double block_size = 196;
constexpr double block_step = block_size + 14;
constexpr double mark_cx = splash_trovik_w / 2;
// The stack stands a little below the middle, so that the picture with the blocks coming in from
// above is centred, and the finished mark with its stars over it is too.
constexpr double mark_cy = splash_trovik_h / 2 + 45;
constexpr double mark_floor = mark_cy + block_step + block_size / 2;
constexpr double drop_from = mark_cy - 345;  // where every block comes into sight

// The outer blocks drop in from nearer the middle, so nothing strays far from the stack.
constexpr std::array<mark_block, 6> mark_blocks{{
    {mark_cx - block_step, mark_cy + block_step, palette::board_blue, 1},
    {mark_cx + block_step, mark_cy + block_step, palette::selection_purple, -1},
    {mark_cx, mark_cy + block_step, palette::menu_green, 1},
    {mark_cx - block_step / 2, mark_cy, palette::toy_orange, -1},
    {mark_cx + block_step / 2, mark_cy, palette::toy_pink, 1},
    {mark_cx, mark_cy - block_step, palette::tutorial_yellow, -1},
}};

// A block is in sight for two frames before it touches down. The first five land one a frame,
// so that no two of them are ever in the air at once near each other; the top one waits a frame
// longer and drops in on its own. A block squashes on the frame it lands, stretches back on the
// next and sits still from the one after.
constexpr int frames_in_the_air = 2;
constexpr int landing_frame(int i) { return i < 5 ? 2 + i : 8; }
constexpr int mark_settled = landing_frame(static_cast<int>(mark_blocks.size()) - 1) + 2;
// The stars pop out over three frames, every other one a frame later, and are still at the end.
static_assert(mark_settled + 3 == splash_trovik_frames - 1, "the stars end on the last frame");

// Where block i is and how it is turned and squashed at a frame; false while out of sight.
bool block_placement(std::size_t i, int frame, placement& p) {
    const mark_block& b = mark_blocks[i];
    const int since = frame - landing_frame(static_cast<int>(i));
    if (since < -frames_in_the_air) return false;
    double x = b.x, y = b.y, angle = 0, sx = 1, sy = 1;
    if (since < 0) {
        // Dropping faster and faster, growing to its size and turning into place.
        const double t =
            static_cast<double>(frames_in_the_air + 1 + since) / (frames_in_the_air + 1);
        y = drop_from + (b.y - drop_from) * std::pow(t, 1.6);
        x = b.x + b.drift * 62 * (1 - t);
        angle = b.drift * 40 * (1 - t);
        sx = sy = 0.8 + 0.2 * t;
    } else if (since == 0) {
        sx = 1.13, sy = 0.85;
    } else if (since == 1) {
        sx = 0.96, sy = 1.05;
    }
    // Squashing keeps the bottom on whatever the block lands on.
    if (since >= 0) y += block_size / 2 * (1 - sy);
    p = placement::at(x, y, angle, sx, sy);
    return true;
}

struct mark_sparkle {
    double x, y, r;
    colour c;
};

constexpr std::array<mark_sparkle, 6> mark_sparkles{{
    {mark_cx - 228, mark_cy - 236, 36, palette::tutorial_yellow},
    {mark_cx + 240, mark_cy - 200, 44, palette::toy_pink},
    {mark_cx - 300, mark_cy - 42, 27, palette::board_blue},
    {mark_cx + 300, mark_cy + 16, 31, palette::menu_green},
    {mark_cx + 138, mark_cy - 372, 22, palette::selection_purple},
    {mark_cx - 122, mark_cy - 384, 17, palette::toy_orange},
}};

// One side, left (side -1) or right (side 1), of the rim between a rounded rectangle and a
// rounded hole in it, reaching a little over the middle. The rim goes in two halves because the
// rasteriser blends every row of a path from its leftmost to its rightmost point: a whole rim
// would blend its hole as well, where the face goes on top anyway.
void rim_side(outline& o, double x, double y, double w, double h, double r, double ix, double iy,
              double ih, double ir, int side) {
    const double mid = x + w / 2;
    // Traced as the left side; the right side is its mirror image.
    const auto mx = [mid, side](double v) { return side < 0 ? v : 2 * mid - v; };
    const double k = r * svg::bezier_arc, ik = ir * svg::bezier_arc;
    const double y1 = y + h, iy1 = iy + ih;
    const double c = mid + 1;
    o.move_to(mx(c), y);
    o.line_to(mx(x + r), y);
    o.curve_to(mx(x + r - k), y, mx(x), y + r - k, mx(x), y + r);
    o.line_to(mx(x), y1 - r);
    o.curve_to(mx(x), y1 - r + k, mx(x + r - k), y1, mx(x + r), y1);
    o.line_to(mx(c), y1);
    o.line_to(mx(c), iy1);
    o.line_to(mx(ix + ir), iy1);
    o.curve_to(mx(ix + ir - ik), iy1, mx(ix), iy1 - ir + ik, mx(ix), iy1 - ir);
    o.line_to(mx(ix), iy + ir);
    o.curve_to(mx(ix), iy + ir - ik, mx(ix + ir - ik), iy, mx(ix + ir), iy);
    o.line_to(mx(c), iy);
    o.close();
}

// The top block's face, in the block's own coordinates: shut, happy eyes while it lands, then
// open and bright.
void draw_face(svg::document& doc, placement p, bool eyes_shut) {
    constexpr colour ink{92, 56, 18};
    outline cheeks(p), eyes(p), glints(p), mouth(p);
    cheeks.ellipse(-62, 26, 17, 11);
    cheeks.ellipse(62, 26, 17, 11);
    for (double side : {-1.0, 1.0}) {
        if (eyes_shut) {
            eyes.move_to(side * 36 - 15, -4);
            eyes.quad_to(side * 36, -24, side * 36 + 15, -4);
        } else {
            eyes.ellipse(side * 36, -8, 13, 18);
            glints.ellipse(side * 36 + 4, -14, 5, 5);
        }
    }
    mouth.move_to(-34, 24);
    mouth.quad_to(0, 60, 34, 24);
    doc.draw(cheeks, fill(mix(mark_blocks.back().c, colour{255, 122, 122}, 0.55)));  // blushing
    if (eyes_shut)
        doc.draw(eyes, svg::stroke(ink, 9));
    else
        doc.draw(eyes, fill(ink));
    doc.draw(glints, fill(palette::white));
    doc.draw(mouth, svg::stroke(ink, 10));
}

// The shadow on the floor, which grows as the stack grows, and little clouds of dust beside a
// block that has just touched down.
void draw_floor(svg::document& doc, int frame) {
    int landed = 0;
    for (std::size_t i = 0; i < mark_blocks.size(); ++i)
        if (frame >= landing_frame(static_cast<int>(i))) ++landed;
    outline shadow;
    shadow.ellipse(mark_cx, mark_floor + 6, 216 + 19 * landed, 24);
    doc.draw(shadow, fill({120, 84, 40}, 0.08 + 0.015 * landed));

    for (std::size_t i = 0; i < mark_blocks.size(); ++i) {
        const int since = frame - landing_frame(static_cast<int>(i));
        if (since != 0 && since != 1) continue;
        const mark_block& b = mark_blocks[i];
        const double bottom = b.y + block_size / 2;
        const double spread = since == 0 ? 0 : 22;
        outline puffs;
        for (double side : {-1.0, 1.0}) {
            const double x = b.x + side * (block_size / 2 + spread * 0.6);
            const double r1 = 17 + spread / 3, r2 = 10 + spread / 4;
            puffs.ellipse(x, bottom - 14, r1, r1);
            puffs.ellipse(x + side * 25, bottom - 7, r2, r2);
        }
        doc.draw(puffs, fill(mix(b.c, palette::white, 0.45), since == 0 ? 0.85 : 0.5));
    }
}

// Each block with all its colours in turn, so a block dropping in passes in front of the ones
// before it.
void draw_blocks(svg::document& doc, int frame) {
    const double h = block_size / 2;
    for (std::size_t i = 0; i < mark_blocks.size(); ++i) {
        placement p;
        if (!block_placement(i, frame, p)) continue;
        const colour c = mark_blocks[i].c;
        outline left_rim(p), right_rim(p), face(p), shade(p), band(p), glint(p);
        // The rim stops a little inside the face's edge, so the face covers its inner edge.
        for (int side : {-1, 1}) {
            rim_side(side < 0 ? left_rim : right_rim, -h, -h, block_size, block_size, 38, -h + 10,
                     -h + 9, block_size - 26, 29, side);
        }
        face.round_rect(-h + 8, -h + 7, block_size - 16, block_size - 22, 31);
        shade.round_rect(-h + 8, h - 42, block_size - 16, 27, 13);
        band.round_rect(-h + 17, -h + 15, block_size - 34, 46, 20);
        glint.ellipse(-h + 33, -h + 33, 8, 8);
        doc.draw(left_rim, fill(edge_of(c)));
        doc.draw(right_rim, fill(edge_of(c)));
        doc.draw(face, fill(c));
        doc.draw(shade, fill(mix(c, edge_of(c), 0.25)));
        doc.draw(band, fill(mix(c, palette::white, 0.34)));
        doc.draw(glint, fill(mix(c, palette::white, 0.82)));
        if (i + 1 == mark_blocks.size()) {
            const int since = frame - landing_frame(static_cast<int>(i));
            draw_face(doc, p, since >= 0 && since < 2);
        }
    }
}

// Once the stack stands, little stars pop out around it, every other one a frame later.
void draw_stars(svg::document& doc, int frame) {
    const int since_settled = frame - mark_settled;
    static constexpr std::array<double, 3> grow{0.5, 1.25, 1.0};
    for (std::size_t k = 0; k < mark_sparkles.size(); ++k) {
        const int step = std::min(since_settled - static_cast<int>(k % 2), 2);
        if (step < 0) continue;
        const mark_sparkle& s = mark_sparkles[k];
        const double r = s.r * grow[static_cast<std::size_t>(step)];
        const double turn = step == 2 ? 0 : 15;
        // Its rim is a slightly bigger star behind it.
        outline rim, star;
        rim.star(s.x, s.y, 4, r * 1.12, r * 0.45, turn);
        star.star(s.x, s.y, 4, r, r * 0.36, turn);
        doc.draw(rim, fill(edge_of(s.c)));
        doc.draw(star, fill(s.c));
    }
}

}  // namespace

std::string splash_trovik_svg(int frame) {
    frame = std::clamp(frame, 0, splash_trovik_frames - 1);
    svg::document doc(splash_trovik_w, splash_trovik_h, "Blokkelo splash: makers' mark");
    draw_floor(doc, frame);
    draw_blocks(doc, frame);
    draw_stars(doc, frame);
    return doc.finish();
}

}  // namespace blokkelo
