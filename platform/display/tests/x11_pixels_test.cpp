// The screen's pixels sent to a real X server (an Xvfb of the test's own), with memory shared
// with the server and, on a server without that extension, through the connection: every
// frame shows as sent, also when the server is held up while frames come one after another
// (a frame must not overwrite shared memory the server has not read yet), and the end's look
// whether a held-up server answers does not wait on the frames it has not read. Without Xvfb
// the tests are skipped, except under CI.
#include "platform/display/x11_pixels.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/display/x11_lost.h"
#include "tests/support/xvfb_tools.h"

#define Window XWindow
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#undef Window

namespace {

using display::X11Pixels;

bool system_shares_memory() {
    const int id = shmget(IPC_PRIVATE, 4096, IPC_CREAT | 0600);
    if (id < 0) return false;
    shmctl(id, IPC_RMID, nullptr);
    return true;
}

constexpr int kWidth = 320, kHeight = 240;

struct Server {
    const char* name;
    std::vector<std::string> options;
    bool shares;
};

class X11PixelsTest : public ::testing::TestWithParam<Server> {
  protected:
    void SetUp() override {
        if (access("/usr/bin/Xvfb", X_OK) != 0) TOLVAR_MISSING("Xvfb is not installed");
        xvfb_ = std::make_unique<forms::harness::XvfbServer>("640x480x24", GetParam().options);
        ASSERT_TRUE(xvfb_->started());
        env_ = std::make_unique<forms::harness::ScopedEnv>(
            std::initializer_list<std::pair<const char*, const char*>>{{"DISPLAY", xvfb_->name().c_str()}});
        check_ = XOpenDisplay(nullptr);
        ASSERT_TRUE(check_);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window_ = SDL_CreateWindow("pixels", 0, 0, kWidth, kHeight, SDL_WINDOW_SHOWN | SDL_WINDOW_BORDERLESS);
        ASSERT_TRUE(window_);
        pixels_ = X11Pixels::make(window_, 0x000000);
        ASSERT_TRUE(pixels_);
        // The window as the server knows it: the root's child of its size.
        ASSERT_TRUE(forms::harness::wait_for([&] { return (x_window_ = find_window()) != 0; }, 5000));
        screen_.assign(size_t(kWidth) * kHeight, 0);
    }
    void TearDown() override {
        pixels_.reset();
        if (window_) SDL_DestroyWindow(window_);
        SDL_Quit();
        if (check_) XCloseDisplay(check_);
    }
    void fill(int x, int y, int w, int h, uint32_t colour) {
        for (int r = y; r < y + h; ++r)
            for (int c = x; c < x + w; ++c) screen_[size_t(r) * kWidth + size_t(c)] = colour;
    }
    void send(int x, int y, int w, int h) {
        pixels_->put_part(screen_.data(), kWidth * 4, kWidth, kHeight, x, y, x, y, w, h);
    }
    XWindow find_window() {
        XWindow root = 0, parent = 0, *children = nullptr, found = 0;
        unsigned count = 0;
        if (!XQueryTree(check_, DefaultRootWindow(check_), &root, &parent, &children, &count)) return 0;
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes a;
            if (XGetWindowAttributes(check_, children[i], &a) && a.width == kWidth && a.height == kHeight &&
                a.map_state == IsViewable)
                found = children[i];
        }
        if (children) XFree(children);
        return found;
    }
    uint32_t pixel(int x, int y) {
        XImage* img = XGetImage(check_, x_window_, x, y, 1, 1, AllPlanes, ZPixmap);
        if (!img) return 0xFFFFFFFFu;
        const uint32_t p = uint32_t(XGetPixel(img, 0, 0) & 0xFFFFFF);
        XDestroyImage(img);
        return p;
    }
    // The window's pixel once the server has drawn `expected` there, else after 3 s (the
    // program's requests come on a connection of their own, drawn in their own time).
    uint32_t shown(int x, int y, uint32_t expected) {
        uint32_t p = 0;
        forms::harness::wait_for([&] { return (p = pixel(x, y)) == expected; }, 3000);
        return p;
    }

    std::unique_ptr<forms::harness::XvfbServer> xvfb_;
    std::unique_ptr<forms::harness::ScopedEnv> env_;
    Display* check_ = nullptr;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<X11Pixels> pixels_;
    XWindow x_window_ = 0;
    std::vector<uint32_t> screen_;
};

TEST_P(X11PixelsTest, FramesShowAsSentAlsoWhileTheServerIsHeldUp) {
    // The first frame, then two frames of two parts each, the server up to date between them.
    fill(0, 0, kWidth, kHeight, 0x102030);
    pixels_->put_first(screen_.data(), kWidth * 4, kWidth, kHeight);
    EXPECT_EQ(shown(5, 5, 0x102030), 0x102030u);
    for (uint32_t colour : {0xAA0000u, 0x00BB00u}) {
        fill(0, 0, 40, 40, colour);
        fill(200, 100, 60, 30, colour ^ 0x0000FF);
        send(0, 0, 40, 40);
        send(200, 100, 60, 30);
        pixels_->flush();
        EXPECT_EQ(shown(10, 10, colour), colour);
        EXPECT_EQ(shown(210, 110, colour ^ 0x0000FF), colour ^ 0x0000FF);
    }
    // Where this machine gives no shared memory at all (a container without it), the frames
    // go through the connection on both servers.
    EXPECT_EQ(pixels_->shares_memory(), GetParam().shares && system_shares_memory());
    // Held up, the server reads nothing: of the frames sent meanwhile, each to a part of its
    // own, every one must show once it goes on.
    // A round trip on the program's connection (as an event coming in does) tells it the
    // server has read the shared memory: the first of these frames goes through it again.
    SDL_GetGlobalMouseState(nullptr, nullptr);
    ASSERT_EQ(kill(xvfb_->pid(), SIGSTOP), 0);
    const uint32_t colours[] = {0x111111, 0x222222, 0x333333};
    for (int i = 0; i < 3; ++i) {
        fill(60 * i, 160, 40, 40, colours[i]);
        send(60 * i, 160, 40, 40);
        pixels_->flush();
    }
    ASSERT_EQ(kill(xvfb_->pid(), SIGCONT), 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(shown(60 * i + 20, 180, colours[i]), colours[i]) << "frame " << i;
    SDL_GetGlobalMouseState(nullptr, nullptr);
    fill(0, 0, 40, 40, 0x445566);
    send(0, 0, 40, 40);
    pixels_->flush();
    EXPECT_EQ(shown(10, 10, 0x445566), 0x445566u);
}

// The end's look whether the server answers (answers_within) while the server is held up
// and a frame it has not read fills a good part of the connection, as a page sent just before
// it stopped does: the look gives up at its time (before, its request waited for room on the
// connection for as long as the server stayed stopped).
TEST_P(X11PixelsTest, AHeldUpServerIsGivenUpWithAFrameUnread) {
    SDL_GetGlobalMouseState(nullptr, nullptr);
    ASSERT_EQ(kill(xvfb_->pid(), SIGSTOP), 0);
    // 100 KiB through the connection (a first frame never goes through shared memory): half
    // of what a local connection holds, so the frame is taken whole, and more than a quarter,
    // beyond which the connection takes nothing more.
    fill(0, 0, 160, 160, 0x808080);
    pixels_->put_first(screen_.data(), kWidth * 4, kWidth, kHeight);
    std::atomic<bool> looked{false}, answered{false};
    std::thread look([&] {
        answered = display::answers_within(window_, 300);
        looked = true;
    });
    const bool in_time = forms::harness::wait_for([&] { return looked.load(); }, 3000);
    ASSERT_EQ(kill(xvfb_->pid(), SIGCONT), 0);
    look.join();
    EXPECT_TRUE(in_time) << "the look waited for the held-up server";
    EXPECT_FALSE(answered);
}

INSTANTIATE_TEST_SUITE_P(Servers, X11PixelsTest,
                         ::testing::Values(Server{"SharedMemory", {}, true},
                                           Server{"NoSharedMemory", {"-extension", "MIT-SHM"}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
