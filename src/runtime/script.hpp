// Test automation: the script language that drives a run, and the runner that carries it out.
#pragma once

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
    enum class type { wait, down, move, up, tap, key, keydown, keyup, shot, dump, adevent };
    type what = type::wait;
    long long count = 0;  // wait
    double x = 0;         // down, move, tap: display pixels
    double y = 0;
    std::string text;  // key name, shot path, or the event record's JSON text
    int line = 0;
};

// One script line. Blank lines and lines starting with '#' give no command. A line that is
// not understood sets `error` to a message naming the line and the problem.
std::optional<script_command> parse_script_line(const std::string& line, int number,
                                                std::string& error);

// Where commands come from: a file, read and checked whole before the run starts, or a stream
// read one line at a time, only when the next command is needed.
class script_source {
public:
    static std::unique_ptr<script_source> from_lines(std::vector<std::string> lines,
                                                     std::string& error);
    static std::unique_ptr<script_source> from_stream(std::istream& in);

    // False at the end of the script, or when a line is malformed (then error is set).
    bool next(script_command& out, std::string& error);

private:
    std::vector<script_command> commands_;
    std::size_t at_ = 0;
    std::istream* stream_ = nullptr;
    int line_ = 0;
};

// A script as the run's source of events: before each frame it carries out the commands up to
// the next wait that still has frames to run, so commands act on the frame that runs next and
// only `wait` (and the waits inside `tap`) lets frames run. The run ends with the script.
class script_player : public event_source {
public:
    // `dump_out` receives dump lines; flush_each makes a driver able to read them at once.
    script_player(std::unique_ptr<script_source> source, std::ostream& dump_out, bool flush_each);

    bool pump(world& w) override;
    // Set when the script stopped at a malformed line.
    const std::string& error() const { return error_; }

private:
    void carry_out(world& w, const script_command& c);

    std::unique_ptr<script_source> source_;
    std::ostream& dump_;
    bool flush_each_;
    long long frames_left_ = 0;        // of the wait being run
    bool release_after_wait_ = false;  // inside a tap: the second half still to come
    std::string error_;
};

}  // namespace blokkelo
