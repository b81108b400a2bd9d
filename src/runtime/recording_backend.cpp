// Counts and keeps the game's draw calls, and hands each finished frame to the presenter.
#include "runtime/recording_backend.hpp"

namespace blokkelo {

void recording_backend::begin_frame(const view_mapping& mapping, colour backdrop) {
    mapping_ = mapping;
    backdrop_ = backdrop;
    began_ = true;
    count_ = 0;
    frame_.start(mapping, backdrop);
}

void recording_backend::draw_sprite(int sprite, int frame, double x, double y, double xscale,
                                    double yscale, double alpha) {
    ++count_;
    if (keeps()) frame_.sprite(sprite, frame, x, y, xscale, yscale, alpha);
}

void recording_backend::fill_rect(double x1, double y1, double x2, double y2, colour c,
                                  double alpha) {
    ++count_;
    if (keeps()) frame_.rect(x1, y1, x2, y2, c, alpha);
}

void recording_backend::draw_text_line(int font, std::string_view text, double x, double y,
                                       colour c, double alpha, double scale) {
    ++count_;
    if (keeps()) frame_.text(font, text, x, y, c, alpha, scale);
}

void recording_backend::draw_over_whole_display() {
    if (keeps()) frame_.whole_display();
}

void recording_backend::darken_whole_display(double x1, double y1, double x2, double y2, colour c,
                                             double alpha) {
    ++count_;
    if (keeps()) frame_.darken(x1, y1, x2, y2, c, alpha);
}

// The darkenings are folded before anyone sees the frame: the presenter compares, draws and
// saves the folded one.
void recording_backend::end_frame() {
    ++frames_;
    if (folding_ && keeps()) fold_darkenings(frame_);
    if (presenter_ != nullptr) presenter_->take(frame_);
}

}  // namespace blokkelo
