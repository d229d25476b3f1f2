#include "platform/services/media.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/runtime/paths.h"
#include "platform/services/media_module.h"
#include "platform/services/media_module/midi_file.h"
#include "platform/services/tests/media_fixtures.h"
#include "platform/services/tests/test_support.h"
#include "platform/services/wav_decoder.h"

namespace services {
namespace {

using testing::EnvGuard;
using testing::TempDir;

// The top-half colour of a decoded frame, as B, G, R.
std::array<int, 3> top_colour(const VideoFrame& f) {
    const uint8_t* p = f.pixels.data() + (f.height / 4) * f.stride + (f.width / 2) * 4;
    return {p[0], p[1], p[2]};
}
std::array<int, 3> expected_top(int frame) {
    uint8_t bgr[3];
    testing::frame_colour(frame, bgr);
    return {bgr[0], bgr[1], bgr[2]};
}

// Reads the rest of the sound; returns the number of stereo frames.
size_t read_all_audio(MediaDecoder& d, std::vector<int16_t>& samples) {
    size_t total = 0, got;
    while ((got = d.read_audio(samples, 4096)) > 0) total += got;
    return total;
}

// A clock that tests move by hand.
struct VirtualClock {
    int64_t now = 1000;
    MediaClock clock() {
        return [this] { return now; };
    }
};

// Records what reaches the sound device.
struct RecordingSink : AudioSink {
    size_t frames = 0;
    size_t queued = 0;
    int clears = 0;
    void queue(const int16_t*, size_t n) override {
        frames += n;
        queued += n;
    }
    size_t queued_frames() const override { return queued; }
    void clear() override {
        ++clears;
        queued = 0;
    }
};

class MediaTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::write_wav(wav_, 1000);
        ASSERT_TRUE(testing::write_avi(avi_, 20, 64, 48, 10));
    }
    TempDir dir_;
    std::string wav_ = dir_ / "menu.wav";
    std::string avi_ = dir_ / "comet.avi";
};

TEST_F(MediaTest, DecodesSoundToStereo44100) {
    MediaResult r;
    auto d = MediaDecoder::open(wav_, &r);
    ASSERT_TRUE(d) << r.message;
    EXPECT_FALSE(d->has_video());
    EXPECT_TRUE(d->has_audio());
    EXPECT_EQ(d->duration_ms(), 1000);
    std::vector<int16_t> samples;
    size_t total = read_all_audio(*d, samples);
    EXPECT_NEAR(static_cast<double>(total), 44100.0, 100.0);
    EXPECT_EQ(samples.size(), total * 2);
    // Both channels carry the mono tone.
    int16_t peak = 0;
    for (size_t i = 0; i + 1 < samples.size(); i += 2) {
        EXPECT_EQ(samples[i], samples[i + 1]);
        peak = std::max(peak, samples[i]);
    }
    EXPECT_GT(peak, 7500);
    // From the middle on, half the sound is left.
    ASSERT_TRUE(d->seek_audio(500));
    samples.clear();
    EXPECT_NEAR(static_cast<double>(read_all_audio(*d, samples)), 22050.0, 1200.0);
}

TEST_F(MediaTest, DecodesVideoFramesAtPositionsForwardAndBack) {
    MediaResult r;
    auto d = MediaDecoder::open(avi_, &r);
    ASSERT_TRUE(d) << r.message;
    EXPECT_TRUE(d->has_video());
    EXPECT_EQ(d->width(), 64);
    EXPECT_EQ(d->height(), 48);
    EXPECT_EQ(d->duration_ms(), 2000);
    VideoFrame f;
    for (auto [ms, frame] : std::vector<std::pair<int64_t, int>>{
             {0, 0}, {99, 0}, {100, 1}, {450, 4}, {1950, 19}, {5000, 19}, {120, 1}, {0, 0}}) {
        ASSERT_TRUE(d->video_frame_at(ms, f)) << ms;
        EXPECT_EQ(f.width, 64);
        EXPECT_EQ(f.stride, 256);
        EXPECT_EQ(f.pixels.size(), 64u * 48 * 4);
        EXPECT_EQ(top_colour(f), expected_top(frame)) << "at " << ms;
        EXPECT_EQ(f.pixels[3], 255);  // opaque
    }
}

// Without the decoder module every medium but a plain PCM sound is refused with the
// reason, and the player keeps nothing open; a missing file is still reported as missing.
TEST_F(MediaTest, WithoutTheDecoderModuleOnlyPlainSoundsPlay) {
    const MediaModule missing = load_media_module({dir_ / (std::string("nowhere/") + kMediaModuleFile)});
    EXPECT_EQ(missing.open, nullptr);
    EXPECT_NE(missing.error.find("nowhere"), std::string::npos) << missing.error;
    const MediaModule not_a_module = load_media_module({wav_});
    EXPECT_EQ(not_a_module.open, nullptr);
    EXPECT_FALSE(not_a_module.error.empty());

    set_media_module(missing);
    const std::string compressed = dir_ / "compressed.wav";
    testing::write_wav(compressed, 500, 22050, 1, 2);  // ADPCM: the module's
    for (const std::string& path : {avi_, compressed}) {
        MediaResult r;
        EXPECT_FALSE(MediaDecoder::open(path, &r));
        EXPECT_EQ(r.error, MediaError::NoDecoder) << path;
        EXPECT_NE(r.message.find("nowhere"), std::string::npos) << r.message;
        VirtualClock vc;
        MediaPlayer p(vc.clock());
        EXPECT_EQ(p.open(path).error, MediaError::NoDecoder);
        EXPECT_EQ(p.file_name(), "");
        EXPECT_EQ(p.command("play").error, MediaError::NotOpen);
    }
    MediaResult r;
    EXPECT_TRUE(MediaDecoder::open(wav_, &r)) << r.message;
    EXPECT_FALSE(MediaDecoder::open(dir_ / "absent.wav", &r));
    EXPECT_EQ(r.error, MediaError::FileNotFound);

    // The module where the program looks for it (absolute names only) plays again.
    for (const std::string& path : media_module_paths()) EXPECT_EQ(path.front(), '/') << path;
    set_media_module(load_media_module(media_module_paths()));
    ASSERT_NE(media_module().open, nullptr) << media_module().error;
    EXPECT_TRUE(MediaDecoder::open(avi_, &r)) << r.message;
}

// Plain PCM sounds of every layout come out as the decoder module gives them: 44.1 kHz
// stereo, as long as the recording to the frame, the same samples but for rounding in the
// rate change (a mono sound at its level on both sides, 8-bit sounds as loud as 16-bit ones).
TEST_F(MediaTest, PlainSoundsDecodeWithoutTheModuleAsTheModuleDecodesThem) {
    const MediaModule module = load_media_module(media_module_paths());
    ASSERT_NE(module.open, nullptr) << module.error;
    struct Case {
        int rate, channels, ms, bits;
    };
    for (const Case c : {Case{22050, 1, 700, 16}, Case{44100, 2, 300, 16}, Case{11025, 2, 400, 16},
                         Case{48000, 1, 250, 16}, Case{22050, 1, 500, 8}, Case{8000, 2, 300, 8}}) {
        const std::string path = dir_ / ("pcm" + std::to_string(c.rate) + std::to_string(c.channels) + "_" +
                                         std::to_string(c.bits) + ".wav");
        testing::write_wav(path, c.ms, c.rate, c.channels, 1, c.bits);
        const std::string what = path;
        MediaResult r;
        std::unique_ptr<MediaDecoder> ours = open_wav_decoder(path);
        std::unique_ptr<MediaDecoder> theirs(module.open(path.c_str(), &r));
        ASSERT_TRUE(ours) << what;
        ASSERT_TRUE(theirs) << what << ": " << r.message;
        EXPECT_EQ(ours->duration_ms(), c.ms) << what;
        EXPECT_FALSE(ours->has_video());
        std::vector<int16_t> a, b;
        const size_t na = read_all_audio(*ours, a), nb = read_all_audio(*theirs, b);
        EXPECT_EQ(na, static_cast<size_t>(44100 * c.ms / 1000)) << what;
        EXPECT_NEAR(static_cast<double>(na), static_cast<double>(nb), 100.0) << what;
        // Away from the ends, where the rate change starts up, the two agree closely.
        int64_t worst = 0;
        for (size_t i = 4000; i + 4000 < std::min(a.size(), b.size()); ++i)
            worst = std::max<int64_t>(worst, std::abs(int64_t(a[i]) - int64_t(b[i])));
        EXPECT_LT(worst, 800) << what;
        // A seek to the middle leaves half.
        ASSERT_TRUE(ours->seek_audio(c.ms / 2));
        a.clear();
        EXPECT_NEAR(static_cast<double>(read_all_audio(*ours, a)), 44100.0 * c.ms / 2000, 50.0) << what;
    }
    // A data chunk cut short plays what it holds; a file with no sound in it is not taken.
    const std::string cut = dir_ / "cut.wav", none = dir_ / "none.wav";
    const std::string whole = testing::read_file(wav_);
    testing::write_file(cut, whole.substr(0, whole.size() / 2 + 1));
    testing::write_file(none, whole.substr(0, 44));
    auto d = open_wav_decoder(cut);
    ASSERT_TRUE(d);
    EXPECT_NEAR(static_cast<double>(d->duration_ms()), 500.0, 5.0);
    EXPECT_FALSE(open_wav_decoder(none));
    EXPECT_FALSE(open_wav_decoder(avi_));
}

TEST_F(MediaTest, BadFilesGiveClearErrors) {
    const std::string garbage = dir_ / "garbage.avi", empty = dir_ / "empty.wav", unknown = dir_ / "odd.wav",
                      truncated = dir_ / "cut.avi", text = dir_ / "notes.avi";
    std::string noise(20000, '\0');
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 7919 + 13) % 251);
    testing::write_file(garbage, noise);
    testing::write_file(empty, "");
    testing::write_wav(unknown, 500, 22050, 1, 0x7A7A);
    std::string avi = testing::read_file(avi_);
    testing::write_file(truncated, avi.substr(0, avi.find("movi") + 8));
    testing::write_file(text, "RIFF\x10\0\0\0AVI LIST garbage that is not a film");
    const std::vector<std::pair<std::string, std::vector<MediaError>>> cases = {
        {dir_ / "missing.avi", {MediaError::FileNotFound}},
        {garbage, {MediaError::NotMedia, MediaError::Corrupt}},
        {empty, {MediaError::NotMedia, MediaError::Corrupt}},
        {unknown, {MediaError::UnknownCodec}},
        {truncated, {MediaError::Corrupt}},
        {text, {MediaError::NotMedia, MediaError::Corrupt}},
    };
    for (const auto& [path, allowed] : cases) {
        MediaResult r;
        EXPECT_FALSE(MediaDecoder::open(path, &r)) << path;
        EXPECT_NE(std::find(allowed.begin(), allowed.end(), r.error), allowed.end())
            << path << ": " << static_cast<int>(r.error) << " " << r.message;
        EXPECT_FALSE(r.message.empty());
        // The player keeps nothing open and reads back an empty file name.
        VirtualClock vc;
        MediaPlayer p(vc.clock());
        EXPECT_FALSE(p.open(path).ok());
        EXPECT_EQ(p.file_name(), "");
        EXPECT_EQ(p.mode_text(), "not ready");
        EXPECT_EQ(p.command("play").error, MediaError::NotOpen);
    }
}

TEST_F(MediaTest, SoundPlaysToItsEndOnTheVirtualClock) {
    VirtualClock vc;
    RecordingSink sink;
    MediaPlayer p(vc.clock(), &sink);
    std::vector<std::string> modes;
    std::vector<int64_t> positions;
    p.on_mode_change = [&](const std::string& m) { modes.push_back(m); };
    p.on_position_change = [&](int64_t pos) { positions.push_back(pos); };
    ASSERT_TRUE(p.open(wav_).ok());
    EXPECT_EQ(p.file_name(), wav_);
    EXPECT_EQ(p.last_command(), "");
    EXPECT_EQ(p.length(), 1000);
    EXPECT_EQ(p.start(), 0);
    EXPECT_EQ(p.end(), 1000);
    EXPECT_FALSE(p.has_video());
    EXPECT_EQ(p.current_frame(), nullptr);
    p.tick();
    EXPECT_EQ(modes, std::vector<std::string>{"stopped"});

    ASSERT_TRUE(p.command("Play").ok());
    EXPECT_EQ(p.last_command(), "Play");
    EXPECT_EQ(p.mode_text(), "playing");
    EXPECT_GT(sink.frames, 0u);  // sound queued ahead
    vc.now += 400;
    p.tick();
    EXPECT_EQ(p.position(), 400);
    vc.now += 250;
    p.tick();
    ASSERT_TRUE(p.command("stop").ok());  // keeps the position
    EXPECT_EQ(p.mode_text(), "stopped");
    EXPECT_EQ(p.position(), 650);
    vc.now += 5000;
    EXPECT_EQ(p.position(), 650);
    ASSERT_TRUE(p.command("play").ok());  // resumes where it stopped
    vc.now += 1000;
    p.tick();
    EXPECT_EQ(p.mode_text(), "stopped");
    EXPECT_EQ(p.position(), 1000);
    EXPECT_EQ(modes, (std::vector<std::string>{"stopped", "playing", "stopped", "playing", "stopped"}));
    ASSERT_FALSE(positions.empty());
    EXPECT_GE(positions.back(), p.length());  // the end is announced
    EXPECT_GT(sink.frames, 44100u * 9 / 10);  // the whole sound went to the device
    EXPECT_GT(sink.clears, 0);
}

// A sound device that arrives while the player plays takes the sound from the position
// reached, so that the sound keeps to the position; a player that is not playing, or plays
// at another speed, sends nothing until it plays at normal speed.
TEST_F(MediaTest, ASoundDeviceGivenDuringPlayTakesTheSoundFromThePositionReached) {
    struct Case {
        const char* what;
        const char* command;
        int speed;
        int64_t given_at;    // ms after the command
        size_t least, most;  // stereo frames that reach the device by the end
    };
    const size_t lead = 300 * 44100 / 1000 + 2048;
    for (const Case& c : std::initializer_list<Case>{
             {"playing", "play", 1000, 400, 600 * 44100 / 1000 - 2048, 600 * 44100 / 1000 + 2048},
             {"playing from the start", "play", 1000, 0, 44100 - 2048, 44100 + 2048},
             {"paused", "pause", 1000, 400, 0, 0},
             {"at double speed", "play", 2000, 200, 0, 0},
         }) {
        SCOPED_TRACE(c.what);
        VirtualClock vc;
        RecordingSink sink;
        MediaPlayer p(vc.clock());
        ASSERT_TRUE(p.open(wav_).ok());
        p.set_speed(c.speed);
        ASSERT_TRUE(p.command("play").ok());
        if (std::string(c.command) != "play") {
            ASSERT_TRUE(p.command(c.command).ok());
        }
        vc.now += c.given_at;
        p.set_audio(&sink);
        EXPECT_LE(sink.frames, c.most == 0 ? 0 : lead);  // queued ahead only
        for (int i = 0; i < 30; ++i) {
            vc.now += 40;
            p.tick();
        }
        EXPECT_GE(sink.frames, c.least);
        EXPECT_LE(sink.frames, c.most);
    }
}

// While the sound device opens, a sound that was started waits at its start, so that the
// device gets it whole once it comes; when the device is not coming the sound runs on from
// where it waited. Pausing and stopping work as usual meanwhile.
TEST_F(MediaTest, ASoundWaitsForItsDeviceAndIsHeardWhole) {
    const size_t whole = 44100;  // the fixture's second of sound
    {
        VirtualClock vc;
        RecordingSink sink;
        MediaPlayer p(vc.clock());
        ASSERT_TRUE(p.open(wav_).ok());
        p.await_audio();
        ASSERT_TRUE(p.command("play").ok());
        for (int i = 0; i < 10; ++i) {
            vc.now += 40;
            p.tick();
        }
        EXPECT_EQ(p.mode(), MediaMode::Playing);
        EXPECT_EQ(p.position(), 0);
        p.set_audio(&sink);
        EXPECT_FALSE(p.awaiting_audio());
        for (int i = 0; i < 40; ++i) {
            vc.now += 40;
            p.tick();
        }
        EXPECT_EQ(p.mode(), MediaMode::Stopped);
        EXPECT_NEAR(static_cast<double>(sink.frames), static_cast<double>(whole), 100.0);
    }
    {
        VirtualClock vc;
        MediaPlayer p(vc.clock());
        ASSERT_TRUE(p.open(wav_).ok());
        ASSERT_TRUE(p.command("play from 200").ok());
        vc.now += 100;
        p.await_audio();  // joins a play already running: it holds where it is
        vc.now += 500;
        EXPECT_EQ(p.position(), 300);
        ASSERT_TRUE(p.command("pause").ok());
        ASSERT_TRUE(p.command("resume").ok());
        vc.now += 500;
        EXPECT_EQ(p.position(), 300);
        p.end_audio_wait();  // no device: the sound runs on, silent, from where it waited
        vc.now += 250;
        EXPECT_EQ(p.position(), 550);
        p.await_audio();
        EXPECT_TRUE(p.awaiting_audio());
        ASSERT_TRUE(p.command("stop").ok());
        EXPECT_EQ(p.mode(), MediaMode::Stopped);
    }
}

TEST_F(MediaTest, CommandsParseWithoutRegardToCase) {
    VirtualClock vc;
    MediaPlayer p(vc.clock());
    ASSERT_TRUE(p.open(wav_).ok());
    vc.now += 10;
    ASSERT_TRUE(p.command("PLAY from 300 to 500").ok());
    vc.now += 150;
    EXPECT_EQ(p.position(), 450);
    vc.now += 150;
    EXPECT_EQ(p.mode_text(), "stopped");
    EXPECT_EQ(p.position(), 500);
    ASSERT_TRUE(p.command("play From 0").ok());
    EXPECT_EQ(p.position(), 0);
    ASSERT_TRUE(p.command("Pause").ok());
    EXPECT_EQ(p.mode_text(), "paused");
    vc.now += 100;
    ASSERT_TRUE(p.command("resume").ok());
    vc.now += 100;
    EXPECT_EQ(p.position(), 100);
    ASSERT_TRUE(p.command("seek to 800").ok());
    EXPECT_EQ(p.mode_text(), "stopped");
    EXPECT_EQ(p.position(), 800);
    p.set_position(40);
    ASSERT_TRUE(p.command("seek").ok());
    EXPECT_EQ(p.position(), 40);
    ASSERT_TRUE(p.command("Seek To End").ok());
    EXPECT_EQ(p.position(), p.length());
    for (std::string bad : {"", "jump", "play from x", "play sideways", "seek to -5"}) {
        EXPECT_EQ(p.command(bad).error, MediaError::BadCommand) << bad;
    }
    ASSERT_TRUE(p.command("CLOSE").ok());
    EXPECT_EQ(p.file_name(), "");
    EXPECT_EQ(p.mode_text(), "not ready");
}

TEST_F(MediaTest, RepeatAndSpeed) {
    VirtualClock vc;
    MediaPlayer p(vc.clock());
    ASSERT_TRUE(p.open(wav_).ok());
    p.set_repeat(true);
    ASSERT_TRUE(p.command("play").ok());
    vc.now += 2300;
    p.tick();
    EXPECT_EQ(p.mode_text(), "playing");
    EXPECT_EQ(p.position(), 300);
    ASSERT_TRUE(p.command("stop").ok());
    p.set_repeat(false);
    p.set_speed(2000);  // twice as fast
    EXPECT_EQ(p.speed(), 2000);
    ASSERT_TRUE(p.command("play from 0").ok());
    vc.now += 200;
    EXPECT_EQ(p.position(), 400);
    p.set_speed(500);  // a change while playing goes on from where it is
    vc.now += 200;
    EXPECT_EQ(p.position(), 500);
    p.set_speed(0);
    EXPECT_EQ(p.speed(), 500);
}

TEST_F(MediaTest, VideoPlaysFramesAndReportsSizeAndFullScreen) {
    VirtualClock vc;
    MediaPlayer p(vc.clock());
    int size_changes = 0;
    std::vector<bool> fullscreen;
    p.on_size_change = [&] { ++size_changes; };
    p.on_fullscreen_change = [&](bool on) { fullscreen.push_back(on); };
    ASSERT_TRUE(p.open(avi_).ok());
    EXPECT_EQ(p.video_width(), 64);
    EXPECT_EQ(p.video_height(), 48);
    p.tick();
    EXPECT_EQ(size_changes, 1);
    ASSERT_NE(p.current_frame(), nullptr);
    EXPECT_EQ(top_colour(*p.current_frame()), expected_top(0));
    const uint64_t serial = p.frame_serial();

    ASSERT_TRUE(p.command("play fullscreen").ok());
    EXPECT_TRUE(p.fullscreen());
    vc.now += 730;
    p.tick();
    EXPECT_GT(p.frame_serial(), serial);
    EXPECT_EQ(top_colour(*p.current_frame()), expected_top(7));
    VideoFrame copy;
    ASSERT_TRUE(p.copy_frame(copy));
    EXPECT_EQ(copy.pixels, p.current_frame()->pixels);
    vc.now += 5000;
    p.tick();
    EXPECT_EQ(p.mode_text(), "stopped");
    EXPECT_FALSE(p.fullscreen());
    EXPECT_EQ(top_colour(*p.current_frame()), expected_top(19));
    EXPECT_EQ(fullscreen, (std::vector<bool>{true, false}));
    p.close();
    p.tick();
    EXPECT_EQ(size_changes, 2);
    EXPECT_FALSE(p.copy_frame(copy));
}

TEST_F(MediaTest, FilmWithSoundHasBothTracks) {
    const std::string film = dir_ / "volcano.avi";
    ASSERT_TRUE(testing::write_avi(film, 10, 32, 32, 5, true));
    MediaResult r;
    auto d = MediaDecoder::open(film, &r);
    ASSERT_TRUE(d) << r.message;
    EXPECT_TRUE(d->has_video());
    EXPECT_TRUE(d->has_audio());
    EXPECT_EQ(d->duration_ms(), 2000);
    std::vector<int16_t> samples;
    EXPECT_NEAR(static_cast<double>(read_all_audio(*d, samples)), 88200.0, 500.0);
}

TEST_F(MediaTest, WindowsStylePathsOpenThroughThePathMapper) {
    rt::set_drive('Q', dir_.path());
    VirtualClock vc;
    MediaPlayer p(vc.clock());
    EXPECT_TRUE(p.open("Q:\\MENU.WAV").ok());
    EXPECT_EQ(p.file_name(), "Q:\\MENU.WAV");  // read back as given
    rt::set_drive('Q', "");
}

TEST_F(MediaTest, SdlSoundDeviceTakesTheSound) {
    EnvGuard driver("SDL_AUDIODRIVER", "dummy");
    std::string why;
    auto sink = open_sdl_audio(&why);
    if (!sink) GTEST_SKIP() << "no SDL audio: " << why;
    MediaPlayer p(real_time_clock(), sink.get());
    ASSERT_TRUE(p.open(wav_).ok());
    ASSERT_TRUE(p.command("play").ok());
    p.tick();
    EXPECT_GT(sink->queued_frames(), 0u);
    p.command("stop");
    EXPECT_EQ(sink->queued_frames(), 0u);
}

// The device opened in the background reaches the player once the opening has ended, and
// is handed over once.
TEST_F(MediaTest, SdlSoundDeviceOpensInTheBackground) {
    EnvGuard driver("SDL_AUDIODRIVER", "dummy");
    if (!open_sdl_audio()) GTEST_SKIP() << "no SDL audio";
    AudioOpening opening;
    EXPECT_FALSE(opening.started());
    EXPECT_EQ(opening.take(), nullptr);
    opening.start();
    opening.start();
    EXPECT_TRUE(opening.started());
    std::unique_ptr<AudioSink> sink;
    for (int i = 0; i < 500 && !sink; ++i) {
        sink = opening.take();
        if (!sink) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(sink);
    EXPECT_EQ(opening.take(), nullptr);
    MediaPlayer p(real_time_clock());
    ASSERT_TRUE(p.open(wav_).ok());
    ASSERT_TRUE(p.command("play").ok());
    p.set_audio(sink.get());
    EXPECT_GT(sink->queued_frames(), 0u);
    p.command("stop");
}

}  // namespace
}  // namespace services

namespace services {
namespace {

// A format-0 MIDI file: one note of `quarters` quarter notes at 120 beats a minute (480
// ticks a quarter), then, when `tempo_change`, the same again at half the speed.
std::string midi_file(int quarters, bool tempo_change) {
    auto vlq = [](std::string& s, uint32_t v) {
        std::string bytes(1, static_cast<char>(v & 0x7F));
        while (v >>= 7) bytes.insert(bytes.begin(), static_cast<char>((v & 0x7F) | 0x80));
        s += bytes;
    };
    std::string t;
    auto note = [&](uint32_t ticks) {
        vlq(t, 0);
        t += "\x90\x3C\x64";
        vlq(t, ticks);
        t += "\x80\x3C";
        t += '\0';
    };
    note(480u * quarters);
    if (tempo_change) {
        vlq(t, 0);
        t += std::string("\xFF\x51\x03\x0F\x42\x40", 6);  // 1,000,000 microseconds a quarter
        note(480u * quarters);
    }
    vlq(t, 0);
    t += "\xFF\x2F";
    t += '\0';
    std::string f = std::string("MThd\0\0\0\x06\0\0\0\x01\x01\xE0", 14) + "MTrk";
    for (int i = 3; i >= 0; --i) f += static_cast<char>((t.size() >> (8 * i)) & 0xFF);
    return f + t;
}

TEST(Midi, LengthsFollowTheTempoMapAndDamagedFilesAreRefused) {
    struct Case {
        std::string data;
        int64_t ms;  // -1: refused
    };
    const std::string good = midi_file(2, false);
    const Case cases[] = {
        {good, 1000 + 300},                     // two quarters at 120 bpm and the release
        {midi_file(2, true), 3000 + 300},       // then two at 60 bpm
        {good.substr(0, good.size() - 6), -1},  // the track cut short
        {"MThd", -1},
        {"RIFF....WAVE", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(midi_length_ms(c.data), c.ms) << c.data.size();
}

TEST(Midi, AMidiFileIsSynthesizedAsSound) {
    TempDir dir;
    const std::string path = dir / "tune.mid";
    std::ofstream(path, std::ios::binary) << midi_file(2, false);
    MediaResult r;
    auto d = MediaDecoder::open(path, &r);
    ASSERT_TRUE(d) << r.message;
    EXPECT_FALSE(d->has_video());
    EXPECT_TRUE(d->has_audio());
    EXPECT_EQ(d->duration_ms(), 1300);
    std::vector<int16_t> samples;
    const size_t frames = read_all_audio(*d, samples);
    EXPECT_NEAR(static_cast<double>(frames), 1.3 * MediaDecoder::kAudioRate, 10);
    int peak = 0;
    for (int16_t s : samples) peak = std::max(peak, std::abs(int(s)));
    EXPECT_GT(peak, 500);  // a note sounds
    ASSERT_TRUE(d->seek_audio(1200));
    samples.clear();
    EXPECT_NEAR(static_cast<double>(read_all_audio(*d, samples)), 0.1 * MediaDecoder::kAudioRate, 10);
}

}  // namespace
}  // namespace services
