// With the real font, every catalogue code stays well inside the panel it is drawn on, and reads
// against it.
#include <gtest/gtest.h>

#include <SDL_image.h>
#include <SDL_ttf.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/install.hpp"
#include "contrast.hpp"
#include "game/art.hpp"
#include "game/code_chip.hpp"
#include "game/palette.hpp"
#include "game/screen_names.hpp"
#include "param_names.hpp"
#include "puzzle/catalogue.hpp"
#include "puzzle/code_text.hpp"
#include "puzzle/game_control.hpp"
#include "puzzle/tut_screen.hpp"
#include "runtime/sdl/sdl_backend.hpp"
#include "runtime/world.hpp"

namespace blokkelo {
namespace {

using test_support::contrast;

// The board's code beside nine rows, the tutorial's above its one row.
struct code_screen {
    const char* name;
    std::string_view room;
    catalogue_kind kind;
};

void PrintTo(const code_screen& s, std::ostream* os) { *os << s.name; }

// The digits' ink, measured with the face's own glyph boxes: a drawn text is centred in its
// spaced measure, so its first letter's room lies half before it and its last's half after it.
// Where something drawn begins and ends across the screen.
struct extent {
    double left, right;
};

class face_ink {
public:
    explicit face_ink(double em)
        : size(em),
          font_(TTF_OpenFont(BLOKKELO_ASSET_DIR "/fonts/Andika-Bold.ttf", static_cast<int>(em))) {}
    ~face_ink() { TTF_CloseFont(font_); }
    face_ink(const face_ink&) = delete;
    face_ink& operator=(const face_ink&) = delete;
    bool loaded() const { return font_ != nullptr; }
    const double size;
    // How far the letter's ink begins after its origin, and ends before its next letter's.
    double lead_in(char ch) const { return metrics(ch).minx; }
    double trail(char ch) const { return metrics(ch).advance - metrics(ch).maxx; }

private:
    struct glyph {
        int minx = 0, maxx = 0, advance = 0;
    };
    glyph metrics(char ch) const {
        glyph g;
        int miny = 0, maxy = 0;
        TTF_GlyphMetrics(font_, static_cast<Uint16>(ch), &g.minx, &g.maxx, &miny, &maxy,
                         &g.advance);
        return g;
    }
    TTF_Font* font_;
};

class code_layout : public ::testing::TestWithParam<code_screen> {
protected:
    code_layout() : backend(options()), w(backend) {
        w.log().set_sink(nullptr);
        w.set_data_dir(::testing::TempDir());
        install_game(w);
        w.goto_screen(GetParam().room);
        w.step();  // the screen itself, so the code is measured where it is drawn
    }
    static sdl_options options() {
        sdl_options o;
        o.headless = true;
        o.asset_dir = BLOKKELO_ASSET_DIR;
        return o;
    }
    code_control& control() {
        code_control* c = GetParam().kind == catalogue_kind::board
                              ? static_cast<code_control*>(w.first<game_control>())
                              : static_cast<code_control*>(w.first<tut_control>());
        EXPECT_NE(c, nullptr);
        return *c;
    }
    std::string_view code_of(int n) const {
        return GetParam().kind == catalogue_kind::board ? board(n).code : tutorial(n).code;
    }
    // The code of puzzle n, split and placed as its controller does.
    std::vector<placed_count> placed(int n) {
        const control_rules& r = control().rules();
        const code_split s = split_code(w, code_of(n), 0, 1000);
        return place_code(w, s, r.font, w.screen_width() / 2 + r.x0, w.screen_height() / 2 + r.y0);
    }

    const font_def& code_font() {
        return game_assets().fonts[static_cast<std::size_t>(control().rules().font)];
    }
    // What is seen of each placed count: its digits' ink, or its chip where that reaches further.
    std::vector<extent> seen(const std::vector<placed_count>& counts) {
        const font_def& f = code_font();
        if (!ink || ink->size != f.size) ink = std::make_unique<face_ink>(f.size);
        EXPECT_TRUE(ink->loaded()) << TTF_GetError();
        const double room = f.letter_spacing * f.size / 2;
        std::vector<extent> boxes;
        for (const placed_count& c : counts) {
            const std::size_t first = c.text.find_first_not_of(' ');
            if (first == std::string::npos || !ink->loaded()) {
                boxes.push_back({c.right(), c.right()});
                continue;
            }
            boxes.push_back({c.digits_left() + room + ink->lead_in(c.text[first]),
                             c.right() - room - ink->trail(c.text.back())});
        }
        for (const placed_chip& chip : place_chips(counts, f)) {
            extent& e = boxes[chip.count];
            e = {std::min(e.left, chip.left()), std::max(e.right, chip.right())};
        }
        return boxes;
    }

    sdl_backend backend;
    world w;
    std::unique_ptr<face_ink> ink;
};

TEST_P(code_layout, every_row_of_the_catalogue_stays_inside_its_panel_with_room_to_spare) {
    constexpr double margin = 24;
    const control_rules& r = control().rules();
    const double panel_left = w.screen_width() / 2 + r.panel_left;
    const double panel_right = w.screen_width() / 2 + r.panel_right;
    double least_left = 1e9, least_right = 1e9;
    for (int n = 1; n <= catalogue_size; ++n) {
        const auto counts = placed(n);
        const auto boxes = seen(counts);
        for (std::size_t i = 0; i < counts.size(); ++i) {
            const extent& e = boxes[i];
            least_left = std::min(least_left, e.left - panel_left);
            least_right = std::min(least_right, panel_right - e.right);
            EXPECT_GE(e.left - panel_left, margin) << "puzzle " << n << " row " << counts[i].line
                                                   << " '" << counts[i].text << "' near the left";
            EXPECT_GE(panel_right - e.right, margin)
                << "puzzle " << n << " row " << counts[i].line << " '" << counts[i].text
                << "' near the right";
        }
    }
    RecordProperty("least_room_left", std::to_string(least_left));
    RecordProperty("least_room_right", std::to_string(least_right));
}

// Neighbouring counts stand visibly apart: in every row, the ink of each count's digits, or its
// chip, begins clear of where the count before it ends.
TEST_P(code_layout, neighbouring_counts_never_touch) {
    ASSERT_DOUBLE_EQ(w.screen_width(), 1920) << "the headless display shows one pixel a unit";
    const font_def& f = code_font();
    double least = 1e9;
    for (int n = 1; n <= catalogue_size; ++n) {
        const auto counts = placed(n);
        const auto boxes = seen(counts);
        for (std::size_t i = 1; i < counts.size(); ++i) {
            if (counts[i].line != counts[i - 1].line) continue;
            const double gap = boxes[i].left - boxes[i - 1].right;
            least = std::min(least, gap);
            EXPECT_GE(gap, 0.06 * f.size)
                << "puzzle " << n << " row " << counts[i].line << ": '" << counts[i - 1].text
                << "' runs into '" << counts[i].text << "'";
        }
    }
    RecordProperty("least_gap", std::to_string(least));
}

// What the frame shows at a point, read back from a saved picture of it.
class frame_picture {
public:
    explicit frame_picture(const std::string& path) : surface_(IMG_Load(path.c_str())) {}
    ~frame_picture() { SDL_FreeSurface(surface_); }
    frame_picture(const frame_picture&) = delete;
    frame_picture& operator=(const frame_picture&) = delete;
    bool loaded() const { return surface_ != nullptr; }
    colour at(double x, double y) const {
        Uint8 r = 0, g = 0, b = 0;
        const int px = static_cast<int>(x), py = static_cast<int>(y);
        if (px < 0 || py < 0 || px >= surface_->w || py >= surface_->h) return {};
        const auto* row = static_cast<const Uint8*>(surface_->pixels) + py * surface_->pitch;
        Uint32 value = 0;
        std::memcpy(&value, row + px * surface_->format->BytesPerPixel,
                    surface_->format->BytesPerPixel);
        SDL_GetRGB(value, surface_->format, &r, &g, &b);
        return {r, g, b};
    }

private:
    SDL_Surface* surface_;
};

// Blank counts are drawn on the panel's own ground, read from the drawn frame just above each
// line's digits; coloured counts on their chips.
TEST_P(code_layout, every_count_reads_against_what_it_is_drawn_on) {
    // Named by screen and process: the board and the tutorial run side by side under ctest.
    const std::string shot = ::testing::TempDir() + "code_ground_" + GetParam().name + "_" +
                             std::to_string(::getpid()) + ".png";
    ASSERT_TRUE(backend.save_png(shot));
    frame_picture frame(shot);
    ASSERT_TRUE(frame.loaded()) << IMG_GetError();
    const control_rules& r = control().rules();
    const double em = game_assets().fonts[static_cast<std::size_t>(r.font)].size;
    const double scale = 1920.0 / w.screen_width();  // display pixels per unit, headless
    const code_split s = control().split;
    const auto counts =
        place_code(w, s, r.font, w.screen_width() / 2 + r.x0, w.screen_height() / 2 + r.y0);
    ASSERT_FALSE(counts.empty());
    for (const placed_count& c : counts) {
        if (c.text.find_first_not_of(' ') == std::string::npos) continue;
        if (c.tint == palette::white) {
            // Above the digits and clear of any chip, still within the line's band.
            const colour ground =
                frame.at(((c.digits_left() + c.right()) / 2) * scale, (c.y - 0.62 * em) * scale);
            EXPECT_GE(contrast(c.tint, ground), 3.0)
                << "row " << c.line << " '" << c.text << "' on " << int(ground.r) << ","
                << int(ground.g) << "," << int(ground.b);
        } else {
            EXPECT_GE(contrast(c.tint, palette::chip_face), 3.0) << "row " << c.line;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    screens, code_layout,
    ::testing::Values(code_screen{"board", screen::rm_game, catalogue_kind::board},
                      code_screen{"tutorial", screen::rm_tut, catalogue_kind::tutorial}),
    test_support::by_name());

// Headless frames are drawn when a picture is taken, so each frame here is saved.
TEST(code_frames, a_steady_frame_rasterises_no_text) {
    sdl_options o;
    o.headless = true;
    o.asset_dir = BLOKKELO_ASSET_DIR;
    sdl_backend backend(o);
    world w(backend);
    w.log().set_sink(nullptr);
    w.set_data_dir(::testing::TempDir());
    install_game(w);
    w.goto_screen(screen::rm_game);
    const std::string shot =
        ::testing::TempDir() + "steady_frame_" + std::to_string(::getpid()) + ".png";
    auto frame = [&] {
        w.step();
        ASSERT_TRUE(backend.save_png(shot));
    };
    frame();
    const long long first = backend.text_rasterisations();
    EXPECT_GT(first, 0) << "the first frame should have drawn the code text";
    for (int i = 0; i < 4; ++i) frame();
    EXPECT_EQ(backend.text_rasterisations(), first) << "a steady frame rasterised text again";
}

}  // namespace
}  // namespace blokkelo
