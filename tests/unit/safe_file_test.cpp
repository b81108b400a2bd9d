// Whole-file replacement by what stands at the path: written, written through, or left alone.
#include <gtest/gtest.h>

#if !defined(_WIN32)

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

#include "file_bytes.hpp"
#include "param_names.hpp"
#include "runtime/safe_file.hpp"

namespace blokkelo {
namespace {

namespace fs = std::filesystem;
using test_support::read_all;

// Puts something at a path, asks for the file there to be replaced, and checks both that path and
// a second file, `other`, which a link may lead to. A row of the table pairs a planting function
// with the expected outcome: `written` is what replace_file must return, and
// `written_through_link` says that the new bytes belong in `other`. The last test turns to
// reading, with its limit and its refusal of pipes.
struct place_case {
    const char* name;
    std::function<void(const fs::path& at, const fs::path& other)> plant;
    bool through_links;
    bool written;               // at the path itself (or, through a link, at `other`)
    bool written_through_link;  // the new bytes land in `other`
    friend void PrintTo(const place_case& c, std::ostream* os) { *os << c.name; }
};

class replace_at : public ::testing::TestWithParam<place_case> {
protected:
    // The process id keeps programs running at the same time apart, and the counter keeps the
    // tests within one program apart. A folder left by an earlier process with the same id is
    // cleared first, because the test counts what the folder holds.
    replace_at() {
        dir = fs::temp_directory_path() /
              ("blokkelo_safe_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
        fs::remove_all(dir);
        fs::create_directories(dir);
        alarm(60);  // a write that blocks on a pipe fails instead of hanging the run
    }
    ~replace_at() override {
        // Cancels the pending alarm, whose signal would otherwise end the program during a later
        // test.
        alarm(0);
        fs::remove_all(dir);
    }
    static inline int counter = 0;
    fs::path dir;
};

TEST_P(replace_at, writes_only_a_file_or_a_link_it_may_follow) {
    const place_case& c = GetParam();
    const fs::path at = dir / "picture.png";
    const fs::path other = dir / "elsewhere";
    std::ofstream(other, std::ios::binary) << "precious";
    c.plant(at, other);
    const fs::file_type before = fs::symlink_status(at).type();
    replace_options o;
    o.through_links = c.through_links;
    std::string why;
    EXPECT_EQ(replace_file(at.string(), "new bytes", o, &why), c.written) << why;
    EXPECT_EQ(read_all(other), c.written_through_link ? "new bytes" : "precious");
    if (c.written && !c.written_through_link) {
        EXPECT_EQ(read_all(at), "new bytes");
    } else {
        EXPECT_EQ(fs::symlink_status(at).type(), before) << "what stood there stays";
    }
    if (!c.written) {
        EXPECT_FALSE(why.empty()) << "a refusal says why";
    }
    // `other` is always there, so the folder holds 2 entries when something stands at the path and
    // 1 when nothing does. A dangling link counts as standing there, which fs::exists on the bare
    // path would deny.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()),
              fs::exists(fs::symlink_status(at)) ? 2 : 1)
        << "no temporary file is left";
}

void nothing(const fs::path&, const fs::path&) {}
void a_file(const fs::path& at, const fs::path&) { std::ofstream(at) << "old"; }
void a_link(const fs::path& at, const fs::path& other) { fs::create_symlink(other, at); }
void a_dangling_link(const fs::path& at, const fs::path& other) {
    fs::create_symlink(other.string() + "_gone", at);
}
void a_pipe(const fs::path& at, const fs::path&) { ASSERT_EQ(mkfifo(at.c_str(), 0644), 0); }
void a_folder(const fs::path& at, const fs::path&) { fs::create_directories(at); }

// The dangling link, the pipe and the folder are tried with through_links on, so their refusal
// does not come from links being forbidden.
INSTANTIATE_TEST_SUITE_P(
    places, replace_at,
    ::testing::Values(place_case{"nothing", nothing, false, true, false},
                      place_case{"a_file", a_file, false, true, false},
                      place_case{"a_link_is_refused", a_link, false, false, false},
                      place_case{"a_link_followed_when_asked", a_link, true, true, true},
                      place_case{"a_dangling_link", a_dangling_link, true, false, false},
                      place_case{"a_pipe", a_pipe, true, false, false},
                      place_case{"a_folder", a_folder, true, false, false}),
    test_support::by_name());

TEST(read_regular_file, reads_at_most_one_byte_past_its_limit_and_never_a_pipe) {
    const fs::path dir = fs::temp_directory_path() / ("blokkelo_read_" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "big", std::ios::binary) << std::string(1000, 'x');
    // The 101st byte tells a caller that the file is longer than 100; with a limit of 5000 all
    // 1000 bytes come back.
    EXPECT_EQ(read_regular_file((dir / "big").string(), 100)->size(), 101u);
    EXPECT_EQ(read_regular_file((dir / "big").string(), 5000)->size(), 1000u);
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0644), 0);
    // Opening a pipe for reading can wait forever for a writer, and none comes here.
    alarm(60);
    EXPECT_FALSE(read_regular_file((dir / "pipe").string(), 100).has_value());
    alarm(0);
    EXPECT_FALSE(read_regular_file((dir / "missing").string(), 100).has_value());
    fs::remove_all(dir);
}

}  // namespace
}  // namespace blokkelo

#endif
