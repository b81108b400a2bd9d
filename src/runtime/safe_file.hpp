// Writing a whole file so that a crash, a second game or a planted link can never damage it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace blokkelo {

// What stands at a path, looked at without opening it: nothing, a regular file (through a link
// the user made, too) or anything else (a folder, a pipe, a device, a dangling or looping link).
enum class path_kind { missing, regular, other };
path_kind kind_of_path(const std::string& path);

// The steps of a replacement, in order; a test may stop the process at any of them.
enum class write_step { temporary_made, half_written, written, synced, renamed };

struct replace_options {
    // The permissions of a new file; an existing file keeps its own.
    unsigned new_mode = 0644;
    // Whether a link at the path to a regular file is written through (its target replaced), as
    // for the player's own settings; otherwise a link is refused like any other non-file.
    bool through_links = false;
    // Called after each step (tests only).
    std::function<void(write_step)> after_step;
};

// Replaces the file at `path` with `bytes`. The bytes go to a temporary file of a unique name in
// the same folder, made new (never an existing name, never through a link), flushed to the disk
// and then renamed over the target in one step: the file is always either the old one or the
// new one, whole, whatever stops the game and however many games write at once. Anything at
// `path` that is not a regular file (or, when asked for, a link to one) is left alone and
// nothing is written. Temporary files left by an earlier game
// that died mid-write are removed. On failure `why` (if given) says what went wrong, and the old
// file is as it was.
bool replace_file(const std::string& path, std::string_view bytes, const replace_options& o = {},
                  std::string* why = nullptr);

// The first `limit` + 1 bytes of a regular file at most, read without ever blocking; nothing
// when the path is not a regular file (checked before it is opened and again once it is) or
// cannot be read. A result longer than `limit` means the file is larger than that.
std::optional<std::string> read_regular_file(const std::string& path, std::size_t limit);

}  // namespace blokkelo
