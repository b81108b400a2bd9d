// Where the platform's own complaints go (no sound device, art or a font that cannot be read):
// nowhere in a player's run, standard error when the run asked for a log.
#pragma once

#include <ostream>

namespace blokkelo {

std::ostream& diagnostics();
// nullptr discards them, the default.
void set_diagnostics(std::ostream* sink);
bool diagnostics_enabled();

}  // namespace blokkelo
