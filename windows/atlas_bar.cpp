// The atlas bar of a country page: seven tabs, one per aspect of the country.
#include <array>
#include <cmath>
#include <string>

#include "chrome/tooltip.h"
#include "shell/message_box.h"
#include "shell/pointer.h"
#include "shell/shell_state.h"
#include "shell/topic_opener.h"
#include "viewer/viewer_state.h"
#include "windows/textarea.h"

namespace {

struct AtlasTab {
    float right;         // last pixel of the tab, included
    const char* name;    // the aspect's name
    const char* suffix;  // appended to the country's base title
    const char* unavailable;
};

constexpr std::array<AtlasTab, 7> kTabs{{
    {37, "Geography", "", ""},
    {75, "People", ":People", " (not available)"},
    {111, "Government", ":Government", " (not available)"},
    {150, "Transportation", ":Transportation", " (not available)"},
    {189, "Communications", ":Communications", " (not available)"},
    {224, "Defense Forces", ":Defense Forces", " (unavailable)"},
    {257, "Economy", ":Economy", " (unavailable)"},
}};

// The tab under x pixels, or -1 past the last.
int tab_at(float x) {
    for (int i = 0; i < int(kTabs.size()); ++i)
        if (x <= kTabs[i].right) return i;
    return -1;
}

// False when the page display marked the tab unavailable. A mask too short to reach the
// tab marks nothing.
bool tab_available(int tab) {
    if (tab == 0 || PageButtonMask.size() <= size_t(tab)) return true;
    return PageButtonMask[size_t(tab)] != '0';
}

// The country's title less its last 8 characters (" Geography" pages end so); a shorter
// title leaves no base.
std::string base_title() {
    return PageTitle.size() > 8 ? PageTitle.substr(0, PageTitle.size() - 8) : std::string();
}

std::string tab_title(int tab) {
    return tab == 0 ? PageTitle : base_title() + kTabs[tab].suffix;
}

}  // namespace

void textarea_form::atlasbar_MouseDown(int16_t, int16_t, float X, float) {
    float x = X / float(TwipsPerPixel);
    int tab = tab_at(x);
    if (tab < 0) {
        HIDE_TOOLTIP();
        return;
    }
    if (!tab_available(tab)) return;
    std::string title = tab_title(tab);
    if (PageHeading == title) {
        MESSAGE_OK(
            std::string("You are already viewing '") + kTabs[tab].name + "' information for this country!",
            54, ProgramTitle);
        return;
    }
    PageShowMode = 1;
    shell::set_pointer(forms::vbHourglass);
    GOTO_TOPIC(title, 0);
}

void textarea_form::atlasbar_MouseMove(int16_t Button, int16_t, float X, float) {
    if (Button > 0) return;
    float x = X / float(TwipsPerPixel);
    float frame = (Width - ScaleWidth) / 2 / float(TwipsPerPixel);
    int tab = tab_at(x);
    if (tab < 0) {
        HIDE_TOOLTIP();
        return;
    }
    std::string tip = kTabs[tab].name;
    if (!tab_available(tab)) tip += kTabs[tab].unavailable;
    float at = tab == 0 ? frame - float(TwipsPerPixel) : frame + kTabs[tab - 1].right;
    SHOW_ATLAS_BAR_TIP(tip, int16_t(std::nearbyint(at)));
}
