// The null backend: counts and optionally records draw calls, measures text by rule.
#include "runtime/null_backend.hpp"

namespace blokkelo {

void null_backend::begin_frame(const view_mapping& mapping, colour backdrop) {
    mapping_ = mapping;
    backdrop_ = backdrop;
    record_.clear();
    count_ = 0;
}

void null_backend::draw_sprite(int sprite, int frame, double x, double y, double xscale,
                               double yscale, double alpha) {
    ++count_;
    if (recording_) record_.sprite(sprite, frame, x, y, xscale, yscale, alpha);
}

void null_backend::fill_rect(double x1, double y1, double x2, double y2, colour c, double alpha) {
    ++count_;
    if (recording_) record_.rect(x1, y1, x2, y2, c, alpha);
}

void null_backend::draw_text_line(int font, std::string_view text, double x, double y, colour c,
                                  double alpha, double scale) {
    ++count_;
    if (recording_) record_.text(font, text, x, y, c, alpha, scale);
}

double null_backend::font_size(int font) const {
    if (assets_ == nullptr || font < 0 || static_cast<std::size_t>(font) >= assets_->fonts.size())
        return 48;
    return assets_->fonts[static_cast<std::size_t>(font)].size;
}

double null_backend::text_width(int font, std::string_view text) {
    std::size_t points = 0;
    for (unsigned char ch : text)
        if ((ch & 0xC0) != 0x80) ++points;  // count lead bytes only
    return static_cast<double>(points) * font_size(font) / 2;
}

double null_backend::line_height(int font) { return font_size(font) * 1.25; }

bool null_backend::save_png(const std::string& path) {
    saved_.push_back(path);
    return frames_ > 0;
}

}  // namespace blokkelo
