// The picture box: a container that keeps what is drawn on it.
#pragma once

#include "platform/forms/canvas.h"
#include "platform/forms/control.h"

namespace forms {

class PictureBox : public Control, public Canvas {
  public:
    PictureBox(Form* form, std::string name, int16_t index = -1);
    FORMS_PROPERTY(PictureBox, bool, AutoSize);
    FORMS_PROPERTY(PictureBox, int16_t, Appearance);
    Event<> Resize;
    Event<> Paint;

    // Paints now what waits to be painted; of a persistent image, only what changed.
    void Refresh();

    bool is_container() const override { return true; }
    void paint(HDC hdc) override;
    const Widget& mouse_scale() const override { return *this; }
    SIZE client_pixels() const override;
    int border_pixels() const override;
    void reset() override;
    void copy_design_from(const Control& other) override;

  protected:
    void on_geometry_changed() override;
    void on_look_changed() override;
    // Setting BackColor erases the drawing to the new colour; ForeColor and the font only
    // apply to what is drawn next: the drawing stays, and nothing is repainted.
    void on_back_color_changed() override { canvas_back_color_changed(); }
    void on_fore_color_changed() override {}
    void on_font_changed() override {}
    void canvas_changed() override { invalidate(); }
    void canvas_part_changed(const RECT& area) override;
    HDC window_dc() override;
    void release_window_dc(HDC) override;
    HDC own_window_dc() override;

  private:
    bool auto_size_ = false;
    int16_t appearance_ = 1;
    // The part of the client marked changed since the window was last painted: all of it
    // waits in the window's invalid area.
    RECT marked_{0, 0, 0, 0};
};

}  // namespace forms
