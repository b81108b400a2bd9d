// The touch button every pressable thing derives from: hit test, press animation and click.
#pragma once

#include "runtime/world.hpp"

namespace blokkelo {

class par_button : public entity {
    BLOKKELO_KIND(par_button)
public:
    // Base creation: the hit box takes the size of the kind's sprite at this moment.
    void on_create() override;
    // Base update: hit test, latch, transition, press and spring-back animations.
    void update() override;
    void write_fields(nlohmann::json& fields) const override;

    // The click: called at most once per press, when the press ends over the button.
    virtual void handle_button_click();
    // May the button react now? Asked before every press or release is carried out.
    virtual bool can_ease() const { return true; }

    int sprite_index = -1;  // the kind's art; set by the derived kind's constructor
    int image_index = 0;    // the frame drawn

    int button_pressed = 0;  // latch: a press began over the button and has not ended
    int pressed_prev = 0;    // held-over state as of the last transition carried out
    double escale = 1;
    double click_x = 0;
    double click_y = 0;
    double view_x = 0;
    double view_y = 0;
    double estart = 1;
    double edest = 0.8;
    int eduration = 10;
    int etime = 10;
    double eestart = 0.8;
    double eedest = 1;
    int eeduration = 20;
    int eetime = 20;
    double width = 0;
    double height = 0;
    int on_gui = 0;
    int prevent_movement = 0;
    int prevent_view = 0;
    int prevent_view_id = -1;  // camera watched by prevent_view; -1 is the screen's own view

protected:
    // Draws the kind's sprite at its position, scaled by escale: what most buttons draw.
    void draw_self();

private:
    const rect& watched_view() const;
};

}  // namespace blokkelo
