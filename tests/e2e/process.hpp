// Runs the real game binary as a child process, with pipes to its input and output.
#pragma once

#include <string>
#include <vector>

namespace blokkelo::e2e {

struct run_result {
    int status = -1;  // exit status, or -1 if it did not exit normally (or was stopped)
    std::string out;
    std::string err;
};

// How the game is started besides its arguments.
struct run_setup {
    std::string input;  // its standard input, which then ends
    std::string cwd;    // the folder it runs in; empty: this process's own
    // Changes to its environment: "NAME=value" sets a variable, "NAME" alone removes it.
    std::vector<std::string> env;
    // The largest file it may write, in bytes (RLIMIT_FSIZE); 0: no limit of the test's own.
    long long max_file_bytes = 0;
    // Only a guard against a game that hangs: it is killed then, and the run reports status -1
    // with a note on its standard error.
    int seconds_at_most = 600;
};

// Runs the binary to its end.
run_result run_game(const std::vector<std::string>& args, const run_setup& setup);

// The same with the given standard input, in the folder `cwd` (empty: this process's own).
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
