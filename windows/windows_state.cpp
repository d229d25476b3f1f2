#include "windows/windows_state.h"

#include "textengine/host.h"  // the same names, declared for the text engine

namespace windows {

namespace {
State the_state;
}  // namespace

void reset_state() {
    the_state = State{};
}

}  // namespace windows

rt::Integer& CaptionWindowOpen = windows::the_state.CaptionWindowOpen;
