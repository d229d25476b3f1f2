// What forms and controls have in common: a name (and index in a control array), a
// place inside a container, the own `Visible` flag kept apart from whether the object
// shows, `Enabled`, `Tag`, colours, font, mouse pointer, and the container side:
// child controls and the scale (twips, pixels or a user scale) their coordinates use.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/property.h"
#include "platform/gdi/types.h"

namespace forms {

class Form;
class Control;

// Scale modes of forms, picture boxes and the printer.
enum ScaleModeValue : int16_t { vbUser = 0, vbTwips = 1, vbPoints = 2, vbPixels = 3 };

// Mouse pointers (MousePointer).
enum MousePointerValue : int16_t {
    vbDefault = 0,
    vbArrow = 1,
    vbCrosshair = 2,
    vbIbeam = 3,
    vbSizeAll = 5,
    vbSizeNESW = 6,
    vbSizeNS = 7,
    vbSizeNWSE = 8,
    vbSizeWE = 9,
    vbUpArrow = 10,
    vbHourglass = 11,
    vbNoDrop = 12,
    vbArrowHourglass = 13,
    vbArrowQuestion = 14,
    vbCustom = 99
};

// Mouse buttons and shift states of mouse and key events.
inline constexpr int16_t vbLeftButton = 1, vbRightButton = 2, vbMiddleButton = 4;
inline constexpr int16_t vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4;

// A font as the run time keeps it: face name, size in points, styles.
struct FontSpec {
    std::string name = "MS Sans Serif";
    float size = 8.25f;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    // Every field; the name last, as fonts told apart mostly differ in size or style.
    bool operator==(const FontSpec& o) const {
        return size == o.size && bold == o.bold && italic == o.italic && underline == o.underline &&
               strikethrough == o.strikethrough && name == o.name;
    }
};

// Twips per screen pixel (15, or 12 with large fonts), from the screen facts.
int twips_per_pixel();

class Widget;

// The Font object of a widget: `Picture1.Font.Bold = True`.
class FontObject {
  public:
    explicit FontObject(Widget* owner) : owner_(owner) {}
    FontObject(const FontObject&) = delete;
    FORMS_PROPERTY(FontObject, std::string, Name);
    FORMS_PROPERTY(FontObject, float, Size);
    FORMS_PROPERTY(FontObject, bool, Bold);
    FORMS_PROPERTY(FontObject, bool, Italic);
    FORMS_PROPERTY(FontObject, bool, Underline);
    FORMS_PROPERTY(FontObject, bool, Strikethrough);

  private:
    Widget* owner_;
};

class Widget {
  public:
    Widget(const Widget&) = delete;
    Widget& operator=(const Widget&) = delete;
    virtual ~Widget();

    // ---- Identity -----------------------------------------------------------------
    const std::string& name() const { return name_; }
    // "form.Control" or "form.Control(3)": how tests and reports name the object.
    std::string path() const;
    int16_t index() const { return index_; }
    virtual Form* form() = 0;
    virtual bool is_form() const { return false; }

    // ---- Properties every form and control has ------------------------------------
    FORMS_PROPERTY(Widget, bool, Visible);
    FORMS_PROPERTY(Widget, bool, Enabled);
    FORMS_PROPERTY(Widget, std::string, Tag);
    FORMS_PROPERTY(Widget, float, Left);
    FORMS_PROPERTY(Widget, float, Top);
    FORMS_PROPERTY(Widget, float, Width);
    FORMS_PROPERTY(Widget, float, Height);
    FORMS_PROPERTY(Widget, COLORREF, BackColor);
    FORMS_PROPERTY(Widget, COLORREF, ForeColor);
    FORMS_PROPERTY(Widget, int16_t, MousePointer);
    FORMS_PROPERTY(Widget, HCURSOR, MouseIcon);
    FORMS_PROPERTY(Widget, int16_t, BorderStyle);
    FORMS_PROPERTY(Widget, std::string, FontName);
    FORMS_PROPERTY(Widget, float, FontSize);
    FORMS_PROPERTY(Widget, bool, FontBold);
    FORMS_PROPERTY(Widget, bool, FontItalic);
    FORMS_PROPERTY(Widget, bool, FontUnderline);
    FontObject Font{this};
    FORMS_READONLY(Widget, HWND, hWnd);

    // Move in the container's scale; a negative (missing) size keeps the old one.
    void Move(float left, float top = kKeep, float width = kKeep, float height = kKeep);
    static constexpr float kKeep = -1e30f;

    // ---- State the run time keeps ---------------------------------------------------
    bool visible_flag() const { return visible_; }
    // True when the object is on screen: its own flag, its containers' flags and a
    // loaded, visible form.
    virtual bool shows() const;
    // True when it takes input: enabled, and its containers and form enabled.
    bool takes_input() const;
    const FontSpec& font() const { return font_; }
    void set_font(const FontSpec& f);
    // Changes whenever the font does: who measures many texts in the font keeps what the
    // font gives while this stays the same, instead of comparing fonts for every text.
    uint64_t font_serial() const { return font_serial_; }

    // Geometry in twips, relative to the container's client area (forms: the screen).
    double left_twips() const { return left_; }
    double top_twips() const { return top_; }
    double width_twips() const { return width_; }
    double height_twips() const { return height_; }
    void set_rect_twips(double left, double top, double width, double height);
    // The same in pixels (rounded), relative to the container.
    RECT pixel_rect() const;
    // Client area in pixels (the outer size less border).
    virtual SIZE client_pixels() const;
    virtual int border_pixels() const;

    // ---- Container side -------------------------------------------------------------
    Widget* container() const { return container_; }
    const std::vector<Control*>& children() const { return children_; }
    // Paints the windowless controls inside this container (labels, images, shapes), in
    // z-order, into `hdc`, whose origin is the container's client top-left. Containers
    // that paint themselves (forms, picture boxes, frames, other folders' controls) call
    // it after their own drawing.
    void paint_windowless_children(HDC hdc);
    int16_t get_ScaleMode() const { return scale_mode_; }
    void set_ScaleMode(int16_t mode);
    // Coordinates of this container's client area: from and to twips.
    double scale_to_twips_x(double v) const;
    double scale_to_twips_y(double v) const;
    double twips_to_scale_x(double twips) const;
    double twips_to_scale_y(double twips) const;
    // Client size and origin in the own scale.
    double scale_width() const;
    double scale_height() const;
    void set_scale_width(double w);
    void set_scale_height(double h);
    double scale_left() const { return scale_left_; }
    double scale_top() const { return scale_top_; }
    void set_scale_left(double v) { scale_left_ = v; }
    void set_scale_top(double v) { scale_top_ = v; }
    // Pixel <-> own-scale helpers for drawing and mouse events.
    double pixels_to_scale_x(double px) const;
    double pixels_to_scale_y(double py) const;
    double scale_to_pixels_x(double v) const;
    double scale_to_pixels_y(double v) const;

    // The window behind the object (null while not created).
    HWND window() const { return hwnd_; }
    void set_window(HWND w) { hwnd_ = w; }

    // Back to the designed-state defaults (unload).
    virtual void reset();

  protected:
    Widget(std::string name, int16_t index);
    // Hooks for subclasses and the window binding.
    virtual void on_geometry_changed() {}
    virtual void on_visible_changed() {}
    virtual void on_enabled_changed() {}
    virtual void on_look_changed() {}
    virtual void on_font_changed() { on_look_changed(); }
    void set_style(bool FontSpec::*style, bool v);
    virtual void on_back_color_changed() { on_look_changed(); }
    virtual void on_fore_color_changed() { on_look_changed(); }
    // Scale of the object's own coordinates for Left/Top/Width/Height: the container's.
    const Widget* coordinate_space() const { return container_; }

    friend class Control;
    friend class Form;
    friend class FontObject;
    std::string name_;
    int16_t index_ = -1;
    Widget* container_ = nullptr;
    std::vector<Control*> children_;
    HWND hwnd_ = nullptr;

    // Property state (reset() restores these).
    bool visible_ = true;
    bool enabled_ = true;
    std::string tag_;
    double left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    COLORREF back_color_ = 0x8000000F;  // system button face
    COLORREF fore_color_ = 0x80000012;  // system button text
    int16_t mouse_pointer_ = vbDefault;
    HCURSOR mouse_icon_ = nullptr;
    int16_t border_style_ = 0;
    FontSpec font_;
    uint64_t font_serial_ = 0;
    int16_t scale_mode_ = vbTwips;
    double scale_left_ = 0, scale_top_ = 0;
    double user_scale_width_ = 0, user_scale_height_ = 0;  // vbUser only

  private:
    // pixel_rect's last answer and the twips and twips per pixel it was worked out from
    // (tpp 0: none yet). Drawing asks it many times between two moves.
    struct PixelRectMemo {
        double left = 0, top = 0, width = 0, height = 0;
        int tpp = 0;
        RECT rect{0, 0, 0, 0};
    };
    mutable PixelRectMemo pixel_rect_memo_;
};

// System colours (&H800000xx) resolved to RGB.
COLORREF resolve_color(COLORREF c);

}  // namespace forms
