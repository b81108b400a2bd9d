// The log and the dump as files written while the game runs.
#include "runtime/output_file.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>

#include "runtime/utf8_path.hpp"

#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace blokkelo {

namespace {

#if !defined(_WIN32)
// Writes to a file descriptor through a buffer; a failed write fails the stream, as a full disk
// fails an ofstream.
class descriptor_buffer final : public std::streambuf {
public:
    explicit descriptor_buffer(int fd) : fd_(fd) { setp(buffer_, buffer_ + sizeof buffer_); }
    ~descriptor_buffer() override {
        drain();
        ::close(fd_);
    }
    descriptor_buffer(const descriptor_buffer&) = delete;
    descriptor_buffer& operator=(const descriptor_buffer&) = delete;

protected:
    int_type overflow(int_type ch) override {
        if (!drain()) return traits_type::eof();
        if (!traits_type::eq_int_type(ch, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(ch);
            pbump(1);
        }
        return traits_type::not_eof(ch);
    }
    int sync() override { return drain() ? 0 : -1; }

private:
    bool drain() {
        const char* at = pbase();
        bool ok = true;
        while (at < pptr()) {
            const ssize_t n = ::write(fd_, at, static_cast<std::size_t>(pptr() - at));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                ok = false;
                break;
            }
            at += n;
        }
        setp(buffer_, buffer_ + sizeof buffer_);
        return ok;
    }

    int fd_;
    char buffer_[16384];
};
#endif

}  // namespace

// The path is looked at without following a link, opened without waiting for a pipe's reader
// and checked again once open.
std::string open_output(const std::string& path, output_file& file) {
#if defined(_WIN32)
    auto buffer = std::make_unique<std::filebuf>();
    if (!buffer->open(utf8_path(path), std::ios::out | std::ios::trunc))
        return "it cannot be opened";
    file.buffer = std::move(buffer);
    file.stream.rdbuf(file.buffer.get());
    return "";
#else
    const auto refusal = [](int error) -> std::string {
        switch (error) {
            case ENAMETOOLONG:
                return "the path is too long";
            case ELOOP:   // a link, where O_NOFOLLOW stops
            case ENXIO:   // a pipe with no reader, or a device that is not there
            case EISDIR:  // a folder
                return "it is not a regular file";
            default:
                return std::strerror(error);
        }
    };
    // Looked at first, so that a device is not even opened; then the file that was opened is
    // checked again, in case the path changed in between.
    struct stat seen {};
    if (::lstat(path.c_str(), &seen) == 0) {
        if (!S_ISREG(seen.st_mode)) return "it is not a regular file";
    } else if (errno == ENAMETOOLONG) {
        return refusal(ENAMETOOLONG);
    }
    const int fd = ::open(
        path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) return refusal(errno);
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        return "it is not a regular file";
    }
    if (::ftruncate(fd, 0) != 0) {
        const int error = errno;
        ::close(fd);
        return refusal(error);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    file.buffer = std::make_unique<descriptor_buffer>(fd);
    file.stream.rdbuf(file.buffer.get());
    return "";
#endif
}

// The named file, "-" for standard error, or the fallback stream when no file is named;
// nullptr with `why` set when the file cannot be written.
std::ostream* open_sink(const std::optional<std::string>& path, output_file& file,
                        std::ostream* fallback, std::string& why) {
    if (!path) return fallback;
    if (*path == "-") return &std::cerr;
    why = open_output(*path, file);
    return why.empty() ? &file.stream : nullptr;
}

}  // namespace blokkelo
