#include "authoring/popup_editor.h"

#include <array>
#include <vector>

#include "authoring/authoring.h"
#include "authoring/authoring_state.h"
#include "authoring/chapter_file.h"
#include "authoring/file_store.h"
#include "chrome/chapter_form.h"
#include "menus/menus_state.h"
#include "platform/forms/screen.h"
#include "platform/runtime/error.h"
#include "platform/runtime/profile.h"
#include "platform/runtime/text.h"
#include "shell/helpers.h"
#include "shell/pointer.h"
#include "shell/shell_state.h"
#include "shell/topic_opener.h"
#include "viewer/viewer_state.h"
#include "windows/text_windows.h"

namespace {

// The kind prefixes, in the order the split tests them; the last is the sound credit.
constexpr std::array<const char*, 5> kKinds = {"\\BPhotograph:\\b", "\\BVideo:\\b", "\\BDiagram:\\b",
                                               "\\BAnimation:\\b", "\\BDrawing:\\b"};
constexpr const char* kSound = "\\BSound:\\b";

constexpr std::array<const char*, 6> kHolders = {"Corvane Publishing", "Halden Picture Library",
                                                 "Mirela Okafor",      "National Survey Archive",
                                                 "Tomas Verhoek",      "Westbrook Natural History Trust"};

bool sibling_title() {
    return ProgramTitle.find("Sorvik") != std::string::npos;
}

std::string rtrim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

}  // namespace

namespace authoring {

CaptionParts split_caption(const std::string& caption) {
    CaptionParts p;
    for (size_t k = 0; k < kKinds.size(); ++k)
        if (caption.find(kKinds[k]) != std::string::npos) p.kind = static_cast<int>(k);
    p.sound = caption.find(kSound) != std::string::npos;
    const std::string text = REPLACE_ALL(caption, "\\h\\H \\h", "\r\n");
    const size_t h = text.find("\\H");
    if (h == std::string::npos) {
        p.body = text;
        return p;
    }
    p.body = text.substr(0, h == 0 ? 0 : h - 1);
    const size_t b = text.find("\\b", h);
    if (b == std::string::npos) return p;
    if (b + 3 <= text.size()) p.holder = text.substr(b + 3);
    if (p.sound) {
        const size_t s = text.find("\\H\\BSound:\\b");
        p.holder.clear();
        if (s != std::string::npos) {
            if (s + 13 <= text.size()) p.sound_holder = text.substr(s + 13);
            if (s >= b + 6) p.holder = text.substr(b + 3, s - b - 6);
        }
    }
    return p;
}

std::string compose_caption(const CaptionParts& p) {
    static constexpr std::array<const char*, 5> prefixes = {
        "\\BPhotograph:\\b ", "\\BVideo:\\b ", "\\BDiagram:\\b ", "\\BAnimation:\\b ", "\\BDrawing:\\b "};
    const std::string holder = rt::Trim(p.holder);
    std::string caption = rtrim(REPLACE_ALL(p.body, "\r\n", "\\p")) + " \\H";
    if (!holder.empty()) caption += prefixes[static_cast<size_t>(p.kind) % prefixes.size()];
    caption += holder;
    if (p.sound) caption += std::string(" \\h\\H") + "\\BSound:\\b " + p.sound_holder;
    return REPLACE_ALL(caption, "\"", "'");
}

}  // namespace authoring

void popup_editor_form::design() {
    Caption = "Popop Editor";
    BorderStyle = forms::vbFixedDialog;
    MaxButton = false;
    MinButton = false;
    BackColor = 0xC0C0C0;
    Move(0, 0, 5910, 7020);  // tall enough for the OK and Cancel row
    Label1.Move(90, 150, 5670, 225);
    Label1.Caption = "Popup String:";
    Label1.BackStyle = 0;
    Text1.Move(90, 375, 5670, 2220);
    Text1.MultiLine = true;
    Text1.ScrollBars = 2;
    Label2.Move(945, 2670, 3585, 225);
    Label2.Caption = "Copyright To:";
    Label2.BackStyle = 0;
    Combo1.Move(945, 2940, 3585, 300);
    Text2.Move(945, 3240, 3585, 360);
    Text2.MultiLine = true;
    const char* kinds[] = {"Photograph", "Video", "Diagram", "Animation", "Drawing"};
    const float tops[] = {3660, 3945, 4230, 4500, 4785};
    for (int k = 0; k < 5; ++k) {
        option(k).Move(k == 0 ? 1440 : 1470, tops[k], 1800, 255);
        option(k).Caption = kinds[k];
        option(k).BackColor = 0xC0C0C0;
    }
    Option1.Value = true;
    Check1.Move(1515, 5085, 1800, 255);
    Check1.Caption = "Sound";
    Check1.BackColor = 0xC0C0C0;
    Label3.Move(990, 5355, 3585, 225);
    Label3.Caption = "Sound Copyright:";
    Label3.BackStyle = 0;
    Text3.Move(990, 5580, 3585, 360);
    Text3.MultiLine = true;
    Command1.Move(1560, 6090, 1215, 345);
    Command1.Caption = "OK";
    Command2.Move(2940, 6090, 1215, 345);
    Command2.Caption = "Cancel";
    Command2.Cancel = true;

    Text1.Change = [this] { Text1_Change(); };
    Combo1.Click = [this] { Combo1_Click(); };
    Command1.Click = [this] { Command1_Click(); };
    Command2.Click = [this] { Command2_Click(); };
}

forms::OptionButton& popup_editor_form::option(int k) {
    forms::OptionButton* all[] = {&Option1, &Option2, &Option3, &Option4, &Option5};
    return *all[k < 0 || k > 4 ? 0 : k];
}

void popup_editor_form::Form_Load() {
    RT_SKIP(Move((forms::Screen.Width - Width) / 4, (forms::Screen.Height - Height) / 3));
    RT_SKIP(Label1.Caption = "Popup Text for '" + HotSpotName + "'.");
    for (const char* name : kHolders) RT_SKIP(Combo1.AddItem(name));
    for (int32_t i = 0; i < Combo1.ListCount; ++i)
        if (Combo1.List(i) == authoring::kPublisher) RT_SKIP(Combo1.ListIndex = i);
}

// Writes from code raise Change too: while the editor is hidden a caption put into Text1 is
// split into the dialog's fields.
void popup_editor_form::Text1_Change() {
    if (sibling_title() || Visible || splitting_) return;
    const authoring::CaptionParts p = authoring::split_caption(Text1.Text);
    if (p.kind > 0 || Text1.Text.get().find(kKinds[0]) != std::string::npos)
        RT_SKIP(option(p.kind).Value = true);
    if (p.sound) RT_SKIP(Check1.Value = forms::vbChecked);
    splitting_ = true;
    RT_SKIP(Text1.Text = p.body);
    splitting_ = false;
    RT_SKIP(Text2.Text = p.holder);
    for (int32_t i = 0; i < Combo1.ListCount; ++i)
        if (Combo1.List(i) == p.holder) {
            RT_SKIP(Combo1.ListIndex = i);
            break;
        }
    RT_SKIP(Text3.Text = p.sound_holder);
}

void popup_editor_form::Combo1_Click() {
    if (Combo1.ListIndex >= 0) RT_SKIP(Text2.Text = std::string(Combo1.List(Combo1.ListIndex)));
}

void popup_editor_form::keep_at_end() {
    if (NavigationMode != "caption") {
        RT_SKIP(Command1_Click());
        return;
    }
    // The caption is written as OK writes it; one the page element file refuses (the book's
    // folder read-only or full) goes to the reader's own file beside its page and picture.
    const std::string caption = typed_caption();
    bool written = false;
    RT_SKIP(written = save_caption(caption));
    if (written) return;
    std::string picture;
    RT_SKIP(picture = MediaItems(MediaIndex, 0));
    authoring::keep_unsaved(authoring::UnsavedWork::caption,
                            "\"" + PageTitle + "\",\"" + picture + "\"=\"" + caption + "\"\r\n");
}

void popup_editor_form::Command1_Click() {
    if (NavigationMode != "caption") {
        // Hot-spot mode: the popup text under the hot spot's name.
        const std::string file = AppPath + "\\hotspot.inf";
        RT_SKIP(WritePrivateProfileStringA("hotspots", HotSpotName.c_str(), Text1.Text.get().c_str(),
                                           file.c_str()));
        shell::set_pointer(forms::vbDefault);
        RT_SKIP(forms::Unload(*this));
        return;
    }
    save_caption(typed_caption());
}

std::string popup_editor_form::typed_caption() {
    if (sibling_title()) return REPLACE_ALL(Text1.Text.get(), "\"", "'");
    authoring::CaptionParts p;
    for (int k = 0; k < 5; ++k)
        if (option(k).Value) p.kind = k;
    p.body = Text1.Text;
    p.holder = Text2.Text;
    p.sound = Check1.Value == forms::vbChecked;
    p.sound_holder = Text3.Text;
    return authoring::compose_caption(p);
}

bool popup_editor_form::save_caption(const std::string& caption) {
    std::vector<authoring::ElementLine> elements;
    for (int i = 0; i < MediaCount; ++i)
        RT_SKIP(elements.push_back(
            {MediaItems(i, 0), MediaItems(i, 1), i == MediaIndex ? caption : std::string(MediaItems(i, 2))}));
    if (!authoring::write_element_file(ElementFileName, authoring::CountLine::OmitWhenEmpty, elements,
                                       authoring::related_topics())) {
        // The typed caption stays in the dialog; nothing on disc changed.
        authoring::error_saving(DataDir + "\\data\\" + ElementFileName);
        return false;
    }
    RequestedMediaIndex = MediaIndex;
    std::string title = PageTitle;
    RT_SKIP(GOTO_TOPIC(title, 0));
    RT_SKIP(MediaCaption = MediaItems(MediaIndex, 2));
    RT_SKIP(RENDER_CAPTION_TEXT());
    NavigationMode = "caption";
    RequestedMediaIndex = 0;
    RT_SKIP(forms::Unload(*this));
    return true;
}

void popup_editor_form::Command2_Click() {
    RT_SKIP(forms::Unload(*this));
}
