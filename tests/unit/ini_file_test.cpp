// The INI settings store: creating, reading with fallbacks, keeping what it does not know.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "param_names.hpp"
#include "runtime/ini_file.hpp"
#include "runtime/utf8_path.hpp"

namespace blokkelo {
namespace {

namespace fs = std::filesystem;

// Runs the settings store against real files in a temporary folder made for each test. Most tests
// prepare a file or leave it absent, work on it through one store inside a scope, then look at the
// raw text or open a second store to see what reached the disk. The first store has to be closed
// or destroyed before that look, since that is when its changes are written.
class ini_file_test : public ::testing::Test {
protected:
    ini_file_test() {
        dir = fs::temp_directory_path() /
              ("blokkelo_ini_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
               std::to_string(getpid()));
        // Clears what an earlier run may have left, as process ids come round again.
        fs::remove_all(dir);
        // Names of parameterised tests contain a slash, so the folder can be two levels deep and
        // both have to be made.
        fs::create_directories(dir);
        file = dir / "blokkelo.ini";
        path = utf8_text(file);  // the game's own kind of path: UTF-8 text
    }
    ~ini_file_test() override { fs::remove_all(dir); }

    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the next line runs.
    void write_text(const std::string& text) { std::ofstream(file) << text; }
    // Returns an empty string when the file cannot be opened.
    std::string text() const {
        std::ifstream in(file);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path dir;
    fs::path file;
    std::string path;
};

TEST_F(ini_file_test, a_missing_file_is_created_with_what_was_written) {
    EXPECT_FALSE(ini_file::exists(path));
    {
        ini_file ini(path);
        EXPECT_EQ(ini.read_real("Taal", "taal", 0), 0);
        // Writes the same value the read just gave as its fallback. It must be stored even so,
        // because the key is not in any file yet.
        ini.write_real("Taal", "taal", 0);
        EXPECT_TRUE(ini.close());
    }
    EXPECT_TRUE(ini_file::exists(path));
    EXPECT_NE(text().find("[Taal]"), std::string::npos) << text();
    ini_file again(path);
    // The fallback is 7 here, so a 0 can only have come from the file.
    EXPECT_EQ(again.read_real("Taal", "taal", 7), 0);
}

// The platform names the player's folder in UTF-8, whatever the player's name: on Windows
// "Zoë" must not become another folder on the way to the file.
TEST_F(ini_file_test, a_folder_named_in_any_language_keeps_its_name_and_its_file) {
    const std::u8string name = u8"Zo\u00eb_\u010ea\u0161a_\u5c0f\u660e";
    // UTF-8 literals have a character type of their own, so the bytes are copied unchanged into a
    // plain string.
    const std::string folder = utf8_text(dir) + "/" + std::string(name.begin(), name.end());
    const std::string inside = utf8_text(utf8_path(folder) / "blokkelo.ini");
    EXPECT_EQ(inside.substr(0, folder.size()), folder) << "the text survives as a path and back";
    {
        // This folder does not exist yet; the store has to create it when it writes.
        ini_file ini(inside);
        ini.write_real("Taal", "taal", 2);
        EXPECT_TRUE(ini.close());
    }
    // Here the path is built straight from the UTF-8 literal, so the check does not lean on the
    // helper that made the store's path.
    EXPECT_TRUE(fs::is_regular_file(dir / fs::path(name) / "blokkelo.ini"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1)
        << "no second folder under another name";
    ASSERT_TRUE(ini_file::exists(inside));
    ini_file again(inside);
    EXPECT_EQ(again.read_real("Taal", "taal", 0), 2);
}

TEST_F(ini_file_test, reading_alone_leaves_an_existing_file_untouched) {
    write_text("[Other]\nsomething = 5\n");
    const auto before = fs::last_write_time(file);
    {
        ini_file ini(path);
        EXPECT_EQ(ini.read_real("Taal", "taal", 0), 0) << "a missing section reads as the fallback";
        EXPECT_TRUE(ini.close());
    }
    EXPECT_EQ(text(), "[Other]\nsomething = 5\n");
    // A rewrite with the same text would pass the check on the contents; the time of the last
    // write is what would give it away.
    EXPECT_EQ(fs::last_write_time(file), before);
}

TEST_F(ini_file_test, sections_keys_and_comments_the_game_does_not_know_survive_a_write) {
    // Holds three things to preserve: a comment before the first section, a section of its own,
    // and an extra key beside the one being changed.
    write_text("; written by a parent\n[Other]\nsomething = hello\n[Taal]\ntaal = 1\nextra = 9\n");
    {
        ini_file ini(path);
        ini.write_real("Taal", "taal", 3);
        EXPECT_TRUE(ini.close());
    }
    const std::string t = text();
    EXPECT_NE(t.find("; written by a parent"), std::string::npos) << t;
    EXPECT_NE(t.find("something = hello"), std::string::npos) << t;
    EXPECT_NE(t.find("extra = 9"), std::string::npos) << t;
    EXPECT_NE(t.find("taal = 3"), std::string::npos) << "whole numbers are written bare: " << t;
    EXPECT_FALSE(fs::exists(utf8_path(path + ".tmp"))) << "the temporary file must be renamed away";
}

struct value_case {
    const char* name;
    std::string stored;
    // The fallback in these tests is -7, a value none of the stored texts spells, so -7 here means
    // the text was refused.
    double read;
    friend void PrintTo(const value_case& c, std::ostream* os) { *os << c.name; }
};

class ini_values : public ini_file_test, public ::testing::WithParamInterface<value_case> {};

TEST_P(ini_values, read_as_a_number_or_the_fallback) {
    write_text("[Taal]\ntaal = " + GetParam().stored + "\n");
    ini_file ini(path);
    // The text must be a number to its end: 3x is refused, not read as 3. One leading plus is
    // allowed, but no second sign after it. A 12 comes back as it is, since the store does not
    // check the range of languages.
    EXPECT_EQ(ini.read_real("Taal", "taal", -7), GetParam().read);
}

INSTANTIATE_TEST_SUITE_P(
    values, ini_values,
    ::testing::Values(value_case{"whole", "3", 3}, value_case{"real", "2.5", 2.5},
                      value_case{"negative", "-1", -1},
                      value_case{"outside_the_languages", "12", 12},
                      value_case{"written_with_a_fraction", "4.000000", 4},
                      value_case{"not_a_number", "dutch", -7}, value_case{"leading_plus", "+3", 3},
                      value_case{"two_signs", "+-5", -7}, value_case{"a_lone_plus", "+", -7},
                      value_case{"number_then_text", "3x", -7}, value_case{"empty", "", -7}),
    test_support::by_name());

TEST_F(ini_file_test, a_real_number_is_written_so_it_reads_back_the_same) {
    {
        ini_file ini(path);
        ini.write_real("Taal", "taal", 2.25);
    }  // closing on destruction writes too
    ini_file again(path);
    // 2.25 is exact in binary, so plain equality is fair here; digits lost in writing would show.
    EXPECT_EQ(again.read_real("Taal", "taal", 0), 2.25);
}

TEST_F(ini_file_test, a_file_that_cannot_be_written_reports_false_and_leaves_nothing) {
    // A folder can be neither opened for writing as a file nor replaced by one, so the save has to
    // fail at this name.
    fs::create_directories(dir / "blokkelo.ini");  // a folder where the file should be
    ini_file ini(path);
    ini.write_real("Taal", "taal", 1);
    // The failure is reported through the return value, and the temporary file must be gone by
    // then as well.
    EXPECT_FALSE(ini.close());
    EXPECT_FALSE(fs::exists(utf8_path(path + ".tmp")));
    EXPECT_TRUE(fs::is_directory(file)) << "the folder in the way must not be touched";
}

}  // namespace
}  // namespace blokkelo
