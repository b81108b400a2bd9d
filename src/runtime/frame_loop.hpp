// The game loop: ask the event sources, run one frame, wait for the next; the same for the
// real binary and for tests.
#pragma once

#include "runtime/services.hpp"
#include "runtime/world.hpp"

namespace blokkelo {

class frame_loop {
public:
    frame_loop(world& w, event_source& events, frame_pacer& pacer)
        : world_(w), events_(events), pacer_(pacer) {}

    // Runs frames until the game ends itself or the events end the run.
    void run();
    // One turn of the loop without its wait: the events, then the frame unless the game is away
    // from the screen. False once the run is over. A web page, which must not block, takes a
    // turn on each of its animation frames that is due.
    bool run_once();
    long long frames_run() const { return frames_run_; }

private:
    world& world_;
    event_source& events_;
    frame_pacer& pacer_;
    long long frames_run_ = 0;
};

}  // namespace blokkelo
