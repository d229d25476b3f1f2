// The editing toolbar `Panel3D1` of the main window, the developer buttons outside it,
// authoring mode, and the toolbar commands that open the chapter manager or hand the current
// page's files to outside programs.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "authoring/authoring.h"
#include "authoring/authoring_state.h"
#include "authoring/chapter_manager.h"
#include "authoring/file_store.h"
#include "authoring/hypertext_editor.h"
#include "authoring/input_fields.h"
#include "chrome/chapter_form.h"
#include "platform/forms/screen.h"
#include "platform/runtime/error.h"
#include "platform/runtime/fs.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/text.h"
#include "platform/services/process.h"
#include "shell/chapter_table.h"
#include "shell/pointer.h"
#include "shell/settings.h"
#include "shell/shell_state.h"
#include "shell/topic_opener.h"
#include "viewer/viewer_state.h"

namespace {

// The outside tools in the program folder (a Linux executable beside the name stands for it).
constexpr const char* kIndexer = "\\INDEXER.EXE";
constexpr const char* kHotSpotEditor = "\\HOTSPOT.EXE";
constexpr const char* kBarFont = "Arial";

std::string linux_path(const std::string& path) {
    std::string out;
    RT_SKIP(out = rt::map_path(path));
    return out;
}

void start_failed(const services::StartResult& r) {
    shell::set_pointer(forms::vbDefault);
    std::string text = r.message.empty() ? "The program could not be started." : r.message;
    RT_SKIP(forms::MsgBox(text, forms::vbOKOnly | forms::vbCritical, ProgramTitle));
}

void start(const std::string& program, const std::vector<std::string>& args) {
    services::StartResult r;
    RT_SKIP(r = services::start_program(program, args, services::WindowStyle::Normal));
    if (!r.ok) start_failed(r);
}

// Word's program path from the [embedding] section of win.ini (entries read as sequential
// input fields, four at a time), or nothing.
std::optional<std::string> word_from_win_ini(const authoring::Lines& lines) {
    size_t i = 0;
    while (i < lines.size() && rt::LCase(lines[i]) != "[embedding]") ++i;
    if (i >= lines.size()) return std::nullopt;
    authoring::FieldReader in(lines, i + 1);
    for (;;) {
        std::string f[4];
        for (std::string& field : f)
            if (!in.next(field)) return std::nullopt;
        bool short_field = false, section_end = false;
        for (const std::string& field : f) {
            if (field.size() < 2) short_field = true;
            if (!field.empty() && field[0] == '[') section_end = true;
        }
        if (short_field) {
            if (section_end) return std::nullopt;
            in.skip_line();
            continue;
        }
        const std::string kind = rt::LCase(f[1]);
        if ((kind == "word document" || kind == "microsoft word 6.0 document") &&
            services::find_program(f[2]))
            return f[2];
    }
}

// The developer buttons below the bar, shown in authoring mode (Check never).
std::array<forms::CommandButton*, 4> developer_buttons(chapter_form& m) {
    return {&m.Command18, &m.Command5, &m.Command19, &m.Command25};
}

}  // namespace

bool AUTHORING_MODE() {
    bool shown = false;
    RT_SKIP(shown = chapter().Panel3D1.Visible);
    return shown;
}

void APPLY_AUTHORING_SETTING() {
    if (shell::read_setting(authoring::kAuthoringKey) != "1") return;
    // The kit writes the book's files: what a write of an earlier run left beside them goes.
    for (const std::string& folder : {AppPath, DataDir}) rt::remove_ended_writers_temporaries(folder);
    chapter_form& m = chapter();
    RT_SKIP(m.Panel3D1.Visible = true);
    for (forms::CommandButton* b : developer_buttons(m)) RT_SKIP(b->Visible = true);
    RAISE_AUTHORING_BAR();
}

void RAISE_AUTHORING_BAR() {
    if (!AUTHORING_MODE()) return;
    chapter_form& m = chapter();
    // Above the title strip, with the developer buttons.
    RT_SKIP(m.Panel3D1.ZOrder(0));
    for (forms::CommandButton* b : developer_buttons(m)) RT_SKIP(b->ZOrder(0));
}

void chapter_form::design_authoring_bar() {
    Panel3D1.Move(0, 0, 9615, 240);
    Panel3D1.BevelOuter = 2;
    Panel3D1.BorderWidth = 0;
    Panel3D1.BackColor = 0x00C0C0C0;
    Panel3D1.Visible = false;
    struct Button {
        forms::CommandButton* b;
        const char* caption;
        float l, t, w, h;
        bool enabled, visible;
    };
    const Button bar[] = {
        {&Command1, "Contents", 0, 0, 600, 270, true, true},
        {&Command3, "Pic", 570, 0, 375, 270, false, true},
        {&Command8, "Edit Cap", 930, 0, 930, 270, false, true},
        {&Command4, "Edit Text", 1845, 0, 690, 270, false, true},
        {&Command6, "Add Step", 2520, 0, 705, 270, false, true},
        {&Command7, "Delete Step", 3210, 0, 780, 270, false, true},
        {&Command9, "Heading", 3975, 0, 630, 270, false, true},
        {&Command15, "Replace", 4365, -30, 615, 270, false, false},
        {&Command10, "Edit Cap File", 4590, 0, 780, 270, false, true},
        {&Command17, "Hotspot", 4950, -30, 570, 270, true, false},
        {&Command2, "HyperText", 5355, 0, 675, 270, false, true},
        {&Command13, "Index", 6015, -15, 450, 270, true, true},
        {&Command11, "Spread", 6270, 285, 570, 270, false, true},
        {&Command21, "Alias", 6300, -30, 405, 270, true, false},
        {&Command14, "Speller", 6450, 0, 540, 270, false, true},
        {&Command12, "Chart", 6780, 360, 495, 270, false, true},
        {&Command16, "Insert File", 6960, 15, 645, 210, true, true},
        {&Command20, "Remove Pic", 7665, -30, 780, 270, true, true},
        {&Command22, "Web Section", 8370, -30, 780, 270, true, true},
        {&Command23, "Extra", 9105, -30, 435, 270, true, true},
    };
    // The captions are 6-point text; the one installed "Small Fonts" face has a single
    // 11-pixel size, so a scalable face of the same kind draws them.
    for (const Button& x : bar) {
        x.b->set_container(&Panel3D1);
        x.b->Move(x.l, x.t, x.w, x.h);
        x.b->Caption = x.caption;
        x.b->Enabled = x.enabled;
        x.b->Visible = x.visible;
        x.b->FontName = kBarFont;
        x.b->FontSize = 6;
    }
    // The developer buttons outside the bar, never shown but in authoring mode (Check never).
    Command18.Move(4215, 225, 960, 225);
    Command18.Caption = "HotSpot Editor";
    Command5.Move(5235, 225, 960, 225);
    Command5.Caption = "MovePage";
    Command19.Move(6255, 225, 960, 225);
    Command19.Caption = "Caption";
    // The hypertext editor's button, after the other developer buttons; it is enabled while a
    // page shows, the page whose references it edits, however that page was reached.
    Command25.Move(7275, 225, 1050, 225);
    Command25.Caption = "HyperText Adding";
    Command25.Enabled = false;
    for (forms::CommandButton* b : developer_buttons(*this)) {
        b->FontName = kBarFont;
        b->FontSize = 6;
        b->Visible = false;
    }
    Command24.set_container(&sound);
    Command24.Move(1800, 0, 720, 360);
    Command24.Caption = "Check";
    Command24.Visible = false;

    Command1.Click = [this] { Command1_Click(); };
    Command4.Click = [this] { Command4_Click(); };
    Command5.Click = [this] { Command5_Click(); };
    Command6.Click = [this] { Command6_Click(); };
    Command7.Click = [this] { Command7_Click(); };
    Command8.Click = [this] { Command8_Click(); };
    Command9.Click = [this] { Command9_Click(); };
    Command10.Click = [this] { Command10_Click(); };
    Command13.Click = [this] { Command13_Click(); };
    Command14.Click = [this] { Command14_Click(); };
    Command15.Click = [this] { Command15_Click(); };
    Command17.Click = [this] { Command17_Click(); };
    Command18.Click = [this] { Command18_Click(); };
    Command21.Click = [this] { Command21_Click(); };
    Command23.Click = [this] { Command23_Click(); };
    Command25.Click = [this] { Command25_Click(); };
    Command2.Click = [this] { Command2_Click(); };
    Command20.Click = [this] { Command20_Click(); };
    Command3.Click = [this] { command3_click(); };
    Command16.Click = [this] { Command16_Click(); };
    Command22.Click = [this] { Command22_Click(); };
    Command24.Click = [this] { Command24_Click(); };
}

// The page commands come alive once a page is shown with the info strip.
void chapter_form::ENABLE_EDITING_BUTTONS() {
    RAISE_AUTHORING_BAR();
    for (forms::CommandButton* b : {&Command3, &Command8, &Command4, &Command7, &Command6, &Command9,
                                    &Command2, &Command10, &Command11, &Command12, &Command14, &Command15})
        RT_SKIP(b->Enabled = true);
}

// Contents: the chapter manager, then the chapter table read again from menu.dat.
void chapter_form::Command1_Click() {
    RT_SKIP(chapter_man().Show(forms::vbModal));
    forms::release<chapter_man_form>();
    RT_SKIP(LOAD_CHAPTER_TABLE());
    RT_SKIP(shape3.Visible = false);
}

// Edit Cap File: the page element file opens in the desktop's text editor.
void chapter_form::Command10_Click() {
    const std::string path = linux_path(DataDir + "\\data\\" + ElementFileName);
    services::StartResult r;
    RT_SKIP(r = services::open_document(path));
    if (!r.ok) start_failed(r);
}

// Index: the indexing tool rebuilds the title index and the page lists; the editor confirms
// when it has finished. It is given the program and data folders.
void chapter_form::Command13_Click() {
    const std::string tool = AppPath + kIndexer;
    if (!services::find_program(tool)) {
        RT_SKIP(
            forms::MsgBox("Indexer program not located.", forms::vbOKOnly | forms::vbCritical, ProgramTitle));
        return;
    }
    start(tool, {linux_path(AppPath), linux_path(DataDir)});
    RT_SKIP(forms::MsgBox("Click on OK when the indexer has finished...", forms::vbOKOnly, ""));
}

// Speller: the current chapter file opens in the word processor named in win.ini.
void chapter_form::Command14_Click() {
    if (TextEditing == 1) RT_SKIP(SAVE_PAGE_TEXT());
    auto text = rt::read_file_contents(WindowsDir + "win.ini");
    std::optional<std::string> word;
    if (text) word = word_from_win_ini(authoring::split_lines(*text));
    if (!word) {
        RT_SKIP(forms::MsgBox("Sorry, could not find any version of Microsoft Word on your computer.",
                              forms::vbOKOnly | forms::vbCritical, "No Word"));
        return;
    }
    const int remembered = CurrentChapter;
    RT_SKIP(return_to_mousedown(1, 0, 0, 0));
    start(*word, {linux_path(DataDir + "\\chap" + std::to_string(remembered) + ".inf")});
}

// Replace: saves the open edit.
void chapter_form::Command15_Click() {
    if (TextEditing == 1) RT_SKIP(SAVE_PAGE_TEXT());
}

// Hotspot and HotSpot Editor: the hot-spot editor on the current picture.
void chapter_form::Command17_Click() {
    const std::string tool = AppPath + kHotSpotEditor;
    if (!services::find_program(tool)) {
        RT_SKIP(
            forms::MsgBox("Hot-spot editor not located.", forms::vbOKOnly | forms::vbCritical, ProgramTitle));
        return;
    }
    start(tool, {linux_path(PictureDir + PictureFile)});
}

void chapter_form::Command18_Click() {
    Command17_Click();
}

// HyperText Adding: the hypertext editor on the current page's references, loaded afresh
// each time.
void chapter_form::Command25_Click() {
    RT_SKIP(hypertext_add().Show(forms::vbModal));
    forms::release<hypertext_add_form>();
}

// Alias: nothing.
void chapter_form::Command21_Click() {}

// Extra: the first section whose name ends with that of the thirteenth chapter's first section.
void chapter_form::Command23_Click() {
    std::string name;
    RT_SKIP(name = ContentsNames(12, 1));
    RT_SKIP(GOTO_SECTION(name));
}
