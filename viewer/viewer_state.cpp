#include "viewer/viewer_state.h"

#include "textengine/host.h"  // the same names, declared for the text engine

namespace viewer {

namespace {
State the_state;
}  // namespace

void reset_state() {
    the_state = State{};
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
rt::Integer& RequestedMediaIndex = viewer::the_state.RequestedMediaIndex;
