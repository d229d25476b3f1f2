#include "launcher/launcher_state.h"

namespace launcher {

namespace {
State the_state;
}  // namespace

void reset_state() {
    the_state = State{};
}

}  // namespace launcher

rt::Integer& BusyFlag = launcher::the_state.BusyFlag;
std::string& PendingTopic = launcher::the_state.PendingTopic;
std::string& PageText = launcher::the_state.PageText;
std::string& PageButtonMask = launcher::the_state.PageButtonMask;
rt::Integer& PageShowMode = launcher::the_state.PageShowMode;
rt::Integer& PrintRunning = launcher::the_state.PrintRunning;
std::string& PageHeading = launcher::the_state.PageHeading;
std::string& PageFooter = launcher::the_state.PageFooter;
std::string& TextFontName = launcher::the_state.TextFontName;
double& TextFontSize = launcher::the_state.TextFontSize;
rt::Long& TextColor = launcher::the_state.TextColor;
rt::Long& HeadingColor = launcher::the_state.HeadingColor;
rt::Long& JumpColor = launcher::the_state.JumpColor;

std::string& ProgramFolder = launcher::the_state.ProgramFolder;
int32_t& LauncherColorCount = launcher::the_state.ColorCount;
std::string& ButtonPicture = launcher::the_state.ButtonPicture;
weblink::WebService& LauncherWebService = launcher::the_state.WebService;
