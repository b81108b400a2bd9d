// The main menu: three big buttons, the title, close and language buttons, and the banner.
#pragma once

#include "screens/parental_gate.hpp"
#include "ui/par_button.hpp"

namespace blokkelo {

// Builds the menu and holds `click`: whether the three menu buttons and the close button may
// react. An open parental gate sets it to 0; timer 2 sets it back to 1.
class create_menu : public entity, public under_gate {
    BLOKKELO_KIND(create_menu)
public:
    void on_create() override;
    void on_timer(int timer) override;
    void write_fields(nlohmann::json& fields) const override;
    void gate_opened() override;
    void gate_closed() override;

    int click = 0;
};

// What the three menu buttons and the close button share: they react only while no parental
// gate is open and the menu allows clicks.
class menu_button : public par_button {
public:
    bool can_ease() const override;
    void draw() override { draw_self(); }

protected:
    explicit menu_button(int sprite) { sprite_index = sprite; }
};

// Practise one row: the tutorial screen.
class but1_menu : public menu_button {
    BLOKKELO_KIND(but1_menu)
public:
    but1_menu();
    void handle_button_click() override;
};

// Choose a puzzle: the selection screen.
class but2_menu : public menu_button {
    BLOKKELO_KIND(but2_menu)
public:
    but2_menu();
    void handle_button_click() override;
};

// A surprise: a random board puzzle.
class but_menu3 : public menu_button {
    BLOKKELO_KIND(but_menu3)
public:
    but_menu3();
    void handle_button_click() override;
};

// Ends the game. iOS apps do not close themselves, so there it removes itself at once.
class but_close : public menu_button {
    BLOKKELO_KIND(but_close)
public:
    but_close();
    void on_create() override;
    void handle_button_click() override;
};

// Shows the current language's flag and opens the parental gate.
class but_taal : public par_button {
    BLOKKELO_KIND(but_taal)
public:
    but_taal();
    bool can_ease() const override;
    void handle_button_click() override;
    void draw() override;
};

// The game's name across the top of the menu, in the current language.
class titel : public entity {
    BLOKKELO_KIND(titel)
public:
    void draw() override;
    // The dump shows the text the title draws now, so a test can read the language off it.
    void write_fields(nlohmann::json& fields) const override;
};

// A settings button that no screen shows at present; its click only says so in the log.
class but_settings : public par_button {
    BLOKKELO_KIND(but_settings)
public:
    but_settings();
    void handle_button_click() override;
    void draw() override { draw_self(); }
};

}  // namespace blokkelo
