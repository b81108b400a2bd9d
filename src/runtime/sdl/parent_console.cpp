// Attaching the game to the command prompt it was started from, on Windows.
#include "runtime/sdl/parent_console.hpp"

#if defined(_WIN32)

#include <windows.h>

#include <cstdio>
#include <ext/stdio_sync_filebuf.h>
#include <iostream>

namespace blokkelo {

namespace {

// Output the parent sent to a file or a pipe stays there. A desktop program gets no console
// handle that works: what it holds in their place is replaced once it has the prompt's console.
bool sent_elsewhere(DWORD which) {
    const HANDLE h = GetStdHandle(which);
    if (h == nullptr || h == INVALID_HANDLE_VALUE) return false;
    const DWORD type = GetFileType(h);
    return type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE;
}

// The game writes through the C++ streams. They are pointed at a stream of their own on the
// console: a C library may refuse to reopen its standard stream when that never had a file
// (Wine's does), and the C++ streams must not depend on it.
void to_console(std::ostream& os, FILE* c_stream) {
    std::freopen("CONOUT$", "w", c_stream);  // for what writes through C's stdio
    FILE* console = std::fopen("CONOUT$", "w");
    if (console == nullptr) return;
    std::setvbuf(console, nullptr, _IONBF, 0);  // as the standard streams are on a console
    // Never destroyed: the standard streams are flushed through it after main has returned.
    os.rdbuf(new __gnu_cxx::stdio_sync_filebuf<char>(console));
}

}  // namespace

void attach_parent_console() {
    const bool out = sent_elsewhere(STD_OUTPUT_HANDLE);
    const bool err = sent_elsewhere(STD_ERROR_HANDLE);
    if (out && err) return;
    // Started from Explorer there is no parent console, and the game stays without one. A
    // refusal because the game has a console already (as under Wine) leaves that one to use.
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && GetLastError() != ERROR_ACCESS_DENIED) return;
    if (!out) to_console(std::cout, stdout);
    if (!err) to_console(std::cerr, stderr);
}

}  // namespace blokkelo

#else

namespace blokkelo {

void attach_parent_console() {}

}  // namespace blokkelo

#endif
