// Child processes for the end-to-end tests, with POSIX pipes.
#include "process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <stdexcept>

namespace blokkelo::e2e {

namespace {

int spawn(const std::vector<std::string>& args, int& in_fd, int& out_fd, int& err_fd,
          const std::string& cwd = "") {
    int in[2], out[2], err[2];
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) throw std::runtime_error("pipe");
    const int pid = fork();
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
        if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
        std::vector<char*> argv;
        std::string binary = BLOKKELO_BINARY;
        argv.push_back(binary.data());
        std::vector<std::string> copy = args;
        for (auto& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    close(err[1]);
    in_fd = in[1];
    out_fd = out[0];
    err_fd = err[0];
    return pid;
}

int wait_status(int pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

run_result run_game(const std::vector<std::string>& args, const std::string& input,
                    const std::string& cwd) {
    std::signal(SIGPIPE, SIG_IGN);
    int in_fd, out_fd, err_fd;
    const int pid = spawn(args, in_fd, out_fd, err_fd, cwd);
    if (!input.empty()) (void)!write(in_fd, input.data(), input.size());
    close(in_fd);
    run_result r;
    pollfd fds[2] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
    int open_fds = 2;
    char buf[65536];
    while (open_fds > 0 && poll(fds, 2, 120000) > 0) {
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
            const ssize_t n = read(fds[i].fd, buf, sizeof buf);
            if (n <= 0) {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open_fds;
            } else {
                (i == 0 ? r.out : r.err).append(buf, static_cast<std::size_t>(n));
            }
        }
    }
    r.status = wait_status(pid);
    return r;
}

live_game::live_game(const std::vector<std::string>& args) {
    std::signal(SIGPIPE, SIG_IGN);
    int err_fd;
    pid_ = spawn(args, in_fd_, out_fd_, err_fd);
    close(err_fd);  // the tests read the log from its file
}

live_game::~live_game() {
    if (pid_ > 0) finish();
}

void live_game::send(const std::string& lines) { (void)!write(in_fd_, lines.data(), lines.size()); }

std::string live_game::read_line() {
    char buf[65536];
    for (;;) {
        auto nl = buffered_.find('\n');
        if (nl != std::string::npos) {
            std::string line = buffered_.substr(0, nl);
            buffered_.erase(0, nl + 1);
            return line;
        }
        pollfd p{out_fd_, POLLIN, 0};
        if (poll(&p, 1, 60000) <= 0) return {};
        const ssize_t n = read(out_fd_, buf, sizeof buf);
        if (n <= 0) return {};
        buffered_.append(buf, static_cast<std::size_t>(n));
    }
}

int live_game::finish() {
    if (in_fd_ >= 0) close(in_fd_);
    in_fd_ = -1;
    const int status = wait_status(pid_);
    pid_ = -1;
    if (out_fd_ >= 0) close(out_fd_);
    out_fd_ = -1;
    return status;
}

}  // namespace blokkelo::e2e
