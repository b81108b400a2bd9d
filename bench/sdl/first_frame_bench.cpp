// How long each screen's first frame takes, and the worst frame on it, in a tour of every screen
// played as a child plays it, in a window on SDL's software renderer (the dummy video driver):
// at 1280x720, 1920x1080 and 3840x2160, each size in a process of its own. The tour that is
// timed keeps the game's own pace, 60 frames a second, as a player's window does (a new screen
// whose art is still being made holds the picture on show for a few frames); the tours after
// it, for the memory, run as fast as they can. Also the game's own
// memory (anonymous, from /proc/self/smaps_rollup) after one tour and after many. Exits
// non-zero when a frame at 1920x1080 takes more than two frame budgets (33 ms), or the memory
// is over its goal (60 MB at 1920x1080, 150 MB at 3840x2160) or grows from tour to tour.
#include <SDL.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/install.hpp"
#include "game/files.hpp"
#include "game/globals.hpp"
#include "game/screen_names.hpp"
#include "puzzle/board_screen.hpp"
#include "puzzle/catalogue.hpp"
#include "puzzle/explanation.hpp"
#include "puzzle/popup_gehaald.hpp"
#include "puzzle/tut_screen.hpp"
#include "puzzle/vierkant.hpp"
#include "runtime/heap.hpp"
#include "runtime/sdl/sdl_backend.hpp"
#include "runtime/sdl/sdl_events.hpp"
#include "runtime/sdl/sdl_paths.hpp"
#include "runtime/world.hpp"
#include "screens/menu.hpp"
#include "screens/parental_gate.hpp"
#include "screens/selection.hpp"

extern char** environ;

namespace {

using namespace blokkelo;
using clock_type = std::chrono::steady_clock;

constexpr double frame_limit_ms = 33;

struct size_goal {
    int w, h;
    double memory_mb;   // 0: no goal
    bool frames_count;  // a frame over the limit fails the run
};
constexpr size_goal sizes[] = {
    {1280, 720, 0, false}, {1920, 1080, 60, true}, {3840, 2160, 150, false}};

// What the player sees: the screen, or the popup open over it.
std::string stage_of(world& w) {
    if (w.exists<parental_gate>()) return "gate";
    if (w.exists<tut>())
        return w.exists<popup_gehaald>() ? "overlay over popup"
                                         : "overlay on " + std::string(w.screen_name());
    if (w.exists<popup_gehaald>()) return "popup on " + std::string(w.screen_name());
    return std::string(w.screen_name());
}

struct stage_times {
    double first_ms = 0;
    double worst_ms = 0;
    int frames = 0;
};

// The real game in a window, stepped frame by frame with every frame timed.
class tour {
public:
    explicit tour(int w, int h) : backend_(options(w, h)), w_(backend_), pacer_(backend_) {
        w_.log().set_sink(nullptr);
        w_.set_platform(platform::windows);
        data_ = std::filesystem::temp_directory_path() /
                ("blokkelo_first_frame_" + std::to_string(::getpid()));
        std::filesystem::create_directories(data_);
        w_.set_data_dir(data_.string());
        install_game(w_);
        size_w_ = w;
        size_h_ = h;
    }
    ~tour() {
        std::error_code ec;
        std::filesystem::remove_all(data_, ec);
    }

    // Launch to the menu, then every screen and popup in turn, back to the menu.
    void play_from_launch() {
        step();  // start-up sizes the game's desktop window; the tour sizes it again
        backend_.set_window_size(size_w_, size_h_);
        until([&] { return w_.screen_name() == screen::rm_menu; }, 1200);
        play_round();
    }

    void play_round() {
        frames(30);
        tap_on<but2_menu>();
        until([&] { return w_.screen_name() == screen::rm_menu2; }, 30);
        frames(60);
        glide();
        tap_first_tile_in_view();
        until([&] { return w_.screen_name() == screen::rm_game; }, 30);
        frames(30);
        tap_on<but_help>();
        frames(90);
        tap_on<but_begrepen>();
        frames(20);
        solve();
        until([&] { return w_.exists<popup_gehaald>(); }, 60);
        frames(70);
        tap_on<but_help>();
        frames(90);
        // Back, with the overlay still open: its understood button overlaps the popup's next
        // button, which a tap on it would press too.
        if (const but_popupterug* back = w_.first<but_popupterug>())
            tap_at(back->x - 70, back->y);
        else
            lost_ = true;
        until([&] { return w_.screen_name() == screen::rm_menu2; }, 30);
        frames(30);
        tap_on<but_terug1>();
        until([&] { return w_.screen_name() == screen::rm_menu; }, 30);
        frames(30);
        tap_on<but1_menu>();
        until([&] { return w_.screen_name() == screen::rm_tut; }, 30);
        frames(30);
        tap_on<but_help>();
        frames(90);
        tap_on<but_begrepen>();
        frames(20);
        tap_on<but_terug3>();
        until([&] { return w_.screen_name() == screen::rm_menu; }, 30);
        frames(30);
        tap_on<but_taal>();
        until([&] { return w_.count<antwoord_gate>() == 4; }, 120);
        answer_the_gate();
        until([&] { return !w_.exists<parental_gate>(); }, 30);
        frames(30);
    }

    // Frames at the game's pace, or as fast as they go.
    void keep_pace(bool on) { paced_ = on; }

    const std::map<std::string, stage_times>& times() const { return times_; }
    std::vector<std::string> order() const { return order_; }
    bool lost() const { return lost_; }

private:
    static sdl_options options(int w, int h) {
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        sdl_options o;
        o.window_w = w;
        o.window_h = h;
        o.asset_dir = find_asset_dir(game_install_names());
        o.font_dir = find_font_dir(o.asset_dir, game_install_names());
        return o;
    }

    void step() {
        const auto t0 = clock_type::now();
        w_.step();
        const double ms = std::chrono::duration<double, std::milli>(clock_type::now() - t0).count();
        const std::string stage = stage_of(w_);
        auto [it, fresh] = times_.try_emplace(stage);
        if (fresh) order_.push_back(stage);
        stage_times& t = it->second;
        if (stage != current_) {
            if (t.frames == 0 || ms > t.first_ms) t.first_ms = ms;  // the worst arrival
            current_ = stage;
        }
        t.worst_ms = std::max(t.worst_ms, ms);
        ++t.frames;
        if (paced_) pacer_.wait_for_next_frame();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) step();
    }
    void until(const std::function<bool()>& reached, int limit) {
        for (int i = 0; i < limit && !reached(); ++i) step();
        if (!reached()) lost_ = true;
    }
    void tap_at(double x, double y) {
        const view_mapping m = w_.mapping();
        w_.raw_input().push(input::event::down(m.to_display_x(x), m.to_display_y(y)));
        frames(2);
        w_.raw_input().push(input::event::up());
        frames(2);
    }
    template <class T>
    void tap_on() {
        const T* e = w_.first<T>();
        if (e == nullptr) {
            lost_ = true;
            return;
        }
        tap_at(e->x, e->y);
    }
    // A swipe to the left that lets the strip glide on, and back again.
    void glide() {
        for (const double dir : {-1.0, 1.0}) {
            const rect v = w_.view();
            const view_mapping m = w_.mapping();
            double x = v.x + v.w / 2;
            const double y = v.y + v.h / 2;
            w_.raw_input().push(input::event::down(m.to_display_x(x), m.to_display_y(y)));
            step();
            for (int i = 0; i < 8; ++i) {
                x += dir * 60;
                w_.raw_input().push(input::event::move(m.to_display_x(x), m.to_display_y(y)));
                step();
            }
            w_.raw_input().push(input::event::up());
            frames(90);
        }
    }
    void tap_first_tile_in_view() {
        const rect& v = w_.view();
        const but_menu2* pick = nullptr;
        w_.each<but_menu2>([&](but_menu2& t) {
            if (pick == nullptr && t.x > v.x + 100 && t.x < v.x + v.w - 100) pick = &t;
        });
        if (pick == nullptr) {
            lost_ = true;
            return;
        }
        tap_at(pick->x, pick->y);
    }
    void solve() {
        const int number = globals(w_).puzzel + 1;
        w_.each<vierkant>([number](vierkant& v) { v.set = board_bit(number, v.idd) ? 1 : 0; });
    }
    void answer_the_gate() {
        const parental_gate* g = w_.first<parental_gate>();
        const antwoord_gate* right = nullptr;
        w_.each<antwoord_gate>([&](antwoord_gate& b) {
            if (g != nullptr && b.idd == g->antwoord) right = &b;
        });
        if (right == nullptr) {
            lost_ = true;
            return;
        }
        tap_at(right->x, right->y);
        until([&] { return w_.count<select_taal>() == 5; }, 30);
        const select_taal* dutch = nullptr;
        w_.each<select_taal>([&](select_taal& s) {
            if (s.idd == 1) dutch = &s;
        });
        if (dutch == nullptr) {
            lost_ = true;
            return;
        }
        tap_at(dutch->x, dutch->y);
    }

    sdl_backend backend_;
    world w_;
    sdl_pacer pacer_;
    bool paced_ = true;
    std::filesystem::path data_;
    int size_w_ = 0, size_h_ = 0;
    std::map<std::string, stage_times> times_;
    std::vector<std::string> order_;
    std::string current_;
    bool lost_ = false;
};

// The process's anonymous memory in megabytes.
double anonymous_mb() {
    std::ifstream in("/proc/self/smaps_rollup");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("Anonymous:", 0) == 0) return std::atof(line.c_str() + 10) / 1024;
    return 0;
}

// One display size, in this process: prints what it measured, one fact a line.
int run_size(int w, int h, int tours) {
    return_big_blocks_to_the_system();  // as the game does when it starts
    tour t(w, h);
    t.play_from_launch();
    std::printf("memory 1 %.1f\n", anonymous_mb());
    for (const std::string& stage : t.order()) {
        const stage_times& s = t.times().at(stage);
        std::printf("stage %.1f %.1f %d %s\n", s.first_ms, s.worst_ms, s.frames, stage.c_str());
    }
    double after_second = 0;
    t.keep_pace(false);
    for (int i = 1; i < tours; ++i) {
        t.play_round();
        if (i == 1) after_second = anonymous_mb();
    }
    if (tours > 1)
        std::printf("memory 2 %.1f\nmemory %d %.1f\n", after_second, tours, anonymous_mb());
    if (t.lost()) std::printf("lost\n");
    std::fflush(stdout);
    return 0;
}

struct size_report {
    std::map<std::string, std::pair<double, double>> stages;  // first, worst
    std::vector<std::string> order;
    std::map<int, double> memory;  // by tours
    bool lost = false;
    bool ran = false;
};

size_report measure(const char* self, int w, int h, int tours) {
    size_report r;
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    const std::string count = std::to_string(tours);
    const std::string out = (std::filesystem::temp_directory_path() /
                             ("blokkelo_first_frame_" + size + "_" + std::to_string(::getpid())))
                                .string();
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> args{self, "--size", size, "--tours", count};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, self, &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) return r;
    int status = 0;
    waitpid(pid, &status, 0);
    r.ran = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::ifstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string what;
        words >> what;
        if (what == "memory") {
            int n = 0;
            double mb = 0;
            words >> n >> mb;
            r.memory[n] = mb;
        } else if (what == "stage") {
            double first = 0, worst = 0;
            int frames = 0;
            words >> first >> worst >> frames;
            std::string name;
            std::getline(words >> std::ws, name);
            r.stages[name] = {first, worst};
            r.order.push_back(name);
        } else if (what == "lost") {
            r.lost = true;
        }
    }
    std::filesystem::remove(out);
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    int tours = 100;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--tours") == 0) tours = std::max(1, std::atoi(argv[i + 1]));
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--size") == 0) {
            int w = 0, h = 0;
            if (std::sscanf(argv[i + 1], "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0) return 2;
            return run_size(w, h, tours);
        }

    std::vector<size_report> reports;
    for (const size_goal& s : sizes)
        reports.push_back(measure("/proc/self/exe", s.w, s.h, s.frames_count ? tours : 1));

    bool within = true;
    std::printf("first frame / worst frame of each screen, in ms (limit %.0f at 1920x1080)\n",
                frame_limit_ms);
    std::printf("%-22s", "screen");
    for (const size_goal& s : sizes) {
        const std::string head = std::to_string(s.w) + "x" + std::to_string(s.h);
        std::printf(" %17s", head.c_str());
    }
    std::printf("\n");
    std::vector<std::string> order;
    for (const size_report& r : reports)
        for (const std::string& stage : r.order)
            if (std::find(order.begin(), order.end(), stage) == order.end()) order.push_back(stage);
    for (const std::string& stage : order) {
        std::printf("%-22s", stage.c_str());
        for (std::size_t i = 0; i < reports.size(); ++i) {
            auto it = reports[i].stages.find(stage);
            char cell[48] = "-";
            if (it != reports[i].stages.end()) {
                const bool over = sizes[i].frames_count && it->second.second > frame_limit_ms;
                within = within && !over;
                std::snprintf(cell, sizeof cell, "%6.1f / %6.1f%s", it->second.first,
                              it->second.second, over ? "!" : "");
            }
            std::printf(" %17s", cell);
        }
        std::printf("\n");
    }
    std::printf("\nanonymous memory, MB:\n");
    for (std::size_t i = 0; i < reports.size(); ++i) {
        const size_report& r = reports[i];
        const size_goal& s = sizes[i];
        std::printf("%5dx%-5d", s.w, s.h);
        for (const auto& [n, mb] : r.memory)
            std::printf("  after %d tour%s: %6.1f", n, n == 1 ? "" : "s", mb);
        if (s.memory_mb > 0) {
            const double last = r.memory.empty() ? 0 : r.memory.rbegin()->second;
            const bool over = last > s.memory_mb;
            // Flat: the last tour holds no more than the second did, give or take 2 MB.
            const bool growing = r.memory.count(2) != 0 && last > r.memory.at(2) + 2;
            within = within && !over && !growing;
            std::printf("  (goal %.0f%s%s)", s.memory_mb, over ? ", over" : "",
                        growing ? ", growing" : "");
        }
        if (!r.ran || r.lost) {
            within = false;
            std::printf("  the tour did not finish");
        }
        std::printf("\n");
    }
    return within ? 0 : 1;
}
