// Splitting a code text into coloured segments per line, and drawing them beside the rows.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/assets.hpp"
#include "runtime/world.hpp"

namespace blokkelo {

// Two parallel tables, indexed by line and then by segment: texts[i][j] is drawn in colours[i][j].
struct code_split {
    std::vector<std::vector<std::string>> texts;
    std::vector<std::vector<colour>> colours;
};

// Cuts a code text into lines at "#" (and at a space once the line is maxwidth - 200 wide in
// `font`) and into segments at the brackets: blank counts white, coloured counts in the
// screen's highlight colour (yellow on the puzzle screen, green elsewhere). Logs "Lines: N".
// The game's own name for it is draw_vooraf, though it draws nothing (draw_code does).
code_split split_code(world& w, std::string_view text, int font, double maxwidth);

// A visible count of the code, placed as the renderer places it.
struct placed_count {
    std::size_t line = 0;
    std::string text;  // as written, leading spaces included
    colour tint;
    double x = 0;  // the point its text is centred on
    double y = 0;
    double width = 0;  // of the whole text, leading spaces included
    double lead = 0;   // of its leading spaces alone
    // Where its digits begin and end: the leading spaces are not seen.
    double digits_left() const { return x - width / 2 + lead; }
    double right() const { return x + width / 2; }
};

// Places a split: line i centred at y0 + 110 i; each non-empty segment centred at x0 plus the
// width of the line's earlier non-empty segments measured as one text.
std::vector<placed_count> place_code(world& w, const code_split& split, int font, double x0,
                                     double y0);

// The chip beneath a coloured count: centred on its digits, as wide as its frame's chip unless
// a neighbouring count stands so close that the chip is drawn narrower to keep clear of it.
struct placed_chip {
    std::size_t count = 0;  // which placed count it lies beneath
    int frame = 0;          // 0 for one digit, 1 for two
    double x = 0, y = 0;    // its centre
    double width = 0;       // as drawn
    double xscale = 1;      // of its frame's own width
    double left() const { return x - width / 2; }
    double right() const { return x + width / 2; }
};

// The chips of a placed code in `font`, in the order of their counts.
std::vector<placed_chip> place_chips(const std::vector<placed_count>& counts, const font_def& font);

// Draws placed counts in their colours.
void draw_counts(world& w, const std::vector<placed_count>& counts, int font);

// Where each of `lines` lines' drawn text ends on the right: nothing for a line with no visible
// segment.
std::vector<std::optional<double>> line_ends(const std::vector<placed_count>& counts,
                                             std::size_t lines);

// Places and draws a split, and gives its line ends.
std::vector<std::optional<double>> draw_code(world& w, const code_split& split, int font, double x0,
                                             double y0);

// The split as JSON-friendly arrays, for the state dump.
std::vector<std::vector<std::string>> colour_names(const code_split& split);

}  // namespace blokkelo
