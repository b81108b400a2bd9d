// Reads and writes the language in "blokkelo.ini" through the runtime's INI store.
#include "screens/settings.hpp"

#include <climits>
#include <cmath>

#include "runtime/ini_file.hpp"
#include "runtime/utf8_path.hpp"

namespace blokkelo {

namespace {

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
    file.write_real(section, key, 0);
    file.close();
    return 0;
}

void write_language(world& w, int language) {
    ini_file file(settings_path(w));
    file.write_real(std::string(settings_section), std::string(settings_key), language);
    file.close();
}

}  // namespace blokkelo
