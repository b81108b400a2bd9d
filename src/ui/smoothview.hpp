// The scrolling strip: drag the screen's view sideways with a finger, and let it glide on.
#pragma once

#include "runtime/world.hpp"

namespace blokkelo {

// Moves the camera of the screen's view (never its size). While the pointer is held the view
// follows the finger one to one with a short lag; once let go it glides on, losing `smooth` of
// its speed each frame, until it rests or reaches an end. The tiles read `drag_speed` and
// `limit` to tell a tap from a drag.
class smoothview : public entity {
    BLOKKELO_KIND(smoothview)
public:
    void on_create() override;
    void update() override { smoothview_step(); }
    void write_fields(nlohmann::json& fields) const override;

    void smoothview_init(int horizontal_mode, double speed, double smoothing, double tap_limit);
    void smoothview_step();

    int horizontal = 1;
    double speed_modifier = 0.33;  // speed per unit of distance from the anchor
    double smooth = 0.08;          // fraction of the speed lost each gliding frame
    double limit = 1;              // largest speed at which a tile still takes a tap
    double drag_speed = 0;         // positive moves the view right (down in vertical mode)
    double drag = 0;               // the pointer's coordinate on the moving axis at the press
};

// A tap counts while the strip moves no faster than the limit, either way.
bool smoothview_can_press(double speed, double limit);

}  // namespace blokkelo
