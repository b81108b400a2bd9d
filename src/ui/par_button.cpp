// The touch button: decides from the pointer whether it is pressed, animates, and clicks.
#include "ui/par_button.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

#include "ui/easing.hpp"

namespace blokkelo {

void par_button::on_create() {
    escale = 1;
    estart = escale;
    edest = 0.8;
    eduration = 10;
    etime = eduration;
    eestart = edest;
    eedest = estart;
    eeduration = 20;
    eetime = eeduration;
    if (sprite_index >= 0) {
        const sprite_def& art = game().sprite(sprite_index);
        width = art.width;
        height = art.height;
    }
}

const rect& par_button::watched_view() const {
    return prevent_view_id >= 0 ? game().camera(prevent_view_id) : game().view();
}

void par_button::update() {
    world& w = game();
    const double px = on_gui ? w.pointer_gui_x() : w.pointer_x();
    const double py = on_gui ? w.pointer_gui_y() : w.pointer_y();
    const bool went_down = w.pointer_went_down();

    // 1. Hit: the box is centred on the position, its edges included.
    const bool hit =
        x - width / 2 <= px && px <= x + width / 2 && y - height / 2 <= py && py <= y + height / 2;
    // 2-3. Remember where a press started, for the movement and view guards.
    if (prevent_movement && went_down) {
        click_x = w.pointer_x();
        click_y = w.pointer_y();
    }
    if (prevent_view && went_down) {
        view_x = watched_view().x;
        view_y = watched_view().y;
    }
    // 4-7. A press counts only while the pointer and the view stay within 8 of the start.
    const bool pointer_stayed = !prevent_movement || (std::abs(w.pointer_x() - click_x) < 8 &&
                                                      std::abs(w.pointer_y() - click_y) < 8);
    const bool view_stayed = !prevent_view || (std::abs(watched_view().x - view_x) < 8 &&
                                               std::abs(watched_view().y - view_y) < 8);
    const bool over = hit && pointer_stayed && view_stayed;
    const bool held_over = w.pointer_held() && over;
    // 8. Latch.
    if (button_pressed == 0 && went_down && over) button_pressed = 1;
    // 9. Transition, when the kind allows it.
    if (static_cast<int>(held_over) != pressed_prev && button_pressed == 1 && can_ease()) {
        pressed_prev = held_over ? 1 : 0;
        if (held_over) {
            etime = 0;
            eetime = eeduration;
        } else {
            eetime = 0;
            eestart = edest;
            etime = eduration;
            button_pressed = 0;
            if (over) {
                handle_button_click();
                if (!alive()) return;  // the click removed this button
            }
        }
    }
    // 10-11. Press animation, then spring-back; starting one stops the other.
    if (etime < eduration) {
        escale = ease_out_sine(etime, estart, edest - estart, eduration);
        ++etime;
    }
    if (eetime < eeduration) {
        escale = ease_out_back(eetime, eestart, eedest - eestart, eeduration);
        ++eetime;
    }
}

void par_button::handle_button_click() {
    std::string line(kind());
    line += " | none | Not implemented";
    game().log().write(line);
}

void par_button::draw_self() {
    if (sprite_index >= 0) game().draw_sprite(sprite_index, image_index, x, y, escale, escale);
}

void par_button::write_fields(nlohmann::json& f) const {
    f["button_pressed"] = button_pressed;
    f["pressed_prev"] = pressed_prev;
    f["escale"] = escale;
    f["width"] = width;
    f["height"] = height;
}

}  // namespace blokkelo
