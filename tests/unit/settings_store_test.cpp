// The settings file as a player's disk may hold it: odd text, links, pipes, huge and read-only
// files. Start-up reads it, a language choice writes it, and nothing else is ever touched.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "file_bytes.hpp"
#include "game/globals.hpp"
#include "game_fixture.hpp"
#include "param_names.hpp"
#include "runtime/ini_file.hpp"
#include "screens/settings.hpp"

#if !defined(_WIN32)
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace blokkelo {
namespace {

namespace fs = std::filesystem;
using test_support::read_all;
using test_support::write_bytes;

using namespace std::string_literals;

// What a folder holds, each entry as its kind, its permissions and its bytes or link: two equal
// pictures mean nothing in it was touched.
std::map<std::string, std::string> picture_of(const fs::path& dir) {
    // Keyed by file name, so two pictures compare equal whatever order the directory iterator
    // yields its entries in, and a test can erase the names it expects and look at what remains.
    std::map<std::string, std::string> picture;
    // With an error code the iterator starts at its end when the folder cannot be opened, which
    // gives an empty picture instead of an exception.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        // The entry itself is examined, not what a link leads to. Following links would fail on a
        // loop and show a link to a folder as a folder. Only regular files are read further down,
        // because reading a planted pipe would block.
        const fs::file_status st = e.symlink_status();
        std::string what = std::to_string(static_cast<int>(st.type())) + " " +
                           std::to_string(static_cast<unsigned>(st.permissions())) + " ";
        if (st.type() == fs::file_type::symlink) what += fs::read_symlink(e.path()).string();
        // A huge file is pictured by its size: its bytes cannot change unseen without it.
        if (st.type() == fs::file_type::regular)
            what += fs::file_size(e.path()) > (1 << 20) ? std::to_string(fs::file_size(e.path()))
                                                        : read_all(e.path());
        picture[e.path().filename().string()] = what;
    }
    return picture;
}

// A settings folder and a folder beside it, where planted links lead.
class settings_store : public testing::game_test {
protected:
    settings_store() {
        // A sibling of the data folder, not a child: inside it, this folder would be one more
        // entry in picture_of(data_dir), and the checks that count entries there would fail. It is
        // emptied first in case an earlier run left something behind.
        outside = data_dir.parent_path() / (data_dir.filename().string() + "_outside");
        fs::remove_all(outside);
        fs::create_directories(outside);
#if !defined(_WIN32)
        alarm(60);  // a pipe that blocks the game fails the test instead of hanging the run
#endif
    }
    ~settings_store() override {
#if !defined(_WIN32)
        // The alarm belongs to the process, not to one test, so it is cancelled here; left
        // pending, it could go off in the middle of a later test.
        alarm(0);
#endif
        // A destructor is noexcept by default, so an exception from the clean-up would end the
        // whole test run. The error code overload reports failure without throwing.
        std::error_code ec;
        fs::remove_all(outside, ec);
    }

public:
    // The planting tables below reach these.
    fs::path file() const { return data_dir / "blokkelo.ini"; }
    fs::path outside;
};

// ---- text the game understands: only the language's bytes change ----------------------------

struct text_case {
    const char* name;
    std::string before;
    int language;       // read at start-up
    std::string after;  // after choosing language 2
    // GoogleTest finds this function by argument-dependent lookup and prints the short name when a
    // case fails, not the raw contents of the struct.
    friend void PrintTo(const text_case& c, std::ostream* os) { *os << c.name; }
};

// WithParamInterface only adds GetParam(). TestWithParam would bring in a second testing::Test
// base beside the one the fixture already has.
class settings_text : public settings_store, public ::testing::WithParamInterface<text_case> {};

TEST_P(settings_text, a_choice_changes_the_language_and_keeps_every_other_byte) {
    const text_case& c = GetParam();
    // The file has to be in place before the first frame, since that is when the game reads its
    // settings.
    write_bytes(file(), c.before);
    frames(1);
    EXPECT_EQ(globals(w).taal, c.language) << "the language read at start-up";
    EXPECT_EQ(read_all(file()), c.before) << "start-up only reads a file that exists";
    // None of the cases starts out with language 2, so this choice has something to change in each
    // of them.
    write_language(w, 2);
    EXPECT_EQ(read_all(file()), c.after);
    EXPECT_EQ(picture_of(data_dir).size(), 1u) << "nothing but the settings file is left";
}

// Three outcomes are covered. A key inside [Taal] has only its value replaced, so "\t=\t 3  "
// becomes "\t=\t 2  ", and of two keys the first counts. A section without the key gains "taal =
// 2" after its last filled line, ahead of the blank one. With no section at all, both lines go at
// the end in the file's own line ending: "[A]\r\nx=1" first gets the "\r\n" it lacked.
INSTANTIATE_TEST_SUITE_P(
    files, settings_text,
    ::testing::Values(
        text_case{"plain", "[Taal]\ntaal = 1\n", 1, "[Taal]\ntaal = 2\n"},
        text_case{"lines_without_an_equals_sign", "hello\n[Taal]\njust words\ntaal=1\nmore\n", 1,
                  "hello\n[Taal]\njust words\ntaal=2\nmore\n"},
        text_case{"comments_after_the_last_key", "[Taal]\ntaal = 4\n; mine\n# also mine\n\n", 4,
                  "[Taal]\ntaal = 2\n; mine\n# also mine\n\n"},
        text_case{"windows_line_endings", "[Other]\r\nx = 1\r\n[Taal]\r\ntaal = 3\r\n", 3,
                  "[Other]\r\nx = 1\r\n[Taal]\r\ntaal = 2\r\n"},
        text_case{"a_byte_order_mark", "\xEF\xBB\xBF[Taal]\ntaal=1\n", 1,
                  "\xEF\xBB\xBF[Taal]\ntaal=2\n"},
        text_case{"spacing_and_case_kept", "  [ TAAL ]  \n\tTaal\t=\t 3  \n", 3,
                  "  [ TAAL ]  \n\tTaal\t=\t 2  \n"},
        text_case{"a_section_twice_is_not_merged", "[Taal]\na=1\n[B]\nb=2\n[Taal]\ntaal=3\nc=4\n",
                  3, "[Taal]\na=1\n[B]\nb=2\n[Taal]\ntaal=2\nc=4\n"},
        text_case{"the_first_of_two_keys", "[Taal]\ntaal=3\ntaal=4\n", 3,
                  "[Taal]\ntaal=2\ntaal=4\n"},
        text_case{"a_lone_bracket_hides_nothing", "[\n[Taal]\ntaal=3\n", 3, "[\n[Taal]\ntaal=2\n"},
        text_case{"an_unclosed_section_is_no_section", "[Taal\ntaal=3\n", 0,
                  "[Taal\ntaal=3\n[Taal]\ntaal = 2\n"},
        text_case{"the_key_outside_its_section", "taal=3\n[Other]\ntaal=4\n", 0,
                  "taal=3\n[Other]\ntaal=4\n[Taal]\ntaal = 2\n"},
        text_case{"a_missing_key_joins_the_first_section",
                  "[Taal]\nother=1\n\n[B]\nx=1\n[Taal]\nmore=1\n", 0,
                  "[Taal]\nother=1\ntaal = 2\n\n[B]\nx=1\n[Taal]\nmore=1\n"},
        text_case{"a_missing_section_after_a_last_line_without_an_ending", "[A]\r\nx=1", 0,
                  "[A]\r\nx=1\r\n[Taal]\r\ntaal = 2\r\n"},
        text_case{"an_empty_value", "[Taal]\ntaal =\n", 0, "[Taal]\ntaal = 2\n"},
        text_case{"old_mac_line_endings", "[Taal]\rtaal=1\r", 1, "[Taal]\rtaal=2\r"},
        text_case{"letters_of_every_language", "; Zo\xC3\xAB \xE5\xB0\x8F\n[Taal]\ntaal=1\n", 1,
                  "; Zo\xC3\xAB \xE5\xB0\x8F\n[Taal]\ntaal=2\n"},
        text_case{"an_empty_file", "", 0, "[Taal]\ntaal = 2\n"}),
    test_support::by_name());

// ---- files the game cannot read as its text: read as language 0, never written -----------------

struct kept_case {
    const char* name;
    // Runs inside the test body, before the first frame. It receives the whole fixture because
    // some cases also put things in the outside folder.
    std::function<void(settings_store&)> plant;
    friend void PrintTo(const kept_case& c, std::ostream* os) { *os << c.name; }
};

class settings_kept : public settings_store, public ::testing::WithParamInterface<kept_case> {};

TEST_P(settings_kept, is_never_replaced_and_the_choice_lives_in_memory) {
    GetParam().plant(*this);
    // Both pictures are taken after planting and before the first frame, so a change made by
    // start-up shows up as well as one made by the choice.
    const auto here = picture_of(data_dir);
    const auto there = picture_of(outside);
    // A pipe without a writer would hold up an ordinary blocking open here, until the fixture's
    // alarm ends the run.
    frames(1);
    EXPECT_EQ(globals(w).taal, 0) << "what the game cannot read holds no language";
    EXPECT_EQ(picture_of(data_dir), here) << "start-up must leave it as it was";
    globals(w).taal = 3;  // as the language choice does, before it writes
    write_language(w, 3);
    EXPECT_EQ(picture_of(data_dir), here) << "the choice must leave it as it was";
    EXPECT_EQ(picture_of(outside), there) << "nothing a link leads to is touched";
    // What was planted gives language 0, so a 3 after another frame shows that the file was not
    // read back over the choice.
    frames(1);
    EXPECT_EQ(globals(w).taal, 3) << "the game plays on in the chosen language";
}

std::function<void(settings_store&)> holding(std::string bytes) {
    // The bytes are captured by value, because the returned function runs long after this call and
    // its argument are gone.
    return [bytes](settings_store& s) { write_bytes(s.file(), bytes); };
}

std::vector<kept_case> kept_cases() {
    // The s suffix keeps the literal's full length; a plain literal would be cut at its first NUL.
    // In "\0001" the octal escape takes three digits, leaving the character 1 as text. The four
    // files each hold what looks like taal = 1, so reading 0 shows that the whole file was
    // refused. The large one has 16 + 70000 = 70016 bytes, over the 65536 of 64 KiB.
    std::vector<kept_case> cases{
        {"a_nul_byte", holding("[Taal]\ntaal = 1\n\0rest"s)},
        {"utf16", holding("\xFF\xFE[\0T\0a\0a\0l\0]\0\n\0t\0a\0a\0l\0=\0001\0\n\0"s)},
        {"not_utf8", holding("; caf\xE9\n[Taal]\ntaal = 1\n")},
        {"larger_than_64_kib", holding("[Taal]\ntaal = 1\n" + std::string(70000, ';'))},
        {"a_folder", [](settings_store& s) { fs::create_directories(s.file()); }},
    };
#if !defined(_WIN32)
    // The target is a function, not a path, because the fixture's folders exist only once a test
    // runs. It is called before the link is made, so it can create the target too. A symlink needs
    // no existing target, which is what allows the dangling link and the loop.
    auto link_to = [](std::function<fs::path(settings_store&)> target) {
        return [target](settings_store& s) { fs::create_symlink(target(s), s.file()); };
    };
    const std::vector<kept_case> posix{
        {"a_pipe", [](settings_store& s) { ASSERT_EQ(mkfifo(s.file().c_str(), 0644), 0); }},
        {"a_link_to_a_pipe", link_to([](settings_store& s) {
             const fs::path p = s.outside / "pipe";
             // EXPECT, not ASSERT: ASSERT returns without a value, which does not compile in a
             // lambda that returns a path.
             EXPECT_EQ(mkfifo(p.c_str(), 0644), 0);
             return p;
         })},
        {"a_link_to_a_device", link_to([](settings_store&) { return fs::path("/dev/zero"); })},
        {"a_link_to_a_folder", link_to([](settings_store& s) { return s.outside; })},
        {"a_dangling_link", link_to([](settings_store& s) { return s.outside / "nothing"; })},
        {"a_link_loop", link_to([](settings_store& s) { return s.file(); })},
        {"read_only",
         [](settings_store& s) {
             // This file can be read, so it holds 0 to meet the same expectation as the unreadable
             // cases; only the writing is refused.
             write_bytes(s.file(), "[Taal]\ntaal = 0\n");
             fs::permissions(
                 s.file(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         }},
        {"a_huge_sparse_file",
         [](settings_store& s) {
             write_bytes(s.file(), "[Taal]\ntaal = 1\n");
             // Growing the file to 2 GiB leaves a hole that reads as zeros and takes up hardly any
             // disk space where sparse files are supported. At that size picture_of records the
             // length, not the bytes.
             ASSERT_EQ(truncate(s.file().c_str(), off_t{2} << 30), 0);
         }},
    };
    cases.insert(cases.end(), posix.begin(), posix.end());
#endif
    return cases;
}

INSTANTIATE_TEST_SUITE_P(files, settings_kept, ::testing::ValuesIn(kept_cases()),
                         test_support::by_name());

#if !defined(_WIN32)

// ---- links and leftovers -----------------------------------------------------------------------

TEST_F(settings_store, a_link_the_player_made_is_read_and_written_through) {
    const fs::path real = outside / "my_settings.ini";
    write_bytes(real, "; mine\n[Taal]\ntaal = 1\n");
    // An owner-only mode is narrower than the usual default, so a replacement file made without
    // copying the mode would be noticed.
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink(real, file());
    frames(1);
    EXPECT_EQ(globals(w).taal, 1);
    write_language(w, 4);
    // Renaming a new file onto the link's own path would replace the link and leave the real file
    // with its old text, so the link, its target and the target's bytes are each checked.
    EXPECT_TRUE(fs::is_symlink(file())) << "the link stays a link";
    EXPECT_EQ(fs::read_symlink(file()), real);
    EXPECT_EQ(read_all(real), "; mine\n[Taal]\ntaal = 4\n");
    EXPECT_EQ(fs::status(real).permissions(), fs::perms::owner_read | fs::perms::owner_write)
        << "the file keeps its permissions";
    EXPECT_EQ(picture_of(outside).size(), 1u) << "no temporary file is left beside it";
}

struct planted_case {
    const char* name;
    std::function<void(settings_store&, const fs::path& at)> plant;
    friend void PrintTo(const planted_case& c, std::ostream* os) { *os << c.name; }
};

class settings_planted : public settings_store,
                         public ::testing::WithParamInterface<planted_case> {};

// Older games wrote through one fixed temporary name; whatever stands there now is never used.
TEST_P(settings_planted, a_fixed_temporary_name_is_never_written_through) {
    const fs::path planted = data_dir / "blokkelo.ini.tmp";
    GetParam().plant(*this, planted);
    const auto there = picture_of(outside);
    frames(1);  // the first start makes the file
    EXPECT_EQ(read_all(file()), "[Taal]\ntaal = 0\n");
    write_language(w, 1);
    EXPECT_EQ(read_all(file()), "[Taal]\ntaal = 1\n");
    EXPECT_EQ(picture_of(outside), there) << "a planted link's target must not change";
    // Erasing a name that is absent does nothing, so the test accepts the planted entry both when
    // it still stands and when a write has cleared it away.
    auto here = picture_of(data_dir);
    here.erase("blokkelo.ini");
    here.erase("blokkelo.ini.tmp");
    // The message is evaluated only when the check fails, and then the map has a first entry to
    // name.
    EXPECT_TRUE(here.empty()) << "only the file and what was planted: " << here.begin()->first;
}

INSTANTIATE_TEST_SUITE_P(things, settings_planted,
                         ::testing::Values(planted_case{"a_link",
                                                        [](settings_store& s, const fs::path& at) {
                                                            // A write through the link would end up in this
                                                            // file, and the picture of the outside folder would
                                                            // differ.
                                                            write_bytes(s.outside / "victim",
                                                                        "precious");
                                                            fs::create_symlink(s.outside / "victim",
                                                                               at);
                                                        }},
                                           planted_case{"a_pipe",
                                                        [](settings_store&, const fs::path& at) {
                                                            ASSERT_EQ(mkfifo(at.c_str(), 0644), 0);
                                                        }},
                                           planted_case{"a_leftover_file",
                                                        [](settings_store&, const fs::path& at) {
                                                            // Text that stops before the value, so that using
                                                            // the leftover as it stands would not give the
                                                            // expected settings.
                                                            write_bytes(at, "[Taal]\ntaal=");
                                                        }}),
                         test_support::by_name());

TEST_F(settings_store, a_file_that_turns_read_only_keeps_its_bytes_and_mode) {
    write_bytes(file(), "[Taal]\ntaal = 1\n");
    frames(1);
    // POSIX lets a rename replace a read-only file as long as its folder is writable, so the
    // file's own mode has to be respected for this test to pass.
    fs::permissions(file(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    write_language(w, 2);
    EXPECT_EQ(read_all(file()), "[Taal]\ntaal = 1\n");
    EXPECT_EQ(fs::status(file()).permissions(),
              fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

TEST_F(settings_store, a_write_keeps_the_files_permissions) {
    write_bytes(file(), "[Taal]\ntaal = 1\n");
    fs::permissions(file(), fs::perms::owner_read | fs::perms::owner_write);
    // No frame has run yet: the write works from the file on disk and does not depend on start-up
    // having read it.
    write_language(w, 2);
    EXPECT_EQ(read_all(file()), "[Taal]\ntaal = 2\n");
    // A file replaced by rename takes the mode of the new one, so the old mode has to be carried
    // over.
    EXPECT_EQ(fs::status(file()).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

#endif

}  // namespace
}  // namespace blokkelo
