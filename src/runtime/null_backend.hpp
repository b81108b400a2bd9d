// A backend without window or pixels: deterministic text metrics and an optional call record.
#pragma once

#include <string>
#include <vector>

#include "runtime/backend.hpp"
#include "runtime/draw_record.hpp"

namespace blokkelo {

// Text is measured as half the font's size per character (UTF-8 code points), so tests know
// every width exactly. Draw calls are counted, and recorded when recording is switched on.
class null_backend : public backend {
public:
    using call = draw_call;

    explicit null_backend(int display_w = 1920, int display_h = 1080)
        : w_(display_w), h_(display_h) {}

    void record(bool on) { recording_ = on; }
    const std::vector<call>& calls() const { return record_.calls(); }
    colour last_backdrop() const { return backdrop_; }
    std::size_t call_count() const { return count_; }
    const view_mapping& last_mapping() const { return mapping_; }
    int frames_drawn() const { return frames_; }
    const std::vector<std::string>& saved() const { return saved_; }

    void load(const asset_table& assets) override { assets_ = &assets; }
    int display_width() const override { return w_; }
    int display_height() const override { return h_; }
    void set_window_size(int w, int h) override {
        w_ = w;
        h_ = h;
    }
    void begin_frame(const view_mapping& mapping, colour backdrop) override;
    void draw_sprite(int sprite, int frame, double x, double y, double xscale, double yscale,
                     double alpha) override;
    void fill_rect(double x1, double y1, double x2, double y2, colour c, double alpha) override;
    void draw_text_line(int font, std::string_view text, double x, double y, colour c, double alpha,
                        double scale) override;
    void draw_over_whole_display() override {
        if (recording_) record_.whole_display();
    }
    void end_frame() override { ++frames_; }
    double text_width(int font, std::string_view text) override;
    double line_height(int font) override;
    bool save_png(const std::string& path) override;

private:
    double font_size(int font) const;

    const asset_table* assets_ = nullptr;
    int w_;
    int h_;
    bool recording_ = false;
    draw_record record_;
    colour backdrop_{};
    std::size_t count_ = 0;
    view_mapping mapping_;
    int frames_ = 0;
    std::vector<std::string> saved_;
};

}  // namespace blokkelo
