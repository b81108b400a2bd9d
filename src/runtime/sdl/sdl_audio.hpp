// Music and sounds through SDL2_mixer: the game's track and effects by name, from the art folder.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "runtime/services.hpp"

namespace blokkelo {

class sdl_audio final : public audio {
public:
    // `music_dir` holds <track>.ogg and `sound_dir` <sound>.ogg. Disabled (headless), or on a
    // machine without a sound device, nothing is opened and the game plays silently. Without
    // `open_now` the device waits for open(): a window shows its first frame without waiting
    // for the sound, and the music asked for until then starts when the device opens.
    sdl_audio(std::string music_dir, bool enabled, std::string sound_dir = {},
              bool open_now = true);
    ~sdl_audio() override;
    sdl_audio(const sdl_audio&) = delete;
    sdl_audio& operator=(const sdl_audio&) = delete;

    void play_music(std::string_view track, bool loop, int priority) override;
    // Starts the sound from its beginning on a free mixer channel, over the music and any
    // sounds still playing. A sound is read from its file once, the first time it is needed.
    void play_sound(std::string_view name) override;
    // Opens the device that waited for this, once; the music asked for so far starts. Sounds
    // asked for before were not heard: they are not played late.
    void open();
    // Reads these sounds now, so that no tap waits for a file; `in_background`: on a worker
    // thread, as soon as the device is open, so that no frame waits for them either (a sound
    // asked for before they are read waits for the worker).
    void load_sounds(std::span<const std::string_view> names, bool in_background = false);
    void pause_music() override;
    void resume_music() override;
    bool music_paused() const;
    bool device_open() const;
    // How many times a track was started from its beginning.
    int music_starts() const;
    // How many sounds were handed to a mixer channel.
    int sounds_started() const;

    // The music plays at half the mixer's full 128: a bed beneath the sounds, which leaves
    // them room to be heard and keeps music and sounds together under -1 dBFS.
    static constexpr int music_volume = 64;

private:
    struct state;
    std::unique_ptr<state> s_;
};

}  // namespace blokkelo
