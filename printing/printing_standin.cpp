// STAND-IN until the print command is built (replaced by the progress window and the print
// dialog): the progress window as a bare form; the Print command of the chapter bar does
// nothing yet.
#include "printing/printing_standin.h"

#include "chrome/chapter_form.h"

void printing_form_form::design() {
    BorderStyle = forms::vbBSNone;
    Move(0, 0, 4500, 1800);
    aheading.Move(0, 0, 4500, 375);
    Label1.Move(150, 600, 4200, 375);
    Label1.Alignment = 2;
    command1.Move(1800, 1200, 900, 375);
    command1.Caption = "Cancel";
}

printing_form_form& printing_form() {
    return forms::form<printing_form_form>();
}

void chapter_form::print_topic_mousedown(int16_t, int16_t, float, float) {}
