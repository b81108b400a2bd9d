// The language of the game's automation scripts: the runtime's verbs and the game's own.
#pragma once

#include "runtime/script_language.hpp"

namespace blokkelo {

// The runtime's verbs, and the game's `adevent JSON`, which hands the advertising controller
// one asynchronous event record (a JSON object) as the phone's advertising service would.
const script_language& game_script_language();

}  // namespace blokkelo
