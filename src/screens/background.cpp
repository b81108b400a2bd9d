// Paints the whole camera view in the screen's colour, then the screen's own picture.
#include "screens/background.hpp"

#include "game/art.hpp"
#include "game/palette.hpp"
#include "game/screen_names.hpp"

namespace blokkelo {

void background::draw() {
    world& w = game();
    const std::string_view screen = w.screen_name();
    const rect& v = w.view();
    colour fill = palette::white;
    if (screen == screen::rm_menu)
        fill = palette::menu_green;
    else if (screen == screen::rm_menu2)
        fill = palette::selection_purple;
    else if (screen == screen::rm_game)
        fill = palette::board_blue;
    else if (screen == screen::rm_tut)
        fill = palette::tutorial_yellow;
    else
        return;  // the start and splash screens paint nothing

    // The whole view, also where it reaches past the screen on a display of another shape.
    w.fill_rect(v.x, v.y, v.x + v.w, v.y + v.h, fill);
    const double cx = w.screen_width() / 2;
    const double cy = w.screen_height() / 2;
    if (screen == screen::rm_menu2)
        w.fill_rect(v.x, cy - 270, v.x + v.w, cy + 270, palette::band_purple);
    else if (screen == screen::rm_game)
        w.draw_sprite(spr_bg_game, 0, cx + 24, cy);
    else if (screen == screen::rm_tut)
        w.draw_sprite(spr_bg_tut, 0, cx, cy + 64);
}

}  // namespace blokkelo
