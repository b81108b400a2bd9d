// The explanation overlay: how a code is read, shown over the board or the tutorial row.
#pragma once

#include "ui/easing.hpp"
#include "ui/par_button.hpp"

namespace blokkelo {

// Opens the overlay; it neither animates nor reacts while one is open.
class but_help : public par_button {
    BLOKKELO_KIND(but_help)
public:
    but_help();
    bool can_ease() const override;
    void handle_button_click() override;
    void draw() override;
};

// Pops in, dims the view and plays a picture lesson, one picture a second up to the 17th,
// with its texts appearing beside it; once in, it offers the understood button. While it
// exists the cells and the back buttons hold still. Opened over the success popup (both at
// depth -100), it is drawn on top, because equal depths draw in creation order.
class tut : public entity, public pop_in {
    BLOKKELO_KIND(tut)
public:
    void update() override;
    void on_timer(int timer) override;
    void draw() override;
    void write_fields(nlohmann::json& fields) const override;

    int img = 0;  // the picture shown, 0 to 16
    static constexpr int last_img = 16;
};

// Closes the overlay.
class but_begrepen : public par_button {
    BLOKKELO_KIND(but_begrepen)
public:
    but_begrepen();
    void handle_button_click() override;
    void draw() override;
};

}  // namespace blokkelo
