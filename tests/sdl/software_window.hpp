// The game in a small window on SDL's software renderer, every screen reached as a player
// reaches it, and the frames it draws read back pixel by pixel.
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "app/install.hpp"
#include "dummy_window.hpp"
#include "game/globals.hpp"
#include "game/screen_names.hpp"
#include "png_pixel.hpp"
#include "puzzle/catalogue.hpp"
#include "puzzle/popup_gehaald.hpp"
#include "puzzle/vierkant.hpp"
#include "runtime/recorded_frame.hpp"
#include "runtime/sdl/sdl_backend.hpp"
#include "runtime/sdl/sdl_renderer.hpp"
#include "runtime/world.hpp"

namespace blokkelo::test_support {

class software_window_test : public dummy_window_test {
protected:
    software_window_test() : b(window()), w(b) {
        w.log().set_sink(nullptr);
        w.set_platform(platform::windows);
        w.set_data_dir(::testing::TempDir());
        install_game(w);
        w.step();  // start-up fits the views to the display and sizes the window
    }
    static sdl_options window() {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        sdl_options o = small_window();
        o.window_w = 960;
        o.window_h = 540;
        return o;
    }
    // Draws `frame` and reads back what the window shows; `name` tells the picture apart from
    // those of tests running side by side, each in a process of its own.
    png_picture drawn(const recorded_frame& frame, const std::string& name) {
        const std::string path =
            ::testing::TempDir() + name + "_" + std::to_string(::getpid()) + ".png";
        b.renderer().draw(frame);
        EXPECT_TRUE(b.renderer().save_png(path));
        png_picture p = load_png(path);
        std::remove(path.c_str());
        return p;
    }

    sdl_backend b;
    world w;
};

// A finger on the entity for two frames, then let go.
inline void tap(world& w, const entity& e) {
    const view_mapping m = w.mapping();
    w.raw_input().push(input::event::down(m.to_display_x(e.x), m.to_display_y(e.y)));
    for (int i = 0; i < 2; ++i) w.step();
    w.raw_input().push(input::event::up());
    for (int i = 0; i < 2; ++i) w.step();
}

// Puzzle 3's board, `frames` into it.
inline void board(world& w, int frames) {
    globals(w).puzzel = 2;
    w.goto_screen(screen::rm_game);
    for (int i = 0; i < frames; ++i) w.step();
}

// Puzzle 3's board with its picture coloured, the success popup opening over it.
inline void solved_board(world& w, int frames_before = 1) {
    board(w, frames_before);
    w.each<vierkant>([](vierkant& v) { v.set = board_bit(3, v.idd) ? 1 : 0; });
    for (int i = 0; i < 24 && !w.exists<popup_gehaald>(); ++i) w.step();
    ASSERT_TRUE(w.exists<popup_gehaald>()) << "the solved board opens no popup";
}

}  // namespace blokkelo::test_support
