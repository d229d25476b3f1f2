#include "shell/globals.h"

std::string AppPath;
std::string DataDir;
std::string WindowsDir;
std::string ProgramTitle;
std::string ProgramFileName;
std::string HelpFileName;
std::string DialogBitmap;
std::string ButtonBitmap;

rt::Integer TwipsPerPixel;
rt::Integer ScreenWidthPixels;
rt::Long ColorCount;
rt::Integer SplashShown;

rt::Integer DebugSwitch;
rt::Integer NoIniSwitch;
rt::Integer NoPrintSwitch;
std::string StartTopic;

rt::Integer BusyFlag;

rt::Integer SoundOn;
rt::Integer MovieOn;
rt::Integer BackgroundSound;
rt::Integer SmallPictures;
rt::Integer VideoSpeed;
rt::Long StepDuration;
std::string TextFontName;
double TextFontSize = 0;
rt::Long TextColor;
rt::Long TextBackColor;
rt::Long HeadingColor;
rt::Long PopupColor;
rt::Long JumpColor;
std::string PrinterFontName;
std::string PictureDir;
std::string MovieDir;
std::string SoundDir;
rt::Integer NoColorWarning;
rt::Integer DefaultsApplied;

rt::Integer CurrentChapter;
rt::Integer CurrentSection;
rt::Long CurrentPage;
rt::Long ArticleOffset;
rt::Long PageCount;
rt::Integer TargetPage;
rt::Integer OpenedTopicChapter;

rt::Long SavedArticleOffset;
rt::Long SavedPage;
rt::Long SavedPageCount;
rt::Integer SavedChapter;
rt::Integer SavedSection;

std::string PendingTopic;
rt::Integer ParkedPage;
rt::Integer ParkedChapter;
rt::Integer ParkedSection;
rt::Integer ParkedShowMode;

std::string ChartBlock;

rt::Array2<std::string> ContentsNames(50, 50);
rt::Array2<std::string> ContentsAttributes(50, 50);
rt::Integer ChapterCount;

rt::Integer ContentsAreaCount;
