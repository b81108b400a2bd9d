// Builds the puzzle screen: the board lies right of the centre, the code column to its left.
#include "puzzle/board_screen.hpp"

#include "game/art.hpp"
#include "game/globals.hpp"
#include "game/screen_names.hpp"
#include "game/sound_effects.hpp"
#include "puzzle/explanation.hpp"
#include "puzzle/game_control.hpp"
#include "puzzle/vierkant.hpp"
#include "screens/background.hpp"

namespace blokkelo {

void create_game::on_create() {
    world& w = game();
    const rect& v = w.view();
    const double cx = w.screen_width() / 2;
    const double cy = w.screen_height() / 2;
    w.create<background>(0, 0, 1000);
    w.create<but_terug2>(v.x + 96, v.y + 96, 0);
    w.create<but_help>(v.x + 96, v.y + 256, 0);
    // Row by row from the top, left to right, so cell (row j, column i) is number 12 j + i + 1.
    for (int j = 0; j < 9; ++j)
        for (int i = 0; i < 12; ++i) w.create<vierkant>(cx - 345 + 110 * i, cy - 435 + 110 * j, 0);
    w.create<game_control>(0, 0, 0);
}

but_terug2::but_terug2() { sprite_index = spr_but_terug; }

void but_terug2::handle_button_click() {
    play_effect(game(), sound::snd_knop);
    game().goto_screen(globals(game()).puzzel != puzzel_random ? screen::rm_menu2
                                                               : screen::rm_menu);
}

bool but_terug2::can_ease() const { return !game().exists<tut>(); }

}  // namespace blokkelo
