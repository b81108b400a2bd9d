// Music and sounds through SDL_mixer: nothing opened headless, one track kept playing, sounds
// over it, silence without sound.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "game/sound_effects.hpp"
#include "runtime/diagnostics.hpp"
#include "runtime/sdl/sdl_audio.hpp"

namespace blokkelo {
namespace {

const std::string music_dir = std::string(BLOKKELO_ASSET_DIR) + "/music";
const std::string sound_dir = std::string(BLOKKELO_ASSET_DIR) + "/sounds";

// Runs with SDL's audio driver chosen by name, and the driver choice put back afterwards.
// What the audio says goes to `said`, as it goes to standard error in a run with a log.
class audio_driver : public ::testing::Test {
protected:
    audio_driver() { set_diagnostics(&said); }
    void use_driver(const char* name) { SDL_setenv("SDL_AUDIODRIVER", name, 1); }
    ~audio_driver() override {
        SDL_setenv("SDL_AUDIODRIVER", "", 1);
        set_diagnostics(nullptr);
    }
    std::ostringstream said;
};

int lines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

TEST_F(audio_driver, disabled_opens_no_device_and_plays_nothing) {
    use_driver("dummy");
    sdl_audio a(music_dir, false, sound_dir);
    a.load_sounds(sound_effects);
    a.play_music("snd_background", true, 0);
    a.play_music("no_such_track", false, 0);
    a.play_sound(sound::snd_kleur);
    EXPECT_FALSE(a.device_open());
    EXPECT_EQ(a.music_starts(), 0);
    EXPECT_EQ(a.sounds_started(), 0);
    EXPECT_TRUE(said.str().empty()) << said.str();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "a headless run must not touch the audio";
}

TEST_F(audio_driver, the_track_under_way_is_not_restarted_and_a_missing_one_is_said_once) {
    use_driver("dummy");  // a device that plays into nothing
    sdl_audio a(music_dir, true);
    ASSERT_TRUE(a.device_open());
    a.play_music("snd_background", true, 0);
    a.play_music("snd_background", true, 0);
    EXPECT_EQ(a.music_starts(), 1);
    EXPECT_TRUE(Mix_PlayingMusic());

    for (int i = 0; i < 3; ++i) a.play_music("no_such_track", true, 0);
    EXPECT_EQ(lines(said.str()), 1) << said.str();
    EXPECT_EQ(said.str().rfind("sdl: ", 0), 0u) << said.str();
    EXPECT_FALSE(Mix_PlayingMusic()) << "the old track plays on after another was asked for";

    a.play_music("snd_background", false, 0);
    EXPECT_EQ(a.music_starts(), 2);
    EXPECT_TRUE(Mix_PlayingMusic());
}

TEST_F(audio_driver, sounds_play_over_the_music_side_by_side_and_a_missing_one_is_said_once) {
    use_driver("dummy");
    sdl_audio a(music_dir, true, sound_dir);
    ASSERT_TRUE(a.device_open());
    a.load_sounds(sound_effects);
    EXPECT_TRUE(said.str().empty()) << "a sound the game names could not be read: " << said.str();
    a.play_music("snd_background", true, 0);
    for (std::string_view name : sound_effects) a.play_sound(name);
    EXPECT_EQ(a.sounds_started(), static_cast<int>(sound_effects.size()));
    EXPECT_EQ(Mix_Playing(-1), static_cast<int>(sound_effects.size()))
        << "sounds asked for together must ring together, not cut each other off";
    EXPECT_TRUE(Mix_PlayingMusic()) << "a sound stopped the music";
    EXPECT_EQ(a.music_starts(), 1);

    for (int i = 0; i < 3; ++i) a.play_sound("snd_none");
    EXPECT_EQ(lines(said.str()), 1) << said.str();
    EXPECT_EQ(a.sounds_started(), static_cast<int>(sound_effects.size()));
}

TEST_F(audio_driver, paused_music_holds_its_place_and_goes_on_from_there) {
    use_driver("dummy");
    sdl_audio a(music_dir, true);
    ASSERT_TRUE(a.device_open());
    a.play_music("snd_background", true, 0);
    a.pause_music();
    EXPECT_TRUE(a.music_paused());
    a.play_music("snd_background", true, 0);  // a screen asking again while away
    EXPECT_EQ(a.music_starts(), 1) << "the track started over instead of holding its place";
    a.resume_music();
    EXPECT_FALSE(a.music_paused());
    EXPECT_TRUE(Mix_PlayingMusic());
    EXPECT_EQ(a.music_starts(), 1);
}

// Held before its start (the parent switched the music off on an earlier run): the track is
// under way without a sound, and letting it go plays it at its own volume, not from a restart.
TEST_F(audio_driver, a_track_asked_for_while_held_starts_held_and_goes_on_when_let_go) {
    use_driver("dummy");
    sdl_audio a(music_dir, true);
    ASSERT_TRUE(a.device_open());
    const int volume = Mix_VolumeMusic(-1);
    a.pause_music();
    a.play_music("snd_background", true, 0);
    EXPECT_EQ(a.music_starts(), 1);
    EXPECT_TRUE(a.music_paused()) << "the held track is heard from its start";
    EXPECT_EQ(Mix_VolumeMusic(-1), volume) << "the silent start left the music silent";
    a.resume_music();
    EXPECT_FALSE(a.music_paused());
    EXPECT_TRUE(Mix_PlayingMusic());
    a.pause_music();
    a.resume_music();
    EXPECT_EQ(a.music_starts(), 1) << "letting go started the track over";
}

// A window opens its sound after its first frame: what the game asked for before is kept for
// the music (the newest track, held or not), dropped for sounds, and the sounds read on the
// worker play as soon as they are asked for.
TEST_F(audio_driver, a_device_opened_later_starts_the_music_asked_for_before) {
    use_driver("dummy");
    sdl_audio a(music_dir, true, sound_dir, false);
    a.load_sounds(sound_effects, true);
    EXPECT_FALSE(a.device_open());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the device opened before it was asked to";
    a.play_music("no_such_track", true, 0);
    a.play_music("snd_background", true, 0);
    a.play_sound(sound::snd_kleur);
    EXPECT_EQ(a.music_starts(), 0);
    EXPECT_EQ(a.sounds_started(), 0) << "a sound was kept to be played late";

    a.open();
    ASSERT_TRUE(a.device_open());
    EXPECT_EQ(a.music_starts(), 1) << "the music asked for before the device opened never started";
    EXPECT_TRUE(Mix_PlayingMusic());
    for (std::string_view name : sound_effects) a.play_sound(name);
    EXPECT_EQ(a.sounds_started(), static_cast<int>(sound_effects.size()));
    EXPECT_TRUE(said.str().empty()) << "a sound read on the worker could not be: " << said.str();
    a.open();
    EXPECT_EQ(a.music_starts(), 1) << "opening again started the music over";
}

TEST_F(audio_driver, music_held_before_a_late_device_opens_starts_held) {
    use_driver("dummy");
    sdl_audio a(music_dir, true, sound_dir, false);
    a.pause_music();
    a.play_music("snd_background", true, 0);
    a.open();
    ASSERT_TRUE(a.device_open());
    EXPECT_EQ(a.music_starts(), 1);
    EXPECT_TRUE(a.music_paused()) << "music the parent switched off is heard once the device opens";
}

TEST_F(audio_driver, sounds_that_cannot_be_read_on_the_worker_are_said_once) {
    use_driver("dummy");
    sdl_audio a(music_dir, true, sound_dir, false);
    const std::string_view names[] = {"snd_none"};
    a.load_sounds(names, true);
    a.open();
    for (int i = 0; i < 3; ++i) a.play_sound("snd_none");
    EXPECT_EQ(lines(said.str()), 1) << said.str();
    EXPECT_EQ(a.sounds_started(), 0);
}

TEST_F(audio_driver, without_a_sound_device_the_game_is_silent_with_one_line) {
    use_driver("no_such_driver");
    {
        sdl_audio a(music_dir, true);
        EXPECT_FALSE(a.device_open());
        a.play_music("snd_background", true, 0);
        a.play_music("snd_background", true, 0);
        EXPECT_EQ(a.music_starts(), 0);
    }
    EXPECT_EQ(lines(said.str()), 1) << said.str();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

}  // namespace
}  // namespace blokkelo
