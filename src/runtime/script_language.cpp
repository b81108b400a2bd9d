// The runtime's script verbs, and the parser that reads a line by the table.
#include "runtime/script_language.hpp"

#include <charconv>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "runtime/escape.hpp"
#include "runtime/keys.hpp"

namespace blokkelo {

namespace {

using step = script_step;

// Turns one script line into a command. parse checks the line's length and bytes, splits it into
// words and looks the first one up among the verbs; read_argument then fills the command's count,
// point or text by that verb's argument form. This table is copied into each script_language and
// add appends to the copy, so added verbs are found and read the same way. Steps a row leaves out
// of its four places are script_step::none.
constexpr std::array<script_verb, 12> runtime_verbs{{
    {"wait", script_argument::frames, {step::run_frames}},
    {"down", script_argument::point, {step::pointer_down}},
    {"move", script_argument::point, {step::pointer_move}},
    {"up", script_argument::nothing, {step::pointer_up}},
    {"tap",
     script_argument::point,
     {step::pointer_down, step::run_two_frames, step::pointer_up, step::run_two_frames}},
    {"key", script_argument::key, {step::key_down, step::key_up}},
    {"keydown", script_argument::key, {step::key_down}},
    {"keyup", script_argument::key, {step::key_up}},
    {"shot", script_argument::path, {step::save_shot}},
    {"dump", script_argument::nothing, {step::write_dump}},
    {"suspend", script_argument::nothing, {step::suspend}},
    {"resume", script_argument::nothing, {step::resume}},
}};

// Runs of blanks count as one separator, so "down  10 20" gives three words and a blank line gives
// none.
std::vector<std::string> words_of(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// The number must use up the whole word: "12px" stops at 'p' and is refused. The range test also
// turns away "inf" and "nan", since comparisons with NaN are false.
bool to_number(const std::string& s, double& out) {
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc{} && ptr == end && out >= 0 && out <= 100000;
}

// Reads the words after the verb into `c` by the verb's argument form; false with `error` set
// (after `where`) when they do not fit it.
bool read_argument(const std::string& line, const std::vector<std::string>& words,
                   script_command& c, const std::string& where, std::string& error) {
    const std::string verb(c.name());
    const script_argument form = c.verb->argument;
    // words counts the verb too, hence n + 1: a point needs three words, and "down 10 20 30" with
    // four is refused.
    auto want = [&](std::size_t n) {
        if (words.size() == n + 1) return true;
        error = where + "'" + verb + "' takes " + std::string(argument_words(form)) + ", got '" +
                escaped(line) + "'";
        return false;
    };
    // The rest of the line after the verb, from its first character that is not blank.
    auto rest = [&]() {
        // Only blanks can precede the verb, so the first match of its name is the verb itself,
        // even if the name comes again in a path.
        const auto start = line.find_first_not_of(" \t", line.find(verb) + verb.size());
        if (start == std::string::npos)
            error = where + "'" + verb + "' needs " + std::string(argument_words(form));
        return start;
    };
    switch (form) {
        case script_argument::nothing:
            return want(0);
        case script_argument::frames: {
            if (!want(1)) return false;
            const char* end = words[1].data() + words[1].size();
            auto [ptr, ec] = std::from_chars(words[1].data(), end, c.count);
            // An overflowing number sets ec, and "5x" leaves ptr short of the end; both are
            // refused along with negative counts.
            if (ec != std::errc{} || ptr != end || c.count < 0) {
                error = where + "'" + verb + "' needs a whole number of frames, got '" +
                        escaped(words[1]) + "'";
                return false;
            }
            if (c.count > max_wait_frames) {
                error = where + "'" + verb + "' of more than " + std::to_string(max_wait_frames) +
                        " frames, got '" + escaped(words[1]) + "'";
                return false;
            }
            return true;
        }
        case script_argument::point:
            if (!want(2)) return false;
            if (to_number(words[1], c.x) && to_number(words[2], c.y)) return true;
            error = where + "'" + verb + "' needs two non-negative numbers, got '" + escaped(line) +
                    "'";
            return false;
        case script_argument::key:
            if (!want(1)) return false;
            // Checked while parsing, so a command with a key form never carries an unknown name.
            if (!is_key_name(words[1])) {
                error = where + "unknown key '" + escaped(words[1]) +
                        "' (a letter, a digit, space, escape, return, backspace or an arrow)";
                return false;
            }
            c.text = words[1];
            return true;
        case script_argument::path: {
            const auto start = rest();
            if (start == std::string::npos) return false;
            // rest() found a character that is not blank, so this search succeeds too: "shot  my
            // pics/a.png " gives "my pics/a.png".
            const auto end = line.find_last_not_of(" \t");
            c.text = line.substr(start, end - start + 1);
            return true;
        }
        case script_argument::json_object: {
            const auto start = rest();
            if (start == std::string::npos) return false;
            c.text = line.substr(start);
            // The last argument turns exceptions off: bad JSON comes back as a discarded value.
            // The result serves only as a check, and the command keeps the text.
            const auto record = nlohmann::json::parse(c.text, nullptr, false);
            if (record.is_discarded() || !record.is_object()) {
                error = where + "'" + verb + "' needs " + std::string(argument_words(form)) +
                        ", got '" + escaped(c.text) + "'";
                return false;
            }
            return true;
        }
    }
    return false;
}

}  // namespace

std::string_view argument_words(script_argument a) {
    // In the order of script_argument.
    static constexpr std::array<std::string_view, 6> words{
        "nothing",    "a number of frames", "X Y in display pixels",
        "a key name", "a file path",        "a JSON object"};
    // The lookup goes by position, so a form inserted before json_object without its words here
    // stops the build.
    static_assert(static_cast<std::size_t>(script_argument::json_object) + 1 == words.size());
    return words[static_cast<std::size_t>(a)];
}

script_language::script_language() : verbs_(runtime_verbs.begin(), runtime_verbs.end()) {}

// The name is a view, so its characters must outlive the language. A refused verb leaves the table
// unchanged.
void script_language::add(const script_verb& verb) {
    if (find(verb.name) != nullptr)
        throw std::invalid_argument("the script verb '" + std::string(verb.name) +
                                    "' is already known");
    verbs_.push_back(verb);
}

const script_verb* script_language::find(std::string_view name) const {
    for (const script_verb& v : verbs_)
        if (v.name == name) return &v;
    return nullptr;
}

// An empty result means either a line to skip or a mistake, and only `error` tells them apart. It
// is not cleared here, so pass it in empty.
std::optional<script_command> script_language::parse(const std::string& raw, int number,
                                                     std::string& error) const {
    const std::string where = "script line " + std::to_string(number) + ": ";
    if (raw.size() > max_script_line_bytes) {
        error = where + "longer than " + std::to_string(max_script_line_bytes) + " bytes";
        return std::nullopt;
    }
    if (raw.find('\0') != std::string::npos) {
        error = where + "holds a NUL byte";
        return std::nullopt;
    }
    std::string line = raw;
    // A line ending in CR LF still has its '\r' here; the path form trims only spaces and tabs and
    // would keep it in the file name.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto words = words_of(line);
    // A word is never empty, so its first character exists. Blanks before '#' are already gone, so
    // an indented comment is skipped too.
    if (words.empty() || words[0][0] == '#') return std::nullopt;

    script_command c;
    c.verb = find(words[0]);
    c.line = number;
    if (c.verb == nullptr) {
        error = where + "unknown command '" + escaped(words[0]) + "'";
        return std::nullopt;
    }
    if (!read_argument(line, words, c, where, error)) return std::nullopt;
    return c;
}

bool read_bounded_line(std::istream& in, std::string& out, std::size_t max) {
    out.clear();
    std::streambuf* buf = in.rdbuf();
    if (buf == nullptr || !in.good()) return false;
    for (;;) {
        const int ch = buf->sbumpc();
        if (ch == std::char_traits<char>::eof()) {
            // Reading straight from the buffer does not touch the stream's state. Setting it here
            // makes the next call return false, after a last line without a newline has been
            // returned once.
            in.setstate(std::ios::eofbit);
            return !out.empty();
        }
        if (ch == '\n') return true;
        out.push_back(static_cast<char>(ch));
        // With a max of 4096 this stops at 4097 bytes, so an endless line cannot fill the memory.
        if (out.size() > max) return true;
    }
}

}  // namespace blokkelo
