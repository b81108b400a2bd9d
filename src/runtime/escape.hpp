// Outside text made safe to print: what a message echoes can never steer the terminal.
#pragma once

#include <string>
#include <string_view>

namespace blokkelo {

// `bytes` as they may be shown inside a message: always one line, and nothing in it a terminal
// acts on. Every control character (below 0x20, DEL, and the C1 controls U+0080 to U+009F
// written as UTF-8) is shown as \x and two lower-case hex digits of each of its bytes, so an
// escape is "\x1b", a carriage return "\x0d", a tab "\x09" and a line break "\x0a". Any other
// valid UTF-8 stays as it is, so "Zoë" reads as "Zoë"; each byte that is not part of valid
// UTF-8 (a stray continuation byte, an overlong form, a surrogate, past U+10FFFF, a sequence
// cut short) is shown as \x and its two digits. A backslash is kept, so that a Windows path
// still reads as one: the escaping keeps the terminal safe and is not meant to be undone.
// Escaping twice gives what escaping once gave.
std::string escaped(std::string_view bytes);

}  // namespace blokkelo
