// Runs the real game binary as a child process, with pipes to its input and output.
#pragma once

#include <string>
#include <vector>

namespace blokkelo::e2e {

struct run_result {
    int status = -1;  // exit status, or -1 if it did not exit normally
    std::string out;
    std::string err;
};

// Runs the binary to its end with the given standard input, in the folder `cwd` (empty: this
// process's own).
run_result run_game(const std::vector<std::string>& args, const std::string& input = "",
                    const std::string& cwd = "");

// A running game driven line by line through `--script -`.
class live_game {
public:
    explicit live_game(const std::vector<std::string>& args);
    ~live_game();
    live_game(const live_game&) = delete;
    live_game& operator=(const live_game&) = delete;

    void send(const std::string& lines);
    // The next line the game writes on standard output (the dump); empty at end of output.
    std::string read_line();
    // Closes the game's input and waits for it; returns the exit status.
    int finish();

private:
    int pid_ = -1;
    int in_fd_ = -1;
    int out_fd_ = -1;
    std::string buffered_;
};

}  // namespace blokkelo::e2e
