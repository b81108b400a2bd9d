// The music and sound switches: what a tap changes, what it stores, and how each shows itself.
#include "screens/sound_switches.hpp"

#include <nlohmann/json.hpp>

#include "game/art.hpp"
#include "game/globals.hpp"
#include "game/sound_effects.hpp"
#include "screens/settings.hpp"

namespace blokkelo {

// The knock comes after the change: turning the effects on is heard, turning them off is not.
void sound_switch::handle_button_click() {
    set(!on());
    play_effect(game(), sound::snd_knop);
}

void sound_switch::draw() {
    image_index = on() ? 0 : 1;
    draw_self();
}

void sound_switch::write_fields(nlohmann::json& f) const {
    par_button::write_fields(f);
    f["aan"] = on() ? 1 : 0;
}

but_muziek::but_muziek() { sprite_index = spr_but_muziek; }

bool but_muziek::on() const { return globals(game()).muziek; }

void but_muziek::set(bool on) {
    world& w = game();
    globals(w).muziek = on;
    w.set_music_on(on);
    write_sound_switch(w, music_key, on);
}

but_effecten::but_effecten() { sprite_index = spr_but_effecten; }

bool but_effecten::on() const { return globals(game()).effecten; }

void but_effecten::set(bool on) {
    world& w = game();
    globals(w).effecten = on;
    write_sound_switch(w, effects_key, on);
}

void create_sound_switches(world& w, double x, double y, int depth) {
    w.create<but_muziek>(x - switch_offset_x, y + switch_offset_y, depth);
    w.create<but_effecten>(x + switch_offset_x, y + switch_offset_y, depth);
}

}  // namespace blokkelo
