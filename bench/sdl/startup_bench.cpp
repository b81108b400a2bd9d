// How long the game takes from being started to its first frame on show in a window, against a
// bare SDL program that opens the same window (1824 by 1026, the game's desktop size) with the
// same renderer and presents one cleared frame. Both run as child processes, taking turns, on
// SDL's dummy video driver with the software renderer and the dummy sound driver, so no display
// server or sound card is needed. Each child tells the moment of its first present by writing to
// the pipe it is handed (BLOKKELO_FIRST_PRESENT_FD). Prints the medians and their ratio, and
// exits non-zero when the game takes more than 1.3 times the bare program.
#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "median.hpp"

extern char** environ;

namespace {

using blokkelo::bench::median;

using clock_type = std::chrono::steady_clock;

constexpr double budget_ratio = 1.3;
constexpr int default_runs = 15;
constexpr int window_w = 1824;
constexpr int window_h = 1026;
constexpr int present_fd = 3;  // where a child reports its first present
constexpr int give_up_ms = 20000;

// The bare program: the game's window and renderer, one cleared frame presented, and out.
int bare() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
    SDL_Window* window =
        SDL_CreateWindow("Blokkelo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, window_w,
                         window_h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window == nullptr) return 1;
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer == nullptr) return 1;
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
    }
    SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    const char mark = '\n';
    if (::write(present_fd, &mark, 1) != 1) return 1;
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

// One start of a program: milliseconds from its spawn to its first present, or nothing when it
// never presented.
std::optional<double> time_to_first_present(const std::vector<std::string>& command) {
    int pipe_fds[2];
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0) return std::nullopt;
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, pipe_fds[1], present_fd);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args = command;
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const auto t0 = clock_type::now();
    const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    ::close(pipe_fds[1]);
    std::optional<double> ms;
    if (spawned == 0) {
        pollfd p{pipe_fds[0], POLLIN, 0};
        char mark = 0;
        if (::poll(&p, 1, give_up_ms) == 1 && ::read(pipe_fds[0], &mark, 1) == 1)
            ms = std::chrono::duration<double, std::milli>(clock_type::now() - t0).count();
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
    ::close(pipe_fds[0]);
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    // Both programs on the same display: the window framebuffer of SDL's dummy driver, drawn by
    // the software renderer; the game's sound opens on a device that plays nowhere.
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::setenv("SDL_RENDER_DRIVER", "software", 1);
    ::setenv("BLOKKELO_FIRST_PRESENT_FD", std::to_string(present_fd).c_str(), 1);
    if (argc > 1 && std::strcmp(argv[1], "--bare") == 0) return bare();

    int runs = default_runs;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--runs") == 0) runs = std::max(1, std::atoi(argv[i + 1]));

    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    const std::filesystem::path game_path = self.parent_path() / "blokkelo";
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("blokkelo_startup_" + std::to_string(::getpid()));
    std::filesystem::create_directories(data);
    const std::vector<std::string> game{game_path.string(), "--data-dir", data.string()};
    const std::vector<std::string> bare_program{self.string(), "--bare"};

    std::vector<double> game_ms, bare_ms;
    bool lost = false;
    // One start of each first, unmeasured, so that both find their files in the page cache.
    time_to_first_present(game);
    time_to_first_present(bare_program);
    for (int i = 0; i < runs && !lost; ++i) {
        const std::optional<double> g = time_to_first_present(game);
        const std::optional<double> b = time_to_first_present(bare_program);
        if (!g || !b) lost = true;
        if (g) game_ms.push_back(*g);
        if (b) bare_ms.push_back(*b);
    }
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    if (lost || game_ms.empty() || bare_ms.empty()) {
        std::printf("start-up: %s never presented a frame\n",
                    game_ms.size() < bare_ms.size() ? "the game" : "the bare program");
        return 1;
    }
    const double g = median(game_ms), b = median(bare_ms);
    const double ratio = g / b;
    std::printf("start-up to the first present, 1824x1026 window, median of %d:\n", runs);
    std::printf("  game %.1f ms, bare SDL %.1f ms, ratio %.2f (budget %.1f)%s\n", g, b, ratio,
                budget_ratio, ratio > budget_ratio ? "  over" : "");
    return ratio > budget_ratio ? 1 : 0;
}
