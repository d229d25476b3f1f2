// The picture box the text windows draw into. Adapter over the run time's picture box:
// there a change of ForeColor or of the font erases the persistent drawing, while only
// setting BackColor should. The text engine changes colour and font between the pieces
// it draws, so its pictures keep their drawing on those changes.
#pragma once

#include "platform/forms/controls.h"

namespace textengine {

class TextPicture : public forms::PictureBox {
public:
    using forms::PictureBox::PictureBox;

protected:
    void on_look_changed() override {
        COLORREF back = BackColor;
        if (back == shown_back_) {
            invalidate();
            return;
        }
        shown_back_ = back;
        forms::PictureBox::on_look_changed();
    }
    void on_font_changed() override { invalidate(); }

private:
    COLORREF shown_back_ = 0xFFFFFFFFu;
};

}  // namespace textengine
