// A game killed in the middle of writing its settings, and two games writing at once: the file
// is always the old one or the new one, whole.
#include <gtest/gtest.h>

#if !defined(_WIN32)

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "file_bytes.hpp"
#include "runtime/null_backend.hpp"
#include "runtime/safe_file.hpp"
#include "runtime/world.hpp"
#include "screens/settings.hpp"

namespace blokkelo {
namespace {

namespace fs = std::filesystem;
using test_support::entries;
using test_support::read_all;

// What the settings file holds with language `taal`: long, so that a write takes a while.
std::string settings_holding(int language) {
    return "; a parent's notes\n" + std::string(20000, ';') +
           "\n[Taal]\ntaal = " + std::to_string(language) + "\n";
}

// Runs `body` in a child process and returns how it ended (as waitpid's status).
template <class F>
int in_child(F body) {
    const pid_t pid = fork();
    if (pid == 0) {
        body();
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

class settings_crash : public ::testing::Test {
protected:
    settings_crash() {
        dir = fs::temp_directory_path() /
              ("blokkelo_crash_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
               std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / "blokkelo.ini";
    }
    ~settings_crash() override { fs::remove_all(dir); }
    fs::path dir;
    fs::path file;
};

// Killed after each step of a replacement, many times over, the file is the old one until the
// rename and the new one after it; the next write clears away what the dead game left.
TEST_F(settings_crash, killed_at_each_step_the_file_is_old_or_new_and_the_leftover_goes) {
    const write_step steps[] = {write_step::temporary_made, write_step::half_written,
                                write_step::written, write_step::synced, write_step::renamed};
    int language = 0;
    std::ofstream(file, std::ios::binary) << settings_holding(language);
    for (int round = 0; round < 10; ++round) {
        for (write_step stop : steps) {
            const std::string before = read_all(file);
            const std::string next = settings_holding(language + 1);
            const int status = in_child([&] {
                replace_options o;
                o.after_step = [stop](write_step s) {
                    if (s == stop) raise(SIGKILL);
                };
                replace_file(file.string(), next, o);
            });
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
            const std::string now = read_all(file);
            if (stop == write_step::renamed) {
                ASSERT_EQ(now, next) << "killed after the rename, the new file stands";
                ++language;
            } else {
                ASSERT_EQ(now, before) << "killed before the rename, the old file stands";
            }
            ASSERT_LE(entries(dir), 2u) << "each write clears away what the game before it left";
        }
    }
    in_child([&] {
        replace_options o;
        o.after_step = [](write_step s) {
            if (s == write_step::written) raise(SIGKILL);
        };
        replace_file(file.string(), "cut short", o);
    });
    EXPECT_EQ(entries(dir), 2u) << "the dead game left its temporary file";
    ASSERT_TRUE(replace_file(file.string(), settings_holding(9)));
    EXPECT_EQ(read_all(file), settings_holding(9));
    EXPECT_EQ(entries(dir), 1u) << "a write clears away the temporary files of dead games";
}

// The game's own writes, killed at random moments: never a file cut short.
TEST_F(settings_crash, killed_at_random_moments_the_file_is_always_whole) {
    std::set<std::string> whole;
    for (int language = 0; language < 5; ++language) whole.insert(settings_holding(language));
    std::ofstream(file, std::ios::binary) << settings_holding(0);
    std::mt19937 rng(20261224);
    for (int round = 0; round < 150; ++round) {
        const pid_t pid = fork();
        if (pid == 0) {
            null_backend backend;
            world w(backend);
            w.set_data_dir(dir.string());
            for (int i = 0;; ++i) write_language(w, (i + round) % 5);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 3000));
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        ASSERT_EQ(whole.count(read_all(file)), 1u) << "round " << round << ": a damaged file";
    }
}

// Two games choosing a language at the same moment: each write is whole, and the last one wins.
TEST_F(settings_crash, two_games_writing_at_once_never_leave_a_partial_file) {
    std::ofstream(file, std::ios::binary) << settings_holding(0);
    std::set<std::string> whole{settings_holding(0), settings_holding(1), settings_holding(2)};
    auto game_choosing = [&](int language) {
        const pid_t pid = fork();
        if (pid == 0) {
            null_backend backend;
            world w(backend);
            w.set_data_dir(dir.string());
            for (int i = 0; i < 300; ++i) write_language(w, language);
            _exit(0);
        }
        return pid;
    };
    const pid_t a = game_choosing(1);
    const pid_t b = game_choosing(2);
    int reads = 0;
    for (int alive = 2; alive > 0;) {
        const std::string now = read_all(file);
        ASSERT_EQ(whole.count(now), 1u) << "read " << reads << " found a partial file";
        ++reads;
        for (pid_t p : {a, b})
            if (p > 0 && waitpid(p, nullptr, WNOHANG) == p) --alive;
    }
    EXPECT_TRUE(read_all(file) == settings_holding(1) || read_all(file) == settings_holding(2));
    EXPECT_EQ(entries(dir), 1u) << "no temporary file is left behind";
}

}  // namespace
}  // namespace blokkelo

#endif
