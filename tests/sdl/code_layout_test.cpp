// With the real font, every catalogue code stays clear of the board beside it.
#include <gtest/gtest.h>

#include "app/install.hpp"
#include "game/art.hpp"
#include "game/screen_names.hpp"
#include "puzzle/catalogue.hpp"
#include "puzzle/code_text.hpp"
#include "runtime/sdl/sdl_backend.hpp"
#include "runtime/world.hpp"

namespace blokkelo {
namespace {

class code_layout : public ::testing::Test {
protected:
    code_layout() : backend(options()), w(backend) {
        w.log().set_sink(nullptr);
        w.set_data_dir(::testing::TempDir());
        install_game(w);
        w.goto_screen(screen::rm_game);
        w.step();  // the puzzle screen, so the split runs where it is drawn
    }
    static sdl_options options() {
        sdl_options o;
        o.headless = true;
        o.asset_dir = BLOKKELO_ASSET_DIR;
        return o;
    }
    // The extent of one drawn line, from the left of its first segment to the right of its last.
    std::pair<double, double> extent(const std::vector<std::string>& segments, double x0) {
        double left = 1e9, right = -1e9;
        std::string running;
        for (const std::string& s : segments) {
            if (s.empty()) continue;
            const double centre = x0 + (running.empty() ? 0 : w.text_width(fnt_line_code, running));
            const double half = w.text_width(fnt_line_code, s) / 2;
            left = std::min(left, centre - half);
            right = std::max(right, centre + half);
            running += s;
        }
        return {left, right};
    }

    sdl_backend backend;
    world w;
};

TEST_F(code_layout, every_code_line_fits_between_the_screen_edge_and_the_board) {
    const double x0 = 960 - 725;
    const double board_left = 960 - 345 - 104 / 2.0;
    double widest = 0;
    for (int n = 1; n <= catalogue_size; ++n) {
        code_split s = split_code(w, board(n).code, 0, 1000);
        for (std::size_t i = 0; i < s.texts.size(); ++i) {
            auto [left, right] = extent(s.texts[i], x0);
            widest = std::max(widest, right);
            EXPECT_LT(right, board_left - 10)
                << "puzzle " << n << " row " << i << " reaches the board";
            EXPECT_GT(left, 170) << "puzzle " << n << " row " << i << " runs under the buttons";
        }
    }
    RecordProperty("widest_right_edge", std::to_string(widest));
}

// Headless frames are drawn when a picture is taken, so each frame here is saved.
TEST_F(code_layout, a_steady_frame_rasterises_no_text) {
    const std::string shot = ::testing::TempDir() + "steady_frame.png";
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
