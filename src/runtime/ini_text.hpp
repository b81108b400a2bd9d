// INI text read and edited in place: the one value changed, every other byte kept.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace blokkelo {

// Text the settings store may read and edit: valid UTF-8 (a byte-order mark allowed), no NUL.
// Anything else (UTF-16, a binary file) is not parsed, so it is never rewritten either.
bool is_ini_text(std::string_view text);

// The value of the first `key` in a `section` (both matched without regard to ASCII case), with
// the spaces around it left out; nothing when no such line exists.
//
// The rules, for a line with its leading and trailing spaces and tabs left out: a line starting
// with ';' or '#' is a comment; "[name]" starts a section (anything after the ']' is ignored);
// "key = value" sets a key; every other line, a '[' without its ']' among them, is kept but means
// nothing. Lines end with "\n", "\r\n" or a lone "\r". Keys before the first section belong to
// no section. A section may appear more than once; its keys are searched in file order.
std::optional<std::string_view> ini_value(std::string_view text, std::string_view section,
                                          std::string_view key);

// `text` with that value set to `value`. Only the value's bytes change when the key exists;
// otherwise "key = value" is added to the section's first appearance, after its last key, or
// the section is added at the end. Added lines end the way the file's lines end.
std::string ini_with_value(std::string_view text, std::string_view section, std::string_view key,
                           std::string_view value);

}  // namespace blokkelo
