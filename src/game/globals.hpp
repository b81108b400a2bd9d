// The values that live for the whole run, whatever screen is shown: language, puzzle choice and
// the effects switch.
#pragma once

#include <vector>

#include "runtime/world.hpp"

namespace blokkelo {

struct game_globals {
    int taal = 0;    // language index, 0 Dutch .. 4 German; as read from the settings file
    int puzzel = 0;  // puzzle selector: 0..29 board puzzle puzzel + 1, or puzzel_random
    // A parent's switches, as read from the settings file: the music, and the sound effects.
    bool muziek = true;
    bool effecten = true;  // when off, no tap, row or puzzle makes a sound
    // The board puzzles solved on this device, by number (1 to 30), ascending and each once.
    std::vector<int> opgelost;
};

// The puzzle selector's value for random mode: the menu's surprise button.
inline constexpr int puzzel_random = 50;

inline game_globals& globals(const world& w) { return w.attachment<game_globals>(); }

}  // namespace blokkelo
