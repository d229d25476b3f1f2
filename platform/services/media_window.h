// The media window control: one sound or video file played on command strings, with its
// video drawn into the control's window (or, for "play fullscreen", into a window over
// the whole screen), on a media player of this layer.
//
//   picture7.MciFileName = MovieDir + MediaFile;   // empty when it could not be opened
//   picture7.MciCommand = "play From 0";
//   if (picture7.MciMode == "playing") ...
//
// Positions are milliseconds. While it plays, a timer of the window layer advances the player every
// kTickMs (a sound heard by no one and shown nowhere only at its end): on the headless display its virtual
// clock drives the player (real durations, no sound device); on the SDL display real time does, with SDL
// sound (the device begins to open at the first "play", in the background; the medium waits at its position
// until the device is open, so that the first sound is heard whole, and plays on without it when the opening
// fails or takes longer than kLongestAudioWaitMs). Notifications (PositionChange, ModeChange, SizeChange)
// come from that timer, never from inside a property assignment; PositionChange comes as the position moves,
// and always with the position at the length when the medium stops at its end. A failing call is skipped: a
// bad command or file changes nothing and raises nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "platform/forms/control.h"
#include "platform/services/media.h"
#include "platform/user/user.h"

namespace services {

class MediaWindow : public forms::Control {
  public:
    static constexpr int kTickMs = 40;
    static constexpr uint32_t kLongestAudioWaitMs = 3000;
    // The longest a playing medium's timer rests between ticks.
    static constexpr int64_t kLongestRestMs = 60 * 60 * 1000;

    MediaWindow(forms::Form* form, std::string name, int16_t index = -1);
    ~MediaWindow() override;

    FORMS_PROPERTY(MediaWindow, std::string, MciFileName);
    FORMS_PROPERTY(MediaWindow, std::string, MciCommand);  // reads the last command sent
    FORMS_READONLY(MediaWindow, std::string, MciMode);
    FORMS_PROPERTY(MediaWindow, int32_t, MciPosition);
    FORMS_READONLY(MediaWindow, int32_t, MciLength);
    FORMS_READONLY(MediaWindow, int32_t, MciStart);
    FORMS_READONLY(MediaWindow, int32_t, MciEnd);
    FORMS_PROPERTY(MediaWindow, int16_t, MciSpeed);
    FORMS_PROPERTY(MediaWindow, bool, MciRepeat);
    // Opening a film sizes the window to the film plus a 1-pixel frame.
    FORMS_PROPERTY(MediaWindow, bool, MciFitWindow);
    // The film is drawn at the window's size (else at its own size, centred).
    FORMS_PROPERTY(MediaWindow, bool, MciFitMovie);
    // 19 (MciShowPlaybar): the window shows its 21-pixel play bar along the bottom (a
    // play/stop button and the position track); the film takes the area above it.
    static constexpr int kPlaybarPixels = 21;
    bool sized() const { return sized_; }
    void set_shown_playbar(bool on);

    // Late-bound access, as the code reaches the control: members by name (any case) or
    // by dispatch number (MciFileName 14, MciCommand 6, MciMode 17, MciPosition 20,
    // MciLength 15, MciStart 25, MciEnd 10, MciSpeed 24, MciRepeat 23, MciFitWindow or
    // MciAutoSizeWindow 5, MciFitMovie or MciAutoSizeMovie 4, MciShowPlaybar 19,
    // MciCopyFrame 32). An unknown member raises 438, a read-only one 383.
    using Value = std::variant<bool, double, std::string>;
    Value get_property(std::string_view name) const;
    Value get_property(int number) const;
    void set_property(std::string_view name, const Value& value);
    void set_property(int number, const Value& value);
    // Methods by name or number: Refresh, MciCopyFrame.
    void invoke(std::string_view name);
    void invoke(int number);

    // Puts the shown frame on the clipboard as a bitmap.
    void MciCopyFrame();

    forms::Event<int32_t> PositionChange;
    forms::Event<std::string> ModeChange;
    forms::Event<> SizeChange;

    // Advances the player to the clock and delivers its notifications (the timer calls
    // it; tests may too).
    void tick();
    MediaPlayer& player() { return *player_; }
    // The full-screen window while "play fullscreen" runs.
    HWND fullscreen_window() const { return fullscreen_; }

    void paint(HDC hdc) override;
    void reset() override;
    // A press on the play bar plays or stops (its button) or moves the position (its
    // track); elsewhere it is the control's MouseDown.
    void mouse_down(int16_t button, int16_t shift, int px, int py) override;

  private:
    int next_tick_in();
    // Nothing needs the timer but the medium's position: no frames, no play bar, no sound to
    // feed or sound device to wait for.
    bool unheard_and_unseen();
    void ensure_timer();
    void arm_timer(int wait);
    void stop_timer();
    void set_fullscreen(bool on);
    void fit_window();
    static void on_timer(HWND, UINT, UINT_PTR id, DWORD);
    static LRESULT fullscreen_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

    void open_audio_once();
    void start_audio_opening();
    void take_opened_audio();
    void paint_playbar(HDC hdc, int width, int top);
    int playbar_pixels() const;

    std::unique_ptr<AudioSink> audio_;  // opened from the first "play" on
    AudioOpening audio_opening_;
    bool audio_wanted_ = false;      // played while the screen was held: opened at a tick after
    uint32_t audio_wait_began_ = 0;  // tick count when the opening began
    std::unique_ptr<MediaPlayer> player_;
    UINT_PTR timer_ = 0;
    uint32_t due_ = 0;  // tick count of the timer's next tick
    HWND fullscreen_ = nullptr;
    uint64_t shown_serial_ = 0;
    bool fit_window_ = false;
    bool fit_movie_ = true;
    bool sized_ = false;
};

// Draws a video frame into a rectangle of a DC, stretched (nearest pixel).
void draw_frame(HDC hdc, const VideoFrame& frame, int x, int y, int width, int height);

}  // namespace services
