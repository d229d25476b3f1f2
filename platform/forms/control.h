// The base of every control: a widget placed on a form, inside the form or inside a
// container control, with the events all controls share. Controls of other folders
// (the image control) derive from it and paint themselves in paint().
#pragma once

#include <string>

#include "platform/forms/widget.h"

namespace forms {

class Control : public Widget {
  public:
    // A designed control: registers itself with its form, inside the form's client area.
    Control(Form* form, std::string name, int16_t index = -1);
    ~Control() override;

    Form* form() override { return form_; }
    const Form* form() const { return form_; }

    // Places the control inside a container control (picture box, frame, panel) or
    // back on the form (null). Coordinates stay the same numbers, now in the new
    // container's scale.
    void set_container(Widget* container);
    virtual bool is_container() const { return false; }

    // ---- Methods ------------------------------------------------------------------
    // Focus: a hidden or disabled control (or form) refuses with error 5.
    void SetFocus();
    // 0 = to the front of its container's children, 1 = to the back.
    void ZOrder(int16_t position = 0);
    // Repaints the control now.
    void Refresh();
    bool has_focus() const;
    virtual bool can_take_focus() const { return true; }

    // ---- Properties ---------------------------------------------------------------
    // The tip that shows when the pointer rests on the control ("" none).
    FORMS_PROPERTY(Control, std::string, ToolTipText);

    // ---- Events -------------------------------------------------------------------
    Event<> Click;
    Event<> DblClick;
    Event<int16_t, int16_t, float, float> MouseDown;  // Button, Shift, X, Y
    Event<int16_t, int16_t, float, float> MouseMove;
    Event<int16_t, int16_t, float, float> MouseUp;
    Event<int16_t&, int16_t> KeyDown;  // KeyCode, Shift
    Event<int16_t&, int16_t> KeyUp;
    Event<int16_t&> KeyPress;  // KeyAscii; 0 swallows the key
    Event<> GotFocus;
    Event<> LostFocus;

    // ---- Input, as the window procedure hands it over (pixels of the control) ----
    // Mouse events carry X, Y in the scale of the control's own coordinates: its own
    // scale for picture boxes, its container's otherwise.
    virtual void mouse_down(int16_t button, int16_t shift, int px, int py);
    virtual void mouse_move(int16_t button, int16_t shift, int px, int py);
    virtual void mouse_up(int16_t button, int16_t shift, int px, int py);
    virtual void double_click(int16_t button, int16_t shift, int px, int py);
    // Key events after the form's key preview.
    virtual void key_down(int16_t& key, int16_t shift);
    virtual void key_up(int16_t& key, int16_t shift);
    virtual void key_press(int16_t& ascii);
    // The wheel turned over the control (120 a notch, away from the user positive); true
    // when the control scrolled, false to hand it on to its container.
    virtual bool mouse_wheel(int delta) { return false; }
    // Whether the control keeps this Enter (13) or Escape (27) for itself, so that the
    // form's default and cancel buttons do not see it (a combo box closing its list).
    virtual bool takes_dialog_key(int16_t ascii) { return false; }
    // Whether the key (a key code) edits in the control while it has the focus: the form's
    // key preview then leaves it to the control.
    virtual bool edits_with(int16_t key) const { return false; }
    // The focus left the control (before its LostFocus event).
    virtual void on_focus_lost() {}

    // ---- Painting -----------------------------------------------------------------
    // Draws the control into `hdc`, whose origin is the control's top-left pixel.
    virtual void paint(HDC hdc);
    // Windowless controls (label, shape, image, line) are painted by their container.
    virtual bool windowless() const { return false; }
    // A windowless control that takes no mouse input (shape): clicks go to what is under it.
    virtual bool takes_mouse() const { return true; }
    // Invisible at run time whatever Visible says (timer).
    virtual bool invisible_at_run_time() const { return false; }
    void invalidate();

    // Copies the designed properties of another element (control arrays).
    virtual void copy_design_from(const Control& other);
    // The scale in which mouse coordinates of this control are given.
    virtual const Widget& mouse_scale() const;
    float mouse_x(int px) const;
    float mouse_y(int py) const;

    void reset() override;

  protected:
    friend class Form;
    void on_geometry_changed() override;
    void on_visible_changed() override;
    void on_enabled_changed() override;
    void on_look_changed() override;

    Form* form_;

  private:
    std::string tool_tip_text_;
};

}  // namespace forms
