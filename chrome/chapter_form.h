// The main window, the form `chapter`: a caption-less window with its bars of image
// controls, the contents picture with its hot-spot frames, the hidden controls of the
// command channels, the media players and the four timers. Its designed properties are
// set in design(); its procedures are defined in the folders of the subsystems they
// belong to (start-up, shut-down and the command channel in shell/, the page display in
// viewer/, the bars in chrome/, the menus in menus/, the media in media/).
#pragma once

#include <memory>
#include <string>

#include "platform/forms/control_array.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/runtime/numbers.h"
#include "platform/services/media_window.h"
#include "shell/image_control.h"

namespace menus {
class dwSubClass;
class WPmnuClass;
}  // namespace menus

class chapter_form : public forms::Form {
  public:
    using Picbuf = shell::PicbufControl;
    chapter_form() : forms::Form("chapter") {}

    // ---- Command channels -------------------------------------------------------------
    forms::TextBox Text1{this, "Text1"};  // the main window's command channel
    forms::Label Label4{this, "Label4"};  // starts the current page's movie
    forms::Label ddemsg{this, "ddemsg"};  // page titles poked by another program

    // ---- Timers -------------------------------------------------------------------------
    forms::Timer Timer1{this, "Timer1"};  // contents screen idle timer, 1000 ms
    forms::Timer Timer2{this, "Timer2"};  // slide-show step
    forms::Timer Timer3{this, "Timer3"};  // media progress
    forms::Timer Timer4{this, "Timer4"};  // finishes start-up once, 1 ms

    // ---- Title strip ----------------------------------------------------------------------
    Picbuf aheading{this, "aheading"};
    forms::SSCommand helpbutton{this, "helpbutton"};
    forms::SSCommand max{this, "max"};  // closes the program
    forms::SSCommand min{this, "min"};

    // ---- Bars: image controls that serve as buttons ---------------------------------------
    Picbuf sound{this, "sound"};  // the chapter bar
    Picbuf search{this, "search"};
    Picbuf maximize{this, "maximize"};
    Picbuf begin{this, "begin"};
    Picbuf back{this, "back"};
    Picbuf next_step{this, "next_step"};
    Picbuf endd{this, "endd"};  // also a scratch image
    Picbuf return_to{this, "return_to"};
    Picbuf print_topic{this, "print_topic"};
    Picbuf edit_text{this, "edit_text"};
    Picbuf play_video{this, "play_video"};
    Picbuf interactive{this, "interactive"};
    Picbuf Picbuf3{this, "Picbuf3"};    // the toolbar strip
    Picbuf panel3d5{this, "panel3d5"};  // info strip and sound progress bar
    forms::PictureBox vidbut2{this, "vidbut2"};
    forms::PictureBox eaudio{this, "eaudio"};
    forms::PictureBox saudio{this, "saudio"};
    // Main window chrome: the button controls of cells 11 and 13 and the tooltip strip.
    Picbuf page_options{this, "page_options"};
    Picbuf thehelp{this, "thehelp"};
    forms::SSPanel helpbar{this, "helpbar"};

    // ---- Pictures --------------------------------------------------------------------------
    Picbuf tcontents{this, "tcontents"};                              // the contents screen
    forms::ControlArray<forms::Shape> cborder{this, "cborder", {0}};  // hot-spot frames in tcontents
    Picbuf picbuf1{this, "picbuf1"};
    Picbuf Picbuf2{this, "Picbuf2"};
    Picbuf forqt{this, "forqt"};  // scratch image
    // Tables and charts: the table box inside the picture pane with its scroll bar, and the
    // picture toolbar strip whose palette the charts take.
    forms::PictureBox Picture1{this, "Picture1"};
    forms::VScrollBar VScroll1{this, "VScroll1"};
    Picbuf picbar{this, "picbar"};
    // Pictures and media: the picture bar's clean strip, never shown.
    Picbuf clipboard_options{this, "clipboard_options"};

    // ---- Media players -----------------------------------------------------------------------
    services::MediaWindow picture7a{this, "picture7a"};    // page sound
    services::MediaWindow background{this, "background"};  // background music

    // ---- Page viewer: the page's related topics ----------------------------------------------------
    forms::ListBox related_list{this, "related_list"};  // hidden, sorted
    // ---- Page viewer: the picture pane's drop shadow, the sound position marker, the page
    // movie and the sound bar's play/pause button.
    forms::PictureBox shape1{this, "shape1"};             // shadow along the bottom
    forms::PictureBox shape3{this, "shape3"};             // shadow along the right
    forms::Shape Shape2{this, "Shape2"};                  // inside panel3d5
    services::MediaWindow picture7{this, "picture7"};     // page movie
    forms::SSCommand playpausebut{this, "playpausebut"};  // inside panel3d5

    // The popup menus' builder and the window's menu hook (released at unload).
    std::shared_ptr<menus::dwSubClass> MnuSubClass;
    std::shared_ptr<menus::WPmnuClass> MnuClass;

    // ---- Form events ---------------------------------------------------------------------------
    void Form_Load() override;                                            // shell/startup_tail.cpp
    void Form_QueryUnload(int16_t& Cancel, int16_t UnloadMode) override;  // shell/startup_tail.cpp
    void Form_Unload(int16_t& Cancel) override;                           // shell/startup_tail.cpp
    void Form_Resize() override;                                          // chrome
    void Form_KeyPress(int16_t& KeyAscii) override;                       // viewer

    // ---- Shell -----------------------------------------------------------------------------------
    void Timer4_Timer();
    void QUIT_PROGRAM();
    void max_Click();
    void Text1_Change();
    void PREPARE_BARS();

    // ---- Page viewer -------------------------------------------------------------------------------
    void SHOW_PAGE();
    void SHOW_MEDIA_ITEM(std::string& file);
    void LAYOUT_PANES();
    void SET_HEADINGS();
    void back_mousedown(int16_t Button, int16_t Shift, float X, float Y);
    void ddemsg_Change();

    // ---- Main window chrome --------------------------------------------------------------------------
    void csform1_move();
    void return_to_mousedown(int16_t Button, int16_t Shift, float X, float Y);
    void search_mousedown(int16_t Button, int16_t Shift, float X, float Y);
    void maximize_mousedown(int16_t Button, int16_t Shift, float X, float Y);
    void REDRAW_TEXT_WINDOW();
    void TOGGLE_NOTE_OR_EDIT();
    void DRAW_PICTURE_BUTTONS();
    void ASK_SAVE_EDIT();
    void sound_mousemove(int16_t Button, int16_t Shift, float X, float Y);
    void sound_MouseDown(int16_t Button, int16_t Shift, float X, float Y);
    void sound_MouseUp(int16_t Button, int16_t Shift, float X, float Y);
    void sound_Click();
    void SHOW_OPTIONS(int16_t Button, int16_t Shift, float X, float Y);
    void SHOW_BUTTON_TIP(forms::Widget& button);
    void next_step_mousedown(int16_t Button, int16_t Shift, float X, float Y);
    void play_video_mousedown(int16_t Button, int16_t Shift, float X, float Y);
    void page_options_mousedown(int16_t Button, int16_t Shift, float X, float Y);
    void edit_text_mousedown(int16_t Button, int16_t Shift, float X, float Y);
    void tcontents_mousemove(int16_t Button, int16_t Shift, float X, float Y);
    void tcontents_MouseDown(int16_t Button, int16_t Shift, float X, float Y);
    void UPDATE_CONTENTS(rt::Integer& x, rt::Integer& y);
    void CLEAR_CONTENTS_HIGHLIGHT();
    void Timer1_Timer();
    void aheading_MouseDown(int16_t Button, int16_t Shift, float X, float Y);
    void aheading_MouseUp(int16_t Button, int16_t Shift, float X, float Y);
    void min_click();
    void Form_MouseMove(int16_t Button, int16_t Shift, float X, float Y) override;
    void CSForm1_MenuBrowse(const std::string& MenuCaption);
    void print_topic_mousedown(int16_t Button, int16_t Shift, float X, float Y);  // printing
    void SAVE_PAGE_TEXT();                                                        // authoring

    // ---- Popup menus ---------------------------------------------------------------------------------
    void CreateMenus2();
    void SetMessages();
    void DISABLE_MENU_COMMANDS();
    void ENABLE_MENU_COMMANDS();
    void FIX_EDIT_MENU();
    void ItemClicked(const std::string& caption);
    void ShowMenu(const std::string& key, float x, float y);
    void ADD_A_MENU_ITEM(COLORREF menu_backcolor, COLORREF menu_forecol, const std::string& menu_caption,
                         HICON menu_picture_holder, int16_t menuid);
    void MnuSubClass_WndMessage(HWND hwnd, int32_t& Msg, WPARAM& wp, LPARAM& lp, LRESULT& retval,
                                bool& nodef);
    void helpbutton_Click();
    void mdisplay2_click();

    // ---- Pictures and media --------------------------------------------------------------------------
    void PLAY_OR_PAUSE_MEDIA();
    void Label4_Change();
    // Tables and charts: the table box's scroll bar redraws the table.
    void VScroll1_Change();
    void VScroll1_Scroll();
    // Pictures and media: the picture bar and the tooltip strip over it.
    void picbar_MouseMove(int16_t Button, int16_t Shift, float X, float Y);
    void picbar_MouseDown(int16_t Button, int16_t Shift, float X, float Y);
    void picbar_mouseup(int16_t Button, int16_t Shift, float X, float Y);
    void picbar_Click();
    void SHOW_PICBAR_TIP(const std::string& text, int16_t offset);

    // ---- Bookmarks and notes ---------------------------------------------------------------------------
    void SAVE_NOTE();

    // ---- Authoring kit: media elements ----------------------------------------------------------------
    // Insert File (the editing toolbar's Command16), Web Section (Command22), Pic (Command3)
    // and Check (Command24); their handlers live in authoring/.
    void Command16_Click();
    void Command22_Click();
    void command3_click();
    void Command24_Click();

  protected:
    void design() override;
};

// The main window, loaded on first reference.
chapter_form& chapter();
