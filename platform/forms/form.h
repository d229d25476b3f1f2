// Forms: one class per form, its controls as members, its handlers as member
// functions named Control_Event (the form's own events are virtual Form_Event
// functions), its designed properties set in design().
//
// Life cycle: Unloaded -> Load (designed state, Form_Load) -> Loaded, hidden or shown
// -> Unload (Form_QueryUnload, Form_Unload; a cancel keeps it loaded) -> Unloaded,
// its controls back in the designed state and its windows gone. A form is reached by
// name through one accessor per form, which loads it on first use:
//
//     class chapter_form : public forms::Form { ... };
//     inline chapter_form& chapter() { return forms::form<chapter_form>(); }
//
// release<F>() ("Set F = Nothing") drops the instance with its form variables; the
// next reference makes a fresh one.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/forms/canvas.h"
#include "platform/forms/control.h"

namespace forms {

// WindowState values.
inline constexpr int16_t vbNormal = 0, vbMinimized = 1, vbMaximized = 2;
// Form BorderStyle values.
inline constexpr int16_t vbBSNone = 0, vbFixedSingle = 1, vbSizable = 2, vbFixedDialog = 3;
// UnloadMode values of QueryUnload.
inline constexpr int16_t vbFormControlMenu = 0, vbFormCode = 1, vbAppWindows = 2, vbAppTaskManager = 3,
                         vbFormMDIForm = 4;
// Show styles.
inline constexpr int16_t vbModeless = 0, vbModal = 1;

class Form : public Widget, public Canvas {
  public:
    enum class State { Unloaded, Loading, Loaded, Unloading };

    explicit Form(std::string name);
    ~Form() override;

    Form* form() override { return this; }
    bool is_form() const override { return true; }
    State state() const { return state_; }
    bool loaded() const { return state_ == State::Loaded || state_ == State::Loading; }

    // ---- Properties ---------------------------------------------------------------
    FORMS_PROPERTY(Form, std::string, Caption);
    FORMS_PROPERTY(Form, bool, KeyPreview);
    FORMS_PROPERTY(Form, int16_t, WindowState);
    FORMS_PROPERTY(Form, bool, ControlBox);
    FORMS_PROPERTY(Form, bool, MinButton);
    FORMS_PROPERTY(Form, bool, MaxButton);
    FORMS_PROPERTY(Form, bool, ShowInTaskbar);
    FORMS_PROPERTY(Form, HICON, Icon);
    FORMS_READONLY(Form, Control*, ActiveControl);

    // ---- Methods ------------------------------------------------------------------
    // Loads when needed, then shows. Modal (1): other forms are disabled and a modal
    // loop runs until this form is hidden or unloaded.
    void Show(int16_t modal = vbModeless, Form* owner = nullptr);
    void Hide();
    void Refresh();
    void SetFocus();
    void ZOrder(int16_t position = 0);
    Form* owner() const { return owner_; }
    bool modal() const { return modal_; }

    // The application gained or lost the focus (the form extender's AppActivate and
    // AppDeactivate, raised on every top-level form).
    Event<> AppActivate;
    Event<> AppDeactivate;

    // ---- Handlers (override in the form class) --------------------------------------
    virtual void Form_Load() {}
    virtual void Form_Resize() {}
    virtual void Form_Paint() {}
    virtual void Form_Activate() {}
    virtual void Form_Deactivate() {}
    virtual void Form_Click() {}
    virtual void Form_DblClick() {}
    virtual void Form_MouseDown(int16_t Button, int16_t Shift, float X, float Y) {}
    virtual void Form_MouseMove(int16_t Button, int16_t Shift, float X, float Y) {}
    virtual void Form_MouseUp(int16_t Button, int16_t Shift, float X, float Y) {}
    virtual void Form_KeyDown(int16_t& KeyCode, int16_t Shift) {}
    virtual void Form_KeyUp(int16_t& KeyCode, int16_t Shift) {}
    virtual void Form_KeyPress(int16_t& KeyAscii) {}
    virtual void Form_QueryUnload(int16_t& Cancel, int16_t UnloadMode) {}
    virtual void Form_Unload(int16_t& Cancel) {}

    // ---- The reader's work at an end nobody answers ----------------------------------
    // What the form holds that the reader typed or chose, when the program must end with
    // nobody there to answer (a termination signal, the desktop gone): a `kept` form keeps it
    // in keep_at_end as its OK would; `none` says its boxes hold nothing an end should keep
    // (a search's words, a choice whose OK would start something). A form whose boxes the
    // reader edits says which: the program's test walks every form type for it.
    enum class WorkAtEnd { unsaid, none, kept };
    virtual WorkAtEnd work_at_end() const { return WorkAtEnd::unsaid; }
    virtual void keep_at_end() {}

    // ---- Run-time side --------------------------------------------------------------
    // Load and Unload statements (see forms::Load / forms::Unload).
    void load();
    // Returns false when QueryUnload or Unload cancelled.
    bool unload(int16_t mode = vbFormCode);
    // All controls of the form, designed and loaded at run time, in creation order.
    const std::vector<Control*>& controls() const { return all_controls_; }
    // A control by name ("Text1", "Command1(2)"); null when none.
    Control* find_control(std::string_view name) const;
    void set_focus_to(Control* c);
    // A control made while the form is loaded (a control array element): windows now.
    void attach_loaded_control(Control& c);
    // Moves the focus to the next (or previous) control that can take it.
    void tab_focus(bool backwards);
    Control* focus() const { return focus_; }
    // Input as the window procedure hands it over (pixels of the client area).
    void mouse_down(int16_t button, int16_t shift, int px, int py);
    void mouse_move(int16_t button, int16_t shift, int px, int py);
    void mouse_up(int16_t button, int16_t shift, int px, int py);
    void double_click(int16_t button, int16_t shift, int px, int py);
    // A key for the form: key preview, then the control with the focus.
    void key_down(int16_t key, int16_t shift);
    void key_up(int16_t key, int16_t shift);
    void key_press(int16_t ascii);
    // Activation (the window layer reports it).
    void activated();
    void deactivated();
    // The window was minimised or restored by the user (its icon, its caption's button):
    // WindowState follows and Resize is raised.
    void window_state_changed(int16_t state);
    // Paints the client area (background, picture, persistent drawing, windowless
    // controls) into a DC at the client's origin; raises Paint when not AutoRedraw.
    void paint(HDC hdc);
    // Client size in pixels (the outer size less border and caption).
    SIZE client_pixels() const override;
    int border_pixels() const override;
    int caption_pixels() const;
    void reset() override;
    // What the form says to the user in words, for a log line where nobody can see it
    // (a headless run): its caption; a message box adds its text.
    virtual std::string shown_words() const { return Caption.get(); }

  protected:
    // The design sheet: designed properties of the form and its controls, and the
    // wiring of the controls' events to the form's handlers. Runs at every load.
    virtual void design() {}

    void on_geometry_changed() override;
    void on_visible_changed() override;
    void on_enabled_changed() override;
    void on_look_changed() override;
    // BackColor erases the drawing; ForeColor and the font apply to what is drawn next.
    void on_back_color_changed() override;
    void on_fore_color_changed() override {}
    void on_font_changed() override {}
    void canvas_changed() override;
    HDC window_dc() override;
    void release_window_dc(HDC) override;
    HDC own_window_dc() override;

  private:
    friend class Control;
    template <class T>
    friend class ControlArray;
    void add_control(Control* c);
    void remove_control(Control* c);
    // A control unloaded at run time: out of the form now, freed when no handler runs.
    void retire_control(std::unique_ptr<Control> c);
    // Control arrays drop their run-time elements when the form unloads.
    void add_array_drop(std::function<void()> drop) { array_drops_.push_back(std::move(drop)); }
    std::vector<std::function<void()>> array_drops_;
    void run_modal();
    void raise_resize();

    State state_ = State::Unloaded;
    std::vector<Control*> all_controls_;
    Control* focus_ = nullptr;
    Form* owner_ = nullptr;
    bool modal_ = false;
    int modal_depth_ = 0;
    // Property state (reset() restores these).
    std::string caption_;
    bool key_preview_ = false;
    int16_t window_state_ = vbNormal;
    bool control_box_ = true, min_button_ = true, max_button_ = true, show_in_taskbar_ = true;
    HICON icon_ = nullptr;
};

// ---- Load / Unload statements and the accessor -----------------------------------------

void Load(Form& f);
// Unload F: false when the form cancelled.
bool Unload(Form& f);

// Every loaded form (the Forms collection), in load order.
std::vector<Form*> loaded_forms();
// The active form (null when none).
Form* active_form();
// A loaded form by name (without loading it).
Form* find_form(std::string_view name);

// Every form type reached through form<F>() anywhere in the program, each with a maker of an
// unloaded instance (for the test that walks the program's forms).
using FormMaker = std::unique_ptr<Form> (*)();
std::vector<std::pair<std::string, FormMaker>> known_form_types();

namespace detail {
struct FormSlot {
    std::unique_ptr<Form> instance;
};
bool note_form_type(const char* name, FormMaker make);
template <class F>
struct KnownForm {
    static inline const bool noted =
        note_form_type(typeid(F).name(), []() -> std::unique_ptr<Form> { return std::make_unique<F>(); });
};
FormSlot& slot(std::type_index type);
// Instances released while a handler may still run on them are freed later.
void retire(std::unique_ptr<Form> f);
}  // namespace detail

// The form of class F, loaded on first reference (not while it is unloading).
template <class F>
F& form() {
    (void)detail::KnownForm<F>::noted;
    auto& s = detail::slot(typeid(F));
    if (!s.instance) s.instance = std::make_unique<F>();
    if (s.instance->state() == Form::State::Unloaded) s.instance->load();
    return static_cast<F&>(*s.instance);
}
// The instance without loading it (null when none was made).
template <class F>
F* form_instance() {
    return static_cast<F*>(detail::slot(typeid(F)).instance.get());
}
// The instance when it is loaded, else null (never loads it).
template <class F>
F* loaded_form() {
    F* f = form_instance<F>();
    return f && f->loaded() ? f : nullptr;
}
// "Set F = Nothing": unloads when loaded and drops the instance and its variables.
template <class F>
void release() {
    auto& s = detail::slot(typeid(F));
    if (!s.instance) return;
    if (s.instance->loaded()) s.instance->unload();
    if (s.instance->state() != Form::State::Unloaded) return;  // cancelled
    detail::retire(std::move(s.instance));
}
// Frees retired instances; the message loop calls it when no handler runs.
void collect_released_forms();
// Unloads every form and drops all instances (program end, test teardown).
void reset_all_forms();

}  // namespace forms
