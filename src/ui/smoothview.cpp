// The strip's per-frame rule: anchor at the press, follow while held, glide and clamp.
#include "ui/smoothview.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace blokkelo {

void smoothview::on_create() { smoothview_init(1, 0.33, 0.08, 1); }

void smoothview::smoothview_init(int horizontal_mode, double speed, double smoothing,
                                 double tap_limit) {
    horizontal = horizontal_mode;
    speed_modifier = speed;
    smooth = smoothing;
    limit = tap_limit;
    drag_speed = 0;
}

// The pointer's coordinate is taken through the view, so it moves with the view even while the
// finger stays put: a held finger pulls the strip until the point pressed lies under it again.
void smoothview::smoothview_step() {
    world& w = game();
    rect& v = w.view();
    const bool across = horizontal != 0;
    const double pointer = across ? w.pointer_x() : w.pointer_y();
    double& along = across ? v.x : v.y;  // the moving edge of the view
    double& fixed = across ? v.y : v.x;  // the other one stays at 0
    const double room = across ? w.screen_width() - v.w : w.screen_height() - v.h;

    if (w.pointer_went_down()) {
        drag_speed = 0;
        drag = pointer;
    }
    if (w.pointer_held()) {
        if (across) w.log().write("Drag view");
        drag_speed = (drag - pointer) * speed_modifier;
        along += drag_speed;
        fixed = 0;
    }
    if (drag_speed != 0) {
        along += drag_speed;
        fixed = 0;
        // At an end the strip stops dead: letting go against it starts no glide.
        if (along <= 0 || along >= room) drag_speed = 0;
        drag_speed -= drag_speed * smooth;
    }
    along = std::max(0.0, std::min(along, room));
    fixed = 0;
}

bool smoothview_can_press(double speed, double limit) { return std::abs(speed) <= limit; }

void smoothview::write_fields(nlohmann::json& f) const {
    f["horizontal"] = horizontal;
    f["speed_modifier"] = speed_modifier;
    f["smooth"] = smooth;
    f["limit"] = limit;
    f["drag_speed"] = drag_speed;
    f["drag"] = drag;
}

}  // namespace blokkelo
