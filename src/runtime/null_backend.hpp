// A backend without window or pixels: deterministic text metrics and an optional call record.
#pragma once

#include <string>
#include <vector>

#include "runtime/recording_backend.hpp"

namespace blokkelo {

// Text is measured as half the font's size per character (UTF-8 code points), plus the font's
// letter spacing, so tests know every width exactly. Draw calls are counted, and kept when
// recording is switched on.
class null_backend final : public recording_backend {
public:
    using call = draw_call;

    explicit null_backend(int display_w = 1920, int display_h = 1080)
        : w_(display_w), h_(display_h) {}

    const std::vector<std::string>& saved() const { return saved_; }

    void load(const asset_table& assets) override { assets_ = &assets; }
    int display_width() const override { return w_; }
    int display_height() const override { return h_; }
    void set_window_size(int w, int h) override {
        w_ = w;
        h_ = h;
    }
    double text_width(int font, std::string_view text) override;
    double line_height(int font) override;
    // Remembers the path; true once a frame was drawn.
    bool save_png(const std::string& path) override;

private:
    double font_size(int font) const;
    double letter_spacing(int font) const;

    const asset_table* assets_ = nullptr;
    int w_;
    int h_;
    std::vector<std::string> saved_;
};

}  // namespace blokkelo
