#include "platform/services/wav_decoder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace services {

namespace {

uint32_t le32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t le16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// Sounds larger than this go to the decoder module, which reads as it plays.
constexpr uint32_t kLargestData = 64u * 1024 * 1024;

class WavDecoder : public SoundDecoder {
  public:
    WavDecoder(std::vector<int16_t> samples, int channels, int rate)
        : samples_(std::move(samples)), channels_(channels), rate_(rate) {}

    int64_t duration_ms() const override { return static_cast<int64_t>(frames()) * 1000 / rate_; }

    bool seek_audio(int64_t ms) override {
        // The output frame at `ms`, so that positions fall on the same frames whatever the
        // recorded rate.
        out_frame_ = static_cast<uint64_t>(std::max<int64_t>(ms, 0)) * kAudioRate / 1000;
        return true;
    }

    // Linear interpolation between the recorded frames around each output frame's time.
    size_t read_audio(std::vector<int16_t>& out, size_t max_frames) override {
        const size_t n = frames();
        size_t given = 0;
        for (; given < max_frames; ++given, ++out_frame_) {
            const uint64_t scaled = out_frame_ * static_cast<uint64_t>(rate_);
            const size_t at = static_cast<size_t>(scaled / kAudioRate);
            if (at >= n) break;
            const int64_t part = static_cast<int64_t>(scaled % kAudioRate);
            const size_t next = std::min(at + 1, n - 1);
            for (int c = 0; c < kAudioChannels; ++c) {
                const int from = channels_ == 1 ? 0 : c;
                const int64_t a = sample(at, from), b = sample(next, from);
                out.push_back(static_cast<int16_t>(a + (b - a) * part / kAudioRate));
            }
        }
        return given;
    }

  private:
    size_t frames() const { return samples_.size() / static_cast<size_t>(channels_); }
    int64_t sample(size_t frame, int channel) const {
        return samples_[frame * static_cast<size_t>(channels_) + static_cast<size_t>(channel)];
    }

    std::vector<int16_t> samples_;  // interleaved, as recorded
    int channels_;
    int rate_;
    uint64_t out_frame_ = 0;  // the next 44.1 kHz frame to give
};

}  // namespace

std::unique_ptr<MediaDecoder> open_wav_decoder(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char head[12];
    if (!in.read(reinterpret_cast<char*>(head), sizeof head) || std::memcmp(head, "RIFF", 4) != 0 ||
        std::memcmp(head + 8, "WAVE", 4) != 0)
        return nullptr;
    int format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    bool have_format = false;
    // The chunks in file order: "fmt " must come before "data".
    for (;;) {
        unsigned char chunk[8];
        if (!in.read(reinterpret_cast<char*>(chunk), sizeof chunk)) return nullptr;
        const uint32_t size = le32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || size > 4096) return nullptr;
            std::vector<unsigned char> f(size);
            if (!in.read(reinterpret_cast<char*>(f.data()), size)) return nullptr;
            format = le16(f.data());
            channels = le16(f.data() + 2);
            rate = le32(f.data() + 4);
            bits = le16(f.data() + 14);
            have_format = true;
            if (size % 2) in.ignore(1);
            continue;
        }
        if (std::memcmp(chunk, "data", 4) != 0) {
            if (!in.ignore(static_cast<std::streamsize>(size) + (size % 2))) return nullptr;
            continue;
        }
        // Plain PCM only; anything else (compressed, 24-bit, more channels) is the module's.
        if (!have_format || format != 1 || (channels != 1 && channels != 2) || (bits != 8 && bits != 16) ||
            rate < 1000 || rate > 192000 || size > kLargestData)
            return nullptr;
        const size_t frame_bytes = static_cast<size_t>(channels) * static_cast<size_t>(bits / 8);
        std::vector<unsigned char> data(size);
        in.read(reinterpret_cast<char*>(data.data()), size);
        // A short last chunk plays what it holds.
        const size_t got = static_cast<size_t>(in.gcount()) / frame_bytes * frame_bytes;
        if (got == 0) return nullptr;
        std::vector<int16_t> samples(got / static_cast<size_t>(bits / 8));
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = bits == 16 ? static_cast<int16_t>(le16(data.data() + 2 * i))
                                    : static_cast<int16_t>((int(data[i]) - 128) * 256);
        return std::make_unique<WavDecoder>(std::move(samples), channels, static_cast<int>(rate));
    }
}

}  // namespace services
