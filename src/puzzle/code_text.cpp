// The code splitter, character by character, and the running-width renderer.
#include "puzzle/code_text.hpp"

#include <algorithm>
#include <cstdio>

#include "game/code_chip.hpp"
#include "game/palette.hpp"
#include "game/screen_names.hpp"

namespace blokkelo {

// Carries a code text from its written form to the screen. The splitter walks the characters once
// and fills two parallel tables; place_code turns these into measured counts, and chips, text and
// line ends are all worked out from those same counts, so they agree on every position. The
// highlight colour is fixed when the text is split, not when it is drawn.
code_split split_code(world& w, std::string_view text, int font, double maxwidth) {
    const colour highlight =
        w.screen_name() == screen::rm_game ? palette::tutorial_yellow : palette::menu_green;
    code_split out;
    out.texts = {{""}};
    out.colours = {{palette::white}};
    std::size_t line = 0;
    std::size_t segment = 0;
    std::string segment_text;
    std::string line_text;
    colour current = palette::white;
    long long breaks = 0;

    // Stores the open segment at [line][segment], growing both tables together so that they stay
    // parallel. The callers reset the text and move the indices afterwards.
    auto close_segment = [&] {
        if (out.texts.size() <= line) {
            out.texts.resize(line + 1);
            out.colours.resize(line + 1);
        }
        if (out.texts[line].size() <= segment) {
            out.texts[line].resize(segment + 1);
            out.colours[line].resize(segment + 1, palette::white);
        }
        out.texts[line][segment] = segment_text;
        out.colours[line][segment] = current;
    };
    auto new_line = [&] {
        close_segment();
        ++line;
        ++breaks;
        segment = 0;
        segment_text.clear();
        line_text.clear();
    };

    for (char c : text) {
        // The width is tested only at a space, so a count is never cut in two. The brackets are
        // not in line_text and add no width; with maxwidth 1000 the break comes at the first space
        // once the line is 800 wide.
        if (c == ' ' && w.text_width(font, line_text) >= maxwidth - 200) {
            new_line();  // the space itself is dropped
        } else if (c == '#') {
            new_line();  // the colour carries on into the next line
        } else if (c == '<') {
            // Closing must come before the colour changes, since the text so far belongs to the
            // old colour. "3<2>1" gives "3" white, "2" highlighted and "1" white; a text that
            // opens with "<" gets an empty white segment first.
            close_segment();
            current = highlight;
            segment_text.clear();
            ++segment;
        } else if (c == '>') {
            close_segment();
            current = palette::white;
            segment_text.clear();
            ++segment;
        } else {
            segment_text += c;
            line_text += c;
        }
    }
    // Stores what follows the last mark; a text ending in ">" gets no empty segment at its end.
    if (!segment_text.empty()) close_segment();
    // This counts breaks, not lines: nine rows joined by "#" with no break at a space log 8.
    w.log().write("Lines: ", breaks);
    return out;
}

std::vector<placed_count> place_code(world& w, const code_split& split, int font, double x0,
                                     double y0) {
    std::vector<placed_count> out;
    std::string running;
    for (std::size_t i = 0; i < split.texts.size(); ++i) {
        running.clear();
        const auto& texts = split.texts[i];
        for (std::size_t j = 0; j < texts.size(); ++j) {
            // Empty segments yield no count, so a position in the result is not a segment index.
            if (texts[j].empty()) continue;
            placed_count c;
            c.line = i;
            c.text = texts[j];
            c.tint = split.colours[i][j];
            c.x = x0 + (running.empty() ? 0.0 : w.text_width(font, running));
            c.y = y0 + 110.0 * static_cast<double>(i);
            c.width = w.text_width(font, texts[j]);
            const std::size_t spaces = texts[j].find_first_not_of(' ');
            // A segment of spaces alone finds no digit, and its lead becomes its whole width, so
            // digits_left() equals right().
            if (spaces != 0)
                c.lead = w.text_width(font, std::string_view(texts[j]).substr(0, spaces));
            out.push_back(std::move(c));
            running += texts[j];
        }
    }
    return out;
}

// Relies on the order place_code gives: the entries just before and after a count are its
// neighbours if they share its line. White counts get no chip but still limit the chips beside
// them.
std::vector<placed_chip> place_chips(const std::vector<placed_count>& counts,
                                     const font_def& font) {
    const double em = font.size;
    // A text's letter room is shared out at its two ends, so its digits stand that far inside
    // its measure; a chip keeps a little more than that from the digits beside it.
    const double room = font.letter_spacing * em / 2;
    const double clear = 0.04 * em;
    auto same_line = [&](std::size_t i, std::size_t j) { return counts[i].line == counts[j].line; };
    std::vector<placed_chip> out;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        const placed_count& c = counts[i];
        if (c.tint == palette::white) continue;
        const std::size_t first = c.text.find_first_not_of(' ');
        if (first == std::string::npos) continue;
        const int digits = c.text.size() - first > 1 ? 2 : 1;
        const double natural = code_chip_width(em, digits);
        const double centre = (c.digits_left() + c.right()) / 2;
        double left = centre - natural / 2;
        double right = centre + natural / 2;
        // Only the crowded side moves in, so the chip's centre shifts away from the neighbour.
        // With room 5, clear 4 and a neighbour ending at 200, the limit is 199: a chip 60 wide
        // centred on 225 then runs from 199 to 255, with its centre at 227 and its width 56.
        if (i > 0 && same_line(i, i - 1))
            left = std::max(left, counts[i - 1].right() - room + clear);
        if (i + 1 < counts.size() && same_line(i, i + 1))
            right = std::min(right, counts[i + 1].digits_left() + room - clear);
        placed_chip chip;
        chip.count = i;
        chip.frame = digits - 1;
        chip.x = (left + right) / 2;
        chip.y = c.y + digits_drop * em;
        chip.width = right - left;
        chip.xscale = chip.width / natural;
        out.push_back(chip);
    }
    return out;
}

void draw_counts(world& w, const std::vector<placed_count>& counts, int font) {
    for (const placed_count& c : counts) w.draw_text(font, c.text, c.x, c.y, c.tint);
}

std::vector<std::optional<double>> line_ends(const std::vector<placed_count>& counts,
                                             std::size_t lines) {
    std::vector<std::optional<double>> ends(lines);
    for (const placed_count& c : counts) {
        // Counts on lines past the requested number are ignored, which keeps the index within
        // ends.
        if (c.line >= lines) continue;
        // Centred on its point, the segment reaches half its own width past it.
        auto& end = ends[c.line];
        end = end ? std::max(*end, c.right()) : c.right();
    }
    return ends;
}

// Does placing, drawing and measuring in one go; code_control::draw calls the steps itself so that
// the chips go beneath the digits.
std::vector<std::optional<double>> draw_code(world& w, const code_split& split, int font, double x0,
                                             double y0) {
    const auto counts = place_code(w, split, font, x0, y0);
    draw_counts(w, counts, font);
    return line_ends(counts, split.texts.size());
}

std::vector<std::vector<std::string>> colour_names(const code_split& split) {
    std::vector<std::vector<std::string>> names(split.colours.size());
    for (std::size_t i = 0; i < split.colours.size(); ++i)
        for (colour c : split.colours[i]) {
            // Room for "#", six hex digits and the closing null.
            char buf[8];
            std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r, c.g, c.b);
            names[i].emplace_back(buf);
        }
    return names;
}

}  // namespace blokkelo
