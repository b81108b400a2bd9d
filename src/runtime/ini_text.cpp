// The line rules of the settings file, and the splice that changes one value.
#include "runtime/ini_text.hpp"

#include <vector>

namespace blokkelo {

namespace {

bool same_ascii_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

// One line of the file: where its content lies, and where its line ending ends.
struct line {
    std::size_t begin = 0;  // first byte of the content (after the mark, on the first line)
    std::size_t end = 0;    // one past the content, before the line ending
    std::size_t next = 0;   // one past the line ending: where the next line begins
};

std::vector<line> lines_of(std::string_view text) {
    std::vector<line> lines;
    std::size_t at = text.substr(0, 3) == byte_order_mark ? 3 : 0;
    while (at < text.size()) {
        line l;
        l.begin = at;
        std::size_t i = at;
        while (i < text.size() && text[i] != '\n' && text[i] != '\r') ++i;
        l.end = i;
        if (i < text.size())
            i += (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2u : 1u;
        l.next = i;
        lines.push_back(l);
        at = i;
    }
    return lines;
}

// What a line says, under the rules of ini_value.
struct reading {
    enum class kind { other, section, key } what = kind::other;
    std::string_view name;        // the section's name or the key
    std::size_t value_begin = 0;  // the value's bytes in the whole text
    std::size_t value_end = 0;
};

reading read_line(std::string_view text, const line& l) {
    std::size_t b = l.begin, e = l.end;
    while (b < e && is_blank(text[b])) ++b;
    while (e > b && is_blank(text[e - 1])) --e;
    reading r;
    if (b == e || text[b] == ';' || text[b] == '#') return r;
    const std::string_view content = text.substr(b, e - b);
    if (content.front() == '[') {
        const std::size_t close = content.find(']');
        if (close == std::string_view::npos) return r;
        std::string_view name = content.substr(1, close - 1);
        while (!name.empty() && is_blank(name.front())) name.remove_prefix(1);
        while (!name.empty() && is_blank(name.back())) name.remove_suffix(1);
        r.what = reading::kind::section;
        r.name = name;
        return r;
    }
    const std::size_t equals = content.find('=');
    if (equals == std::string_view::npos) return r;
    std::string_view key = content.substr(0, equals);
    while (!key.empty() && is_blank(key.back())) key.remove_suffix(1);
    if (key.empty()) return r;
    std::size_t vb = b + equals + 1;
    while (vb < e && is_blank(text[vb])) ++vb;
    r.what = reading::kind::key;
    r.name = key;
    r.value_begin = vb;
    r.value_end = e;
    return r;
}

// Where the key's value stands, or where the section first starts and its last key ends.
struct search {
    std::optional<reading> found;
    std::optional<std::size_t> first_section_line;  // index into the lines
    std::size_t last_line_of_first_section = 0;     // its header or its last key line
};

search find(std::string_view text, const std::vector<line>& lines, std::string_view section,
            std::string_view key) {
    search s;
    bool inside = false;
    bool in_first = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const reading r = read_line(text, lines[i]);
        if (r.what == reading::kind::section) {
            inside = same_ascii_case(r.name, section);
            in_first = inside && !s.first_section_line;
            if (in_first) s.first_section_line = s.last_line_of_first_section = i;
        } else if (r.what == reading::kind::key && inside) {
            if (same_ascii_case(r.name, key)) {
                s.found = r;
                return s;
            }
            if (in_first) s.last_line_of_first_section = i;
        }
    }
    return s;
}

// The line ending the file uses: its first one, or "\n" in a file that has none.
std::string_view line_ending_of(std::string_view text, const std::vector<line>& lines) {
    for (const line& l : lines)
        if (l.next > l.end) return text.substr(l.end, l.next - l.end);
    return "\n";
}

}  // namespace

bool is_ini_text(std::string_view text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned c = s[i];
        if (c == 0) return false;
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t extra;
        unsigned code;
        if (c >= 0xC2 && c <= 0xDF)
            extra = 1, code = c & 0x1F;
        else if (c >= 0xE0 && c <= 0xEF)
            extra = 2, code = c & 0x0F;
        else if (c >= 0xF0 && c <= 0xF4)
            extra = 3, code = c & 0x07;
        else
            return false;
        if (i + extra >= n) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) return false;
            code = (code << 6) | (s[i + k] & 0x3F);
        }
        // Overlong forms, UTF-16 surrogates and code points past the last one are not text.
        if ((extra == 2 && code < 0x800) || (extra == 3 && code < 0x10000) ||
            (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
            return false;
        i += extra + 1;
    }
    return true;
}

std::optional<std::string_view> ini_value(std::string_view text, std::string_view section,
                                          std::string_view key) {
    const search s = find(text, lines_of(text), section, key);
    if (!s.found) return std::nullopt;
    return text.substr(s.found->value_begin, s.found->value_end - s.found->value_begin);
}

std::string ini_with_value(std::string_view text, std::string_view section, std::string_view key,
                           std::string_view value) {
    const std::vector<line> lines = lines_of(text);
    const search s = find(text, lines, section, key);
    std::string out;
    if (s.found) {
        out.append(text.substr(0, s.found->value_begin));
        // "taal =" with nothing after it becomes "taal = 3", not "taal =3".
        if (s.found->value_begin == s.found->value_end && s.found->value_begin > 0 &&
            text[s.found->value_begin - 1] == '=')
            out += ' ';
        out.append(value);
        out.append(text.substr(s.found->value_end));
        return out;
    }
    const std::string_view eol = line_ending_of(text, lines);
    const std::string key_line = std::string(key) + " = " + std::string(value);
    if (s.first_section_line) {
        const line& after = lines[s.last_line_of_first_section];
        out.append(text.substr(0, after.next));
        if (after.next == after.end) out.append(eol);  // the last line, with no ending of its own
        out.append(key_line).append(eol);
        out.append(text.substr(after.next));
        return out;
    }
    out.append(text);
    if (!lines.empty() && lines.back().next == lines.back().end) out.append(eol);
    out.append("[").append(section).append("]").append(eol);
    out.append(key_line).append(eol);
    return out;
}

}  // namespace blokkelo
