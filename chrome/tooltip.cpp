#include "chrome/tooltip.h"

#include "chrome/chapter_form.h"
#include "platform/forms/form.h"
#include "platform/runtime/error.h"
#include "platform/user/user.h"
#include "shell/shell_state.h"

void HIDE_TOOLTIP() {
    chapter_form* main = forms::form_instance<chapter_form>();
    if (!main || !main->loaded()) return;
    RT_SKIP(main->helpbar.Visible = false);
}

void SHOW_ATLAS_BAR_TIP(const std::string&, int16_t) {}

bool PREPARE_TIP(chapter_form& m, const std::string& tip, bool repaint) {
    const float px = static_cast<float>(TwipsPerPixel);
    const bool was_visible = m.helpbar.Visible;
    if (was_visible && m.helpbar.Caption.get() == tip) return false;
    RT_SKIP(m.helpbar.ZOrder(0));
    HIDE_TOOLTIP();
    if (was_visible) {
        if (repaint) RT_SKIP(m.helpbar.Refresh());
        user::do_events();
    }
    RT_SKIP(m.helpbar.Caption = tip);
    RT_SKIP(m.Font.Name = m.helpbar.Font.Name.get());
    RT_SKIP(m.Font.Size = m.helpbar.Font.Size.get());
    RT_SKIP(m.Font.Bold = m.helpbar.Font.Bold.get());
    RT_SKIP(m.helpbar.Width = m.TextWidth(m.helpbar.Caption.get()) + 6 * px);
    return true;
}

// The tip of a chapter-bar button: under the bar, one pixel left of the button's control,
// kept inside the window.
void chapter_form::SHOW_BUTTON_TIP(forms::Widget& button) {
    const float px = static_cast<float>(TwipsPerPixel);
    std::string tip;
    RT_SKIP(tip = button.Enabled ? "  " + button.Tag.get() + "  "
                                 : "  " + button.Tag.get() + " (unavailable)  ");
    if (!PREPARE_TIP(*this, tip, true)) return;
    float a = 0, top = 0, left = 0;
    RT_SKIP(a = button.Left);
    RT_SKIP(top = aheading.Height + sound.Height - 2 * px);
    const float w = helpbar.Width;
    if (a - px + w < static_cast<float>(scale_width())) {
        left = a - px;
    } else {
        RT_SKIP(left = a + button.Width - w);
    }
    if (left < 0) left = 0;
    if (left + w > Width) left = Width - w;
    RT_SKIP(helpbar.Move(left, top));
    RT_SKIP(helpbar.Visible = true);
}
