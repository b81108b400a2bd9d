// What the explanation card and its lesson share: where things stand, the row's code, colours.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "game/palette.hpp"
#include "game/svg/document.hpp"
#include "game/svg/outline.hpp"
#include "game/tut_art.hpp"

namespace blokkelo::tut_art {

// The game rasterises a frame each second while the card is up, so every frame is written to be
// quick to rasterise: every point is a whole number, shapes that are painted alike share a path,
// and no step of an outline goes nowhere.

// Everything is placed relative to the card's centre, and written in the units of the picture it
// goes in: the card, or the strip of the lesson.
inline constexpr svg::placement on_card{tut_art_w / 2, tut_art_h / 2};
inline constexpr svg::placement in_lesson{tut_lesson_w / 2, -tut_lesson_top};

inline constexpr colour yellow = palette::tutorial_yellow;
inline constexpr colour card_edge{12, 42, 98};
inline constexpr colour coral = palette::coloured_face;

// The example row's code, group by group.
struct group {
    int count;
    bool coloured;
};

inline constexpr std::array<group, 5> code{
    {{3, false}, {4, true}, {2, false}, {2, true}, {1, false}}};
inline constexpr int row_cells = 12;

// Where things stand, relative to the card's centre: the code on its panel on the left, the row
// on its tray beside it, and room for the star at the row's end.
inline constexpr double row_y = 150;
inline constexpr double cell_size = 70, cell_step = 76;
inline constexpr double first_cell_x = -349;
constexpr double cell_x(int i) { return first_cell_x + cell_step * i; }
inline constexpr double tray_x0 = cell_x(0) - cell_size / 2 - 14,
                        tray_x1 = cell_x(11) + cell_size / 2 + 14;
inline constexpr double tray_y0 = row_y - 50, tray_h = 100;
inline constexpr double digit_step = 56;
inline constexpr double first_digit_x = -672;
constexpr double digit_x(std::size_t g) {
    return first_digit_x + digit_step * static_cast<double>(g);
}
inline constexpr double star_x = 606;

// The counts are written count_em units big, and the one at work at_work times that.
inline constexpr double count_em = 60, at_work = 1.15;

// Little four-pointed twinkles, one path for each colour, placed where `at` puts them.
struct twinkle {
    double x, y, r;
    colour c;
};
void draw_twinkles(svg::document& doc, svg::placement at, const std::vector<twinkle>& ts);

// The card alone, without the lesson.
void draw_card(svg::document& doc);

}  // namespace blokkelo::tut_art
