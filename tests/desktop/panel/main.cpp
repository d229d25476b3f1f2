// A desktop panel as small as the desktop tests need: a dock window across the foot of the
// screen that reserves its rows (_NET_WM_STRUT_PARTIAL), as the desktops' own panels do, so
// that the window manager takes them out of the work area (_NET_WORKAREA).
//
//   panel_standin HEIGHT READY-FILE
//
// It writes READY-FILE once the window manager's work area leaves its rows out, and runs until
// it is ended or its display goes.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>

#include "tests/support/whole_file.h"

namespace {

Display* dpy = nullptr;

// The window manager's work area of the first desktop: its height, or -1 while it has none.
long work_area_bottom() {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long bottom = -1;
    if (XGetWindowProperty(dpy, DefaultRootWindow(dpy), XInternAtom(dpy, "_NET_WORKAREA", False), 0, 4, False,
                           XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
        data && format == 32 && count == 4) {
        const long* area = reinterpret_cast<const long*>(data);
        bottom = area[1] + area[3];
    }
    if (data) XFree(data);
    return bottom;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    const int height = std::atoi(argv[1]);
    dpy = XOpenDisplay(nullptr);
    if (!dpy || height <= 0) return 1;
    const Window root = DefaultRootWindow(dpy);
    const int width = DisplayWidth(dpy, DefaultScreen(dpy)),
              screen_height = DisplayHeight(dpy, DefaultScreen(dpy));
    XSelectInput(dpy, root, PropertyChangeMask);
    // Dark blue-grey, unlike anything of the viewer's.
    const Window panel =
        XCreateSimpleWindow(dpy, root, 0, screen_height - height, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), 0, 0, 0x203050);
    const Atom dock = XInternAtom(dpy, "_NET_WM_WINDOW_TYPE_DOCK", False);
    XChangeProperty(dpy, panel, XInternAtom(dpy, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&dock), 1);
    // left, right, top, bottom; then the start and end of each along its edge.
    const long strut[12] = {0, 0, 0, height, 0, 0, 0, 0, 0, 0, 0, width - 1};
    XChangeProperty(dpy, panel, XInternAtom(dpy, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(strut), 12);
    XChangeProperty(dpy, panel, XInternAtom(dpy, "_NET_WM_STRUT", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(strut), 4);
    // Where it asked to be: the window manager keeps a dock there.
    XSizeHints place{};
    place.flags = USPosition | USSize;
    place.x = 0;
    place.y = screen_height - height;
    place.width = width;
    place.height = height;
    XSetWMNormalHints(dpy, panel, &place);
    XMapWindow(dpy, panel);
    XFlush(dpy);
    bool told = false;
    for (;;) {
        if (!told && work_area_bottom() > 0 && work_area_bottom() <= screen_height - height) {
            test_support::write_whole_file(argv[2], "ready\n");
            told = true;
        }
        XEvent e;
        XNextEvent(dpy, &e);
    }
}
