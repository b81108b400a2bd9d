// Draws the selection screen's puzzle tiles as SVG text, straight from the puzzle catalogue.
#include "puzzle/tile_art.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "game/palette.hpp"
#include "game/svg/document.hpp"
#include "game/svg/outline.hpp"
#include "puzzle/catalogue.hpp"

namespace blokkelo {

namespace {

// Each tile is rasterised once, at the size it is shown, so it is drawn to be quick to rasterise.
// The rasteriser blends every row of every path from the path's leftmost to its rightmost point,
// and each path costs a little more besides. So every point is a whole unit, no step of an
// outline goes nowhere, big surfaces go in pieces that leave out what lies on top of them, and
// thin details go in paths of their own rather than as a second whole layer.

using svg::fill;
using svg::outline;

// The little board copies the colours of the real one, so a child sees the picture they will make.
constexpr colour tray_face = palette::tray_blue;
constexpr colour blank_edge = palette::cell_rim;
constexpr colour blank_face = palette::white;
constexpr colour coloured_face = palette::coloured_face;
constexpr colour coloured_deep = palette::coloured_deep;
constexpr colour coloured_edge = palette::coloured_rim;
constexpr colour white = palette::white;

constexpr colour card_shadow{58, 23, 72};
constexpr colour card_edge = tile_card_edge;
constexpr colour card_paper = tile_card_paper;
constexpr colour number_ink{74, 31, 92};

// The number tabs take turns in three bright colours, so neighbouring tiles are told apart.
struct tab_colours {
    colour face, edge;
};
constexpr std::array<tab_colours, 3> tab_palette{{
    {{255, 201, 60}, {217, 150, 26}},   // sunny yellow
    {{95, 216, 154}, {47, 163, 107}},   // mint green
    {{255, 143, 184}, {217, 86, 138}},  // candy pink
}};

// The card, the tab standing over its top edge with the number, and the small board on the card.
struct box {
    int x, y, w, h, r;
    int right() const { return x + w; }
    int bottom() const { return y + h; }
};
constexpr box card{8, 50, 504, 362, 44};
constexpr box card_face{card.x + 8, card.y + 7, card.w - 16, card.h - 19, 36};
constexpr int tab_y = 0, tab_h = 104, tab_r = 32;
constexpr int cell_size = tile_cell_step - 3;
constexpr int cell_cut = 3;  // the cut-off corners of a cell
constexpr int tray_pad = 10;
constexpr int grid_w = board_columns * tile_cell_step - 3;
constexpr int grid_h = board_rows * tile_cell_step - 3;
constexpr box tray{tile_grid_x - tray_pad, tile_grid_y - tray_pad, grid_w + 2 * tray_pad,
                   grid_h + 2 * tray_pad, 16};
constexpr int shadow_drop = 6;
constexpr int overlap = 4;  // how far pieces of one surface reach under each other

// The digits are thick rounded strokes, written in a 40 by 68 box and drawn a little smaller, the
// stroke reaching half its width beyond the box: a digit stands glyph_h + number_stroke, 76 units,
// tall.
constexpr double box_w = 40, box_h = 68;
constexpr double glyph_scale = 0.88;
constexpr double glyph_w = box_w * glyph_scale, glyph_h = box_h * glyph_scale;
constexpr double number_stroke = 16;
constexpr double glyph_gap = 16;  // between the strokes of two digits

// The top of a rounded rectangle down to y1, flat at the bottom, traced clockwise.
void top_cap(outline& o, double x, double y, double w, double r, double y1) {
    const double k = r * svg::bezier_arc;
    const double x1 = x + w;
    o.move_to(x1 - r, y);
    o.curve_to(x1 - r + k, y, x1, y + r - k, x1, y + r);
    o.line_to(x1, y1);
    o.line_to(x, y1);
    o.line_to(x, y + r);
    o.curve_to(x, y + r - k, x + r - k, y, x + r, y);
    o.close();
}

// The bottom of a rounded rectangle from y0 down, flat at the top, traced clockwise.
void bottom_cap(outline& o, double x, double y0, double w, double r, double y1) {
    const double k = r * svg::bezier_arc;
    const double x1 = x + w;
    o.move_to(x1, y0);
    o.line_to(x1, y1 - r);
    o.curve_to(x1, y1 - r + k, x1 - r + k, y1, x1 - r, y1);
    o.line_to(x + r, y1);
    o.curve_to(x + r - k, y1, x, y1 - r + k, x, y1 - r);
    o.line_to(x, y0);
    o.close();
}

// A cell: a square with its corners cut off c units along each side, clockwise. Drawn small it
// looks as round as a rounded one, and it is quicker to rasterise than a curve.
void octagon(outline& o, double x, double y, double size, double c) {
    const double x1 = x + size, y1 = y + size;
    o.polygon({{x1 - c, y},
               {x1, y + c},
               {x1, y1 - c},
               {x1 - c, y1},
               {x + c, y1},
               {x, y1 - c},
               {x, y + c},
               {x + c, y}});
}

// The bottom h units of a cell drawn by octagon(), its cut corners included.
void cell_lip(outline& o, double x, double y, double size, double c, double h) {
    const double x1 = x + size, y1 = y + size;
    o.polygon({{x1, y1 - h}, {x1, y1 - c}, {x1 - c, y1}, {x + c, y1}, {x, y1 - c}, {x, y1 - h}});
}

// One digit as strokes in its glyph_w by glyph_h box: friendly rounded shapes, with a little flag
// and foot on the one so it is never read as a stick.
void draw_digit(outline& o, int digit) {
    // The nine is the six turned upside down.
    const bool turned = digit == 9;
    const auto m = [&](char c, double x, double y) {
        if (turned) x = box_w - x, y = box_h - y;
        if (c == 'M')
            o.move_to(x, y);
        else
            o.line_to(x, y);
    };
    const auto c = [&](double ax, double ay, double bx, double by, double x, double y) {
        if (turned)
            o.curve_to(box_w - ax, box_h - ay, box_w - bx, box_h - by, box_w - x, box_h - y);
        else
            o.curve_to(ax, ay, bx, by, x, y);
    };
    switch (digit) {
        case 0:
            o.ring(20, 34, 20, 34);
            break;
        case 1:
            m('M', 5, 14);
            m('L', 22, 0);
            m('L', 22, 68);
            m('M', 8, 68);
            m('L', 36, 68);
            break;
        case 2:
            m('M', 2, 15);
            c(5, -4, 39, -4, 38, 18);
            c(37, 32, 18, 46, 2, 68);
            m('L', 40, 68);
            break;
        case 3:
            m('M', 3, 8);
            c(14, -4, 38, -1, 37, 16);
            c(36, 27, 27, 31, 17, 31);
            c(29, 31, 40, 38, 40, 50);
            c(40, 72, 8, 73, 1, 59);
            break;
        case 4:
            m('M', 30, 68);
            m('L', 30, 0);
            m('L', 0, 46);
            m('L', 40, 46);
            break;
        case 5:
            m('M', 37, 0);
            m('L', 6, 0);
            m('L', 4, 29);
            c(14, 22, 40, 21, 40, 45);
            c(40, 71, 8, 72, 1, 59);
            break;
        case 6:
        case 9:
            m('M', 34, 1);
            c(12, 1, 0, 20, 0, 44);
            c(0, 60, 9, 68, 20, 68);
            c(32, 68, 40, 59, 40, 47);
            c(40, 34, 31, 27, 20, 27);
            c(10, 27, 2, 34, 0, 42);
            break;
        case 7:
            m('M', 0, 0);
            m('L', 40, 0);
            c(28, 18, 18, 40, 14, 68);
            break;
        case 8:
            o.ring(20, 16, 15, 16);
            o.ring(20, 50, 19, 18);
            break;
        default:
            break;
    }
}

// The card: a soft shadow under it, its darker rim, its face and a light strip along its top. The
// rasteriser blends every row of a path from its leftmost to its rightmost point, so rim and face
// are laid in pieces that leave out the board, which covers the middle.
void draw_card(svg::document& doc) {
    // Only the bottom of the shadow shows, below the card: a strip and two corners.
    {
        const int drop_bottom = card.bottom() + shadow_drop;
        const int corner = card.r + overlap;
        outline strip, left_corner, right_corner;
        // The pieces do not overlap, or the shadow would be darker where they do.
        strip.rect(card.x + corner, card.bottom() - overlap, card.w - 2 * corner,
                   shadow_drop + overlap);
        left_corner.corner_rect(card.x, drop_bottom - corner, corner, corner,
                                {0, 0, 0, double(card.r)});
        right_corner.corner_rect(card.right() - corner, drop_bottom - corner, corner, corner,
                                 {0, 0, double(card.r), 0});
        for (const outline* o : {&strip, &left_corner, &right_corner})
            doc.draw(*o, fill(card_shadow, 0.3));
    }

    // The rim: four corners, the top and bottom edges between them and the two sides, each
    // reaching a little under the face.
    const double corner = card.r + overlap;
    const double r = card.r;
    const double top_h = card_face.y - card.y + overlap;
    const double bottom_h = card.bottom() - card_face.bottom() + overlap;
    outline pieces[8];
    pieces[0].corner_rect(card.x, card.y, corner, corner, {r, 0, 0, 0});
    pieces[1].corner_rect(card.right() - corner, card.y, corner, corner, {0, r, 0, 0});
    pieces[2].corner_rect(card.x, card.bottom() - corner, corner, corner, {0, 0, 0, r});
    pieces[3].corner_rect(card.right() - corner, card.bottom() - corner, corner, corner,
                          {0, 0, r, 0});
    pieces[4].rect(card.x + r, card.y, card.w - 2 * r, top_h);
    pieces[5].rect(card.x + r, card.bottom() - bottom_h, card.w - 2 * r, bottom_h);
    pieces[6].rect(card.x, card.y + r, card_face.x - card.x + overlap, card.h - 2 * r);
    pieces[7].rect(card_face.right() - overlap, card.y + r,
                   card.right() - card_face.right() + overlap, card.h - 2 * r);
    for (const outline& o : pieces) doc.draw(o, fill(card_edge));

    // The face reaches under the board's rounded corners.
    const box& f = card_face;
    outline face_top, face_bottom, face_left, face_right;
    top_cap(face_top, f.x, f.y, f.w, f.r, tray.y + tray.r);
    const int bottom_y = std::min(tray.bottom() - tray.r, f.bottom() - f.r - overlap);
    bottom_cap(face_bottom, f.x, bottom_y, f.w, f.r, f.bottom());
    const int side_y = tray.y + tray.r - overlap;
    const int side_h = bottom_y + overlap - side_y;
    face_left.rect(f.x, side_y, tray.x + tray.r - f.x, side_h);
    face_right.rect(tray.right() - tray.r, side_y, f.right() - tray.right() + tray.r, side_h);
    for (const outline* o : {&face_top, &face_bottom, &face_left, &face_right})
        doc.draw(*o, fill(card_paper));

    outline shine;
    shine.round_rect(f.x + 16, f.y + 7, f.w - 32, 26, 13);
    doc.draw(shine, fill(white, 0.8));
}

// The small board's tray. It shows only around and between the cells, so it goes in pieces: its
// top and bottom with the gaps between the rows in one path, and its sides and every gap between
// two columns in paths of their own. The row gaps reach over the cut corners of the cells next to
// them.
void draw_tray(svg::document& doc) {
    const int gap = tile_cell_step - cell_size;
    outline across;
    top_cap(across, tray.x, tray.y, tray.w, tray.r,
            std::max(tray.y + tray.r, tile_grid_y + cell_cut));
    for (int row = 1; row < board_rows; ++row)
        across.rect(tile_grid_x - 1, tile_grid_y + row * tile_cell_step - gap - cell_cut,
                    grid_w + 2, gap + 2 * cell_cut);
    bottom_cap(across, tray.x, std::min(tray.bottom() - tray.r, tile_grid_y + grid_h - cell_cut),
               tray.w, tray.r, tray.bottom());
    doc.draw(across, fill(tray_face));
    const int side_y = tray.y + tray.r - overlap;
    const int side_h = tray.h - 2 * tray.r + 2 * overlap;
    outline left, right;
    left.rect(tray.x, side_y, tile_grid_x - tray.x + 1, side_h);
    right.rect(tile_grid_x + grid_w - 1, side_y, tray.right() - tile_grid_x - grid_w + 1, side_h);
    doc.draw(left, fill(tray_face));
    doc.draw(right, fill(tray_face));
    for (int column = 1; column < board_columns; ++column) {
        outline down;
        down.rect(tile_grid_x + column * tile_cell_step - gap - 1, tile_grid_y, gap + 2, grid_h);
        doc.draw(down, fill(tray_face));
    }
}

// The puzzle's picture in finished cells, in as few paths as keep each path's rows short: a path
// takes one unbroken run of cells of its colour from each row. Every cell is one flat shape with
// a darker lip along its bottom, and a coloured cell has a glint along its top and deepens to
// its foot above the lip, as on the real board. Lip, foot and glint are thin, so they cost little
// beside a second whole shape.
void draw_cells(svg::document& doc, const board_puzzle& puzzle) {
    for (const bool on : {false, true}) {
        std::vector<outline> faces, feet, lips, glints;
        for (int row = 0; row < board_rows; ++row) {
            const std::string_view line = puzzle.target[static_cast<std::size_t>(row)];
            std::size_t group = 0;
            int last = -100;
            for (int column = 0; column < board_columns; ++column) {
                if ((line[static_cast<std::size_t>(column)] == '#') != on) continue;
                // Any gap starts a new group: a path costs less than blending a gap.
                if (last >= 0 && column - last > 1) ++group;
                last = column;
                if (faces.size() <= group) {
                    faces.emplace_back();
                    feet.emplace_back();
                    lips.emplace_back();
                    glints.emplace_back();
                }
                const double x = tile_grid_x + column * tile_cell_step;
                const double y = tile_grid_y + row * tile_cell_step;
                octagon(faces[group], x, y, cell_size, cell_cut);
                cell_lip(lips[group], x, y, cell_size, cell_cut, on ? 6 : 5);
                if (on) {
                    glints[group].rect(x + 6, y + 3, cell_size - 12, 4);
                    feet[group].rect(x, y + cell_size - 12, cell_size, 7);
                }
            }
        }
        const std::string id = on ? "coloured_cells_" : "blank_cells_";
        for (std::size_t g = 0; g < faces.size(); ++g) {
            doc.draw(faces[g], fill(on ? coloured_face : blank_face), id + std::to_string(g + 1));
            doc.draw(feet[g], fill(coloured_deep));
            doc.draw(lips[g], fill(on ? coloured_edge : blank_edge));
            doc.draw(glints[g], fill(white, 0.4));
        }
    }
}

// The tab with the number, standing over the top of the card; it takes its colours in turn from
// the tile's frame. The number's width decides the tab's, so that one digit and two sit equally
// snug.
void draw_tab(svg::document& doc, int frame, const std::string& digits) {
    const double number_w =
        static_cast<double>(digits.size()) * (glyph_w + number_stroke + glyph_gap) - glyph_gap;
    const double tab_w = std::round(number_w + 84);
    const double tab_x = std::round((tile_w - tab_w) / 2);
    const tab_colours tab = tab_palette[static_cast<std::size_t>(frame) % tab_palette.size()];

    outline shadow;
    bottom_cap(shadow, tab_x, tab_y + tab_h + shadow_drop - tab_r - overlap, tab_w, tab_r,
               tab_y + tab_h + shadow_drop);
    doc.draw(shadow, fill(card_shadow, 0.25));
    outline rim;
    rim.round_rect(tab_x, tab_y, tab_w, tab_h, tab_r);
    rim.round_hole(tab_x + 9, tab_y + 8, tab_w - 18, tab_h - 21, tab_r - 9);
    doc.draw(rim, fill(tab.edge));
    outline face;
    face.round_rect(tab_x + 7, tab_y + 6, tab_w - 14, tab_h - 17, tab_r - 7);
    doc.draw(face, fill(tab.face));
    outline shine;
    shine.round_rect(tab_x + 22, tab_y + 12, tab_w - 44, 22, 11);
    doc.draw(shine, fill(white, 0.45));

    // The digits, centred on the tab's face, one path each.
    doc.begin_group("number_" + digits);
    const double face_middle = tab_y + 6 + (tab_h - 17) / 2.0;
    double x = std::round((tile_w - number_w) / 2 + number_stroke / 2);
    const double y = std::round(face_middle - glyph_h / 2);
    const svg::paint ink = svg::stroke(number_ink, number_stroke);
    for (char d : digits) {
        outline glyph(svg::placement::moved(x, y, glyph_scale));
        draw_digit(glyph, d - '0');
        doc.draw(glyph, ink);
        x += glyph_w + number_stroke + glyph_gap;
    }
    doc.end_group();
}

}  // namespace

std::string tile_digits(int frame) {
    frame = std::clamp(frame, 0, tile_frames - 1);
    return std::to_string(frame + 1);
}

std::string tile_svg(int frame) {
    frame = std::clamp(frame, 0, tile_frames - 1);
    const board_puzzle& puzzle = board(frame + 1);
    const std::string digits = tile_digits(frame);
    svg::document doc(tile_w, tile_h,
                      "Blokkelo puzzle tile " + digits + ": " + std::string(puzzle.name));
    draw_card(doc);
    draw_tray(doc);
    draw_cells(doc, puzzle);
    draw_tab(doc, frame, digits);
    return doc.finish();
}

}  // namespace blokkelo
