// Fuzzes the script language: one line parsed alone, and a whole script read from a stream.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/script_verbs.hpp"
#include "fuzz_support.hpp"
#include "runtime/escape.hpp"
#include "runtime/keys.hpp"
#include "runtime/script.hpp"
#include "runtime/script_language.hpp"

namespace {

using namespace blokkelo;
using fuzz::expect;
using form = script_argument;

// The words of a line as the language reads them: runs of anything but white space.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::string word;
    for (char c : line) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            if (!word.empty()) out.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) out.push_back(word);
    return out;
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// What a message may show: one line, no control character, nothing that is not UTF-8.
bool safe_to_print(const std::string& text) {
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7f) return false;
    return escaped(text) == text;
}

bool same(const script_command& a, const script_command& b) {
    return a.verb == b.verb && a.count == b.count && a.x == b.x && a.y == b.y && a.text == b.text &&
           a.line == b.line;
}

// Parses one line and checks what the language promises about the result.
std::optional<script_command> parse_and_check(const std::string& line, int number) {
    std::string error;
    const auto c = game_script_language().parse(line, number, error);
    const std::string where = "script line " + std::to_string(number) + ": ";
    if (!error.empty()) {
        expect(!c, "a line with an error gives no command");
        expect(error.rfind(where, 0) == 0, "an error names its line: " + error);
        expect(safe_to_print(error), "an error cannot steer a terminal: " + escaped(error));
        return c;
    }
    expect(line.size() <= max_script_line_bytes, "a line longer than the limit is an error");
    expect(line.find('\0') == std::string::npos, "a line holding a NUL byte is an error");
    const auto w = words(line);
    if (!c) {
        expect(w.empty() || w[0][0] == '#', "only blank lines and comments give nothing");
        return c;
    }
    expect(!w.empty() && w[0] == c->name(), "the command is the line's first word");
    expect(game_script_language().find(c->name()) == c->verb,
           "the command is a verb of the language");
    expect(c->line == number, "the command keeps its line number");
    switch (c->verb->argument) {
        case form::frames:
            expect(w.size() == 2, "a number of frames is one word");
            expect(c->count >= 0 && c->count <= max_wait_frames, "a wait is within its limit");
            break;
        case form::point:
            expect(w.size() == 3, "a point takes two words");
            expect(c->x >= 0 && c->x <= 100000 && c->y >= 0 && c->y <= 100000,
                   "a point lies between 0 and 100000 pixels");
            break;
        case form::nothing:
            expect(w.size() == 1, "this command takes no words");
            break;
        case form::key:
            expect(w.size() == 2 && c->text == w[1], "a key command names its key");
            expect(is_key_name(c->text), "a key command names a known key");
            break;
        case form::json_object: {
            expect(!c->text.empty() && !is_blank(c->text.front()),
                   "an event record starts at its first character");
            const auto record = nlohmann::json::parse(c->text, nullptr, false);
            expect(!record.is_discarded() && record.is_object(), "an event record is an object");
            break;
        }
        case form::path:
            expect(!c->text.empty() && !is_blank(c->text.front()) && !is_blank(c->text.back()),
                   "a screenshot path is trimmed and not empty");
            expect(line.find(c->text) != std::string::npos, "the path is written in the line");
            break;
    }
    return c;
}

}  // namespace

// The input is a script: its first line is parsed by itself (the whole input when it holds no
// newline), then the whole input is read as a stream the way standard input is.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    parse_and_check(input.substr(0, input.find('\n')), 1);

    // Whatever the bytes, their escaped form is printable, and escaping it again keeps it.
    const std::string shown = escaped(input);
    expect(safe_to_print(shown), "escaped text cannot steer a terminal");

    // A stream gives the commands of its lines in order and stops at the first bad line,
    // with the same error the line gives alone. (An input of the fuzzer's size cannot give the
    // 100,000 input events that would stop it before.)
    std::istringstream in(input);
    auto source = script_source::from_stream(game_script_language(), in);
    std::size_t at = 0;
    int number = 0;
    for (;;) {
        script_command got;
        std::string error;
        const bool more = source->next(got, error);
        // The line the reader stands on, from the input itself.
        std::optional<script_command> want;
        std::string want_error;
        bool at_end = at >= input.size();
        while (!at_end) {
            std::size_t end = input.find('\n', at);
            if (end == std::string::npos) end = input.size();
            const std::string line = input.substr(at, end - at);
            at = end + 1;
            ++number;
            if (line.size() > max_script_line_bytes) {
                want_error = "script line " + std::to_string(number) + ": longer than " +
                             std::to_string(max_script_line_bytes) + " bytes";
                break;
            }
            want = parse_and_check(line, number);
            game_script_language().parse(line, number, want_error);
            if (want || !want_error.empty()) break;
            at_end = at >= input.size();
        }
        if (!want_error.empty()) {
            expect(!more && error == want_error, "a stream stops at its first bad line");
            break;
        }
        if (!want) {
            expect(!more && error.empty(), "a stream ends with its last line");
            break;
        }
        expect(more && error.empty() && same(got, *want), "a stream gives its lines' commands");
    }
    return 0;
}
