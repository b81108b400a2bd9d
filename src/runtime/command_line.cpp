// Parses the command line strictly: an unknown option or a bad value is an error, never a guess.
#include "runtime/command_line.hpp"

#include <charconv>

#include "runtime/escape.hpp"
#include "runtime/script.hpp"

namespace blokkelo {

namespace {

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

}  // namespace

std::string usage_text() {
    return "usage: blokkelo [--headless] [--script FILE|-] [--frames N] [--display WxH]\n"
           "                [--platform windows|android|ios] [--data-dir DIR] [--seed N]\n"
           "                [--log FILE] [--dump FILE] [--help] [--version]\n";
}

parsed_options parse_command_line(const std::vector<std::string>& args) {
    parsed_options out;
    options& o = out.opts;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) {
                out.error = a + " needs a value";
                return false;
            }
            into = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--script") {
            if (!value(v)) return out;
            o.script = v;
        } else if (a == "--frames") {
            if (!value(v)) return out;
            long long n = 0;
            if (!parse_number(v, n) || n < 0) {
                out.error = "--frames needs a whole number of frames, got '" + escaped(v) + "'";
                return out;
            }
            if (n > max_wait_frames) {
                out.error = "--frames of more than " + std::to_string(max_wait_frames) +
                            " frames, got '" + escaped(v) + "'";
                return out;
            }
            o.frames = n;
        } else if (a == "--display") {
            if (!value(v)) return out;
            if (!parse_display(v, o.display_w, o.display_h)) {
                out.error = "--display needs WIDTHxHEIGHT in pixels, like 1920x1080, got '" +
                            escaped(v) + "'";
                return out;
            }
            if (o.display_w > max_display_side || o.display_h > max_display_side) {
                out.error = "--display of more than " + std::to_string(max_display_side) +
                            " pixels a side, got '" + escaped(v) + "'";
                return out;
            }
        } else if (a == "--platform") {
            if (!value(v)) return out;
            if (v == "windows")
                o.platform_override = platform::windows;
            else if (v == "android")
                o.platform_override = platform::android;
            else if (v == "ios")
                o.platform_override = platform::ios;
            else {
                out.error = "--platform must be windows, android or ios, got '" + escaped(v) + "'";
                return out;
            }
        } else if (a == "--data-dir") {
            if (!value(v)) return out;
            o.data_dir = v;
        } else if (a == "--seed") {
            if (!value(v)) return out;
            std::uint64_t s = 0;
            if (!parse_number(v, s)) {
                out.error = "--seed needs a whole number, got '" + escaped(v) + "'";
                return out;
            }
            o.seed = s;
        } else if (a == "--log") {
            if (!value(v)) return out;
            o.log_file = v;
        } else if (a == "--dump") {
            if (!value(v)) return out;
            o.dump_file = v;
        } else {
            out.error = "unknown option '" + escaped(a) + "'";
            return out;
        }
    }
    return out;
}

}  // namespace blokkelo
