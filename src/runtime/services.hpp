// The services a platform gives the runtime beside drawing: music, the clock, events and pacing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace blokkelo {

class world;

// Music: one track at a time, started by name. Sounds: short effects, each played once from
// its start over the music, several at a time. A machine without sound plays silently.
class audio {
public:
    virtual ~audio() = default;
    virtual void play_music(std::string_view track, bool loop, int priority) = 0;
    virtual void play_sound(std::string_view name) = 0;
    // Holds the music in place, and lets it go on from there; never a restart. A track asked
    // for while held starts held, without a sound, until the music is let go.
    virtual void pause_music() {}
    virtual void resume_music() {}
};

// Plays nothing and keeps nothing: what a world without a platform's sound is given.
class silent_audio final : public audio {
public:
    void play_music(std::string_view, bool, int) override {}
    void play_sound(std::string_view) override {}
};

// Keeps what was asked of it, for tests.
class null_audio : public audio {
public:
    struct request {
        std::string track;
        bool loop = false;
        int priority = 0;
    };
    void play_music(std::string_view track, bool loop, int priority) override {
        requests_.push_back({std::string(track), loop, priority});
    }
    void play_sound(std::string_view name) override { sounds_.emplace_back(name); }
    void pause_music() override { paused_ = true; }
    void resume_music() override { paused_ = false; }
    const std::vector<request>& requests() const { return requests_; }
    bool paused() const { return paused_; }
    // Every sound asked for, in order.
    const std::vector<std::string>& sounds() const { return sounds_; }

private:
    std::vector<request> requests_;
    bool paused_ = false;
    std::vector<std::string> sounds_;
};

// The local date and time, as a clock on the wall shows it.
struct local_time {
    int year = 1970;
    int month = 1;  // 1 to 12
    int day = 1;    // of the month
    int hour = 0;   // 0 to 23
    int minute = 0;
    int second = 0;
};

// The wall clock, and the ticks that seed the random generator when the game asks for a seed
// from the clock.
class clock_source {
public:
    virtual ~clock_source() = default;
    virtual local_time now() const = 0;
    // A number that differs from one call to the next on a running machine.
    virtual std::uint64_t ticks() const = 0;
};

// The machine's own clock in its own time zone.
class system_clock : public clock_source {
public:
    local_time now() const override;
    std::uint64_t ticks() const override;
};

// One system_clock for everything that does not say otherwise.
const clock_source& machine_clock();

// A clock stopped at one moment, for tests and the soak run: screenshot names and the seeds
// taken from the clock repeat from run to run.
class fixed_clock : public clock_source {
public:
    explicit fixed_clock(local_time at = {}, std::uint64_t ticks = 0) : at_(at), ticks_(ticks) {}
    local_time now() const override { return at_; }
    std::uint64_t ticks() const override { return ticks_; }

private:
    local_time at_;
    std::uint64_t ticks_;
};

// Where a frame's outside events come from: a window, a script, a frame budget. The loop asks
// once before every frame; false ends the run.
class event_source {
public:
    virtual ~event_source() = default;
    virtual bool pump(world& w) = 0;
};

// Runs a fixed number of frames: headless runs without a script, and tests.
class frame_budget : public event_source {
public:
    explicit frame_budget(long long frames) : left_(frames) {}
    bool pump(world&) override { return left_-- > 0; }

private:
    long long left_;
};

// Several sources at once (a window and a script): every one is asked each frame, and the run
// ends as soon as any of them ends it.
class event_sources : public event_source {
public:
    explicit event_sources(std::vector<event_source*> sources) : sources_(std::move(sources)) {}
    bool pump(world& w) override {
        bool go_on = true;
        for (event_source* s : sources_)
            if (go_on) go_on = s->pump(w);
        return go_on;
    }

private:
    std::vector<event_source*> sources_;
};

// Holds the frame rate between frames: a window waits, headless runs and tests do not.
class frame_pacer {
public:
    virtual ~frame_pacer() = default;
    virtual void wait_for_next_frame() = 0;
};

class no_pacing : public frame_pacer {
public:
    void wait_for_next_frame() override {}
};

}  // namespace blokkelo
