// A file the log or the dump is written to as the run goes. Only a regular file is written,
// made when missing and emptied when there: anything else at the path (a folder, a pipe, a
// device, a link) is refused, and opening it neither waits for a pipe's reader nor follows a
// link. A failed write fails the stream, as a full disk fails an ofstream.
#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>

namespace blokkelo {

struct output_file {
    std::unique_ptr<std::streambuf> buffer;
    std::ostream stream{nullptr};
};

// Opens `path` afresh for writing into `file`; an empty answer, or why it cannot be written.
std::string open_output(const std::string& path, output_file& file);

// The named file, "-" for standard error, or the fallback stream when no file is named;
// nullptr with `why` set when the file cannot be written.
std::ostream* open_sink(const std::optional<std::string>& path, output_file& file,
                        std::ostream* fallback, std::string& why);

}  // namespace blokkelo
