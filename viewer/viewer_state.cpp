#include "viewer/viewer_state.h"

#include "shell/shell_state.h"
#include "textengine/host.h"  // the same names, declared for the text engine

namespace viewer {

namespace {
State the_state;
}  // namespace

void reset_state() {
    the_state = State{};
}

float px() {
    return TwipsPerPixel > 0 ? float(TwipsPerPixel.value()) : 15.0f;
}

}  // namespace viewer

std::string& PageTitle = viewer::the_state.PageTitle;
std::string& PageText = viewer::the_state.PageText;
std::string& PageHeading = viewer::the_state.PageHeading;
std::string& PageFooter = viewer::the_state.PageFooter;
std::string& PageButtonMask = viewer::the_state.PageButtonMask;
std::string& MediaCaption = viewer::the_state.MediaCaption;
std::string& LayoutCode = viewer::the_state.LayoutCode;
rt::Array2<std::string>& MediaItems = viewer::the_state.MediaItems;
rt::Integer& MediaIndex = viewer::the_state.MediaIndex;
std::string& MediaFile = viewer::the_state.MediaFile;
rt::Array<std::string>& VisitedPages = viewer::the_state.VisitedPages;
rt::Integer& VisitedCount = viewer::the_state.VisitedCount;
rt::Array<std::string>& BackPages = viewer::the_state.BackPages;
rt::Integer& BackIndex = viewer::the_state.BackIndex;
rt::Integer& PageShowMode = viewer::the_state.PageShowMode;
rt::Integer& HistoryMode = viewer::the_state.HistoryMode;
std::string& PictureFile = viewer::the_state.PictureFile;
std::string& ShownPictureFile = viewer::the_state.ShownPictureFile;
rt::Array2<std::string>& PictureRegions = viewer::the_state.PictureRegions;
rt::Integer& MediaCount = viewer::the_state.MediaCount;
rt::Integer& RelatedCount = viewer::the_state.RelatedCount;
rt::Integer& RequestedMediaIndex = viewer::the_state.RequestedMediaIndex;
rt::Array<std::string>& RecentPages = viewer::the_state.RecentPages;
rt::Integer& AtlasLinkPresent = viewer::the_state.AtlasLinkPresent;
rt::Integer& UpdateTextPresent = viewer::the_state.UpdateTextPresent;
rt::Integer& DdeTopicReceived = viewer::the_state.DdeTopicReceived;
rt::Integer& HeadingLinkState = viewer::the_state.HeadingLinkState;
rt::Long& CurrentTopicNumber = viewer::the_state.CurrentTopicNumber;
std::string& ElementFileName = viewer::the_state.ElementFileName;
std::string& CoordinateText1 = viewer::the_state.CoordinateText1;
std::string& CoordinateText2 = viewer::the_state.CoordinateText2;
rt::Integer& PageHasCoordinates = viewer::the_state.PageHasCoordinates;
std::string& PreviousTitle = viewer::the_state.PreviousTitle;
std::string& HeaderTitle = viewer::the_state.HeaderTitle;
rt::Integer& SectionComplete = viewer::the_state.SectionComplete;
std::string& BirthText = viewer::the_state.BirthText;
std::string& SourceLine = viewer::the_state.SourceLine;
rt::Array2<std::string>& InfoStripItems = viewer::the_state.InfoStripItems;
rt::Integer& ResumeSoundAfterSeek = viewer::the_state.ResumeSoundAfterSeek;
