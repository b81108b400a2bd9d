// Writes synthesised samples as an Ogg Vorbis file: the last step of the music and the sounds.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <vorbis/vorbisenc.h>

namespace synth {

// A comment written into the file, such as {"TITLE", "..."}.
using ogg_tag = std::pair<std::string, std::string>;

// The encoder's state, set up for variable-bit-rate Vorbis and cleared again however the
// writing ends.
struct vorbis_encoder {
    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;

    vorbis_encoder(int channels, int rate, float quality) {
        vorbis_info_init(&info);
        if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) {
            vorbis_info_clear(&info);
            throw std::runtime_error("the Vorbis encoder refused its settings");
        }
        vorbis_comment_init(&comment);
        vorbis_analysis_init(&dsp, &info);
        vorbis_block_init(&dsp, &block);
        ogg_stream_init(&stream, 0x426c6b6f);  // fixed stream number: the same bytes every run
    }
    ~vorbis_encoder() {
        ogg_stream_clear(&stream);
        vorbis_block_clear(&block);
        vorbis_dsp_clear(&dsp);
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
    vorbis_encoder(const vorbis_encoder&) = delete;
    vorbis_encoder& operator=(const vorbis_encoder&) = delete;
};

inline void write_page(std::FILE* file, const ogg_page& page) {
    const auto header = static_cast<std::size_t>(page.header_len);
    const auto body = static_cast<std::size_t>(page.body_len);
    if (std::fwrite(page.header, 1, header, file) != header ||
        std::fwrite(page.body, 1, body, file) != body)
        throw std::runtime_error("could not write the sound file");
}

// Encodes one buffer a channel (all of one length) into an open file.
inline void encode(std::span<const std::span<const double>> channels, int rate, float quality,
                   const std::vector<ogg_tag>& tags, std::FILE* file) {
    if (channels.empty()) throw std::runtime_error("nothing to encode");
    const std::size_t length = channels[0].size();
    for (const auto& c : channels)
        if (c.size() != length) throw std::runtime_error("the channels differ in length");
    vorbis_encoder enc(static_cast<int>(channels.size()), rate, quality);
    for (const ogg_tag& t : tags)
        vorbis_comment_add_tag(&enc.comment, t.first.c_str(), t.second.c_str());

    ogg_packet header, header_comment, header_code;
    vorbis_analysis_headerout(&enc.dsp, &enc.comment, &header, &header_comment, &header_code);
    ogg_stream_packetin(&enc.stream, &header);
    ogg_stream_packetin(&enc.stream, &header_comment);
    ogg_stream_packetin(&enc.stream, &header_code);
    ogg_page page;
    while (ogg_stream_flush(&enc.stream, &page) != 0) write_page(file, page);

    // Hands the samples over a chunk at a time (an empty chunk marks the end) and writes every
    // page the encoder finishes, up to the last one.
    constexpr std::size_t chunk = 4096;
    std::size_t next = 0;
    bool done = false;
    while (!done) {
        const std::size_t count = std::min(chunk, length - next);
        if (count > 0) {
            float** buffer = vorbis_analysis_buffer(&enc.dsp, static_cast<int>(count));
            for (std::size_t c = 0; c < channels.size(); ++c)
                for (std::size_t i = 0; i < count; ++i)
                    buffer[c][i] = static_cast<float>(channels[c][next + i]);
            next += count;
        }
        vorbis_analysis_wrote(&enc.dsp, static_cast<int>(count));
        while (vorbis_analysis_blockout(&enc.dsp, &enc.block) == 1) {
            vorbis_analysis(&enc.block, nullptr);
            vorbis_bitrate_addblock(&enc.block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&enc.dsp, &packet) == 1) {
                ogg_stream_packetin(&enc.stream, &packet);
                while (ogg_stream_pageout(&enc.stream, &page) != 0) {
                    write_page(file, page);
                    if (ogg_page_eos(&page)) done = true;
                }
            }
        }
    }
}

// Writes the file; a file left half written by a failure is removed again.
inline void write_ogg(const char* path, std::span<const std::span<const double>> channels, int rate,
                      float quality, const std::vector<ogg_tag>& tags) {
    std::FILE* file = std::fopen(path, "wb");
    if (!file) throw std::runtime_error(std::string("cannot open ") + path + " for writing");
    try {
        encode(channels, rate, quality, tags, file);
    } catch (...) {
        std::fclose(file);
        std::remove(path);
        throw;
    }
    if (std::fclose(file) != 0) {
        std::remove(path);
        throw std::runtime_error(std::string("could not finish writing ") + path);
    }
}

}  // namespace synth
