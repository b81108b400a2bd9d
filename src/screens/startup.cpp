// Start-up steps, the splash animations and their hand-over to the next screen.
#include "screens/startup.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

#include "game/art.hpp"
#include "game/design.hpp"
#include "game/globals.hpp"
#include "game/screen_names.hpp"
#include "platform/display.hpp"
#include "screens/settings.hpp"

namespace blokkelo {

void init::on_create() {
    world& w = game();
    globals(w).puzzel = 0;
    globals(w).taal = read_or_create_language(w);
    const sound_switches switches = read_sound_switches(w);
    globals(w).muziek = switches.muziek;
    globals(w).effecten = switches.effecten;
    globals(w).opgelost = read_solved(w);
    // A parent who switched the music off finds it held from its first note.
    w.set_music_on(globals(w).muziek);
    // Started once for the whole run; nothing stops or changes it.
    w.play_music("snd_background", true, 1);
    // The shared camera serves the screens whose entities stand relative to the view; the
    // makers' mark is centred on it too. The selection screen gets its own camera.
    set_resolution(w, design_width, design_height,
                   {screen::rm_menu, screen::rm_game, screen::rm_tut, screen::rm_splash});
    w.rng().seed_from_clock();
    // The runtime always draws straight to the display: there is no off-screen surface to
    // switch off.
    w.create<app_statistieken>(0, 0, 0);
    w.advance_screen();
}

// `init` does not outlive the start screen, so this only acts in start-up's own frame: a
// child pressing the space bar later must not start the splashes again.
void init::on_key_released(const std::string& key) {
    if (key == "space") game().goto_screen(screen::rm_splash);
}

void splash::update() {
    if (image_speed == 0) return;
    const double last = game().sprite(sprite_).frames - 1;
    image_index += image_speed;
    if (image_index >= last) {
        image_index = last;
        image_speed = 0;
        set_timer(0, hold_);
    }
}

void splash::on_timer(int timer) {
    if (timer == 0) game().advance_screen();
}

void splash::draw() {
    game().draw_sprite(sprite_, static_cast<int>(std::floor(image_index)), x, y);
}

void splash::write_fields(nlohmann::json& f) const {
    f["image_index"] = image_index;
    f["image_speed"] = image_speed;
}

splash_trovik::splash_trovik() : splash(spr_splash_trovik, 0.3, 60) {}

splash_lumbastel::splash_lumbastel() : splash(spr_splash_lumbastel, 1.5, 15) {}

void create_splash::on_create() {
    world& w = game();
    w.create<splash_lumbastel>(w.screen_width() / 2, w.screen_height() / 2, 0);
}

}  // namespace blokkelo
