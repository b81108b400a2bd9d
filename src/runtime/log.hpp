// The debug log: one plain line per message, exactly the game's texts, no level or time stamp.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace blokkelo {

class debug_log {
public:
    // Where lines go; nullptr, the default, discards them (the game points it at standard
    // error or at the --log file).
    void set_sink(std::ostream* sink) { sink_ = sink; }
    // Keeps every line in memory as well, for tests.
    void keep_lines(bool keep) { keep_ = keep; }
    // Flushes the sink after every line (used when a driver reads the log as it goes).
    void flush_each_line(bool flush) { flush_each_ = flush; }

    void write(std::string_view line);
    // A message with a number appended as plain decimal text.
    void write(std::string_view message, long long value);

    const std::vector<std::string>& lines() const { return lines_; }
    void clear() { lines_.clear(); }
    void flush();
    // True once a line could not be written to the sink (a full disk, a closed pipe).
    bool failed() const { return failed_; }

private:
    std::ostream* sink_ = nullptr;
    bool keep_ = false;
    bool flush_each_ = false;
    bool failed_ = false;
    std::vector<std::string> lines_;
};

}  // namespace blokkelo
