// The text window's page counter and the info strip's link buttons.
#include <cmath>

#include "chrome/chapter_form.h"
#include "chrome/chrome_state.h"
#include "chrome/drawing.h"
#include "chrome/toolbar.h"
#include "platform/forms/screen.h"
#include "platform/runtime/error.h"
#include "platform/runtime/numbers.h"
#include "printing/printing_state.h"
#include "projects/projects_state.h"
#include "projects/slide_show.h"
#include "shell/command_channel.h"
#include "shell/shell_state.h"
#include "viewer/viewer_state.h"
#include "windows/textarea.h"

using forms::Screen;

namespace {

constexpr COLORREF rgb(int r, int g, int b) {
    return static_cast<COLORREF>(r | (g << 8) | (b << 16));
}

int strip_height_pixels(const forms::Widget& w) {
    return static_cast<int>(std::lround(w.Height / static_cast<float>(TwipsPerPixel)));
}

}  // namespace

std::string DRAW_TEXT_HEADING(const std::string& text) {
    if (PageShowMode == 1) return text;
    shell::PicbufControl& s = textarea().aheading;
    const float tpp = static_cast<float>(TwipsPerPixel);
    RT_SKIP(s.Font.Name = "Arial");
    RT_SKIP(s.Font.Size = 9 * tpp / 15);
    RT_SKIP(s.Move(0, 0, static_cast<float>(chapter().scale_width())));
    const int height = strip_height_pixels(s);
    // The previous counter is wiped by reloading the strip's picture.
    RT_SKIP(s.SelectLeft = 0);
    RT_SKIP(s.SelectTop = 0);
    RT_SKIP(s.Text = s.Tag.get());
    RT_SKIP(s.SelectWidth = static_cast<int16_t>(s.TextWide() + 14));
    RT_SKIP(s.SelectHeight = static_cast<int16_t>(height));
    RT_SKIP(s.FillColor = s.GetColor(static_cast<int16_t>(s.Xresolution() - 3), 2));
    RT_SKIP(s.Load());
    if (text.empty()) return text;

    std::string caption;
    const std::string count = std::to_string(CurrentPage.value()) + "/" + std::to_string(PageCount.value());
    if (ProjectMode != 0) {
        caption = "Page " + std::to_string(project_list_selected() + 1) + " of " +
                  std::to_string(project_list_count());
    } else if (HeadingLinkState == -1 || HeadingLinkState == 2 || HeadingLinkState == 3) {
        caption = "More Information!!! " + count;
    } else {
        caption = count;
    }
    RT_SKIP(s.Text = caption);
    int wide = 0;
    RT_SKIP(wide = s.TextWide());
    DRAW_BEVEL_BOX(s, 0, 0, wide + 14, height, 0xFFFFFF, 0, rgb(95, 70, 224));
    RT_SKIP(s.FillColor = s.GetColor(static_cast<int16_t>(s.Xresolution() - 3), 2));
    RT_SKIP(s.SelectLeft = 7);
    RT_SKIP(s.SelectTop = Screen.Width > 640.0 * TwipsPerPixel ? 4 : 2);
    RT_SKIP(s.SelectWidth = static_cast<int16_t>(wide + 1));
    RT_SKIP(s.SelectHeight = static_cast<int16_t>(height - 5));
    RT_SKIP(s.ForeColor = 0xFFFFFF);
    RT_SKIP(s.Font.Bold = true);
    RT_SKIP(s.TextDraw());
    RT_SKIP(s.Refresh());
    RT_SKIP(s.Tag = caption);
    return caption;
}

namespace {

struct LinkButton {
    const char* caption;
    rt::Long *left, *top, *width, *height;
};

}  // namespace

void DRAW_INFO_STRIP_BUTTONS() {
    if (PrintRunning == 1 || PageShowMode == 1) return;
    chapter_form& m = chapter();
    shell::PicbufControl& s = m.panel3d5;
    const float tpp = static_cast<float>(TwipsPerPixel);
    const LinkButton buttons[] = {
        {"Go Back", &GoBackButtonLeft, &GoBackButtonTop, &GoBackButtonWidth, &GoBackButtonHeight},
        {"Related Topics", &RelatedButtonLeft, &RelatedButtonTop, &RelatedButtonWidth, &RelatedButtonHeight},
        {"Atlas", &AtlasButtonLeft, &AtlasButtonTop, &AtlasButtonWidth, &AtlasButtonHeight},
        {"Internet Update", &UpdateButtonLeft, &UpdateButtonTop, &UpdateButtonWidth, &UpdateButtonHeight},
        {"Return to Timeline", &TimelineButtonLeft, &TimelineButtonTop, &TimelineButtonWidth,
         &TimelineButtonHeight},
    };
    // Where the buttons stood after the last drawing: a button that moves or goes leaves its
    // old picture on the strip until the strip is loaded again.
    struct Rectangle {
        long left, top, width, height;
        bool operator==(const Rectangle&) const = default;
    };
    auto rectangle_of = [](const LinkButton& b) { return Rectangle{*b.left, *b.top, *b.width, *b.height}; };
    Rectangle before[5];
    for (int i = 0; i < 5; ++i) before[i] = rectangle_of(buttons[i]);
    bool second_pass = false;
    for (;;) {
        long right = std::lround(m.scale_width() / tpp);
        RT_SKIP(s.Font.Size = 9);
        if (ProjectMode == -1) {
            // No button is drawn during project playback, so none may answer a click.
            for (const LinkButton& b : buttons) *b.left = *b.top = *b.width = *b.height = -1;
            return;
        }
        COLORREF update_face = 0;
        RT_SKIP(update_face = textarea().aheading.GetColor(
                    static_cast<int16_t>(textarea().aheading.Xresolution() - 3), 2));
        bool due[5] = {};
        RT_SKIP(due[0] = !RecentPages(0).empty() && BackIndex > 1);
        due[1] = CurrentChapter != 1;
        due[2] = AtlasLinkPresent == -1;
        due[3] = UpdateTextPresent != 0;
        due[4] = DdeTopicReceived == -1;
        const COLORREF faces[5] = {rgb(146, 81, 30), rgb(95, 70, 224), rgb(76, 12, 0), update_face,
                                   rgb(233, 169, 118)};
        for (int i = 0; i < 5; ++i) {
            const LinkButton& b = buttons[i];
            *b.left = *b.top = *b.width = *b.height = -1;
            if (!due[i]) continue;
            COLORREF kept = 0;
            RT_SKIP(kept = s.FillColor);
            RT_SKIP(s.Font.Bold = true);
            RT_SKIP(s.Text = b.caption);
            RT_SKIP(s.TextAlignment = 2);
            int w = 0;
            RT_SKIP(w = s.TextWide() + 12);
            DRAW_BEVEL_BOX(s, static_cast<int>(right - w - 5), 2, w, strip_height_pixels(s) - 5, 0xFFFFFF,
                           i == 3 ? rgb(95, 70, 224) : 0, faces[i]);
            if (i == 0 && Screen.Width > 640.0 * TwipsPerPixel) RT_SKIP(s.SelectTop = s.SelectTop + 1);
            RT_SKIP(s.TextDraw());
            if (i == 4) RT_SKIP(s.ForeColor = 0xFFFFFF);
            RT_SKIP(right = s.SelectLeft);
            RT_SKIP(*b.left = s.SelectLeft());
            RT_SKIP(*b.top = s.SelectTop());
            RT_SKIP(*b.width = s.SelectWidth());
            RT_SKIP(*b.height = s.SelectHeight());
            RT_SKIP(s.FillColor = kept);
        }
        if (right == 0) right = 642;
        // A Tag that is not a number counts as too little room.
        bool too_little_room = true;
        RT_SKIP({
            const std::string tag = s.Tag;
            too_little_room = !rt::IsNumeric(tag) || s.Width / tpp - 2 - rt::Val(tag) < 280;
        });
        bool left_over = false;
        for (int i = 0; i < 5; ++i)
            left_over = left_over || (before[i].left != -1 && !(before[i] == rectangle_of(buttons[i])));
        if ((too_little_room || left_over) && !second_pass) {
            if (too_little_room) RT_SKIP(s.Tag = std::to_string(right));
            // The headings are drawn again on a freshly loaded strip, the buttons over them.
            RT_SKIP(InfoStripItems(1, 0).clear());
            shell::send_command(shell::Command::set_headings);
            second_pass = true;
            continue;
        }
        RT_SKIP(s.Refresh());
        return;
    }
}
