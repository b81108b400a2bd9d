// What a full redraw of each scene costs on SDL's software renderer, against a bare clear and
// present of the same window (SDL's dummy video driver, so no display server is needed), at
// 1280 by 720, 1920 by 1080 and 3840 by 2160. Each scene is checked to hold what it names
// before it is timed. Prints the ratios as a table and exits non-zero when a scene costs more
// than its budget: 4 bare frames up to 1920 by 1080, 6 at 3840 by 2160.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/install.hpp"
#include "game/files.hpp"
#include "game/globals.hpp"
#include "game/screen_names.hpp"
#include "median.hpp"
#include "puzzle/catalogue.hpp"
#include "puzzle/explanation.hpp"
#include "puzzle/game_control.hpp"
#include "puzzle/popup_gehaald.hpp"
#include "puzzle/vierkant.hpp"
#include "runtime/sdl/sdl_backend.hpp"
#include "runtime/sdl/sdl_paths.hpp"
#include "runtime/world.hpp"
#include "screens/menu.hpp"
#include "screens/parental_gate.hpp"
#include "screens/selection.hpp"
#include "ui/smoothview.hpp"

namespace {

using blokkelo::bench::median;

using namespace blokkelo;

struct display_size {
    int w, h;
    double budget;  // bare frames
};
constexpr display_size sizes[] = {{1280, 720, 4}, {1920, 1080, 4}, {3840, 2160, 6}};

sdl_backend& window() {
    static std::unique_ptr<sdl_backend> b = [] {
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        sdl_options o;
        o.window_w = 1920;
        o.window_h = 1080;
        o.asset_dir = find_asset_dir(game_install_names());
        o.font_dir = find_font_dir(o.asset_dir, game_install_names());
        return std::make_unique<sdl_backend>(o);
    }();
    return *b;
}

// ---- the scenes -------------------------------------------------------------------------------

void frames(world& w, int n) {
    for (int i = 0; i < n; ++i) w.step();
}

// A finger on the entity for two frames, then let go, as a child taps.
void tap(world& w, const entity& e) {
    const view_mapping m = w.mapping();
    w.raw_input().push(input::event::down(m.to_display_x(e.x), m.to_display_y(e.y)));
    frames(w, 2);
    w.raw_input().push(input::event::up());
    frames(w, 2);
}

template <class T>
bool popped_in(world& w) {
    const T* e = w.first<T>();
    return e != nullptr && e->etime >= e->eduration;
}

// The board of puzzle 3, with every cell of its picture coloured: the popup opens over it.
void solve(world& w) {
    const int number = globals(w).puzzel + 1;
    w.each<vierkant>([number](vierkant& v) { v.set = board_bit(number, v.idd) ? 1 : 0; });
    frames(w, 120);
}

struct scene_def {
    const char* name;
    // Brings a fresh game to the scene; returns what is wrong with it, or nothing.
    std::function<std::string(world&)> bring;
    // What keeps a moving scene moving, before each of its frames (the turn's number given):
    // each timed frame of such a scene is a whole game frame, not a forced redraw. Null for a
    // scene at rest.
    std::function<void(world&, int)> keep_moving = nullptr;
};

std::string board_only(world& w) {
    if (w.count<vierkant>() != 108 || !w.exists<game_control>()) return "no board";
    if (w.exists<popup_gehaald>() || w.exists<tut>()) return "something open over the board";
    return {};
}

void keep_gliding(world& w, int);
void keep_popping(world& w, int turn);

const std::vector<scene_def>& scenes() {
    static const std::vector<scene_def> all{
        {"board",
         [](world& w) {
             w.goto_screen(screen::rm_game);
             frames(w, 120);
             return board_only(w);
         }},
        // A child playing: a square pops every few frames, from the top left on.
        {"board_played",
         [](world& w) {
             w.goto_screen(screen::rm_game);
             frames(w, 120);
             return board_only(w);
         },
         keep_popping},
        {"menu",
         [](world& w) {
             w.goto_screen(screen::rm_menu);
             frames(w, 120);
             if (!w.exists<but1_menu>() || w.exists<parental_gate>()) return std::string("no menu");
             return std::string();
         }},
        {"gate",
         [](world& w) {
             w.goto_screen(screen::rm_menu);
             frames(w, 30);
             tap(w, *w.first<but_taal>());
             frames(w, 120);
             if (!popped_in<parental_gate>(w)) return std::string("the gate is not open");
             return std::string();
         }},
        {"popup",
         [](world& w) {
             w.goto_screen(screen::rm_game);
             frames(w, 2);
             solve(w);
             if (!popped_in<popup_gehaald>(w))
                 return std::string("the solved board shows no popup");
             if (w.exists<tut>()) return std::string("the overlay is open");
             return std::string();
         }},
        {"overlay",
         [](world& w) {
             w.goto_screen(screen::rm_game);
             frames(w, 30);
             tap(w, *w.first<but_help>());
             frames(w, 120);
             if (!popped_in<tut>(w)) return std::string("help opened no overlay");
             if (w.exists<popup_gehaald>()) return std::string("a popup is open");
             return std::string();
         }},
        {"overlay_over_popup",
         [](world& w) {
             w.goto_screen(screen::rm_game);
             frames(w, 2);
             solve(w);
             tap(w, *w.first<but_help>());
             frames(w, 120);
             if (!popped_in<popup_gehaald>(w) || !popped_in<tut>(w))
                 return std::string("not the overlay over the popup");
             return std::string();
         }},
        {"selection_gliding",
         [](world& w) {
             w.goto_screen(screen::rm_menu2);
             frames(w, 60);
             if (w.count<but_menu2>() != 30 || !w.exists<smoothview>())
                 return std::string("no selection strip");
             return std::string();
         },
         keep_gliding},
    };
    return all;
}

// Keeps the strip gliding: a fresh push whenever it slows down, away from the end it nears.
void keep_gliding(world& w, int) {
    smoothview* s = w.first<smoothview>();
    if (s == nullptr || std::abs(s->drag_speed) >= 6) return;
    const rect& v = w.view();
    const double middle = (w.screen_width() - v.w) / 2;
    s->drag_speed = v.x < middle ? 45 : -45;
}

// A finger on the next square every 24 frames (a quick child), let go two frames later: it pops,
// and springs back.
void keep_popping(world& w, int turn) {
    const int phase = turn % 24;
    if (phase == 0) {
        const int square = (turn / 24) % 108;
        const vierkant* pick = nullptr;
        w.each<vierkant>([&](vierkant& v) {
            if (v.idd == square) pick = &v;
        });
        if (pick == nullptr) return;
        const view_mapping m = w.mapping();
        w.raw_input().push(input::event::down(m.to_display_x(pick->x), m.to_display_y(pick->y)));
    } else if (phase == 2) {
        w.raw_input().push(input::event::up());
    }
}

// ---- timing -----------------------------------------------------------------------------------

// The real game in the window, brought to a scene at a display size and left to settle.
struct scene {
    world w{window()};
    std::string wrong;
    scene(const scene_def& def, display_size size) {
        w.set_platform(platform::windows);
        w.set_data_dir((std::filesystem::temp_directory_path() / "blokkelo_bench").string());
        install_game(w);
        w.step();  // start-up sizes the game's desktop window; the bench sizes it again
        window().set_window_size(size.w, size.h);
        globals(w).puzzel = 2;
        wrong = def.bring(w);
    }
};

// A bare frame: the display cleared and presented, nothing drawn.
void bare_frame(sdl_backend& b) {
    const view_mapping m =
        view_mapping::fit({0, 0, 1920, 1080}, b.display_width(), b.display_height());
    b.redraw_next_frame();
    b.begin_frame(m, colour{60, 180, 220});
    b.end_frame();
}

// Each turn times one redraw and, beside it, one bare frame, so that the ratio holds even when
// the machine's speed drifts during the run; the ratio is of the middle turns' times, which the
// turns another program on the machine slows down do not move.
void redraw(benchmark::State& state, const scene_def& def, display_size size) {
    scene s(def, size);
    sdl_backend& b = window();
    if (!s.wrong.empty()) {
        state.SkipWithError(("the scene is wrong: " + s.wrong).c_str());
        return;
    }
    if (b.display_width() != size.w || b.display_height() != size.h) {
        state.SkipWithError("the window is not the size asked for");
        return;
    }
    using clock = std::chrono::steady_clock;
    std::vector<double> redraw_seconds, bare_seconds;
    int turn = 0;
    // The scene first plays, or is drawn again, until the art it comes to show is made: a frame
    // whose art is still on the workers keeps the picture on show, and is not what is timed. Art
    // made for the screens one tap away would share the memory's bandwidth with the frames timed.
    int settled = 0;
    for (int i = 0; i < 5000 && (settled < 60 || !b.art_workers_idle()); ++i) {
        if (def.keep_moving) {
            def.keep_moving(s.w, turn++);
            s.w.step();
        } else {
            b.redraw_next_frame();
            s.w.draw_current();
        }
        settled = b.presentation().held_frames() == 0 ? settled + 1 : 0;
    }
    const long long before = b.presented_frames();
    const double view_x = s.w.view().x;
    bool moved = false;
    long long unchanged = 0;
    for (auto _ : state) {
        const auto t0 = clock::now();
        bare_frame(b);
        const auto t1 = clock::now();
        if (def.keep_moving) {
            // The frame timed follows a frame of the game, as in play, not the bare frame.
            def.keep_moving(s.w, turn++);
            s.w.step();
        }
        const auto t2 = clock::now();
        if (def.keep_moving) {
            def.keep_moving(s.w, turn++);
            s.w.step();
        } else {
            b.redraw_next_frame();
            s.w.draw_current();
        }
        const auto t3 = clock::now();
        moved = moved || s.w.view().x != view_x;
        // A frame of a moving scene the same as the one before is not drawn: nothing to time.
        if (!b.presentation().presented_last_frame()) {
            ++unchanged;
            continue;
        }
        bare_seconds.push_back(std::chrono::duration<double>(t1 - t0).count());
        redraw_seconds.push_back(std::chrono::duration<double>(t3 - t2).count());
        state.SetIterationTime(std::chrono::duration<double>(t3 - t2).count());
    }
    const long long timed = static_cast<long long>(state.iterations()) - unchanged;
    if (unchanged * 2 > static_cast<long long>(state.iterations()) ||
        (!def.keep_moving && b.presented_frames() - before != 2 * timed))
        state.SkipWithError("a frame was not presented");
    if (std::string_view(def.name) == "selection_gliding" && !moved)
        state.SkipWithError("the strip did not glide");
    if (!bare_seconds.empty() && median(bare_seconds) > 0)
        state.counters["bare_frames"] = median(redraw_seconds) / median(bare_seconds);
}

std::string label(const scene_def& def, display_size size) {
    return std::string(def.name) + "/" + std::to_string(size.w) + "x" + std::to_string(size.h);
}

// Keeps each redraw's cost in bare frames, every repetition of it.
class keeping_reporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration) continue;
            if (r.run_name.function_name.rfind("bare_frame/", 0) == 0 && r.iterations > 0)
                bare_us[r.run_name.function_name.substr(11)] =
                    r.real_accumulated_time / static_cast<double>(r.iterations) * 1e6;
            auto it = r.counters.find("bare_frames");
            if (r.error_occurred)
                failed[r.run_name.function_name] = r.error_message;
            else if (it != r.counters.end())
                ratios[r.run_name.function_name].push_back(it->second.value);
        }
    }
    std::map<std::string, std::vector<double>> ratios;
    std::map<std::string, std::string> failed;
    std::map<std::string, double> bare_us;  // by display size
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (const display_size size : sizes) {
        benchmark::RegisterBenchmark(
            ("bare_frame/" + std::to_string(size.w) + "x" + std::to_string(size.h)).c_str(),
            [size](benchmark::State& state) {
                sdl_backend& b = window();
                b.set_window_size(size.w, size.h);
                for (auto _ : state) bare_frame(b);
            })
            ->Unit(benchmark::kMicrosecond)
            ->MinTime(0.3);
        for (const scene_def& def : scenes())
            benchmark::RegisterBenchmark(
                label(def, size).c_str(),
                [&def, size](benchmark::State& state) { redraw(state, def, size); })
                ->Unit(benchmark::kMicrosecond)
                ->MinTime(0.4)
                ->Repetitions(3)
                ->UseManualTime();
    }
    keeping_reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    // The table: one row a scene, one column a display size, the median of the repetitions.
    bool within = true;
    std::printf("\nredraw, in bare frames (median of 3; budget in brackets)\n%-20s", "scene");
    for (const display_size size : sizes) {
        const std::string head = std::to_string(size.w) + "x" + std::to_string(size.h) + " (" +
                                 std::to_string(static_cast<int>(size.budget)) + ")";
        std::printf(" %14s", head.c_str());
    }
    std::printf("\n%-20s", "(a bare frame, us)");
    for (const display_size size : sizes) {
        const std::string key = std::to_string(size.w) + "x" + std::to_string(size.h);
        std::printf(" %14.0f", reporter.bare_us.count(key) != 0 ? reporter.bare_us[key] : 0.0);
    }
    std::printf("\n");
    for (const scene_def& def : scenes()) {
        std::printf("%-20s", def.name);
        for (const display_size size : sizes) {
            const std::string name = label(def, size);
            char cell[32] = "     -";
            if (reporter.failed.count(name) != 0) {
                std::snprintf(cell, sizeof cell, "failed");
                within = false;
            } else if (reporter.ratios.count(name) != 0) {
                const double r = median(reporter.ratios[name]);
                const bool over = r > size.budget;
                within = within && !over;
                std::snprintf(cell, sizeof cell, "%5.1f%s", r, over ? " over" : "");
            }
            std::printf(" %14s", cell);
        }
        std::printf("\n");
    }
    for (const auto& [name, why] : reporter.failed)
        std::printf("%s: %s\n", name.c_str(), why.c_str());
    return within ? 0 : 1;
}
