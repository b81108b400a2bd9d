// The cost of one puzzle-screen frame (update and draw submission) on the null backend.
#include <benchmark/benchmark.h>

#include "puzzle/catalogue.hpp"
#include "puzzle/popup_gehaald.hpp"
#include "puzzle/vierkant.hpp"
#include "runtime/null_backend.hpp"
#include "runtime/world.hpp"
#include "screens/screens.hpp"

namespace {

using namespace blokkelo;

struct puzzle_screen {
    null_backend backend{1920, 1080};
    world w{backend};
    explicit puzzle_screen(bool solved) {
        w.log().set_sink(nullptr);
        install_game(w);
        w.globals().puzzel = 0;
        w.step();
        if (solved) {
            // A solved board: code text drawn, popup open with its buttons.
            w.each<vierkant>([](vierkant& v) { v.set = board_bit(1, v.idd) ? 1 : 0; });
            for (int i = 0; i < 100; ++i) w.step();
        } else {
            w.each<vierkant>([](vierkant& v) { v.set = v.idd % 3 == 0; });
            for (int i = 0; i < 20; ++i) w.step();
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

}  // namespace

BENCHMARK_MAIN();
