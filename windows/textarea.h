// The article window `textarea`: the picture box `Picture1` into which the text engine
// draws the article, its scroll bar `VScroll1`, the heading strip `aheading` and the
// command channel `Text3`. The scroll repaint `VScroll1_Change` is the text engine's.
#pragma once

#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "shell/image_control.h"
#include "shell/named_words.h"

// The words of the article window's command channel Text3 (textarea_form::request).
enum class TextWindowRequest {
    resize,          // "resize": lay the window out again
    resize_caption,  // "ret": the same, the caption window's button kept out of the way
    scroll_to_top,   // "scroll": the text from its first line
    resize_later,    // "resizelater": held until the picture bar turns it into resize_caption
};
SHELL_NAMED_WORDS(TextWindowRequest, resize_later, {TextWindowRequest::resize, "resize"},
                  {TextWindowRequest::resize_caption, "ret"}, {TextWindowRequest::scroll_to_top, "scroll"},
                  {TextWindowRequest::resize_later, "resizelater"})

// The atlas bar's Tag: set while the window is in atlas mode, empty otherwise.
enum class AtlasBarTag { atlas_mode };
SHELL_NAMED_WORDS(AtlasBarTag, atlas_mode, {AtlasBarTag::atlas_mode, "show"})

class textarea_form : public forms::Form {
  public:
    textarea_form() : Form("textarea") {}
    // At an end nobody answers: an open edit of the page text is saved into its page, as its question's Yes
    // saves it.
    WorkAtEnd work_at_end() const override { return WorkAtEnd::kept; }
    void keep_at_end() override;

    forms::PictureBox Picture1{this, "Picture1"};
    forms::VScrollBar VScroll1{this, "VScroll1"};  // inside Picture1
    // The heading strip: the image control; the engine uses its Refresh and MouseIcon.
    shell::PicbufControl aheading{this, "aheading"};
    forms::TextBox Text3{this, "Text3"};  // command channel: TextWindowRequest
    // Page viewer: the atlas bar; its Tag AtlasBarTag::atlas_mode while in atlas mode.
    shell::PicbufControl atlasbar{this, "atlasbar"};
    // Article window: the heading strip's buttons (inside aheading).
    forms::SSCommand expand{this, "expand"};  // over the page area, and back
    forms::SSCommand min{this, "min"};        // rolls up; its Tag holds the height before
    forms::SSCommand max{this, "max"};        // hides the text

    // ---- windows/textarea.cpp: the window, its heading strip and its command channel ------
    void Form_Load() override;
    void Form_Resize() override;
    void Form_QueryUnload(int16_t& Cancel, int16_t UnloadMode) override;
    void Form_KeyDown(int16_t& KeyCode, int16_t Shift) override;
    void Form_KeyPress(int16_t& KeyAscii) override;
    void aheading_MouseDown(int16_t Button, int16_t Shift, float X, float Y);
    void aheading_DblClick();
    void expand_Click();
    void min_click();
    void max_Click();
    void Text3_Change();
    // Text3 = the request's word: its change event runs it.
    void request(TextWindowRequest r);
    // The article picture's place below the heading strip (and the atlas bar when it shows),
    // with its scroll bar and the text's line width.
    void place_article_picture();

    // ---- windows/atlas_bar.cpp: the atlas bar -------------------------------------------------
    void atlasbar_MouseDown(int16_t Button, int16_t Shift, float X, float Y);
    void atlasbar_MouseMove(int16_t Button, int16_t Shift, float X, float Y);

    // ---- windows/article_repaint.cpp: the scroll repaint of the article (text engine) --------
    void VScroll1_Change();

    // ---- windows/article_clicks.cpp: presses on the article -----------------------------------
    void Picture1_MouseDown(int16_t Button, int16_t Shift, float X, float Y);
    void Picture1_MouseMove(int16_t Button, int16_t Shift, float X, float Y);
    void Picture1_MouseUp(int16_t Button, int16_t Shift, float X, float Y);
    void Picture1_DblClick();

  protected:
    // windows/textarea.cpp
    void design() override;

  private:
    // windows/textarea.cpp: the resize layout in its steps.
    void resize_layout();
    // True when the layout's rolled-up branch ran (the rest of the layout is skipped).
    bool layout_rolled_up();
    void layout_limits();
    void layout_buttons();
    void layout_record();
    void refresh_controls();
    int resize_depth_ = 0;
    // The window row r with LineTops(r) < y < LineTops(r + 1), or -1.
    int window_row_at(float y) const;
    // The first LinkAreas record under the point, or -1.
    int link_at(float x, float y) const;

    // windows/article_clicks.cpp: follows the link record `index`; false when the press goes
    // on as one outside links.
    bool follow_link(int index);
};

inline textarea_form& textarea() {
    return forms::form<textarea_form>();
}
