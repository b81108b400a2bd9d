// The fixed puzzle catalogue: 30 board pictures and 30 tutorial rows, each as code text and target.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace blokkelo {

inline constexpr int board_columns = 12;
inline constexpr int board_rows = 9;
inline constexpr int board_cells = board_columns * board_rows;  // 108
inline constexpr int catalogue_size = 30;

// One puzzle. The target is drawn as text, one string per board row, '#' for a coloured
// cell and '.' for a blank one, so the picture can be read straight from the source.
// The code text is what the child reads; the two are written separately on purpose and the
// catalogue test checks that every code row decodes to its target row.
struct board_puzzle {
    std::string_view name;                            // what the picture shows, for people
    std::string_view code;                            // nine rows joined by '#'
    std::array<std::string_view, board_rows> target;  // 9 rows of 12 '#'/'.'
};

struct tutorial_puzzle {
    std::string_view name;
    std::string_view code;    // one row, no '#'
    std::string_view target;  // 12 '#'/'.'
};

// Puzzle numbers run from 1 to 30.
const board_puzzle& board(int number);
const tutorial_puzzle& tutorial(int number);

// Target bit k (1-based cell number `idd`): true when that cell must be coloured.
bool board_bit(int number, int k);
bool tutorial_bit(int number, int k);

}  // namespace blokkelo
