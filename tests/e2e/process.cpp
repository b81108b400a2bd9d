// Child processes for the end-to-end tests, with POSIX pipes.
#include "process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace blokkelo::e2e {

namespace {

using steady = std::chrono::steady_clock;

// Starts the binary with its three standard streams on pipes and returns its pid. The caller owns
// the three descriptors handed back: it writes to in_fd and reads from out_fd and err_fd.
int spawn(const std::vector<std::string>& args, int& in_fd, int& out_fd, int& err_fd,
          const run_setup& setup = {}) {
    int in[2], out[2], err[2];
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) throw std::runtime_error("pipe");
    // Made before the fork: the child only calls what is safe after one.
    std::vector<std::string> copy = args;
    std::string binary = BLOKKELO_BINARY;
    std::vector<char*> argv{binary.data()};
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
    // A change first drops the variable of that name, then adds the new value if it has one.
    // Comparing with the "=" included keeps NAME from matching NAMES. "NAME=" is one character
    // longer than its name, so it sets an empty value, while a bare "NAME" is only removed.
    for (const std::string& change : setup.env) {
        const std::string name = change.substr(0, change.find('='));
        std::erase_if(env, [&](const std::string& e) {
            return e.compare(0, name.size() + 1, name + "=") == 0;
        });
        if (change.size() > name.size()) env.push_back(change);
    }
    // Taken only once env is complete, because adding or erasing strings would leave these
    // pointers dangling.
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const int pid = fork();
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        // The copies on 0, 1 and 2 remain. If the child kept in[1], it would hold its own input
        // open and never see it end.
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
        // The child leaves through _exit, which skips the exit handlers and stream buffers copied
        // from the test process. The status tells which step failed: 126 for the folder, 125 for
        // the file limit, 127 for the binary.
        if (!setup.cwd.empty() && chdir(setup.cwd.c_str()) != 0) _exit(126);
        if (setup.max_file_bytes > 0) {
            const rlimit limit{static_cast<rlim_t>(setup.max_file_bytes),
                               static_cast<rlim_t>(setup.max_file_bytes)};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(125);
            // A write past the limit then fails with EFBIG instead of ending the game.
            std::signal(SIGXFSZ, SIG_IGN);
        }
        execve(binary.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    // The parent must drop the child's ends, or reading the output would never reach its end after
    // the game exits.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    in_fd = in[1];
    out_fd = out[0];
    err_fd = err[0];
    return pid;
}

// The exit status, or -1; a game still running at `deadline` is killed.
int wait_status(int pid, steady::time_point deadline) {
    int status = 0;
    for (;;) {
        // WNOHANG gives 0 while the game still runs, so the deadline is checked between naps of 5
        // ms. The wait after the kill is a blocking one, to collect the process and leave no
        // zombie.
        const int done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0) return -1;
        if (steady::now() >= deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

// Feeds the input and collects both outputs in one poll loop until the two outputs end, then
// fetches the exit status. With SIGPIPE ignored, writing to a game that has closed its input gives
// an error instead of ending the tests.
run_result run_game(const std::vector<std::string>& args, const run_setup& setup) {
    std::signal(SIGPIPE, SIG_IGN);
    const auto deadline = steady::now() + std::chrono::seconds(setup.seconds_at_most);
    int in_fd, out_fd, err_fd;
    const int pid = spawn(args, in_fd, out_fd, err_fd, setup);
    // The input is written as the game reads it, while its output is read: a game that answers
    // before it has read all of its input never waits on a full pipe.
    fcntl(in_fd, F_SETFL, fcntl(in_fd, F_GETFL) | O_NONBLOCK);
    std::size_t written = 0;
    // Without input the pipe is closed at once, so the game reads end of file. poll skips entries
    // with a negative fd, which is how a finished stream drops out of the loop.
    if (setup.input.empty()) {
        close(in_fd);
        in_fd = -1;
    }
    run_result r;
    pollfd fds[3] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}, {in_fd, POLLOUT, 0}};
    char buf[65536];
    bool hung = false;
    while (fds[0].fd >= 0 || fds[1].fd >= 0) {
        // Recomputed each round, so the limit covers the whole run and not each wait. Time used up
        // counts as a poll that timed out.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - steady::now()).count();
        const int ready = left <= 0 ? 0 : poll(fds, 3, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) {
            hung = ready == 0;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            // A hangup is read like data: bytes still in the pipe come out first, and only a read
            // of 0 closes the stream.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const ssize_t n = read(fds[i].fd, buf, sizeof buf);
            if (n <= 0) {
                close(fds[i].fd);
                fds[i].fd = -1;
            } else {
                (i == 0 ? r.out : r.err).append(buf, static_cast<std::size_t>(n));
            }
        }
        if (fds[2].fd >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
            const ssize_t n =
                write(fds[2].fd, setup.input.data() + written, setup.input.size() - written);
            // The pipe may take just part of the input; the next round goes on from written.
            // EAGAIN only means the pipe is full at the moment.
            if (n > 0) written += static_cast<std::size_t>(n);
            // A game that stopped reading has ended its input itself.
            if (written == setup.input.size() || (n < 0 && errno != EAGAIN)) {
                close(fds[2].fd);
                fds[2].fd = -1;
            }
        }
    }
    for (const pollfd& p : fds)
        if (p.fd >= 0) close(p.fd);
    // A hung game gets a deadline of now: wait_status looks once whether it has exited, then kills
    // it.
    r.status = wait_status(pid, hung ? steady::now() : deadline);
    if (hung)
        r.err +=
            "[the game was killed after " + std::to_string(setup.seconds_at_most) + " seconds]";
    return r;
}

run_result run_game(const std::vector<std::string>& args, const std::string& input,
                    const std::string& cwd) {
    run_setup setup;
    setup.input = input;
    setup.cwd = cwd;
    return run_game(args, setup);
}

live_game::live_game(const std::vector<std::string>& args) {
    std::signal(SIGPIPE, SIG_IGN);
    int err_fd;
    pid_ = spawn(args, in_fd_, out_fd_, err_fd);
    close(err_fd);  // the tests read the log from its file
}

// A failed ASSERT leaves the test before finish is called; the child is then ended and collected
// here. After an explicit finish pid_ is -1 and nothing is left to do.
live_game::~live_game() {
    if (pid_ > 0) finish();
}

void live_game::send(const std::string& lines) { (void)!write(in_fd_, lines.data(), lines.size()); }

std::string live_game::read_line() {
    char buf[65536];
    for (;;) {
        // One read can bring several lines or part of one. What follows the newline stays in
        // buffered_ for the next call, and a part line waits there for its rest.
        auto nl = buffered_.find('\n');
        if (nl != std::string::npos) {
            std::string line = buffered_.substr(0, nl);
            buffered_.erase(0, nl + 1);
            return line;
        }
        pollfd p{out_fd_, POLLIN, 0};
        // A minute without output gives an empty line too, just as the end of output does.
        if (poll(&p, 1, 60000) <= 0) return {};
        const ssize_t n = read(out_fd_, buf, sizeof buf);
        if (n <= 0) return {};
        buffered_.append(buf, static_cast<std::size_t>(n));
    }
}

int live_game::finish() {
    // Closing the input comes before the wait, because a game reading its script from the pipe
    // would otherwise keep waiting for more. The output stays open until the game has exited, so
    // its last writes still have a reader.
    if (in_fd_ >= 0) close(in_fd_);
    in_fd_ = -1;
    // A game whose input has ended finishes its frames; one that hangs is stopped.
    const int status = wait_status(pid_, steady::now() + std::chrono::seconds(600));
    pid_ = -1;
    if (out_fd_ >= 0) close(out_fd_);
    out_fd_ = -1;
    return status;
}

}  // namespace blokkelo::e2e
