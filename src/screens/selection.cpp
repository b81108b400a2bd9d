// The selection screen's builder, its tiles, its back button and its heading.
#include "screens/selection.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

#include "game/art.hpp"
#include "game/globals.hpp"
#include "game/overlay.hpp"
#include "game/palette.hpp"
#include "game/screen_names.hpp"
#include "game/sound_effects.hpp"
#include "game/texts.hpp"
#include "screens/background.hpp"
#include "ui/smoothview.hpp"

namespace blokkelo {

void create_menu2::on_create() {
    world& w = game();
    const rect& v = w.view();
    w.create<background>(0, 0, 1000);
    w.create<but_terug1>(v.x + 96, v.y + 96, 0);
    // The tiles run from x 300 to 17700. Their order of creation decides which puzzle each one
    // selects, since a tile derives `idd` from its ordinal.
    for (int i = 0; i < 30; ++i) w.create<but_menu2>(300 + 600 * i, w.screen_height() / 2, 0);
    w.create<smoothview>(0, 0, 0);
    w.create<titel2>(w.screen_width() / 2, v.y + 96, -100);
}

but_menu2::but_menu2() { sprite_index = spr_but_menu2; }

void but_menu2::on_create() {
    par_button::on_create();
    // Ordinals count from 1 and puzzle indexes from 0, so the first tile gets 0 and the last 29.
    idd = static_cast<int>(game().ordinal(*this)) - 1;
    prevent_view = 1;
    const std::vector<int>& solved = globals(game()).opgelost;
    // The binary search needs `opgelost` in ascending order, which `parse_solved` and
    // `remember_solved` both ensure. The list holds puzzle numbers from 1, hence `idd + 1`: tile 0
    // looks for 1.
    opgelost = std::binary_search(solved.begin(), solved.end(), idd + 1) ? 1 : 0;
}

void but_menu2::handle_button_click() {
    world& w = game();
    const smoothview* strip = w.first<smoothview>();
    // Without a strip, or while it glides too fast, the tap ends here: no sound, and the chosen
    // puzzle stays as it was.
    if (strip == nullptr || !smoothview_can_press(strip->drag_speed, strip->limit)) return;
    w.log().write("Press Button");
    play_effect(w, sound::snd_knop);
    globals(w).puzzel = idd;
    w.goto_screen(screen::rm_game);
}

void but_menu2::draw() {
    image_index = idd;
    draw_self();
    // The star is pressed and springs back with its tile.
    if (opgelost == 1)
        game().draw_sprite(spr_ster, 0, x + star_offset_x * escale, y + star_offset_y * escale,
                           escale, escale);
}

void but_menu2::write_fields(nlohmann::json& f) const {
    par_button::write_fields(f);
    f["idd"] = idd;
    f["opgelost"] = opgelost;
}

but_terug1::but_terug1() { sprite_index = spr_but_terug; }

// No overlay opens on this screen, so in practice the back button always reacts.
bool but_terug1::can_ease() const { return !explanation_open(game()); }

void but_terug1::handle_button_click() {
    play_effect(game(), sound::snd_knop);
    game().goto_screen(screen::rm_menu);
}

void titel2::draw() {
    world& w = game();
    // The heading is placed from the view on each draw, not from its own x and y, so it stays
    // centred while the band scrolls.
    const rect& v = w.view();
    draw_heading(w, text_key::txt_choose_puzzle, fnt_titel1, v.x + v.w / 2, v.y + 96,
                 palette::heading_shadow_purple);
}

}  // namespace blokkelo
