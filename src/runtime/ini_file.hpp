// The settings store: one small INI file, read once and changed only where a value changes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace blokkelo {

// Open, read and write numbers, close. A write replaces the file safely (see replace_file) and
// changes only the bytes of the value written: comments, unknown sections and keys, blank lines,
// line endings and a byte-order mark stay exactly as they were.
//
// A file is only read when it is a regular file (or a link to one) of at most 64 KiB of text;
// anything else at the path (a folder, a pipe, a device, a binary or UTF-16 file, a huge one)
// reads as missing keys and is never written over, nor is a read-only file.
class ini_file {
public:
    static constexpr std::size_t largest_file = 64 * 1024;

    explicit ini_file(std::string path);
    ~ini_file();
    ini_file(const ini_file&) = delete;
    ini_file& operator=(const ini_file&) = delete;

    // Whether anything at all stands at the path (a file to read, or something to leave alone).
    static bool exists(const std::string& path);

    // The number under section and key; `fallback` when either is missing or not a number.
    double read_real(const std::string& section, const std::string& key, double fallback) const;
    // Whole numbers are written without a fraction ("3"), others as the shortest exact text.
    void write_real(const std::string& section, const std::string& key, double value);
    // The value as it stands in the file, spaces around it left out; nothing when missing.
    std::optional<std::string> read_text(const std::string& section, const std::string& key) const;
    // Sets the value to `value`, which holds no line break.
    void write_text(const std::string& section, const std::string& key, std::string_view value);

    // Writes the file when a value changed or the file did not exist; false when it could not
    // or may not be written (the file is then as it was).
    bool close();

private:
    enum class state { missing, text, read_only, unusable };
    std::string path_;
    std::string text_;
    state state_ = state::missing;
    bool changed_ = false;
    bool closed_ = false;
};

}  // namespace blokkelo
