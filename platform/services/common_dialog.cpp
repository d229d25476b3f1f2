#include "platform/services/common_dialog.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/forms/screen.h"
#include "platform/gdi/fonts.h"
#include "platform/runtime/fs.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/path_internal.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/text.h"
#include "platform/services/help_viewer.h"
#include "platform/services/print_job.h"
#include "platform/services/printer_service.h"
#include "platform/services/service_util.h"
#include "platform/user/user.h"

namespace fs = std::filesystem;

namespace services {

namespace {

// Places a control (or sizes a form) in pixels.
void place(forms::Widget& w, int x, int y, int width, int height) {
    const float t = static_cast<float>(forms::twips_per_pixel());
    w.Move(x * t, y * t, width * t, height * t);
}

// Sizes a dialog and centres it on the screen.
void frame_dialog(forms::Form& f, const std::string& caption, int width, int height) {
    f.BorderStyle = forms::vbFixedDialog;
    f.MinButton = false;
    f.MaxButton = false;
    f.Caption = caption;
    const float t = static_cast<float>(forms::twips_per_pixel());
    f.Move(0, 0, width * t, height * t);
    f.Move((forms::Screen.Width - f.Width) / 2, (forms::Screen.Height - f.Height) / 3);
}

void ok_cancel(forms::CommandButton& ok, forms::CommandButton& cancel, int x, int y, bool side_by_side) {
    ok.Caption = "OK";
    ok.Default = true;
    cancel.Caption = "Cancel";
    cancel.Cancel = true;
    place(ok, x, y, 75, 23);
    place(cancel, side_by_side ? x + 83 : x, side_by_side ? y : y + 29, 75, 23);
}

// Shows a dialog form modally: `prepare` fills it before it loads, `read` takes the
// answer before it unloads. Returns whether the form accepted.
template <class F, class Prepare, class Read>
void run_dialog(Prepare&& prepare, Read&& read) {
    auto holder = std::make_unique<F>();
    F* f = holder.get();
    prepare(*f);
    f->load();
    try {
        f->Show(forms::vbModal);
    } catch (...) {
        // An end nobody answers cut the wait short (a termination signal): a dialog that
        // keeps its work keeps it now, before the form goes with the unwinding wait, its
        // caller's messages told on standard error as the end's own are.
        if (user::termination_pending() && f->loaded() && f->work_at_end() == forms::Form::WorkAtEnd::kept)
            user::run_unattended([f] { f->keep_at_end(); });
        throw;
    }
    read(*f);
    if (f->loaded()) f->unload(forms::vbAppWindows);
    forms::detail::retire(std::move(holder));
}

std::string trim(std::string s) {
    size_t a = s.find_first_not_of(" \t");
    size_t b = s.find_last_not_of(" \t");
    return a == std::string::npos ? std::string{} : s.substr(a, b - a + 1);
}

std::string last_name(const std::string& path) {
    size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// One of the user's own folders is the folder opened as it, never what a link put in its
// place since (user_folders.h); any other folder is where its path leads.
bool is_dir(const std::string& linux_path) {
    return !linux_path.empty() && rt::is_linux_folder(linux_path);
}

// The folder a Linux path names, to be shown: one of the user's own by the spelling it was
// opened under, so that its listing and the file chosen in it go through that folder; any
// other (one browsed to, typed) as its path leads, links resolved. "" when it cannot be had.
std::string folder_to_show(const std::string& linux_folder) {
    if (const auto held = rt::detail::held_folder(linux_folder)) return held->path;
    std::error_code ec;
    const std::string resolved = fs::weakly_canonical(linux_folder, ec).string();
    if (ec) return {};
    const auto held = rt::detail::held_folder(resolved);
    return held ? held->path : resolved;
}

// Whether two folders are one: the user's own as each was opened, others as their paths lead.
bool same_folder(const std::string& a, const std::string& b) {
    auto identity = [](const std::string& folder) -> std::optional<std::pair<dev_t, ino_t>> {
        if (const auto held = rt::detail::held_folder(folder)) {
            if (held->fd < 0) return std::nullopt;
            return std::pair{held->dev, held->ino};
        }
        struct stat st {};
        if (::stat(folder.c_str(), &st) != 0) return std::nullopt;
        return std::pair{st.st_dev, st.st_ino};
    };
    const auto first = identity(a);
    return first && first == identity(b);
}

std::string linux_of(const std::string& code_path) {
    try {
        return rt::map_path(code_path);
    } catch (const rt::Error&) {
        return {};
    }
}

std::string size_text(float size) {
    if (std::abs(size - std::round(size)) < 0.001) return std::to_string(static_cast<int>(std::lround(size)));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", size);
    return buf;
}

}  // namespace

// ---- The control -----------------------------------------------------------------------------

CommonDialog::CommonDialog(forms::Form* form, std::string name, int16_t index)
    : forms::Control(form, std::move(name), index) {}

int16_t CommonDialog::get_Action() const {
    return action_;
}
void CommonDialog::set_Action(int16_t a) {
    action_ = a;
    switch (a) {
        case 1:
            ShowOpen();
            break;
        case 2:
            ShowSave();
            break;
        case 3:
            ShowColor();
            break;
        case 4:
            ShowFont();
            break;
        case 5:
            ShowPrinter();
            break;
        case 6:
            ShowHelp();
            break;
        default:
            rt::raise(rt::errnum::InvalidPropertyValue);
    }
}

void CommonDialog::cancelled() {
    if (CancelError) rt::raise(cdlCancel, "Cancel was selected.");
}

void CommonDialog::kept_at_end() {
    if (KeepChoiceAtEnd) KeepChoiceAtEnd();
}

namespace {

// Splits a filter "Description|*.a|Description|*.b;*.c" into its pairs.
std::vector<std::pair<std::string, std::string>> parse_filter(const std::string& filter) {
    std::vector<std::string> parts;
    size_t pos = 0;
    while (!filter.empty()) {
        size_t bar = filter.find('|', pos);
        parts.push_back(filter.substr(pos, bar == std::string::npos ? std::string::npos : bar - pos));
        if (bar == std::string::npos) break;
        pos = bar + 1;
    }
    std::vector<std::pair<std::string, std::string>> pairs;
    for (size_t i = 0; i + 1 < parts.size(); i += 2) pairs.emplace_back(parts[i], trim(parts[i + 1]));
    return pairs;
}

bool show_file_dialog(CommonDialog& d, bool save) {
    bool accepted = false;
    std::string chosen;
    int16_t filter_index = d.FilterIndex;
    run_dialog<FileDialogForm>(
        [&](FileDialogForm& f) {
            f.save = save;
            f.flags = d.Flags;
            f.default_ext = d.DefaultExt;
            f.title = d.DialogTitle.empty() ? std::string(save ? "Save As" : "Open") : d.DialogTitle;
            f.filters = parse_filter(d.Filter);
            f.filter_index = d.FilterIndex;
            f.initial_name = last_name(d.FileName);
            for (const CommonDialog::Place& place : d.Places)
                if (std::string folder = linux_of(place.folder); is_dir(folder))
                    f.places.emplace_back(place.name, folder);
            // The folder: InitDir, else the folder of FileName, else the current one.
            std::string start = d.InitDir.empty() ? std::string{} : linux_of(d.InitDir);
            if (!is_dir(start)) start.clear();
            if (start.empty() && d.FileName.find_first_of("\\/") != std::string::npos) {
                std::string dir = linux_of(d.FileName.substr(0, d.FileName.find_last_of("\\/") + 1));
                if (is_dir(dir)) start = dir;
            }
            if (start.empty()) start = fs::current_path().string();
            f.folder = start;
        },
        [&](FileDialogForm& f) {
            accepted = f.accepted;
            chosen = f.chosen;
            filter_index = static_cast<int16_t>(f.Types.ListIndex + 1);
        });
    if (!accepted) return false;
    d.FileName = rt::windows_form(chosen);
    d.FileTitle = last_name(d.FileName);
    if (filter_index > 0) d.FilterIndex = filter_index;
    return true;
}

}  // namespace

void CommonDialog::ShowOpen() {
    if (!show_file_dialog(*this, false)) cancelled();
}

void CommonDialog::ShowSave() {
    if (!show_file_dialog(*this, true)) cancelled();
}

void CommonDialog::ShowColor() {
    bool accepted = false;
    COLORREF chosen = 0;
    run_dialog<ColorDialogForm>(
        [&](ColorDialogForm& f) {
            f.flags = Flags;
            f.color = (Flags & cdlCCRGBInit) ? (Color & 0xFFFFFF) : 0;
            f.title = DialogTitle.empty() ? std::string("Color") : DialogTitle;
            f.kept_at_end = [this](COLORREF kept) {
                Color = kept;
                kept_at_end();
            };
        },
        [&](ColorDialogForm& f) {
            accepted = f.accepted;
            chosen = f.color;
        });
    if (!accepted) return cancelled();
    Color = chosen;
}

void CommonDialog::ShowFont() {
    if ((Flags & cdlCFBoth) == 0) rt::raise(cdlNoFonts, "There are no fonts installed.");
    bool accepted = false;
    forms::FontSpec chosen;
    run_dialog<FontDialogForm>(
        [&](FontDialogForm& f) {
            f.flags = Flags;
            f.title = DialogTitle.empty() ? std::string("Font") : DialogTitle;
            f.kept_at_end = [this](const forms::FontSpec& kept) {
                take_font(kept);
                kept_at_end();
            };
            if (Flags & cdlCFLimitSize) f.min_size = Min, f.max_size = Max;
            f.font.name = FontName;
            f.font.size = FontSize > 0 ? FontSize : 10;
            f.font.bold = FontBold;
            f.font.italic = FontItalic;
            f.font.underline = FontUnderline;
            f.font.strikethrough = FontStrikethru;
        },
        [&](FontDialogForm& f) {
            accepted = f.accepted;
            chosen = f.font;
        });
    if (!accepted) return cancelled();
    take_font(chosen);
}

void CommonDialog::take_font(const forms::FontSpec& chosen) {
    FontName = chosen.name;
    FontSize = chosen.size;
    FontBold = chosen.bold;
    FontItalic = chosen.italic;
    FontUnderline = chosen.underline;
    FontStrikethru = chosen.strikethrough;
}

void CommonDialog::ShowPrinter() {
    bool accepted = false;
    forms::PrinterSetup chosen;
    run_dialog<PrinterDialogForm>(
        [&](PrinterDialogForm& f) {
            f.flags = Flags;
            f.title = DialogTitle.empty() ? std::string((Flags & cdlPDPrintSetup) ? "Print Setup" : "Print")
                                          : DialogTitle;
            f.setup = forms::Printer().setup();
            if (!(Flags & cdlPDPrintSetup)) f.setup.copies = std::max<int16_t>(Copies, 1);
            f.queues = print_queues();
        },
        [&](PrinterDialogForm& f) {
            accepted = f.accepted;
            chosen = f.setup;
        });
    if (!accepted) return cancelled();
    forms::Printer().set_setup(chosen);
    Copies = chosen.copies;
}

bool CommonDialog::ShowHelp() {
    if (HelpCommand == cdlHelpQuit) return true;
    const int32_t context = HelpCommand == cdlHelpContents ? 0 : HelpContext;
    return show_help(HelpFile, context);
}

// ---- Colours ---------------------------------------------------------------------------------

const std::array<COLORREF, 48>& basic_colors() {
    // Six rows of eight: light tints, pure hues, darker hues, deep shades, dark shades,
    // and greys with a few mixed colours.
    static const std::array<COLORREF, 48> colors = {
        RGB(255, 128, 128), RGB(255, 255, 128), RGB(128, 255, 128), RGB(0, 255, 128),   RGB(128, 255, 255),
        RGB(0, 128, 255),   RGB(255, 128, 192), RGB(255, 128, 255), RGB(255, 0, 0),     RGB(255, 255, 0),
        RGB(128, 255, 0),   RGB(0, 255, 64),    RGB(0, 255, 255),   RGB(0, 128, 192),   RGB(128, 128, 192),
        RGB(255, 0, 255),   RGB(128, 64, 64),   RGB(255, 128, 64),  RGB(0, 255, 0),     RGB(0, 128, 128),
        RGB(0, 64, 128),    RGB(128, 128, 255), RGB(128, 0, 64),    RGB(255, 0, 128),   RGB(128, 0, 0),
        RGB(255, 128, 0),   RGB(0, 128, 0),     RGB(0, 128, 64),    RGB(0, 0, 255),     RGB(0, 0, 160),
        RGB(128, 0, 128),   RGB(128, 0, 255),   RGB(64, 0, 0),      RGB(128, 64, 0),    RGB(0, 64, 0),
        RGB(0, 64, 64),     RGB(0, 0, 128),     RGB(0, 0, 64),      RGB(64, 0, 64),     RGB(64, 0, 128),
        RGB(0, 0, 0),       RGB(128, 128, 0),   RGB(128, 128, 64),  RGB(128, 128, 128), RGB(64, 128, 128),
        RGB(192, 192, 192), RGB(64, 0, 64),     RGB(255, 255, 255),
    };
    return colors;
}

std::array<COLORREF, 16>& custom_colors() {
    static std::array<COLORREF, 16> colors = [] {
        std::array<COLORREF, 16> c;
        c.fill(RGB(255, 255, 255));
        return c;
    }();
    return colors;
}

// ---- File dialog -------------------------------------------------------------------------------

FileDialogForm::FileDialogForm() : forms::Form("FileDialog") {}

void FileDialogForm::design() {
    frame_dialog(*this, title, 430, 310);
    accepted = false;
    chosen.clear();
    place(FolderLabel, 8, 8, 410, 16);
    FolderLabel.BackStyle = 0;
    NameLabel.Caption = "File name:";
    NameLabel.BackStyle = 0;
    place(NameLabel, 8, 28, 200, 16);
    place(FileNameBox, 8, 46, 200, 21);
    place(Files, 8, 72, 200, 160);
    place(Folders, 216, 46, 204, 186);
    TypeLabel.Caption = "Files of type:";
    TypeLabel.BackStyle = 0;
    place(TypeLabel, 8, 240, 200, 16);
    Types.Style = 2;
    place(Types, 8, 258, 200, 21);
    ok_cancel(OK, Cancel, 262, 258, true);

    Folders.DblClick = [this] {
        const int32_t i = Folders.ListIndex;
        if (i >= 0 && size_t(i) < opened_by_.size()) open_folder(opened_by_[size_t(i)]);
    };
    Files.Click = [this] {
        if (Files.ListIndex >= 0) FileNameBox.Text = std::string(Files.List(Files.ListIndex));
    };
    Files.DblClick = [this] {
        if (Files.ListIndex < 0) return;
        FileNameBox.Text = std::string(Files.List(Files.ListIndex));
        accept();
    };
    Types.Click = [this] { pick_type(); };
    OK.Click = [this] { accept(); };
    Cancel.Click = [this] { Hide(); };

    open_folder(folder);
    // The name it opens with is selected, so that a name typed replaces it (a pattern such as
    // "*.KVQ" left in the box would only filter the list at OK).
    FileNameBox.Text = initial_name;
    FileNameBox.SelStart = 0;
    FileNameBox.SelLength = static_cast<int32_t>(initial_name.size());
    for (const auto& [description, patterns] : filters) Types.AddItem(description);
    if (filters.empty()) {
        Files.Pattern = "*";
    } else {
        int32_t index = std::clamp<int32_t>(filter_index, 1, static_cast<int32_t>(filters.size())) - 1;
        Types.ListIndex = index;
    }
}

void FileDialogForm::pick_type() {
    int32_t i = Types.ListIndex;
    if (i >= 0 && i < static_cast<int32_t>(filters.size())) Files.Pattern = filters[i].second;
}

bool FileDialogForm::open_folder(const std::string& linux_folder) {
    const std::string shown = folder_to_show(linux_folder);
    if (!is_dir(shown)) return false;
    const fs::path p(shown);
    std::vector<std::string> names;
    for (rt::FolderEntry& e : rt::folder_entries(shown, rt::vbDirectory))
        if (e.folder) names.push_back(std::move(e.name));
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return ascii_lower(a) < ascii_lower(b); });
    folder = shown;
    Folders.Clear();
    opened_by_.clear();
    auto add = [this](const std::string& entry, const std::string& opens) {
        Folders.AddItem(entry);
        opened_by_.push_back(opens);
    };
    if (p.has_parent_path() && p != p.root_path()) add("..", p.parent_path().string());
    for (const auto& [name, place] : places)
        if (!same_folder(place, shown)) add("[" + name + "]", place);
    for (const auto& n : names) add(n, (p / rt::to_utf8(n)).string());
    Files.Path = rt::windows_form(folder);
    FolderLabel.Caption = rt::windows_form(folder);
    return true;
}

void FileDialogForm::accept() {
    std::string text = trim(FileNameBox.Text);
    if (text.empty()) return;
    // A pattern filters the list.
    if (text.find_first_of("*?") != std::string::npos) {
        Files.Pattern = text;
        return;
    }
    // The name relative to the folder shown, unless it is a path of its own.
    const bool absolute = text[0] == '\\' || text[0] == '/' || (text.size() > 1 && text[1] == ':');
    std::string path = linux_of(absolute ? text : rt::windows_form(folder) + "\\" + text);
    if (path.empty()) {
        forms::MsgBox(text + "\r\nThe path does not exist.\r\nCheck the path and try again.",
                      forms::vbExclamation, Caption);
        return;
    }
    if (is_dir(path)) {
        open_folder(path);
        FileNameBox.Text = std::string{};
        return;
    }
    fs::path p(path);
    if (!default_ext.empty() && !p.filename().has_extension()) {
        path += "." + rt::to_utf8(default_ext);
        p = fs::path(path);
    }
    // A file is only ever chosen in a folder that exists.
    if (!is_dir(p.parent_path().string())) {
        forms::MsgBox(text + "\r\nThe path does not exist.\r\nCheck the path and try again.",
                      forms::vbExclamation, Caption);
        return;
    }
    // In one of the user's own folders, the file in the folder opened.
    struct stat st {};
    const bool exists = rt::detail::stat_at(rt::detail::place_of(path), st);
    const std::string shown = rt::from_utf8(p.filename().string());
    if (!save && (flags & cdlOFNFileMustExist) && !exists) {
        forms::MsgBox(shown + "\r\nFile not found.\r\nCheck the file name and try again.",
                      forms::vbExclamation, Caption);
        return;
    }
    if (save && (flags & cdlOFNOverwritePrompt) && exists) {
        if (forms::MsgBox(shown + " already exists.\r\nDo you want to replace it?",
                          forms::vbYesNo | forms::vbExclamation, Caption) != forms::vbYes)
            return;
    }
    chosen = fs::path(path).lexically_normal().string();
    accepted = true;
    Hide();
}

// ---- Colour dialog ------------------------------------------------------------------------------

namespace {
constexpr int kCellW = 18, kCellH = 16, kColumns = 8;
}

ColorDialogForm::ColorDialogForm() : forms::Form("ColorDialog") {}

int ColorDialogForm::swatch_at(float x, float y, int count) {
    if (x < 0 || y < 0) return -1;
    int col = static_cast<int>(x) / kCellW, row = static_cast<int>(y) / kCellH;
    if (col >= kColumns) return -1;
    int i = row * kColumns + col;
    return i < count ? i : -1;
}

void ColorDialogForm::design() {
    frame_dialog(*this, title, 320, 300);
    accepted = false;
    const bool full = !(flags & cdlCCPreventFullOpen);
    BasicLabel.Caption = "Basic colors:";
    BasicLabel.BackStyle = 0;
    place(BasicLabel, 8, 6, 150, 16);
    for (forms::PictureBox* box : {&Basic, &Custom}) {
        box->BorderStyle = 0;
        box->ScaleMode = forms::vbPixels;
        box->BackColor = 0x8000000F;
    }
    place(Basic, 8, 24, kCellW * kColumns, kCellH * 6);
    CustomLabel.Caption = "Custom colors:";
    CustomLabel.BackStyle = 0;
    place(CustomLabel, 8, 128, 150, 16);
    place(Custom, 8, 146, kCellW * kColumns, kCellH * 2);
    place(Preview, 170, 24, 136, 60);
    int y = 96;
    for (auto [label, box, caption] :
         {std::tuple{&RedLabel, &Red, "Red:"}, std::tuple{&GreenLabel, &Green, "Green:"},
          std::tuple{&BlueLabel, &Blue, "Blue:"}}) {
        label->Caption = caption;
        label->BackStyle = 0;
        place(*label, 170, y + 3, 50, 16);
        place(*box, 226, y, 50, 21);
        label->Visible = full;
        box->Visible = full;
        box->Change = [this] { color_from_boxes(); };
        y += 26;
    }
    AddCustom.Caption = "Add to Custom Colors";
    place(AddCustom, 170, 180, 136, 23);
    AddCustom.Visible = full;
    ok_cancel(OK, Cancel, 8, 240, true);

    Basic.Paint = [this] { paint_swatches(Basic, basic_colors().data(), 48); };
    Custom.Paint = [this] { paint_swatches(Custom, custom_colors().data(), 16); };
    Basic.MouseDown = [this](int16_t, int16_t, float x, float y) {
        int i = swatch_at(x, y, 48);
        if (i >= 0) choose(basic_colors()[i]);
    };
    Custom.MouseDown = [this](int16_t, int16_t, float x, float y) {
        int i = swatch_at(x, y, 16);
        if (i < 0) return;
        custom_slot_ = i;
        choose(custom_colors()[i]);
    };
    AddCustom.Click = [this] {
        custom_colors()[custom_slot_] = color;
        custom_slot_ = (custom_slot_ + 1) % 16;
        Custom.Refresh();
    };
    OK.Click = [this] {
        accepted = true;
        Hide();
    };
    Cancel.Click = [this] { Hide(); };
    show_color();
}

void ColorDialogForm::keep_at_end() {
    // Once: the colour shown is what OK would take (the boxes keep it up to date).
    if (accepted) return;
    accepted = true;
    if (kept_at_end) kept_at_end(color);
}

void ColorDialogForm::paint_swatches(forms::PictureBox& box, const COLORREF* colors, int count) {
    for (int i = 0; i < count; ++i) {
        float x = float(i % kColumns * kCellW), y = float(i / kColumns * kCellH);
        bool chosen = colors[i] == color;
        box.Line(x + 1, y + 1, x + kCellW - 2, y + kCellH - 2, chosen ? 0 : 0x808080, forms::Canvas::Box::B);
        box.Line(x + 3, y + 3, x + kCellW - 4, y + kCellH - 4, colors[i], forms::Canvas::Box::BF);
    }
}

void ColorDialogForm::choose(COLORREF c) {
    color = c & 0xFFFFFF;
    show_color();
}

void ColorDialogForm::show_color() {
    updating_ = true;
    Preview.BackColor = color;
    Red.Text = std::to_string(GetRValue(color));
    Green.Text = std::to_string(GetGValue(color));
    Blue.Text = std::to_string(GetBValue(color));
    updating_ = false;
    Basic.Refresh();
    Custom.Refresh();
}

void ColorDialogForm::color_from_boxes() {
    if (updating_) return;
    auto channel = [](const std::string& t) { return std::clamp(static_cast<int>(rt::Val(t)), 0, 255); };
    color = RGB(channel(Red.Text), channel(Green.Text), channel(Blue.Text));
    Preview.BackColor = color;
}

// ---- Font dialog --------------------------------------------------------------------------------

FontDialogForm::FontDialogForm() : forms::Form("FontDialog") {}

void FontDialogForm::design() {
    frame_dialog(*this, title, 480, 300);
    accepted = false;
    FaceLabel.Caption = "Font:";
    StyleLabel.Caption = "Font style:";
    SizeLabel.Caption = "Size:";
    for (forms::Label* l : {&FaceLabel, &StyleLabel, &SizeLabel}) l->BackStyle = 0;
    place(FaceLabel, 8, 6, 180, 16);
    place(FaceBox, 8, 22, 180, 21);
    place(Faces, 8, 46, 180, 140);
    place(StyleLabel, 196, 6, 110, 16);
    place(Styles, 196, 22, 110, 70);
    place(SizeLabel, 314, 6, 60, 16);
    place(SizeBox, 314, 22, 60, 21);
    place(Sizes, 314, 46, 60, 140);
    Underline.Caption = "Underline";
    Strikeout.Caption = "Strikeout";
    place(Underline, 196, 110, 110, 20);
    place(Strikeout, 196, 134, 110, 20);
    Underline.Visible = (flags & cdlCFEffects) != 0;
    Strikeout.Visible = (flags & cdlCFEffects) != 0;
    Sample.Caption = "AaBbYyZz";
    Sample.Alignment = forms::vbCenter;
    Sample.BorderStyle = 1;
    place(Sample, 8, 196, 366, 64);
    ok_cancel(OK, Cancel, 392, 22, false);

    Faces.Sorted = true;
    for (const std::string& face : gdi::installed_faces()) Faces.AddItem(face);
    for (const char* s : {"Regular", "Italic", "Bold", "Bold Italic"}) Styles.AddItem(s);
    for (int s : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72}) {
        if (min_size > 0 && s < min_size) continue;
        if (max_size > 0 && s > max_size) continue;
        Sizes.AddItem(std::to_string(s));
    }

    // A name or size typed in its box selects its row, whose click leaves a box that holds it
    // already as it is: the caret stays where the typing goes on.
    Faces.Click = [this] {
        if (Faces.ListIndex >= 0 && FaceBox.Text.get() != Faces.List(Faces.ListIndex))
            FaceBox.Text = std::string(Faces.List(Faces.ListIndex));
        show_sample();
    };
    FaceBox.Change = [this] {
        const std::string typed = FaceBox.Text;
        for (int32_t i = 0; i < Faces.ListCount; ++i)
            if (equals_nocase(Faces.item(i), typed)) Faces.ListIndex = i;
    };
    Styles.Click = [this] { show_sample(); };
    Sizes.Click = [this] {
        if (Sizes.ListIndex >= 0 && SizeBox.Text.get() != Sizes.List(Sizes.ListIndex))
            SizeBox.Text = std::string(Sizes.List(Sizes.ListIndex));
        show_sample();
    };
    SizeBox.Change = [this] {
        for (int32_t i = 0; i < Sizes.ListCount; ++i)
            if (Sizes.List(i) == SizeBox.Text.get()) Sizes.ListIndex = i;
    };
    Underline.Click = [this] { show_sample(); };
    Strikeout.Click = [this] { show_sample(); };
    OK.Click = [this] { accept(); };
    Cancel.Click = [this] { Hide(); };

    FaceBox.Text = font.name;
    Styles.ListIndex = (font.bold ? 2 : 0) + (font.italic ? 1 : 0);
    SizeBox.Text = size_text(font.size);
    Underline.Value = font.underline ? forms::vbChecked : forms::vbUnchecked;
    Strikeout.Value = font.strikethrough ? forms::vbChecked : forms::vbUnchecked;
    show_sample();
}

void FontDialogForm::show_sample() {
    forms::FontSpec f = Sample.font();
    if (Faces.ListIndex >= 0) f.name = Faces.List(Faces.ListIndex);
    double size = rt::Val(SizeBox.Text.get());
    if (size >= 1 && size <= 72) f.size = static_cast<float>(size);
    f.bold = Styles.ListIndex >= 2;
    f.italic = Styles.ListIndex == 1 || Styles.ListIndex == 3;
    f.underline = Underline.Value == forms::vbChecked;
    f.strikethrough = Strikeout.Value == forms::vbChecked;
    Sample.set_font(f);
}

std::string FontDialogForm::take_boxes() {
    const std::string typed = trim(FaceBox.Text);
    std::string face;
    for (int32_t i = 0; i < Faces.ListCount; ++i)
        if (equals_nocase(Faces.item(i), typed)) face = Faces.item(i);
    if (face.empty()) return "There is no font with that name.\r\nChoose a font from the list of fonts.";
    const std::string size_typed = trim(SizeBox.Text);
    if (!rt::IsNumeric(size_typed) || rt::Val(size_typed) <= 0 || rt::Val(size_typed) > 1638)
        return "Size must be a number.";
    const float size = static_cast<float>(rt::Val(size_typed));
    if ((min_size > 0 && size < min_size) || (max_size > 0 && size > max_size))
        return "Size must be between " + size_text(min_size) + " and " + size_text(max_size) + " points.";
    font.name = face;
    font.size = size;
    font.bold = Styles.ListIndex >= 2;
    font.italic = Styles.ListIndex == 1 || Styles.ListIndex == 3;
    font.underline = Underline.Value == forms::vbChecked;
    font.strikethrough = Strikeout.Value == forms::vbChecked;
    return {};
}

void FontDialogForm::accept() {
    const std::string refused = take_boxes();
    if (!refused.empty()) {
        forms::MsgBox(refused, forms::vbExclamation, Caption);
        return;
    }
    accepted = true;
    Hide();
}

void FontDialogForm::keep_at_end() {
    // Once, and only a choice OK would take: a refused one leaves the font as it was.
    if (accepted || !take_boxes().empty()) return;
    accepted = true;
    if (kept_at_end) kept_at_end(font);
}

// ---- Printer dialog -----------------------------------------------------------------------------

PrinterDialogForm::PrinterDialogForm() : forms::Form("PrinterDialog") {}

void PrinterDialogForm::design() {
    frame_dialog(*this, title, 330, 230);
    accepted = false;
    DestLabel.Caption = "Print to:";
    DestLabel.BackStyle = 0;
    place(DestLabel, 8, 8, 300, 16);
    place(Destinations, 8, 26, 306, 110);
    CopiesLabel.Caption = "Copies:";
    CopiesLabel.BackStyle = 0;
    place(CopiesLabel, 8, 149, 60, 16);
    place(CopiesBox, 70, 146, 50, 21);
    const bool copies = !(flags & cdlPDPrintSetup);
    CopiesLabel.Visible = copies;
    CopiesBox.Visible = copies;
    ok_cancel(OK, Cancel, 156, 180, true);

    for (const std::string& q : queues) Destinations.AddItem(q);
    Destinations.AddItem(kSaveAsPdf);
    std::string current = destination_name(setup);
    int32_t index = Destinations.ListCount - 1;
    for (int32_t i = 0; i < Destinations.ListCount; ++i)
        if (Destinations.List(i) == current) index = i;
    Destinations.ListIndex = index;
    CopiesBox.Text = std::to_string(std::max<int>(setup.copies, 1));

    Destinations.DblClick = [this] { accept(); };
    OK.Click = [this] { accept(); };
    Cancel.Click = [this] { Hide(); };
}

void PrinterDialogForm::accept() {
    int32_t i = Destinations.ListIndex;
    if (i < 0) return;
    const std::string copies = trim(CopiesBox.Text);
    const double n = rt::Val(copies);
    if (CopiesBox.Visible && (!rt::IsNumeric(copies) || n < 1 || n > 9999 || n != std::floor(n))) {
        forms::MsgBox("Copies must be a number from 1 to 9999.", forms::vbExclamation, Caption);
        return;
    }
    const std::string dest = Destinations.List(i);
    setup.to_file = dest == kSaveAsPdf;
    setup.queue = setup.to_file ? std::string{} : dest;
    if (CopiesBox.Visible) setup.copies = static_cast<int16_t>(n);
    accepted = true;
    Hide();
}

}  // namespace services
