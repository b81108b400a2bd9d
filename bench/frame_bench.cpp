// The cost of one frame (update and draw submission) on the null backend: the puzzle screen,
// with and without its popup and overlay, the main menu with the parental gate open, and the
// selection screen gliding.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "app/install.hpp"
#include "game/globals.hpp"
#include "game/screen_names.hpp"
#include "puzzle/catalogue.hpp"
#include "puzzle/explanation.hpp"
#include "puzzle/popup_gehaald.hpp"
#include "puzzle/vierkant.hpp"
#include "runtime/null_backend.hpp"
#include "runtime/world.hpp"
#include "screens/menu.hpp"
#include "screens/parental_gate.hpp"
#include "screens/selection.hpp"
#include "ui/smoothview.hpp"

namespace {

using namespace blokkelo;

// A game on the null backend whose settings file stays out of the way.
struct bench_game {
    null_backend backend{1920, 1080};
    world w{backend};
    bench_game() {
        w.log().set_sink(nullptr);
        w.set_data_dir((std::filesystem::temp_directory_path() / "blokkelo_bench").string());
        install_game(w);
    }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) w.step();
    }
};

struct puzzle_screen : bench_game {
    explicit puzzle_screen(bool solved) {
        globals(w).puzzel = 0;
        w.goto_screen(screen::rm_game);
        w.step();
        if (solved) {
            // A solved board: code text drawn, popup open with its buttons.
            w.each<vierkant>([](vierkant& v) { v.set = board_bit(1, v.idd) ? 1 : 0; });
            run(100);
        } else {
            w.each<vierkant>([](vierkant& v) { v.set = v.idd % 3 == 0; });
            run(20);
        }
    }
};

void bm_puzzle_frame(benchmark::State& state) {
    puzzle_screen s(false);
    for (auto _ : state) s.w.step();
    state.counters["draw_calls"] = static_cast<double>(s.backend.call_count());
}
BENCHMARK(bm_puzzle_frame)->Unit(benchmark::kMicrosecond);

void bm_puzzle_frame_with_popup(benchmark::State& state) {
    puzzle_screen s(true);
    if (!s.w.exists<popup_gehaald>() || !s.w.exists<but_volgende>())
        state.SkipWithError("the popup did not open");
    for (auto _ : state) s.w.step();
    state.counters["draw_calls"] = static_cast<double>(s.backend.call_count());
}
BENCHMARK(bm_puzzle_frame_with_popup)->Unit(benchmark::kMicrosecond);

// The menu from launch, with the gate open and its four answer buttons standing.
void bm_menu_frame_with_gate(benchmark::State& state) {
    bench_game g;
    for (int i = 0; i < 400 && g.w.screen_name() != screen::rm_menu; ++i) g.w.step();
    const but_taal* flag = g.w.first<but_taal>();
    if (flag == nullptr) {
        state.SkipWithError("the menu did not open");
        return;
    }
    g.w.raw_input().push(input::event::down(flag->x, flag->y));
    g.run(2);
    g.w.raw_input().push(input::event::up());
    g.run(80);
    if (g.w.count<antwoord_gate>() != 4) state.SkipWithError("the gate did not open");
    for (auto _ : state) g.w.step();
    state.counters["draw_calls"] = static_cast<double>(g.backend.call_count());
}
BENCHMARK(bm_menu_frame_with_gate)->Unit(benchmark::kMicrosecond);

// The selection screen with the strip gliding on (re-flung whenever it comes to rest).
void bm_selection_frame_gliding(benchmark::State& state) {
    bench_game g;
    g.w.goto_screen(screen::rm_menu2);
    g.w.step();
    smoothview* strip = g.w.first<smoothview>();
    if (strip == nullptr) {
        state.SkipWithError("the selection screen did not open");
        return;
    }
    double push = 40;
    for (auto _ : state) {
        if (std::abs(strip->drag_speed) < 1) {
            strip->drag_speed = push;
            push = -push;
        }
        g.w.step();
    }
    state.counters["draw_calls"] = static_cast<double>(g.backend.call_count());
}
BENCHMARK(bm_selection_frame_gliding)->Unit(benchmark::kMicrosecond);

// The heaviest frame: the solved board, its popup, and the explanation overlay over both.
void bm_puzzle_frame_with_popup_and_overlay(benchmark::State& state) {
    puzzle_screen s(true);
    s.w.create<tut>(960, 540, -100);
    s.run(200);
    if (!s.w.exists<but_begrepen>()) state.SkipWithError("the overlay did not open");
    for (auto _ : state) s.w.step();
    state.counters["draw_calls"] = static_cast<double>(s.backend.call_count());
}
BENCHMARK(bm_puzzle_frame_with_popup_and_overlay)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
