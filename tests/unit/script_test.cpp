// Tests of the automation script: line parsing, the lazy stream source and the runner.
#include "runtime/script.hpp"
#include "runtime/frame_loop.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/null_backend.hpp"
#include "runtime_fixture.hpp"

namespace blokkelo {
namespace {

using type = script_command::type;

// ---- parsing: good lines ------------------------------------------------------------------

struct good_line {
    std::string name;
    friend std::ostream& operator<<(std::ostream& o, const good_line& c) { return o << c.name; }
    std::string line;
    type what;
    long long count = 0;
    double x = 0;
    double y = 0;
    std::string text = {};
};

class script_good_line : public ::testing::TestWithParam<good_line> {};

TEST_P(script_good_line, parses_into_the_command) {
    const auto& p = GetParam();
    std::string error;
    auto c = parse_script_line(p.line, 12, error);
    ASSERT_TRUE(c.has_value()) << "'" << p.line << "' was rejected: " << error;
    EXPECT_TRUE(error.empty()) << error;
    EXPECT_EQ(c->what, p.what) << "parsed as the wrong command";
    EXPECT_EQ(c->count, p.count);
    EXPECT_DOUBLE_EQ(c->x, p.x);
    EXPECT_DOUBLE_EQ(c->y, p.y);
    EXPECT_EQ(c->text, p.text) << "key name or shot path came out wrong";
    EXPECT_EQ(c->line, 12) << "the command lost its line number";
}

INSTANTIATE_TEST_SUITE_P(
    commands, script_good_line,
    ::testing::Values(
        good_line{"wait", "wait 30", type::wait, 30},
        good_line{"wait_zero", "wait 0", type::wait, 0},
        good_line{"down", "down 960 540", type::down, 0, 960, 540},
        good_line{"move_fractional", "move 10.5 0", type::move, 0, 10.5, 0},
        good_line{"up", "up", type::up},
        good_line{"tap", "tap 1919 1079", type::tap, 0, 1919, 1079},
        good_line{"key_space", "key space", type::key, 0, 0, 0, "space"},
        good_line{"keydown_escape", "keydown escape", type::keydown, 0, 0, 0, "escape"},
        good_line{"keyup_letter", "keyup q", type::keyup, 0, 0, 0, "q"},
        good_line{"key_digit", "key 7", type::key, 0, 0, 0, "7"},
        good_line{"wait_at_limit", "wait 10000000", type::wait, 10000000},
        good_line{"line_at_limit", "shot " + std::string(4091, 'x'), type::shot, 0, 0, 0,
                  std::string(4091, 'x')},
        good_line{"suspend", "suspend", type::suspend}, good_line{"resume", "resume", type::resume},
        good_line{"shot_path_with_spaces", "shot out/my shots/board 1.png", type::shot, 0, 0, 0,
                  "out/my shots/board 1.png"},
        good_line{"shot_trimmed", "  shot \t a b.png \t ", type::shot, 0, 0, 0, "a b.png"},
        good_line{"dump", "dump", type::dump}, good_line{"crlf", "tap 5 6\r", type::tap, 0, 5, 6},
        good_line{"crlf_shot", "shot x.png\r", type::shot, 0, 0, 0, "x.png"},
        good_line{"extra_whitespace", "\t down   7    8  ", type::down, 0, 7, 8}),
    [](const auto& info) { return info.param.name; });

TEST(script_parse, blank_lines_and_comments_give_no_command_and_no_error) {
    for (const std::string line : {"", "   ", "\t", "\r", "# a comment", "#wait 5", "   # indented",
                                   "# unknown words are fine here\r"}) {
        std::string error;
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
}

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
        bad_line{"shot_blank", "shot   \r", "file path"}),
    [](const auto& info) { return info.param.name; });

// ---- sources ------------------------------------------------------------------------------

TEST(script_source, lines_are_checked_whole_before_the_run) {
    std::string error;
    auto bad = script_source::from_lines({"wait 1", "", "# note", "tap 1 2", "jump"}, error);
    EXPECT_EQ(bad, nullptr) << "a script with a bad line must not start";
    EXPECT_NE(error.find("script line 5"), std::string::npos)
        << "blank lines and comments must count in the line number: " << error;

    error.clear();
    auto good = script_source::from_lines({"wait 1", "", "# note", "tap 1 2\r"}, error);
    ASSERT_NE(good, nullptr) << error;
    script_command c;
    ASSERT_TRUE(good->next(c, error));
    EXPECT_EQ(c.what, type::wait);
    ASSERT_TRUE(good->next(c, error));
    EXPECT_EQ(c.what, type::tap);
    EXPECT_EQ(c.line, 4);
    EXPECT_FALSE(good->next(c, error));
    EXPECT_TRUE(error.empty());
}

TEST(script_source, stream_is_read_one_command_at_a_time) {
    std::stringstream in;
    auto src = script_source::from_stream(in);
    // Written after the source was made: the source must not have read anything yet.
    in << "wait 3\n# note\n\nup\njump\nwait 1\n";
    script_command c;
    std::string error;
    ASSERT_TRUE(src->next(c, error)) << error;
    EXPECT_EQ(c.what, type::wait);
    EXPECT_EQ(in.tellg(), std::streampos(7)) << "the source read past the line it needed";
    ASSERT_TRUE(src->next(c, error)) << error;
    EXPECT_EQ(c.what, type::up);
    EXPECT_EQ(c.line, 4) << "skipped lines must still count";
    EXPECT_FALSE(src->next(c, error)) << "a bad line must stop the stream";
    EXPECT_NE(error.find("script line 5"), std::string::npos) << error;
}

TEST(script_source, stream_end_is_not_an_error) {
    std::istringstream in("dump\n# last line without newline");
    auto src = script_source::from_stream(in);
    script_command c;
    std::string error;
    ASSERT_TRUE(src->next(c, error));
    EXPECT_EQ(c.what, type::dump);
    EXPECT_FALSE(src->next(c, error));
    EXPECT_TRUE(error.empty()) << error;
}

// ---- the player ---------------------------------------------------------------------------

// Plays a script through the same loop the game runs in.
class script_player_test : public test_support::world_test {
protected:
    // Runs the script to its end; returns the error the player stopped with, if any.
    std::string play(const std::vector<std::string>& lines, event_source* also = nullptr) {
        std::string error;
        auto source = script_source::from_lines(lines, error);
        EXPECT_TRUE(source) << error;
        if (!source) return error;
        script_player player(std::move(source), dump_out, false);
        std::vector<event_source*> sources{&player};
        if (also) sources.insert(sources.begin(), also);
        event_sources events(sources);
        frame_loop loop(w, events, pacing);
        loop.run();
        return player.error();
    }
    std::ostringstream dump_out;
    no_pacing pacing;
};

TEST_F(script_player_test, tap_is_down_two_frames_up_two_frames) {
    struct seen {
        std::int64_t frame;
        bool went_down, held, released;
        double x, y;
    };
    std::vector<seen> frames;
    auto& r = w.create<test_support::recorder>(0, 0, 0);
    r.when_update = [&](test_support::recording_entity& e) {
        world& g = e.owner();
        frames.push_back({g.frame(), g.pointer_went_down(), g.pointer_held(), g.pointer_released(),
                          g.pointer_x(), g.pointer_y()});
    };
    play({"tap 300 200"});
    EXPECT_EQ(w.frame(), 4) << "tap must run exactly four frames";
    ASSERT_EQ(frames.size(), 4u);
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
        std::string s = std::to_string(g.frame()) + (g.pointer_went_down() ? " down" : "") +
                        (g.pointer_held() ? " held" : "");
        for (const auto& k : g.raw_input().keys_pressed()) s += " press " + k;
        for (const auto& k : g.raw_input().keys_released()) s += " release " + k;
        seen.push_back(s);
    };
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
    EXPECT_EQ(out.find('\n'), out.size() - 1) << "the dump must be exactly one line";
    nlohmann::json j;
    ASSERT_NO_THROW(j = nlohmann::json::parse(out)) << out;
    EXPECT_EQ(j.at("frame"), 3);
    EXPECT_EQ(w.frame(), 3) << "the run must end with the script";
}

TEST_F(script_player_test, a_wait_stops_when_another_source_ends_the_run) {
    frame_budget window_closes_after_five{5};
    play({"wait 100", "dump"}, &window_closes_after_five);
    EXPECT_EQ(w.frame(), 5);
    EXPECT_TRUE(dump_out.str().empty()) << "nothing after the interrupted wait may run";
}

TEST_F(script_player_test, shot_saves_the_path_with_its_spaces) {
    play({"wait 1", "shot out dir/frame one.png"});
    EXPECT_EQ(backend.saved(), (std::vector<std::string>{"out dir/frame one.png"}));
}

// Listens for reports from platform services.
class listener : public entity {
    BLOKKELO_KIND(listener)
public:
    void on_async_event(const nlohmann::json& record) override {
        heard.push_back(std::to_string(game().frame()) + " " + record.dump());
    }
    std::vector<std::string> heard;
};

TEST_F(script_player_test, adevent_hands_the_record_to_the_entities_on_the_next_frame) {
    auto& l = w.create<listener>(0, 0, 0);
    play({"wait 2", R"(adevent {"type":"x","event":"loaded"})", "wait 1"});
    EXPECT_EQ(l.heard, (std::vector<std::string>{R"(3 {"event":"loaded","type":"x"})"}));
}

TEST(script_parse, adevent_needs_a_json_object) {
    std::string error;
    EXPECT_FALSE(parse_script_line("adevent {\"type\":", 4, error));
    EXPECT_NE(error.find("script line 4"), std::string::npos) << error;
    error.clear();
    EXPECT_FALSE(parse_script_line("adevent [1,2]", 5, error));
    EXPECT_NE(error.find("JSON object"), std::string::npos) << error;
}

}  // namespace
}  // namespace blokkelo
