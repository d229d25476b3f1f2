#include "chrome/chrome_state.h"

namespace chrome {

namespace {
State the_state;
}  // namespace

void reset_state() {
    the_state = State{};
}

}  // namespace chrome

rt::Integer& TextVisible = chrome::the_state.TextVisible;
std::string& PressedButton = chrome::the_state.PressedButton;
rt::Long& ContentsIdleTick = chrome::the_state.ContentsIdleTick;
