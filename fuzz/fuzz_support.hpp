// What the fuzz targets share: a broken promise that stops the run, and a private folder.
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace blokkelo::fuzz {

// A check that failed is a finding like a crash: the message says which promise broke, and the
// abort makes libFuzzer keep the input that broke it.
inline void expect(bool holds, const std::string& promise) {
    if (holds) return;
    std::fprintf(stderr, "broken promise: %s\n", promise.c_str());
    std::fflush(stderr);
    std::abort();
}

// A folder of the run's own under the temporary folder (fuzz.sh points TMPDIR into
// build-fuzz/), removed with everything in it when the run ends.
class scratch_folder {
public:
    scratch_folder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "blokkelo_fuzz_XXXXXX").string();
        expect(::mkdtemp(pattern.data()) != nullptr, "a private temporary folder can be made");
        path_ = pattern;
    }
    ~scratch_folder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    scratch_folder(const scratch_folder&) = delete;
    scratch_folder& operator=(const scratch_folder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace blokkelo::fuzz
