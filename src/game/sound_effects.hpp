// The game's sound effects by name, and the one call every event makes to play one.
#pragma once

#include <array>
#include <string_view>

#include "runtime/world.hpp"

namespace blokkelo {

// Each effect is the file assets/sounds/<name>.ogg, made by tools/make_sounds.cpp.
namespace sound {
inline constexpr std::string_view snd_kleur = "snd_kleur";      // a square coloured in
inline constexpr std::string_view snd_wis = "snd_wis";          // a square cleared
inline constexpr std::string_view snd_knop = "snd_knop";        // a button pressed
inline constexpr std::string_view snd_rij = "snd_rij";          // a row of squares turned right
inline constexpr std::string_view snd_gehaald = "snd_gehaald";  // a puzzle solved
inline constexpr std::string_view snd_uitleg = "snd_uitleg";    // the lesson's hand colours one
}  // namespace sound

// Every effect, for the platform to load before the first is played.
inline constexpr std::array<std::string_view, 6> sound_effects{
    sound::snd_kleur, sound::snd_wis,     sound::snd_knop,
    sound::snd_rij,   sound::snd_gehaald, sound::snd_uitleg};

// Plays an effect, unless the player has turned the effects off (`effecten` in the globals).
void play_effect(world& w, std::string_view name);

}  // namespace blokkelo
