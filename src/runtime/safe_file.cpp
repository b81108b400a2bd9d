// Whole-file writes through a fresh temporary file and one rename; reads that never block.
#include "runtime/safe_file.hpp"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <random>
#include <system_error>

#include "runtime/utf8_path.hpp"

#if defined(_WIN32)
#include <windows.h>

#include <fstream>
#else
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#endif

namespace blokkelo {

namespace fs = std::filesystem;

namespace {

// Temporary files are named "<file>.tmp.<process>.<random>": the process number tells whether
// the game that made one is still writing it, the random part keeps two games apart.
std::string temporary_prefix(const std::string& file_name) { return file_name + ".tmp."; }

// Sixteen lowercase hex digits cut from a single 64-bit draw. process_in_name accepts a temporary
// name only when exactly sixteen characters follow its last dot, so a change of length here has to
// be made there as well, or leftovers would no longer be recognised.
std::string random_suffix() {
    static std::random_device device;
    // Seeded once, on the first call; later calls only advance the generator. The first draw is
    // widened to 64 bits before the shift, because shifting a 32-bit value by 32 is undefined.
    static std::mt19937_64 gen((std::uint64_t{device()} << 32) ^ device() ^
                               static_cast<std::uint64_t>(std::hash<const void*>{}(&device)));
    static const char digits[] = "0123456789abcdef";
    std::uint64_t bits = gen();
    std::string s;
    // The lowest four bits come out first, so a draw ending in hex 2f gives a suffix that begins
    // "f2".
    for (int i = 0; i < 16; ++i, bits >>= 4) s += digits[bits & 15];
    return s;
}

// The process number in a temporary file's name, or -1 when the name is not one of ours.
long process_in_name(const std::string& name, const std::string& prefix) {
    // A name shorter than the prefix compares as unequal, so it needs no length check of its own.
    if (name.compare(0, prefix.size(), prefix) != 0) return -1;
    const std::size_t dot = name.find('.', prefix.size());
    // There must be at least one digit between the prefix and the dot, and the dot plus sixteen
    // characters must end the name. For "save.tmp.412.0123456789abcdef" the prefix is 9 long, the
    // dot stands at 12 and the size is 29, which is 12 + 17.
    if (dot == std::string::npos || dot == prefix.size() || dot + 17 != name.size()) return -1;
    long pid = 0;
    for (std::size_t i = prefix.size(); i < dot; ++i) {
        if (name[i] < '0' || name[i] > '9' || pid > 1'000'000'000) return -1;
        pid = pid * 10 + (name[i] - '0');
    }
    return pid;
}

// Lets the callers report a reason without asking whether anyone wants it: with a null `why` the
// text is dropped.
void say(std::string* why, std::string text) {
    if (why != nullptr) *why = std::move(text);
}

#if defined(_WIN32)

long this_process() { return static_cast<long>(GetCurrentProcessId()); }

// Being refused access still proves that the process exists, so it counts as alive; another
// failure to open it counts as dead.
bool process_alive(long pid) {
    HANDLE h = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (h == nullptr) return GetLastError() == ERROR_ACCESS_DENIED;
    DWORD code = 0;
    // A process that has ended can still be opened while someone holds a handle to it, so opening
    // it is not proof enough and its exit code is asked for too.
    const bool alive = GetExitCodeProcess(h, &code) && code == STILL_ACTIVE;
    CloseHandle(h);
    return alive;
}

#else

long this_process() { return static_cast<long>(getpid()); }

bool process_alive(long pid) {
#if defined(__EMSCRIPTEN__)
    // A page's files are its own: no other game writes them, so a leftover is always stale.
    (void)pid;
    return false;
#else
    // Signal 0 delivers nothing and only checks whether the process could be signalled. EPERM
    // means it exists but belongs to someone else, so its temporary file must stay.
    return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
#endif
}

#endif

// Removes the temporary files of games that died while writing `file_name` in `folder`, and the
// one fixed name that older versions of the game used. Only regular files are removed: nothing
// anyone else put there.
void remove_stale_temporaries(const fs::path& folder, const std::string& file_name) {
    const std::string prefix = temporary_prefix(file_name);
    std::error_code ec;
    // A bare file name has an empty parent path, which stands for the current folder. When the
    // folder cannot be listed the loop does not run, and the caller is not told: cleaning up is no
    // condition for writing.
    fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = utf8_text(it->path().filename());
        const long pid = process_in_name(name, prefix);
        // The test for our own number comes before process_alive, which answers false for every
        // number under Emscripten. A temporary file carrying this process's number is therefore
        // never taken for a leftover.
        const bool ours = (pid >= 0 && pid != this_process() && !process_alive(pid)) ||
                          name == file_name + ".tmp";
        std::error_code kind_ec;
        // The type is taken without following links, so a link with a matching name is left where
        // it is.
        if (ours && it->symlink_status(kind_ec).type() == fs::file_type::regular) {
            std::error_code remove_ec;
            // A failed removal is ignored and the loop goes on; another game may have removed the
            // same leftover first.
            fs::remove(it->path(), remove_ec);
        }
    }
}

#if defined(_WIN32)

// WriteFile takes a 32-bit count, so the bytes go out in parts of at most 1 MiB; 2.5 MiB takes
// three calls when each part is written whole. A call that writes nothing counts as failure, or
// the loop would never end.
bool write_all(HANDLE h, std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD done = 0;
        const DWORD part = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 20));
        if (!WriteFile(h, bytes.data(), part, &done, nullptr) || done == 0) return false;
        bytes.remove_prefix(done);
    }
    return true;
}

#else

// write may take only some of the bytes, so the view is advanced by what was really written and
// the rest is tried again. An interrupted call is repeated; a result of zero is a failure, so the
// loop cannot spin.
bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t done = ::write(fd, bytes.data(), bytes.size());
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(done));
    }
    return true;
}

#endif

}  // namespace

path_kind kind_of_path(const std::string& path) {
    std::error_code ec;
    const fs::path p = utf8_path(path);
    const fs::file_status link = fs::symlink_status(p, ec);
    // Asked before `ec`, because a missing path may set an error as well and would then be
    // reported as `other`.
    if (link.type() == fs::file_type::not_found) return path_kind::missing;
    if (ec) return path_kind::other;
    if (link.type() == fs::file_type::regular) return path_kind::regular;
    if (link.type() != fs::file_type::symlink) return path_kind::other;
    const fs::file_status target = fs::status(p, ec);
    // A dangling link ends up here as `other`, not `missing`, since something does stand at the
    // path.
    return !ec && target.type() == fs::file_type::regular ? path_kind::regular : path_kind::other;
}

#if defined(_WIN32)

bool replace_file(const std::string& path, std::string_view bytes, const replace_options& o,
                  std::string* why) {
    const fs::path target = utf8_path(path);
    const path_kind kind = kind_of_path(path);
    std::error_code link_ec;
    // kind_of_path calls a link to a regular file regular, so whether the path itself is a link
    // has to be asked separately.
    const bool link = fs::is_symlink(target, link_ec);
    if (kind == path_kind::other || (link && !o.through_links)) {
        say(why, "is not a regular file");
        return false;
    }
    const fs::path folder = target.parent_path();
    const std::string name = utf8_text(target.filename());
    remove_stale_temporaries(folder, name);
    const std::string prefix = temporary_prefix(name) + std::to_string(this_process()) + ".";
    fs::path temporary;
    HANDLE h = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 100 && h == INVALID_HANDLE_VALUE; ++attempt) {
        temporary = folder / utf8_path(prefix + random_suffix());
        // CREATE_NEW refuses a name already in use, and only that refusal leads to another random
        // name, up to 100 times. The share mode of 0 keeps others from opening the file while it
        // is being written.
        h = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) break;
    }
    if (h == INVALID_HANDLE_VALUE) {
        say(why, "cannot make a temporary file beside it");
        return false;
    }
    auto step = [&](write_step s) {
        if (o.after_step) o.after_step(s);
    };
    step(write_step::temporary_made);
    const std::string_view first = bytes.substr(0, bytes.size() / 2);
    bool ok = write_all(h, first);
    step(write_step::half_written);
    ok = ok && write_all(h, bytes.substr(first.size()));
    step(write_step::written);
    // The contents are flushed before the rename; otherwise the new name could survive a crash
    // that its bytes did not.
    ok = ok && FlushFileBuffers(h);
    step(write_step::synced);
    // CloseHandle stands first so that it runs even after a failed write. The file was opened
    // without sharing, so it must be closed before it can be moved.
    ok = CloseHandle(h) && ok;
    ok = ok && MoveFileExW(temporary.c_str(), target.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!ok) {
        DeleteFileW(temporary.c_str());
        say(why, "cannot be written");
        return false;
    }
    step(write_step::renamed);
    return true;
}

std::optional<std::string> read_regular_file(const std::string& path, std::size_t limit) {
    if (kind_of_path(path) != path_kind::regular) return std::nullopt;
    std::ifstream in(utf8_path(path), std::ios::binary);
    if (!in) return std::nullopt;
    std::string text(limit + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer ends the read with the eof and fail bits set, which is the
    // normal case; only the bad bit means a read error.
    if (in.bad()) return std::nullopt;
    // With a limit of 100 the buffer holds 101 bytes, and a 10-byte file cuts it back to 10.
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text;
}

#else

bool replace_file(const std::string& path, std::string_view bytes, const replace_options& o,
                  std::string* why) {
    // The system calls below stop at the first NUL, so a path holding one would act on a
    // different, shorter name.
    if (path.empty() || path.find('\0') != std::string::npos) {
        say(why, "is not a file name");
        return false;
    }
    // A link the player made is written through: what is replaced is the file it leads to.
    fs::path target = path;
    struct stat old {};
    bool existed = false;
    if (::lstat(path.c_str(), &old) == 0) {
        if (S_ISLNK(old.st_mode) && o.through_links) {
            char resolved[PATH_MAX];
            // Resolving the whole chain makes the rename land on the real file and leaves the
            // links standing. The stat refills `old`, so the mode and owner carried over are the
            // file's and not the link's.
            if (::realpath(path.c_str(), resolved) == nullptr || ::stat(resolved, &old) != 0 ||
                !S_ISREG(old.st_mode)) {
                say(why, "is not a regular file");
                return false;
            }
            target = resolved;
        } else if (!S_ISREG(old.st_mode)) {
            say(why, "is not a regular file");
            return false;
        }
        existed = true;
    } else if (errno != ENOENT) {
        say(why, errno == ENAMETOOLONG ? "is too long" : "cannot be looked at");
        return false;
    }

    // Taken from the resolved target, not from `path`: rename works only within one file system,
    // so the temporary file has to lie beside the file it replaces.
    const fs::path folder = target.parent_path();
    const std::string name = target.filename().string();
    remove_stale_temporaries(folder, name);
    const std::string prefix = temporary_prefix(name) + std::to_string(this_process()) + ".";
    fs::path temporary;
    int fd = -1;
    const mode_t mode = existed ? (old.st_mode & 07777) : static_cast<mode_t>(o.new_mode & 0777);
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = folder / (prefix + random_suffix());
        // For an existing file the temporary one starts out readable and writable by its owner
        // alone, until its final mode is set below. A new file gets its mode here, less the umask:
        // 0644 under a umask of 077 becomes 0600.
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    existed ? S_IRUSR | S_IWUSR : mode);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        // The temporary name is longer than the target's, by 25 characters for a three-digit
        // process number, so it can be too long where the target's own name fits.
        say(why, errno == ENAMETOOLONG ? "is too long" : "cannot be written in its folder");
        return false;
    }
    auto step = [&](write_step s) {
        if (o.after_step) o.after_step(s);
    };
    step(write_step::temporary_made);
    bool ok = true;
    if (existed) {
        // The old file's owner and permissions carry over (a change of owner needs root, and
        // is not worth failing over).
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
            if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
                // Only root may give a file away; the player's own file stays the player's.
            }
        }
        // Set after the change of owner, which can clear the set-user and set-group bits. Unlike
        // the mode given to open, this one is not cut down by the umask.
        ok = ::fchmod(fd, mode) == 0;
    }
    // Written in two parts so that the half_written step falls between them: 5 bytes go as 2 and
    // 3. Empty contents make both parts empty and leave an empty file.
    const std::string_view first = bytes.substr(0, bytes.size() / 2);
    ok = ok && write_all(fd, first);
    step(write_step::half_written);
    ok = ok && write_all(fd, bytes.substr(first.size()));
    step(write_step::written);
    ok = ok && ::fsync(fd) == 0;
    step(write_step::synced);
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) {
        // Kept before unlink, which may change errno.
        const int error = errno;
        ::unlink(temporary.c_str());
        say(why, error == ENOSPC ? "cannot be written: the disk is full" : "cannot be written");
        return false;
    }
    step(write_step::renamed);
    // The rename itself reaches the disk with the folder.
    const int dir =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The target is already replaced at this point, so a folder that cannot be opened or synced
    // does not turn the result into a failure.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

std::optional<std::string> read_regular_file(const std::string& path, std::size_t limit) {
    if (path.find('\0') != std::string::npos) return std::nullopt;
    // Looked at before it is opened, so that a device is never opened at all; a pipe swapped in
    // after the look is opened without blocking and then refused.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    // Asks the open descriptor rather than the path, so the answer is about the very file that
    // will be read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::string text;
    char buffer[16384];
    bool ok = true;
    while (text.size() <= limit) {
        // Never asks for more than one byte past the limit. With a limit of 20000, full reads take
        // 16384 and then 3617 bytes, 20001 in all, which ends the loop and shows the caller that
        // the file is too large.
        const std::size_t want = std::min(sizeof buffer, limit + 1 - text.size());
        const ssize_t got = ::read(fd, buffer, want);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) ok = false;
        if (got <= 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    // A read error discards what was read so far, so a caller never mistakes a part for the whole.
    if (!ok) return std::nullopt;
    return text;
}

#endif

}  // namespace blokkelo
