// A frame's draw calls kept in order, to look at in tests or to replay into a backend later.
#pragma once

#include <string_view>
#include <vector>

#include "runtime/backend.hpp"

namespace blokkelo {

class draw_record {
public:
    void clear() { calls_.clear(); }
    void sprite(int sprite, int frame, double x, double y, double xscale, double yscale,
                double alpha);
    void rect(double x1, double y1, double x2, double y2, colour c, double alpha);
    void text(int font, std::string_view text, double x, double y, colour c, double alpha,
              double scale);
    void whole_display() {
        draw_call c;
        c.what = draw_call::type::whole_display;
        calls_.push_back(c);
    }

    const std::vector<draw_call>& calls() const { return calls_; }
    void swap(draw_record& other) noexcept { calls_.swap(other.calls_); }
    // The same calls in the same order: the same picture.
    friend bool operator==(const draw_record&, const draw_record&) = default;
    // Draws every kept call from `first` on into `b`, between a begin_frame and end_frame of
    // the caller's.
    void replay(backend& b, std::size_t first = 0) const;

private:
    std::vector<draw_call> calls_;
};

}  // namespace blokkelo
