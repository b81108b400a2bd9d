// The game's path text (UTF-8, as SDL and the command line give it) as files and folders.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace blokkelo {

// Windows reads a plain string as text in the local code page, so a folder such as
// C:\Users\Zoë would turn into another name: there the text is handed over as UTF-8.
// Elsewhere a path is bytes and is kept as it is.
inline std::filesystem::path utf8_path(std::string_view text) {
#if defined(_WIN32)
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
#else
    return std::filesystem::path(text);
#endif
}

// The path as the game's UTF-8 text again.
inline std::string utf8_text(const std::filesystem::path& path) {
#if defined(_WIN32)
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
#else
    return path.string();
#endif
}

// std::fopen for such a path ("rb", "wb" and the like).
inline std::FILE* open_file(const std::filesystem::path& path, const char* mode) {
#if defined(_WIN32)
    const std::wstring wide_mode(mode, mode + std::char_traits<char>::length(mode));
    return _wfopen(path.c_str(), wide_mode.c_str());
#else
    return std::fopen(path.c_str(), mode);
#endif
}

}  // namespace blokkelo
