// The tutorial screen's builder, controller, heading and back button.
#include "puzzle/tut_screen.hpp"

#include "game/art.hpp"
#include "game/palette.hpp"
#include "game/screen_names.hpp"
#include "game/sound_effects.hpp"
#include "game/texts.hpp"
#include "puzzle/catalogue.hpp"
#include "puzzle/explanation.hpp"
#include "puzzle/vierkant.hpp"
#include "screens/background.hpp"

namespace blokkelo {

void create_tut::on_create() {
    world& w = game();
    const rect& v = w.view();
    const double cx = w.screen_width() / 2;
    const double cy = w.screen_height() / 2;
    w.create<background>(0, 0, 1000);
    w.create<but_terug3>(v.x + 96, v.y + 96, 0);
    w.create<but_help>(v.x + 96, v.y + 256, 0);
    for (int i = 0; i < 12; ++i) w.create<vierkant>(cx - 825 + 150 * i, cy + 160, 0);
    // Its code draws over the cells and the heading; the popup and the overlay draw over it.
    w.create<tut_control>(0, 0, -10);
    w.create<titel3>(cx, v.y + 128, 0);
}

// The code band of spr_bg_tut lies inside 926 either side of the centre.
tut_control::tut_control()
    : code_control({catalogue_kind::tutorial, 12, 20, fnt_tut_code, spr_tut_code_chip, -865, -64,
                    -926, 926}) {}

int tut_control::pick_puzzle() { return game().rng().range(1, catalogue_size); }

void titel3::draw() {
    world& w = game();
    draw_heading(w, text_key::txt_solve_code, fnt_titel, w.screen_width() / 2, w.view().y + 96,
                 palette::heading_shadow_amber);
}

but_terug3::but_terug3() { sprite_index = spr_but_terug; }

bool but_terug3::can_ease() const { return !game().exists<tut>(); }

void but_terug3::handle_button_click() {
    play_effect(game(), sound::snd_knop);
    game().goto_screen(screen::rm_menu);
}

}  // namespace blokkelo
