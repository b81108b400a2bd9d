// The tick that stands at the end of a row of the code once the row's squares are right.
#pragma once

#include <string>

namespace blokkelo {

// One frame, drawn square; the controllers scale it to the code's line.
inline constexpr double code_tick_size = 96;

// A fat green check mark with round ends, a white outline that lifts it off any panel, a soft
// shadow beneath and a light stroke along its top.
std::string code_tick_svg(int frame);

}  // namespace blokkelo
