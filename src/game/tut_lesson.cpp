// Draws each frame of the explanation card's picture lesson as SVG text: one row from its code.
#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "game/palette.hpp"
#include "game/svg/document.hpp"
#include "game/svg/outline.hpp"
#include "game/tut_art.hpp"
#include "game/tut_art_parts.hpp"

namespace blokkelo {

namespace {

using namespace tut_art;
using svg::fill;
using svg::outline;

// Everything in the lesson is drawn in the strip's units, from the card's centre.
class shape : public outline {
public:
    shape() : outline(in_lesson) {}
};

// The lesson's ellipses leave a whole unit each side of their top for the closing line.
constexpr double sliver = 1;

constexpr colour white = palette::white;
// The squares wear the board's cells' colours: a blank one white, deepening a touch to its foot,
// in a soft blue rim; a coloured one coral, deepening to its foot, in a dark coral rim.
constexpr colour blank_foot{234, 244, 250};
constexpr colour star_edge{232, 144, 12};
constexpr colour brown{90, 52, 20};
constexpr colour skin{255, 214, 178};
constexpr colour skin_edge{176, 104, 64};

constexpr int cells_in_code() {
    int n = 0;
    for (const group& g : code) n += g.count;
    return n;
}
static_assert(cells_in_code() == row_cells, "the code describes the whole row");

constexpr int first_cell(std::size_t g) {
    int n = 0;
    for (std::size_t i = 0; i < g; ++i) n += code[i].count;
    return n;
}

// The lesson goes number by number: a number lights up with its squares, then the hand hops over
// blank squares all in one go or taps coloured squares one a frame.
enum class action { light, hop, tap };

struct step {
    action what;
    std::size_t group;
    int cell;  // the square tapped, or the last one hopped to
};

std::vector<step> lesson_steps() {
    std::vector<step> steps;
    for (std::size_t g = 0; g < code.size(); ++g) {
        const int first = first_cell(g);
        steps.push_back({action::light, g, first});
        if (code[g].coloured) {
            for (int c = first; c < first + code[g].count; ++c)
                steps.push_back({action::tap, g, c});
        } else {
            steps.push_back({action::hop, g, first + code[g].count - 1});
        }
    }
    return steps;
}

constexpr int lesson_steps_count() {
    int n = 0;
    for (const group& g : code) n += 1 + (g.coloured ? g.count : 1);
    return n;
}
// Frame 0 shows the code and the empty row, then one step a frame, then two frames of the
// finished row.
constexpr int finished_frame = lesson_steps_count() + 1;
static_assert(finished_frame + 2 == tut_art_frames, "two finished frames end the lesson");

// A hand pointing down with its fingertip at (fx, fy): a sleeve, a fist and the pointing finger.
void draw_hand(svg::document& doc, double fx, double fy, bool tapping) {
    shape body;
    body.round_rect(fx - 9, fy - 46, 18, 46, 9);
    body.round_rect(fx - 14, fy - 64, 42, 36, 14);
    body.ellipse(fx - 15, fy - 40, 8, 11, sliver);
    shape cuff;
    cuff.round_rect(fx - 16, fy - 80, 46, 18, 7);
    shape all = body;
    all.round_rect(fx - 16, fy - 80, 46, 18, 7);
    doc.draw(all, svg::filled_stroke(skin_edge, 10));
    doc.draw(body, fill(skin));
    doc.draw(cuff, fill(palette::selection_purple));
    shape folds;
    folds.move_to(fx + 6, fy - 58);
    folds.line_to(fx + 6, fy - 48);
    folds.move_to(fx + 16, fy - 58);
    folds.line_to(fx + 16, fy - 47);
    doc.draw(folds, svg::stroke(skin_edge, 4));
    shape shine;
    shine.round_rect(fx - 6, fy - 60, 22, 7, 3);
    doc.draw(shine, fill(white, 0.5));
    if (tapping) {
        shape ripple;
        ripple.move_to(fx - 16, fy - 4);
        ripple.line_to(fx - 28, fy - 10);
        ripple.move_to(fx + 16, fy - 4);
        ripple.line_to(fx + 28, fy - 10);
        ripple.move_to(fx - 14, fy + 10);
        ripple.line_to(fx - 26, fy + 14);
        ripple.move_to(fx + 14, fy + 10);
        ripple.line_to(fx + 26, fy + 14);
        doc.draw(ripple, svg::stroke(white, 5));
    }
}

// The smiling star the finished row earns, grown to a share of its size.
void draw_star(svg::document& doc, double cx, double cy, double size, double turn) {
    const double r = 62 * size;
    shape shadow;
    shadow.star(cx, cy + 7, 5, r, r * 0.52, turn);
    doc.draw(shadow, svg::filled_stroke(card_edge, 12 * size, 0.5));
    shape face;
    face.star(cx, cy, 5, r, r * 0.52, turn);
    doc.draw(face, svg::filled_stroke(star_edge, 12 * size));
    doc.draw(face, fill({255, 209, 42}));
    shape glint;
    glint.star(cx - 3 * size, cy - 6 * size, 5, r * 0.6, r * 0.3, turn);
    doc.draw(glint, fill(white, 0.3));
    shape eyes;
    eyes.ellipse(cx - 11 * size, cy - 4 * size, 5 * size, 8 * size, sliver);
    eyes.ellipse(cx + 11 * size, cy - 4 * size, 5 * size, 8 * size, sliver);
    doc.draw(eyes, fill(brown));
    shape cheeks;
    cheeks.ellipse(cx - 23 * size, cy + 10 * size, 7 * size, 5 * size, sliver);
    cheeks.ellipse(cx + 23 * size, cy + 10 * size, 7 * size, 5 * size, sliver);
    doc.draw(cheeks, fill(coral, 0.55));
    shape smile;
    smile.move_to(cx - 13 * size, cy + 10 * size);
    smile.quad_to(cx, cy + 24 * size, cx + 13 * size, cy + 10 * size);
    doc.draw(smile, svg::stroke(brown, 6 * size));
}

// The step a frame shows, or nothing on the first frame and the finished ones.
const step* step_at(const std::vector<step>& steps, int frame) {
    return (frame >= 1 && frame < finished_frame) ? &steps[static_cast<std::size_t>(frame - 1)]
                                                  : nullptr;
}

}  // namespace

std::vector<tut_lesson_count> tut_lesson_counts(int frame) {
    frame = std::clamp(frame, 0, tut_art_frames - 1);
    const std::vector<step> steps = lesson_steps();
    const step* now = step_at(steps, frame);
    std::vector<tut_lesson_count> counts;
    for (std::size_t g = 0; g < code.size(); ++g) {
        const double em = (now && now->group == g) ? count_em * at_work : count_em;
        counts.push_back({code[g].count, code[g].coloured, digit_x(g), row_y - tut_lesson_dy, em});
    }
    return counts;
}

int tut_art_coloured_total() {
    int n = 0;
    for (const group& g : code) n += g.coloured ? g.count : 0;
    return n;
}

int tut_art_filled(int frame) {
    frame = std::clamp(frame, 0, tut_art_frames - 1);
    const std::vector<step> steps = lesson_steps();
    int n = 0;
    for (int f = 1; f <= frame && f <= static_cast<int>(steps.size()); ++f)
        n += steps[static_cast<std::size_t>(f - 1)].what == action::tap ? 1 : 0;
    return n;
}

std::string tut_lesson_svg(int frame) {
    frame = std::clamp(frame, 0, tut_art_frames - 1);
    const std::vector<step> steps = lesson_steps();
    const bool finished = frame >= finished_frame;
    const step* now = step_at(steps, frame);

    // What each square shows by now: 0 untouched, 1 hopped over, 2 coloured.
    std::array<int, row_cells> cells{};
    double hand_x = cell_x(0) - cell_step;  // the hand waits by the code until it starts
    for (int f = 1; f <= frame && f <= static_cast<int>(steps.size()); ++f) {
        const step& s = steps[static_cast<std::size_t>(f - 1)];
        const int first = first_cell(s.group);
        if (s.what == action::tap) cells[static_cast<std::size_t>(s.cell)] = 2;
        if (s.what == action::hop)
            for (int c = first; c <= s.cell; ++c) cells[static_cast<std::size_t>(c)] = 1;
        if (s.what != action::light) hand_x = cell_x(s.cell);
    }

    svg::document doc(tut_lesson_w, tut_lesson_h,
                      "Blokkelo explanation card: a row filled in from its code, one step");

    // The number at work and its squares glow in its colour. The number's own glow is as large
    // as the chip its digits stand on while they are at work (the game draws the numbers and
    // their chips over the strip), and keeps clear of the digits beside it.
    if (now) {
        const group& g = code[now->group];
        const colour c = g.coloured ? yellow : white;
        const double gx0 = cell_x(first_cell(now->group)) - cell_size / 2 - 4;
        const double gx1 = cell_x(first_cell(now->group) + g.count - 1) + cell_size / 2 + 4;
        shape glow;
        glow.round_rect(gx0, row_y - 39, gx1 - gx0, 78, 18);
        glow.round_rect(digit_x(now->group) - 31, row_y - 41, 62, 82, 18);
        doc.draw(glow, fill(c, 0.3));
        shape ring;
        ring.round_rect(gx0, row_y - 39, gx1 - gx0, 78, 18);
        ring.round_rect(digit_x(now->group) - 31, row_y - 41, 62, 82, 18);
        doc.draw(ring, svg::stroke(c, 6));
    }

    // The squares, as on the board: a rim, a face deepening to its foot, a light top and, on a
    // coloured one, a glint.
    shape rims[2], faces[2], feet[2], lights[2], dots, glints;
    for (int i = 0; i < row_cells; ++i) {
        const double x = cell_x(i);
        const int k = cells[static_cast<std::size_t>(i)] == 2 ? 1 : 0;
        rims[k].round_rect(x - 35, row_y - 35, 70, 70, 14);
        faces[k].corner_rect(x - 30, row_y - 31, 60, 34, {10, 10, 0, 0});
        feet[k].corner_rect(x - 30, row_y + 3, 60, 24, {0, 0, 10, 10});
        lights[k].round_rect(x - 26, row_y - 27, 52, 17, 7);
        if (k == 1) glints.ellipse(x - 20, row_y - 21, 4, 4, sliver);
        if (cells[static_cast<std::size_t>(i)] == 1) dots.ellipse(x, row_y + 5, 7, 7, sliver);
    }
    doc.draw(rims[0], fill(palette::cell_rim));
    doc.draw(rims[1], fill(palette::coloured_rim));
    doc.draw(faces[0], fill(white));
    doc.draw(faces[1], fill(palette::coloured_face));
    doc.draw(feet[0], fill(blank_foot));
    doc.draw(feet[1], fill(palette::coloured_deep));
    doc.draw(lights[0], fill(white, 0.9));
    doc.draw(lights[1], fill(white, 0.28));
    doc.draw(glints, fill(white, 0.75));
    doc.draw(dots, fill(palette::cell_rim));

    if (now) {
        // Hops from where the hand was over every blank square it leaves.
        if (now->what == action::hop) {
            const int first = first_cell(now->group);
            shape hops;
            double from = first == 0 ? cell_x(0) - cell_step : cell_x(first - 1);
            for (int c = first; c <= now->cell; ++c) {
                hops.move_to(from, row_y - 42);
                hops.quad_to((from + cell_x(c)) / 2, row_y - 108, cell_x(c), row_y - 42);
                from = cell_x(c);
            }
            doc.draw(hops, svg::stroke(white, 5, 0.8));
        }
        const bool tapping = now->what == action::tap;
        draw_hand(doc, hand_x, tapping ? row_y - 22 : row_y - 32, tapping);
    }

    if (finished) {
        const bool last = frame == tut_art_frames - 1;
        shape done_ring;
        done_ring.round_rect(tray_x0 - 6, tray_y0 - 6, tray_x1 - tray_x0 + 12, tray_h + 12, 36);
        doc.draw(done_ring, svg::stroke(white, 6, last ? 0.9 : 0.6));
        draw_star(doc, star_x, row_y, last ? 1.0 : 0.78, last ? 8 : -10);
        if (last) {
            draw_twinkles(doc, in_lesson,
                          {{-230, 78, 16, white},
                           {40, 70, 13, yellow},
                           {300, 80, 17, white},
                           {520, 70, 12, yellow},
                           {680 - 30, 212, 10, white}});
        } else {
            draw_twinkles(doc, in_lesson,
                          {{-120, 80, 11, yellow}, {180, 76, 12, white}, {540, 84, 9, white}});
        }
    }
    return doc.finish();
}

}  // namespace blokkelo
