// The monkey: a restless child's finger and keyboard, choosing each move from what is on screen.
#pragma once

#include <cstdint>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "runtime/world.hpp"

namespace blokkelo::soak {

// What the monkey has done so far, for the summary.
struct monkey_tally {
    long long taps = 0;           // every tap, of any sort
    long long button_taps = 0;    // on a live button, picked by weight
    long long aimed_taps = 0;     // on a wrong cell or the gate's right answer
    long long anywhere_taps = 0;  // at a random spot
    long long drags = 0;
    long long keys = 0;
    long long waits = 0;
    long long hovers = 0;
};

// Plans one move at a time (a tap, a drag, a key, a pause) and feeds it to the world as raw
// events, one frame's worth before each frame. Every choice comes from its own generator, so
// a seed repeats the whole run.
class monkey {
public:
    explicit monkey(std::uint64_t seed) : rng_(seed) {}

    // A new world: whatever was half done belongs to the old one.
    void new_world() { plan_.clear(); }
    // Queues this frame's raw events, planning the next move when the last one is done.
    void before_frame(world& w);

    const monkey_tally& tally() const { return tally_; }
    // The move under way, in words, for a report.
    const std::string& current_move() const { return move_; }

private:
    using frame_events = std::vector<input::event>;

    struct point {
        double x = 0;  // display pixels
        double y = 0;
    };

    void plan(world& w);
    void plan_tap(point p, const std::string& what);
    void plan_tap_anywhere();
    void plan_drag(bool along_strip);
    void plan_key();
    void plan_wait();
    void plan_hover();
    void idle(int frames);
    bool aim(world& w, point& p, std::string& what);
    bool pick_button(world& w, point& p, std::string& what);

    double unit() { return std::uniform_real_distribution<double>(0.0, 1.0)(rng_); }
    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    double between(double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(rng_);
    }

    std::mt19937_64 rng_;
    std::deque<frame_events> plan_;
    monkey_tally tally_;
    std::string move_ = "nothing yet";
    double display_w_ = 1920;  // the display's size in this frame
    double display_h_ = 1080;
};

}  // namespace blokkelo::soak
