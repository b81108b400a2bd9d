// Fuzzes the command line: what it accepts is in range and reads the same when written back.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.hpp"
#include "runtime/command_line.hpp"
#include "runtime/escape.hpp"
#include "runtime/platform.hpp"
#include "runtime/script_language.hpp"

namespace {

using namespace blokkelo;
using fuzz::expect;

// The options written back as the shortest command line that asks for them.
std::vector<std::string> written_back(const options& o) {
    std::vector<std::string> args;
    // Name and value go in as two separate arguments, so a value holding spaces or starting with a
    // dash still reaches the parser whole.
    auto add = [&](const char* name, const std::string& value) {
        args.emplace_back(name);
        args.push_back(value);
    };
    if (o.headless) args.emplace_back("--headless");
    if (o.help) args.emplace_back("--help");
    if (o.version) args.emplace_back("--version");
    if (o.script) add("--script", *o.script);
    if (o.frames) add("--frames", std::to_string(*o.frames));
    // One differing side is enough to write both: 1920 by 720 gives "--display 1920x720". At 1920
    // by 1080 nothing is written, so the second parse has to arrive at that size by itself.
    if (o.display_w != 1920 || o.display_h != 1080)
        add("--display", std::to_string(o.display_w) + "x" + std::to_string(o.display_h));
    if (o.platform_override) add("--platform", std::string(platform_name(*o.platform_override)));
    if (o.data_dir) add("--data-dir", *o.data_dir);
    if (o.seed) add("--seed", std::to_string(*o.seed));
    if (o.log_file) add("--log", *o.log_file);
    if (o.dump_file) add("--dump", *o.dump_file);
    return args;
}

// Compares the same fields that written_back writes. A new option belongs in both, or its loss on
// the way back goes unnoticed. An optional left unset differs from one set to 0, so "--frames 0"
// is not the same as no frame count.
bool same(const options& a, const options& b) {
    return a.headless == b.headless && a.script == b.script && a.frames == b.frames &&
           a.display_w == b.display_w && a.display_h == b.display_h &&
           a.platform_override == b.platform_override && a.data_dir == b.data_dir &&
           a.seed == b.seed && a.log_file == b.log_file && a.dump_file == b.dump_file &&
           a.help == b.help && a.version == b.version;
}

}  // namespace

// The input is the command line after the program's name, one argument a line (a newline can
// not be told apart from the end of an argument, which a shell passes whole anyway).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> args;
    // Empty input means no arguments at all; without this test the loop would make one empty
    // argument of it.
    if (!input.empty()) {
        std::size_t start = 0;
        for (;;) {
            const std::size_t end = input.find('\n', start);
            // Empty pieces are kept: "a\n\nb" gives "a", "" and "b", and a closing newline adds an
            // empty last argument. For the last piece the count is huge, and substr cuts it to
            // what is left.
            args.push_back(input.substr(start, end - start));
            if (end == std::string::npos) break;
            start = end + 1;
        }
    }

    const parsed_options parsed = parse_command_line(args);
    if (!parsed.error.empty()) {
        bool printable = escaped(parsed.error) == parsed.error;
        // Looks at the bytes directly, so the check does not rest on escaped alone. They are read
        // as unsigned because a signed char from 0x80 up would be negative and fail the comparison
        // with 0x20.
        for (unsigned char c : parsed.error) printable = printable && c >= 0x20 && c != 0x7f;
        expect(printable, "an error cannot steer a terminal: " + escaped(parsed.error));
        return 0;
    }
    const options& o = parsed.opts;
    expect(o.display_w > 0 && o.display_w <= max_display_side && o.display_h > 0 &&
               o.display_h <= max_display_side,
           "an accepted display is between 1 and the largest side");
    expect(!o.frames || (*o.frames >= 0 && *o.frames <= max_wait_frames),
           "an accepted frame count is within the limit");
    // The name has to lead back to the same platform, since written_back passes the platform on by
    // name.
    if (o.platform_override) {
        const auto choosable = choosable_platforms();
        expect(
            std::find(choosable.begin(), choosable.end(), *o.platform_override) != choosable.end(),
            "an accepted platform is one a run may be told to be");
        expect(platform_from_name(platform_name(*o.platform_override)) == o.platform_override,
               "a platform's name names it");
    }

    // The second parse need not see the same arguments, only give equal options. Its error is
    // checked first, so that a refusal is reported as such and not as a difference.
    const parsed_options again = parse_command_line(written_back(o));
    expect(again.error.empty(), "options written back are accepted: " + again.error);
    expect(same(again.opts, o), "options written back read the same");
    return 0;
}
