// The console a Windows program for the desktop writes to when it is started from a prompt.
#pragma once

namespace blokkelo {

// On Windows the game is a desktop program, so a double-click opens no console window; started
// from a command prompt it has no console of its own either. This attaches it to the prompt's
// console, so that `--help`, `--version`, a dump to standard output and every refusal appear
// there. Output sent to a file or a pipe stays where it was sent. Elsewhere it does nothing.
void attach_parent_console();

}  // namespace blokkelo
