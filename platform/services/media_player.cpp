#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <limits>
#include <mutex>

#include "platform/runtime/error.h"
#include "platform/runtime/paths.h"
#include "platform/services/media.h"

namespace services {
namespace {

// Sound is fed this far ahead of the position.
constexpr int64_t kAudioLeadMs = 300;

// SDL counts the users of its audio system without a lock: devices open and close one at a
// time, whichever thread asks.
std::mutex& audio_system_lock() {
    static std::mutex m;
    return m;
}

class SdlAudioSink final : public AudioSink {
  public:
    explicit SdlAudioSink(SDL_AudioDeviceID dev) : dev_(dev) { SDL_PauseAudioDevice(dev_, 0); }
    ~SdlAudioSink() override {
        std::lock_guard lock(audio_system_lock());
        SDL_CloseAudioDevice(dev_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    void queue(const int16_t* samples, size_t frames) override {
        SDL_QueueAudio(dev_, samples,
                       static_cast<Uint32>(frames * MediaDecoder::kAudioChannels * sizeof(int16_t)));
    }
    size_t queued_frames() const override {
        return SDL_GetQueuedAudioSize(dev_) / (MediaDecoder::kAudioChannels * sizeof(int16_t));
    }
    void clear() override { SDL_ClearQueuedAudio(dev_); }

  private:
    SDL_AudioDeviceID dev_;
};

MediaResult error(MediaError e, std::string message) {
    MediaResult r;
    r.error = e;
    r.message = std::move(message);
    return r;
}

std::vector<std::string> words_of(std::string_view text) {
    std::vector<std::string> words;
    std::string w;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            if (!w.empty()) words.push_back(std::move(w));
            w.clear();
        } else {
            w += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    if (!w.empty()) words.push_back(std::move(w));
    return words;
}

bool parse_number(const std::string& s, int64_t& out) {
    if (s.empty() || s.size() > 12) return false;
    int64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    out = v;
    return true;
}

}  // namespace

std::unique_ptr<AudioSink> open_sdl_audio(std::string* why) {
    std::lock_guard lock(audio_system_lock());
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (why) *why = SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = MediaDecoder::kAudioRate;
    want.format = AUDIO_S16SYS;
    want.channels = MediaDecoder::kAudioChannels;
    want.samples = 2048;
    SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (dev == 0) {
        if (why) *why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return std::make_unique<SdlAudioSink>(dev);
}

void AudioOpening::start() {
    if (started_) return;
    started_ = true;
    opening_ = std::async(std::launch::async, [] {
        std::unique_ptr<AudioSink> sink = open_sdl_audio();
        SDL_TLSCleanup();  // SDL's error text of this thread, which SDL frees only on request
        return sink;
    });
}

bool AudioOpening::pending() const {
    return opening_.valid() && opening_.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

std::unique_ptr<AudioSink> AudioOpening::take() {
    if (!opening_.valid() || opening_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return nullptr;
    return opening_.get();
}

MediaClock real_time_clock() {
    return [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
}

std::string mode_name(MediaMode mode) {
    switch (mode) {
        case MediaMode::NotReady:
            return "not ready";
        case MediaMode::Open:
            return "open";
        case MediaMode::Stopped:
            return "stopped";
        case MediaMode::Playing:
            return "playing";
        case MediaMode::Paused:
            return "paused";
        case MediaMode::Seeking:
            return "seeking";
    }
    return "not ready";
}

MediaPlayer::MediaPlayer(MediaClock clock, AudioSink* audio) : clock_(std::move(clock)), audio_(audio) {}

MediaPlayer::~MediaPlayer() {
    if (audio_ && audio_next_ms_ >= 0) audio_->clear();
}

MediaResult MediaPlayer::open(std::string_view path) {
    close();
    if (path.empty()) return {};
    std::string linux_path;
    try {
        linux_path = rt::map_path(path);
    } catch (const rt::Error& e) {
        return error(MediaError::FileNotFound, e.description());
    }
    MediaResult r;
    decoder_ = MediaDecoder::open(linux_path, &r);
    if (!decoder_) return r;
    file_name_ = std::string(path);
    length_ = decoder_->duration_ms();
    base_position_ = 0;
    set_mode(MediaMode::Stopped);
    if (decoder_->has_video()) size_changed_ = true;
    return r;
}

void MediaPlayer::close() {
    if (!decoder_) return;
    if (audio_ && audio_next_ms_ >= 0) audio_->clear();
    audio_next_ms_ = -1;
    const bool had_video = decoder_->has_video();
    decoder_.reset();
    file_name_.clear();
    length_ = 0;
    base_position_ = 0;
    play_to_ = -1;
    frame_ = {};
    frame_for_position_ = -1;
    reported_position_ = -1;
    set_fullscreen(false);
    set_mode(MediaMode::NotReady);
    if (had_video) size_changed_ = true;
}

void MediaPlayer::set_audio(AudioSink* audio) {
    if (audio_ || !audio) return;
    audio_ = audio;
    end_audio_wait();
    update();
    if (mode_ != MediaMode::Playing || !decoder_->has_audio() || speed_ != 1000) return;
    const int64_t pos = clock_position();
    if (pos >= length_ || !decoder_->seek_audio(pos)) return;
    audio_next_ms_ = pos;
    feed_audio();
}

void MediaPlayer::await_audio() {
    if (audio_ || awaiting_audio_) return;
    base_position_ = clock_position();
    awaiting_audio_ = true;
}

void MediaPlayer::end_audio_wait() {
    if (!awaiting_audio_) return;
    awaiting_audio_ = false;
    base_clock_ = clock_();  // the medium runs on from where it waited
}

void MediaPlayer::set_mode(MediaMode m) {
    if (m != mode_) {
        mode_ = m;
        // Every change is announced, in order, even when several come between ticks.
        if (pending_modes_.empty() || pending_modes_.back() != m) pending_modes_.push_back(m);
    }
}

void MediaPlayer::set_fullscreen(bool on) {
    if (on != fullscreen_) {
        fullscreen_ = on;
        fullscreen_changed_ = true;
    }
}

int64_t MediaPlayer::clock_position() const {
    if (mode_ != MediaMode::Playing || awaiting_audio_) return base_position_;
    return base_position_ + (clock_() - base_clock_) * speed_ / 1000;
}

void MediaPlayer::begin_playing(int64_t from) {
    base_position_ = std::clamp<int64_t>(from, 0, length_);
    base_clock_ = clock_();
    set_mode(MediaMode::Playing);
    if (audio_ && audio_next_ms_ >= 0) audio_->clear();
    audio_next_ms_ = -1;
    if (audio_ && decoder_->has_audio() && speed_ == 1000 && decoder_->seek_audio(base_position_)) {
        audio_next_ms_ = base_position_;
        feed_audio();
    }
}

void MediaPlayer::halt(MediaMode m) {
    if (mode_ == MediaMode::Playing) base_position_ = std::clamp<int64_t>(clock_position(), 0, length_);
    if (audio_ && audio_next_ms_ >= 0) audio_->clear();
    audio_next_ms_ = -1;
    play_to_ = -1;
    set_fullscreen(false);
    set_mode(m);
}

void MediaPlayer::update() {
    if (mode_ != MediaMode::Playing) return;
    const int64_t stop_at = (play_to_ >= 0 && play_to_ < length_) ? play_to_ : length_;
    int64_t pos = clock_position();
    if (pos < stop_at) return;
    if (repeat_ && play_to_ < 0 && length_ > 0) {
        // Go round again from the start, keeping the time already past the end.
        const int64_t over = (pos - length_) % length_;
        begin_playing(over);
        return;
    }
    halt(MediaMode::Stopped);
    base_position_ = stop_at;
}

MediaMode MediaPlayer::mode() {
    update();
    return mode_;
}

int64_t MediaPlayer::position() {
    update();
    return std::clamp<int64_t>(clock_position(), 0, length_);
}

void MediaPlayer::set_position(int64_t ms) {
    if (!decoder_) return;
    if (mode_ == MediaMode::Playing || mode_ == MediaMode::Paused) halt(MediaMode::Stopped);
    base_position_ = std::clamp<int64_t>(ms, 0, length_);
}

void MediaPlayer::set_speed(int thousandths) {
    if (thousandths <= 0) return;
    if (mode_ == MediaMode::Playing) {
        const int64_t pos = clock_position();
        speed_ = thousandths;
        begin_playing(pos);
    } else {
        speed_ = thousandths;
    }
}

MediaResult MediaPlayer::command(std::string_view text) {
    const std::vector<std::string> w = words_of(text);
    if (w.empty()) return error(MediaError::BadCommand, "empty command");
    if (decoder_) last_command_ = std::string(text);
    const std::string& verb = w[0];
    if (verb == "close") {
        close();
        return {};
    }
    if (!decoder_) return error(MediaError::NotOpen, "no medium is open");
    if (verb == "play") {
        int64_t from = -1, to = -1;
        bool full = false, repeat = false;
        for (size_t i = 1; i < w.size(); ++i) {
            if ((w[i] == "from" || w[i] == "to") && i + 1 < w.size()) {
                int64_t v;
                if (!parse_number(w[i + 1], v))
                    return error(MediaError::BadCommand, "bad number in " + std::string(text));
                (w[i] == "from" ? from : to) = v;
                ++i;
            } else if (w[i] == "fullscreen") {
                full = true;
            } else if (w[i] == "repeat") {
                repeat = true;
            } else if (w[i] != "wait" && w[i] != "notify" && w[i] != "window") {
                return error(MediaError::BadCommand, "unknown word in " + std::string(text));
            }
        }
        update();
        const int64_t start_at =
            from >= 0 ? from : (mode_ == MediaMode::Playing ? clock_position() : base_position_);
        if (repeat) repeat_ = true;
        begin_playing(start_at);
        play_to_ = to;
        set_fullscreen(full);
        update();
        return {};
    }
    if (verb == "stop") {
        if (mode_ == MediaMode::Playing || mode_ == MediaMode::Paused) halt(MediaMode::Stopped);
        return {};
    }
    if (verb == "pause") {
        if (mode_ == MediaMode::Playing) {
            const bool full = fullscreen_;
            halt(MediaMode::Paused);
            set_fullscreen(full);
        }
        return {};
    }
    if (verb == "resume") {
        if (mode_ == MediaMode::Paused) begin_playing(base_position_);
        return {};
    }
    if (verb == "seek") {
        int64_t to = -1;
        if (w.size() == 3 && w[1] == "to") {
            if (w[2] == "start") {
                to = 0;
            } else if (w[2] == "end") {
                to = length_;
            } else if (!parse_number(w[2], to)) {
                return error(MediaError::BadCommand, "bad number in " + std::string(text));
            }
        } else if (w.size() != 1) {
            return error(MediaError::BadCommand, "unknown seek in " + std::string(text));
        }
        update();
        const int64_t target = to >= 0 ? to : position();
        set_position(target);
        return {};
    }
    return error(MediaError::BadCommand, "unknown command " + std::string(text));
}

bool MediaPlayer::has_video() const {
    return decoder_ && decoder_->has_video();
}
int MediaPlayer::video_width() const {
    return decoder_ ? decoder_->width() : 0;
}
int MediaPlayer::video_height() const {
    return decoder_ ? decoder_->height() : 0;
}

const VideoFrame* MediaPlayer::current_frame() {
    if (!has_video()) return nullptr;
    const int64_t pos = position();
    if (pos != frame_for_position_) {
        const int64_t shown = frame_.position_ms;
        if (decoder_->video_frame_at(pos, frame_)) {
            frame_for_position_ = pos;
            if (frame_.position_ms != shown) ++frame_serial_;
        }
    }
    return frame_.empty() ? nullptr : &frame_;
}

bool MediaPlayer::copy_frame(VideoFrame& out) {
    const VideoFrame* f = current_frame();
    if (!f) return false;
    out = *f;
    return true;
}

void MediaPlayer::feed_audio() {
    if (!audio_ || audio_next_ms_ < 0 || mode_ != MediaMode::Playing) return;
    const int64_t pos = clock_position();
    while (audio_next_ms_ < pos + kAudioLeadMs) {
        audio_buffer_.clear();
        const size_t got = decoder_->read_audio(audio_buffer_, 2048);
        if (got == 0) {
            audio_next_ms_ = -1;  // the sound has ended; the clock runs on to the end
            return;
        }
        audio_->queue(audio_buffer_.data(), got);
        audio_next_ms_ += static_cast<int64_t>(got) * 1000 / MediaDecoder::kAudioRate;
    }
}

int64_t MediaPlayer::ms_to_turn() {
    update();
    if (mode_ != MediaMode::Playing || awaiting_audio_) return -1;
    if (repeat_ && play_to_ < 0 && length_ > 0) return std::numeric_limits<int64_t>::max();
    const int64_t stop_at = (play_to_ >= 0 && play_to_ < length_) ? play_to_ : length_;
    const int64_t left = std::max<int64_t>(0, stop_at - clock_position());
    return (left * 1000 + speed_ - 1) / speed_;
}

bool MediaPlayer::notices_pending() {
    if (!pending_modes_.empty() || size_changed_ || fullscreen_changed_) return true;
    return decoder_ && mode() != MediaMode::Playing && position() != reported_position_;
}

void MediaPlayer::tick() {
    update();
    feed_audio();
    if (has_video()) current_frame();
    // Notifications last, so that a handler sees the player as it now is and may send
    // it commands (a handler's changes are reported on the next tick). The position is read
    // before the changes are taken: an end it reaches is among them.
    const int64_t pos = decoder_ ? position() : -1;
    const bool size = size_changed_, full = fullscreen_changed_;
    size_changed_ = fullscreen_changed_ = false;
    std::vector<MediaMode> modes;
    modes.swap(pending_modes_);
    const bool moved = decoder_ && pos != reported_position_;
    if (moved) reported_position_ = pos;
    if (size && on_size_change) on_size_change();
    if (full && on_fullscreen_change) on_fullscreen_change(fullscreen_);
    if (on_mode_change) {
        for (MediaMode m : modes) on_mode_change(mode_name(m));
    }
    if (moved && on_position_change) on_position_change(pos);
}

}  // namespace services
