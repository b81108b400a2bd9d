// Settings read and written in place through the INI line rules and a safe replacement.
#include "runtime/ini_file.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "runtime/ini_text.hpp"
#include "runtime/safe_file.hpp"
#include "runtime/utf8_path.hpp"

#if !defined(_WIN32)
#include <unistd.h>
#endif

namespace blokkelo {

namespace fs = std::filesystem;

namespace {

// A file the player (or the system) has made read-only is not the game's to write.
bool may_write(const std::string& path) {
    std::error_code ec;
    const fs::perms p = fs::status(utf8_path(path), ec).permissions();
    if (ec) return false;
    constexpr fs::perms any_write =
        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    if ((p & any_write) == fs::perms::none) return false;
#if !defined(_WIN32)
    if (::access(path.c_str(), W_OK) != 0) return false;
#endif
    return true;
}

}  // namespace

ini_file::ini_file(std::string path) : path_(std::move(path)) {
    switch (kind_of_path(path_)) {
        case path_kind::missing:
            state_ = state::missing;
            return;
        case path_kind::other:
            state_ = state::unusable;
            return;
        case path_kind::regular:
            break;
    }
    std::optional<std::string> text = read_regular_file(path_, largest_file);
    if (!text || text->size() > largest_file || !is_ini_text(*text)) {
        state_ = state::unusable;
        return;
    }
    text_ = std::move(*text);
    state_ = may_write(path_) ? state::text : state::read_only;
}

ini_file::~ini_file() {
    if (!closed_) close();
}

bool ini_file::exists(const std::string& path) { return kind_of_path(path) != path_kind::missing; }

double ini_file::read_real(const std::string& section, const std::string& key,
                           double fallback) const {
    const std::optional<std::string_view> text = ini_value(text_, section, key);
    if (!text) return fallback;
    std::string_view s = *text;
    // A plus sign may lead a number, but only one sign: "+-5" is not a number.
    if (s.size() > 1 && s.front() == '+' && s[1] != '-' && s[1] != '+') s.remove_prefix(1);
    double value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc{} || end != s.data() + s.size() || !std::isfinite(value)) return fallback;
    return value;
}

void ini_file::write_real(const std::string& section, const std::string& key, double value) {
    char text[64];
    if (std::isfinite(value) && value == std::trunc(value) && std::abs(value) < 1e15) {
        std::snprintf(text, sizeof text, "%.0f", value);
    } else {
        auto [end, ec] = std::to_chars(text, text + sizeof text - 1, value);
        *end = '\0';
    }
    write_text(section, key, text);
}

std::optional<std::string> ini_file::read_text(const std::string& section,
                                               const std::string& key) const {
    const std::optional<std::string_view> text = ini_value(text_, section, key);
    if (!text) return std::nullopt;
    return std::string(*text);
}

void ini_file::write_text(const std::string& section, const std::string& key,
                          std::string_view value) {
    if (state_ == state::unusable) {
        changed_ = true;  // asked for, and refused at close
        return;
    }
    // A line break would start a line of its own: only what comes before it is written.
    value = value.substr(0, value.find_first_of("\r\n"));
    std::string changed = ini_with_value(text_, section, key, value);
    if (changed != text_ || state_ == state::missing) changed_ = true;
    text_ = std::move(changed);
}

bool ini_file::close() {
    closed_ = true;
    if (!changed_) return true;
    if (state_ == state::unusable || state_ == state::read_only) return false;
    const fs::path target = utf8_path(path_);
    std::error_code ec;
    if (state_ == state::missing && target.has_parent_path())
        fs::create_directories(target.parent_path(), ec);
    replace_options o;
    o.through_links = true;  // a link to the file is the player's own doing
    if (!replace_file(path_, text_, o)) return false;
    state_ = state::text;
    changed_ = false;
    return true;
}

}  // namespace blokkelo
