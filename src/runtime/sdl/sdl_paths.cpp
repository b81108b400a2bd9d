// Picks the art and font folders from where the binary is, for a built or an installed game.
#include "runtime/sdl/sdl_paths.hpp"

#include <SDL.h>

#include <filesystem>
#include <initializer_list>
#include <system_error>

#include "runtime/utf8_path.hpp"

namespace blokkelo {

namespace {

namespace fs = std::filesystem;

constexpr const char* system_font_dir = "/usr/share/fonts/truetype/andika";

// "/usr/games/../share/blokkelo" reads better in the log as "/usr/share/blokkelo". The base
// comes from the resolved path of the running binary, so folding ".." away names the same place.
std::string tidy(const std::string& path) {
    std::string s = utf8_text(utf8_path(path).lexically_normal());
    if (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

bool holds_fonts(const std::string& dir, const path_exists& exists) {
    for (const char* name : {"Andika-Regular.ttf", "Andika-Bold.ttf"})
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

}  // namespace

std::string choose_asset_dir(const std::string& base, const path_exists& exists) {
    // Without a known base, the relative candidates would be guesses about the working folder.
    if (!base.empty())
        for (const char* rel : {"assets", "../share/blokkelo"}) {
            const std::string dir = tidy(base + rel);
            if (exists(dir + "/sprites")) return dir;
        }
    return "assets";
}

std::string choose_font_dir(const std::string& base, const std::string& asset_dir,
                            const path_exists& exists) {
    const std::string beside = asset_dir + "/fonts";
    if (holds_fonts(beside, exists)) return beside;
    if (!base.empty()) {
        const std::string prefix = tidy(base + "../share/fonts/truetype/andika");
        if (holds_fonts(prefix, exists)) return prefix;
    }
    return system_font_dir;
}

std::string find_asset_dir() { return choose_asset_dir(base_path(), on_disk); }

std::string find_font_dir(const std::string& asset_dir) {
    return choose_font_dir(base_path(), asset_dir, on_disk);
}

}  // namespace blokkelo
