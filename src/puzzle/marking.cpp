// One marking operation for every puzzle of both catalogues.
#include "puzzle/marking.hpp"

#include "puzzle/catalogue.hpp"
#include "puzzle/vierkant.hpp"

namespace blokkelo {

namespace {
// Marks the cells against a puzzle's target and reads the marks back as a total or as complete
// rows. The two readers look only at goed, so they report the last check_code, not later changes
// to set.
int cells_of(catalogue_kind kind) {
    return kind == catalogue_kind::board ? board_cells : board_columns;
}
}  // namespace

void check_code(world& w, catalogue_kind kind, int number) {
    const int cells = cells_of(kind);
    w.each<vierkant>([&](vierkant& v) {
        // Keeps the target lookup within the puzzle; cells outside it keep their old mark.
        if (v.idd < 1 || v.idd > cells) return;
        const bool bit =
            kind == catalogue_kind::board ? board_bit(number, v.idd) : tutorial_bit(number, v.idd);
        v.goed = v.set == static_cast<int>(bit) ? 1 : 0;
    });
}

int count_right(world& w, catalogue_kind kind) {
    const int cells = cells_of(kind);
    int right = 0;
    w.each<vierkant>([&](const vierkant& v) {
        if (v.idd >= 1 && v.idd <= cells && v.goed == 1) ++right;
    });
    return right;
}

std::vector<int> finished_rows(world& w, catalogue_kind kind) {
    const int cells = cells_of(kind);
    const int rows = cells / board_columns;
    std::vector<int> right(static_cast<std::size_t>(rows), 0);
    w.each<vierkant>([&](const vierkant& v) {
        // Numbers start at 1, hence the subtraction: cells 1 to 12 fall in row 0 and cell 13 in
        // row 1.
        if (v.idd >= 1 && v.idd <= cells && v.goed == 1)
            ++right[static_cast<std::size_t>((v.idd - 1) / board_columns)];
    });
    std::vector<int> out;
    // Rows come out in ascending order, which std::includes in code_control::update needs.
    for (int r = 0; r < rows; ++r)
        if (right[static_cast<std::size_t>(r)] == board_columns) out.push_back(r);
    return out;
}

}  // namespace blokkelo
