// The caption and popup editor `popup_editor`: edits the caption of the shown media element
// (body, kind of medium, copyright holder, sound credit) and writes it into the page element
// file, or, in hot-spot mode, the popup text of a picture hot spot into hotspot.inf.
#pragma once

#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

class popup_editor_form : public forms::Form {
  public:
    popup_editor_form() : Form("popup_editor") {}
    // At an end nobody answers: the caption typed is written, as OK writes it; one its file
    // refuses is kept in the reader's file of unsaved captions.
    WorkAtEnd work_at_end() const override { return WorkAtEnd::kept; }
    void keep_at_end() override;

    forms::Label Label1{this, "Label1"};
    forms::TextBox Text1{this, "Text1"};  // the caption body or the popup text
    forms::Label Label2{this, "Label2"};
    forms::ComboBox Combo1{this, "Combo1"};  // copyright holders
    forms::TextBox Text2{this, "Text2"};     // copyright holder
    forms::OptionButton Option1{this, "Option1"};
    forms::OptionButton Option2{this, "Option2"};
    forms::OptionButton Option3{this, "Option3"};
    forms::OptionButton Option4{this, "Option4"};
    forms::OptionButton Option5{this, "Option5"};
    forms::CheckBox Check1{this, "Check1"};  // "Sound"
    forms::Label Label3{this, "Label3"};
    forms::TextBox Text3{this, "Text3"};              // sound copyright holder
    forms::CommandButton Command1{this, "Command1"};  // OK
    forms::CommandButton Command2{this, "Command2"};  // Cancel

    void Form_Load() override;
    void Text1_Change();
    void Combo1_Click();
    void Command1_Click();
    void Command2_Click();

  protected:
    void design() override;

  private:
    // The caption the dialog's fields make, as OK stores it.
    std::string typed_caption();
    // Writes it for the element shown into the page element file, reopens the page with it and
    // closes the dialog; false (the error told, the dialog left open) when the file refused it.
    bool save_caption(const std::string& caption);
    bool splitting_ = false;  // on while the editor writes into Text1 itself
    forms::OptionButton& option(int k);
};

inline popup_editor_form& popup_editor() {
    return forms::form<popup_editor_form>();
}

namespace authoring {

// The publisher's entry of the copyright-holder list, selected at load.
inline constexpr const char* kPublisher = "Corvane Publishing";

// A stored caption split into the editor's fields.
struct CaptionParts {
    int kind = 0;  // 0 Photograph .. 4 Drawing
    bool sound = false;
    std::string body;    // line breaks as CR LF
    std::string holder;  // copyright holder
    std::string sound_holder;
};
// Splits a stored caption (its "\p" already turned into CR LF). A caption without "\H", or
// without "\b" after it, keeps everything before "\H" as its body and no holders.
CaptionParts split_caption(const std::string& caption);
// The caption as the editor stores it: one line, kind prefix only with a holder, double
// quotes as apostrophes.
std::string compose_caption(const CaptionParts& parts);

}  // namespace authoring
