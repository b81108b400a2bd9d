// Decides whether a finished frame is drawn and shown, and draws the current one for screenshots.
#include "runtime/presenter.hpp"

#include <utility>

namespace blokkelo {

void presenter::take(recorded_frame& frame) {
    renderer_.frame_finished(frame);
    presented_last_ = false;
    if (mode_ == mode::show_changes) {
        const pixel_size size = renderer_.output_size();
        const bool same = have_frame_ && !stale_ && size == shown_size_ && frame == current_;
        // Only a picture of the same size as the frame can stand for it.
        const bool hold = !same && presented_ > 0 && size == shown_size_ &&
                          held_ < max_held_frames && renderer_.waits_for_art(frame);
        if (hold) {
            ++held_;
            stale_ = true;  // the frame after is drawn even when it is this one again
        } else if (!same) {
            held_ = 0;
            renderer_.draw(frame);
            renderer_.show();
            // Stand-ins keep the window drawn every frame until the art they stand for comes.
            stale_ = renderer_.provisional();
            shown_size_ = size;
            presented_last_ = true;
            ++presented_;
        }
    }
    std::swap(current_, frame);
    have_frame_ = true;
}

bool presenter::save_png(const std::string& path) {
    if (!have_frame_) return false;
    renderer_.draw(current_);
    // A window's back buffer now holds the picture read back, not what is on show: the next
    // frame is drawn in full.
    stale_ = true;
    return renderer_.save_png(path);
}

}  // namespace blokkelo
