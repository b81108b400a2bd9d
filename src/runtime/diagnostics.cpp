// The diagnostics stream: a chosen sink, or a stream that discards what it is given.
#include "runtime/diagnostics.hpp"

#include <streambuf>

namespace blokkelo {

namespace {

class discard_buffer : public std::streambuf {
protected:
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

discard_buffer discard;
std::ostream discarding(&discard);
std::ostream* sink = nullptr;

}  // namespace

std::ostream& diagnostics() { return sink != nullptr ? *sink : discarding; }

void set_diagnostics(std::ostream* s) { sink = s; }

bool diagnostics_enabled() { return sink != nullptr; }

}  // namespace blokkelo
