// Parses script lines and runs them against the world, frame by frame.
#include "runtime/script.hpp"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "runtime/escape.hpp"
#include "runtime/keys.hpp"
#include "runtime/utf8_path.hpp"

namespace blokkelo {

namespace {

std::vector<std::string> words_of(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

bool to_number(const std::string& s, double& out) {
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc{} && ptr == end && out >= 0 && out <= 100000;
}

std::string too_many_events(int line) {
    return "script line " + std::to_string(line) + ": more than " +
           std::to_string(max_waiting_events) +
           " input events waiting for a frame (a 'wait' lets frames take them)";
}

// Why a screenshot could not be saved, when the path itself says so.
std::string screenshot_path_problem(const std::string& path) {
    std::error_code ec;
    const auto kind = std::filesystem::symlink_status(utf8_path(path), ec).type();
    if (ec == std::errc::filename_too_long) return ": the path is too long";
    if (kind != std::filesystem::file_type::not_found &&
        kind != std::filesystem::file_type::regular && kind != std::filesystem::file_type::none)
        return ": it is not a regular file";
    return "";
}

}  // namespace

bool waiting_events::add(long long& kind, long long events) {
    if (input_ + records_ + events > max_waiting_events) return false;
    kind += events;
    return true;
}

void waiting_events::frames_run(long long frames) {
    if (suspended_ || frames <= 0) return;
    input_ = std::max(0LL, input_ - frames);
    records_ = 0;
}

bool waiting_events::give(const script_command& c) {
    using t = script_command::type;
    switch (c.what) {
        case t::wait:
            frames_run(c.count);
            return true;
        case t::down:
        case t::move:
        case t::up:
        case t::keydown:
        case t::keyup:
            return add(input_, 1);
        case t::key:
            return add(input_, 2);
        case t::tap: {
            // The press and its two frames, then the release and its two.
            const waiting_events before = *this;
            if (add(input_, 1)) {
                frames_run(2);
                if (add(input_, 1)) {
                    frames_run(2);
                    return true;
                }
            }
            *this = before;
            return false;
        }
        case t::adevent:
            return add(records_,
                       std::max<long long>(1, (static_cast<long long>(c.text.size()) + 63) / 64));
        case t::suspend:
            suspended_ = true;
            return true;
        case t::resume:
            suspended_ = false;
            return true;
        case t::shot:
        case t::dump:
            return true;
    }
    return true;
}

bool read_bounded_line(std::istream& in, std::string& out, std::size_t max) {
    out.clear();
    std::streambuf* buf = in.rdbuf();
    if (buf == nullptr || !in.good()) return false;
    for (;;) {
        const int ch = buf->sbumpc();
        if (ch == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            return !out.empty();
        }
        if (ch == '\n') return true;
        out.push_back(static_cast<char>(ch));
        if (out.size() > max) return true;
    }
}

std::optional<script_command> parse_script_line(const std::string& raw, int number,
                                                std::string& error) {
    const std::string where = "script line " + std::to_string(number) + ": ";
    if (raw.size() > max_script_line_bytes) {
        error = where + "longer than " + std::to_string(max_script_line_bytes) + " bytes";
        return std::nullopt;
    }
    if (raw.find('\0') != std::string::npos) {
        error = where + "holds a NUL byte";
        return std::nullopt;
    }
    std::string line = raw;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    auto words = words_of(line);
    if (words.empty() || words[0][0] == '#') return std::nullopt;

    const std::string& verb = words[0];
    script_command c;
    c.what = script_command::type::wait;
    c.line = number;
    auto want = [&](std::size_t n, const char* form) {
        if (words.size() == n + 1) return true;
        error = where + "'" + verb + "' takes " + form + ", got '" + escaped(line) + "'";
        return false;
    };
    auto point = [&]() {
        if (!want(2, "X Y in display pixels")) return false;
        if (to_number(words[1], c.x) && to_number(words[2], c.y)) return true;
        error =
            where + "'" + verb + "' needs two non-negative numbers, got '" + escaped(line) + "'";
        return false;
    };

    if (verb == "wait") {
        if (!want(1, "a number of frames")) return std::nullopt;
        const char* end = words[1].data() + words[1].size();
        auto [ptr, ec] = std::from_chars(words[1].data(), end, c.count);
        if (ec != std::errc{} || ptr != end || c.count < 0) {
            error =
                where + "'wait' needs a whole number of frames, got '" + escaped(words[1]) + "'";
            return std::nullopt;
        }
        if (c.count > max_wait_frames) {
            error = where + "'wait' of more than " + std::to_string(max_wait_frames) +
                    " frames, got '" + escaped(words[1]) + "'";
            return std::nullopt;
        }
        return c;
    }
    if (verb == "down" || verb == "move" || verb == "tap") {
        c.what = verb == "down"   ? script_command::type::down
                 : verb == "move" ? script_command::type::move
                                  : script_command::type::tap;
        if (!point()) return std::nullopt;
        return c;
    }
    if (verb == "up" || verb == "dump" || verb == "suspend" || verb == "resume") {
        c.what = verb == "up"        ? script_command::type::up
                 : verb == "dump"    ? script_command::type::dump
                 : verb == "suspend" ? script_command::type::suspend
                                     : script_command::type::resume;
        if (!want(0, "nothing")) return std::nullopt;
        return c;
    }
    if (verb == "key" || verb == "keydown" || verb == "keyup") {
        c.what = verb == "key"       ? script_command::type::key
                 : verb == "keydown" ? script_command::type::keydown
                                     : script_command::type::keyup;
        if (!want(1, "a key name")) return std::nullopt;
        if (!is_key_name(words[1])) {
            error = where + "unknown key '" + escaped(words[1]) +
                    "' (a letter, a digit, space, escape, return, backspace or an arrow)";
            return std::nullopt;
        }
        c.text = words[1];
        return c;
    }
    if (verb == "adevent") {
        c.what = script_command::type::adevent;
        auto start = line.find_first_not_of(" \t", line.find("adevent") + 7);
        if (start == std::string::npos) {
            error = where + "'adevent' needs a JSON object";
            return std::nullopt;
        }
        c.text = line.substr(start);
        const auto record = nlohmann::json::parse(c.text, nullptr, false);
        if (record.is_discarded() || !record.is_object()) {
            error = where + "'adevent' needs a JSON object, got '" + escaped(c.text) + "'";
            return std::nullopt;
        }
        return c;
    }
    if (verb == "shot") {
        c.what = script_command::type::shot;
        // The path is the rest of the line, so it may hold spaces.
        auto at = line.find("shot") + 4;
        auto start = line.find_first_not_of(" \t", at);
        if (start == std::string::npos) {
            error = where + "'shot' needs a file path";
            return std::nullopt;
        }
        auto end = line.find_last_not_of(" \t");
        c.text = line.substr(start, end - start + 1);
        return c;
    }
    error = where + "unknown command '" + escaped(verb) + "'";
    return std::nullopt;
}

std::unique_ptr<script_source> script_source::from_lines(std::vector<std::string> lines,
                                                         std::string& error) {
    auto s = std::unique_ptr<script_source>(new script_source());
    waiting_events waiting;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        auto c = parse_script_line(lines[i], static_cast<int>(i + 1), error);
        if (!error.empty()) return nullptr;
        if (!c) continue;
        if (!waiting.give(*c)) {
            error = too_many_events(c->line);
            return nullptr;
        }
        s->commands_.push_back(*c);
    }
    return s;
}

std::unique_ptr<script_source> script_source::from_stream(std::istream& in) {
    auto s = std::unique_ptr<script_source>(new script_source());
    s->stream_ = &in;
    return s;
}

std::unique_ptr<script_source> script_source::from_file(const std::string& path,
                                                        std::string& error) {
    if (path.find('\0') != std::string::npos) {
        error = "the script path holds a NUL byte";
        return nullptr;
    }
    const std::string shown = "'" + escaped(path) + "'";
    std::error_code ec;
    const auto kind = std::filesystem::status(utf8_path(path), ec).type();
    if (ec == std::errc::filename_too_long) {
        error = "the script path " + shown + " is too long";
        return nullptr;
    }
    if (kind == std::filesystem::file_type::not_found || ec) {
        error = "cannot read the script " + shown;
        return nullptr;
    }
    if (kind != std::filesystem::file_type::regular) {
        error = "the script " + shown + " is not a regular file";
        return nullptr;
    }
    auto s = std::unique_ptr<script_source>(new script_source());
    s->file_.open(utf8_path(path), std::ios::binary);
    if (!s->file_) {
        error = "cannot read the script " + shown;
        return nullptr;
    }
    // Every line is checked before the first frame runs; then the file is read again from the
    // start as the run goes.
    std::string line;
    int number = 0;
    waiting_events waiting;
    while (read_bounded_line(s->file_, line, max_script_line_bytes)) {
        const auto c = parse_script_line(line, ++number, error);
        if (!error.empty()) return nullptr;
        if (c && !waiting.give(*c)) {
            error = too_many_events(number);
            return nullptr;
        }
    }
    if (s->file_.bad()) {
        error = "cannot read the script " + shown;
        return nullptr;
    }
    s->file_.clear();
    s->file_.seekg(0);
    s->stream_ = &s->file_;
    return s;
}

bool script_source::next(script_command& out, std::string& error) {
    if (stream_ == nullptr) {
        if (at_ >= commands_.size()) return false;
        out = commands_[at_++];
        return true;
    }
    std::string line;
    while (read_bounded_line(*stream_, line, max_script_line_bytes)) {
        auto c = parse_script_line(line, ++line_, error);
        if (!error.empty()) return false;
        if (!c) continue;
        if (!waiting_.give(*c)) {
            error = too_many_events(line_);
            return false;
        }
        out = *c;
        return true;
    }
    return false;
}

script_player::script_player(std::unique_ptr<script_source> source, std::ostream& dump_out,
                             bool flush_each, std::string dump_name)
    : source_(std::move(source)),
      dump_(dump_out),
      flush_each_(flush_each),
      dump_name_(std::move(dump_name)) {}

bool script_player::pump(world& w) {
    while (frames_left_ == 0) {
        if (release_after_wait_) {
            // A tap's press has had its two frames: let go, and give the release two frames.
            release_after_wait_ = false;
            w.raw_input().pointer_up();
            frames_left_ = 2;
            break;
        }
        script_command c;
        if (!source_->next(c, error_)) {
            if (!error_.empty()) error_status_ = 2;
            return false;
        }
        if (!carry_out(w, c) || w.ended()) return false;
    }
    --frames_left_;
    return true;
}

bool script_player::carry_out(world& w, const script_command& c) {
    input& in = w.raw_input();
    switch (c.what) {
        case script_command::type::wait:
            frames_left_ = c.count;
            break;
        case script_command::type::down:
            in.pointer_down(c.x, c.y);
            break;
        case script_command::type::move:
            in.pointer_move(c.x, c.y);
            break;
        case script_command::type::up:
            in.pointer_up();
            break;
        case script_command::type::tap:
            in.pointer_down(c.x, c.y);
            frames_left_ = 2;
            release_after_wait_ = true;
            break;
        case script_command::type::key:
            in.key_down(c.text);
            in.key_up(c.text);
            break;
        case script_command::type::keydown:
            in.key_down(c.text);
            break;
        case script_command::type::keyup:
            in.key_up(c.text);
            break;
        case script_command::type::shot:
            // Before the first frame there is nothing on the display yet: draw what there is.
            if (w.frames_drawn() == 0) w.draw_current();
            if (!w.backend_ref().save_png(c.text)) {
                error_ = "script line " + std::to_string(c.line) +
                         ": cannot write the screenshot '" + escaped(c.text) + "'" +
                         screenshot_path_problem(c.text);
                error_status_ = 1;
                return false;
            }
            break;
        case script_command::type::dump:
            dump_ << w.dump_json() << '\n';
            dump_.flush();
            if (!dump_) {
                error_ = "script line " + std::to_string(c.line) + ": cannot write " + dump_name_;
                error_status_ = 1;
                return false;
            }
            break;
        case script_command::type::adevent:
            w.post_async_event(nlohmann::json::parse(c.text));
            break;
        case script_command::type::suspend:
            w.suspend();
            break;
        case script_command::type::resume:
            w.resume();
            break;
    }
    if (flush_each_) w.log().flush();
    return true;
}

}  // namespace blokkelo
