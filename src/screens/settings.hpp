// The settings file: the language is the one thing the game keeps between runs.
#pragma once

#include <string>
#include <string_view>

#include "runtime/world.hpp"

namespace blokkelo {

inline constexpr std::string_view settings_file_name = "blokkelo.ini";
inline constexpr std::string_view settings_section = "Taal";
inline constexpr std::string_view settings_key = "taal";

// The file's place: the folder where the platform keeps the game's own files.
std::string settings_path(const world& w);

// At start-up: the stored language, or 0. Without a file, one holding 0 is created; a file
// without the key, or one that cannot be read, is left as it is. A stored number is cut toward
// zero and kept as read even outside 0 to 4; text that is not a number reads as 0.
int read_or_create_language(world& w);

// The language choice: writes the index into the file, keeping everything else in it. A file
// or folder that cannot be written is left alone; the game plays on with the choice in memory
// and the next choice tries again.
void write_language(world& w, int language);

}  // namespace blokkelo
