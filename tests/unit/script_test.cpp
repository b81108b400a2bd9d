// Tests of the automation script: line parsing, the lazy stream source and the runner.
#include "runtime/script.hpp"

#include "app/script_verbs.hpp"
#include "runtime/frame_loop.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "param_names.hpp"
#include "runtime/null_backend.hpp"
#include "runtime_fixture.hpp"

namespace blokkelo {
namespace {

// Parses one line with the game's own verbs, so the parsing tests use the language the game's
// scripts are written in. The tests follow a script through its stages: a line becomes a command
// or an error, a source hands out commands in order from lines or from a stream, and a player
// turns them into input and frames on a world. Errors travel in a string the caller passes in. A
// missing command alone does not mean failure, because blank lines and the end of a script give
// none either, so the tests look at the string too.
std::optional<script_command> parse_script_line(const std::string& line, int number,
                                                std::string& error) {
    return game_script_language().parse(line, number, error);
}

// ---- parsing: good lines ------------------------------------------------------------------

struct good_line {
    std::string name;
    friend std::ostream& operator<<(std::ostream& o, const good_line& c) { return o << c.name; }
    std::string line;
    std::string_view what;
    // Fields a verb does not use keep these defaults. The test compares them as well, so a command
    // that fills in a field it has no use for fails.
    long long count = 0;
    double x = 0;
    double y = 0;
    std::string text = {};
};

class script_good_line : public ::testing::TestWithParam<good_line> {};

TEST_P(script_good_line, parses_into_the_command) {
    const auto& p = GetParam();
    std::string error;
    // The parser does not count lines itself; the caller's number must come back unchanged in the
    // command.
    auto c = parse_script_line(p.line, 12, error);
    ASSERT_TRUE(c.has_value()) << "'" << p.line << "' was rejected: " << error;
    EXPECT_TRUE(error.empty()) << error;
    EXPECT_EQ(c->name(), p.what) << "parsed as the wrong command";
    EXPECT_EQ(c->count, p.count);
    EXPECT_DOUBLE_EQ(c->x, p.x);
    EXPECT_DOUBLE_EQ(c->y, p.y);
    EXPECT_EQ(c->text, p.text) << "key name or shot path came out wrong";
    EXPECT_EQ(c->line, 12) << "the command lost its line number";
}

// The rows at a limit sit exactly on it: "shot " is 5 bytes, so 4091 more make a line of 4096, and
// "wait 10000000" is the longest wait accepted. A carriage return at the end is dropped, so
// scripts with Windows line ends work. The path of a shot is the rest of the line with its ends
// trimmed and its inner spaces kept.
INSTANTIATE_TEST_SUITE_P(
    commands, script_good_line,
    ::testing::Values(
        good_line{"wait", "wait 30", "wait", 30}, good_line{"wait_zero", "wait 0", "wait", 0},
        good_line{"down", "down 960 540", "down", 0, 960, 540},
        good_line{"move_fractional", "move 10.5 0", "move", 0, 10.5, 0},
        good_line{"up", "up", "up"}, good_line{"tap", "tap 1919 1079", "tap", 0, 1919, 1079},
        good_line{"key_space", "key space", "key", 0, 0, 0, "space"},
        good_line{"keydown_escape", "keydown escape", "keydown", 0, 0, 0, "escape"},
        good_line{"keyup_letter", "keyup q", "keyup", 0, 0, 0, "q"},
        good_line{"key_digit", "key 7", "key", 0, 0, 0, "7"},
        good_line{"wait_at_limit", "wait 10000000", "wait", 10000000},
        good_line{"line_at_limit", "shot " + std::string(4091, 'x'), "shot", 0, 0, 0,
                  std::string(4091, 'x')},
        good_line{"suspend", "suspend", "suspend"}, good_line{"resume", "resume", "resume"},
        good_line{"shot_path_with_spaces", "shot out/my shots/board 1.png", "shot", 0, 0, 0,
                  "out/my shots/board 1.png"},
        good_line{"shot_trimmed", "  shot \t a b.png \t ", "shot", 0, 0, 0, "a b.png"},
        good_line{"dump", "dump", "dump"}, good_line{"crlf", "tap 5 6\r", "tap", 0, 5, 6},
        good_line{"crlf_shot", "shot x.png\r", "shot", 0, 0, 0, "x.png"},
        good_line{"extra_whitespace", "\t down   7    8  ", "down", 0, 7, 8}),
    test_support::by_name());

TEST(script_parse, blank_lines_and_comments_give_no_command_and_no_error) {
    for (const std::string line : {"", "   ", "\t", "\r", "# a comment", "#wait 5", "   # indented",
                                   "# unknown words are fine here\r"}) {
        std::string error;
        // A skipped line and a bad line both give no command, so only the empty error tells a
        // caller to carry on.
        EXPECT_FALSE(parse_script_line(line, 1, error).has_value()) << "'" << line << "'";
        EXPECT_TRUE(error.empty()) << "'" << line << "' gave an error: " << error;
    }
}

// ---- parsing: bad lines -------------------------------------------------------------------

struct bad_line {
    std::string name;
    friend std::ostream& operator<<(std::ostream& o, const bad_line& c) { return o << c.name; }
    std::string line;
    std::string problem;  // a part of the message that names what is wrong
};

class script_bad_line : public ::testing::TestWithParam<bad_line> {};

TEST_P(script_bad_line, is_rejected_with_its_line_number_and_the_problem) {
    const auto& p = GetParam();
    std::string error;
    auto c = parse_script_line(p.line, 7, error);
    EXPECT_FALSE(c.has_value()) << "'" << p.line << "' was accepted";
    EXPECT_NE(error.find("line 7"), std::string::npos) << "no line number in: " << error;
    EXPECT_NE(error.find(p.problem), std::string::npos)
        << "the message does not name the problem '" << p.problem << "': " << error;
    // Script text is quoted in the message, so the whole message is checked, not just the quoted
    // word. The cast matters where char is signed: a byte of 0x80 or more would be negative there
    // and fail as if it were a control character.
    for (const char ch : error)
        EXPECT_TRUE(static_cast<unsigned char>(ch) >= 0x20 && ch != 0x7f)
            << "a control character reaches the terminal: " << error;
}

// The over-long line is 5 + 4092 = 4097 bytes, one past the limit. The row with a NUL gives its
// length, since a string built from the bare literal would stop at that byte. A wait of twenty
// nines does not fit a 64-bit integer and is reported as no whole number, while 10000001 fits and
// is reported as too long. Control bytes come back as visible text such as \x1b, and a carriage
// return inside a line is an error although one at the end is not.
INSTANTIATE_TEST_SUITE_P(
    errors, script_bad_line,
    ::testing::Values(
        bad_line{"unknown_command", "jump 1 2", "unknown command 'jump'"},
        bad_line{"unknown_upper_case", "WAIT 1", "unknown command 'WAIT'"},
        bad_line{"wait_missing", "wait", "a number of frames"},
        bad_line{"wait_extra", "wait 1 2", "a number of frames"},
        bad_line{"wait_negative", "wait -1", "whole number"},
        bad_line{"wait_not_number", "wait ten", "whole number"},
        bad_line{"wait_fraction", "wait 1.5", "whole number"},
        bad_line{"wait_too_big", "wait 99999999999999999999", "whole number"},
        bad_line{"down_missing_y", "down 5", "X Y"}, bad_line{"down_extra", "down 1 2 3", "X Y"},
        bad_line{"tap_negative", "tap -1 5", "non-negative numbers"},
        bad_line{"move_not_number", "move 5 y", "non-negative numbers"},
        bad_line{"down_nan", "down nan 5", "non-negative numbers"},
        bad_line{"up_extra", "up 1", "nothing"}, bad_line{"dump_extra", "dump now", "nothing"},
        bad_line{"key_missing", "key", "a key name"},
        bad_line{"key_extra", "key a b", "a key name"},
        bad_line{"key_unknown", "key enter", "unknown key 'enter'"},
        bad_line{"key_upper_case", "keydown A", "unknown key 'A'"},
        bad_line{"key_function", "keyup f11", "unknown key 'f11'"},
        bad_line{"wait_beyond_limit", "wait 10000001", "more than 10000000 frames"},
        bad_line{"suspend_extra", "suspend now", "nothing"},
        bad_line{"nul_in_path", std::string("shot a\0b.png", 11), "NUL byte"},
        bad_line{"too_long", "shot " + std::string(4092, 'x'), "longer than 4096 bytes"},
        bad_line{"shot_missing", "shot", "file path"},
        bad_line{"shot_blank", "shot   \r", "file path"},
        bad_line{"command_that_steers_a_terminal", "jump\x1b[2J\x1b[H",
                 "unknown command 'jump\\x1b[2J\\x1b[H'"},
        bad_line{"key_that_steers_a_terminal", "key \x1b]0;title\x07",
                 "unknown key '\\x1b]0;title\\x07'"},
        bad_line{"carriage_return_inside_a_line", "wait 1\r2", "got 'wait 1\\x0d2'"},
        bad_line{"broken_utf8_in_a_word", "tap 1 \xff", "got 'tap 1 \\xff'"},
        bad_line{"adevent_record_that_steers_a_terminal", "adevent {\"a\":\"\x1b\"",
                 "got '{\"a\":\"\\x1b\"'"}),
    test_support::by_name());

// ---- sources ------------------------------------------------------------------------------

TEST(script_source, lines_are_checked_whole_before_the_run) {
    std::string error;
    // The lines before "jump" are good, yet no source is returned, so a caller cannot play the
    // first part of a broken script.
    auto bad = script_source::from_lines(game_script_language(),
                                         {"wait 1", "", "# note", "tap 1 2", "jump"}, error);
    EXPECT_EQ(bad, nullptr) << "a script with a bad line must not start";
    EXPECT_NE(error.find("script line 5"), std::string::npos)
        << "blank lines and comments must count in the line number: " << error;

    error.clear();
    auto good = script_source::from_lines(game_script_language(),
                                          {"wait 1", "", "# note", "tap 1 2\r"}, error);
    ASSERT_NE(good, nullptr) << error;
    script_command c;
    ASSERT_TRUE(good->next(c, error));
    EXPECT_EQ(c.name(), "wait");
    ASSERT_TRUE(good->next(c, error));
    EXPECT_EQ(c.name(), "tap");
    EXPECT_EQ(c.line, 4);
    EXPECT_FALSE(good->next(c, error));
    EXPECT_TRUE(error.empty());
}

TEST(script_source, stream_is_read_one_command_at_a_time) {
    std::stringstream in;
    // Text written to the stream later still reaches the source, so the source works on this very
    // stream, which must outlive it.
    auto src = script_source::from_stream(game_script_language(), in);
    // Written after the source was made: the source must not have read anything yet.
    in << "wait 3\n# note\n\nup\njump\nwait 1\n";
    script_command c;
    std::string error;
    ASSERT_TRUE(src->next(c, error)) << error;
    EXPECT_EQ(c.name(), "wait");
    // "wait 3" and its newline are 7 bytes, so the position shows that just the first line was
    // taken. A source that read ahead would keep a live stream's first command back until more
    // lines arrived.
    EXPECT_EQ(in.tellg(), std::streampos(7)) << "the source read past the line it needed";
    ASSERT_TRUE(src->next(c, error)) << error;
    EXPECT_EQ(c.name(), "up");
    EXPECT_EQ(c.line, 4) << "skipped lines must still count";
    // Unlike lines given whole, a stream has already handed out its good commands when the bad
    // line is met.
    EXPECT_FALSE(src->next(c, error)) << "a bad line must stop the stream";
    EXPECT_NE(error.find("script line 5"), std::string::npos) << error;
}

TEST(script_source, stream_end_is_not_an_error) {
    std::istringstream in("dump\n# last line without newline");
    auto src = script_source::from_stream(game_script_language(), in);
    script_command c;
    std::string error;
    ASSERT_TRUE(src->next(c, error));
    EXPECT_EQ(c.name(), "dump");
    // The last line is read although no newline ends it. The false result is the same as for a bad
    // line, so a caller must look at the error to tell the two apart.
    EXPECT_FALSE(src->next(c, error));
    EXPECT_TRUE(error.empty()) << error;
}

// ---- how many input events may wait for a frame ---------------------------------------------

// A script's lines, made when a test asks for them: the crowds below run to hundreds of
// thousands of lines, and every test of this program would otherwise build them all at start.
class script_lines {
public:
    // The list is copied into a vector because the array behind an initializer_list does not
    // outlast the call. Leaving out explicit lets a table row write a part as plain braces, such
    // as {"wait 1"}.
    script_lines(std::initializer_list<std::string> lines)
        : make_([all = std::vector<std::string>(lines)] { return all; }) {}
    explicit script_lines(std::function<std::vector<std::string>()> make)
        : make_(std::move(make)) {}
    // Builds the lines afresh on each call and keeps no copy of the result.
    std::vector<std::string> operator()() const { return make_(); }

private:
    std::function<std::vector<std::string>()> make_;
};

script_lines repeated(const std::vector<std::string>& block, int times) {
    // The captures are copies because the lambda runs long after this function and its arguments
    // are gone.
    return script_lines([block, times] {
        std::vector<std::string> lines;
        for (int i = 0; i < times; ++i) lines.insert(lines.end(), block.begin(), block.end());
        return lines;
    });
}

script_lines joined(std::vector<script_lines> parts) {
    // Nothing is built here either: the parts are expanded, in order, when the joined lines are
    // asked for.
    return script_lines([parts] {
        std::vector<std::string> lines;
        for (const auto& p : parts) {
            const auto part = p();
            lines.insert(lines.end(), part.begin(), part.end());
        }
        return lines;
    });
}

// An advertising record of `bytes` bytes.
std::string record_of(std::size_t bytes) {
    // The text around the filling, {"a":" and "}, is 8 bytes, so a record of 4000 holds 3992 x's.
    // The verb and its space are not counted. `bytes` must be at least 8, or the unsigned
    // subtraction wraps round to a huge length.
    return "adevent {\"a\":\"" + std::string(bytes - 8, 'x') + "\"}";
}

struct crowd {
    std::string name;
    friend std::ostream& operator<<(std::ostream& o, const crowd& c) { return o << c.name; }
    script_lines lines;
    int refused_at;  // the line refused, or 0 when the script is accepted
};

// The queue is worked out from the script alone, with no world and no frame run. Events add to it
// and waits take from it; a line is refused when it would bring the total above 100000, and
// exactly 100000 is still accepted.
class script_crowd : public ::testing::TestWithParam<crowd> {};

TEST_P(script_crowd, is_refused_where_more_events_would_wait_than_the_limit) {
    const auto& p = GetParam();
    std::string error;
    // The lines are a temporary, so the test itself does not hold on to a large crowd after this
    // statement.
    const auto source = script_source::from_lines(game_script_language(), p.lines(), error);
    if (p.refused_at == 0) {
        EXPECT_NE(source, nullptr) << error;
        return;
    }
    EXPECT_EQ(source, nullptr);
    EXPECT_EQ(error, "script line " + std::to_string(p.refused_at) +
                         ": more than 100000 input events waiting for a frame (a 'wait' lets "
                         "frames take them)");
}

INSTANTIATE_TEST_SUITE_P(
    limits, script_crowd,
    ::testing::Values(
        crowd{"moves_up_to_the_limit", repeated({"move 1 1"}, 100000), 0},
        crowd{"one_move_past_the_limit", repeated({"move 1 1"}, 100001), 100001},
        crowd{"a_key_is_a_press_and_a_release", repeated({"key a"}, 50001), 50001},
        crowd{"presses_and_releases_count_one_each",
              joined({repeated({"keydown a", "keyup a"}, 50000), {"down 1 1"}}), 100001},
        crowd{"comments_and_blank_lines_are_no_events",
              joined({repeated({"key a", "# note", ""}, 50000), {"up"}}), 150001},
        // A frame takes one change of a key, so a key a frame leaves one event behind each time.
        crowd{"a_key_a_frame_falls_behind", repeated({"key a", "wait 1"}, 100000), 199999},
        crowd{"a_key_every_two_frames_keeps_up", repeated({"key a", "wait 2"}, 200000), 0},
        crowd{"taps_wait_for_themselves", repeated({"tap 5 5"}, 200000), 0},
        crowd{"a_long_wait_takes_up_to_its_frames",
              joined({repeated({"key a"}, 50000), {"wait 100000"}, repeated({"key a"}, 50000)}), 0},
        crowd{"waits_take_nothing_while_suspended",
              joined({{"suspend"}, repeated({"key a", "wait 2"}, 50001)}), 100002},
        crowd{"frames_take_events_again_after_resume",
              joined({{"suspend"},
                      repeated({"key a"}, 40000),
                      {"resume", "wait 80000"},
                      repeated({"key a"}, 50000)}),
              0},
        crowd{"records_count_by_their_size", repeated({record_of(4000)}, 1588), 1588},
        crowd{"the_next_frame_takes_every_record",
              joined({repeated({record_of(4000)}, 1587),
                      {"wait 1"},
                      repeated({record_of(4000)}, 1587)}),
              0},
        crowd{"a_small_record_counts_one",
              joined({repeated({"move 1 1"}, 99999), {"adevent {}", "adevent {}"}}), 100001}),
    test_support::by_name());

TEST(script_source, a_stream_is_held_to_the_same_limit_as_lines_given_whole) {
    std::stringstream in;
    // One move more than the limit. The wait comes after it, too late to make room.
    for (int i = 0; i < 100001; ++i) in << "move 1 1\n";
    in << "wait 1\n";
    auto src = script_source::from_stream(game_script_language(), in);
    script_command c;
    std::string error;
    int given = 0;
    while (src->next(c, error)) ++given;
    // A stream cannot be refused as a whole beforehand, so the 100000 good commands are given
    // first and the limit stops the next one.
    EXPECT_EQ(given, 100000) << "the event past the limit must not be given";
    EXPECT_NE(error.find("script line 100001: more than 100000 input events"), std::string::npos)
        << error;
}

// ---- the player ---------------------------------------------------------------------------

// Plays a script through the same loop the game runs in.
class script_player_test : public test_support::world_test {
protected:
    // Runs the script to its end; returns the error the player stopped with, if any.
    std::string play(const std::vector<std::string>& lines, event_source* also = nullptr) {
        std::string error;
        auto source = script_source::from_lines(game_script_language(), lines, error);
        // ASSERT_ macros return nothing and cannot be used in a function that returns a string, so
        // the failure is recorded here and the next line leaves by hand.
        EXPECT_TRUE(source) << error;
        if (!source) return error;
        script_player player(std::move(source), dump_out, false);
        std::vector<event_source*> sources{&player};
        // The extra source goes ahead of the player in the list, and it can end the run while the
        // player is in the middle of a wait.
        if (also) sources.insert(sources.begin(), also);
        event_sources events(sources);
        frame_loop loop(w, events, pacing);
        // The sources are local and held by pointer, so the run has to finish before this function
        // returns; it ends when the script does or when another source stops it.
        loop.run();
        return player.error();
    }
    std::ostringstream dump_out;
    no_pacing pacing;
};

TEST_F(script_player_test, tap_is_down_two_frames_up_two_frames) {
    // One row for each update. The pointer's state changes from frame to frame, so it has to be
    // noted while the frame runs and cannot be read back after the script has ended.
    struct seen {
        std::int64_t frame;
        bool went_down, held, released;
        double x, y;
    };
    std::vector<seen> frames;
    auto& r = w.create<test_support::recorder>(0, 0, 0);
    // The hook refers to the local vector, so no frame may run once the test body has ended.
    r.when_update = [&](test_support::recording_entity& e) {
        world& g = e.owner();
        frames.push_back({g.frame(), g.pointer_went_down(), g.pointer_held(), g.pointer_released(),
                          g.pointer_x(), g.pointer_y()});
    };
    play({"tap 300 200"});
    EXPECT_EQ(w.frame(), 4) << "tap must run exactly four frames";
    // Stops here if rows are missing, because the checks below index all four.
    ASSERT_EQ(frames.size(), 4u);
    // The four rows in turn are pressed, still held, released and idle. The second must be held
    // without having gone down again, or one tap would count as two presses.
    EXPECT_TRUE(frames[0].went_down);
    EXPECT_TRUE(frames[1].held && !frames[1].went_down) << "the press must last two frames";
    EXPECT_TRUE(frames[2].released) << "the release must come on the third frame";
    EXPECT_FALSE(frames[3].held || frames[3].released);
    EXPECT_DOUBLE_EQ(frames[0].x, 300);
    EXPECT_DOUBLE_EQ(frames[0].y, 200);
}

TEST_F(script_player_test, pointer_and_key_commands_act_on_the_frame_that_runs_next) {
    std::vector<std::string> seen;
    auto& r = w.create<test_support::recorder>(0, 0, 0);
    r.when_update = [&](test_support::recording_entity& e) {
        world& g = e.owner();
        // Builds a row such as "1 down held press space". A pointer release has no word of its
        // own, so the frame that takes "up" shows it just by the missing "held".
        std::string s = std::to_string(g.frame()) + (g.pointer_went_down() ? " down" : "") +
                        (g.pointer_held() ? " held" : "");
        for (const auto& k : g.raw_input().keys_pressed()) s += " press " + k;
        for (const auto& k : g.raw_input().keys_released()) s += " release " + k;
        seen.push_back(s);
    };
    // "down" and "key" run no frame themselves, so both wait for frame 1. The key's release cannot
    // share that frame with its press and moves to frame 2. "up" is read after those two frames
    // and acts on frame 3, leaving frame 4 with nothing to show.
    play({"down 10 10", "key space", "wait 2", "up", "wait 2"});
    EXPECT_EQ(seen, (std::vector<std::string>{"1 down held press space", "2 held release space",
                                              "3", "4"}))
        << "only waits run frames; a key presses on one frame and releases on the next";
}

TEST_F(script_player_test, dump_writes_one_json_line_of_the_world_after_the_waits_before_it) {
    play({"wait 3", "dump"});
    const std::string out = dump_out.str();
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.back(), '\n');
    // The first newline is also the last character, so there is no other newline in the output.
    EXPECT_EQ(out.find('\n'), out.size() - 1) << "the dump must be exactly one line";
    nlohmann::json j;
    ASSERT_NO_THROW(j = nlohmann::json::parse(out)) << out;
    // The count is 3 because the dump comes after the whole wait and adds no frame of its own.
    EXPECT_EQ(j.at("frame"), 3);
    EXPECT_EQ(w.frame(), 3) << "the run must end with the script";
}

TEST_F(script_player_test, a_wait_stops_when_another_source_ends_the_run) {
    // A source that ends the run after five frames, well inside the wait of 100.
    frame_budget window_closes_after_five{5};
    play({"wait 100", "dump"}, &window_closes_after_five);
    EXPECT_EQ(w.frame(), 5);
    EXPECT_TRUE(dump_out.str().empty()) << "nothing after the interrupted wait may run";
}

TEST_F(script_player_test, a_dump_that_cannot_be_written_stops_the_run_with_status_1) {
    struct refusing : std::streambuf {
        // No buffer is set up, so the first character written already comes here. Returning eof
        // makes the stream fail, as a full disk would.
        int_type overflow(int_type) override { return traits_type::eof(); }
    } full_disk;
    std::ostream out(&full_disk);
    std::string error;
    // The player is built by hand because play() writes its dumps to a stream that works. The last
    // argument is the name the error message uses for the output.
    script_player player(
        script_source::from_lines(game_script_language(), {"wait 1", "dump", "wait 5"}, error), out,
        false, "the dump file 'x'");
    std::vector<event_source*> sources{&player};
    event_sources events(sources);
    frame_loop(w, events, pacing).run();
    EXPECT_EQ(player.error(), "script line 2: cannot write the dump file 'x'");
    // The run ends through the normal loop, so the exit status is how the failure reaches whoever
    // started it.
    EXPECT_EQ(player.exit_status(), 1);
    EXPECT_EQ(w.frame(), 1) << "nothing after the failed dump may run";
}

TEST_F(script_player_test, shot_saves_the_path_with_its_spaces) {
    // No wait follows the shot, so saving it needs no further frame.
    play({"wait 1", "shot out dir/frame one.png"});
    EXPECT_EQ(backend.saved(), (std::vector<std::string>{"out dir/frame one.png"}));
}

// Listens for reports from platform services.
class listener : public entity {
    BLOKKELO_KIND(listener)
public:
    void on_async_event(const nlohmann::json& record) override {
        // The frame number goes in front of the record, so a test can check when it arrived as
        // well as what it held.
        heard.push_back(std::to_string(game().frame()) + " " + record.dump());
    }
    std::vector<std::string> heard;
};

TEST_F(script_player_test, adevent_hands_the_record_to_the_entities_on_the_next_frame) {
    auto& l = w.create<listener>(0, 0, 0);
    play({"wait 2", R"(adevent {"type":"x","event":"loaded"})", "wait 1"});
    // The frame is 3 because the record follows a wait of two frames and is delivered on the next
    // one. The keys are in a different order from the script's because nlohmann::json keeps an
    // object's keys sorted, so "event" comes before "type".
    EXPECT_EQ(l.heard, (std::vector<std::string>{R"(3 {"event":"loaded","type":"x"})"}));
}

TEST(script_language, the_advertising_verb_is_the_games_not_the_runtimes) {
    // A language made without arguments knows the runtime's verbs alone; game_script_language()
    // has "adevent" as well.
    const script_language runtime_only;
    std::string error;
    EXPECT_FALSE(runtime_only.parse("adevent {}", 3, error));
    EXPECT_EQ(error, "script line 3: unknown command 'adevent'");
    ASSERT_NE(game_script_language().find("adevent"), nullptr);
    script_language twice;
    // "wait" is already in a newly made language, so adding it once is enough to be refused.
    EXPECT_THROW(twice.add({"wait", script_argument::nothing, {script_step::write_dump}}),
                 std::invalid_argument)
        << "a second verb of one name would leave the first unreachable";
}

TEST(script_parse, adevent_needs_a_json_object) {
    std::string error;
    // This record is cut short and is no JSON at all. The second one below is valid JSON but an
    // array, so it must be refused for its type.
    EXPECT_FALSE(parse_script_line("adevent {\"type\":", 4, error));
    EXPECT_NE(error.find("script line 4"), std::string::npos) << error;
    // Cleared so that the next check cannot pass on the text of the first error.
    error.clear();
    EXPECT_FALSE(parse_script_line("adevent [1,2]", 5, error));
    EXPECT_NE(error.find("JSON object"), std::string::npos) << error;
}

}  // namespace
}  // namespace blokkelo
