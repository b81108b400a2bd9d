// Turns the queue of raw pointer and key events into per-frame edges.
#include "runtime/input.hpp"

#include <algorithm>

namespace blokkelo {

bool input::key_held(const std::string& name) const {
    return std::find(keys_down_.begin(), keys_down_.end(), name) != keys_down_.end();
}

// The button and key edges are cleared here, while the held state and position carry over. Each
// early return comes before pop_front, so the event that stopped the frame stays at the front and
// opens the next one. With down, up and key_down "a" queued, the first frame takes the down and
// stops; the second takes the up and the key, since nothing overtakes a waiting event.
void input::begin_frame() {
    went_down_ = false;
    released_ = false;
    pressed_.clear();
    released_keys_.clear();
    bool button_changed = false;
    std::vector<std::string> keys_changed;
    auto key_changed = [&](const std::string& k) {
        return std::find(keys_changed.begin(), keys_changed.end(), k) != keys_changed.end();
    };

    while (!queue_.empty()) {
        event& e = queue_.front();
        switch (e.what) {
            case event::type::move:
                if (button_changed) return;  // keep later motion with the later press or release
                x_ = e.x;
                y_ = e.y;
                break;
            case event::type::down:
                if (button_changed) return;
                x_ = e.x;
                y_ = e.y;
                // A down while already held moves the pointer but makes no edge, so the queue
                // keeps draining.
                if (!held_) {
                    held_ = true;
                    went_down_ = true;
                    button_changed = true;
                }
                break;
            case event::type::up:
                // x_ and y_ stay as they were, because an up event carries no position.
                if (button_changed) return;
                if (held_) {
                    held_ = false;
                    released_ = true;
                    button_changed = true;
                }
                break;
            case event::type::key_down:
                if (key_changed(e.key)) return;
                // A repeated key_down for a held key is dropped, so keys_down_ holds no
                // duplicates.
                if (!key_held(e.key)) {
                    keys_down_.push_back(e.key);
                    pressed_.push_back(e.key);
                    keys_changed.push_back(e.key);
                }
                break;
            case event::type::key_up:
                if (key_changed(e.key)) return;
                if (key_held(e.key)) {
                    std::erase(keys_down_, e.key);
                    released_keys_.push_back(e.key);
                    keys_changed.push_back(e.key);
                }
                break;
        }
        queue_.pop_front();
    }
}

}  // namespace blokkelo
