#include "shell/shell_state.h"

#include "textengine/host.h"  // the same names, declared for the text engine

namespace shell {

namespace {
State the_state;
}  // namespace

void reset_state() {
    the_state = State{};
}

}  // namespace shell

std::string& AppPath = shell::the_state.AppPath;
std::string& DataDir = shell::the_state.DataDir;
std::string& WindowsDir = shell::the_state.WindowsDir;
std::string& ProgramTitle = shell::the_state.ProgramTitle;
std::string& ProgramFileName = shell::the_state.ProgramFileName;
std::string& HelpFileName = shell::the_state.HelpFileName;
std::string& DialogBitmap = shell::the_state.DialogBitmap;
std::string& ButtonBitmap = shell::the_state.ButtonBitmap;
rt::Integer& TwipsPerPixel = shell::the_state.TwipsPerPixel;
rt::Integer& ScreenWidthPixels = shell::the_state.ScreenWidthPixels;
rt::Long& ColorCount = shell::the_state.ColorCount;
rt::Integer& SplashShown = shell::the_state.SplashShown;
rt::Integer& DebugSwitch = shell::the_state.DebugSwitch;
rt::Integer& NoIniSwitch = shell::the_state.NoIniSwitch;
rt::Integer& NoPrintSwitch = shell::the_state.NoPrintSwitch;
std::string& StartTopic = shell::the_state.StartTopic;
rt::Integer& BusyFlag = shell::the_state.BusyFlag;
rt::Integer& SoundOn = shell::the_state.SoundOn;
rt::Integer& MovieOn = shell::the_state.MovieOn;
rt::Integer& BackgroundSound = shell::the_state.BackgroundSound;
rt::Integer& SmallPictures = shell::the_state.SmallPictures;
rt::Integer& VideoSpeed = shell::the_state.VideoSpeed;
rt::Long& StepDuration = shell::the_state.StepDuration;
std::string& TextFontName = shell::the_state.TextFontName;
double& TextFontSize = shell::the_state.TextFontSize;
rt::Long& TextColor = shell::the_state.TextColor;
rt::Long& TextBackColor = shell::the_state.TextBackColor;
rt::Long& HeadingColor = shell::the_state.HeadingColor;
rt::Long& PopupColor = shell::the_state.PopupColor;
rt::Long& JumpColor = shell::the_state.JumpColor;
std::string& PrinterFontName = shell::the_state.PrinterFontName;
std::string& PictureDir = shell::the_state.PictureDir;
std::string& MovieDir = shell::the_state.MovieDir;
std::string& SoundDir = shell::the_state.SoundDir;
rt::Integer& NoColorWarning = shell::the_state.NoColorWarning;
rt::Integer& DefaultsApplied = shell::the_state.DefaultsApplied;
rt::Integer& CurrentChapter = shell::the_state.CurrentChapter;
rt::Integer& CurrentSection = shell::the_state.CurrentSection;
rt::Long& CurrentPage = shell::the_state.CurrentPage;
rt::Long& ArticleOffset = shell::the_state.ArticleOffset;
rt::Long& PageCount = shell::the_state.PageCount;
rt::Integer& TargetPage = shell::the_state.TargetPage;
rt::Integer& OpenedTopicChapter = shell::the_state.OpenedTopicChapter;
rt::Long& OpenedTopic = shell::the_state.OpenedTopic;
rt::Long& SavedArticleOffset = shell::the_state.SavedArticleOffset;
rt::Long& SavedPage = shell::the_state.SavedPage;
rt::Long& SavedPageCount = shell::the_state.SavedPageCount;
rt::Integer& SavedChapter = shell::the_state.SavedChapter;
rt::Integer& SavedSection = shell::the_state.SavedSection;
std::string& PendingTopic = shell::the_state.PendingTopic;
rt::Integer& ParkedPage = shell::the_state.ParkedPage;
rt::Integer& ParkedChapter = shell::the_state.ParkedChapter;
rt::Integer& ParkedSection = shell::the_state.ParkedSection;
rt::Integer& ParkedShowMode = shell::the_state.ParkedShowMode;
std::string& ChartBlock = shell::the_state.ChartBlock;
rt::Array2<std::string>& ContentsNames = shell::the_state.ContentsNames;
rt::Array2<std::string>& ContentsAttributes = shell::the_state.ContentsAttributes;
rt::Integer& ChapterCount = shell::the_state.ChapterCount;
rt::Integer& MessageResult = shell::the_state.MessageResult;
rt::Integer& ContentsAreaCount = shell::the_state.ContentsAreaCount;
std::string& DialogChoice = shell::the_state.DialogChoice;
bool& StartupFinished = shell::the_state.StartupFinished;
std::string& HeldPoke = shell::the_state.HeldPoke;
std::set<std::string>& ReportedFiles = shell::the_state.ReportedFiles;
