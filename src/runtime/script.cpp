// Reads scripts from their sources and runs their commands against the world, frame by frame.
#include "runtime/script.hpp"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "runtime/escape.hpp"
#include "runtime/utf8_path.hpp"

namespace blokkelo {

namespace {

std::string too_many_events(int line) {
    return "script line " + std::to_string(line) + ": more than " +
           std::to_string(max_waiting_events) +
           " input events waiting for a frame (a 'wait' lets frames take them)";
}

// Why a screenshot could not be saved, when the path itself says so.
std::string screenshot_path_problem(const std::string& path) {
    std::error_code ec;
    // Links are not followed, so a link at the path is itself reported as no regular file.
    const auto kind = std::filesystem::symlink_status(utf8_path(path), ec).type();
    if (ec == std::errc::filename_too_long) return ": the path is too long";
    // Neither a missing file nor a look that failed (`none`) explains anything, so both leave the
    // message without a reason.
    if (kind != std::filesystem::file_type::not_found &&
        kind != std::filesystem::file_type::regular && kind != std::filesystem::file_type::none)
        return ": it is not a regular file";
    return "";
}

}  // namespace

// `kind` is one of the two counters, but the limit holds for their sum. The check comes before the
// change, so a refusal alters nothing, and a sum of exactly the limit still fits.
bool waiting_events::add(long long& kind, long long events) {
    if (input_ + records_ + events > max_waiting_events) return false;
    kind += events;
    return true;
}

// Each frame takes one input event, while a single frame is enough to take all the records. With 5
// input events and 7 records waiting, 3 frames leave 2 and 0. While suspended, frames take nothing
// and both counts stand.
void waiting_events::frames_run(long long frames) {
    if (suspended_ || frames <= 0) return;
    input_ = std::max(0LL, input_ - frames);
    records_ = 0;
}

// Mirrors script_player::carry_out without touching a world: it only works out how many events
// each step would leave waiting. A step that queues events or runs frames must be handled in both,
// or the limit is checked against the wrong count.
bool waiting_events::take(script_step s, const script_command& c) {
    switch (s) {
        case script_step::pointer_down:
        case script_step::pointer_move:
        case script_step::pointer_up:
        case script_step::key_down:
        case script_step::key_up:
            return add(input_, 1);
        case script_step::run_frames:
            frames_run(c.count);
            return true;
        case script_step::run_two_frames:
            frames_run(2);
            return true;
        case script_step::post_record:
            // A record counts as one event for every 64 bytes begun, and at least one: 0 to 64
            // bytes cost 1, 65 bytes cost 2.
            return add(records_,
                       std::max<long long>(1, (static_cast<long long>(c.text.size()) + 63) / 64));
        case script_step::suspend:
            suspended_ = true;
            return true;
        case script_step::resume:
            suspended_ = false;
            return true;
        case script_step::none:
        case script_step::save_shot:
        case script_step::write_dump:
            return true;
    }
    return true;
}

// Counts a whole command or none of it. The steps go in order, so frames between them make room:
// press, two frames, release goes from 0 to 1, back to 0, then to 1. If a step is refused, the
// earlier ones are undone from the copy.
bool waiting_events::give(const script_command& c) {
    const waiting_events before = *this;
    for (script_step s : c.verb->steps) {
        if (!take(s, c)) {
            *this = before;
            return false;
        }
    }
    return true;
}

std::unique_ptr<script_source> script_source::from_lines(const script_language& language,
                                                         std::vector<std::string> lines,
                                                         std::string& error) {
    auto s = std::unique_ptr<script_source>(new script_source(language));
    waiting_events waiting;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Line numbers start at 1 and also count lines that hold no command. Failure is read from
        // `error`; an empty result without an error only means there is nothing to run on that
        // line.
        auto c = language.parse(lines[i], static_cast<int>(i + 1), error);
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

// Nothing is checked ahead here: a bad line is found by next() when it is reached, after the
// commands before it have been handed out. The stream is not owned and must outlive the source.
std::unique_ptr<script_source> script_source::from_stream(const script_language& language,
                                                          std::istream& in) {
    auto s = std::unique_ptr<script_source>(new script_source(language));
    s->stream_ = &in;
    return s;
}

std::unique_ptr<script_source> script_source::from_file(const script_language& language,
                                                        const std::string& path,
                                                        std::string& error) {
    if (path.find('\0') != std::string::npos) {
        error = "the script path holds a NUL byte";
        return nullptr;
    }
    const std::string shown = "'" + escaped(path) + "'";
    std::error_code ec;
    const auto kind = std::filesystem::status(utf8_path(path), ec).type();
    // Asked before the general error test below, which would otherwise swallow it in a vaguer
    // message.
    if (ec == std::errc::filename_too_long) {
        error = "the script path " + shown + " is too long";
        return nullptr;
    }
    if (kind == std::filesystem::file_type::not_found || ec) {
        error = "cannot read the script " + shown;
        return nullptr;
    }
    // The file is read twice, once to check it and once to run it, which a pipe would not allow.
    // The status above follows links, so a link to a regular file is accepted.
    if (kind != std::filesystem::file_type::regular) {
        error = "the script " + shown + " is not a regular file";
        return nullptr;
    }
    auto s = std::unique_ptr<script_source>(new script_source(language));
    s->file_.open(utf8_path(path), std::ios::binary);
    if (!s->file_) {
        error = "cannot read the script " + shown;
        return nullptr;
    }
    // Every line is checked before the first frame runs; then the file is read again from the
    // start as the run goes.
    std::string line;
    int number = 0;
    // Local to the checking pass, so the source's own count still starts from zero when the
    // commands are really read.
    waiting_events waiting;
    while (read_bounded_line(s->file_, line, max_script_line_bytes)) {
        const auto c = language.parse(line, ++number, error);
        if (!error.empty()) return nullptr;
        if (c && !waiting.give(*c)) {
            error = too_many_events(number);
            return nullptr;
        }
    }
    // The loop also ends when reading fails, and a script checked only in part must not start.
    if (s->file_.bad()) {
        error = "cannot read the script " + shown;
        return nullptr;
    }
    // Reading to the end leaves the stream in a failed state in which seekg does nothing, so the
    // state is cleared first.
    s->file_.clear();
    s->file_.seekg(0);
    s->stream_ = &s->file_;
    return s;
}

// False means either the end of the script or an error; only a non-empty `error` tells them apart.
// Commands from a list were checked when it was built, while those from a stream are parsed and
// counted here as they come.
bool script_source::next(script_command& out, std::string& error) {
    if (stream_ == nullptr) {
        if (at_ >= commands_.size()) return false;
        out = commands_[at_++];
        return true;
    }
    std::string line;
    while (read_bounded_line(*stream_, line, max_script_line_bytes)) {
        auto c = language_.parse(line, ++line_, error);
        if (!error.empty()) return false;
        if (!c) continue;
        // The only check of the waiting events for a plain stream; for a file it repeats the first
        // pass on what the file holds now.
        if (!waiting_.give(*c)) {
            error = too_many_events(line_);
            return false;
        }
        out = *c;
        return true;
    }
    return false;
}

// The dump stream is kept by reference and must outlive the player.
script_player::script_player(std::unique_ptr<script_source> source, std::ostream& dump_out,
                             bool flush_each, std::string dump_name)
    : source_(std::move(source)),
      dump_(dump_out),
      flush_each_(flush_each),
      dump_name_(std::move(dump_name)) {}

// True before the first command too, when there is no verb yet, so pump starts by fetching one. A
// `none` step ends the list early.
bool script_player::command_done() const {
    return command_.verb == nullptr || next_step_ >= command_.verb->steps.size() ||
           command_.verb->steps[next_step_] == script_step::none;
}

// True means the caller is to run one frame, false that the run is over: the script ended,
// something failed or the world ended. A command for 3 frames gives three true results, with
// frames_left_ going 2, 1, 0; only then are further steps carried out.
bool script_player::pump(world& w) {
    while (frames_left_ == 0) {
        if (command_done()) {
            if (!source_->next(command_, error_)) {
                // Status 2 marks a script that could not be read or understood, against 1 for
                // output that could not be written. At the plain end of the script the status is
                // left alone.
                if (!error_.empty()) error_status_ = 2;
                return false;
            }
            next_step_ = 0;
        }
        // The command's steps up to the next one that runs frames (a tap's release waits for the
        // two frames of its press).
        while (!command_done()) {
            // The index moves on before the step runs, so when its frames are used up the next
            // call resumes at the step after it.
            const script_step s = command_.verb->steps[next_step_++];
            if (!carry_out(w, s)) return false;
            if (s == script_step::run_frames || s == script_step::run_two_frames) break;
        }
        if (flush_each_) w.log().flush();
        // Checked before a frame is granted, so frames still asked for are dropped once the world
        // has ended.
        if (w.ended()) return false;
    }
    --frames_left_;
    return true;
}

// Input goes into the world's queue and waits there for frames. The frame steps run nothing
// themselves: they set frames_left_, which pump hands out one by one. False comes only from a
// screenshot or dump that could not be written, with the message and status already set.
bool script_player::carry_out(world& w, script_step s) {
    const script_command& c = command_;
    input& in = w.raw_input();
    switch (s) {
        case script_step::none:
            break;
        case script_step::pointer_down:
            in.push(input::event::down(c.x, c.y));
            break;
        case script_step::pointer_move:
            in.push(input::event::move(c.x, c.y));
            break;
        case script_step::pointer_up:
            in.push(input::event::up());
            break;
        case script_step::key_down:
            in.push(input::event::key_down(c.text));
            break;
        case script_step::key_up:
            in.push(input::event::key_up(c.text));
            break;
        case script_step::run_frames:
            frames_left_ = c.count;
            break;
        case script_step::run_two_frames:
            frames_left_ = 2;
            break;
        case script_step::save_shot:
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
        case script_step::write_dump:
            dump_ << w.dump_json() << '\n';
            // Flushed before the test, since a failed write may not show while the text is still
            // in the buffer.
            dump_.flush();
            if (!dump_) {
                error_ = "script line " + std::to_string(c.line) + ": cannot write " + dump_name_;
                error_status_ = 1;
                return false;
            }
            break;
        case script_step::post_record:
            // parse throws on malformed text and nothing here catches it, so the command's text
            // must already be valid JSON.
            w.post_async_event(nlohmann::json::parse(c.text));
            break;
        case script_step::suspend:
            w.suspend();
            break;
        case script_step::resume:
            w.resume();
            break;
    }
    return true;
}

}  // namespace blokkelo
