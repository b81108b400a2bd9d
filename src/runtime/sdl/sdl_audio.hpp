// Music through SDL2_mixer: the game's track by name, looping, from the art folder's music/.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "runtime/services.hpp"

namespace blokkelo {

class sdl_audio final : public audio {
public:
    // `music_dir` holds <track>.ogg. Disabled (headless), or on a machine without a sound
    // device, nothing is opened and the game plays silently.
    sdl_audio(std::string music_dir, bool enabled);
    ~sdl_audio() override;
    sdl_audio(const sdl_audio&) = delete;
    sdl_audio& operator=(const sdl_audio&) = delete;

    void play_music(std::string_view track, bool loop, int priority) override;
    void pause_music() override;
    void resume_music() override;
    bool music_paused() const;
    bool device_open() const;
    // How many times a track was started from its beginning.
    int music_starts() const;

private:
    struct state;
    std::unique_ptr<state> s_;
};

}  // namespace blokkelo
