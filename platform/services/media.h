// The media core behind the media window: one sound or video file decoded with the FFmpeg
// libraries, and a player that runs it on a clock and takes the window's command strings.
// The decoder lives in a module of its own (libplatform_media.so, see media_module.h),
// loaded when the first file is opened, so that start-up does not load the FFmpeg libraries.
//
// Positions and lengths are milliseconds from the start of the medium. Video frames come
// as 32-bit BGRA, top row first. Audio comes as interleaved signed 16-bit stereo at
// 44.1 kHz, ready for an SDL audio device.
#pragma once

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace services {

struct VideoFrame {
    int width = 0;
    int height = 0;
    int stride = 0;               // bytes per row (width * 4)
    std::vector<uint8_t> pixels;  // BGRA, top row first
    int64_t position_ms = -1;     // the frame's time in the medium
    bool empty() const { return pixels.empty(); }
};

enum class MediaError {
    None,
    FileNotFound,  // no such file
    NotMedia,      // the file is not a sound or video format the decoder knows
    UnknownCodec,  // the format is known but its streams' codecs are not
    Corrupt,       // the file's data cannot be decoded
    NotOpen,       // a command that needs an open medium without one
    BadCommand,    // a command string that is not understood
    NoDecoder,     // the decoder module (and the FFmpeg libraries) cannot be loaded
};

struct MediaResult {
    MediaError error = MediaError::None;
    std::string message;
    bool ok() const { return error == MediaError::None; }
    explicit operator bool() const { return ok(); }
};

class MediaDecoder {
  public:
    static constexpr int kAudioRate = 44100;
    static constexpr int kAudioChannels = 2;

    // Opens a file (a Linux path) and decodes its first frame to prove it; nothing and
    // the reason when it cannot be played. Loads the decoder module on first use.
    static std::unique_ptr<MediaDecoder> open(const std::string& path, MediaResult* result = nullptr);
    virtual ~MediaDecoder() = default;
    MediaDecoder(const MediaDecoder&) = delete;
    MediaDecoder& operator=(const MediaDecoder&) = delete;

    virtual int64_t duration_ms() const = 0;
    virtual bool has_video() const = 0;
    virtual bool has_audio() const = 0;
    virtual int width() const = 0;
    virtual int height() const = 0;

    // The frame shown at `ms`: the last frame whose time is at or before it (the first
    // frame before the first frame's time). Reading forward from the last call decodes on;
    // anything else seeks. False when the medium has no video or decoding fails.
    virtual bool video_frame_at(int64_t ms, VideoFrame& out) = 0;

    // Audio from `ms` on; read_audio appends up to `max_frames` sample frames (2 values
    // each) and returns how many, 0 at the end.
    virtual bool seek_audio(int64_t ms) = 0;
    virtual size_t read_audio(std::vector<int16_t>& out, size_t max_frames) = 0;

  protected:
    MediaDecoder() = default;
};

// A decoder of a medium that is sound only.
class SoundDecoder : public MediaDecoder {
  public:
    bool has_video() const override { return false; }
    bool has_audio() const override { return true; }
    int width() const override { return 0; }
    int height() const override { return 0; }
    bool video_frame_at(int64_t, VideoFrame&) override { return false; }
};

// Where a player's sound goes. The SDL device below, or nothing (a silent player).
class AudioSink {
  public:
    virtual ~AudioSink() = default;
    virtual void queue(const int16_t* samples, size_t frames) = 0;  // stereo frames
    virtual size_t queued_frames() const = 0;
    virtual void clear() = 0;
};

// The default SDL audio device at 44.1 kHz stereo S16, or nothing (with the reason) when
// no device can be opened. Safe to call from any thread: openings and closings of devices
// take turns.
std::unique_ptr<AudioSink> open_sdl_audio(std::string* why = nullptr);

// The SDL audio device opened on a thread of its own: starting the sound system can take a
// tenth of a second or more (longer still when no sound server answers), which the window
// that asks for it does not wait for. take() hands the device over once the opening has
// ended; the destructor waits for an opening still running.
class AudioOpening {
  public:
    // Begins the opening; later calls do nothing.
    void start();
    bool started() const { return started_; }
    // The device once it is open; nothing while the opening runs, when it failed, or
    // after it was taken.
    std::unique_ptr<AudioSink> take();
    // True while the opening runs (started, not yet ended).
    bool pending() const;

  private:
    bool started_ = false;
    std::future<std::unique_ptr<AudioSink>> opening_;
};

// A time source in milliseconds that only moves forward: real time for users, a virtual
// clock that tests advance.
using MediaClock = std::function<int64_t()>;
MediaClock real_time_clock();

enum class MediaMode { NotReady, Open, Stopped, Playing, Paused, Seeking };
// "not ready", "open", "stopped", "playing", "paused", "seeking".
std::string mode_name(MediaMode mode);

class MediaPlayer {
  public:
    explicit MediaPlayer(MediaClock clock, AudioSink* audio = nullptr);
    ~MediaPlayer();
    // Gives a silent player its sound device; a player keeps its first one. Given while the
    // player plays, the sound joins at the position the player has reached (the position
    // where it waits, after await_audio).
    void set_audio(AudioSink* audio);
    // While the sound device is still opening: a medium that plays stays at its position
    // until set_audio gives the device or end_audio_wait says it is not coming, so that its
    // sound is heard from where it was started. Commands work as usual meanwhile.
    void await_audio();
    void end_audio_wait();
    bool awaiting_audio() const { return awaiting_audio_; }

    // The file name: opening closes the open medium first; an empty name opens nothing.
    // `path` is the code's path (Windows-style or Linux); file_name() gives it back as
    // given, or empty when nothing could be opened.
    MediaResult open(std::string_view path);
    void close();
    const std::string& file_name() const { return file_name_; }

    // A command string, without regard to case: "play" [from N] [to N] [fullscreen]
    // [repeat], "stop" (keeps the position), "pause", "resume", "seek" [to N | start |
    // end], "close". Words the window ignores ("wait", "notify") are accepted.
    MediaResult command(std::string_view text);
    // The last command sent; empty until a medium was opened.
    const std::string& last_command() const { return last_command_; }

    MediaMode mode();
    std::string mode_text() { return mode_name(mode()); }
    int64_t position();
    // Moves to `ms` (kept between start and end); playing stops, as a seek does.
    void set_position(int64_t ms);
    int64_t length() const { return length_; }
    int64_t start() const { return 0; }
    int64_t end() const { return length_; }
    // Playback speed in thousandths (1000 = normal); 0 or less is refused. Sound plays
    // only at normal speed.
    int speed() const { return speed_; }
    void set_speed(int thousandths);
    bool repeat() const { return repeat_; }
    void set_repeat(bool on) { repeat_ = on; }
    // True while a "play fullscreen" runs.
    bool fullscreen() const { return fullscreen_; }

    bool has_video() const;
    int video_width() const;
    int video_height() const;
    // The frame for the window to draw at the current position (nothing without video).
    const VideoFrame* current_frame();
    // Changes whenever current_frame() shows another frame.
    uint64_t frame_serial() const { return frame_serial_; }
    // A copy of the shown frame (for the clipboard); false without one.
    bool copy_frame(VideoFrame& out);

    // Notifications, delivered from tick() on the message loop's thread.
    std::function<void(int64_t)> on_position_change;
    std::function<void(const std::string&)> on_mode_change;
    std::function<void()> on_size_change;
    std::function<void(bool)> on_fullscreen_change;

    // Advances the player to the clock: ends or repeats the medium at its end, feeds the
    // sound, decodes the frame to show, and delivers the notifications.
    void tick();
    // Milliseconds of the clock until the playing medium stops at its end (or where "play
    // ... to" stops it): before then nothing changes but its position, unless a command
    // comes. A medium that repeats without end never stops (the largest number); -1 when it
    // does not play, or waits for its sound device.
    int64_t ms_to_turn();
    // True while sound is fed to the device: it must be fed again before what was queued
    // has played.
    bool feeding_audio() const { return audio_ && audio_next_ms_ >= 0 && mode_ == MediaMode::Playing; }
    // True when the next tick has notifications to deliver (a mode, size or full-screen
    // change, or a position that moved while the medium did not play).
    bool notices_pending();

  private:
    void update();  // applies the clock (end of medium, repeat)
    int64_t clock_position() const;
    void begin_playing(int64_t from);
    void halt(MediaMode mode);
    void set_mode(MediaMode m);
    void set_fullscreen(bool on);
    void feed_audio();

    MediaClock clock_;
    AudioSink* audio_;
    std::unique_ptr<MediaDecoder> decoder_;
    std::string file_name_;
    std::string last_command_;
    MediaMode mode_ = MediaMode::NotReady;
    int64_t length_ = 0;
    int64_t base_position_ = 0;  // position when the clock was last taken
    int64_t base_clock_ = 0;
    int64_t play_to_ = -1;  // "play ... to N": where this play stops
    int speed_ = 1000;
    bool repeat_ = false;
    bool fullscreen_ = false;
    bool awaiting_audio_ = false;  // the position holds until the sound device comes
    int64_t audio_next_ms_ = -1;   // -1: audio not running
    std::vector<int16_t> audio_buffer_;
    VideoFrame frame_;
    uint64_t frame_serial_ = 0;
    int64_t frame_for_position_ = -1;
    // Queued notifications.
    std::vector<MediaMode> pending_modes_;
    bool size_changed_ = false;
    bool fullscreen_changed_ = false;
    int64_t reported_position_ = -1;
};

}  // namespace services
