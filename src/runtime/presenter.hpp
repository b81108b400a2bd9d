// Which recorded frames reach the display: drawn through a renderer when they change, and for
// screenshots.
#pragma once

#include <string>

#include "runtime/recorded_frame.hpp"

namespace blokkelo {

// The size of the picture a renderer draws on, in display pixels.
struct pixel_size {
    int w = 0;
    int h = 0;
    friend bool operator==(pixel_size, pixel_size) = default;
};

// What a presenter draws frames on: a window's back buffer or an off-screen picture. A renderer
// only draws what it is given; when and what is for the presenter to decide.
class frame_renderer {
public:
    virtual ~frame_renderer() = default;

    virtual pixel_size output_size() const = 0;
    // Every finished frame passes here first, drawn or not, so that pictures held only while the
    // game shows them can be let go.
    virtual void frame_finished(const recorded_frame& /*frame*/) {}
    // Draws the whole frame into the picture, without showing it.
    virtual void draw(const recorded_frame& frame) = 0;
    // The picture last drawn holds stand-ins for art still being made: the same frame drawn
    // again will look different.
    virtual bool provisional() const { return false; }
    // Art the frame shows is still being made on other threads, and drawing the frame now would
    // wait for it; asking makes sure it is on its way.
    virtual bool waits_for_art(const recorded_frame& /*frame*/) { return false; }
    // Shows the picture last drawn (a window); nothing where no one looks.
    virtual void show() = 0;
    // Writes the picture last drawn as a PNG file; false when it could not be written.
    virtual bool save_png(const std::string& path) = 0;
};

class presenter {
public:
    // A window shows every frame that differs from the one on show; an off-screen display is
    // drawn only for a screenshot.
    enum class mode { show_changes, draw_for_screenshots };

    presenter(frame_renderer& renderer, mode m) : renderer_(renderer), mode_(m) {}

    // A frame is finished. It becomes the current frame, and in a window it is drawn and shown
    // unless it is the very frame on show (an idle screen costs nothing). The presenter keeps
    // the frame's calls and leaves an older frame's storage in `frame` for the next one.
    // A new screen's pictures take longer to make than a frame lasts: while art of the frame is
    // still being made elsewhere, the window goes on showing the picture it has, for at most
    // `max_held_frames` frames in a row, instead of a frame that stops the game to wait.
    void take(recorded_frame& frame);
    // The next frame is drawn and shown whatever it holds: the window was uncovered, resized,
    // or lost its pictures.
    void redraw_next_frame() { stale_ = true; }
    // The current frame drawn afresh and saved as PNG; false before the first frame or when the
    // file could not be written.
    bool save_png(const std::string& path);

    // The last finished frame: what a screenshot shows.
    const recorded_frame* current() const { return have_frame_ ? &current_ : nullptr; }
    // Frames drawn and shown so far, and whether the last finished frame was one of them.
    long long presented_frames() const { return presented_; }
    bool presented_last_frame() const { return presented_last_; }
    // Frames in a row that kept the picture on show while their art was being made.
    int held_frames() const { return held_; }

    static constexpr int max_held_frames = 15;

private:
    frame_renderer& renderer_;
    mode mode_;
    recorded_frame current_;
    bool have_frame_ = false;
    // What the window shows may differ from `current_` whatever the calls say.
    bool stale_ = true;
    pixel_size shown_size_;
    bool presented_last_ = false;
    long long presented_ = 0;
    int held_ = 0;
};

}  // namespace blokkelo
