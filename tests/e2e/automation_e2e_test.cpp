// The binary's contract with whoever drives it: inputs it refuses and outputs that must reach
// their files, each with one line that names the problem; the screenshot key; a quiet console.
#include <sys/stat.h>

#include <algorithm>
#include <iterator>
#include <regex>

#include "e2e_fixture.hpp"
#include "param_names.hpp"

namespace blokkelo::e2e {
namespace {

// Starts the real binary once or more in each test and judges it from outside, by exit status,
// console text and files left behind. Each case of the refusal table becomes one run: the test
// fills a fresh folder with a file, a folder, a pipe and a link, puts that folder's path into the
// case's arguments and script, runs the game, and checks the single line of complaint. The
// remaining tests use the same fixture for runs that must succeed, covering the settings folder,
// screenshots and a silent console.
struct refusal {
    std::string name;
    // GoogleTest prints a failing case through this operator, so a report shows the case's name
    // instead of a dump of the object's bytes.
    friend std::ostream& operator<<(std::ostream& o, const refusal& c) { return o << c.name; }
    std::vector<std::string> args;  // after the fixture's headless options; "{dir}" is the folder
    // Written to {dir}/script.txt when not empty, or given on standard input when the arguments
    // ask for `--script -`.
    std::string script;
    // In the table 2 goes with arguments and scripts that are refused, and 1 with a screenshot,
    // dump or log that cannot be written.
    int status;
    std::string says;              // a part of the one line on standard error
    // Kept last with a default so that the brace-initialised cases can leave it out; only
    // log_past_the_file_size_limit sets it, to 64.
    long long max_file_bytes = 0;  // the largest file the game may write; 0: no limit
};

// A parameterised test's name holds a slash before the case name, so the fixture's folder for a
// case lies one level deeper than that of a plain test.
class refused : public e2e, public ::testing::WithParamInterface<refusal> {};

TEST_P(refused, ends_the_run_with_one_line_naming_the_problem) {
    const refusal& p = GetParam();
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // game starts. The same text is compared at the end of the test.
    std::ofstream(dir / "a_file") << "not a folder";
    fs::create_directories(dir / "a_folder");
    // Nobody ever reads the pipe: a game that opened it for writing would wait for good.
    ASSERT_EQ(mkfifo((dir / "a_fifo").c_str(), 0600), 0);
    // A game that followed this link when opening an output would overwrite a_file, which the last
    // check would notice.
    fs::create_symlink(dir / "a_file", dir / "a_link");
    // Replaces each "{dir}", whose length is the 5 below. The search resumes at the start of the
    // inserted path, not after it, so the loop ends only because the folder's own path does not
    // contain "{dir}".
    const auto in_dir = [&](std::string text) {
        for (auto at = text.find("{dir}"); at != std::string::npos; at = text.find("{dir}", at))
            text.replace(at, 5, dir.string());
        return text;
    };
    std::vector<std::string> args;
    for (const std::string& a : p.args) args.push_back(in_dir(a));
    // The script needs the same replacement as the arguments, since its shot lines name paths in
    // the folder. It stays a std::string throughout, so a NUL byte inside it survives.
    const std::string script_text = in_dir(p.script);
    run_setup setup;
    setup.max_file_bytes = p.max_file_bytes;
    // Far longer than any of these runs takes, even on a slow machine with sanitizers.
    setup.seconds_at_most = 120;
    // A lone "-" among the arguments means the script goes in through standard input. Otherwise it
    // becomes a file, in binary mode so that carriage returns and control bytes arrive unchanged;
    // a case with an empty script gets no file at all.
    if (std::find(args.begin(), args.end(), "-") != args.end())
        setup.input = script_text;
    else if (!script_text.empty())
        std::ofstream(dir / "script.txt", std::ios::binary) << script_text;
    std::vector<std::string> all = headless();
    // The case's own --log and --data-dir come last, and the last one counts.
    all.insert(all.end(), args.begin(), args.end());
    const run_result r = run_game(all, setup);
    EXPECT_EQ(r.status, p.status) << r.err;
    // Exactly one newline is required, so a silent refusal fails here just as a chatty one does.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "not one line: " << r.err;
    EXPECT_EQ(r.err.find('\r'), std::string::npos) << "a carriage return reached the terminal";
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << "an escape reached the terminal";
    // Only a part of the message is compared, because many messages quote a path that differs with
    // the temporary folder and process id.
    EXPECT_NE(r.err.find(p.says), std::string::npos)
        << "the message misses '" << p.says << "': " << r.err;
    std::ifstream behind_the_link(dir / "a_file");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(behind_the_link), {}), "not a folder")
        << "the file behind the link was written";
}

const std::string script = "--script";
// The test replaces "{dir}" for each case, and the file name must stay the one under which the
// test writes the script.
const std::string script_file = "{dir}/script.txt";
const std::string too_long_name = std::string(300, 'n');  // past any file system's name limit

// Builds scripts with more events than the limit, and a path of 3000 "d/" parts: 6000 bytes in
// all, so the path as a whole is too long although no single name in it is.
std::string repeated(const std::string& line, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += line;
    return s;
}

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
        refusal{"script_is_a_pipe", {script, "{dir}/a_fifo"}, "", 2, "is not a regular file"},
        refusal{
            "script_path_too_long", {script, "{dir}/" + too_long_name}, "", 2, "the script path '"},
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
        refusal{"events_beyond_limit_in_a_file",
                {script, script_file},
                repeated("move 5 5\n", 100001) + "wait 1\n",
                2,
                "script line 100001: more than 100000 input events waiting for a frame"},
        refusal{"events_beyond_limit_on_standard_input",
                {script, "-"},
                repeated("move 5 5\n", 100001) + "wait 1\n",
                2,
                "script line 100001: more than 100000 input events waiting for a frame"},
        refusal{"keys_faster_than_frames_take_them_on_standard_input",
                {script, "-"},
                repeated("key a\nwait 1\n", 100000),
                2,
                "script line 199999: more than 100000 input events"},
        refusal{
            "frames_beyond_limit", {"--frames", "10000001"}, "", 2, "more than 10000000 frames"},
        refusal{"display_beyond_limit", {"--display", "8193x1080"}, "", 2, "more than 8192 pixels"},
        refusal{"data_dir_is_a_file", {"--data-dir", "{dir}/a_file"}, "", 2, "is not a folder"},
        refusal{"data_dir_too_long",
                {"--data-dir", "{dir}/" + too_long_name + "/settings"},
                "",
                2,
                "n/settings' is too long"},
        refusal{"data_dir_beyond_the_path_limit",
                {"--data-dir", "{dir}/" + repeated("d/", 3000)},
                "",
                2,
                "d/d/' is too long"},
        refusal{"control_characters_in_a_value",
                {"--platform", "\x1b[2J\rwindows\x7f\t\n"},
                "",
                2,
                "got '\\x1b[2J\\x0dwindows\\x7f\\x09\\x0a'"},
        refusal{"bytes_that_are_not_utf8_in_an_option",
                {"--Zo\xc3\xab\xff\xc3"},
                "",
                2,
                "unknown option '--Zo\xc3\xab\\xff\\xc3'"},
        refusal{"control_characters_in_a_script_line",
                {script, script_file},
                "wait 1\nkey \x1b]0;owned\x07\r\n",
                2,
                "script line 2: unknown key '\\x1b]0;owned\\x07'"},
        refusal{"control_characters_in_a_shot_path",
                {script, script_file},
                "wait 1\nshot /nonexistent_folder/\x1b[1A\ra.png\n",
                1,
                "cannot write the screenshot '/nonexistent_folder/\\x1b[1A\\x0da.png'"},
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
        refusal{"shot_to_a_pipe",
                {script, script_file},
                "wait 1\nshot {dir}/a_fifo\n",
                1,
                "a_fifo': it is not a regular file"},
        refusal{"shot_to_a_folder",
                {script, script_file},
                "wait 1\nshot {dir}/a_folder\n",
                1,
                "a_folder': it is not a regular file"},
        refusal{"shot_through_a_link",
                {script, script_file},
                "wait 1\nshot {dir}/a_link\n",
                1,
                "a_link': it is not a regular file"},
        refusal{"shot_path_too_long",
                {script, script_file},
                "wait 1\nshot {dir}/" + too_long_name + "\n",
                1,
                "n': the path is too long"},
        refusal{"dump_to_a_full_disk",
                {"--dump", "/dev/full", script, script_file},
                "wait 1\ndump\n",
                1,
                "cannot write the dump file '/dev/full'"},
        refusal{"dump_to_a_pipe",
                {"--dump", "{dir}/a_fifo", "--frames", "5"},
                "",
                1,
                "a_fifo': it is not a regular file"},
        refusal{"dump_to_a_folder",
                {"--dump", "{dir}/a_folder", "--frames", "5"},
                "",
                1,
                "a_folder': it is not a regular file"},
        refusal{"log_to_a_full_disk",
                {"--log", "/dev/full", "--frames", "300"},
                "",
                1,
                "cannot write the log file '/dev/full'"},
        refusal{"log_to_a_pipe",
                {"--log", "{dir}/a_fifo", "--frames", "5"},
                "",
                1,
                "a_fifo': it is not a regular file"},
        refusal{"log_through_a_link",
                {"--log", "{dir}/a_link", "--frames", "5"},
                "",
                1,
                "a_link': it is not a regular file"},
        refusal{"log_path_too_long",
                {"--log", "{dir}/" + too_long_name, "--frames", "5"},
                "",
                1,
                "n': the path is too long"},
        refusal{"log_past_the_file_size_limit",
                {"--log", "{dir}/small_log.txt", "--frames", "300"},
                "",
                1,
                "cannot write the log file '",
                64}),
    test_support::by_name());

// Two levels are missing, so the game has to create the parent as well. This --data-dir follows
// the one from headless() and overrides it.
TEST_F(e2e, a_missing_data_folder_is_made_and_holds_the_settings) {
    const fs::path deep = dir / "new" / "deeper";
    const run_result r = run_game(headless({"--data-dir", deep.string(), "--frames", "5"}));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(deep / "blokkelo.ini"));
}

// Without --data-dir the settings follow the XDG base directory rules: XDG_DATA_HOME only when it
// is an absolute path, the home folder's .local/share otherwise; never the working folder or the
// root.
TEST_F(e2e, the_settings_live_under_an_absolute_xdg_data_home_or_else_in_the_home_folder) {
    const fs::path home = dir / "home";
    const fs::path xdg = dir / "xdg";
    const fs::path work = dir / "work";
    const fs::path in_home = home / ".local/share/Blokkelo/blokkelo";
    struct where {
        std::string name;
        std::vector<std::string> env;
        fs::path folder;
    };
    // The entry without an equals sign is the unset variable; the one that ends in it is set but
    // empty.
    for (const where& c : std::vector<where>{
             {"absolute",
              {"HOME=" + home.string(), "XDG_DATA_HOME=" + xdg.string()},
              xdg / "Blokkelo/blokkelo"},
             {"unset", {"HOME=" + home.string(), "XDG_DATA_HOME"}, in_home},
             {"empty", {"HOME=" + home.string(), "XDG_DATA_HOME="}, in_home},
             {"relative", {"HOME=" + home.string(), "XDG_DATA_HOME=xdg"}, in_home},
             {"relative_dot", {"HOME=" + home.string(), "XDG_DATA_HOME=."}, in_home}}) {
        SCOPED_TRACE("XDG_DATA_HOME " + c.name);
        // All three folders are rebuilt for each case, so a settings file left by the case before
        // cannot satisfy the check.
        for (const fs::path& f : {home, xdg, work}) {
            fs::remove_all(f);
            fs::create_directories(f);
        }
        run_setup setup;
        setup.env = c.env;
        // The relative cases would resolve against this folder: "xdg" to a folder inside it and
        // "." to the folder itself. The emptiness check below catches either.
        setup.cwd = work.string();
        // The options are spelled out because headless() passes --data-dir, which would bypass the
        // rule under test.
        const run_result r = run_game(
            {"--headless", "--platform", "android", "--seed", "7", "--frames", "5"}, setup);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(fs::is_regular_file(c.folder / "blokkelo.ini")) << c.folder;
        // Any permission bit for the group or for others fails the test.
        EXPECT_EQ(
            (fs::status(c.folder).permissions() & (fs::perms::group_all | fs::perms::others_all)),
            fs::perms::none)
            << "the settings folder is the user's own";
        EXPECT_TRUE(fs::is_empty(work)) << "something was written in the working folder";
    }
}

TEST_F(e2e, a_shot_before_any_frame_pictures_the_display) {
    const run_result r = run_script("shot " + (dir / "first.png").string() + "\n");
    EXPECT_EQ(r.status, 0) << r.err;
    std::ifstream png(dir / "first.png", std::ios::binary);
    // A PNG starts with an 8-byte signature whose bytes 1 to 3 read "PNG", then the header chunk's
    // length and type, 4 bytes each. Width and height follow at 16 and 20, so 24 bytes suffice.
    // The string is filled beforehand, so a missing or short file fails the comparison instead of
    // reading out of range.
    std::string head(24, '\0');
    png.read(head.data(), 24);
    ASSERT_EQ(head.substr(1, 3), "PNG") << "no PNG was written";
    // PNG stores numbers with the highest byte first. Without the casts a signed char would spoil
    // the result: 1920 is 0x0780, and 0x80 would widen to a negative number.
    auto be32 = [&](std::size_t at) {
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
    // The last argument is the working folder, so Screens appears inside the test's own folder and
    // is removed with it.
    const run_result r =
        run_game(headless({"--script", (dir / "script.txt").string()}), "", dir.string());
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> names;
    for (const auto& f : fs::directory_iterator(dir / "Screens"))
        names.push_back(f.path().filename());
    // Has to stop the test on failure, because names[0] is read next.
    ASSERT_EQ(names.size(), 1u);
    EXPECT_TRUE(std::regex_match(
        names[0], std::regex(R"([1-9]\d?_[1-9]\d?_\d{4}_\d{1,2}_\d{1,2}_\d{1,2}\.png)")))
        << names[0] << " is not day_month_year_hour_minute_second.png without leading zeros";
    // A blank picture compresses to very little, so the size serves as a rough sign that the menu
    // was drawn.
    EXPECT_GT(fs::file_size(dir / "Screens" / names[0]), 10000u) << "the picture is empty";
}

TEST_F(e2e, a_run_without_a_log_says_nothing) {
    // Leaves out headless(), which would add --log. The 300 frames go past the 230 that to_menu
    // waits, so the menu is covered as well as the splashes.
    const run_result r = run_game({"--headless", "--data-dir", dir.string(), "--frames", "300"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "") << "a player's console must stay quiet";
}

}  // namespace
}  // namespace blokkelo::e2e
