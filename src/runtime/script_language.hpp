// The script language that drives a run: one table of verbs, each with its words and its steps.
#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <istream>
#include <optional>
#include <string>
#include <string_view>

namespace blokkelo {

// What a script may ask for at most: a longer line, or a longer wait, is a mistake.
inline constexpr std::size_t max_script_line_bytes = 4096;
inline constexpr long long max_wait_frames = 10'000'000;
// The most input events a script may have waiting for frames to take them (see waiting_events).
inline constexpr long long max_waiting_events = 100'000;

// How a verb reads the rest of its line.
enum class script_argument : unsigned char {
    nothing,
    frames,       // a whole number of frames, at most max_wait_frames
    point,        // X and Y in display pixels, each from 0 to 100000
    key,          // a key name (runtime/keys.hpp)
    path,         // the rest of the line, without the blanks around it; it may hold spaces
    json_object,  // the rest of the line from its first non-blank: a JSON object
};

// What a command does, step by step. Only the steps that run frames let the game move on: the
// others act on the frame that runs next.
enum class script_step : unsigned char {
    none,          // an unused place in a verb's steps
    pointer_down,  // at the command's point
    pointer_move,  // to the command's point
    pointer_up,
    key_down,  // the command's key
    key_up,
    run_frames,      // as many frames as the command says
    run_two_frames,  // two frames
    save_shot,       // the last drawn frame as PNG at the command's path
    write_dump,      // one line of JSON describing the world, to the dump
    post_record,     // the command's JSON object to the entities, on the next frame
    suspend,         // the app goes to the background
    resume,          // and comes back
};

// One verb: the first word of a line, the words after it, and its steps in order.
struct script_verb {
    std::string_view name;
    script_argument argument = script_argument::nothing;
    std::array<script_step, 4> steps{};
};

// One command, as read from its line.
struct script_command {
    const script_verb* verb = nullptr;
    long long count = 0;  // frames
    double x = 0;         // a point in display pixels
    double y = 0;
    std::string text;  // a key name, a path, or a JSON object's text
    int line = 0;

    std::string_view name() const { return verb != nullptr ? verb->name : std::string_view(); }
};

// The verbs a run understands: the runtime's own (wait, down, move, up, tap, key, keydown,
// keyup, shot, dump, suspend, resume), and those the game adds before any script is read.
class script_language {
public:
    script_language();
    // Throws std::invalid_argument when a verb of that name is already known.
    void add(const script_verb& verb);
    const script_verb* find(std::string_view name) const;
    const std::deque<script_verb>& verbs() const { return verbs_; }

    // One script line. Blank lines and lines starting with '#' give no command. A line that is
    // not understood sets `error` to a message naming the line and the problem.
    std::optional<script_command> parse(const std::string& line, int number,
                                        std::string& error) const;

private:
    std::deque<script_verb> verbs_;  // a command points at its verb: the places never move
};

// The words an argument form takes, as a message about a wrong line names them.
std::string_view argument_words(script_argument a);

// Reads one line, false at the end of the stream. A line longer than `max` bytes (the newline
// not counted) is not read to its end: `out` holds its first max + 1 bytes, which the line
// parser refuses, and the stream is left where it stopped.
bool read_bounded_line(std::istream& in, std::string& out, std::size_t max);

}  // namespace blokkelo
