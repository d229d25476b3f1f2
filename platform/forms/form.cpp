#include "platform/forms/form.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "platform/forms/controls.h"
#include "platform/forms/tooltip.h"
#include "platform/forms/window_binding.h"
#include "platform/runtime/text.h"
#include "platform/user/region.h"
#include "platform/user/user.h"

namespace forms {

namespace {
std::vector<Form*>& loaded_list() {
    static std::vector<Form*> v;
    return v;
}
std::vector<std::unique_ptr<Form>>& retired_forms() {
    static std::vector<std::unique_ptr<Form>> v;
    return v;
}
std::vector<std::unique_ptr<Control>>& retired_controls() {
    static std::vector<std::unique_ptr<Control>> v;
    return v;
}
Form*& active() {
    static Form* f = nullptr;
    return f;
}

// TOLVAR_EXIT_WHEN_SHOWN=<form name>: the program ends (exit code 0) as soon as that form
// is first shown, drawn and composed onto the screen. Start-up benchmarks time a whole
// process to its main window that way; nothing is saved and no handler runs.
void exit_if_awaited(Form& f) {
    const char* awaited = std::getenv("TOLVAR_EXIT_WHEN_SHOWN");
    if (!awaited || !*awaited || rt::StrComp(awaited, f.name(), rt::vbTextCompare) != 0) return;
    detail::update_now(f);
    user::present_screen();
    std::fflush(nullptr);
    std::_Exit(0);
}
}  // namespace

namespace detail {
// The forms live as long as the program: the table is never torn down at exit, where the
// window layer's tables that a form's end touches (its timers, windows and DCs) may
// already be gone. A program ends its forms with reset_all_forms() while they still work.
static std::map<std::type_index, FormSlot>& all_slots() {
    static auto& slots = *new std::map<std::type_index, FormSlot>;
    return slots;
}
FormSlot& slot(std::type_index type) {
    return all_slots()[type];
}

namespace {
std::vector<std::pair<std::string, FormMaker>>& form_types() {
    static std::vector<std::pair<std::string, FormMaker>> types;
    return types;
}
}  // namespace

bool note_form_type(const char* name, FormMaker make) {
    form_types().emplace_back(name, make);
    return true;
}
void retire(std::unique_ptr<Form> f) {
    retired_forms().push_back(std::move(f));
}
}  // namespace detail

std::vector<std::pair<std::string, FormMaker>> known_form_types() {
    return detail::form_types();
}

void collect_released_forms() {
    retired_controls().clear();
    retired_forms().clear();
}

std::vector<Form*> loaded_forms() {
    return loaded_list();
}
Form* active_form() {
    return active();
}
Form* find_form(std::string_view name) {
    for (Form* f : loaded_list())
        if (rt::equals_text(f->name(), name)) return f;
    return nullptr;
}

void Load(Form& f) {
    f.load();
}
bool Unload(Form& f) {
    return f.unload(vbFormCode);
}

// ---- Form ------------------------------------------------------------------------------

Form::Form(std::string name) : Widget(std::move(name), -1), Canvas(this) {
    Form::reset();
}

Form::~Form() {
    if (loaded()) {
        detail::destroy_form_window(*this);
        auto& v = loaded_list();
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
    if (active() == this) active() = nullptr;
    for (Control* c : all_controls_) c->form_ = nullptr, c->container_ = nullptr;
    children_.clear();
}

void Form::reset() {
    Widget::reset();
    visible_ = false;
    border_style_ = vbSizable;
    width_ = 4800;
    height_ = 3600;
    caption_ = name_;
    key_preview_ = false;
    window_state_ = vbNormal;
    control_box_ = min_button_ = max_button_ = show_in_taskbar_ = true;
    icon_ = nullptr;
    reset_canvas();
}

void Form::add_control(Control* c) {
    all_controls_.push_back(c);
}
void Form::remove_control(Control* c) {
    all_controls_.erase(std::remove(all_controls_.begin(), all_controls_.end(), c), all_controls_.end());
    if (focus_ == c) focus_ = nullptr;
}
void Form::retire_control(std::unique_ptr<Control> c) {
    if (!c) return;
    if (auto* t = dynamic_cast<Timer*>(c.get())) t->stop();
    detail::destroy_control_window(*c);
    if (focus_ == c.get()) focus_ = nullptr;
    if (c->container_) {
        auto& v = c->container_->children_;
        v.erase(std::remove(v.begin(), v.end(), c.get()), v.end());
        if (c->windowless()) detail::invalidate(*c->container_);
        c->container_ = nullptr;
    }
    remove_control(c.get());
    c->form_ = nullptr;
    retired_controls().push_back(std::move(c));
}

void Form::attach_loaded_control(Control& c) {
    if (window()) detail::create_control_window(c);
}

Control* Form::find_control(std::string_view name) const {
    for (Control* c : all_controls_) {
        std::string full = c->index() >= 0 ? c->name() + "(" + std::to_string(c->index()) + ")" : c->name();
        if (rt::equals_text(full, name)) return c;
    }
    return nullptr;
}

// ---- Life cycle --------------------------------------------------------------------------

void Form::load() {
    if (state_ != State::Unloaded) return;
    state_ = State::Loading;
    reset();
    for (Control* c : all_controls_) c->reset();
    design();
    loaded_list().push_back(this);
    detail::create_form_window(*this);
    for (Control* c : all_controls_)
        if (auto* t = dynamic_cast<Timer*>(c)) t->restart();
    run_handler([&] { Form_Load(); });
    if (state_ == State::Loading) state_ = State::Loaded;
}

bool Form::unload(int16_t mode) {
    if (state_ == State::Unloaded || state_ == State::Unloading) return true;
    int16_t cancel = 0;
    run_handler([&] { Form_QueryUnload(cancel, mode); });
    if (cancel != 0) return false;
    cancel = 0;
    run_handler([&] { Form_Unload(cancel); });
    if (cancel != 0) return false;
    if (state_ == State::Unloaded) return true;  // unloaded again from its own handler
    state_ = State::Unloading;
    for (Control* c : all_controls_)
        if (auto* t = dynamic_cast<Timer*>(c)) t->stop();
    bool was_modal = modal_;
    visible_ = false;
    modal_ = false;
    for (auto& drop : array_drops_) drop();
    focus_ = nullptr;
    if (active() == this) active() = nullptr;
    detail::destroy_form_window(*this);
    auto& v = loaded_list();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    for (Control* c : all_controls_) c->reset();
    reset();
    owner_ = nullptr;
    state_ = State::Unloaded;
    (void)was_modal;
    return true;
}

void Form::Show(int16_t modal, Form* owner) {
    if (modal != vbModeless && modal != vbModal) rt::raise(rt::errnum::InvalidCall);
    if (state_ == State::Unloaded) load();
    if (state_ == State::Unloaded) return;  // unloaded by its own Form_Load
    if (modal == vbModal && visible_) rt::raise(400, "Form already displayed; can't show modally");
    if (owner) {
        owner_ = owner;
        detail::set_owner_window(*this, owner);
    }
    // A modal form is owned by the form that was active when it was shown, while it
    // shows: it stays above that form, and that form stays on screen beneath it.
    Form* modal_owner = nullptr;
    if (modal == vbModal && window() && !GetParent(window())) {
        Form* a = active_form();
        if (a && a != this && a->loaded() && a->visible_) modal_owner = a;
    }
    if (modal_owner) detail::set_owner_window(*this, modal_owner);
    bool first = !visible_;
    visible_ = true;
    modal_ = modal == vbModal;
    // The window and control that had the keyboard before a modal form get it back when it
    // closes, unless something else has been activated meanwhile.
    const HWND active_before = modal_ ? GetActiveWindow() : nullptr,
               focus_before = modal_ ? GetFocus() : nullptr;
    detail::sync_visible(*this);
    if (first) raise_resize();
    activated();
    if (!focus_) tab_focus(false);
    if (first) exit_if_awaited(*this);
    if (!modal_) return;
    run_modal();
    if (modal_owner && window() && GetParent(window()) == modal_owner->window())
        detail::set_owner_window(*this, nullptr);
    if (!GetActiveWindow() && IsWindow(active_before) && IsWindowVisible(active_before) &&
        IsWindowEnabled(active_before))
        SetActiveWindow(active_before);
    if (!GetFocus() && IsWindow(focus_before) && IsWindowVisible(focus_before) &&
        IsWindowEnabled(focus_before))
        ::SetFocus(focus_before);
}

void Form::run_modal() {
    // Put back also when the wait ends by a termination request, which unwinds past here.
    struct Depth {
        Form& f;
        ~Depth() {
            --f.modal_depth_;
            f.modal_ = false;
        }
    } depth{*this};
    ++modal_depth_;
    detail::run_modal_loop(*this);
}

void Form::Hide() {
    if (state_ == State::Unloaded) load();
    if (!visible_) return;
    visible_ = false;
    detail::sync_visible(*this);
    if (active() == this) deactivated();
}

void Form::Refresh() {
    detail::invalidate(*this);
    detail::update_now(*this);
}

void Form::SetFocus() {
    if (!loaded() || !visible_ || !enabled_) rt::raise(rt::errnum::InvalidCall);
    activated();
    // Also when the run time counted the form as active already: the window system's
    // activation and the keys go to it.
    detail::activate_window(*this);
    detail::take_focus(*this);
}

void Form::ZOrder(int16_t position) {
    detail::sync_geometry(*this), detail::raise_form(*this, position == 0);
}

void Form::activated() {
    if (active() == this) return;
    Form* old = active();
    active() = this;
    if (old && old->loaded()) run_handler([&] { old->Form_Deactivate(); });
    detail::activate_window(*this);
    run_handler([&] { Form_Activate(); });
}
void Form::deactivated() {
    if (active() != this) return;
    active() = nullptr;
    run_handler([&] { Form_Deactivate(); });
}

void Form::window_state_changed(int16_t state) {
    if (state == window_state_ || !visible_) return;
    window_state_ = state;
    raise_resize();
}

void Form::raise_resize() {
    canvas_resized();
    run_handler([&] { Form_Resize(); });
}

// ---- Focus and keys ------------------------------------------------------------------------

void Form::set_focus_to(Control* c) {
    if (c == focus_) return;
    Control* old = focus_;
    focus_ = c;
    if (old) old->on_focus_lost();
    if (old) old->LostFocus();
    detail::focus_window(*this, c);
    if (c && focus_ == c) c->GotFocus();
    if (old) old->invalidate();
    if (c) c->invalidate();
}

void Form::tab_focus(bool backwards) {
    std::vector<Control*> order;
    for (Control* c : all_controls_)
        if (c->can_take_focus() && !c->windowless() && c->shows() && c->takes_input()) order.push_back(c);
    if (order.empty()) return;
    auto it = std::find(order.begin(), order.end(), focus_);
    size_t i;
    if (it == order.end())
        i = backwards ? order.size() - 1 : 0;
    else {
        size_t at = static_cast<size_t>(it - order.begin());
        i = backwards ? (at + order.size() - 1) % order.size() : (at + 1) % order.size();
    }
    set_focus_to(order[i]);
}

Control* Form::get_ActiveControl() const {
    return focus_;
}

void Form::key_down(int16_t key, int16_t shift) {
    // The keys that edit in the focused control (a text box's caret keys) are its own: a
    // form that previews keys does not see them.
    const bool editing = focus_ && focus_->takes_input() && focus_->edits_with(key);
    if ((key_preview_ && !editing) || !focus_) {
        run_handler([&] { Form_KeyDown(key, shift); });
        if (key == 0 || !focus_) return;
    }
    if (key == 9) {  // Tab moves the focus, from text boxes too: they take no tab characters
        tab_focus(shift & vbShiftMask);
        return;
    }
    if (focus_ && focus_->takes_input()) focus_->key_down(key, shift);
}

void Form::key_up(int16_t key, int16_t shift) {
    if (key_preview_ || !focus_) {
        run_handler([&] { Form_KeyUp(key, shift); });
        if (key == 0 || !focus_) return;
    }
    if (focus_ && focus_->takes_input()) focus_->key_up(key, shift);
}

void Form::key_press(int16_t ascii) {
    if (key_preview_ || !focus_) {
        run_handler([&] { Form_KeyPress(ascii); });
        if (ascii == 0 || !focus_) return;
    }
    // Enter clicks the default button and Escape the cancel button, unless the control with
    // the focus takes the key: a button takes Enter (it clicks itself), an open drop-down list
    // both. Escape on a focused button still clicks the cancel button.
    const bool focused_button = dynamic_cast<CommandButton*>(focus_) != nullptr;
    if (((ascii == 13 && !focused_button) || ascii == 27) && !(focus_ && focus_->takes_dialog_key(ascii))) {
        auto* tb = dynamic_cast<TextBox*>(focus_);
        bool enter_in_multiline = ascii == 13 && tb && tb->MultiLine;
        if (!enter_in_multiline) {
            for (Control* c : all_controls_) {
                auto* b = dynamic_cast<CommandButton*>(c);
                if (b && ((ascii == 13 && b->Default) || (ascii == 27 && b->Cancel)) && b->shows() &&
                    b->takes_input()) {
                    b->Value = true;
                    return;
                }
            }
        }
    }
    if (focus_ && focus_->takes_input()) focus_->key_press(ascii);
}

// ---- Mouse on the form's own client area ---------------------------------------------------

void Form::mouse_down(int16_t button, int16_t shift, int px, int py) {
    float x = static_cast<float>(pixels_to_scale_x(px)), y = static_cast<float>(pixels_to_scale_y(py));
    run_handler([&] { Form_MouseDown(button, shift, x, y); });
}
void Form::mouse_move(int16_t button, int16_t shift, int px, int py) {
    float x = static_cast<float>(pixels_to_scale_x(px)), y = static_cast<float>(pixels_to_scale_y(py));
    run_handler([&] { Form_MouseMove(button, shift, x, y); });
}
void Form::mouse_up(int16_t button, int16_t shift, int px, int py) {
    float x = static_cast<float>(pixels_to_scale_x(px)), y = static_cast<float>(pixels_to_scale_y(py));
    run_handler([&] { Form_MouseUp(button, shift, x, y); });
    if (button == vbLeftButton) run_handler([&] { Form_Click(); });
}
void Form::double_click(int16_t, int16_t, int, int) {
    run_handler([&] { Form_DblClick(); });
}

// ---- Properties ----------------------------------------------------------------------------

std::string Form::get_Caption() const {
    return caption_;
}
void Form::set_Caption(std::string v) {
    if (v == caption_) return;
    int bar = caption_pixels();
    caption_ = std::move(v);
    detail::sync_caption(*this);
    if (caption_pixels() != bar) on_geometry_changed();  // the caption bar came or went
}
bool Form::get_KeyPreview() const {
    return key_preview_;
}
void Form::set_KeyPreview(bool v) {
    key_preview_ = v;
}
int16_t Form::get_WindowState() const {
    return window_state_;
}
void Form::set_WindowState(int16_t v) {
    if (v < 0 || v > 2) rt::raise(rt::errnum::InvalidPropertyValue);
    if (v == window_state_) return;
    window_state_ = v;
    detail::sync_visible(*this);
    if (visible_) raise_resize();
}
bool Form::get_ControlBox() const {
    return control_box_;
}
void Form::set_ControlBox(bool v) {
    if (v == control_box_) return;
    control_box_ = v;
    on_geometry_changed();  // the caption bar may come or go, the frame changes
}
bool Form::get_MinButton() const {
    return min_button_;
}
void Form::set_MinButton(bool v) {
    min_button_ = v;
}
bool Form::get_MaxButton() const {
    return max_button_;
}
void Form::set_MaxButton(bool v) {
    max_button_ = v;
}
bool Form::get_ShowInTaskbar() const {
    return show_in_taskbar_;
}
void Form::set_ShowInTaskbar(bool v) {
    show_in_taskbar_ = v;
}
HICON Form::get_Icon() const {
    return icon_;
}
void Form::set_Icon(HICON v) {
    icon_ = v;
    // The desktop shows the form's icon for the program.
    if (v) detail::set_program_icon(v);
}

int Form::border_pixels() const {
    // The frame the window gets (see the window style of forms): a thin line for
    // a single border without a caption bar.
    switch (border_style_) {
        case vbBSNone:
            return 0;
        case vbSizable:
            return 4;
        case vbFixedDialog:
            return 3;
        default:
            return caption_pixels() > 0 ? 3 : 1;
    }
}
int Form::caption_pixels() const {
    if (border_style_ == vbBSNone) return 0;
    if (caption_.empty() && !control_box_) return 0;
    return 18;
}
SIZE Form::client_pixels() const {
    RECT r = pixel_rect();
    int b = border_pixels();
    return SIZE{std::max<LONG>(0, r.right - r.left - 2 * b),
                std::max<LONG>(0, r.bottom - r.top - 2 * b - caption_pixels())};
}

void Form::on_geometry_changed() {
    detail::sync_geometry(*this);
    if (loaded() && visible_)
        raise_resize();
    else
        canvas_resized();
}
void Form::on_visible_changed() {
    detail::sync_visible(*this);
}
void Form::on_enabled_changed() {
    detail::sync_enabled(*this);
}
void Form::on_look_changed() {
    detail::invalidate(*this);
}
void Form::on_back_color_changed() {
    canvas_back_color_changed();
    detail::invalidate(*this);
}
void Form::canvas_changed() {
    detail::invalidate(*this);
}
HDC Form::window_dc() {
    return detail::window_dc(*this);
}
void Form::release_window_dc(HDC hdc) {
    detail::release_window_dc(*this, hdc);
}
HDC Form::own_window_dc() {
    return detail::own_dc(*this);
}

void Form::paint(HDC hdc) {
    SIZE s = client_pixels();
    paint_canvas(hdc, s.cx, s.cy);
    paint_windowless_children(hdc);
    if (!AutoRedraw) run_handler([&] { Form_Paint(); });
}

void reset_all_forms() {
    tooltip::reset();
    for (Form* f : loaded_forms()) f->unload(vbAppWindows);
    for (auto& [type, s] : detail::all_slots())
        if (s.instance) detail::retire(std::move(s.instance));
    // Forms that refused to unload go too: their windows with them.
    collect_released_forms();
    loaded_list().clear();
    active() = nullptr;
}

}  // namespace forms
