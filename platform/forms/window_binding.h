// The run time's side of the window layer: forms become top-level windows, windowed
// controls child windows, all with the run time's one window procedure, which turns
// messages into the objects' events. Windowless controls (label, image, shape) are
// painted and hit-tested by their container. Internal to the forms layer.
#pragma once

#include <functional>

#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/fonts.h"

#include "platform/forms/control.h"
#include "platform/forms/text_metrics.h"
#include "platform/forms/widget.h"
#include "platform/user/user.h"

namespace forms {
class Form;
class Timer;
}  // namespace forms

namespace forms::detail {

void create_form_window(Form& f);
void destroy_form_window(Form& f);
// Creates the windows of a control (and of the controls inside it) when its form has one.
void create_control_window(Control& c);
void destroy_control_window(Control& c);
void sync_geometry(Widget& w);
void sync_visible(Widget& w);
void sync_enabled(Widget& w);
void sync_cursor(Widget& w);
void sync_caption(Form& f);
// Window style of a loaded form from its BorderStyle, Caption and ControlBox.
void sync_frame(Form& f);
void invalidate(Widget& w);
void update_now(Widget& w);
// The window that shows a control: its own, or its container's for windowless ones.
HWND host_window(const Widget& w);
// Pixel offset of a windowless control inside its host window's client area.
POINT offset_in_host(const Control& c);
// The release of the button now pressed reaches no control: the press closed a popup
// (a combo box's list) and did nothing else.
void swallow_release();
// Answers WM_PAINT for a window of the run time's own (a tip, a drop-down list): `draw`
// paints its client area between BeginPaint and EndPaint.
void paint_window(HWND h, const std::function<void(HDC)>& draw);

void raise_form(Form& f, bool to_front);
// Makes `owner` (null: none) the owner of the form's window: it stays above the owner's.
void set_owner_window(Form& f, Form* owner);
void activate_window(Form& f);
using forms::set_program_icon;
void focus_window(Form& f, Control* c);
// The keys go to the form: to its active control, else to the form itself, unless the focus
// is inside its window already.
void take_focus(Form& f);
HDC window_dc(Widget& w);
void release_window_dc(Widget& w, HDC hdc);
// The object's own DC on its host window (hDC without a persistent image): the same
// handle on every call while that window lives, origin at the object's client area.
HDC own_dc(Widget& w);
// Gives the object's own DC back (its window goes, or the object does). Only the
// address is used, so it may be called while the object is being destroyed.
void release_own_dc(const Widget* w);
// Runs the modal loop of a form shown modally (after the modal-show hooks ran).
void run_modal_loop(Form& f);

// Runs the registered modal-show hooks on a form shown modally; true when the form
// closed under them (the modal loop is then not needed).
bool run_modal_hooks(Form& f);

// Timers.
uintptr_t start_timer(Timer& t, uint32_t interval_ms);
void stop_timer(uintptr_t id);

// Font handles shared by everything that draws with a FontSpec, and text measures
// (public: platform/forms/text_metrics.h).
using forms::font_handle;
using forms::measure_text;
// Pixel size of a text broken into lines at word boundaries to fit `width` pixels.
SIZE measure_wrapped_text(const FontSpec& font, std::string_view text, int width);
// (public: platform/forms/text_metrics.h).
using forms::break_long_words;
int font_line_height(const FontSpec& font);
// The lines a text shows in a font in a box `width` pixels wide (see gdi::text_lines).
std::vector<gdi::TextSpan> text_lines(const FontSpec& font, std::string_view text, bool word_break,
                                      int width);
// The pointer of a custom mouse icon (MousePointer 99).
user::CursorRef cursor_from_icon(HCURSOR icon);

}  // namespace forms::detail
