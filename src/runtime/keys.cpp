// The table of key names.
#include "runtime/keys.hpp"

#include <algorithm>
#include <array>

namespace blokkelo {

namespace {

// The size must match the list: 26 letters, 10 digits and 8 named keys. A larger size would leave
// empty names at the end, and is_key_name would accept "".
constexpr std::array<std::string_view, 44> names = {
    "a", "b", "c", "d",     "e",      "f",      "g",         "h",    "i",     "j",  "k",
    "l", "m", "n", "o",     "p",      "q",      "r",         "s",    "t",     "u",  "v",
    "w", "x", "y", "z",     "0",      "1",      "2",         "3",    "4",     "5",  "6",
    "7", "8", "9", "space", "escape", "return", "backspace", "left", "right", "up", "down"};

}  // namespace

// The span views static storage, so it stays valid.
std::span<const std::string_view> key_names() { return names; }

bool is_key_name(std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace blokkelo
