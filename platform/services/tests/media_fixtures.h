// Small sound and video files made on the spot for the media tests and benchmarks: a PCM
// WAV written byte by byte, and an AVI of uncompressed frames (with or without a PCM
// sound track) written through libavformat.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

extern "C" {
#include <libavformat/avformat.h>
}

namespace services::testing {

inline void put_le(std::string& s, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A WAV of `ms` milliseconds of a 440 Hz tone; `format_tag` 1 is PCM, anything else makes
// a sound of an unknown codec.
inline void write_wav(const std::string& path, int ms, int rate = 22050, int channels = 1,
                      uint16_t format_tag = 1, int bits = 16) {
    const uint32_t frames = static_cast<uint32_t>(static_cast<int64_t>(rate) * ms / 1000);
    const int bytes = bits / 8;
    const uint32_t data_bytes = frames * channels * bytes;
    std::string s = "RIFF";
    put_le(s, 36 + data_bytes, 4);
    s += "WAVEfmt ";
    put_le(s, 16, 4);
    put_le(s, format_tag, 2);
    put_le(s, channels, 2);
    put_le(s, rate, 4);
    put_le(s, rate * channels * bytes, 4);
    put_le(s, channels * bytes, 2);
    put_le(s, bits, 2);
    s += "data";
    put_le(s, data_bytes, 4);
    for (uint32_t i = 0; i < frames; ++i) {
        auto v = static_cast<int16_t>(8000 * std::sin(2 * M_PI * 440.0 * i / rate));
        for (int c = 0; c < channels; ++c) {
            if (bits == 8)
                put_le(s, static_cast<uint8_t>((v >> 8) + 128), 1);  // unsigned 8-bit
            else
                put_le(s, static_cast<uint16_t>(v), 2);
        }
    }
    std::ofstream(path, std::ios::binary) << s;
}

// The colour (B, G, R) of frame `i` in the top half; the bottom half is its inverse.
inline void frame_colour(int i, uint8_t bgr[3]) {
    bgr[0] = static_cast<uint8_t>(i * 37);
    bgr[1] = static_cast<uint8_t>(255 - i * 11);
    bgr[2] = static_cast<uint8_t>(i * 5 + 40);
}

// An AVI of `frames` uncompressed BGR24 frames of width x height at `fps`, and with
// `with_sound` a mono PCM track as long as the film. True when written.
inline bool write_avi(const std::string& path, int frames, int width = 64, int height = 48, int fps = 10,
                      bool with_sound = false) {
    AVFormatContext* oc = nullptr;
    if (avformat_alloc_output_context2(&oc, nullptr, "avi", path.c_str()) < 0 || !oc) return false;
    AVStream* vs = avformat_new_stream(oc, nullptr);
    vs->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
    vs->codecpar->codec_id = AV_CODEC_ID_RAWVIDEO;
    vs->codecpar->format = AV_PIX_FMT_BGR24;
    vs->codecpar->width = width;
    vs->codecpar->height = height;
    vs->codecpar->bits_per_coded_sample = 24;
    vs->time_base = AVRational{1, fps};
    vs->avg_frame_rate = AVRational{fps, 1};
    AVStream* as = nullptr;
    const int rate = 22050;
    if (with_sound) {
        as = avformat_new_stream(oc, nullptr);
        as->codecpar->codec_type = AVMEDIA_TYPE_AUDIO;
        as->codecpar->codec_id = AV_CODEC_ID_PCM_S16LE;
        as->codecpar->sample_rate = rate;
        av_channel_layout_default(&as->codecpar->ch_layout, 1);
        as->codecpar->bits_per_coded_sample = 16;
        as->codecpar->block_align = 2;
        as->codecpar->bit_rate = rate * 16;
        as->time_base = AVRational{1, rate};
    }
    bool ok =
        avio_open(&oc->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0 && avformat_write_header(oc, nullptr) >= 0;
    const int row = width * 3;
    for (int i = 0; ok && i < frames; ++i) {
        AVPacket* pkt = av_packet_alloc();
        av_new_packet(pkt, row * height);
        uint8_t top[3];
        frame_colour(i, top);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                uint8_t* p = pkt->data + y * row + x * 3;
                for (int c = 0; c < 3; ++c)
                    p[c] = y < height / 2 ? top[c] : static_cast<uint8_t>(255 - top[c]);
            }
        }
        pkt->stream_index = vs->index;
        pkt->pts = pkt->dts = av_rescale_q(i, AVRational{1, fps}, vs->time_base);
        pkt->duration = av_rescale_q(1, AVRational{1, fps}, vs->time_base);
        pkt->flags |= AV_PKT_FLAG_KEY;
        ok = av_interleaved_write_frame(oc, pkt) >= 0;
        av_packet_free(&pkt);
        if (as && ok) {
            const int n = rate / fps;
            AVPacket* apkt = av_packet_alloc();
            av_new_packet(apkt, n * 2);
            for (int k = 0; k < n; ++k) {
                auto v = static_cast<int16_t>(6000 * std::sin(2 * M_PI * 330.0 * (i * n + k) / rate));
                std::memcpy(apkt->data + 2 * k, &v, 2);
            }
            apkt->stream_index = as->index;
            apkt->pts = apkt->dts =
                av_rescale_q(static_cast<int64_t>(i) * n, AVRational{1, rate}, as->time_base);
            apkt->duration = av_rescale_q(n, AVRational{1, rate}, as->time_base);
            apkt->flags |= AV_PKT_FLAG_KEY;
            ok = av_interleaved_write_frame(oc, apkt) >= 0;
            av_packet_free(&apkt);
        }
    }
    if (ok) ok = av_write_trailer(oc) >= 0;
    avio_closep(&oc->pb);
    avformat_free_context(oc);
    return ok;
}

}  // namespace services::testing
