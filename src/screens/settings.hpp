// The settings file: the language, the sound switches and the puzzles solved, kept between runs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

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

// A parent's two sound switches, 1 on and 0 off. Read like the language: a stored number is cut
// toward zero and only 0 means off; a missing key, a value that is not a number or a file that
// cannot be read means on.
inline constexpr std::string_view sound_section = "Geluid";
inline constexpr std::string_view music_key = "muziek";
inline constexpr std::string_view effects_key = "effecten";

struct sound_switches {
    bool muziek = true;
    bool effecten = true;
};
sound_switches read_sound_switches(world& w);
// Writes one switch (`music_key` or `effects_key`), keeping everything else in the file.
void write_sound_switch(world& w, std::string_view key, bool on);

// The board puzzles a child has solved, as a list of numbers separated by commas ("1,4,30"),
// ascending, each once.
inline constexpr std::string_view progress_section = "Voortgang";
inline constexpr std::string_view solved_key = "opgelost";

// The numbers 1 to 30 in a stored list, ascending and each once; whatever else stands between
// the commas is passed over.
std::vector<int> parse_solved(std::string_view text);
std::string solved_text(const std::vector<int>& solved);
std::vector<int> read_solved(world& w);
// A board puzzle solved: it joins the list in memory and in the file. What the file holds by
// then (another game may have added to it) is kept too, and a number already listed writes
// nothing.
void remember_solved(world& w, int number);

}  // namespace blokkelo
