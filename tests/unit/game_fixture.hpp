// A whole game on the null backend, stepped frame by frame with a synthetic finger.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "app/install.hpp"
#include "game/globals.hpp"
#include "game/screen_names.hpp"
#include "puzzle/catalogue.hpp"
#include "puzzle/vierkant.hpp"
#include "runtime/null_backend.hpp"
#include "runtime/world.hpp"

namespace blokkelo::testing {

// The display is 1920 by 1080, so display pixels and screen units coincide.
class game_test : public ::testing::Test {
protected:
    game_test() {
        w.log().keep_lines(true);
        w.set_platform(platform::android);
        w.rng().fix_seed(1234);
        // Each test keeps its settings file in a folder of its own.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        data_dir = std::filesystem::temp_directory_path() /
                   ("blokkelo_unit_" + std::string(info->test_suite_name()) + "_" +
                    std::string(info->name()) + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(data_dir);
        std::filesystem::create_directories(data_dir);
        w.set_data_dir(data_dir.string());
        w.set_audio(&audio);
        install_game(w);
    }
    ~game_test() override {
        std::error_code ec;
        std::filesystem::remove_all(data_dir, ec);
    }

    // Starts the puzzle screen with the given selector and runs its first frame.
    void start_puzzle(int selector) {
        globals(w).puzzel = selector;
        w.goto_screen("rm_game");
        frames(1);
    }

    // From launch to the first frame of the main menu; returns the frames it took.
    int launch() {
        int n = 0;
        while (w.screen_name() != screen::rm_menu && n < 2000) {
            w.step();
            ++n;
        }
        EXPECT_EQ(w.screen_name(), screen::rm_menu) << "start-up never reached the menu";
        return n;
    }

    // Runs frames until the screen changes to `name`, at most `limit`; returns the frames run.
    int frames_until_screen(std::string_view name, int limit = 2000) {
        int n = 0;
        while (w.screen_name() != name && n < limit) {
            w.step();
            ++n;
        }
        return n;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) w.step();
    }
    void down(double x, double y) { w.raw_input().push(input::event::down(x, y)); }
    void move(double x, double y) { w.raw_input().push(input::event::move(x, y)); }
    void up() { w.raw_input().push(input::event::up()); }
    // A finger down for two frames and up for two frames, as the script's tap.
    void tap(double x, double y) {
        down(x, y);
        frames(2);
        up();
        frames(2);
    }

    // The one live entity of a kind, which the test expects to be there.
    template <class T>
    T& the() {
        T* e = w.first<T>();
        EXPECT_NE(e, nullptr) << "missing " << T::kind_name;
        return *e;
    }
    template <class T>
    void tap_on() {
        T& e = the<T>();
        tap(e.x, e.y);
    }

    vierkant* cell(int idd) {
        vierkant* found = nullptr;
        w.each<vierkant>([&](vierkant& v) {
            if (v.idd == idd) found = &v;
        });
        return found;
    }
    void tap_cell(int idd) {
        vierkant* v = cell(idd);
        ASSERT_NE(v, nullptr) << "no cell numbered " << idd;
        tap(v->x, v->y);
    }
    // Colours exactly the cells of a board puzzle's target, straight through the cells' fields.
    void solve_board(int number) {
        w.each<vierkant>([&](vierkant& v) { v.set = board_bit(number, v.idd) ? 1 : 0; });
    }

    // A frame with one popup darkening what lies under it: the calls before the popup's first
    // draw of `card` carry the darkening's factor, those from it on are drawn as they are, and no
    // fill is left to blend over the display.
    static void expect_darkened_under(const std::vector<draw_call>& calls, int card, double shade) {
        const auto at = std::find_if(calls.begin(), calls.end(), [&](const draw_call& c) {
            return c.what == draw_call::type::sprite && c.id == card;
        });
        ASSERT_NE(at, calls.end()) << "the card is not drawn";
        ASSERT_NE(at, calls.begin()) << "nothing drawn under the card";
        for (auto it = calls.begin(); it != calls.end(); ++it) {
            EXPECT_NE(it->what, draw_call::type::darken) << "a darkening left to blend";
            EXPECT_NEAR(it->shade, it < at ? shade : 1.0, 1e-12)
                << (it < at ? "under the card, not darkened by it" : "over the darkening, dimmed")
                << " (call " << (it - calls.begin()) << ")";
        }
    }

    int log_count(const std::string& line) const {
        const auto& lines = w.log().lines();
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }

    std::filesystem::path data_dir;
    null_audio audio;
    null_backend backend{1920, 1080};
    world w{backend};
};

}  // namespace blokkelo::testing
