// Renders every solved board and tutorial row of the catalogue into one PNG, to look at.
// Usage: contact_sheet OUT.png [ASSET_DIR [BOARD...]]
// With board numbers after the asset directory, only those boards are drawn, three to a row,
// so a few pictures can be looked at closely while they are being drawn.
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "game/art.hpp"
#include "game/palette.hpp"
#include "puzzle/catalogue.hpp"
#include "runtime/sdl/sdl_backend.hpp"

using namespace blokkelo;

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: contact_sheet OUT.png [ASSET_DIR [BOARD...]]\n";
        return 2;
    }
    std::vector<int> boards;
    for (int i = 3; i < argc; ++i) {
        const int n = std::atoi(argv[i]);
        // atoi gives 0 for text that is not a number, so the lower bound turns away words as well
        // as numbers that are too small.
        if (n < 1 || n > catalogue_size) {
            std::cerr << "no board " << argv[i] << '\n';
            return 2;
        }
        boards.push_back(n);
    }
    // Must be worked out before the list is filled in below, since an empty list is the sign that
    // the whole catalogue was asked for.
    const bool whole = boards.empty();
    if (whole)
        for (int n = 1; n <= catalogue_size; ++n) boards.push_back(n);
    const int columns = whole ? 6 : 3;
    // Rounds up so that a part-filled last row gets its space: 7 boards in 3 columns give (7 + 2)
    // / 3 = 3 rows.
    const int board_lines = (static_cast<int>(boards.size()) + columns - 1) / columns;
    constexpr double pitch = 33;  // cell pitch on the sheet
    constexpr double cell_scale = pitch / 110;
    // A board is 12 cells wide and 9 high, plus room for gaps and the label: 440 by 367 units. The
    // full sheet is thus 6 x 440 + 40 = 2680 wide.
    constexpr double board_w = 12 * pitch + 44;
    constexpr double board_h = 9 * pitch + 70;
    const double tut_top = board_lines * board_h + 40;
    constexpr double tut_h = 64;
    const int width = static_cast<int>(columns * board_w + 40);
    // The space for the tutorial rows is added only for the full sheet; the loop that draws them
    // is skipped under the same condition.
    const int height = static_cast<int>(whole ? tut_top + 10 * tut_h + 40 : tut_top);

    sdl_options o;
    o.headless = true;
    o.display_w = width;
    o.display_h = height;
    o.asset_dir = argc > 2 ? argv[2] : "build/assets";
    sdl_backend b(o);
    const asset_table& assets = game_assets();
    b.load(assets);
    // The view has the same size as the display, so one unit is one pixel and the layout sums
    // above hold as they stand.
    b.begin_frame(view_mapping::fit({0, 0, double(width), double(height)}, width, height),
                  palette::board_blue);
    b.fill_rect(0, 0, width, height, palette::board_blue, 1);

    auto label = [&](const std::string& text, double x, double y) {
        b.draw_text_line(fnt_text_tut, text, x, y, palette::white, 1, 0.5);
    };
    for (std::size_t i = 0; i < boards.size(); ++i) {
        const int n = boards[i];
        const double left =
            20 + static_cast<double>(i % static_cast<std::size_t>(columns)) * board_w;
        const double top =
            20 + static_cast<double>(i / static_cast<std::size_t>(columns)) * board_h;
        label(std::to_string(n) + " " + std::string(board(n).name), left, top);
        for (int k = 1; k <= board_cells; ++k) {
            // Cells count from 1, row by row. Cell 14 is in column 1 of row 1, so its centre lies
            // 33 + 16.5 = 49.5 to the right of the board's edge.
            const double cx = left + ((k - 1) % 12) * pitch + pitch / 2;
            const double cy = top + 36 + ((k - 1) / 12) * pitch + pitch / 2;
            b.draw_sprite(spr_vierkant, board_bit(n, k) ? 1 : 0, cx, cy, cell_scale, cell_scale, 1);
        }
    }
    for (int n = 1; whole && n <= catalogue_size; ++n) {
        // Tutorials run downwards, ten to a column: number 11 starts the second column, a third of
        // the sheet further right.
        const double left = 20 + ((n - 1) / 10) * (width / 3.0);
        const double top = tut_top + ((n - 1) % 10) * tut_h;
        label(std::to_string(n) + " " + std::string(tutorial(n).name), left, top + 14);
        for (int k = 1; k <= 12; ++k)
            b.draw_sprite(spr_vierkant, tutorial_bit(n, k) ? 1 : 0, left + 300 + k * (pitch + 4),
                          top + 30, cell_scale, cell_scale, 1);
    }
    // The frame has to be ended before the picture is saved.
    b.end_frame();
    if (!b.save_png(argv[1])) {
        std::cerr << "could not write " << argv[1] << '\n';
        return 1;
    }
    return 0;
}
