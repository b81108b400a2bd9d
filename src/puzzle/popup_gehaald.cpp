// The success popup's pop-in, dimming and heading, and what next and back do.
#include "puzzle/popup_gehaald.hpp"

#include <nlohmann/json.hpp>

#include "game/art.hpp"
#include "game/globals.hpp"
#include "game/palette.hpp"
#include "game/screen_names.hpp"
#include "game/sound_effects.hpp"
#include "game/texts.hpp"

namespace blokkelo {

// Runs the success popup from its pop-in to the player's choice. The pop-in step gets a callback
// that creates the two buttons, which then look up the popup on each draw and place themselves
// against it. Next updates the shared puzzle selector before restarting the screen, while back
// only reads it to choose a menu.
void popup_gehaald::update() {
    pop_in::step([this] {
        // Born off screen and above the popup; their first draw puts them in place.
        game().create<but_volgende>(-500, -500, -120);
        game().create<but_popupterug>(-500, -500, -120);
    });
}

void popup_gehaald::draw() {
    world& w = game();
    // Dimming comes first so the popup itself stays bright, and it deepens with the pop-in: at
    // escale 0.5 its alpha is 0.2.
    w.dim_display(palette::black, 0.4 * escale);
    w.draw_sprite(spr_popup, 0, x, y, escale, escale);
    draw_heading(w, text_key::txt_well_done, fnt_titel, w.screen_width() / 2, y - 244 * escale,
                 palette::heading_shadow_plum, escale);
}

void popup_gehaald::write_fields(nlohmann::json& f) const { pop_in::write_fields(f); }

but_volgende::but_volgende() { sprite_index = spr_but_volgende; }

void but_volgende::handle_button_click() {
    world& w = game();
    play_effect(w, sound::snd_knop);
    int& selector = globals(w).puzzel;
    // Stepping the selector in random mode would overwrite puzzel_random and so end that mode.
    if (w.screen_name() != screen::rm_tut && selector != puzzel_random) {
        // The selector counts from 0, so 28 steps to 29 and 29 returns to 0.
        if (selector < 29) {
            ++selector;
        } else {
            selector = 0;
            w.log().write("<----> Set last puzzle op 0");
        }
    }
    w.restart_screen();
}

void but_volgende::draw() {
    // Without a popup the button keeps its last position.
    if (const popup_gehaald* p = game().first<popup_gehaald>()) {
        x = p->x + 90;
        y = p->y + 321;
    }
    draw_self();
    draw_localised(game(), text_key::txt_next, fnt_text_tut, x, y, escale);
}

but_popupterug::but_popupterug() { sprite_index = spr_but_popupterug; }

void but_popupterug::handle_button_click() {
    world& w = game();
    play_effect(w, sound::snd_knop);
    // The same two cases in which next leaves the selector alone.
    if (w.screen_name() == screen::rm_tut || globals(w).puzzel == puzzel_random)
        w.goto_screen(screen::rm_menu);
    else
        w.goto_screen(screen::rm_menu2);
}

void but_popupterug::draw() {
    if (const popup_gehaald* p = game().first<popup_gehaald>()) {
        x = p->x - 210;
        y = p->y + 320;
    }
    draw_self();
}

}  // namespace blokkelo
