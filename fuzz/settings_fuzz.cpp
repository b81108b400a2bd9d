// Fuzzes the settings file: the language read is what the file says or 0; reading changes
// nothing; a language choice keeps every line it does not change.
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz_support.hpp"
#include "runtime/null_backend.hpp"
#include "runtime/world.hpp"
#include "screens/settings.hpp"

namespace {

using namespace blokkelo;
using fuzz::expect;
namespace fs = std::filesystem;

struct settings_world {
    fuzz::scratch_folder folder;
    null_backend backend;
    world w{backend};
    settings_world() { w.set_data_dir(folder.path().string()); }

    fs::path file() const { return folder.path() / settings_file_name; }

    void empty_folder() {
        for (const auto& entry : fs::directory_iterator(folder.path())) fs::remove_all(entry);
    }
    void write(const std::string& bytes) {
        std::ofstream out(file(), std::ios::binary | std::ios::trunc);
        out << bytes;
        expect(static_cast<bool>(out), "the settings file can be written for the test");
    }
    std::string read() const {
        std::ifstream in(file(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Only the settings file itself: a safe write leaves no temporary file behind.
    void expect_only_the_file() const {
        for (const auto& entry : fs::directory_iterator(folder.path()))
            expect(entry.path().filename() == settings_file_name,
                   "nothing but the settings file is left: " + entry.path().string());
    }
};

// The characters a stored number may be written with, and a few that spoil it.
constexpr char number_characters[] = "0123456789+-.e infa";

// What the game reads from `text` written as taal's value: surrounding spaces do not count,
// and a finite decimal number, with a sign or one '+', is cut toward zero and kept within int;
// anything else is 0.
int language_written(std::string text) {
    while (!text.empty() && text.front() == ' ') text.erase(0, 1);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    if (text.empty()) return 0;
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(value) || errno == ERANGE) {
        // Out of range means too large (not finite) or too small (0 either way).
        return 0;
    }
    const double whole = std::trunc(value);
    if (whole <= INT_MIN) return INT_MIN;
    if (whole >= INT_MAX) return INT_MAX;
    return static_cast<int>(whole);
}

int count_taal(const std::string& text) {
    int n = 0;
    for (std::size_t i = 0; i + 4 <= text.size(); ++i) {
        bool hit = true;
        for (std::size_t k = 0; k < 4 && hit; ++k)
            hit = std::tolower(static_cast<unsigned char>(text[i + k])) == "taal"[k];
        n += hit;
    }
    return n;
}

}  // namespace

// The first byte picks what is fuzzed (its two low bits):
//  0, 1  the rest is the whole settings file;
//  2     the rest, mapped onto the characters of numbers, is taal's value in a proper file;
//  3     four bytes are a language to store with write_language, the rest the file found
//        before it
//        (none at all when the rest is empty).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static settings_world s;
    if (size < 1) return -1;
    const int mode = data[0] & 3;
    std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    s.empty_folder();

    if (mode == 0 || mode == 1) {
        s.write(rest);
        const int language = read_or_create_language(s.w);
        expect(s.read() == rest, "reading the language leaves the file as it was");
        s.expect_only_the_file();
        expect(language == 0 || count_taal(rest) >= 2,
               "a language other than 0 comes from a Taal section's taal key");
        return 0;
    }

    if (mode == 2) {
        std::string value;
        for (char c : rest)
            value +=
                number_characters[static_cast<unsigned char>(c) % (sizeof number_characters - 1)];
        const std::string text = "[Taal]\ntaal=" + value + "\n";
        s.write(text);
        const int language = read_or_create_language(s.w);
        expect(language == language_written(value), "taal=" + value + " reads as " +
                                                        std::to_string(language_written(value)) +
                                                        ", not " + std::to_string(language));
        expect(s.read() == text, "reading the language leaves the file as it was");
        return 0;
    }

    if (rest.size() < 4) return -1;
    const std::int32_t chosen =
        static_cast<std::int32_t>((std::uint32_t{static_cast<unsigned char>(rest[0])} << 24) |
                                  (std::uint32_t{static_cast<unsigned char>(rest[1])} << 16) |
                                  (std::uint32_t{static_cast<unsigned char>(rest[2])} << 8) |
                                  std::uint32_t{static_cast<unsigned char>(rest[3])});
    const std::string before = rest.substr(4);
    if (before.empty()) {
        expect(read_or_create_language(s.w) == 0, "without a settings file the language is 0");
        expect(fs::is_regular_file(s.file()), "without a settings file one is made");
        expect(read_or_create_language(s.w) == 0, "the file made holds language 0");
    } else {
        s.write(before);
    }
    const std::string found = s.read();
    const int first = read_or_create_language(s.w);
    write_language(s.w, chosen);
    const int again = read_or_create_language(s.w);
    s.expect_only_the_file();
    const std::string after = s.read();
    expect(again == chosen || (again == first && after == found),
           "the language stored is read back, or a file that cannot be read is left alone");
    // A choice changes one value or adds a line: between what the two files share at their start
    // and at their end, the old file loses no line ending, so no line of it is lost.
    std::size_t head = 0;
    while (head < found.size() && head < after.size() && found[head] == after[head]) ++head;
    std::size_t tail = 0;
    while (tail < found.size() - head && tail < after.size() - head &&
           found[found.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    const std::string removed = found.substr(head, found.size() - head - tail);
    expect(removed.find_first_of("\r\n") == std::string::npos,
           "a language choice keeps every line of the file it found");
    return 0;
}
