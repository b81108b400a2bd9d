// Sound effects go through one switch: the parent's choice to have them or not.
#include "game/sound_effects.hpp"

#include "game/globals.hpp"

namespace blokkelo {

void play_effect(world& w, std::string_view name) {
    if (globals(w).effecten) w.play_sound(name);
}

}  // namespace blokkelo
