// A backend that keeps each frame's draw calls as a recorded frame and hands it to a presenter.
#pragma once

#include <cstddef>

#include "runtime/backend.hpp"
#include "runtime/presenter.hpp"
#include "runtime/recorded_frame.hpp"

namespace blokkelo {

// The drawing half of a backend, the same for every platform: the game's calls are counted and
// kept in order; what they look like is for a presenter and its renderer. A platform's backend
// derives from this and adds the art, the text metrics and the display.
class recording_backend : public backend {
public:
    // Finished frames go to `p` from now on (null: they stay here); recording is on meanwhile.
    void present_to(presenter* p) { presenter_ = p; }
    // Without a presenter, calls are kept only when asked for (tests read them), and otherwise
    // just counted.
    void record(bool on) { recording_ = on; }
    // Black darkenings are folded into the finished frame (on unless turned off): off, they stay
    // fills blended over the display, which draws the same picture at a far greater cost.
    void fold_darkening(bool on) { folding_ = on; }

    // The frame being recorded, or the last one finished when no presenter took it.
    const recorded_frame& frame() const { return frame_; }
    const std::vector<draw_call>& calls() const { return frame_.calls; }
    // Draw calls made in the frame being recorded or the last one, kept or not.
    std::size_t call_count() const { return count_; }
    // The view and backdrop of the last frame begun: the scale text is measured at.
    const view_mapping& last_mapping() const { return mapping_; }
    colour last_backdrop() const { return backdrop_; }
    bool began_a_frame() const { return began_; }
    int frames_drawn() const { return frames_; }

    void begin_frame(const view_mapping& mapping, colour backdrop) final;
    void draw_sprite(int sprite, int frame, double x, double y, double xscale, double yscale,
                     double alpha) final;
    void fill_rect(double x1, double y1, double x2, double y2, colour c, double alpha) final;
    void draw_text_line(int font, std::string_view text, double x, double y, colour c, double alpha,
                        double scale) final;
    void draw_over_whole_display() final;
    void prepare_art(const std::vector<int>& sprites) override { prepared_ = sprites; }
    // The art asked to be made ready last.
    const std::vector<int>& prepared_art() const { return prepared_; }
    void darken_whole_display(double x1, double y1, double x2, double y2, colour c,
                              double alpha) final;
    void end_frame() final;

private:
    std::vector<int> prepared_;
    bool keeps() const { return recording_ || presenter_ != nullptr; }

    presenter* presenter_ = nullptr;
    bool recording_ = false;
    bool folding_ = true;
    recorded_frame frame_;
    std::size_t count_ = 0;
    view_mapping mapping_;
    colour backdrop_{};
    bool began_ = false;
    int frames_ = 0;
};

}  // namespace blokkelo
