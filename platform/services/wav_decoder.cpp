#include "platform/services/wav_decoder.h"

#include <SDL.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/runtime/path_internal.h"

namespace services {

namespace {

// Sounds larger than this go to the decoder module, which reads as it plays.
constexpr off_t kLargestFile = off_t{64} * 1024 * 1024;
// Recorded bytes handed to the rate change at a time.
constexpr Uint32 kChunkBytes = 16384;

bool is_wave_file(const std::string& path) {
    // Read with the system's own calls: a process's first C++ file stream sets up the
    // library's locales, which costs more than these twelve bytes.
    std::string head;
    return rt::detail::read_linux_file(path, head, 12) && head.size() == 12 &&
           head.compare(0, 4, "RIFF") == 0 && head.compare(8, 4, "WAVE") == 0;
}

class WavDecoder : public SoundDecoder {
  public:
    // Takes the samples SDL_LoadWAV_RW gave and the stream that converts them.
    WavDecoder(Uint8* samples, Uint32 length, const SDL_AudioSpec& spec, SDL_AudioStream* stream)
        : samples_(samples),
          frame_bytes_(static_cast<Uint32>(SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels)),
          length_(length / frame_bytes_ * frame_bytes_),
          rate_(spec.freq),
          silence_(spec.format == AUDIO_U8 ? 0x80 : 0),
          stream_(stream),
          left_(output_frames(length_ / frame_bytes_)) {}
    ~WavDecoder() override {
        SDL_FreeAudioStream(stream_);
        SDL_FreeWAV(samples_);
    }

    int64_t duration_ms() const override { return int64_t{length_ / frame_bytes_} * 1000 / rate_; }

    bool seek_audio(int64_t ms) override {
        const int64_t frame = std::clamp<int64_t>(ms, 0, duration_ms()) * rate_ / 1000;
        next_ = std::min(static_cast<Uint32>(frame) * frame_bytes_, length_);
        left_ = output_frames((length_ - next_) / frame_bytes_);
        SDL_AudioStreamClear(stream_);
        flushed_ = false;
        return true;
    }

    size_t read_audio(std::vector<int16_t>& out, size_t max_frames) override {
        max_frames = std::min<size_t>(max_frames, left_);
        const int want = static_cast<int>(max_frames * kAudioChannels * sizeof(int16_t));
        while (SDL_AudioStreamAvailable(stream_) < want && !flushed_) {
            if (next_ < length_) {
                const Uint32 n = std::min(kChunkBytes / frame_bytes_ * frame_bytes_, length_ - next_);
                if (SDL_AudioStreamPut(stream_, samples_ + next_, static_cast<int>(n)) != 0) break;
                next_ += n;
            } else {
                // The rate change holds back its last samples until more come: silence
                // after the end pushes them out, and the count of frames cuts it off again.
                const std::vector<Uint8> silence(kChunkBytes / frame_bytes_ * frame_bytes_, silence_);
                SDL_AudioStreamPut(stream_, silence.data(), static_cast<int>(silence.size()));
                SDL_AudioStreamFlush(stream_);
                flushed_ = true;
            }
        }
        const size_t old = out.size();
        out.resize(old + max_frames * kAudioChannels);
        const int got = std::max(SDL_AudioStreamGet(stream_, out.data() + old, want), 0);
        const size_t frames = static_cast<size_t>(got) / (kAudioChannels * sizeof(int16_t));
        out.resize(old + frames * kAudioChannels);
        left_ -= frames;
        return frames;
    }

  private:
    // The frames at 44.1 kHz that `recorded` frames at the recorded rate give.
    size_t output_frames(Uint32 recorded) const {
        return static_cast<size_t>(uint64_t{recorded} * kAudioRate / static_cast<uint64_t>(rate_));
    }

    Uint8* samples_;
    Uint32 frame_bytes_;
    Uint32 length_;  // whole frames only
    int rate_;
    Uint8 silence_;
    SDL_AudioStream* stream_;
    Uint32 next_ = 0;  // the next recorded byte to hand to the stream
    size_t left_;      // the frames still to give from the position on
    bool flushed_ = false;
};

}  // namespace

std::unique_ptr<MediaDecoder> open_wav_decoder(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kLargestFile ||
        !is_wave_file(path))
        return nullptr;
    SDL_AudioSpec spec{};
    Uint8* samples = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(SDL_RWFromFile(path.c_str(), "rb"), 1, &spec, &samples, &length)) return nullptr;
    const Uint32 frame_bytes = static_cast<Uint32>(SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels);
    SDL_AudioStream* stream =
        frame_bytes == 0 || spec.freq <= 0 || length < frame_bytes
            ? nullptr
            : SDL_NewAudioStream(spec.format, spec.channels, spec.freq, AUDIO_S16SYS,
                                 static_cast<Uint8>(MediaDecoder::kAudioChannels), MediaDecoder::kAudioRate);
    if (!stream) {
        SDL_FreeWAV(samples);
        return nullptr;
    }
    return std::make_unique<WavDecoder>(samples, length, spec, stream);
}

}  // namespace services
