// The game's own verbs of the automation script, beside the runtime's.
#pragma once

#include "runtime/script_language.hpp"

namespace blokkelo {

// `adevent JSON`: hands the advertising controller one asynchronous event record (a JSON
// object), as the phone's advertising service would deliver it.
void add_game_script_verbs(script_language& language);

}  // namespace blokkelo
