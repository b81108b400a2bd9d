// Picks the art and font folders from where the binary is, for a built or an installed game.
#include "runtime/sdl/sdl_paths.hpp"

#include <SDL.h>

#include <filesystem>
#include <initializer_list>
#include <system_error>

#include "runtime/utf8_path.hpp"

#if !defined(_WIN32)
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>
#endif

namespace blokkelo {

namespace {

namespace fs = std::filesystem;

// Where Debian installs a font family's TrueType files, under a prefix.
constexpr const char* font_families = "share/fonts/truetype/";

// "/usr/games/../share/blokkelo" reads better in the log as "/usr/share/blokkelo". The base
// comes from the resolved path of the running binary, so folding ".." away names the same place.
std::string tidy(const std::string& path) {
    std::string s = utf8_text(utf8_path(path).lexically_normal());
    if (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

bool holds_fonts(const std::string& dir, const install_names& names, const path_exists& exists) {
    for (const std::string& name : names.fonts)
        if (!exists(dir + "/" + name)) return false;
    return true;
}

std::string base_path() {
    std::string base;
    if (char* b = SDL_GetBasePath()) {
        base = b;
        SDL_free(b);
    }
    return base;
}

bool on_disk(const std::string& path) {
    std::error_code ec;
    return fs::exists(utf8_path(path), ec);
}

bool absolute(const char* path) { return path != nullptr && path[0] == '/'; }

#if !defined(_WIN32)
// The home folder the user's account names, when there is an account entry.
std::string account_home() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 16384));
    passwd entry{};
    passwd* found = nullptr;
    while (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE &&
           buffer.size() < (1u << 20))
        buffer.resize(buffer.size() * 2);
    return found != nullptr && found->pw_dir != nullptr ? std::string(found->pw_dir) : "";
}
#endif

}  // namespace

std::string choose_data_home(const char* xdg_data_home, const char* home,
                             const std::string& account_home) {
    if (absolute(xdg_data_home)) return xdg_data_home;
    if (absolute(home)) return std::string(home) + "/.local/share";
    if (absolute(account_home.c_str())) return account_home + "/.local/share";
    return "";
}

std::string find_user_data_dir() {
#if defined(_WIN32)
    return "";
#else
    const std::string base =
        choose_data_home(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), account_home());
    if (base.empty()) return "";
    std::string dir = base + "/Blokkelo/blokkelo/";
    // Every folder on the way is made private to the user, as SDL makes them; one that cannot
    // be made leaves a settings file that cannot be written, and the game plays on.
    for (std::size_t at = dir.find('/', 1); at != std::string::npos; at = dir.find('/', at + 1))
        if (mkdir(dir.substr(0, at).c_str(), 0700) != 0 && errno != EEXIST) break;
    return dir;
#endif
}

std::string choose_asset_dir(const std::string& base, const install_names& names,
                             const path_exists& exists) {
    // Without a known base, the relative candidates would be guesses about the working folder.
    if (!base.empty())
        for (const std::string& rel : {std::string("assets"), "../share/" + names.share}) {
            const std::string dir = tidy(base + rel);
            if (exists(dir + "/sprites")) return dir;
        }
    return "assets";
}

std::string choose_font_dir(const std::string& base, const std::string& asset_dir,
                            const install_names& names, const path_exists& exists) {
    const std::string beside = asset_dir + "/fonts";
    if (holds_fonts(beside, names, exists)) return beside;
    if (!base.empty()) {
        const std::string prefix = tidy(base + "../" + font_families + names.font_family);
        if (holds_fonts(prefix, names, exists)) return prefix;
    }
    return std::string("/usr/") + font_families + names.font_family;
}

std::string find_asset_dir(const install_names& names) {
    return choose_asset_dir(base_path(), names, on_disk);
}

std::string find_font_dir(const std::string& asset_dir, const install_names& names) {
    return choose_font_dir(base_path(), asset_dir, names, on_disk);
}

}  // namespace blokkelo
