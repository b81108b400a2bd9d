// The keys the game can hear, by name: one table for the window's keyboard and for scripts.
#pragma once

#include <span>
#include <string_view>

namespace blokkelo {

// Lower-case names: the letters, the digits, and a few named keys. A window delivers only
// these, and a script may press only these.
std::span<const std::string_view> key_names();
bool is_key_name(std::string_view name);

}  // namespace blokkelo
