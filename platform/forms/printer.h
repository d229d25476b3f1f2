// The Printer object: the run time's page drawing for the system's default printer.
//
// Coordinates start at the top left of the printable area; ScaleMode 1 (twips, the
// default), 2 (points) or 3 (printer pixels). Width and Height are the sheet in twips.
// Text is measured and drawn with the drawing layer's fonts at the printer's resolution,
// so TextWidth is exactly what Print advances. Print works as a picture box's Print does
// (";" keeps the pen, "," goes to the next print zone, else a new line); a line that
// would run past the bottom of the printable area starts a new sheet first.
//
// hDC is a device context in printer pixels of the printable area: what the drawing
// layer draws into it (a stretched picture) goes onto the current sheet, under any text
// printed after it.
//
// The sheets go to a print device that the services layer installs (a PDF drawn through
// cairo, then a print queue or a PDF file). EndDoc sends the document and tells the
// user with a message box where it went, or that it failed.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/forms/canvas.h"
#include "platform/forms/widget.h"

namespace gdi {
class Surface;
struct FontInstance;
}  // namespace gdi

namespace forms {

// Where the next document goes: a print queue, the system's default queue (empty), or
// a PDF file in the documents folder.
struct PrinterSetup {
    std::string queue;
    bool to_file = false;
    int16_t copies = 1;
    std::string document_name = "Printout";
};

// What became of a document.
struct PrintOutcome {
    enum class Status { Printed, Saved, Empty, Failed } status = Status::Failed;
    std::string where;    // the queue or the saved file
    std::string message;  // for the user (Windows-1252)
    bool ok() const { return status == Status::Printed || status == Status::Saved; }
};

// One document on its way: geometry, and the cairo context of the current sheet in
// printer pixels from the printable area's top left.
class PrintDevice {
  public:
    virtual ~PrintDevice() = default;
    virtual int dpi() const = 0;
    virtual double sheet_width_twips() const = 0;
    virtual double sheet_height_twips() const = 0;
    virtual int printable_width_px() const = 0;
    virtual int printable_height_px() const = 0;
    // The current sheet; the first call begins the document. Null when it cannot.
    virtual cairo_t* page() = 0;
    virtual void new_page() = 0;
    virtual bool started() const = 0;
    virtual PrintOutcome end_doc() = 0;
    virtual void kill_doc() = 0;
};

// The services layer installs how documents are made and what the destination is called.
struct PrintService {
    std::function<std::unique_ptr<PrintDevice>(const PrinterSetup&)> open;
    std::function<std::string(const PrinterSetup&)> device_name;
};
void install_print_service(PrintService service);

class PrinterObject;

// Printer.Font: Name, Size (points), Bold, Italic, Underline, Strikethrough.
class PrinterFont {
  public:
    explicit PrinterFont(PrinterObject* owner) : owner_(owner) {}
    PrinterFont(const PrinterFont&) = delete;
    FORMS_PROPERTY(PrinterFont, std::string, Name);
    FORMS_PROPERTY(PrinterFont, float, Size);
    FORMS_PROPERTY(PrinterFont, bool, Bold);
    FORMS_PROPERTY(PrinterFont, bool, Italic);
    FORMS_PROPERTY(PrinterFont, bool, Underline);
    FORMS_PROPERTY(PrinterFont, bool, Strikethrough);

  private:
    PrinterObject* owner_;
};

class PrinterObject {
  public:
    PrinterObject();
    ~PrinterObject();
    PrinterObject(const PrinterObject&) = delete;

    FORMS_PROPERTY(PrinterObject, float, CurrentX);
    FORMS_PROPERTY(PrinterObject, float, CurrentY);
    FORMS_PROPERTY(PrinterObject, int16_t, ScaleMode);
    // The printable area in the scale. Setting ScaleWidth / ScaleHeight makes a user
    // scale (ScaleMode 0); ScaleLeft / ScaleTop give the coordinates of its top left.
    FORMS_PROPERTY(PrinterObject, float, ScaleLeft);
    FORMS_PROPERTY(PrinterObject, float, ScaleTop);
    FORMS_PROPERTY(PrinterObject, float, ScaleWidth);
    FORMS_PROPERTY(PrinterObject, float, ScaleHeight);
    FORMS_READONLY(PrinterObject, float, Width);   // the sheet, twips
    FORMS_READONLY(PrinterObject, float, Height);  // the sheet, twips
    FORMS_READONLY(PrinterObject, float, TwipsPerPixelX);
    FORMS_READONLY(PrinterObject, float, TwipsPerPixelY);
    PrinterFont Font{this};
    FORMS_PROPERTY(PrinterObject, std::string, FontName);
    FORMS_PROPERTY(PrinterObject, float, FontSize);
    FORMS_PROPERTY(PrinterObject, bool, FontBold);
    FORMS_PROPERTY(PrinterObject, bool, FontItalic);
    FORMS_PROPERTY(PrinterObject, bool, FontUnderline);
    FORMS_PROPERTY(PrinterObject, bool, FontStrikethru);
    FORMS_PROPERTY(PrinterObject, COLORREF, ForeColor);
    FORMS_PROPERTY(PrinterObject, int16_t, DrawWidth);  // printer pixels
    FORMS_PROPERTY(PrinterObject, int16_t, Copies);
    FORMS_READONLY(PrinterObject, std::string, DeviceName);
    FORMS_READONLY(PrinterObject, int16_t, Page);  // the sheet being drawn, from 1
    FORMS_READONLY(PrinterObject, HDC, hDC);

    float TextWidth(std::string_view text) const;
    float TextHeight(std::string_view text) const;
    void Print(std::initializer_list<PrintItem> items);
    void Print(std::string_view text = {});
    void PrintOn(std::string_view text);  // text followed by ";"
    using Box = Canvas::Box;
    void Line(float x1, float y1, float x2, float y2, int64_t color = -1, Box box = Box::None);
    void LineTo(float x2, float y2, int64_t color = -1, Box box = Box::None);
    void NewPage();
    // Ends the document, sends it and tells the user where it went (or that it
    // failed). A document with nothing on it sends nothing and says nothing.
    void EndDoc();
    // Drops the document; nothing is sent.
    void KillDoc();

    // ---- Run-time side ------------------------------------------------------------
    // The destination the printer dialog chose; it applies from the next document on.
    void set_setup(PrinterSetup setup);
    const PrinterSetup& setup() const { return setup_; }
    // What the last EndDoc did (status Empty before any).
    const PrintOutcome& last_outcome() const { return last_; }
    // Whether EndDoc tells the user (on by default).
    void set_announce(bool on) { announce_ = on; }
    const FontSpec& font() const { return font_; }
    void set_font(const FontSpec& f) { font_ = f; }
    // Back to the state at program start (tests); an open document is dropped.
    void reset();

  private:
    friend class PrinterFont;
    PrintDevice* device() const;  // made on first use
    std::shared_ptr<const gdi::FontInstance> current_font() const;
    cairo_t* page();
    int dpi() const;
    double px_per_unit_x() const;  // printer pixels per scale unit
    double px_per_unit_y() const;
    double to_px_x(double v) const;
    double to_px_y(double v) const;
    double from_px_x(double px) const;
    double from_px_y(double px) const;
    void text_out(std::string_view text);
    void new_line();
    void flush_raster();
    void drop_raster();
    void end_document();

    PrinterSetup setup_;
    mutable std::unique_ptr<PrintDevice> device_;
    double x_px_ = 0, y_px_ = 0;  // the pen, printer pixels from the printable top left
    int16_t scale_mode_ = vbTwips;
    double scale_left_ = 0, scale_top_ = 0;
    double user_width_ = 0, user_height_ = 0;  // vbUser
    FontSpec font_;
    COLORREF fore_color_ = 0;
    int16_t draw_width_ = 1;
    int16_t page_ = 1;
    bool announce_ = true;
    PrintOutcome last_;
    // The raster layer behind hDC: a surface as big as the printable area, put on the
    // sheet before anything else is drawn over it and at the end of the sheet.
    mutable std::unique_ptr<gdi::Surface> raster_;
    mutable HDC raster_dc_ = nullptr;
    mutable bool raster_used_ = false;
    mutable FontSpec cached_spec_;
    mutable int cached_dpi_ = 0;
    mutable std::shared_ptr<const gdi::FontInstance> cached_font_;
};

// The run time's printer.
PrinterObject& Printer();

}  // namespace forms
