// Test automation: where a run's script comes from, and the player that carries it out.
#pragma once

#include <fstream>
#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "runtime/script_language.hpp"
#include "runtime/services.hpp"
#include "runtime/world.hpp"

namespace blokkelo {

// Counts the script's input events that wait for a frame to take them, so that a script that
// never lets frames run (`yes "key a" | blokkelo --script -`) is stopped instead of filling the
// memory. The count follows each command's steps:
// - a pointer or key step gives one event (`key` gives two, its press and its release; `tap` one
//   for its press and one for its release, each followed by its two frames);
// - a frame takes the first event waiting, and more when they may share the frame (the game
//   takes one change of the pointer button and of each key a frame, so a press and its release
//   never share one): the count goes down by one for every frame a step runs. That is exactly
//   what frames take of a run of presses of one key and never more than they take of anything
//   else, so the game never holds more events than the count (a burst of moves, which one
//   frame takes whole, still counts down by one a frame: a drag gives a `wait` between moves);
// - a record for the entities is kept whole until the next frame hands it out, and may be as
//   long as a script line: it counts one event for every 64 bytes of its text, at least one,
//   and every record is taken by the next frame;
// - while the game is suspended no frame runs, so its waits take nothing;
// - screenshots, dumps and the comments give nothing.
// The count is worked out from the script alone (a window's own events are not the script's),
// so a file is judged the same before its first frame and while it runs, and standard input the
// same as a file.
class waiting_events {
public:
    // False, with nothing counted, when the command would leave more than max_waiting_events
    // waiting.
    bool give(const script_command& c);

private:
    bool take(script_step s, const script_command& c);
    bool add(long long& kind, long long events);
    void frames_run(long long frames);

    long long input_ = 0;    // pointer and key events
    long long records_ = 0;  // records for the entities, by their size
    bool suspended_ = false;
};

// Where commands come from. A file is checked line by line before the run starts, so a
// mistake anywhere stops the run before its first frame, and then read again line by line as
// the run goes: a script of any length costs one line of memory. A stream (standard input) is
// read one line at a time, only when the next command is needed. Lines given in memory are
// for tests. Every source reads its lines in `language`, which must outlive it.
class script_source {
public:
    static std::unique_ptr<script_source> from_lines(const script_language& language,
                                                     std::vector<std::string> lines,
                                                     std::string& error);
    static std::unique_ptr<script_source> from_stream(const script_language& language,
                                                      std::istream& in);
    // Nullptr with `error` set when the path is not a regular file, cannot be read, or holds a
    // line that is not understood or gives more input events than may wait for a frame.
    static std::unique_ptr<script_source> from_file(const script_language& language,
                                                    const std::string& path, std::string& error);

    // False at the end of the script, or when a line is malformed or gives more input events than
    // may wait for a frame (then error is set).
    bool next(script_command& out, std::string& error);

private:
    explicit script_source(const script_language& language) : language_(language) {}

    const script_language& language_;
    std::vector<script_command> commands_;
    std::size_t at_ = 0;
    std::ifstream file_;
    std::istream* stream_ = nullptr;
    int line_ = 0;
    waiting_events waiting_;
};

// A script as the run's source of events: before each frame it carries out the commands' steps
// up to the next step that still has frames to run, so commands act on the frame that runs next
// and only `wait` (and the waits inside `tap`) lets frames run. The run ends with the script.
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
    bool carry_out(world& w, script_step s);
    bool command_done() const;

    std::unique_ptr<script_source> source_;
    std::ostream& dump_;
    bool flush_each_;
    std::string dump_name_;
    int error_status_ = 0;
    script_command command_;     // the command being carried out
    std::size_t next_step_ = 0;  // of its steps
    long long frames_left_ = 0;  // of the step being run
    std::string error_;
};

}  // namespace blokkelo
