// The common dialogs: open and save, colour, font, printer and help, each a modal form
// of the run time, behind one control that the code places on its forms as CMDialog1.
//
//   CMDialog1.DialogTitle = "Open Project File"
//   CMDialog1.Filter = "Project Files (*.KVQ)|*.KVQ"
//   CMDialog1.CancelError = true
//   CMDialog1.ShowOpen();            // or CMDialog1.Action = 1
//   std::string file = CMDialog1.FileName;
//
// Cancel leaves the properties as they were; with CancelError it raises error 32755.
// Paths are the code's (Windows-style, through rt::map_path); FileName comes back in the
// Windows form of the chosen file.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/printer.h"

namespace services {

// Error raised on Cancel when CancelError is set.
inline constexpr int32_t cdlCancel = 32755;
// Error raised when a font dialog is asked for no fonts (Flags without screen or printer fonts).
inline constexpr int32_t cdlNoFonts = 24574;

// Open and save flags.
inline constexpr int32_t cdlOFNReadOnly = 0x1, cdlOFNOverwritePrompt = 0x2, cdlOFNHideReadOnly = 0x4,
                         cdlOFNNoChangeDir = 0x8, cdlOFNPathMustExist = 0x800, cdlOFNFileMustExist = 0x1000,
                         cdlOFNExplorer = 0x80000;
// Colour flags.
inline constexpr int32_t cdlCCRGBInit = 0x1, cdlCCFullOpen = 0x2, cdlCCPreventFullOpen = 0x4;
// Font flags.
inline constexpr int32_t cdlCFScreenFonts = 0x1, cdlCFPrinterFonts = 0x2, cdlCFBoth = 0x3,
                         cdlCFEffects = 0x100, cdlCFLimitSize = 0x2000, cdlCFScalableOnly = 0x20000;
// Printer flags.
inline constexpr int32_t cdlPDPrintSetup = 0x40;
// HelpCommand values.
inline constexpr int16_t cdlHelpContext = 1, cdlHelpQuit = 2, cdlHelpContents = 3;

class CommonDialog : public forms::Control {
  public:
    CommonDialog(forms::Form* form, std::string name, int16_t index = -1);

    std::string DialogTitle;
    std::string InitDir;
    // Folders the open and save dialogs offer at the top of their folder list, each under a
    // name of its own in brackets, however far from the folder shown they lie (one that does
    // not exist is left out): the places where a program keeps such files.
    struct Place {
        std::string name;
        std::string folder;  // a path of the code
    };
    std::vector<Place> Places;
    std::string FileName;
    std::string FileTitle;
    std::string Filter;  // "Description|*.ext|Description|*.a;*.b"
    int16_t FilterIndex = 1;
    std::string DefaultExt;
    int32_t Flags = 0;
    bool CancelError = false;
    COLORREF Color = 0;
    std::string FontName;
    float FontSize = 0;
    bool FontBold = false;
    bool FontItalic = false;
    bool FontUnderline = false;
    bool FontStrikethru = false;
    float Min = 0, Max = 0;  // font sizes with cdlCFLimitSize
    int16_t Copies = 1;
    std::string HelpFile;
    int16_t HelpCommand = 0;
    int32_t HelpContext = 0;
    // An end nobody answers (a termination signal, the desktop gone) while the font or the
    // colour dialog waits: the font its boxes hold is taken into FontName, FontSize and the
    // rest, the colour it shows into Color, as OK takes them; then this runs in place of the
    // caller's steps after the dialog, which do not run. Unset, the choice goes with the dialog.
    std::function<void()> KeepChoiceAtEnd;
    // 1 open, 2 save, 3 colour, 4 font, 5 printer, 6 help: setting it shows that dialog.
    FORMS_PROPERTY(CommonDialog, int16_t, Action);

    void ShowOpen();
    void ShowSave();
    void ShowColor();
    void ShowFont();
    void ShowPrinter();
    // Opens HelpFile at HelpContext (the contents for cdlHelpContents or context 0);
    // false when the file cannot be read (the caller tells the user).
    bool ShowHelp();

    bool invisible_at_run_time() const override { return true; }
    bool windowless() const override { return true; }
    bool can_take_focus() const override { return false; }

  private:
    // After a dialog: raises cdlCancel when it was cancelled and CancelError is set.
    void cancelled();
    // The choice its dialog held at an end, taken as OK takes it: the caller's keeping.
    void kept_at_end();
    void take_font(const forms::FontSpec& chosen);
    int16_t action_ = 0;
};

// The colours a colour dialog offers: 48 basic ones, and 16 custom ones that the user
// defines and that are kept while the program runs.
const std::array<COLORREF, 48>& basic_colors();
std::array<COLORREF, 16>& custom_colors();

// ---- The dialog forms (public so that tests and the harness can answer them) ------------

// "FileDialog": folder list, file list filtered by the chosen pattern, file name box.
class FileDialogForm : public forms::Form {
  public:
    FileDialogForm();
    forms::Label FolderLabel{this, "FolderLabel"};
    forms::Label NameLabel{this, "NameLabel"};
    forms::TextBox FileNameBox{this, "FileNameBox"};
    forms::FileListBox Files{this, "Files"};
    forms::ListBox Folders{this, "Folders"};
    forms::Label TypeLabel{this, "TypeLabel"};
    forms::ComboBox Types{this, "Types"};
    forms::CommandButton OK{this, "OK"};
    forms::CommandButton Cancel{this, "Cancel"};

    // Set before Show.
    std::string title;
    bool save = false;
    int32_t flags = 0;
    std::string default_ext;
    std::vector<std::pair<std::string, std::string>> filters;  // description, patterns
    int16_t filter_index = 1;
    std::string initial_name;
    std::vector<std::pair<std::string, std::string>> places;  // name, Linux folder
    // The folder shown (Linux path) and the result.
    std::string folder;
    bool accepted = false;
    std::string chosen;  // Linux path of the chosen file

    // Shows a folder (a Linux path); false when it cannot be read.
    bool open_folder(const std::string& linux_folder);

  protected:
    void design() override;

  private:
    void accept();
    void pick_type();
    std::vector<std::string> opened_by_;  // the Linux folder each entry of Folders opens
};

// "ColorDialog": the basic and custom colours, the chosen colour and, unless full open
// is prevented, red, green and blue boxes to define a custom colour.
class ColorDialogForm : public forms::Form {
  public:
    ColorDialogForm();
    forms::Label BasicLabel{this, "BasicLabel"};
    forms::PictureBox Basic{this, "Basic"};
    forms::Label CustomLabel{this, "CustomLabel"};
    forms::PictureBox Custom{this, "Custom"};
    forms::PictureBox Preview{this, "Preview"};
    forms::Label RedLabel{this, "RedLabel"};
    forms::TextBox Red{this, "Red"};
    forms::Label GreenLabel{this, "GreenLabel"};
    forms::TextBox Green{this, "Green"};
    forms::Label BlueLabel{this, "BlueLabel"};
    forms::TextBox Blue{this, "Blue"};
    forms::CommandButton AddCustom{this, "AddCustom"};
    forms::CommandButton OK{this, "OK"};
    forms::CommandButton Cancel{this, "Cancel"};

    std::string title;
    int32_t flags = 0;
    COLORREF color = 0;
    bool accepted = false;
    // At an end nobody answers: the colour it shows, as OK takes it, goes to this.
    std::function<void(COLORREF)> kept_at_end;
    WorkAtEnd work_at_end() const override { return WorkAtEnd::kept; }
    void keep_at_end() override;
    // Chooses a colour as a click on its swatch does.
    void choose(COLORREF c);
    // The swatch grids: 8 columns of 16 x 14 pixels; index of a click, -1 outside.
    static int swatch_at(float x, float y, int count);

  protected:
    void design() override;

  private:
    void paint_swatches(forms::PictureBox& box, const COLORREF* colors, int count);
    void show_color();
    void color_from_boxes();
    int custom_slot_ = 0;
    bool updating_ = false;
};

// "FontDialog": face, style and size lists with their boxes, effects, and a sample.
class FontDialogForm : public forms::Form {
  public:
    FontDialogForm();
    forms::Label FaceLabel{this, "FaceLabel"};
    forms::TextBox FaceBox{this, "FaceBox"};
    forms::ListBox Faces{this, "Faces"};
    forms::Label StyleLabel{this, "StyleLabel"};
    forms::ListBox Styles{this, "Styles"};
    forms::Label SizeLabel{this, "SizeLabel"};
    forms::TextBox SizeBox{this, "SizeBox"};
    forms::ListBox Sizes{this, "Sizes"};
    forms::CheckBox Underline{this, "Underline"};
    forms::CheckBox Strikeout{this, "Strikeout"};
    forms::Label Sample{this, "Sample"};
    forms::CommandButton OK{this, "OK"};
    forms::CommandButton Cancel{this, "Cancel"};

    std::string title;
    int32_t flags = 0;
    float min_size = 0, max_size = 0;
    forms::FontSpec font;
    bool accepted = false;
    // At an end nobody answers: the font the boxes hold, as OK takes it, goes to this.
    std::function<void(const forms::FontSpec&)> kept_at_end;
    WorkAtEnd work_at_end() const override { return WorkAtEnd::kept; }
    void keep_at_end() override;

  protected:
    void design() override;

  private:
    // The boxes' font into `font`, as OK takes it; the reason it is refused otherwise.
    std::string take_boxes();
    void accept();
    void show_sample();
};

// "PrinterDialog": the destinations (print queues and "Save as PDF") and copies.
class PrinterDialogForm : public forms::Form {
  public:
    PrinterDialogForm();
    forms::Label DestLabel{this, "DestLabel"};
    forms::ListBox Destinations{this, "Destinations"};
    forms::Label CopiesLabel{this, "CopiesLabel"};
    forms::TextBox CopiesBox{this, "CopiesBox"};
    forms::CommandButton OK{this, "OK"};
    forms::CommandButton Cancel{this, "Cancel"};

    std::string title;
    int32_t flags = 0;
    std::vector<std::string> queues;
    forms::PrinterSetup setup;
    bool accepted = false;

  protected:
    void design() override;

  private:
    void accept();
};

}  // namespace services
