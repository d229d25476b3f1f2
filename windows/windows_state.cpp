#include "windows/windows_state.h"

namespace windows {

namespace {
State the_state;
}  // namespace

void reset_state() {
    the_state = State{};
}

}  // namespace windows

rt::Integer& CaptionWindowOpen = windows::the_state.CaptionWindowOpen;
rt::Long& TextAreaWidth = windows::the_state.TextAreaWidth;
rt::Long& TextAreaHeight = windows::the_state.TextAreaHeight;
rt::Long& TextAreaLeft = windows::the_state.TextAreaLeft;
rt::Long& TextAreaTop = windows::the_state.TextAreaTop;
rt::Integer& WebAddressesAllowed = windows::the_state.WebAddressesAllowed;
