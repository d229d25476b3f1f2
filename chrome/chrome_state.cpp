#include "chrome/chrome_state.h"

#include "chrome/form_extender.h"

namespace chrome {

namespace {
State the_state;
}  // namespace

void reset_state() {
    the_state = State{};
    CSForm1().detach();
}

}  // namespace chrome

rt::Integer& TextVisible = chrome::the_state.TextVisible;
std::string& PressedButton = chrome::the_state.PressedButton;
rt::Long& ContentsIdleTick = chrome::the_state.ContentsIdleTick;
rt::Integer& BarButtonDown = chrome::the_state.BarButtonDown;
rt::Integer& ContentsHighlight = chrome::the_state.ContentsHighlight;
rt::Integer& ContentsTopOffset = chrome::the_state.ContentsTopOffset;
rt::Long& ContentsMouseX = chrome::the_state.ContentsMouseX;
rt::Long& ContentsMouseY = chrome::the_state.ContentsMouseY;
rt::Long& GoBackButtonLeft = chrome::the_state.GoBack.Left;
rt::Long& GoBackButtonTop = chrome::the_state.GoBack.Top;
rt::Long& GoBackButtonWidth = chrome::the_state.GoBack.Width;
rt::Long& GoBackButtonHeight = chrome::the_state.GoBack.Height;
rt::Long& RelatedButtonLeft = chrome::the_state.Related.Left;
rt::Long& RelatedButtonTop = chrome::the_state.Related.Top;
rt::Long& RelatedButtonWidth = chrome::the_state.Related.Width;
rt::Long& RelatedButtonHeight = chrome::the_state.Related.Height;
rt::Long& AtlasButtonLeft = chrome::the_state.Atlas.Left;
rt::Long& AtlasButtonTop = chrome::the_state.Atlas.Top;
rt::Long& AtlasButtonWidth = chrome::the_state.Atlas.Width;
rt::Long& AtlasButtonHeight = chrome::the_state.Atlas.Height;
rt::Long& UpdateButtonLeft = chrome::the_state.Update.Left;
rt::Long& UpdateButtonTop = chrome::the_state.Update.Top;
rt::Long& UpdateButtonWidth = chrome::the_state.Update.Width;
rt::Long& UpdateButtonHeight = chrome::the_state.Update.Height;
rt::Long& TimelineButtonLeft = chrome::the_state.Timeline.Left;
rt::Long& TimelineButtonTop = chrome::the_state.Timeline.Top;
rt::Long& TimelineButtonWidth = chrome::the_state.Timeline.Width;
rt::Long& TimelineButtonHeight = chrome::the_state.Timeline.Height;
