// The tutorial screen: one row of twelve large cells under the code of a random tutorial row.
#pragma once

#include "puzzle/game_control.hpp"
#include "ui/corner_button.hpp"

namespace blokkelo {

// Lays out the tutorial screen: painter, back and help buttons, the 12 cells, the controller
// and the heading.
class create_tut : public entity {
    BLOKKELO_KIND(create_tut)
public:
    void on_create() override;
};

// Runs a tutorial row: the board's controller scaled down to twelve cells. Each entry and
// each restart draws a row anew; the puzzle selector is left alone.
class tut_control : public code_control {
    BLOKKELO_KIND(tut_control)
public:
    tut_control();

protected:
    int pick_puzzle() override;
};

// "Solve the code" across the top.
class titel3 : public entity {
    BLOKKELO_KIND(titel3)
public:
    void draw() override;
};

// Back to the main menu, where the tutorial is entered from; it holds still while the
// explanation overlay is open, like the board's back button.
class but_terug3 : public corner_button {
    BLOKKELO_KIND(but_terug3)
public:
    but_terug3();
    bool can_ease() const override;
    void handle_button_click() override;
};

}  // namespace blokkelo
