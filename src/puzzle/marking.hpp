// Marking the cells of a screen right or wrong against a puzzle's target pattern.
#pragma once

#include <vector>

#include "runtime/world.hpp"

namespace blokkelo {

enum class catalogue_kind { board, tutorial };

// Sets goed of every live cell numbered 1..108 (board) or 1..12 (tutorial) to 1 when its set
// equals the target bit of puzzle `number`, else 0. Cells with other numbers are left alone;
// set is never changed.
void check_code(world& w, catalogue_kind kind, int number);

// The number of live cells in the catalogue's range whose latest marking was right.
int count_right(world& w, catalogue_kind kind);

// The rows, numbered from 0 at the top, whose twelve live cells were all right at the latest
// marking. It only reads the marks; the count above is what decides success.
std::vector<int> finished_rows(world& w, catalogue_kind kind);

}  // namespace blokkelo
