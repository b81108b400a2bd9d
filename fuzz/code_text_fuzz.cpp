// Fuzzes the code splitter: its segments give back the text, each character on its line in colour.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/install.hpp"
#include "fuzz_support.hpp"
#include "game/art.hpp"
#include "game/globals.hpp"
#include "game/palette.hpp"
#include "game/screen_names.hpp"
#include "puzzle/code_text.hpp"
#include "runtime/null_backend.hpp"
#include "runtime/world.hpp"

namespace {

using namespace blokkelo;
using fuzz::expect;

// A whole game on the null backend, standing on one screen, as the splitter finds it in play.
struct screen_world {
    null_backend backend{1920, 1080};
    world w{backend};

    screen_world(std::string_view screen, const std::string& data_dir) {
        w.log().keep_lines(true);
        w.set_data_dir(data_dir);
        install_game(w);
        globals(w).puzzel = 0;
        w.goto_screen(screen);
        w.step();
        expect(w.screen_name() == screen, "the world reached " + std::string(screen));
    }
};

struct worlds {
    fuzz::scratch_folder folder;
    screen_world board{screen::rm_game, folder.path().string()};
    screen_world tutorial{screen::rm_tut, folder.path().string()};
};

// One character the child sees, with its colour and the line it is on.
struct shown {
    char c;
    colour col;
    std::size_t line;
    bool operator==(const shown&) const = default;
};

// The rule the splitter promises, read character by character: '#' starts a new line, and so
// does a space once the line's visible text is maxwidth - 200 wide (that space is not shown);
// '<' and '>' switch the highlight on and off and are not shown; the colour carries over a
// line break.
std::vector<shown> expected_characters(world& w, std::string_view text, int font, double maxwidth,
                                       colour highlight, long long& breaks) {
    std::vector<shown> out;
    std::string line_text;
    std::size_t line = 0;
    colour now = palette::white;
    breaks = 0;
    for (char c : text) {
        const bool wide = c == ' ' && w.text_width(font, line_text) >= maxwidth - 200;
        if (wide || c == '#') {
            ++line;
            ++breaks;
            line_text.clear();
        } else if (c == '<') {
            now = highlight;
        } else if (c == '>') {
            now = palette::white;
        } else {
            out.push_back({c, now, line});
            line_text += c;
        }
    }
    return out;
}

// The lines drawn for one segment: world::draw_text draws each non-empty piece between
// newlines by itself.
std::size_t pieces_drawn(const std::string& segment) {
    std::size_t n = 0;
    std::size_t start = 0;
    while (start <= segment.size()) {
        std::size_t end = segment.find('\n', start);
        if (end == std::string::npos) end = segment.size();
        if (end > start) ++n;
        start = end + 1;
    }
    return n;
}

}  // namespace

// The first byte picks the screen (bit 0: the tutorial, else the board) and the font (the
// bits above, modulo the font count); the next two give maxwidth in sixteenths (the game's
// own 1000 is 0x3e 0x80). The rest is the code text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static worlds all;
    if (size < 3) return -1;
    const bool on_board = (data[0] & 1) == 0;
    const int font = (data[0] >> 1) % font_count;
    const double maxwidth = ((data[1] << 8) | data[2]) / 16.0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 3, size - 3);
    screen_world& sw = on_board ? all.board : all.tutorial;
    world& w = sw.w;
    const colour highlight = on_board ? palette::tutorial_yellow : palette::menu_green;

    w.log().clear();
    const code_split split = split_code(w, text, font, maxwidth);

    long long breaks = 0;
    const std::vector<shown> want = expected_characters(w, text, font, maxwidth, highlight, breaks);

    expect(w.log().lines() == std::vector<std::string>{"Lines: " + std::to_string(breaks)},
           "the splitter logs exactly one line: the number of line breaks");
    expect(split.texts.size() == split.colours.size(), "texts and colours have as many lines");
    expect(!split.texts.empty(), "a split has at least one line");
    const auto lines = static_cast<long long>(split.texts.size());
    expect(lines == breaks + 1 || (lines == breaks && breaks > 0),
           "one line per break, and the last only when something follows it");

    std::vector<shown> got;
    std::size_t expected_calls = 0;
    for (std::size_t i = 0; i < split.texts.size(); ++i) {
        expect(split.texts[i].size() == split.colours[i].size(),
               "each segment has its colour, line " + std::to_string(i));
        expect(!split.texts[i].empty(), "every line has a segment, line " + std::to_string(i));
        for (std::size_t j = 0; j < split.texts[i].size(); ++j) {
            const colour col = split.colours[i][j];
            expect(col == palette::white || col == highlight,
                   "a segment is white or the screen's highlight");
            for (char c : split.texts[i][j]) got.push_back({c, col, i});
            expected_calls += pieces_drawn(split.texts[i][j]);
        }
    }
    expect(got == want,
           "the segments give back the text without its markers, each character "
           "on its line in its colour");

    // The renderer draws every non-empty segment once and nothing else.
    sw.backend.begin_frame(w.mapping(), palette::black);
    draw_code(w, split, font, 100, 200);
    expect(sw.backend.call_count() == expected_calls, "draw_code draws each visible segment");
    sw.backend.end_frame();

    const auto names = colour_names(split);
    expect(names.size() == split.colours.size(), "the dump names the colours of every line");
    for (std::size_t i = 0; i < names.size(); ++i) {
        expect(names[i].size() == split.colours[i].size(), "the dump names every segment");
        for (const std::string& n : names[i])
            expect(n.size() == 7 && n[0] == '#', "a colour name is #rrggbb, got " + n);
    }
    return 0;
}
