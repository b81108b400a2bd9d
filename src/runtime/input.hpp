// Pointer and keyboard state as the game sees it in one frame, built from queued raw events.
#pragma once

#include <deque>
#include <string>
#include <vector>

namespace blokkelo {

// Raw events arrive at any time (from the window or from a script) and are queued; each frame
// takes them in order. A frame carries at most one change of the pointer button and one change
// per key, so a press and release that both arrive between two frames are still seen as a
// press on one frame and a release on the next: no tap is lost to a fast finger.
class input {
public:
    void pointer_down(double px, double py);
    void pointer_move(double px, double py);
    void pointer_up();
    void key_down(const std::string& name);
    void key_up(const std::string& name);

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
    struct event {
        enum class type { down, move, up, key_down, key_up } what;
        double x = 0;
        double y = 0;
        std::string key;
    };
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
