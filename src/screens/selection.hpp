// The puzzle selection screen: thirty picture tiles on a band that the child drags sideways.
#pragma once

#include "ui/corner_button.hpp"

namespace blokkelo {

// Builds the screen: painter, back button, the 30 tiles, the strip, the heading. The tiles
// come before the strip, so in each frame they update first: a tile let go in a frame tests
// the speed the strip left in the last frame the finger was held, before the glide's first
// step. A finger that rests on a tile before lifting has slowed the strip to nothing by then.
class create_menu2 : public entity {
    BLOKKELO_KIND(create_menu2)
public:
    void on_create() override;
};

// One puzzle's tile. A drag that moves the view 8 or more cancels the press, and a release
// while the strip glides faster than its limit selects nothing.
class but_menu2 : public par_button {
    BLOKKELO_KIND(but_menu2)
public:
    but_menu2();
    void on_create() override;
    void handle_button_click() override;
    void draw() override;
    void write_fields(nlohmann::json& fields) const override;

    int idd = 0;  // the puzzle index it selects, 0 to 29, and the tile frame it shows
    // 1 when its puzzle was solved on this device before the screen was built: a star then
    // stands on the top right corner of its card.
    int opgelost = 0;
};

// Where the star stands on a solved puzzle's tile, from the tile's centre at full size: over
// the card's top right corner, clear of the number's tab and the little board.
inline constexpr double star_offset_x = 196;
inline constexpr double star_offset_y = -144;

// Back to the main menu, pinned to the view's top left corner as the strip scrolls.
class but_terug1 : public corner_button {
    BLOKKELO_KIND(but_terug1)
public:
    but_terug1();
    bool can_ease() const override;
    void handle_button_click() override;
};

// "Which puzzle do you want to do?" across the top of the view.
class titel2 : public entity {
    BLOKKELO_KIND(titel2)
public:
    void draw() override;
};

}  // namespace blokkelo
