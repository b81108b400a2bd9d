// A button that stays in the view's top left corner, 96 in from both edges, as the view moves.
#pragma once

#include "ui/par_button.hpp"

namespace blokkelo {

class corner_button : public par_button {
public:
    // Moves to the corner, then draws; the next update's hit test uses this position.
    void draw() override {
        const rect& v = game().view();
        x = v.x + corner_inset;
        y = v.y + corner_inset;
        draw_self();
    }

    static constexpr double corner_inset = 96;
};

}  // namespace blokkelo
