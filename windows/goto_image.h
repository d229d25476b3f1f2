// The Go To Image dialog `imagego`: the media elements of the current page as rows with a
// type icon and the caption without its mark-up; the chosen element's number is handed
// back in DialogChoice.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/forms/controls.h"
#include "shell/dialog_frame.h"

class imagego_form : public shell::DialogFrameForm {
  public:
    imagego_form() : DialogFrameForm("imagego") {}

    forms::PictureBox Picture1{this, "Picture1"};
    forms::VScrollBar VScroll1{this, "VScroll1"};  // inside Picture1; value = TopElement
    forms::Label Label3{this, "Label3"};           // "Tip:"
    forms::Label Label4{this, "Label4"};           // the tip
    forms::SSCommand ok{this, "ok"};               // "Go To Selection"
    forms::SSCommand command2{this, "command2"};   // "Cancel"
    forms::ListBox List1{this, "List1"};           // hidden: the cleaned captions
    forms::Timer Timer1{this, "Timer1"};

    int16_t SelectedElement = 0;
    int16_t ListRowHeight = 0;  // twips
    int16_t TopElement = 0;
    std::vector<std::string> RowTexts;
    std::vector<std::string> ElementCaptions;

    void Form_Load() override;
    void Timer1_Timer();
    void VScroll1_Change();
    void Picture1_MouseDown(int16_t Button, int16_t Shift, float X, float Y);
    void Picture1_MouseMove(int16_t Button, int16_t Shift, float X, float Y);
    void OK_click();
    void Command2_Click();

    int32_t rows() const;

  protected:
    void design() override;

  private:
    void paint_row(int32_t r, int32_t element, bool highlighted);
    int32_t rows_shown_ = 0;
};

imagego_form& imagego();

namespace windows {

// A caption as a list row shows it: cut before its first "\H", "\h", "\P" or "\p" (tried
// in that order), then without "\B", "\b", "\I", "\i", "\1", "\2" and "\c".
std::string clean_caption(const std::string& caption);

// The type icon of an element by its file name and type field, compared without regard to
// case: 0 picture (also when nothing matches), 1 video ("avi", "mpg"), 2 sound ("snd",
// "wav", "mid"), 3 chart ("cht"), 4 table ("tbl"); a later test wins over an earlier one.
int media_type_index(const std::string& file, const std::string& type);

// The five 32 x 32 type icons (colour image and mask), made once.
HICON media_type_icon(int index);

}  // namespace windows
