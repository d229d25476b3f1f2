#include "platform/services/media_window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"
#include "platform/runtime/error.h"
#include "platform/services/media_module.h"
#include "platform/services/tests/media_fixtures.h"
#include "platform/services/tests/test_support.h"
#include "platform/services/tests/ui_fixture.h"

namespace services {
namespace {

class PlayerForm : public forms::Form {
  public:
    PlayerForm() : forms::Form("player") {}
    MediaWindow picture7{this, "picture7"};

  protected:
    void design() override {
        Move(0, 0, 9000, 7000);
        picture7.Move(300, 300, 3000, 2000);
    }
};

class MediaWindowTest : public testing::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        testing::write_wav(wav_, 1000);
        ASSERT_TRUE(testing::write_avi(avi_, 20, 64, 48, 10));
        form_ = &forms::form<PlayerForm>();
        form_->Show();
        MediaWindow& w = form_->picture7;
        w.PositionChange = [this](int32_t p) { positions_.push_back(p); };
        w.ModeChange = [this](std::string m) { modes_.push_back(m); };
        w.SizeChange = [this] { ++size_changes_; };
        pump();
    }
    // The colour of a pixel of the control on the screen, 0xRRGGBB.
    uint32_t pixel_in(MediaWindow& w, int x, int y) {
        pump();
        POINT p{x, y};
        ClientToScreen(w.window(), &p);
        user::invalidate_screen();
        user::compose_screen();
        gdi::Surface& s = user::screen_surface();
        s.flush();
        return s.row(p.y)[p.x] & 0xFFFFFF;
    }
    static bool near(uint32_t rgb, const uint8_t bgr[3]) {
        return std::abs(int((rgb >> 16) & 0xFF) - bgr[2]) < 8 &&
               std::abs(int((rgb >> 8) & 0xFF) - bgr[1]) < 8 && std::abs(int(rgb & 0xFF) - bgr[0]) < 8;
    }

    testing::TempDir dir_;
    std::string wav_ = dir_ / "chime.wav";
    std::string avi_ = dir_ / "comet.avi";
    PlayerForm* form_ = nullptr;
    std::vector<int32_t> positions_;
    std::vector<std::string> modes_;
    int size_changes_ = 0;
};

TEST_F(MediaWindowTest, SoundPlaysToItsEndOnTheVirtualClock) {
    MediaWindow& w = form_->picture7;
    w.MciFileName = wav_;
    EXPECT_EQ(w.MciFileName.get(), wav_);
    EXPECT_EQ(w.MciMode.get(), "stopped");
    EXPECT_NEAR(w.MciLength, 1000, 30);
    EXPECT_EQ(w.MciStart.get(), 0);
    EXPECT_EQ(w.MciEnd.get(), w.MciLength.get());
    w.MciCommand = "Play";
    EXPECT_EQ(w.MciMode.get(), "playing");
    advance(400);
    EXPECT_NEAR(w.MciPosition, 400, 2 * MediaWindow::kTickMs);
    w.MciCommand = "stop";  // keeps the position
    advance(200);
    const int32_t kept = w.MciPosition;
    EXPECT_NEAR(kept, 400, 2 * MediaWindow::kTickMs);
    w.MciCommand = "play";
    advance(1000);
    EXPECT_EQ(w.MciMode.get(), "stopped");
    ASSERT_FALSE(positions_.empty());
    EXPECT_GE(positions_.back(), w.MciLength.get());  // the end is reported
    EXPECT_NE(std::find(modes_.begin(), modes_.end(), "playing"), modes_.end());
    ASSERT_FALSE(modes_.empty());
    EXPECT_EQ(modes_.back(), "stopped");
    // From the start again.
    w.MciCommand = "play From 0";
    advance(100);
    EXPECT_LT(w.MciPosition, 300);
    w.MciCommand = "close";
    advance(100);
    EXPECT_EQ(w.MciFileName.get(), "");
}

TEST_F(MediaWindowTest, VideoFramesAreDrawnInTheWindowSizedToTheFilm) {
    MediaWindow& w = form_->picture7;
    w.MciFitWindow = true;
    w.MciFileName = avi_;
    const int tpp = forms::twips_per_pixel();
    EXPECT_EQ(w.Width.get(), float(66 * tpp));  // 64 pixels and a 1-pixel frame each side
    EXPECT_EQ(w.Height.get(), float(50 * tpp));
    w.set_property(19, MediaWindow::Value(true));
    EXPECT_TRUE(w.sized());
    w.MciCommand = "play";
    advance(520);
    uint8_t expect[3];
    testing::frame_colour(5, expect);
    EXPECT_TRUE(near(pixel_in(w, 20, 10), expect)) << std::hex << pixel_in(w, 20, 10);
    w.MciCommand = "stop";
    w.MciCopyFrame();
    std::vector<uint8_t> dib = user::clipboard_dib();
    ASSERT_GE(dib.size(), sizeof(BITMAPINFOHEADER));
    BITMAPINFOHEADER h;
    std::memcpy(&h, dib.data(), sizeof h);
    EXPECT_EQ(h.biWidth, 64);
    EXPECT_EQ(h.biHeight, 48);
    // The desktop's clipboard offers the frame to other programs as PNG and BMP.
    const auto& offered = display::headless().desktop_clipboard_formats();
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(offered[0].first, "image/png");
    EXPECT_EQ(offered[1].first, "image/bmp");
    EXPECT_EQ(offered[1].second.size(), 14 + dib.size());
}

TEST_F(MediaWindowTest, ThePlayBarRunsAlongTheBottomAndItsButtonPlaysAndStops) {
    MediaWindow& w = form_->picture7;
    const int tpp = forms::twips_per_pixel();
    w.MciFitWindow = true;
    w.MciFileName = avi_;
    w.set_property(19, MediaWindow::Value(true));
    EXPECT_EQ(w.Height.get(), float((48 + 2 + MediaWindow::kPlaybarPixels) * tpp));
    const int bar_y = 50 + 10;
    EXPECT_EQ(pixel_in(w, 40, bar_y + 8), 0xC0C0C0u);  // the bar's face
    std::vector<int16_t> presses;
    w.MouseDown = [&presses](int16_t b, int16_t, float, float) { presses.push_back(b); };
    w.mouse_down(1, 0, 10, bar_y);  // its button
    EXPECT_EQ(w.MciMode.get(), "playing");
    advance(200);
    w.mouse_down(1, 0, 10, bar_y);
    EXPECT_EQ(w.MciMode.get(), "stopped");
    w.mouse_down(1, 0, 25, bar_y);  // the track's start: back to the beginning
    EXPECT_LT(w.MciPosition, 200);
    EXPECT_TRUE(presses.empty());
    w.mouse_down(2, 0, 20, 20);  // the film itself: the control's own press
    EXPECT_EQ(presses, (std::vector<int16_t>{2}));
}

TEST_F(MediaWindowTest, TheEndIsReportedWithThePositionAtTheLength) {
    MediaWindow& w = form_->picture7;
    w.MciFileName = wav_;
    w.MciCommand = "play";
    advance(1500);
    ASSERT_FALSE(positions_.empty());
    EXPECT_EQ(positions_.back(), w.MciLength.get());
    EXPECT_EQ(w.MciPosition, w.MciLength);
}

// Time passes while a tick's handlers run (a slow or busy machine): a film that reaches its
// end then, after the tick's notifications went out, still reports it on the next tick, and
// the program hears of its end (the start film closes on it) rather than sleeping on its last
// frame.
TEST_F(MediaWindowTest, AnEndReachedWhileAHandlerRunsIsStillReported) {
    MediaWindow& w = form_->picture7;
    w.MciFileName = avi_;  // 20 frames at 10 a second
    const int32_t length = w.MciLength;
    ASSERT_GT(length, 0);
    bool slowed = false;
    w.PositionChange = [&](int32_t p) {
        positions_.push_back(p);
        if (!slowed && p < length && p > length - 3 * MediaWindow::kTickMs) {
            slowed = true;
            headless_->let_time_pass(length - p + 5);  // past the end while the handler runs
        }
    };
    w.MciCommand = "play";
    advance(length + 10 * MediaWindow::kTickMs);
    ASSERT_TRUE(slowed);
    EXPECT_EQ(w.MciMode.get(), "stopped");
    ASSERT_FALSE(modes_.empty());
    EXPECT_EQ(modes_.back(), "stopped");
    EXPECT_EQ(positions_.back(), length);
    EXPECT_EQ(user::next_timer_due_in(), -1);  // and then the timer rests
}

// A sound that plays unheard (no sound device on the virtual clock) and unseen changes
// nothing but its position until its end: its timer rests until then, so an idle program
// sleeps; the end is still reported. A repeating sound goes round without a tick. A play bar
// that shows the position is ticked again.
TEST_F(MediaWindowTest, AnUnseenSoundWakesTheProgramOnlyAtItsEnd) {
    MediaWindow& w = form_->picture7;
    w.MciFileName = wav_;  // 1 s
    const int32_t length = w.MciLength;
    advance(MediaWindow::kTickMs);
    w.MciCommand = "play";
    advance(MediaWindow::kTickMs);  // the mode change is delivered
    EXPECT_EQ(modes_.back(), "playing");
    EXPECT_GT(user::next_timer_due_in(), length - 4 * MediaWindow::kTickMs);
    advance(length);
    EXPECT_EQ(w.MciMode.get(), "stopped");
    ASSERT_FALSE(positions_.empty());
    EXPECT_EQ(positions_.back(), length);
    EXPECT_EQ(user::next_timer_due_in(), -1);

    w.MciRepeat = true;
    w.MciCommand = "play From 0";
    advance(5 * length / 2);
    EXPECT_EQ(w.MciMode.get(), "playing");
    EXPECT_NEAR(w.MciPosition, length / 2, MediaWindow::kTickMs);
    EXPECT_GT(user::next_timer_due_in(), 10 * length);

    w.set_shown_playbar(true);
    w.MciPosition = 0;
    w.MciCommand = "play";
    advance(MediaWindow::kTickMs);
    EXPECT_LE(user::next_timer_due_in(), MediaWindow::kTickMs);
}

TEST_F(MediaWindowTest, FullScreenPlayShowsAWindowOverTheScreenUntilAKey) {
    MediaWindow& w = form_->picture7;
    w.Visible = false;  // also while the control is hidden
    w.MciFileName = avi_;
    w.MciCommand = "play fullscreen";
    advance(300);
    ASSERT_NE(w.fullscreen_window(), nullptr);
    RECT r;
    GetWindowRect(w.fullscreen_window(), &r);
    EXPECT_EQ(r.right - r.left, user::screen().width);
    headless_->key(0x1B);
    advance(100);
    EXPECT_EQ(w.fullscreen_window(), nullptr);
    EXPECT_EQ(w.MciMode.get(), "stopped");
}

TEST_F(MediaWindowTest, BadFilesAndCommandsAreSkipped) {
    MediaWindow& w = form_->picture7;
    w.MciFileName = dir_ / "absent.avi";
    EXPECT_EQ(w.MciFileName.get(), "");
    w.MciCommand = "play";
    w.MciCommand = "dance wildly";
    advance(100);
    EXPECT_EQ(w.MciMode.get(), "not ready");
}

TEST_F(MediaWindowTest, WithoutTheDecoderModuleAFileIsNotPlayable) {
    MediaWindow& w = form_->picture7;
    set_media_module(load_media_module({dir_ / (std::string("nowhere/") + kMediaModuleFile)}));
    w.MciFileName = avi_;
    const std::string name = w.MciFileName.get();
    w.MciCommand = "play";
    advance(100);
    const std::string mode = w.MciMode.get();
    set_media_module(load_media_module(media_module_paths()));
    EXPECT_EQ(name, "");
    EXPECT_EQ(mode, "not ready");
    w.MciFileName = avi_;
    EXPECT_EQ(w.MciFileName.get(), avi_);
}

TEST_F(MediaWindowTest, MembersAreReachedByNameAndByNumber) {
    MediaWindow& w = form_->picture7;
    w.set_property(14, MediaWindow::Value(avi_));  // MciFileName
    EXPECT_EQ(std::get<std::string>(w.get_property("mcifilename")), avi_);
    // The aliases of the fitting switches are the same properties.
    w.set_property("MciAutoSizeMovie", MediaWindow::Value(false));
    EXPECT_FALSE(w.MciFitMovie);
    w.set_property(4, MediaWindow::Value(true));
    EXPECT_TRUE(std::get<bool>(w.get_property("MciFitMovie")));
    w.set_property("MciAutoSizeWindow", MediaWindow::Value(true));
    EXPECT_TRUE(std::get<bool>(w.get_property(5)));
    EXPECT_EQ(w.Width.get(), float(66 * forms::twips_per_pixel()));
    w.set_property("MciShowPlaybar", MediaWindow::Value(-1.0));
    EXPECT_TRUE(w.sized());
    w.set_property(24, MediaWindow::Value(std::string("500")));  // MciSpeed from text
    EXPECT_EQ(w.MciSpeed.get(), 500);
    EXPECT_NEAR(std::get<double>(w.get_property(15)), 2000, 50);  // MciLength
    w.set_property(6, MediaWindow::Value(std::string("play")));
    EXPECT_EQ(std::get<std::string>(w.get_property(17)), "playing");
    w.invoke("REFRESH");
    w.invoke(32);  // MciCopyFrame
    struct Bad {
        std::function<void()> call;
        int32_t error;
    } bad[] = {
        {[&] { w.set_property("MciLength", MediaWindow::Value(1.0)); }, 383},
        {[&] { w.get_property("MciWobble"); }, 438},
        {[&] { w.set_property(99, MediaWindow::Value(true)); }, 438},
        {[&] { w.invoke("MciMode"); }, 438},
    };
    for (const Bad& b : bad) {
        try {
            b.call();
            ADD_FAILURE() << "no error " << b.error;
        } catch (const rt::Error& e) {
            EXPECT_EQ(e.number(), b.error);
        }
    }
}

// The sample book's start film and a sound play to their ends through the window.
TEST_F(MediaWindowTest, SampleBookFilmAndSoundPlayToTheirEnds) {
    const std::string book = std::string(TOLVAR_BINARY_DIR) + "/samplebook/cd/tolvar99/";
    for (const std::string& file : {book + "movies/startupi.avi", book + "sounds/chant.wav"}) {
        if (!std::filesystem::exists(file)) GTEST_SKIP() << "the sample book is not built: " << file;
        MediaWindow& w = form_->picture7;
        w.MciFileName = file;
        ASSERT_EQ(w.MciFileName.get(), file);
        advance(MediaWindow::kTickMs);  // the opening's own notifications
        positions_.clear();
        modes_.clear();
        const int32_t length = w.MciLength;
        ASSERT_GT(length, 0) << file;
        w.MciCommand = "play From 0";
        advance(length + 4 * MediaWindow::kTickMs);
        EXPECT_EQ(w.MciMode.get(), "stopped") << file;
        ASSERT_FALSE(positions_.empty()) << file;
        EXPECT_GE(positions_.back(), length) << file;
        EXPECT_EQ(modes_, (std::vector<std::string>{"playing", "stopped"})) << file;
        w.MciCommand = "close";
    }
}

TEST_F(MediaWindowTest, MouseDownReachesTheCode) {
    MediaWindow& w = form_->picture7;
    std::vector<float> at;
    w.MouseDown = [&](int16_t button, int16_t, float x, float y) {
        EXPECT_EQ(button, forms::vbLeftButton);
        at = {x, y};
    };
    POINT p{10, 6};
    ClientToScreen(w.window(), &p);
    headless_->click(p.x, p.y);
    pump();
    ASSERT_EQ(at.size(), 2u);
    EXPECT_FLOAT_EQ(at[0], 10.0f * forms::twips_per_pixel());
}

}  // namespace
}  // namespace services
