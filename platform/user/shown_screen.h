// The part of the screen the desktop shows: a window manager's frame may push the desktop
// window holding the screen partly off the desktop.
#pragma once

namespace user {

// The screen's rows from the top that the desktop shows (0 or the screen's height: all);
// the bars of minimised windows lie at the foot of those rows.
void set_shown_screen_height(int rows);
int shown_screen_height();

}  // namespace user
