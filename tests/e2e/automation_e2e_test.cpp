// The binary's contract with whoever drives it: inputs it refuses and outputs that must reach
// their files, each with one line that names the problem; the screenshot key; a quiet console.
#include <regex>

#include "e2e_fixture.hpp"

namespace blokkelo::e2e {
namespace {

struct refusal {
    std::string name;
    friend std::ostream& operator<<(std::ostream& o, const refusal& c) { return o << c.name; }
    std::vector<std::string> args;  // after the fixture's headless options; "{dir}" is the folder
    std::string script;             // written to {dir}/script.txt when not empty
    int status;
    std::string says;  // a part of the one line on standard error
};

class refused : public e2e, public ::testing::WithParamInterface<refusal> {};

TEST_P(refused, ends_the_run_with_one_line_naming_the_problem) {
    const refusal& p = GetParam();
    if (!p.script.empty()) std::ofstream(dir / "script.txt", std::ios::binary) << p.script;
    std::ofstream(dir / "a_file") << "not a folder";
    fs::create_directories(dir / "a_folder");
    std::vector<std::string> args;
    for (std::string a : p.args) {
        if (auto at = a.find("{dir}"); at != std::string::npos) a.replace(at, 5, dir.string());
        args.push_back(a);
    }
    std::vector<std::string> all = headless();
    // The case's own --log and --data-dir come last, and the last one counts.
    all.insert(all.end(), args.begin(), args.end());
    const run_result r = run_game(all);
    EXPECT_EQ(r.status, p.status) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "not one line: " << r.err;
    EXPECT_NE(r.err.find(p.says), std::string::npos)
        << "the message misses '" << p.says << "': " << r.err;
}

const std::string script = "--script";
const std::string script_file = "{dir}/script.txt";

INSTANTIATE_TEST_SUITE_P(
    inputs_and_outputs, refused,
    ::testing::Values(
        refusal{"line_too_long",
                {script, script_file},
                "wait 1\nshot " + std::string(5000, 'x') + "\n",
                2,
                "script line 2: longer than 4096 bytes"},
        refusal{"script_is_a_folder", {script, "{dir}/a_folder"}, "", 2, "is not a regular file"},
        refusal{"script_is_endless", {script, "/dev/zero"}, "", 2, "is not a regular file"},
        refusal{"nul_in_a_shot_path",
                {script, script_file},
                std::string("wait 1\nshot a\0b.png\n", 20),
                2,
                "script line 2: holds a NUL byte"},
        refusal{"wait_beyond_limit",
                {script, script_file},
                "wait 99999999999\n",
                2,
                "more than 10000000 frames"},
        refusal{
            "frames_beyond_limit", {"--frames", "10000001"}, "", 2, "more than 10000000 frames"},
        refusal{"display_beyond_limit", {"--display", "8193x1080"}, "", 2, "more than 8192 pixels"},
        refusal{"data_dir_is_a_file", {"--data-dir", "{dir}/a_file"}, "", 2, "is not a folder"},
        refusal{"shot_to_a_full_disk",
                {script, script_file},
                "wait 1\nshot /dev/full\n",
                1,
                "cannot write the screenshot '/dev/full'"},
        refusal{"shot_into_no_folder",
                {script, script_file},
                "wait 1\nshot /nonexistent_folder/a.png\n",
                1,
                "cannot write the screenshot"},
        refusal{"dump_to_a_full_disk",
                {"--dump", "/dev/full", script, script_file},
                "wait 1\ndump\n",
                1,
                "cannot write the dump file '/dev/full'"},
        refusal{"log_to_a_full_disk",
                {"--log", "/dev/full", "--frames", "300"},
                "",
                1,
                "cannot write the log file '/dev/full'"}),
    [](const auto& info) { return info.param.name; });

TEST_F(e2e, a_missing_data_folder_is_made_and_holds_the_settings) {
    const fs::path deep = dir / "new" / "deeper";
    const run_result r = run_game(headless({"--data-dir", deep.string(), "--frames", "5"}));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(deep / "blokkelo.ini"));
}

TEST_F(e2e, a_shot_before_any_frame_pictures_the_display) {
    const run_result r = run_script("shot " + (dir / "first.png").string() + "\n");
    EXPECT_EQ(r.status, 0) << r.err;
    std::ifstream png(dir / "first.png", std::ios::binary);
    std::string head(24, '\0');
    png.read(head.data(), 24);
    ASSERT_EQ(head.substr(1, 3), "PNG") << "no PNG was written";
    auto be32 = [&](int at) {
        return (static_cast<unsigned char>(head[at]) << 24) |
               (static_cast<unsigned char>(head[at + 1]) << 16) |
               (static_cast<unsigned char>(head[at + 2]) << 8) |
               static_cast<unsigned char>(head[at + 3]);
    };
    EXPECT_EQ(be32(16), 1920);
    EXPECT_EQ(be32(20), 1080);
}

TEST_F(e2e, the_s_key_saves_the_menu_into_screens_in_the_working_folder) {
    std::ofstream(dir / "script.txt") << to_menu << "key s\nwait 2\n";
    const run_result r =
        run_game(headless({"--script", (dir / "script.txt").string()}), "", dir.string());
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> names;
    for (const auto& f : fs::directory_iterator(dir / "Screens"))
        names.push_back(f.path().filename());
    ASSERT_EQ(names.size(), 1u);
    EXPECT_TRUE(std::regex_match(
        names[0], std::regex(R"([1-9]\d?_[1-9]\d?_\d{4}_\d{1,2}_\d{1,2}_\d{1,2}\.png)")))
        << names[0] << " is not day_month_year_hour_minute_second.png without leading zeros";
    EXPECT_GT(fs::file_size(dir / "Screens" / names[0]), 10000u) << "the picture is empty";
}

TEST_F(e2e, a_run_without_a_log_says_nothing) {
    const run_result r = run_game({"--headless", "--data-dir", dir.string(), "--frames", "300"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "") << "a player's console must stay quiet";
}

}  // namespace
}  // namespace blokkelo::e2e
