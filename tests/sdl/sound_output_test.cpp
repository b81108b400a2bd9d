// In a window the game's events reach the sound card: SDL's disk audio driver writes what the
// mixer plays into a file, and each sound the game asks for must be found there, at its level.
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/install.hpp"
#include "dummy_window.hpp"
#include "game/globals.hpp"
#include "game/screen_names.hpp"
#include "game/sound_effects.hpp"
#include "puzzle/catalogue.hpp"
#include "puzzle/explanation.hpp"
#include "puzzle/popup_gehaald.hpp"
#include "puzzle/vierkant.hpp"
#include "runtime/sdl/sdl_audio.hpp"
#include "runtime/world.hpp"

namespace blokkelo {
namespace {

namespace fs = std::filesystem;

double dbfs(double amplitude) { return 20 * std::log10(amplitude); }

// What the mixer wrote: 16-bit samples, two channels, at its rate.
struct capture {
    fs::path file;
    int rate = 0;

    std::uintmax_t bytes() const {
        std::error_code ec;
        const auto n = fs::file_size(file, ec);
        return ec ? 0 : n;
    }
    static constexpr std::uintmax_t frame_bytes = 4;
    std::uintmax_t bytes_for(double seconds) const {
        return static_cast<std::uintmax_t>(seconds * rate) * frame_bytes;
    }
    // The loudest sample written from byte `from` on, `length` bytes of it.
    double peak(std::uintmax_t from, std::uintmax_t length) const {
        std::ifstream in(file, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(from));
        std::vector<std::int16_t> s(length / 2);
        in.read(reinterpret_cast<char*>(s.data()), static_cast<std::streamsize>(s.size() * 2));
        s.resize(static_cast<std::size_t>(in.gcount()) / 2);
        int p = 0;
        for (const std::int16_t v : s) p = std::max(p, std::abs(static_cast<int>(v)));
        return p / 32768.0;
    }
};

// One sound the game asked for, and where in the output its turn began.
struct heard_sound {
    std::string name;
    std::string during;   // what the game was doing
    std::uintmax_t from;  // bytes written before it was asked for
};

class sound_output : public test_support::dummy_window_test {
protected:
    sound_output() {
        out.file = fs::temp_directory_path() /
                   ("blokkelo_disk_audio_" + std::to_string(::getpid()) + ".raw");
        SDL_setenv("SDL_AUDIODRIVER", "disk", 1);
        SDL_setenv("SDL_DISKAUDIOFILE", out.file.c_str(), 1);
        // The driver writes a buffer, then waits this many milliseconds: a few times faster
        // than the sound card would take it, which the mixer does not notice.
        SDL_setenv("SDL_DISKAUDIODELAY", "10", 1);
        data_dir =
            fs::temp_directory_path() / ("blokkelo_disk_audio_" + std::to_string(::getpid()));
        fs::create_directories(data_dir);

        const std::string assets = BLOKKELO_ASSET_DIR;
        backend.emplace(small_window());
        audio.emplace(assets + "/music", true, assets + "/sounds");
        audio->load_sounds(sound_effects);
        game.emplace(*backend);
        game->set_audio(&*audio);
        game->set_platform(platform::android);
        game->set_data_dir(data_dir.string());
        game->log().set_sink(nullptr);
        game->rng().fix_seed(5);
        install_game(*game);
    }
    ~sound_output() override {
        game.reset();
        audio.reset();
        backend.reset();
        SDL_setenv("SDL_AUDIODRIVER", "", 1);
        SDL_setenv("SDL_DISKAUDIOFILE", "", 1);
        SDL_setenv("SDL_DISKAUDIODELAY", "", 1);
        std::error_code ec;
        fs::remove(out.file, ec);
        fs::remove_all(data_dir, ec);
    }

    // The loudest sample of each sound's file, as the mixer decodes it for the device.
    std::map<std::string, double> file_peaks() const {
        std::map<std::string, double> peaks;
        for (std::string_view name : sound_effects) {
            const std::string path =
                std::string(BLOKKELO_ASSET_DIR) + "/sounds/" + std::string(name) + ".ogg";
            Mix_Chunk* c = Mix_LoadWAV(path.c_str());
            if (c == nullptr) continue;
            const auto* s = reinterpret_cast<const std::int16_t*>(c->abuf);
            int p = 0;
            for (Uint32 i = 0; i < c->alen / 2; ++i)
                p = std::max(p, std::abs(static_cast<int>(s[i])));
            peaks[std::string(name)] = p / 32768.0;
            Mix_FreeChunk(c);
        }
        return peaks;
    }

    // Waits, without running the game, until the mixer has written `bytes` in all.
    bool written(std::uintmax_t bytes) const {
        for (int n = 0; n < 1000 && out.bytes() < bytes; ++n) SDL_Delay(5);
        return out.bytes() >= bytes;
    }

    // Runs frames one by one. Whenever the game asks for a sound, the game waits until the
    // sound has been written out whole (and a little more), so that each sound has the output
    // to itself.
    void frames(int n, const std::string& during) {
        for (int i = 0; i < n; ++i) {
            const int before = game->sounds().played;
            const std::uintmax_t at = out.bytes();
            game->step();
            const int asked = game->sounds().played - before;
            if (asked == 0) continue;
            EXPECT_EQ(asked, 1) << during << ": two sounds in one frame would share the output";
            heard.push_back({game->sounds().last, during, at});
            ASSERT_TRUE(written(at + out.bytes_for(longest + 0.3))) << "the mixer stopped writing";
        }
    }
    // A finger's tap at a point of the 1920 by 1080 screen, which the window shows at a sixth.
    void tap(double x, double y, const std::string& during) {
        game->raw_input().push(input::event::down(x / 6, y / 6));
        frames(2, during);
        game->raw_input().push(input::event::up());
        frames(2, during);
    }
    template <class T>
    void tap_on(const std::string& during) {
        const T* e = game->first<T>();
        ASSERT_NE(e, nullptr) << "no " << T::kind_name << " to tap, " << during;
        tap(e->x, e->y, during);
    }
    vierkant* cell(int idd) {
        vierkant* found = nullptr;
        game->each<vierkant>([&](vierkant& v) {
            if (v.idd == idd) found = &v;
        });
        return found;
    }

    static constexpr double longest = 1.5;
    capture out;
    fs::path data_dir;
    std::optional<sdl_backend> backend;
    std::optional<sdl_audio> audio;
    std::optional<world> game;
    std::vector<heard_sound> heard;
};

TEST_F(sound_output, each_sound_the_game_asks_for_in_a_window_reaches_the_output) {
    ASSERT_TRUE(audio->device_open()) << "SDL's disk audio driver did not open";
    int rate = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0);
    ASSERT_EQ(format, AUDIO_S16SYS);
    ASSERT_EQ(channels, 2);
    out.rate = rate;

    // Board puzzle 1, straight from the start: no music, so whatever the output holds is the
    // sounds'.
    globals(*game).puzzel = 0;
    game->goto_screen(screen::rm_game);
    frames(2, "entering the board");
    ASSERT_EQ(audio->music_starts(), 0);
    ASSERT_TRUE(heard.empty()) << "a fresh board made a sound";
    // A square to colour in a row that it does not finish by itself.
    int square = 0;
    for (int row = 0; row < 9 && square == 0; ++row) {
        std::vector<int> coloured;
        for (int k = row * 12 + 1; k <= row * 12 + 12; ++k)
            if (board_bit(1, k)) coloured.push_back(k);
        if (coloured.size() >= 2) square = coloured[0];
    }
    ASSERT_NE(square, 0);

    tap(cell(square)->x, cell(square)->y, "colouring a square");
    tap(cell(square)->x, cell(square)->y, "clearing it");
    // Every square right at once: the rows chime, and the count opens the popup with the
    // fanfare a few frames later.
    game->each<vierkant>([&](vierkant& v) { v.set = board_bit(1, v.idd) ? 1 : 0; });
    frames(12, "the board solved");
    ASSERT_TRUE(game->exists<popup_gehaald>());
    frames(62, "the popup popping in");
    tap_on<but_popupterug>("pressing the popup's back button");
    ASSERT_EQ(game->screen_name(), screen::rm_menu2);
    game->goto_screen(screen::rm_game);
    frames(2, "entering the board again");
    tap_on<but_help>("pressing help");
    ASSERT_TRUE(game->exists<tut>());
    for (int n = 0; n < 400 && game->sounds().last != sound::snd_uitleg; ++n)
        frames(1, "the lesson colouring a square");

    const auto peaks = file_peaks();
    std::set<std::string> names;
    for (const heard_sound& h : heard) {
        names.insert(h.name);
        const double got = out.peak(h.from, out.bytes_for(longest + 0.3));
        const double want = peaks.at(h.name);
        EXPECT_GT(got, 0.0) << h.name << " (" << h.during << ") came out as silence";
        EXPECT_NEAR(dbfs(std::max(got, 1e-6)), dbfs(want), 1.0)
            << h.name << " (" << h.during << ") came out at another level than its file";
    }
    std::set<std::string> all;
    for (std::string_view name : sound_effects) all.emplace(name);
    EXPECT_EQ(names, all) << "not every sound was asked for and heard on the way";
    EXPECT_EQ(static_cast<int>(heard.size()), audio->sounds_started())
        << "a sound asked for was not handed to the mixer";

    // Between the sounds the output is silent: each was asked for once and ended.
    const std::uintmax_t after = heard.back().from + out.bytes_for(longest + 0.3);
    ASSERT_TRUE(written(after + out.bytes_for(0.5)));
    EXPECT_EQ(out.peak(after, out.bytes_for(0.5)), 0.0) << "something still sounds";
}

}  // namespace
}  // namespace blokkelo
