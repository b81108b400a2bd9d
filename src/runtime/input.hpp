// Pointer and keyboard state as the game sees it in one frame, built from queued raw events.
#pragma once

#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace blokkelo {

// Raw events arrive at any time (from the window or from a script) and are queued; each frame
// takes them in order. A frame carries at most one change of the pointer button and one change
// per key, so a press and release that both arrive between two frames are still seen as a
// press on one frame and a release on the next: no tap is lost to a fast finger.
class input {
public:
    // One raw event: the pointer goes down, moves or is let go (at a spot in display pixels), or
    // a key named as in keys.hpp goes down or up.
    struct event {
        enum class type { down, move, up, key_down, key_up };
        type what = type::move;
        double x = 0;
        double y = 0;
        std::string key;

        static event down(double x, double y) { return {type::down, x, y, {}}; }
        static event move(double x, double y) { return {type::move, x, y, {}}; }
        static event up() { return {type::up, 0, 0, {}}; }
        static event key_down(std::string name) { return {type::key_down, 0, 0, std::move(name)}; }
        static event key_up(std::string name) { return {type::key_up, 0, 0, std::move(name)}; }
    };

    // Queues an event for the frames to take.
    void push(event e) { queue_.push_back(std::move(e)); }

    // Called by the runtime at the start of every frame.
    void begin_frame();

    // Pointer: position in display pixels, and this frame's button state.
    double display_x() const { return x_; }
    double display_y() const { return y_; }
    bool held() const { return held_; }
    bool went_down() const { return went_down_; }
    bool released() const { return released_; }

    const std::vector<std::string>& keys_pressed() const { return pressed_; }
    const std::vector<std::string>& keys_released() const { return released_keys_; }
    bool key_held(const std::string& name) const;

private:
    std::deque<event> queue_;
    double x_ = 0;
    double y_ = 0;
    bool held_ = false;
    bool went_down_ = false;
    bool released_ = false;
    std::vector<std::string> pressed_;
    std::vector<std::string> released_keys_;
    std::vector<std::string> keys_down_;
};

}  // namespace blokkelo
