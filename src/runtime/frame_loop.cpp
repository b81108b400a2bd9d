// Runs frames: events first, then the frame, then the wait.
#include "runtime/frame_loop.hpp"

namespace blokkelo {

void frame_loop::run() {
    while (run_once()) pacer_.wait_for_next_frame();
}

bool frame_loop::run_once() {
    if (world_.ended() || !events_.pump(world_) || world_.ended()) return false;
    // Away from the screen, time stands still: no frame runs until the game comes back.
    if (!world_.suspended()) {
        world_.step();
        ++frames_run_;
    }
    return true;
}

}  // namespace blokkelo
