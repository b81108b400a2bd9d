// The sound files as the game ships them, decoded as SDL_mixer decodes them: short and small,
// silent at both ends, the two pops apart in pitch, and never, with whatever the game can start
// together over the music, reaching -1 dBFS.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/sound_effects.hpp"
#include "param_names.hpp"
#include "runtime/sdl/sdl_audio.hpp"

namespace blokkelo {
namespace {

namespace fs = std::filesystem;

const fs::path sound_dir = fs::path(BLOKKELO_ASSET_DIR) / "sounds";
const fs::path music_file = fs::path(BLOKKELO_ASSET_DIR) / "music" / "snd_background.ogg";
constexpr int rate = 44100;
constexpr double frame_seconds = 1.0 / 60;
const double minus_1_dbfs = std::pow(10.0, -1.0 / 20);

double dbfs(double amplitude) { return 20 * std::log10(amplitude); }

// One channel of a file, as floating-point samples at the mixer's rate. The files are mono;
// the music's louder side is taken sample by sample.
std::vector<float> decode(const fs::path& file) {
    Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
    if (chunk == nullptr) {
        ADD_FAILURE() << "cannot decode " << file << ": " << Mix_GetError();
        return {};
    }
    const auto* s = reinterpret_cast<const float*>(chunk->abuf);
    const std::size_t frames = chunk->alen / sizeof(float) / 2;
    std::vector<float> out(frames);
    for (std::size_t i = 0; i < frames; ++i)
        out[i] = std::fabs(s[2 * i]) >= std::fabs(s[2 * i + 1]) ? s[2 * i] : s[2 * i + 1];
    Mix_FreeChunk(chunk);
    return out;
}

double peak(const std::vector<float>& s, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    double p = 0;
    for (std::size_t i = from; i < std::min(to, s.size()); ++i)
        p = std::max(p, static_cast<double>(std::fabs(s[i])));
    return p;
}

// The loudest that sounds can add up to, whatever their phases: each sound is reduced to the
// peak of every block of samples, and the peaks of the blocks that meet are added. A sound
// that starts partway into a block is covered by taking, for it, the larger of two neighbouring
// blocks, so every start within a window of whole blocks is covered. The real mix can only be
// quieter.
class envelope {
public:
    static constexpr std::size_t block = 256;

    envelope() = default;
    explicit envelope(const std::vector<float>& s) {
        exact_.assign((s.size() + block - 1) / block, 0.0);
        for (std::size_t i = 0; i < s.size(); ++i)
            exact_[i / block] = std::max(exact_[i / block], static_cast<double>(std::fabs(s[i])));
        wide_.assign(exact_.size() + 1, 0.0);
        for (std::size_t j = 0; j < wide_.size(); ++j)
            wide_[j] = std::max(j < exact_.size() ? exact_[j] : 0.0, j > 0 ? exact_[j - 1] : 0.0);
    }
    const std::vector<double>& exact() const { return exact_; }
    const std::vector<double>& wide() const { return wide_; }
    double seconds() const { return static_cast<double>(exact_.size() * block) / rate; }

private:
    std::vector<double> exact_, wide_;
};

long blocks(double seconds) {
    return std::lround(std::floor(seconds * rate / static_cast<double>(envelope::block)));
}

// A sound started at some moment between `earliest` and `latest` seconds.
struct start {
    const envelope* sound;
    double earliest;
    double latest;
};

// The loudest sum of the sounds' block peaks over every choice of their starts. The first sound
// starts at its earliest moment and sets the clock; the others are searched block by block.
double loudest_together(const std::vector<start>& starts) {
    long span = 0;
    for (const start& s : starts)
        span = std::max(span, blocks(s.latest) + 2 + static_cast<long>(s.sound->wide().size()));
    double loudest = 0;
    std::vector<double> sum(static_cast<std::size_t>(span), 0.0);
    const std::function<void(std::size_t)> place = [&](std::size_t n) {
        if (n == starts.size()) {
            loudest = std::max(loudest, *std::max_element(sum.begin(), sum.end()));
            return;
        }
        const start& s = starts[n];
        const auto& env = n == 0 ? s.sound->exact() : s.sound->wide();
        const long last = n == 0 ? blocks(s.earliest) : blocks(s.latest);
        for (long at = blocks(s.earliest); at <= last; ++at) {
            for (std::size_t j = 0; j < env.size(); ++j)
                sum[static_cast<std::size_t>(at) + j] += env[j];
            place(n + 1);
            for (std::size_t j = 0; j < env.size(); ++j)
                sum[static_cast<std::size_t>(at) + j] -= env[j];
        }
    };
    place(0);
    return loudest;
}

class sound_files : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
        Mix_Init(MIX_INIT_OGG);
        // Floating point, so that nothing the files hold is clipped on the way in.
        ASSERT_EQ(Mix_OpenAudio(rate, AUDIO_F32SYS, 2, 1024), 0) << Mix_GetError();
        for (std::string_view name : sound_effects) {
            const std::string n(name);
            samples()[n] = decode(sound_dir / (n + ".ogg"));
            envelopes()[n] = envelope(samples()[n]);
        }
        music() = decode(music_file);
    }
    static void TearDownTestSuite() {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_setenv("SDL_AUDIODRIVER", "", 1);
    }
    static std::map<std::string, std::vector<float>, std::less<>>& samples() {
        static std::map<std::string, std::vector<float>, std::less<>> all;
        return all;
    }
    static std::map<std::string, envelope, std::less<>>& envelopes() {
        static std::map<std::string, envelope, std::less<>> all;
        return all;
    }
    static std::vector<float>& music() {
        static std::vector<float> m;
        return m;
    }
    static const envelope* env(std::string_view name) { return &envelopes().at(std::string(name)); }
    static double seconds(std::string_view name) {
        return static_cast<double>(samples().at(std::string(name)).size()) / rate;
    }
};

TEST_F(sound_files, every_effect_has_its_file_none_lasts_over_1_5_s_and_all_take_under_150_kb) {
    std::set<std::string> named;
    for (std::string_view name : sound_effects) named.emplace(std::string(name) + ".ogg");
    std::set<std::string> present;
    std::uintmax_t bytes = 0;
    for (const auto& f : fs::directory_iterator(sound_dir)) {
        present.insert(f.path().filename().string());
        bytes += f.file_size();
    }
    EXPECT_EQ(present, named) << "the folder and the game's list of effects disagree";
    EXPECT_LT(bytes, 150u * 1024) << "the sounds take " << bytes << " bytes";
    std::cout << "sounds: " << bytes << " bytes together\n";
    for (std::string_view name : sound_effects) {
        EXPECT_GT(seconds(name), 0.05) << name;
        EXPECT_LE(seconds(name), 1.5) << name;
        std::cout << "  " << name << ": " << seconds(name) << " s, "
                  << fs::file_size(sound_dir / (std::string(name) + ".ogg")) << " bytes, peak "
                  << dbfs(peak(samples().at(std::string(name)))) << " dBFS\n";
    }
}

struct named_sound {
    std::string_view name;
};

class each_sound : public sound_files, public ::testing::WithParamInterface<named_sound> {};

// A sound that jumps in or out of silence clicks. Its first samples and its last 5 ms stay
// below -50 dBFS, while the sound itself is well above the floor.
TEST_P(each_sound, is_heard_and_fades_in_from_and_out_to_silence) {
    const std::vector<float>& s = samples().at(std::string(GetParam().name));
    ASSERT_GT(s.size(), 1000u);
    const double quiet = std::pow(10.0, -50.0 / 20);
    EXPECT_GT(peak(s), std::pow(10.0, -24.0 / 20)) << "too soft to hear over the music";
    EXPECT_LT(peak(s, 0, 8), quiet) << "the sound starts with a jump: " << dbfs(peak(s, 0, 8));
    const std::size_t tail = rate * 5 / 1000;
    EXPECT_LT(peak(s, s.size() - tail), quiet)
        << "the sound stops short: its last 5 ms reach " << dbfs(peak(s, s.size() - tail));
}

INSTANTIATE_TEST_SUITE_P(
    sounds, each_sound,
    ::testing::Values(named_sound{sound::snd_kleur}, named_sound{sound::snd_wis},
                      named_sound{sound::snd_knop}, named_sound{sound::snd_rij},
                      named_sound{sound::snd_gehaald}, named_sound{sound::snd_uitleg}),
    test_support::by_name());

// Zero crossings a second over the pop's first 80 ms, where its pitch stands: twice its pitch.
double crossings_a_second(const std::vector<float>& s) {
    const std::size_t from = rate * 10 / 1000;
    const std::size_t to = rate * 80 / 1000;
    int n = 0;
    for (std::size_t i = from + 1; i < to; ++i) n += (s[i - 1] < 0) != (s[i] < 0) ? 1 : 0;
    return n / (static_cast<double>(to - from) / rate);
}

TEST_F(sound_files, colouring_pops_higher_than_clearing_so_a_child_hears_which_it_did) {
    const double colour = crossings_a_second(samples().at(std::string(sound::snd_kleur))) / 2;
    const double clear = crossings_a_second(samples().at(std::string(sound::snd_wis))) / 2;
    std::cout << "pitch: colour about " << colour << " Hz, clear about " << clear << " Hz\n";
    EXPECT_GT(colour / clear, std::pow(2.0, 3.0 / 12))
        << "the two pops should lie at least three semitones apart";
}

// The moments when most sounds ring together, each started anywhere in the window the game
// allows, over the music at its loudest and at the volume the game plays it. A child's quickest
// taps are taken as eight a second.
TEST_F(sound_files, nothing_the_game_starts_together_takes_the_mix_over_the_music_to_minus_1_dbfs) {
    const double music_peak = peak(music()) * sdl_audio::music_volume / MIX_MAX_VOLUME;
    const double tap = 1.0 / 8;
    struct moment {
        std::string what;
        std::vector<start> starts;
    };
    std::vector<moment> moments;
    // The last square: its pop, the chime of its row in the same frame, the fanfare when the
    // count comes round within five frames, and a button (back or help work under the popup)
    // at the next tap or any time while the fanfare lasts.
    const envelope* fanfare = env(sound::snd_gehaald);
    for (std::string_view pop : {sound::snd_kleur, sound::snd_wis})
        moments.push_back({"the last square (" + std::string(pop) + ")",
                           {{env(pop), 0, 0},
                            {env(sound::snd_rij), 0, frame_seconds},
                            {fanfare, 0, 6 * frame_seconds},
                            {env(sound::snd_knop), tap, fanfare->seconds()}}});
    // One square tapped on and off as fast as a child can, its row chiming each time it comes
    // right again.
    {
        moment m{"a square tapped on and off eight times a second", {}};
        for (int i = 0; i < 16; ++i) {
            const double at = i * tap;
            m.starts.push_back({env(i % 2 == 0 ? sound::snd_kleur : sound::snd_wis), at, at});
            if (i % 2 == 0) m.starts.push_back({env(sound::snd_rij), at, at});
        }
        moments.push_back(m);
    }
    // A fanfare, the next button once the popup has popped in (60 frames), and a tutorial row
    // solved again at the next count after that.
    moments.push_back({"a fanfare after a fanfare",
                       {{fanfare, 0, 0},
                        {env(sound::snd_knop), 60 * frame_seconds, 90 * frame_seconds},
                        {fanfare, 70 * frame_seconds, 90 * frame_seconds}}});
    // And any two sounds at all, the second started at any moment while the first rings.
    for (std::string_view a : sound_effects)
        for (std::string_view b : sound_effects)
            moments.push_back({std::string(a) + " with " + std::string(b),
                               {{env(a), 0, 0}, {env(b), 0, env(a)->seconds()}}});

    double worst = 0;
    std::string worst_what;
    for (const moment& m : moments) {
        const double mixed = music_peak + loudest_together(m.starts);
        if (mixed > worst) {
            worst = mixed;
            worst_what = m.what;
        }
        EXPECT_LT(mixed, minus_1_dbfs) << m.what << " reaches " << dbfs(mixed) << " dBFS";
    }
    std::cout << "music peak at the game's volume: " << dbfs(music_peak)
              << " dBFS; loudest mix: " << dbfs(worst) << " dBFS (" << worst_what << ")\n";
    RecordProperty("loudest_mix_dbfs", std::to_string(dbfs(worst)));
}

}  // namespace
}  // namespace blokkelo
