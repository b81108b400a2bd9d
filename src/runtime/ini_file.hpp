// The settings store: one INI file read at open and written whole, safely, at close.
#pragma once

#include <memory>
#include <string>

namespace blokkelo {

// Open, read and write numbers, close. Writing goes to a temporary file in the same folder that
// is then renamed over the old one, so a crash mid-write never leaves half a file; sections,
// keys and comments the game does not know are kept as they were.
class ini_file {
public:
    // Reads the file if it exists. A missing file is created at close. A file that exists but
    // cannot be read is never written over, so what it holds is not lost.
    explicit ini_file(std::string path);
    ~ini_file();
    ini_file(const ini_file&) = delete;
    ini_file& operator=(const ini_file&) = delete;

    static bool exists(const std::string& path);

    // The number under section and key; `fallback` when either is missing or not a number.
    double read_real(const std::string& section, const std::string& key, double fallback) const;
    // Whole numbers are written without a fraction ("3"), others as the shortest exact text.
    void write_real(const std::string& section, const std::string& key, double value);

    // Writes the file when it was changed or did not exist; false when it could not be written.
    bool close();

private:
    struct data;
    std::string path_;
    std::unique_ptr<data> data_;
    bool existed_ = false;
    bool unreadable_ = false;
    bool changed_ = false;
    bool closed_ = false;
};

}  // namespace blokkelo
