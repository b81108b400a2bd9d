// INI settings through SimpleIni, written with a temporary file and a rename.
#include "runtime/ini_file.hpp"

// Debian's SimpleIni library is built with ICU conversion; the header must agree with it. On
// Windows the header alone is used: its own code, converting with the system's own calls.
#if defined(_WIN32)
#define SI_IMPLEMENTATION
#else
#define SI_CONVERT_ICU
#endif
#include <SimpleIni.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "runtime/utf8_path.hpp"

namespace blokkelo {

namespace fs = std::filesystem;

struct ini_file::data {
    CSimpleIniA ini{/*unicode*/ true, /*multi_key*/ false, /*multi_line*/ false};
};

ini_file::ini_file(std::string path) : path_(std::move(path)), data_(std::make_unique<data>()) {
    existed_ = exists(path_);
    if (existed_) unreadable_ = data_->ini.LoadFile(utf8_path(path_).c_str()) < 0;
}

ini_file::~ini_file() {
    if (!closed_) close();
}

bool ini_file::exists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(utf8_path(path), ec);
}

double ini_file::read_real(const std::string& section, const std::string& key,
                           double fallback) const {
    const char* text = data_->ini.GetValue(section.c_str(), key.c_str(), nullptr);
    if (text == nullptr) return fallback;
    std::string_view s(text);
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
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
    data_->ini.SetValue(section.c_str(), key.c_str(), text);
    changed_ = true;
}

bool ini_file::close() {
    closed_ = true;
    if (existed_ && !changed_) return true;
    if (unreadable_) return false;
    std::string text;
    if (data_->ini.Save(text) < 0) return false;

    const fs::path target = utf8_path(path_);
    std::error_code ec;
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    fs::path temporary = target;
    temporary += ".tmp";
    std::FILE* f = open_file(temporary, "wb");
    if (f == nullptr) return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    const bool flushed = std::fflush(f) == 0;
    if (std::fclose(f) != 0 || !written || !flushed) {
        fs::remove(temporary, ec);
        return false;
    }
    fs::rename(temporary, target, ec);
    if (ec) {
        fs::remove(temporary, ec);
        return false;
    }
    existed_ = true;
    changed_ = false;
    return true;
}

}  // namespace blokkelo
