// Tests of the command line: every option and its value, and the errors for bad ones.
#include "runtime/command_line.hpp"

#include <gtest/gtest.h>

#include "runtime/escape.hpp"

#include <functional>
#include <ostream>
#include <string>
#include <vector>
#include "param_names.hpp"

namespace blokkelo {
namespace {

using args = std::vector<std::string>;

// Compares every field, so an option that also changes another field is caught.
void expect_same(const options& got, const options& want) {
    // The checks are EXPECT and carry the field's name, so one run reports each field that differs
    // and says which it is. A new field in options needs its own line here, or a change to it goes
    // unnoticed.
    EXPECT_EQ(got.headless, want.headless) << "headless";
    // The script is compared as plain text: "-" and a file name with a space must both arrive
    // unchanged.
    EXPECT_EQ(got.script, want.script) << "script";
    EXPECT_EQ(got.frames, want.frames) << "frames";
    // Width and height are separate fields, so swapping them shows up in the cases where they
    // differ, such as 800x600.
    EXPECT_EQ(got.display_w, want.display_w) << "display width";
    EXPECT_EQ(got.display_h, want.display_h) << "display height";
    EXPECT_EQ(got.platform_override, want.platform_override) << "platform";
    EXPECT_EQ(got.data_dir, want.data_dir) << "data dir";
    EXPECT_EQ(got.seed, want.seed) << "seed";
    EXPECT_EQ(got.log_file, want.log_file) << "log file";
    EXPECT_EQ(got.dump_file, want.dump_file) << "dump file";
    // Asking for help or the version only sets a flag and is no error; acting on it is left to the
    // caller.
    EXPECT_EQ(got.help, want.help) << "help";
    EXPECT_EQ(got.version, want.version) << "version";
}

// One accepted command line. The expectation is a function over the defaults rather than a full
// options value, so a case states just what its line changes and stays right when a default
// changes.
struct good_case {
    std::string name;
    friend std::ostream& operator<<(std::ostream& o, const good_case& c) { return o << c.name; }
    args line;
    std::function<void(options&)> expect;  // turns the defaults into the expected options
};

// Parsing takes a plain list of words and returns its result, so these tests need no game fixture.
class command_line_good : public ::testing::TestWithParam<good_case> {};

// The expected value starts as default options and the case's function edits it, after which all
// the listed fields are compared. For "--frames 240" that means frames is 240 and the rest keep
// their defaults; the "nothing" case, whose function is empty, checks that no words give plain
// defaults.
TEST_P(command_line_good, sets_exactly_the_named_options) {
    const auto& p = GetParam();
    const parsed_options got = parse_command_line(p.line);
    // An empty error is how the parser reports success. The check does not end the test, so a
    // rejected line still shows which fields were left wrong.
    EXPECT_EQ(got.error, "") << "a valid command line was rejected";
    options want;
    p.expect(want);
    expect_same(got.opts, want);
}

// An option that takes a value consumes the next word whatever it looks like: "--script
// --headless" sets the script to "--headless" and leaves headless off. The seed case uses 2^64 -
// 1, the largest unsigned 64-bit number, so parsing through a signed or narrower type would fail
// it.
INSTANTIATE_TEST_SUITE_P(
    valid, command_line_good,
    ::testing::Values(
        good_case{"nothing", {}, [](options&) {}},
        good_case{"headless", {"--headless"}, [](options& o) { o.headless = true; }},
        good_case{"help", {"--help"}, [](options& o) { o.help = true; }},
        good_case{"help_short", {"-h"}, [](options& o) { o.help = true; }},
        good_case{"version", {"--version"}, [](options& o) { o.version = true; }},
        good_case{"script_file",
                  {"--script", "runs/a b.txt"},
                  [](options& o) { o.script = "runs/a b.txt"; }},
        good_case{"script_stdin", {"--script", "-"}, [](options& o) { o.script = "-"; }},
        good_case{"frames", {"--frames", "240"}, [](options& o) { o.frames = 240; }},
        good_case{"frames_zero", {"--frames", "0"}, [](options& o) { o.frames = 0; }},
        good_case{"display",
                  {"--display", "800x600"},
                  [](options& o) {
                      o.display_w = 800;
                      o.display_h = 600;
                  }},
        good_case{"display_largest",
                  {"--display", "8192x8192"},
                  [](options& o) {
                      // The limit is inclusive: 8192 a side is accepted here, while 8193 on either
                      // side is among the errors below.
                      o.display_w = 8192;
                      o.display_h = 8192;
                  }},
        good_case{"platform_windows",
                  {"--platform", "windows"},
                  [](options& o) { o.platform_override = platform::windows; }},
        good_case{"platform_android",
                  {"--platform", "android"},
                  [](options& o) { o.platform_override = platform::android; }},
        good_case{"platform_ios",
                  {"--platform", "ios"},
                  [](options& o) { o.platform_override = platform::ios; }},
        good_case{
            "data_dir", {"--data-dir", "/tmp/save"}, [](options& o) { o.data_dir = "/tmp/save"; }},
        good_case{"seed",
                  {"--seed", "18446744073709551615"},
                  [](options& o) { o.seed = 18446744073709551615ull; }},
        good_case{"log", {"--log", "game.log"}, [](options& o) { o.log_file = "game.log"; }},
        good_case{
            "dump", {"--dump", "state.jsonl"}, [](options& o) { o.dump_file = "state.jsonl"; }},
        good_case{"value_that_looks_like_an_option",
                  {"--script", "--headless"},
                  [](options& o) { o.script = "--headless"; }},
        good_case{"everything",
                  {"--headless", "--script", "s.txt", "--frames", "5", "--display", "1280x720",
                   "--platform", "ios", "--data-dir", "d", "--seed", "9", "--log", "l", "--dump",
                   "u", "--version"},
                  [](options& o) {
                      // Reading ten options in a row shows that each value is consumed exactly
                      // once; a value left behind would be taken for an unknown option, and one
                      // word too many would swallow the option after it. The closing --version
                      // checks that parsing goes on after the last value.
                      o.headless = true;
                      o.script = "s.txt";
                      o.frames = 5;
                      o.display_w = 1280;
                      o.display_h = 720;
                      o.platform_override = platform::ios;
                      o.data_dir = "d";
                      o.seed = 9;
                      o.log_file = "l";
                      o.dump_file = "u";
                      o.version = true;
                  }}),
    test_support::by_name());

// One rejected command line with its error in full, so changing the wording of a message means
// changing it here too.
struct bad_case {
    std::string name;
    friend std::ostream& operator<<(std::ostream& o, const bad_case& c) { return o << c.name; }
    args line;
    std::string message;  // the whole error the player sees
};

class command_line_bad : public ::testing::TestWithParam<bad_case> {};

// Just the error is compared; what the options hold after a failed parse is not pinned, so callers
// should look at the error first.
TEST_P(command_line_bad, is_rejected_with_a_message_naming_the_problem) {
    const auto& p = GetParam();
    EXPECT_EQ(parse_command_line(p.line).error, p.message);
}

// Ends with an open quote: a case appends the value it passed and the closing quote, as in
// display_help + "1920'".
const std::string display_help = "--display needs WIDTHxHEIGHT in pixels, like 1920x1080, got '";

// A missing value and a bad one have different messages, and an empty word counts as a bad one.
// Sizes do too: 8193x100 is well formed and meets the pixel limit, but 99999999999 does not fit a
// 32-bit int and gets the format message. Echoed words are escaped, so a raw escape byte in a seed
// reads \x1b. The "--h\xe9" literal is cut in two because a hex escape takes all the hex digits
// after it, and the "ad" of "adless" would join it.
INSTANTIATE_TEST_SUITE_P(
    errors, command_line_bad,
    ::testing::Values(
        bad_case{"unknown_option", {"--fast"}, "unknown option '--fast'"},
        bad_case{"bare_word", {"headless"}, "unknown option 'headless'"},
        bad_case{"unknown_after_good", {"--headless", "-x"}, "unknown option '-x'"},
        bad_case{"script_no_value", {"--script"}, "--script needs a value"},
        bad_case{"frames_no_value", {"--headless", "--frames"}, "--frames needs a value"},
        bad_case{"display_no_value", {"--display"}, "--display needs a value"},
        bad_case{"platform_no_value", {"--platform"}, "--platform needs a value"},
        bad_case{"data_dir_no_value", {"--data-dir"}, "--data-dir needs a value"},
        bad_case{"seed_no_value", {"--seed"}, "--seed needs a value"},
        bad_case{"log_no_value", {"--log"}, "--log needs a value"},
        bad_case{"dump_no_value", {"--dump"}, "--dump needs a value"},
        bad_case{"display_width_only", {"--display", "1920"}, display_help + "1920'"},
        bad_case{"display_no_width", {"--display", "x1080"}, display_help + "x1080'"},
        bad_case{"display_no_height", {"--display", "1920x"}, display_help + "1920x'"},
        bad_case{"display_zero", {"--display", "0x10"}, display_help + "0x10'"},
        bad_case{"display_letters", {"--display", "axb"}, display_help + "axb'"},
        bad_case{"display_negative", {"--display", "-5x10"}, display_help + "-5x10'"},
        bad_case{"display_too_wide",
                 {"--display", "8193x100"},
                 "--display of more than 8192 pixels a side, got '8193x100'"},
        bad_case{"display_too_tall",
                 {"--display", "100x8193"},
                 "--display of more than 8192 pixels a side, got '100x8193'"},
        bad_case{
            "display_beyond_int", {"--display", "99999999999x1"}, display_help + "99999999999x1'"},
        bad_case{"display_three_parts", {"--display", "10x10x10"}, display_help + "10x10x10'"},
        bad_case{"platform_unknown",
                 {"--platform", "linux"},
                 "--platform must be windows, android or ios, got 'linux'"},
        // The browser build is the web platform by itself; a run is never told to be it.
        bad_case{"platform_web",
                 {"--platform", "web"},
                 "--platform must be windows, android or ios, got 'web'"},
        bad_case{"platform_capitalised",
                 {"--platform", "Android"},
                 "--platform must be windows, android or ios, got 'Android'"},
        bad_case{"frames_negative",
                 {"--frames", "-1"},
                 "--frames needs a whole number of frames, got '-1'"},
        bad_case{"frames_text",
                 {"--frames", "many"},
                 "--frames needs a whole number of frames, got 'many'"},
        bad_case{"frames_fraction",
                 {"--frames", "2.5"},
                 "--frames needs a whole number of frames, got '2.5'"},
        bad_case{"frames_too_many",
                 {"--frames", "10000001"},
                 "--frames of more than 10000000 frames, got '10000001'"},
        bad_case{
            "frames_empty", {"--frames", ""}, "--frames needs a whole number of frames, got ''"},
        bad_case{"seed_negative", {"--seed", "-3"}, "--seed needs a whole number, got '-3'"},
        bad_case{"seed_text", {"--seed", "abc"}, "--seed needs a whole number, got 'abc'"},
        bad_case{"value_that_steers_a_terminal",
                 {"--seed", "\x1b[2J\r7\n"},
                 "--seed needs a whole number, got '\\x1b[2J\\x0d7\\x0a'"},
        bad_case{"option_that_is_not_utf8",
                 {"--h\xe9"
                  "adless"},
                 "unknown option '--h\\xe9adless'"}),
    test_support::by_name());

// ---- what an error echoes ----------------------------------------------------------------

struct echo_case {
    std::string name;
    friend std::ostream& operator<<(std::ostream& o, const echo_case& c) { return o << c.name; }
    // Raw input, which may hold bytes that are not valid UTF-8 or a NUL; shown is the exact text
    // expected back.
    std::string bytes;
    std::string shown;
};

class echoed : public ::testing::TestWithParam<echo_case> {};

// The second pass works because an escape is itself made of printable characters and backslashes
// are left alone. The price is that a typed \x1b and a real escape byte look the same once shown,
// so the result is for reading and cannot be turned back into the bytes.
TEST_P(echoed, shows_control_characters_and_broken_utf8_escaped_and_the_rest_as_it_is) {
    const auto& p = GetParam();
    const std::string once = escaped(p.bytes);
    EXPECT_EQ(once, p.shown);
    EXPECT_EQ(escaped(once), once) << "escaping again must change nothing";
}

// Bad sequences are escaped byte by byte, and the character after a cut one survives, like the A
// after f0 9f. c2 9b is valid UTF-8 but encodes the control U+009B, so it is escaped, while c2 a0,
// U+00A0, stays. ed a0 80 would be the surrogate U+D800, and f4 90 80 80 would be U+110000, one
// past the last code point, f4 8f bf bf, which is kept. The NUL case passes a length of 3, since a
// plain literal would end at its first byte.
INSTANTIATE_TEST_SUITE_P(
    bytes, echoed,
    ::testing::Values(echo_case{"plain", "board 1.png", "board 1.png"},
                      echo_case{"terminal_escape", "\x1b[31mred\x1b[0m", "\\x1b[31mred\\x1b[0m"},
                      echo_case{"line_breaks_and_tab", "a\rb\nc\td", "a\\x0db\\x0ac\\x09d"},
                      echo_case{"nul_bell_and_delete", std::string("\0\a\x7f", 3),
                                "\\x00\\x07\\x7f"},
                      echo_case{"backslash_kept", "C:\\Users\\x1b", "C:\\Users\\x1b"},
                      echo_case{"utf8_kept", "Zo\xc3\xab \xe2\x82\xac \xf0\x9f\x99\x82",
                                "Zo\xc3\xab \xe2\x82\xac \xf0\x9f\x99\x82"},
                      echo_case{"c1_control",
                                "\xc2\x9b"
                                "2J\xc2\xa0",
                                "\\xc2\\x9b"
                                "2J\xc2\xa0"},
                      echo_case{"lone_continuation",
                                "a\x80"
                                "b",
                                "a\\x80b"},
                      echo_case{"latin1_byte", "caf\xe9", "caf\\xe9"},
                      echo_case{"cut_short", "\xe2\x82", "\\xe2\\x82"},
                      echo_case{"cut_short_before_ascii",
                                "\xf0\x9f"
                                "A",
                                "\\xf0\\x9fA"},
                      echo_case{"overlong_slash", "\xc0\xaf", "\\xc0\\xaf"},
                      echo_case{"overlong_three_bytes", "\xe0\x80\xaf", "\\xe0\\x80\\xaf"},
                      echo_case{"surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
                      echo_case{"past_unicode", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
                      echo_case{"largest_code_point", "\xf4\x8f\xbf\xbf", "\xf4\x8f\xbf\xbf"}),
    test_support::by_name());

// README and the design quote this text: it changes only with them.
TEST(command_line, usage_lists_every_option_in_its_fixed_wording) {
    // Compared whole, with the indentation of the later lines and the final newline.
    EXPECT_EQ(usage_text(),
              "usage: blokkelo [--headless] [--script FILE|-] [--frames N] [--display WxH]\n"
              "                [--platform windows|android|ios] [--data-dir DIR] [--seed N]\n"
              "                [--log FILE] [--dump FILE] [--help] [--version]\n");
}

// Going from platform to name and back must return the same platform. Web is included although
// --platform web is an error, so that refusal has to stay in the command line's parsing and not
// move into the name lookup.
TEST(platform_names, name_every_platform_and_nothing_else) {
    for (platform p : {platform::windows, platform::android, platform::ios, platform::web})
        EXPECT_EQ(platform_from_name(platform_name(p)), p) << platform_name(p);
    // Names match exactly: a capital, a trailing space or an empty name gives no platform instead
    // of a near match.
    for (const char* name : {"", "linux", "Windows", "web "})
        EXPECT_EQ(platform_from_name(name), std::nullopt) << "'" << name << "' named a platform";
}

}  // namespace
}  // namespace blokkelo
