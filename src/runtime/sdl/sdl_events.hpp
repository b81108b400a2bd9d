// The window's events into the game's input, and the pacing that holds 60 frames a second.
#pragma once

#include <cstdint>

#include "runtime/sdl/sdl_backend.hpp"
#include "runtime/sdl/sdl_renderer.hpp"
#include "runtime/services.hpp"

namespace blokkelo {

// Pointer and key events of the window go into the world's input; closing the window ends the
// run. Headless there is no window and no event.
class sdl_events final : public event_source {
public:
    explicit sdl_events(sdl_backend& backend)
        : window_(backend.renderer()), presenter_(backend.presentation()) {}
    bool pump(world& w) override;

private:
    sdl_renderer& window_;
    presenter& presenter_;  // told when the window must be drawn again
};

// Sleeps to the next frame in a window (or leaves it to vsync on a 60 Hz display when a frame
// was presented); headless runs go as fast as they can.
class sdl_pacer final : public frame_pacer {
public:
    explicit sdl_pacer(sdl_backend& backend);
    void wait_for_next_frame() override;
#ifdef __EMSCRIPTEN__
    // In a web page: whether the game's next frame is due at this animation frame. Frames run
    // 60 a second on a display of any rate.
    bool frame_due();
#endif

private:
    const presenter& presenter_;
    bool window_;
    bool vsync_;  // presenting a frame waits for the display by itself
    std::uint64_t next_due_ = 0;
    std::uint64_t last_present_ = 0;
    double average_interval_;
};

}  // namespace blokkelo
