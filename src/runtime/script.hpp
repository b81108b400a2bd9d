// Test automation: the script language that drives a run, and the runner that carries it out.
#pragma once

#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "runtime/world.hpp"

namespace blokkelo {

struct script_command {
    enum class type { wait, down, move, up, tap, key, keydown, keyup, shot, dump };
    type what = type::wait;
    long long count = 0;  // wait
    double x = 0;         // down, move, tap: display pixels
    double y = 0;
    std::string text;  // key name or shot path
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

// Carries out commands against a world. Frames only run on `wait` (and inside `tap`).
class script_runner {
public:
    // `dump_out` receives dump lines; flush_each makes a driver able to read them at once.
    script_runner(world& w, std::ostream& dump_out, bool flush_each);

    // Carries out one command; returns false once the game has ended itself.
    bool run(const script_command& c);
    void run_frames(long long n);

    // Called after each frame (the real binary pumps window events and paces here).
    std::function<bool()> after_frame;

private:
    world& world_;
    std::ostream& dump_;
    bool flush_each_;
};

}  // namespace blokkelo
