#include "authoring/hypertext_editor.h"

#include "authoring/authoring.h"
#include "authoring/chapter_file.h"
#include "authoring/file_store.h"
#include "platform/forms/screen.h"
#include "platform/runtime/error.h"
#include "platform/runtime/fs.h"
#include "platform/runtime/text.h"
#include "search/file_scanner.h"
#include "shell/helpers.h"
#include "shell/pointer.h"
#include "shell/shell_state.h"
#include "viewer/viewer_state.h"

namespace {

// Delimited fields read one after the other across line ends, as sequential input reads them:
// a quoted field runs to its closing quote, a bare one to the next comma or line end.
class FieldReader {
  public:
    explicit FieldReader(const std::string& text, size_t at) : t_(text), at_(at) {}
    bool at_end() {
        skip_blanks_and_breaks();
        return at_ >= t_.size();
    }
    bool next(std::string& out) {
        if (at_end()) return false;
        out.clear();
        if (t_[at_] == '"') {
            size_t close = t_.find('"', at_ + 1);
            if (close == std::string::npos) close = t_.size();
            out = t_.substr(at_ + 1, close - at_ - 1);
            at_ = close + 1;
            while (at_ < t_.size() && t_[at_] != ',' && t_[at_] != '\n') ++at_;
        } else {
            size_t end = t_.find_first_of(",\r\n", at_);
            if (end == std::string::npos) end = t_.size();
            out = rt::Trim(t_.substr(at_, end - at_));
            at_ = end;
        }
        if (at_ < t_.size() && t_[at_] == ',') ++at_;
        return true;
    }

  private:
    void skip_blanks_and_breaks() {
        while (at_ < t_.size() && (t_[at_] == ' ' || t_[at_] == '\r' || t_[at_] == '\n')) ++at_;
    }
    const std::string& t_;
    size_t at_;
};

}  // namespace

namespace authoring {

std::vector<std::string> index_topics(const std::string& text) {
    std::vector<std::string> topics;
    size_t p = rt::LCase(text).find("topics:");
    size_t at = text.find('\n', p == std::string::npos ? 0 : p);
    if (at == std::string::npos) return topics;
    FieldReader in(text, at + 1);
    for (;;) {
        std::string f[7];
        for (std::string& field : f)
            if (!in.next(field)) return topics;
        if (in.at_end() || f[1] == "#" || f[1] == "!") return topics;
        topics.push_back(f[1]);
    }
}

std::vector<std::string> page_references(const std::string& text, size_t at) {
    std::vector<std::string> refs;
    if (at < 1 || at > text.size()) return refs;
    size_t nl = text.find_first_of("\r\n", at - 1);
    if (nl == std::string::npos) return refs;
    nl += nl + 1 < text.size() && text[nl] == '\r' && text[nl + 1] == '\n' ? 2 : 1;
    for (const std::string& line : authoring::split_lines(std::string_view(text).substr(nl))) {
        if (line.empty() || line == "#") break;
        if (line.size() >= 2) refs.push_back(line.substr(1, line.size() - 2));
    }
    return refs;
}

std::string rewrite_references(const std::string& text, const std::string& page_title,
                               const std::vector<std::string>& references) {
    const std::string page_line = "\"" + page_title + "#.\"";
    std::string block = page_line + "\r\n";
    for (const std::string& r : references) block += "\"" + r + "\"\r\n";
    block += "#\r\n";
    std::string out;
    bool written = false;
    const std::vector<std::string> lines = authoring::split_lines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!written && lines[i] == page_line) {
            // The old block runs to its "#" line, or to the end of an unclosed block.
            while (i < lines.size() && lines[i] != "#") ++i;
            out += block;
            written = true;
            continue;
        }
        out += lines[i] + "\r\n";
    }
    if (!written) out += block;
    return out;
}

}  // namespace authoring

void hypertext_add_form::design() {
    Caption = "HyperText Adding";
    BorderStyle = forms::vbFixedDialog;
    MaxButton = false;
    MinButton = false;
    BackColor = 0xC0C0C0;
    Move(0, 0, 7455, 4350);  // tall enough for the buttons under the lists
    Label1.Move(150, 195, 3480, 225);
    Label1.Caption = "Enter a Subject:";
    Label1.BackStyle = 0;
    Text1.Move(150, 450, 3480, 345);
    Text1.Text = "";  // the subject box opens empty, not with the control's name
    Command1.Move(150, 840, 1695, 345);
    Command1.Caption = "&Search";
    Command1.Default = true;
    Command2.Move(1965, 840, 1665, 345);
    Command2.Caption = "E&xit";
    array_list.Move(150, 1230, 3480, 2175);
    array_list.Sorted = true;
    Label2.Move(3810, 180, 3480, 225);
    Label2.Caption = "Current HyperText References:";
    Label2.BackStyle = 0;
    List1.Move(3810, 450, 3480, 2955);
    List1.Sorted = true;
    Command3.Move(135, 3480, 3495, 345);
    Command3.Caption = "Write &HyperText Code";
    Command4.Move(3810, 3480, 3480, 345);
    Command4.Caption = "Remove Item";
    Command4.Cancel = true;

    Command1.Click = [this] { Command1_Click(); };
    Command2.Click = [this] { Command2_Click(); };
    array_list.Click = [this] { array_list_Click(); };
    Command3.Click = [this] { command3_click(); };
    Command4.Click = [this] { Command4_Click(); };
}

void hypertext_add_form::Form_Load() {
    Left = forms::Screen.Width / forms::Screen.TwipsPerPixelX >= 641 ? (forms::Screen.Width - Width) / 2 : 0;
    Top =
        forms::Screen.Height / forms::Screen.TwipsPerPixelY >= 481 ? (forms::Screen.Height - Height) / 3 : 0;
    stored_.clear();
    const std::string path = AppPath + "\\hytext.inf";
    if (!FILE_EXISTS(path)) return;
    int32_t start = 1;
    const int32_t at = FIND_IN_FILE(path, "\"" + PageTitle + "#.\"", start);
    if (at <= 0) return;
    for (const std::string& r : authoring::page_references(rt::read_file_contents(path).value_or(""), at))
        List1.AddItem(r);
    stored_ = references();
}

std::vector<std::string> hypertext_add_form::references() {
    std::vector<std::string> refs;
    for (int32_t i = 0; i < List1.ListCount; ++i) refs.push_back(List1.List(i));
    return refs;
}

void hypertext_add_form::keep_at_end() {
    // The references picked or removed are written as Write HyperText Code writes them (an
    // empty list writes nothing); ones the file refuses go to the reader's own file, in the
    // block the reference file would hold.
    std::vector<std::string> refs;
    RT_SKIP(refs = references());
    if (refs.empty() || refs == stored_) return;
    bool written = false;
    RT_SKIP(written = write_references());
    if (written) return;
    authoring::keep_unsaved(authoring::UnsavedWork::hypertext_references,
                            authoring::rewrite_references({}, PageTitle, refs));
}

void hypertext_add_form::Command1_Click() {
    shell::set_pointer(forms::vbHourglass);
    RT_SKIP(array_list.Clear());
    const std::string subject = rt::LCase(Text1.Text.get());
    for (const std::string& topic :
         authoring::index_topics(rt::read_file_contents(AppPath + "\\index.inf").value_or("")))
        if (("#" + rt::LCase(topic)).find(subject) != std::string::npos) RT_SKIP(array_list.AddItem(topic));
    RT_SKIP(array_list.Refresh());
    shell::set_pointer(forms::vbDefault);
}

void hypertext_add_form::array_list_Click() {
    if (array_list.ListIndex < 0) return;
    const std::string topic = array_list.List(array_list.ListIndex);
    for (int32_t i = 0; i < List1.ListCount; ++i)
        if (List1.List(i) == topic) return;
    List1.AddItem(topic);
}

void hypertext_add_form::Command4_Click() {
    const int32_t i = List1.ListIndex;
    if (i < 0 || std::string(List1.List(i)).empty()) return;
    RT_SKIP(List1.RemoveItem(i));
    if (List1.ListCount > 0) RT_SKIP(List1.ListIndex = 0);
}

void hypertext_add_form::command3_click() {
    if (List1.ListCount == 0) return;
    if (write_references()) RT_SKIP(forms::Unload(*this));
}

bool hypertext_add_form::write_references() {
    shell::set_pointer(forms::vbHourglass);
    std::vector<std::string> refs;
    RT_SKIP(refs = references());
    const std::string path = AppPath + "\\hytext.inf";
    std::string text = "[HYTEXT]\r\n";
    if (auto old = rt::read_file_contents(path)) {
        if (!old->empty() &&
            (old->rfind("[HYTEXT]", 0) != 0 || (old->size() > 8 && (*old)[8] != '\r' && (*old)[8] != '\n'))) {
            // Someone else's file, or a damaged one: it stays as it is.
            shell::set_pointer(forms::vbDefault);
            RT_SKIP(forms::MsgBox("The file " + path + " does not begin with [HYTEXT]; it was left as it is.",
                                  forms::vbOKOnly | forms::vbExclamation, ProgramTitle));
            return false;
        }
        if (!old->empty()) text = *old;
    }
    text = authoring::rewrite_references(text, PageTitle, refs);
    if (!rt::replace_file_contents(path, text)) {
        authoring::error_saving(path);
        return false;
    }
    shell::set_pointer(forms::vbDefault);
    return true;
}

void hypertext_add_form::Command2_Click() {
    RT_SKIP(forms::Unload(*this));
}
