// chapter.SET_HEADINGS: the title strip's caption (product, chapter and section) and the
// page title in the info strip, each drawn again only when its text has changed since it
// was drawn last (InfoStripItems keeps what was drawn).
#include <cmath>

#include "chrome/chapter_form.h"
#include "chrome/drawing.h"
#include "platform/forms/screen.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text.h"
#include "printing/printing_state.h"
#include "projects/projects_state.h"
#include "shell/helpers.h"
#include "shell/shell_state.h"
#include "viewer/headings.h"
#include "viewer/viewer_state.h"

namespace {

constexpr const char* kUpdatesChapter = "Editorial and Internet Updates";

std::string contents_name(int32_t chapter, int32_t section) {
    std::string name;
    RT_SKIP(name = ContentsNames(chapter - 1, section));
    return name;
}

}  // namespace

namespace viewer {

std::string window_caption(const std::string& chapter_name, const std::string& section_name,
                           const std::string& page_title, const std::string& product, int32_t chapter) {
    std::string caption;
    if (section_name == chapter_name && page_title == product + " - " + section_name)
        caption = product;
    else if (section_name == chapter_name)
        caption = product + " - " + chapter_name;
    else
        caption = product + " - " + chapter_name + " (" + section_name + ")";
    if (chapter == 1) caption = product + " - " + section_name;
    return caption;
}

std::string info_strip_title(std::string title) {
    title = REPLACE_ALL(title, "&", " and ");
    return REPLACE_ALL(title, "  ", " ");
}

void forget_strip_headings() {
    RT_SKIP(InfoStripItems(1, 0).clear());
    RT_SKIP(InfoStripItems(3, 0).clear());
    RT_SKIP(InfoStripItems(5, 0).clear());
}

void draw_title_strip(const std::string& caption, int narrow_top) {
    auto& heading = chapter().aheading;
    const float tpp = viewer::px();
    const bool wider_than_640 = forms::Screen.Width > 640.0f * tpp;
    RT_SKIP(heading.Load());
    if (forms::Screen.Width > 800.0f * tpp) RT_SKIP(FRAME_TITLE_BAR());
    int width = 0, height = 0;
    const bool measured = RT_SKIP({
        width = int(std::nearbyint(std::floor(heading.Width) / tpp - 100));
        height = heading.Yresolution();
    });
    if (measured) {
        // A single "&" would underline the next letter: the names show it as it is written.
        DRAW_PICBUF_TEXT(heading, REPLACE_ALL(caption, "&", "&&"), 5, wider_than_640 ? 2 : narrow_top, width,
                         height, "Arial", wider_than_640 ? 13 : 11, 0);
        // The cache takes the caption only once it is drawn, so a failed draw is tried again.
        RT_SKIP(InfoStripItems(3, 0) = caption);
    }
    RT_SKIP(heading.Refresh());
}

}  // namespace viewer

void chapter_form::SET_HEADINGS() {
    bool bar_shown = false;
    RT_SKIP(bar_shown = sound.Visible);
    if (!bar_shown || PageTitle == "!!Project") return;
    if (PrintRunning != 0) {
        RT_SKIP(panel3d5.Load());
        viewer::forget_strip_headings();
        return;
    }
    const float tpp = viewer::px();
    const bool wider_than_640 = forms::Screen.Width > 640.0f * tpp;
    float title_left = 12;
    RT_SKIP(title_left = playpausebut.Width / tpp + 12);
    RT_SKIP(InfoStripItems(0, 1) = rt::CStr(title_left));

    // A page opened from another chapter's topic shows that chapter's name for the length
    // of this run; the names are put back at the end.
    const int32_t chapter = CurrentChapter;
    std::string chapter_name = contents_name(chapter, 0);
    std::string section_name = contents_name(chapter, CurrentSection);
    if (chapter_name != kUpdatesChapter && OpenedTopicChapter != CurrentChapter) {
        chapter_name = section_name = contents_name(OpenedTopicChapter, 0);
    }

    const std::string caption =
        viewer::window_caption(chapter_name, section_name, PageTitle, ProgramTitle, chapter);
    std::string drawn_caption;
    RT_SKIP(drawn_caption = InfoStripItems(3, 0));
    if (caption != drawn_caption && ProjectMode == 0 && chapter != 2) {
        viewer::draw_title_strip(caption, 2);
        RT_SKIP(aheading.ZOrder(1));
    }

    std::string title = ProjectMode == -1 ? PageHeading : PageTitle;
    title = viewer::info_strip_title(title);
    std::string drawn_title;
    RT_SKIP(drawn_title = InfoStripItems(1, 0));
    if (title != drawn_title || TourRunning == 1) {
        RT_SKIP(panel3d5.Load());
        RT_SKIP(panel3d5.Font.Bold = true);
        // The title may reach the right edge held in the strip's Tag; a Tag that is not a
        // number (the contents screen's "invisible") draws nothing and keeps the cache.
        std::string tag;
        RT_SKIP(tag = panel3d5.Tag);
        const int left = int(title_left);
        if (rt::IsNumeric(tag)) {
            const int width = int(std::nearbyint(rt::Val(tag) - title_left));
            int top = 2, height = 0;
            RT_SKIP(height = panel3d5.Yresolution());
            if (wider_than_640) {
                RT_SKIP(panel3d5.Font.Size = 13 * tpp / 15);
                RT_SKIP(if (panel3d5.Text().empty()) panel3d5.Text = ProgramTitle);
                RT_SKIP(top = int(std::nearbyint((panel3d5.Height / tpp - panel3d5.TextHigh()) / 2.0 - 1)));
            }
            DRAW_PICBUF_TEXT(panel3d5, title, left, top, width, height, "Arial", wider_than_640 ? 13 : 11, 0);
            RT_SKIP(InfoStripItems(1, 0) = title);
            RT_SKIP(panel3d5.Font.Italic = false);
            RT_SKIP(panel3d5.Tag = std::to_string(int(panel3d5.TextWide()) + left));
        }
    }
    RT_SKIP(panel3d5.Refresh());
}
