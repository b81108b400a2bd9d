// Reads and writes the language, the switches and the solved puzzles in "blokkelo.ini".
#include "screens/settings.hpp"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <system_error>

#include "game/globals.hpp"
#include "runtime/ini_file.hpp"
#include "runtime/utf8_path.hpp"

namespace blokkelo {

namespace {

// The board puzzles are numbered 1 to 30.
constexpr int largest_puzzle = 30;

// Cuts toward zero: 2.9 becomes 2 and -0.5 becomes 0. The limits are tested before the cast
// because converting a double that does not fit in an int is undefined behaviour; larger values
// stop at the nearest limit. NaN and infinity give 0.
int to_index(double stored) {
    if (!std::isfinite(stored)) return 0;
    const double whole = std::trunc(stored);
    if (whole <= INT_MIN) return INT_MIN;
    if (whole >= INT_MAX) return INT_MAX;
    return static_cast<int>(whole);
}

}  // namespace

std::string settings_path(const world& w) {
    return utf8_text(utf8_path(w.data_dir()) / settings_file_name);
}

int read_or_create_language(world& w) {
    const std::string path = settings_path(w);
    const std::string section(settings_section);
    const std::string key(settings_key);
    ini_file file(path);
    // Whatever stands at the path is the player's: only a missing file is made.
    if (ini_file::exists(path)) return to_index(file.read_real(section, key, 0));
    // Reached only when no file exists yet, so this cannot overwrite a stored choice.
    file.write_real(section, key, 0);
    file.close();
    return 0;
}

void write_language(world& w, int language) {
    ini_file file(settings_path(w));
    file.write_real(std::string(settings_section), std::string(settings_key), language);
    file.close();
}

sound_switches read_sound_switches(world& w) {
    const ini_file file(settings_path(w));
    const std::string section(sound_section);
    // NaN stands for "not there or not a number", which leaves the switch on.
    const double unread = std::nan("");
    // The default is NaN because 0 is a real setting here, meaning off. Cutting comes before the
    // test, so 0.4 also counts as off, while 1 and -1 count as on.
    auto on = [&](std::string_view key) {
        const double stored = file.read_real(section, std::string(key), unread);
        return std::isnan(stored) || to_index(stored) != 0;
    };
    return {on(music_key), on(effects_key)};
}

void write_sound_switch(world& w, std::string_view key, bool on) {
    ini_file file(settings_path(w));
    file.write_real(std::string(sound_section), std::string(key), on ? 1 : 0);
    file.close();
}

// For example, "4, x,30,4,31" gives 4 and 30: the text and the number above 30 are dropped, and
// the second 4 is merged with the first.
std::vector<int> parse_solved(std::string_view text) {
    std::vector<int> solved;
    while (true) {
        const std::size_t comma = text.find(',');
        // Without a comma `substr` takes all that is left, and the loop ends after this item. An
        // empty text passes through once as an empty item and adds nothing.
        std::string_view item = text.substr(0, comma);
        while (!item.empty() && (item.front() == ' ' || item.front() == '\t'))
            item.remove_prefix(1);
        while (!item.empty() && (item.back() == ' ' || item.back() == '\t')) item.remove_suffix(1);
        int number = 0;
        // The number must fill the whole item, so "4a" is passed over instead of being read as 4.
        // A number too large for an int sets `ec` and is passed over as well.
        const auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), number);
        if (!item.empty() && ec == std::errc{} && end == item.data() + item.size() && number >= 1 &&
            number <= largest_puzzle)
            solved.push_back(number);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    // `std::unique` removes only equal neighbours, so the sort has to come first.
    std::sort(solved.begin(), solved.end());
    solved.erase(std::unique(solved.begin(), solved.end()), solved.end());
    return solved;
}

// Writes the numbers in the order given, without spaces; an empty list gives an empty text.
// Ascending order is up to the caller.
std::string solved_text(const std::vector<int>& solved) {
    std::string text;
    for (int number : solved) {
        if (!text.empty()) text += ',';
        text += std::to_string(number);
    }
    return text;
}

std::vector<int> read_solved(world& w) {
    const ini_file file(settings_path(w));
    const auto text = file.read_text(std::string(progress_section), std::string(solved_key));
    return text ? parse_solved(*text) : std::vector<int>{};
}

void remember_solved(world& w, int number) {
    // A number outside the board puzzles leaves both the list in memory and the file untouched.
    if (number < 1 || number > largest_puzzle) return;
    std::vector<int>& solved = globals(w).opgelost;
    ini_file file(settings_path(w));
    const std::string section(progress_section);
    const std::string key(solved_key);
    // The file is read again so that its numbers are merged, not overwritten. With "1,30" in the
    // file, 4 in memory and 7 just solved, the result is "1,4,7,30".
    const auto stored = file.read_text(section, key);
    std::vector<int> all = stored ? parse_solved(*stored) : std::vector<int>{};
    all.insert(all.end(), solved.begin(), solved.end());
    all.push_back(number);
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    // Memory takes the merged list before the early return below, so it also gains numbers found
    // only in the file when nothing needs writing.
    solved = all;
    // A list the file already holds as the game would write it is not written again.
    if (stored && *stored == solved_text(all)) return;
    file.write_text(section, key, solved_text(all));
    file.close();
}

}  // namespace blokkelo
