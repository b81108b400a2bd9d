// Test automation: the script language that drives a run, and the runner that carries it out.
#pragma once

#include <fstream>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "runtime/services.hpp"
#include "runtime/world.hpp"

namespace blokkelo {

struct script_command {
    enum class type {
        wait,
        down,
        move,
        up,
        tap,
        key,
        keydown,
        keyup,
        shot,
        dump,
        adevent,
        suspend,
        resume
    };
    type what = type::wait;
    long long count = 0;  // wait
    double x = 0;         // down, move, tap: display pixels
    double y = 0;
    std::string text;  // key name, shot path, or the event record's JSON text
    int line = 0;
};

// What a script may ask for at most: a longer line, or a longer wait, is a mistake.
inline constexpr std::size_t max_script_line_bytes = 4096;
inline constexpr long long max_wait_frames = 10'000'000;
// The most input events a script may have waiting for frames to take them (see waiting_events).
inline constexpr long long max_waiting_events = 100'000;

// Reads one line, false at the end of the stream. A line longer than `max` bytes (the newline
// not counted) is not read to its end: `out` holds its first max + 1 bytes, which the line
// parser refuses, and the stream is left where it stopped.
bool read_bounded_line(std::istream& in, std::string& out, std::size_t max);

// One script line. Blank lines and lines starting with '#' give no command. A line that is
// not understood sets `error` to a message naming the line and the problem.
std::optional<script_command> parse_script_line(const std::string& line, int number,
                                                std::string& error);

// Counts the script's input events that wait for a frame to take them, so that a script that
// never lets frames run (`yes "key a" | blokkelo --script -`) is stopped instead of filling the
// memory. An event counts from the command that gives it until a frame takes it:
// - `down`, `move`, `up`, `keydown` and `keyup` give one event, `key` two (the press and the
//   release), and `tap` one for its press and one for its release, each followed by its two
//   frames;
// - a frame takes the first event waiting, and more when they may share the frame (the game
//   takes one change of the pointer button and of each key a frame, so a press and its release
//   never share one): the count goes down by one for every frame a `wait` runs. That is exactly
//   what frames take of a run of presses of one key and never more than they take of anything
//   else, so the game never holds more events than the count (a burst of moves, which one
//   frame takes whole, still counts down by one a frame: a drag gives a `wait` between moves);
// - an `adevent` record is kept whole until the next frame hands it out, and may be as long as
//   a script line: it counts one event for every 64 bytes of its text, at least one, and every
//   record is taken by the next frame;
// - while the game is suspended no frame runs, so its waits take nothing;
// - `shot`, `dump` and the comments give nothing.
// The count is worked out from the script alone (a window's own events are not the script's),
// so a file is judged the same before its first frame and while it runs, and standard input the
// same as a file.
class waiting_events {
public:
    // False, with nothing counted, when the command would leave more than max_waiting_events
    // waiting.
    bool give(const script_command& c);

private:
    bool add(long long& kind, long long events);
    void frames_run(long long frames);

    long long input_ = 0;    // pointer and key events
    long long records_ = 0;  // advertising records, by their size
    bool suspended_ = false;
};

// Where commands come from. A file is checked line by line before the run starts, so a
// mistake anywhere stops the run before its first frame, and then read again line by line as
// the run goes: a script of any length costs one line of memory. A stream (standard input) is
// read one line at a time, only when the next command is needed. Lines given in memory are
// for tests.
class script_source {
public:
    static std::unique_ptr<script_source> from_lines(std::vector<std::string> lines,
                                                     std::string& error);
    static std::unique_ptr<script_source> from_stream(std::istream& in);
    // Nullptr with `error` set when the path is not a regular file, cannot be read, or holds a
    // line that is not understood or gives more input events than may wait for a frame.
    static std::unique_ptr<script_source> from_file(const std::string& path, std::string& error);

    // False at the end of the script, or when a line is malformed or gives more input events than
    // may wait for a frame (then error is set).
    bool next(script_command& out, std::string& error);

private:
    std::vector<script_command> commands_;
    std::size_t at_ = 0;
    std::ifstream file_;
    std::istream* stream_ = nullptr;
    int line_ = 0;
    waiting_events waiting_;
};

// A script as the run's source of events: before each frame it carries out the commands up to
// the next wait that still has frames to run, so commands act on the frame that runs next and
// only `wait` (and the waits inside `tap`) lets frames run. The run ends with the script.
class script_player : public event_source {
public:
    // `dump_out` receives dump lines (`dump_name` names it in messages); flush_each makes a
    // driver able to read them at once.
    script_player(std::unique_ptr<script_source> source, std::ostream& dump_out, bool flush_each,
                  std::string dump_name = "the dump to standard output");

    bool pump(world& w) override;
    // Set when the script stopped: at a malformed line (exit status 2), or because a
    // screenshot or a dump line could not be written (exit status 1).
    const std::string& error() const { return error_; }
    int exit_status() const { return error_status_; }

private:
    // False when the run must stop.
    bool carry_out(world& w, const script_command& c);

    std::unique_ptr<script_source> source_;
    std::ostream& dump_;
    bool flush_each_;
    std::string dump_name_;
    int error_status_ = 0;
    long long frames_left_ = 0;        // of the wait being run
    bool release_after_wait_ = false;  // inside a tap: the second half still to come
    std::string error_;
};

}  // namespace blokkelo
