// The success popup and its two buttons: next puzzle, or back out of the screen.
#pragma once

#include "ui/easing.hpp"
#include "ui/par_button.hpp"

namespace blokkelo {

// Pops in over a solved board, dims everything behind it and, once in, offers its buttons.
class popup_gehaald : public entity, public pop_in {
    BLOKKELO_KIND(popup_gehaald)
public:
    void update() override;
    void draw() override;
    void write_fields(nlohmann::json& fields) const override;
};

// Restarts the screen with the following puzzle (30 wraps to 1), a new random one, or a new
// tutorial row.
class but_volgende : public par_button {
    BLOKKELO_KIND(but_volgende)
public:
    but_volgende();
    void handle_button_click() override;
    void draw() override;
};

// Leaves the screen: to the selection screen, or to the main menu from random mode and the
// tutorial.
class but_popupterug : public par_button {
    BLOKKELO_KIND(but_popupterug)
public:
    but_popupterug();
    void handle_button_click() override;
    void draw() override;
};

}  // namespace blokkelo
