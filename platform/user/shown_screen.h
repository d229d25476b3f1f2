// The part of the screen the desktop shows: a window manager's frame may push the desktop
// window holding the screen partly off the desktop, and a screen larger than the desktop
// shows only its middle.
#pragma once

#include "platform/user/user.h"

namespace user {

// The part of the screen, in screen coordinates, that the desktop shows (an empty rectangle:
// all of it). The bars of minimised windows lie at its foot, and popups (menus, drop-down
// lists) open inside it.
void set_shown_screen(const RECT& shown);
RECT shown_screen();
// The bottom of that part.
int shown_screen_height();

}  // namespace user
