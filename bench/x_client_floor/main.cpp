// The least an X program does to answer a key: a window of the screen's size that, at each
// key press, reads one line of parts "x y w h x y w h ..." from the file named on its command
// line (a pipe the benchmark writes before it presses the key), fills each part of its own
// pixels with a colour other than the last, sends the parts to the server and flushes, without
// waiting for the server. It sends as the viewer does: only the changed parts, its pixels in
// memory shared with the server (MIT-SHM) sent by XShmPutImage, or by XPutImage through the
// connection where the server cannot share memory. An empty line sends nothing: the key's
// delivery alone (the press and the release each wake the program). The benchmark times it
// as it times the viewer, in the same run.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    FILE* areas = std::fopen(argv[1], "r");
    Display* d = XOpenDisplay(nullptr);
    if (!areas || !d) return 1;
    int width = 800, height = 600;
    if (const char* s = std::getenv("TOLVAR_SCREEN")) std::sscanf(s, "%dx%d", &width, &height);
    const Window w =
        XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, unsigned(width), unsigned(height), 0, 0, 0xFFFFFF);
    XSelectInput(d, w, KeyPressMask | KeyReleaseMask | StructureNotifyMask);
    XMapWindow(d, w);
    const GC gc = XCreateGC(d, w, 0, nullptr);
    const size_t count = size_t(width) * size_t(height);
    std::vector<uint32_t> own;
    uint32_t* pixels = nullptr;
    XShmSegmentInfo segment{};
    XImage* image = nullptr;
    if (XShmQueryExtension(d)) {
        segment.shmid = shmget(IPC_PRIVATE, count * 4, IPC_CREAT | 0600);
        segment.shmaddr = segment.shmid < 0 ? reinterpret_cast<char*>(-1)
                                            : static_cast<char*>(shmat(segment.shmid, nullptr, 0));
        if (segment.shmaddr != reinterpret_cast<char*>(-1) && XShmAttach(d, &segment)) {
            XSync(d, False);
            image = XShmCreateImage(d, DefaultVisual(d, DefaultScreen(d)), 24, ZPixmap, segment.shmaddr,
                                    &segment, unsigned(width), unsigned(height));
            pixels = reinterpret_cast<uint32_t*>(segment.shmaddr);
        }
        if (segment.shmid >= 0) shmctl(segment.shmid, IPC_RMID, nullptr);
    }
    if (!image) {
        own.assign(count, 0xFFFFFF);
        pixels = own.data();
        image =
            XCreateImage(d, DefaultVisual(d, DefaultScreen(d)), 24, ZPixmap, 0,
                         reinterpret_cast<char*>(pixels), unsigned(width), unsigned(height), 32, width * 4);
    } else {
        std::fill(pixels, pixels + count, 0xFFFFFFu);
    }
    if (!image) return 1;
    const bool shared = own.empty();
    uint32_t colour = 0xFFFFFF;
    for (;;) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type == MapNotify) {
            XSetInputFocus(d, w, RevertToParent, CurrentTime);
            XFlush(d);
        }
        if (e.type != KeyPress) continue;
        char text[8];
        KeySym key = 0;
        XLookupString(&e.xkey, text, sizeof text, &key, nullptr);
        std::string line;
        for (int c; (c = std::fgetc(areas)) != '\n';) {
            if (c == EOF) return 0;
            line += char(c);
        }
        std::istringstream parts(line);
        colour ^= 0x3F3F3F;
        for (int x, y, cx, cy; parts >> x >> y >> cx >> cy;) {
            if (cx <= 0 || cy <= 0 || x < 0 || y < 0 || x + cx > width || y + cy > height) continue;
            for (int row = y; row < y + cy; ++row)
                for (int col = x; col < x + cx; ++col)
                    pixels[size_t(row) * size_t(width) + size_t(col)] = colour;
            if (shared)
                XShmPutImage(d, w, gc, image, x, y, x, y, unsigned(cx), unsigned(cy), False);
            else
                XPutImage(d, w, gc, image, x, y, x, y, unsigned(cx), unsigned(cy));
        }
        XFlush(d);
    }
}
