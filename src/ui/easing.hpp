// The three easing curves of the interface, and the pop-in with which the popups appear.
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace blokkelo {

// Curves of time t, start b, change c and duration d: b at t = 0, b + c at t = d.
// Callers pass whole frames with 0 <= t < d; the curves neither clamp nor keep state.
double ease_out_back(double t, double b, double c, double d);        // large overshoot
double ease_out_back_small(double t, double b, double c, double d);  // small overshoot
double ease_out_sine(double t, double b, double c, double d);        // no overshoot

// The pop-in of a popup: its draw scale grows from 0 along ease_out_back_small over 60
// frames, and once that is done the owner's follow-up runs, exactly once.
struct pop_in {
    double escale = 0;
    double estart = 0;
    double edest = 1;
    int eduration = 60;
    int etime = 0;
    int can_create = 0;

    // One frame of the pop-in; the owner calls it once per update. `follow_up` runs on the
    // first call after the last curve frame. The final scale is the value computed for the
    // last curve frame, never snapped to `edest`.
    template <class F>
    void step(F&& follow_up) {
        if (etime < eduration) {
            escale = ease_out_back_small(etime, estart, edest - estart, eduration);
            ++etime;
        } else if (can_create == 0) {
            can_create = 1;
            follow_up();
        }
    }

    // The pop-in's fields for the state dump, under their game names.
    void write_fields(nlohmann::json& fields) const;
};

}  // namespace blokkelo
