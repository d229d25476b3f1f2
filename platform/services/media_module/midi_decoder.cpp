// MIDI side of the media core: a Standard MIDI File played by a software synthesizer with
// a General MIDI sound font, as 44.1 kHz stereo S16. The length comes from the file's own
// events and tempo map; seeking starts the file again and renders up to the position.
#include "platform/services/media_module/midi_decoder.h"

#include "platform/services/media_module/midi_file.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace services {
namespace {

// Where Debian's General MIDI sound fonts are installed.
const char* const kSoundFonts[] = {"/usr/share/sounds/sf2/TimGM6mb.sf2",
                                   "/usr/share/sounds/sf2/default-GM.sf2",
                                   "/usr/share/sounds/sf2/FluidR3_GM.sf2"};
void quiet_synth() {
    static bool done = false;
    if (done) return;
    done = true;
    for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level)
        fluid_set_log_function(level, nullptr, nullptr);
}

}  // namespace

class MidiDecoder : public SoundDecoder {
  public:
    ~MidiDecoder() override { release(); }

    static std::unique_ptr<MidiDecoder> open(const std::string& path, MediaResult& r) {
        std::ifstream in(path, std::ios::binary);
        std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const int64_t length = midi_length_ms(data);
        if (length < 0) {
            r = {MediaError::Corrupt, "the MIDI file cannot be read"};
            return nullptr;
        }
        const char* font = nullptr;
        for (const char* f : kSoundFonts)
            if (std::ifstream(f).good()) {
                font = f;
                break;
            }
        if (!font) {
            r = {MediaError::UnknownCodec, "no General MIDI sound font is installed"};
            return nullptr;
        }
        quiet_synth();
        std::unique_ptr<MidiDecoder> d(new MidiDecoder);
        d->data_ = std::move(data);
        d->length_ = length;
        d->settings_ = new_fluid_settings();
        fluid_settings_setnum(d->settings_, "synth.sample-rate", kAudioRate);
        fluid_settings_setint(d->settings_, "synth.threadsafe-api", 0);
        d->synth_ = new_fluid_synth(d->settings_);
        if (!d->synth_ || fluid_synth_sfload(d->synth_, font, 1) == FLUID_FAILED || !d->seek_audio(0)) {
            r = {MediaError::Corrupt, "the MIDI file cannot be played"};
            return nullptr;
        }
        return d;
    }

    int64_t duration_ms() const override { return length_; }

    bool seek_audio(int64_t ms) override {
        if (player_) delete_fluid_player(player_);
        fluid_synth_system_reset(synth_);
        player_ = new_fluid_player(synth_);
        if (!player_ || fluid_player_add_mem(player_, data_.data(), data_.size()) != FLUID_OK ||
            fluid_player_play(player_) != FLUID_OK)
            return false;
        rendered_ = 0;
        // Render up to the position and drop it: the player is timed by the samples made.
        const int64_t skip = std::clamp<int64_t>(ms, 0, length_) * kAudioRate / 1000;
        std::vector<int16_t> scratch;
        while (rendered_ < skip) {
            scratch.clear();
            if (render(scratch, static_cast<size_t>(std::min<int64_t>(4096, skip - rendered_))) == 0) break;
        }
        return true;
    }

    size_t read_audio(std::vector<int16_t>& out, size_t max_frames) override {
        const int64_t total = length_ * kAudioRate / 1000;
        if (rendered_ >= total) return 0;
        return render(
            out, static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(max_frames), total - rendered_)));
    }

  private:
    MidiDecoder() = default;

    size_t render(std::vector<int16_t>& out, size_t frames) {
        if (frames == 0) return 0;
        const size_t base = out.size();
        out.resize(base + frames * kAudioChannels);
        int16_t* p = out.data() + base;
        if (fluid_synth_write_s16(synth_, static_cast<int>(frames), p, 0, 2, p, 1, 2) != FLUID_OK) {
            out.resize(base);
            return 0;
        }
        rendered_ += static_cast<int64_t>(frames);
        return frames;
    }

    void release() {
        if (player_) delete_fluid_player(player_);
        if (synth_) delete_fluid_synth(synth_);
        if (settings_) delete_fluid_settings(settings_);
        player_ = nullptr;
        synth_ = nullptr;
        settings_ = nullptr;
    }

    static constexpr int kAudioRate = MediaDecoder::kAudioRate;
    static constexpr int kAudioChannels = MediaDecoder::kAudioChannels;
    std::string data_;
    int64_t length_ = 0;
    int64_t rendered_ = 0;  // sample frames made since the last seek's start
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    fluid_player_t* player_ = nullptr;
};

bool is_midi_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char head[4] = {};
    in.read(head, 4);
    return in.gcount() == 4 && std::memcmp(head, "MThd", 4) == 0;
}

std::unique_ptr<MediaDecoder> open_midi_decoder(const std::string& path, MediaResult& result) {
    return MidiDecoder::open(path, result);
}

}  // namespace services
