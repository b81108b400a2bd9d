// Easing curves: two back curves that overshoot and a quarter sine that does not.
#include "ui/easing.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

namespace blokkelo {

namespace {
double back_curve(double t, double b, double c, double d, double s) {
    const double u = t / d - 1;
    return c * (u * u * ((s + 1) * u + s) + 1) + b;
}
}  // namespace

double ease_out_back(double t, double b, double c, double d) {
    return back_curve(t, b, c, d, 5.70158);
}

double ease_out_back_small(double t, double b, double c, double d) {
    return back_curve(t, b, c, d, 1.70158);
}

double ease_out_sine(double t, double b, double c, double d) {
    return c * std::sin(t / d * 1.5707963267948966) + b;
}

void pop_in::write_fields(nlohmann::json& f) const {
    f["escale"] = escale;
    f["estart"] = estart;
    f["edest"] = edest;
    f["eduration"] = eduration;
    f["etime"] = etime;
    f["can_create"] = can_create;
}

}  // namespace blokkelo
