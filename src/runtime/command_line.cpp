// Parses the command line strictly: an unknown option or a bad value is an error, never a guess.
#include "runtime/command_line.hpp"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <vector>

#include "runtime/escape.hpp"
#include "runtime/script_language.hpp"

namespace blokkelo {

namespace {

// One option: its name, a second name if it has one, the value it takes as the usage shows it
// (empty for an option that takes none), and how it is read into the options: an empty answer,
// or the whole error the player sees.
struct option_def {
    std::string_view name;
    std::string_view alias;
    std::string value;
    std::string (*read)(const std::string& value, options& into);
};

template <class T>
bool parse_number(const std::string& text, T& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc{} && ptr == end;
}

bool parse_display(const std::string& text, int& w, int& h) {
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    if (!parse_number(text.substr(0, x), w) || !parse_number(text.substr(x + 1), h)) return false;
    return w > 0 && h > 0;
}

std::string got(const std::string& value) { return ", got '" + escaped(value) + "'"; }

std::string read_frames(const std::string& v, options& o) {
    long long n = 0;
    if (!parse_number(v, n) || n < 0) return "--frames needs a whole number of frames" + got(v);
    if (n > max_wait_frames)
        return "--frames of more than " + std::to_string(max_wait_frames) + " frames" + got(v);
    o.frames = n;
    return "";
}

std::string read_display(const std::string& v, options& o) {
    if (!parse_display(v, o.display_w, o.display_h))
        return "--display needs WIDTHxHEIGHT in pixels, like 1920x1080" + got(v);
    if (o.display_w > max_display_side || o.display_h > max_display_side)
        return "--display of more than " + std::to_string(max_display_side) + " pixels a side" +
               got(v);
    return "";
}

// The platforms a run may be told to be, joined: "windows|android|ios" for the usage,
// "windows, android or ios" for an error.
std::string platform_choices(std::string_view between, std::string_view before_last) {
    std::string out;
    const auto all = choosable_platforms();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (i > 0) out += i + 1 == all.size() ? before_last : between;
        out += platform_name(all[i]);
    }
    return out;
}

std::string read_platform(const std::string& v, options& o) {
    const auto p = platform_from_name(v);
    const auto choosable = choosable_platforms();
    if (p && std::find(choosable.begin(), choosable.end(), *p) != choosable.end()) {
        o.platform_override = p;
        return "";
    }
    return "--platform must be " + platform_choices(", ", " or ") + got(v);
}

std::string read_seed(const std::string& v, options& o) {
    std::uint64_t s = 0;
    if (!parse_number(v, s)) return "--seed needs a whole number" + got(v);
    o.seed = s;
    return "";
}

// Options that take a text as it stands, and options that take nothing.
template <auto field>
std::string read_text(const std::string& v, options& o) {
    o.*field = v;
    return "";
}
template <auto field>
std::string turn_on(const std::string&, options& o) {
    o.*field = true;
    return "";
}

const std::vector<option_def>& options_in_order() {
    static const std::vector<option_def> table{
        {"--headless", "", "", turn_on<&options::headless>},
        {"--script", "", "FILE|-", read_text<&options::script>},
        {"--frames", "", "N", read_frames},
        {"--display", "", "WxH", read_display},
        {"--platform", "", platform_choices("|", "|"), read_platform},
        {"--data-dir", "", "DIR", read_text<&options::data_dir>},
        {"--seed", "", "N", read_seed},
        {"--log", "", "FILE", read_text<&options::log_file>},
        {"--dump", "", "FILE", read_text<&options::dump_file>},
        {"--help", "-h", "", turn_on<&options::help>},
        {"--version", "", "", turn_on<&options::version>},
    };
    return table;
}

const option_def* find_option(const std::string& arg) {
    for (const option_def& d : options_in_order())
        if (arg == d.name || (!d.alias.empty() && arg == d.alias)) return &d;
    return nullptr;
}

}  // namespace

// The options in brackets after the program's name, on lines of at most 80 characters whose
// continuations line up under the first option.
std::string usage_text() {
    const std::string head = "usage: blokkelo";
    const std::string indent(head.size(), ' ');
    std::string out = head;
    std::size_t line_start = 0;
    for (const option_def& d : options_in_order()) {
        std::string shown = "[";
        shown += d.name;
        if (!d.value.empty()) {
            shown += ' ';
            shown += d.value;
        }
        shown += ']';
        if (out.size() - line_start + 1 + shown.size() > 80) {
            out += "\n";
            line_start = out.size();
            out += indent;
        }
        out += " " + shown;
    }
    return out + "\n";
}

parsed_options parse_command_line(const std::vector<std::string>& args) {
    parsed_options out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const option_def* d = find_option(a);
        if (d == nullptr) {
            out.error = "unknown option '" + escaped(a) + "'";
            return out;
        }
        std::string value;
        if (!d->value.empty()) {
            if (i + 1 >= args.size()) {
                out.error = a + " needs a value";
                return out;
            }
            value = args[++i];
        }
        out.error = d->read(value, out.opts);
        if (!out.error.empty()) return out;
    }
    return out;
}

}  // namespace blokkelo
