// Starts a program as a command prompt starts a desktop program on Windows, for the tests under
// Wine: the program gets none of the prompt's standard handles, only the prompt's console to
// attach to. (Wine itself would hand a desktop program the console's handles, which Windows
// does not.) Waits for the program and ends with its exit status.
//
//   from_prompt.exe PROGRAM [ARGUMENT...]    run from a console program's console
#include <windows.h>

#include <cstdio>
#include <string>

int wmain() {
    // The command line as given, less this program's own name.
    const wchar_t* line = GetCommandLineW();
    bool quoted = false;
    for (; *line != L'\0' && (quoted || *line != L' '); ++line)
        if (*line == L'"') quoted = !quoted;
    while (*line == L' ') ++line;
    if (*line == L'\0') {
        std::fputws(L"usage: from_prompt.exe PROGRAM [ARGUMENT...]\n", stderr);
        return 2;
    }
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;  // and every one of them none
    PROCESS_INFORMATION process{};
    std::wstring command(line);
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &start, &process)) {
        std::fwprintf(stderr, L"from_prompt.exe: cannot start %ls (error %lu)\n", line,
                      GetLastError());
        return 3;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 1;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(status);
}
