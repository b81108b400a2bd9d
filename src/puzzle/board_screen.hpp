// The puzzle screen: its builder and its back button.
#pragma once

#include "ui/corner_button.hpp"

namespace blokkelo {

// Lays out the puzzle screen when it starts: painter, buttons, the 108 cells, the controller.
class create_game : public entity {
    BLOKKELO_KIND(create_game)
public:
    void on_create() override;
};

// Back to the selection screen, or to the main menu in random mode.
class but_terug2 : public corner_button {
    BLOKKELO_KIND(but_terug2)
public:
    but_terug2();
    void handle_button_click() override;
    bool can_ease() const override;
};

}  // namespace blokkelo
