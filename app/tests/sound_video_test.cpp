// Sound and video in the running program: the page sound with its play/pause button and
// progress bar, the movie loader at each movie size, the replay and Enlarge, the movie
// speed and size dialogs, the picture slide show, the documentary timers, the start
// video, leaving and regaining the focus, and the title screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/tests/viewer_fixture.h"
#include "chrome/chapter_form.h"
#include "chrome/chrome_state.h"
#include "media/intro.h"
#include "media/media_state.h"
#include "media/movie_dialogs.h"
#include "media/players.h"
#include "media/vidstart.h"
#include "platform/forms/screen.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/gdi.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/paths.h"
#include "platform/user/user.h"
#include "projects/projects_state.h"
#include "projects/slide_show.h"
#include "search/search_state.h"
#include "shell/command_channel.h"
#include "shell/message_box.h"
#include "shell/named_words.h"
#include "shell/shell_state.h"
#include "shell/topic_opener.h"
#include "viewer/media_display.h"
#include "viewer/viewer_state.h"
#include "windows/textarea.h"

using namespace viewer_test;

namespace {

class SoundVideo : public ViewerTest {
  protected:
    void start_on(forms::harness::ScreenSetup screen = {}) { start_book_on(screen); }
    void open(const std::string& title) { open_page(title); }
    // Opens a page with page sounds switched off: its sound waits for the play button.
    void open_silent(const std::string& title) {
        SoundOn = 0;
        open(title);
    }
    // The two-page project "tour.kvq" loaded for a looping presentation, as the slide show
    // window starts one; gives the project's path.
    std::string present_looping_tour() {
        const std::string list = "D:\\program\\tour.kvq";
        write_file((root_ / "program" / "tour.kvq").string(),
                   "[" + ProgramTitle +
                       "]\r\ntitle=Us\r\nname=Tour\r\ndescript=\r\nZoom Gallery: Sounding "
                       "Pictures00=One\r\nZoom Gallery: Three Pictures00=Two\r\n#\r\n");
        PendingProjectFile = list;
        slide_show().load();
        slide_show().request(ProjectRequest::load);
        ProjectMode = -1;
        LoopDocumentary = -1;
        return list;
    }
    float tpp() const { return static_cast<float>(TwipsPerPixel); }
    static chapter_form& m() { return chapter(); }
    // The sound bar at rest: the play face, the media timer off, no command running.
    void expect_sound_at_rest() {
        EXPECT_TRUE(face_is(false));
        EXPECT_FALSE(m().Timer3.Enabled);
        EXPECT_EQ(BusyFlag, 0);
    }
    bool face_is(bool pause) {
        return m().playpausebut.Picture.get() == (pause ? m().pause.Picture.get() : m().play.Picture.get());
    }
    // Collects the texts of the message boxes shown while `action` runs.
    template <class F>
    std::vector<std::string> messages(F&& action, int expected) {
        std::vector<std::string> texts;
        for (int i = 0; i < expected; ++i)
            p().on_modal("amsgbox", [&texts](forms::Form& f) {
                texts.push_back(static_cast<shell::amsgbox_form&>(f).Label1.Caption);
                f.unload();
            });
        action();
        return texts;
    }
    // Opens the film page and loads its film with the movie size given.
    void load_film(int16_t size, const std::string& title = "Zoom Gallery: Film of Orbits") {
        open(title);
        MovieSize = size;
        m().TOGGLE_PAGE_SOUND();
        p().pump();
    }
    // A short PCM sound file of `ms` milliseconds (a medium of that length, whatever its
    // name says).
    static void write_tone(const std::string& path, int ms) {
        const uint32_t rate = 8000, frames = rate * static_cast<uint32_t>(ms) / 1000, bytes = frames * 2;
        std::string h = "RIFF";
        auto u32 = [&h](uint32_t v) {
            for (int i = 0; i < 4; ++i) h += static_cast<char>((v >> (8 * i)) & 0xFF);
        };
        auto u16 = [&h](uint16_t v) {
            h += static_cast<char>(v & 0xFF);
            h += static_cast<char>(v >> 8);
        };
        u32(36 + bytes);
        h += "WAVEfmt ";
        u32(16);
        u16(1);
        u16(1);
        u32(rate);
        u32(rate * 2);
        u16(2);
        u16(16);
        h += "data";
        u32(bytes);
        h += std::string(bytes, '\0');
        std::ofstream(path, std::ios::binary) << h;
    }
};

}  // namespace

// ---- Page sounds --------------------------------------------------------------------------

TEST_F(SoundVideo, APageSoundPlaysPausesResumesAndRunsToItsEnd) {
    start_on();
    ASSERT_EQ(SoundOn, 1);  // page sounds are on by default: the sound starts with the page
    open("Zoom Gallery: Sounding Pictures");
    ASSERT_EQ(MediaFile, "beeps.wav");  // 700 ms
    services::MediaWindow& s = m().picture7a;
    EXPECT_EQ(s.MciFileName.get(), SoundDir + "beeps.wav");
    EXPECT_EQ(s.MciMode.get(), "playing");
    EXPECT_TRUE(face_is(true));
    EXPECT_TRUE(m().Timer3.Enabled);
    EXPECT_EQ(m().Timer3.Interval, 400);
    EXPECT_EQ(forms::Screen.MousePointer, forms::vbDefault);

    p().advance(400);
    const float half_bar = m().Shape2.Width;
    EXPECT_GT(half_bar, tpp());
    m().playpausebut_Click();  // pause
    EXPECT_EQ(s.MciMode.get(), "stopped");
    EXPECT_TRUE(face_is(false));
    EXPECT_FALSE(m().Timer3.Enabled);
    const int32_t kept = s.MciPosition;
    EXPECT_GT(kept, 0);
    p().advance(500);
    EXPECT_EQ(s.MciPosition, kept);

    m().playpausebut_Click();  // resume where it stopped
    EXPECT_EQ(s.MciMode.get(), "playing");
    EXPECT_GE(s.MciPosition, kept);
    p().advance(800);  // past the end: the timer stops it at its length
    EXPECT_EQ(s.MciMode.get(), "stopped");
    EXPECT_EQ(s.MciPosition, s.MciLength);
    EXPECT_TRUE(face_is(false));
    EXPECT_FALSE(m().Timer3.Enabled);
    EXPECT_GT(m().Shape2.Width, half_bar);
    EXPECT_FLOAT_EQ(m().vidbut2.Left, m().panel3d5.Width - m().vidbut2.Width + 10 * tpp());

    m().playpausebut_Click();  // a finished sound starts again from its start
    EXPECT_EQ(s.MciMode.get(), "playing");
    EXPECT_LT(s.MciPosition, s.MciLength / 2);
    EXPECT_FLOAT_EQ(m().Shape2.Width, tpp());
}

TEST_F(SoundVideo, AMidiPageSoundPlaysPausesResumesAndEnds) {
    start_on();
    open_silent("Zoom Gallery: Minuet for Instruments");
    ASSERT_EQ(MediaFile, "minuet.mid");
    services::MediaWindow& s = m().picture7a;
    // Sounds off: the page opens silent with the sound bar shown, and the play button starts it.
    EXPECT_TRUE(m().playpausebut.Visible);
    EXPECT_NE(s.MciMode.get(), "playing");
    expect_sound_at_rest();
    m().playpausebut_Click();
    EXPECT_EQ(s.MciFileName.get(), SoundDir + "minuet.mid");
    EXPECT_EQ(s.MciMode.get(), "playing");
    EXPECT_NEAR(s.MciLength, 2100, 50);  // eight notes, 1.8 s, and their release
    EXPECT_TRUE(face_is(true));
    p().advance(800);
    m().playpausebut_Click();
    EXPECT_EQ(s.MciMode.get(), "stopped");
    EXPECT_TRUE(face_is(false));
    const int32_t kept = s.MciPosition;
    m().playpausebut_Click();
    EXPECT_GE(s.MciPosition, kept);
    p().advance(2000);
    EXPECT_EQ(s.MciMode.get(), "stopped");
    EXPECT_EQ(s.MciPosition, s.MciLength);
    expect_sound_at_rest();
}

TEST_F(SoundVideo, AnUndecodableSoundEndsAtTheFirstTick) {
    start_on();
    write_file((root_ / "tolvar99" / "sounds" / "beeps.wav").string(), "RIFF-not-a-sound");
    open("Zoom Gallery: Sounding Pictures");  // its own start opens nothing
    EXPECT_EQ(m().picture7a.MciFileName.get(), "");
    p().advance(500);
    expect_sound_at_rest();
    m().playpausebut_Click();  // nor does the play button
    EXPECT_EQ(m().picture7a.MciFileName.get(), "");
    p().advance(500);
    expect_sound_at_rest();
}

TEST_F(SoundVideo, MissingAndUnsafeSoundsAreNotOpened) {
    start_on();
    open_silent("Zoom Gallery: Sounding Pictures");
    // Names that are missing, or that would reach outside the sound and program folders.
    for (const char* name : {"nosuch.wav", "..\\program\\intro.wav", "..\\..\\program\\intro.wav",
                             "D:\\program\\intro.wav", "\\program\\intro.wav", "*.wav", "intro?.wav"}) {
        MediaFile = name;
        m().picture7a.MciFileName = "";
        // The toggle does nothing but reset the pointer.
        const auto toggled = messages([] { m().TOGGLE_PAGE_SOUND(); }, 0);
        EXPECT_TRUE(toggled.empty()) << name;
        EXPECT_EQ(forms::Screen.MousePointer, forms::vbDefault) << name;
        // The player says so.
        const auto said = messages([] { PLAY_PAGE_SOUND(); }, 1);
        ASSERT_EQ(said.size(), 1u) << name;
        std::string text = said[0];  // the box breaks a long path into lines
        for (size_t at; (at = text.find("\r\n")) != std::string::npos;) text.erase(at, 2);
        EXPECT_EQ(text, "The sound file " + SoundDir + name + " was not located, and could not be loaded.");
        EXPECT_EQ(m().picture7a.MciFileName.get(), "") << name;
        EXPECT_FALSE(m().Timer3.Enabled) << name;
    }
    // A film name that steps out of the movie folder opens nothing either.
    MediaFile = "..\\..\\program\\startupi.avi";
    m().Label4.Caption = shell::word(MovieRequest::page_movie);
    EXPECT_EQ(m().picture7.MciFileName.get(), "");
    EXPECT_EQ(BusyFlag, 0);
}

TEST_F(SoundVideo, ASoundInTheProgramFolderPlaysFromThere) {
    start_on();
    open_silent("Zoom Gallery: Sounding Pictures");
    MediaFile = "intro.wav";
    m().TOGGLE_PAGE_SOUND();
    EXPECT_EQ(m().picture7a.MciFileName.get(), AppPath + "\\intro.wav");
    EXPECT_EQ(m().picture7a.MciMode.get(), "playing");
    m().TOGGLE_PAGE_SOUND();
    EXPECT_EQ(m().picture7a.MciMode.get(), "stopped");
}

// ---- The movie loader -------------------------------------------------------------------------

TEST_F(SoundVideo, AFilmLoadsAtEachMovieSizeOnTheFourPixelGrid) {
    start_on();
    struct Case {
        int16_t size;
        int width, height;  // pixels
    };
    const Case cases[] = {{0, 322, 263}, {1, 242, 203}, {2, 482, 383}, {3, 322, 263}, {-1, 322, 263}};
    for (const Case& c : cases) {
        load_film(c.size);
        services::MediaWindow& film = m().picture7;
        EXPECT_EQ(film.MciFileName.get(), MovieDir + "worlds.avi") << c.size;
        EXPECT_TRUE(film.Visible) << c.size;
        EXPECT_EQ(film.MciMode.get(), "stopped") << c.size;  // loaded, not played
        EXPECT_FLOAT_EQ(film.Width, c.width * tpp()) << c.size;
        EXPECT_FLOAT_EQ(film.Height, c.height * tpp()) << c.size;
        EXPECT_TRUE(film.sized()) << c.size;
        const int left_px = static_cast<int>(film.Left / tpp());
        EXPECT_EQ((left_px + 1) % 4, 0) << c.size << " left " << left_px;
        EXPECT_FLOAT_EQ(m().picbar.Left, film.Left) << c.size;
        EXPECT_FLOAT_EQ(m().picbar.Top, film.Top + film.Height - tpp()) << c.size;
        EXPECT_FLOAT_EQ(m().picbar.Width, film.Width) << c.size;
        EXPECT_FLOAT_EQ(m().shape1.Left, film.Left + 4 * tpp()) << c.size;
        EXPECT_TRUE(m().shape1.Visible) << c.size;
        EXPECT_EQ(m().Label4.Caption.get(), "") << c.size;
        EXPECT_EQ(BusyFlag, 0) << c.size;
        EXPECT_EQ(forms::Screen.MousePointer, forms::vbDefault) << c.size;
    }
    // A film of another width keeps its own size, in a window as wide as the picture
    // toolbar under it needs (the film is narrower).
    load_film(1, "Earth");
    EXPECT_EQ(m().picture7.MciFileName.get(), MovieDir + "orbit.avi");
    EXPECT_FLOAT_EQ(m().picture7.Width, float(viewer::picture_bar_pixels()) * tpp());
    EXPECT_FALSE(m().picture7.MciFitMovie);
    EXPECT_FLOAT_EQ(m().picture7.Height, (122 + 21) * tpp());
}

TEST_F(SoundVideo, EveryTrigLoadsTheFilmAndAnEmptyingWriteChangesNothing) {
    start_on();
    load_film(0);
    // The sender never emptied the channel: the next "trig" still loads.
    MovieSize = 1;
    m().Label4.Caption = shell::word(MovieRequest::page_movie);
    EXPECT_FLOAT_EQ(m().picture7.Width, 242 * tpp());
    BusyFlag = 0;
    m().Label4.Caption = "x";
    m().Label4.Caption = "";
    EXPECT_EQ(BusyFlag, 0);
    EXPECT_EQ(forms::Screen.MousePointer, forms::vbDefault);
    const std::string screen = shot("film_smaller");
    EXPECT_TRUE(std::filesystem::exists(screen));
}

TEST_F(SoundVideo, PvcReplaysAStoppedFilmAndEnlargeFillsTheScreen) {
    start_on();
    load_film(0);
    services::MediaWindow& film = m().picture7;
    shell::send_command(shell::Command::pause_media);
    EXPECT_EQ(film.MciMode.get(), "playing");
    EXPECT_EQ(m().Timer3.Interval, 800);
    EXPECT_EQ(forms::Screen.MousePointer, forms::vbDefault);
    shell::send_command(shell::Command::pause_media);  // a playing film goes on
    EXPECT_EQ(film.MciMode.get(), "playing");
    p().advance(3200);
    EXPECT_EQ(film.MciMode.get(), "stopped");
    EXPECT_EQ(film.MciPosition, film.MciLength);
    shell::send_command(shell::Command::pause_media);  // from its end: again from the start
    EXPECT_EQ(film.MciMode.get(), "playing");
    EXPECT_LT(film.MciPosition, 500);
    PLAY_PAGE_FILM_FULL_SCREEN();
    EXPECT_EQ(film.MciCommand.get(), "play fullscreen");
    p().advance(50);
    EXPECT_NE(film.fullscreen_window(), nullptr);
    film.MciCommand = "stop";
    p().pump();
}

TEST_F(SoundVideo, ThePlayBarOfTheMovieWindowPlaysAndStops) {
    start_on();
    load_film(0);
    services::MediaWindow& film = m().picture7;
    const int bottom = static_cast<int>(film.Height / tpp()) - 10;
    p().click("chapter.picture7", 10, bottom);
    EXPECT_EQ(film.MciMode.get(), "playing");
    p().advance(200);
    p().click("chapter.picture7", 10, bottom);
    EXPECT_EQ(film.MciMode.get(), "stopped");
}

// ---- Movie speed and size -------------------------------------------------------------------------

TEST_F(SoundVideo, TheSpeedDialogTakesTenToAThousandPercent) {
    start_on();
    load_film(0);
    struct Case {
        const char* text;
        int speed;  // the film's speed after OK, 0 when refused
    };
    const Case cases[] = {{"9", 0},        {"10", 100}, {"50.5", 500}, {"51.5", 520}, {" 75 ", 750},
                          {"1000", 10000}, {"1001", 0}, {"40000", 0},  {"", 0},       {"abc", 0}};
    for (const Case& c : cases) {
        m().picture7.MciSpeed = 1000;
        std::vector<std::string> said;
        bool stayed_open = false;
        p().on_modal("slowmo", [&](forms::Form& f) {
            auto& d = static_cast<slowmo_form&>(f);
            if (c.speed == 100) {
                p().advance(5);  // the reveal
                shot("speed_dialog");
            }
            d.Text1.Text = c.text;
            said = messages([&] { d.OK_click(); }, c.speed == 0 ? 1 : 0);
            stayed_open = d.loaded();
            if (stayed_open) d.Command2_Click();
        });
        SHOW_MOVIE_SPEED_DIALOG();
        if (c.speed == 0) {
            EXPECT_TRUE(stayed_open) << c.text;
            ASSERT_EQ(said.size(), 1u) << c.text;
            EXPECT_EQ(said[0], "Invalid percentage entered. Please insert a figure between 10 and 1000.");
            EXPECT_EQ(m().picture7.MciSpeed, 1000) << c.text;
        } else {
            EXPECT_FALSE(stayed_open) << c.text;
            EXPECT_EQ(m().picture7.MciSpeed, c.speed) << c.text;
            EXPECT_EQ(VideoSpeed, 1000) << c.text;  // not ticked: no speed for later films
        }
    }
}

TEST_F(SoundVideo, TheSpeedTypedWhilePlayingAppliesAtOnceAndTheTickKeepsIt) {
    start_on();
    load_film(0);
    m().picture7.MciCommand = "play";
    p().on_modal("slowmo", [](forms::Form& f) {
        auto& d = static_cast<slowmo_form&>(f);
        EXPECT_EQ(d.Text1.Text.get(), "100");
        EXPECT_FALSE(d.Check3D1.Value);
        d.Text1.Text = "50";
        EXPECT_EQ(chapter().picture7.MciSpeed, 500);
        d.Label3_Click();
        d.OK_click();
    });
    SHOW_MOVIE_SPEED_DIALOG();
    EXPECT_EQ(VideoSpeed, 500);
    load_film(0);  // the next film gets the speed
    EXPECT_EQ(m().picture7.MciSpeed, 500);
}

TEST_F(SoundVideo, TheSizeDialogReopensTheFilmAtTheChosenSize) {
    start_on();
    load_film(0);
    m().picture7.MciCommand = "play";
    p().advance(500);
    p().on_modal("vidsize", [this](forms::Form& f) {
        auto& d = static_cast<vidsize_form&>(f);
        p().advance(5);  // the reveal
        shot("size_dialog");
        EXPECT_EQ(d.Combo1.ListCount, 3);
        EXPECT_EQ(d.Combo1.ListIndex, 0);
        d.Combo1.ListIndex = 2;
        d.OK_click();
    });
    SET_MOVIE_SIZE();
    services::MediaWindow& film = m().picture7;
    EXPECT_EQ(MovieSize, 2);
    EXPECT_FLOAT_EQ(film.Width, 482 * tpp());
    EXPECT_FLOAT_EQ(film.Height, 383 * tpp());
    EXPECT_EQ(film.MciMode.get(), "stopped");
    EXPECT_EQ(film.MciPosition, 0);
    EXPECT_EQ((static_cast<int>(film.Left / tpp()) + 1) % 4, 0);
    EXPECT_FLOAT_EQ(m().shape1.Height, m().picbar.Height + film.Height - tpp());
    // Cancel changes nothing.
    p().on_modal("vidsize", [](forms::Form& f) { static_cast<vidsize_form&>(f).Command2_Click(); });
    SET_MOVIE_SIZE();
    EXPECT_EQ(MovieSize, 2);
    EXPECT_FLOAT_EQ(film.Width, 482 * tpp());
}

TEST_F(SoundVideo, MovieWindowLeftEdgesAlignToTheGrid) {
    struct Case {
        int pixels, aligned;
    };
    start_on();
    for (const Case c : {Case{103, 99}, Case{100, 99}, Case{104, 103}, Case{2, -1}})
        EXPECT_FLOAT_EQ(media::align_movie_left(c.pixels * tpp()), c.aligned * tpp()) << c.pixels;
}

// ---- Slide show and documentaries ---------------------------------------------------------------

TEST_F(SoundVideo, ASlideShowStartsEachPicturesSoundAndWaitsForIt) {
    start_on();
    open_silent("Zoom Gallery: Sounding Pictures");
    EXPECT_NE(m().picture7a.MciMode.get(), "playing");
    MediaIndex = 1;  // the keyboard with its 1.6 s scale
    MediaFile = "scale.wav";
    p().on_modal("slideshows", [this](forms::Form& f) {
        auto& d = static_cast<slideshows_form&>(f);
        EXPECT_EQ(d.Text1.Tag.get(), "");
        EXPECT_EQ(d.Check3D3.Tag.get(), "invisible");
        EXPECT_NE(d.Label4.Caption.get().find("a slide show"), std::string::npos);
        // The longer text fits its label, wrapped in the label's font.
        const int tpp = TwipsPerPixel;
        HDC dc = CreateCompatibleDC(nullptr);
        HFONT font = CreateFontA(gdi::font_height_for_points(8.25, tpp), 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0,
                                 "Arial");
        HGDIOBJ old = SelectObject(dc, font);
        RECT r{0, 0, int(d.Label4.Width / tpp), 0};
        DrawTextA(dc, d.Label4.Caption.get().c_str(), -1, &r, DT_CALCRECT | DT_WORDBREAK);
        SelectObject(dc, old);
        DeleteObject(font);
        DeleteDC(dc);
        EXPECT_LE(r.bottom, int(d.Label4.Height / tpp));
        EXPECT_LE(d.Label4.Top + d.Label4.Height, d.Text1.Top);
        p().advance(5);  // the reveal
        shot("slide_show_dialog");
        d.Text1.Text = "1";
        d.Command1_Click();
    });
    RUN_OR_STOP_SLIDE_SHOW();
    shot("slide_show");
    EXPECT_TRUE(m().Timer2.Enabled);
    EXPECT_EQ(m().Timer2.Interval, 1000);
    EXPECT_EQ(MediaIndex, 1);  // the first tick showed the current picture again
    // ... and, with sounds off, the slide show started its sound.
    EXPECT_EQ(m().picture7a.MciFileName.get(), SoundDir + "scale.wav");
    EXPECT_EQ(m().picture7a.MciMode.get(), "playing");
    EXPECT_TRUE(face_is(true));
    p().advance(1010);
    EXPECT_EQ(MediaIndex, 1);  // the sound still plays
    p().advance(1000);
    EXPECT_EQ(MediaIndex, 2);
    const auto halted = messages([] { RUN_OR_STOP_SLIDE_SHOW(); }, 1);
    ASSERT_EQ(halted.size(), 1u);
    EXPECT_EQ(halted[0], "Slide Show Halted by User!");
    EXPECT_FALSE(m().Timer2.Enabled);
}

TEST_F(SoundVideo, CancellingTheSlideShowDialogLeavesFiveSeconds) {
    start_on();
    open("Zoom Gallery: Sounding Pictures");
    StepDuration = 12000;
    p().on_modal("slideshows", [](forms::Form& f) { static_cast<slideshows_form&>(f).Command2_Click(); });
    RUN_OR_STOP_SLIDE_SHOW();
    EXPECT_EQ(StepDuration, 5000);
    EXPECT_FALSE(m().Timer2.Enabled);
}

TEST_F(SoundVideo, ADocumentaryWithoutAProjectGoesThroughTheChapter) {
    start_on();
    open("Zoom Gallery: Film of Orbits");
    StepDuration = 1000;
    TourRunning = 1;
    StepStartTick = static_cast<int32_t>(GetTickCount());
    LastTick = StepStartTick;
    m().Timer3.Interval = 40;
    m().Timer3.Enabled = true;
    m().TOGGLE_PAGE_SOUND();
    m().picture7.MciCommand = "play";
    p().advance(2000);
    EXPECT_EQ(PageTitle, "Zoom Gallery: Film of Orbits");  // the film still runs
    p().advance(1500);
    EXPECT_NE(PageTitle, "Zoom Gallery: Film of Orbits");  // its end moved on
    // The minuet page, and on: no page stalls the documentary.
    p().advance(6000);
    EXPECT_NE(PageTitle, "Zoom Gallery: Minuet for Instruments");
    int16_t escape = 27;
    m().Form_KeyPress(escape);
    EXPECT_EQ(TourRunning, 0);
}

TEST_F(SoundVideo, ADocumentaryOverAProjectLoopsAndEndsWithEscape) {
    start_on();
    ProjectFile = present_looping_tour();
    open("Zoom Gallery: Three Pictures");
    slide_show().found_list.ListIndex = 1;
    m().NEXT_DOCUMENTARY_STEP();  // at the last entry with looping on: entry 0
    EXPECT_EQ(slide_show().found_list.ListIndex, 0);
    LoopDocumentary = 0;
    slide_show().found_list.ListIndex = 1;
    m().NEXT_DOCUMENTARY_STEP();  // without looping: the presentation ends
    EXPECT_EQ(BusyFlag, 0);
    ProjectMode = 0;
    ProjectFile.clear();
}

TEST_F(SoundVideo, TimedPagesFillTheBarAndSurviveTheTicksWrap) {
    struct Case {
        int32_t start, now;
        int32_t elapsed;
    };
    for (const Case c : {Case{100, 350, 250}, Case{-10, 20, 30}, Case{2147483600, -2147483596, 100}})
        EXPECT_EQ(media::ticks_between(c.start, c.now), c.elapsed);
    start_on();
    open("Zoom Gallery: Three Pictures");
    MediaFile = "0";
    StepDuration = 1000;
    TourRunning = 1;
    StepStartTick = static_cast<int32_t>(GetTickCount());
    LastTick = StepStartTick;
    m().Timer3.Interval = 40;
    m().Timer3.Enabled = true;
    p().advance(500);
    const float full = m().panel3d5.Width - 6 * tpp();
    EXPECT_EQ(MediaIndex, 0);
    EXPECT_EQ(m().Timer3.Interval, 10);
    EXPECT_GT(m().Shape2.Width, 0.3f * full);
    EXPECT_LT(m().Shape2.Width, 0.7f * full);
    p().advance(600);  // one tick after the duration: the next picture
    EXPECT_EQ(MediaIndex, 1);
    StepDuration = 0;  // no division by it: the step comes within a tick or two
    for (int i = 0; i < 10 && MediaIndex == 1; ++i) p().advance(5);
    EXPECT_EQ(MediaIndex, 2);
    EXPECT_LE(m().Shape2.Width, full);
    TourRunning = 0;
    m().Timer3.Enabled = false;
}

// ---- The start video -------------------------------------------------------------------------------

TEST_F(SoundVideo, TheStartVideoEndsByItselfOrIsSkipped) {
    start_on();
    auto& v = media::vidstart();
    v.Show();
    p().advance(20);
    shot("start_video");
    EXPECT_EQ(v.picture7.MciMode.get(), "playing");
    EXPECT_TRUE(v.OK.Visible);
    EXPECT_TRUE(v.picture7.Visible);
    EXPECT_FLOAT_EQ(v.Width, 6000);  // a 398 x 373 picture at 15 twips a pixel
    EXPECT_FLOAT_EQ(v.Height, 5625);
    // A second on it still plays: the player's late report of its opening ends nothing.
    p().advance(1000);
    EXPECT_TRUE(v.loaded());
    EXPECT_EQ(v.picture7.MciMode.get(), "playing");
    EXPECT_GT(v.picture7.MciPosition, 500);
    p().advance(5300);
    EXPECT_EQ(forms::form_instance<media::vidstart_form>() == nullptr ||
                  !forms::form_instance<media::vidstart_form>()->loaded(),
              true);
    // Skipped: the player closes and the form goes at once.
    auto& again = media::vidstart();
    again.Show();
    p().advance(20);
    again.OK_click();
    EXPECT_FALSE(again.loaded());
}

// At the first start the video plays over the main window before its bars are built: the
// strips where the title and the chapter bar come are not painted white meanwhile, and the
// bars come up when the video ends.
TEST_F(SoundVideo, TheStartVideoPlaysOverAWindowWithoutWhiteStrips) {
    prepare();
    int white = -1;
    bool bars_shown = true;
    p().on_modal("vidstart", [&](forms::Form& f) {
        p().advance(100);
        shot("start_video_window");
        bars_shown = m().aheading.Visible || m().sound.Visible;
        // The main window's top 50 rows, left of the video window.
        const int left = int(m().Left / tpp()), top = int(m().Top / tpp());
        white = 0;
        const auto screen = p().screen();
        for (int y = top; y < top + 50; ++y)
            for (int x = left; x < left + 150; ++x)
                if (screen.at(x, y) == 0xFFFFFF) ++white;
        static_cast<media::vidstart_form&>(f).OK_click();
    });
    ASSERT_TRUE(start_and_show("noprint"));
    EXPECT_FALSE(bars_shown);
    EXPECT_EQ(white, 0);
    EXPECT_TRUE(m().aheading.Visible);
    EXPECT_TRUE(m().sound.Visible);
    EXPECT_TRUE(p().unanswered().empty());
}

TEST_F(SoundVideo, AStartVideoOfTwentyUnitsAndAMissingBackgroundNeverHang) {
    start_on();
    write_tone((root_ / "tolvar99" / "movies" / "startupi.avi").string(), 20);
    std::filesystem::remove(root_ / "program" / "vidback.bmp");
    auto& v = media::vidstart();
    v.Show();
    p().advance(20);
    EXPECT_FLOAT_EQ(v.Width, 2 * tpp());
    p().advance(200);
    EXPECT_FALSE(v.loaded());
}

// ---- Leaving and regaining the focus -------------------------------------------------------------

TEST_F(SoundVideo, LeavingStopsThePlayersAndComingBackRestartsTheContentsMusic) {
    start_on();
    load_film(0);
    m().picture7.MciCommand = "play";
    p().advance(300);
    user::input_activate_app(false);
    p().pump();
    EXPECT_EQ(m().picture7.MciMode.get(), "stopped");
    EXPECT_EQ(m().picture7.MciPosition, 0);
    user::input_activate_app(true);
    p().pump();
    EXPECT_EQ(m().picture7.MciMode.get(), "stopped");  // not restarted

    // A page sound named in capitals stops too.
    open("Zoom Gallery: Sounding Pictures");
    MediaFile = "INTRO.WAV";
    m().picture7a.MciFileName = AppPath + "\\intro.wav";
    m().picture7a.MciCommand = "play";
    user::input_activate_app(false);
    p().pump();
    EXPECT_EQ(m().picture7a.MciMode.get(), "stopped");

    shell::send_command(shell::Command::contents);
    p().advance(20);
    BackgroundSound = 10;
    m().panel3d5.Visible = false;
    user::input_activate_app(true);
    p().pump();
    EXPECT_EQ(m().background.MciFileName.get(), AppPath + "\\rept1.wav");
    EXPECT_EQ(m().background.MciMode.get(), "playing");
}

TEST_F(SoundVideo, BackgroundMusicRepeatsExceptTheMenuSound) {
    start_on();
    struct Case {
        const char* file;
        bool repeats;
    };
    for (const Case c : {Case{"\\rept1.wav", true}, Case{"\\menu.wav", false}}) {
        services::MediaWindow& music = m().background;
        music.MciFileName = AppPath + c.file;
        music.MciCommand = "play";
        p().advance(static_cast<uint32_t>(music.MciLength) + 200);
        EXPECT_EQ(music.MciMode.get() == "playing", c.repeats) << c.file;
        music.MciCommand = "close";
    }
}

// The contents screen's music, heard by no one (no sound device) and shown nowhere, plays on
// over and over while the program sleeps between its ends: the loop wakes once at each end of
// the piece, where the music starts again, and not a tick later to report that start.
TEST_F(SoundVideo, TheContentsMusicWakesTheProgramOnceAtEachEnd) {
    start_on();
    services::MediaWindow& music = m().background;
    music.MciFileName = AppPath + "\\rept1.wav";
    music.MciCommand = "play";
    p().advance(1500);  // past the contents screen's idle timer, which stops at its first tick
    const int32_t length = music.MciLength;
    ASSERT_GT(length, 0);
    // Ten seconds of rest, from timer to timer as the loop sleeps: each wait is a wake.
    constexpr int kRestMs = 10000;
    int wakes = 0, passed = 0;
    for (int turns = 0; turns < 1000; ++turns) {
        const int next = user::next_timer_due_in();
        if (next < 0 || passed + next > kRestMs) break;
        p().advance(static_cast<uint32_t>(next));
        passed += next;
        if (next > 0) ++wakes;
    }
    EXPECT_LE(wakes, kRestMs / length + 1);
    // The music goes on: started again at each end.
    EXPECT_EQ(music.MciMode.get(), "playing");
    EXPECT_EQ(music.MciFileName.get(), AppPath + "\\rept1.wav");
}

// ---- The title screen -------------------------------------------------------------------------------

TEST_F(SoundVideo, TheTitleScreenTurnsItsGlobeInBothLayouts) {
    struct Case {
        forms::harness::ScreenSetup screen;
        int width, height, globe_x, globe_y;
    };
    const Case cases[] = {{{800, 600, 32, 15}, 800, 600, 232, 131}, {{640, 480, 32, 15}, 640, 480, 180, 106}};
    for (const Case& c : cases) {
        start_on(c.screen);
        BackgroundSound = 10;
        // The contents music from the program folder goes on under the title screen.
        ASSERT_EQ(m().background.MciFileName.get(), AppPath + "\\rept1.wav");
        OPEN_TITLE_SCREEN();
        EXPECT_EQ(m().background.MciFileName.get(), AppPath + "\\rept1.wav");
        EXPECT_EQ(m().background.MciMode.get(), "playing");
        intro().unload();
        forms::release<intro_form>();
        m().background.MciCommand = "close";
        OPEN_TITLE_SCREEN();
        intro_form& t = intro();
        ASSERT_TRUE(t.loaded());
        EXPECT_EQ(IntroChoice, 10);
        EXPECT_FALSE(m().Enabled);
        EXPECT_EQ(t.Width, c.width * tpp());
        EXPECT_EQ(t.Height, c.height * tpp());
        EXPECT_EQ(m().background.MciFileName.get(), AppPath + "\\intro.wav");
        EXPECT_EQ(m().background.MciMode.get(), "playing");
        p().advance(5);
        EXPECT_EQ(t.Timer1.Interval, 1000);
        EXPECT_EQ(GlobeFrame, 0);
        for (int frame = 1; frame <= 10; ++frame) {
            p().advance(1000);
            EXPECT_EQ(GlobeFrame, frame % 10);
        }
        // The frame is in the title picture as it is.
        const auto& title = t.Picbuf1.image();
        const auto& globe = t.PicBuf2.image();
        ASSERT_GT(globe.width(), 0);
        bool same = true;
        for (int y = 0; y < globe.height(); ++y)
            for (int x = 0; x < globe.width(); ++x)
                same = same && title.pixel_index(c.globe_x + x, c.globe_y + y) == globe.pixel_index(x, y);
        EXPECT_TRUE(same) << c.width;
        shot("title_" + std::to_string(c.width));
        t.ontop_click(4);
        EXPECT_EQ(IntroChoice, 3);
        EXPECT_EQ(IntroClosed, 1);
        EXPECT_TRUE(m().Enabled);
        forms::release<intro_form>();
    }
}

TEST_F(SoundVideo, TheTitleScreensHotAreasAndKeys) {
    start_on();
    OPEN_TITLE_SCREEN();
    intro().ontop_click(1);  // the hidden areas never react
    intro().ontop_click(3);
    EXPECT_TRUE(intro().loaded());
    intro().ontop_click(0);  // the start video over the whole screen
    EXPECT_EQ(intro().player.MciFileName.get(), MovieDir + "startupi.avi");
    EXPECT_EQ(intro().player.MciMode.get(), "playing");
    EXPECT_FALSE(intro().player.Visible);
    int16_t key = 'a';
    intro().Form_KeyPress(key);  // a key closes the video and keeps the screen
    EXPECT_TRUE(intro().loaded());
    EXPECT_EQ(intro().player.MciFileName.get(), "");
    m().panel3d5.Visible = false;
    intro().Form_KeyPress(key);  // no video open: the screen goes, IntroChoice 0
    EXPECT_EQ(IntroChoice, 0);
    EXPECT_EQ(IntroClosed, 1);
    forms::release<intro_form>();
    // A title picture that cannot be loaded: the screen never shows.
    std::filesystem::remove(root_ / "program" / "256fron8.bmp");
    std::filesystem::remove(root_ / "program" / "256front.bmp");
    IntroChoice = 7;
    OPEN_TITLE_SCREEN();
    EXPECT_EQ(IntroClosed, 0);
    EXPECT_EQ(IntroChoice, 7);
    EXPECT_TRUE(m().Enabled);
}

TEST_F(SoundVideo, APressOnTheFilmOpensTheMovieMenuOrStepsTheProject) {
    start_on();
    load_film(0);
    bool menu = false;
    p().while_menu_open([&menu] { menu = true; });
    ChapterMenuForSearch = -1;
    m().picture7_MouseDown(2, 0, 10 * tpp(), 10 * tpp());
    EXPECT_TRUE(menu);
    EXPECT_EQ(ChapterMenuForSearch, 0);

    // While a project is presented the press steps its list, wrapping when it loops.
    present_looping_tour();
    struct Case {
        int32_t from, to;
    };
    for (const Case c : {Case{0, 1}, Case{1, 0}}) {
        slide_show().found_list.ListIndex = c.from;
        m().picture7_MouseDown(1, 0, 10 * tpp(), 10 * tpp());
        EXPECT_EQ(slide_show().found_list.ListIndex, c.to) << c.from;
    }
    ProjectMode = 0;
}

// On a 256-colour display the main window takes the focus back whenever the text window is
// laid out while a film shows, so that the film's colours stay the ones in use.
TEST_F(SoundVideo, AtTwoHundredAndFiftySixColoursTheFilmKeepsTheMainWindowInFront) {
    for (int bits : {8, 32}) {
        SCOPED_TRACE(bits);
        start_on({800, 600, bits, 15});
        ASSERT_EQ(ColorCount == 256, bits == 8);
        load_film(1);
        ASSERT_TRUE(m().picture7.Visible);
        auto& ta = textarea();
        ta.SetFocus();
        p().pump();
        ASSERT_EQ(forms::Screen.ActiveForm.get(), &ta);
        ta.Text3.Text = std::string("resize");
        p().pump();
        EXPECT_EQ(forms::Screen.ActiveForm.get() == &m(), bits == 8);
    }
}

// A film smaller than the picture toolbar needs, at the normal size: its window is widened
// so that the toolbar under it shows GO, MORE and the picture counter.
TEST_F(SoundVideo, AFilmAtNormalSizeLeavesThePictureBarWhole) {
    start_on();
    open("Earth");  // its first element is the film "Earth's Orbit", 160 x 120
    p().advance(100);
    ASSERT_EQ(MovieSize, 0);
    ASSERT_TRUE(m().picture7.Visible);
    shot("earth_film");
    const int bar = int(m().picbar.Width / tpp());
    EXPECT_GE(bar, viewer::picture_bar_pixels());
    EXPECT_EQ(m().picture7.Width, m().picbar.Width);
    // The counter "1 of 2" is drawn beside the buttons: its white letters.
    int white = 0;
    const auto screen = p().screen();
    for (int x = 221; x < 260; ++x)
        for (int y = 2; y < 18; ++y) {
            const POINT at = p().screen_point(m().picbar, x, y);
            if (screen.at(at.x, at.y) == 0xFFFFFF) ++white;
        }
    EXPECT_GT(white, 10);
    // MORE opens the movie menu.
    bool menu = false;
    p().while_menu_open([&] { menu = true; });
    p().click("chapter.picbar", 6 * 31 + 12, 8);
    p().advance(20);
    EXPECT_TRUE(menu);
    EXPECT_TRUE(p().unanswered().empty());
}
