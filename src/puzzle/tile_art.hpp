// The selection screen's puzzle tiles as SVG: each puzzle's finished picture and its number.
#pragma once

#include <string>

#include "runtime/geometry.hpp"

namespace blokkelo {

// One tile per board puzzle, drawn straight from the catalogue so that a tile always shows the
// picture its puzzle makes. Tile frame i is board puzzle i + 1. A frame outside the row is drawn
// as the nearest tile in it.
inline constexpr double tile_w = 520, tile_h = 420;
inline constexpr int tile_frames = 30;

// The card every tile is drawn on: its paper and its rim.
inline constexpr colour tile_card_paper{246, 238, 251};
inline constexpr colour tile_card_edge{107, 52, 131};

// Where the small board sits on the tile: the top left corner of its first cell and the distance
// from one cell to the next, in the tile's units.
inline constexpr int tile_grid_x = 92, tile_grid_y = 128, tile_cell_step = 28;

// Frame i shows board puzzle i + 1: its finished picture as a small 12 by 9 board on a card, and
// its number on a tab over the card, big enough to read from arm's length.
std::string tile_svg(int frame);

// The digits the tile's number is drawn with, most significant first ("7", "30").
std::string tile_digits(int frame);

}  // namespace blokkelo
