// The main window, the form `chapter`: a caption-less window with its bars of image
// controls, the contents picture with its hot-spot frames, the hidden controls of the
// command channels, the media players and the four timers. Its designed properties are
// set in design(); its procedures are defined in the folders of the subsystems they
// belong to, and are declared below in groups, one per defining file, so that any of them
// is found in one look.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/forms/control_array.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/gdi/dc.h"
#include "platform/runtime/numbers.h"
#include "platform/services/common_dialog.h"
#include "platform/services/media_window.h"
#include "platform/user/ready.h"
#include "shell/image_control.h"
#include "shell/named_words.h"

namespace menus {
class dwSubClass;
class WPmnuClass;
}  // namespace menus

// Words on the main window's controls that other forms set and read.
// Label4: set, it starts the current page's movie (chapter_form::Label4_Change).
enum class MovieRequest { page_movie };
SHELL_NAMED_WORDS(MovieRequest, page_movie, {MovieRequest::page_movie, "trig"})
// The Tag of the text button `maximize`: its tip, which says whether the article text shows.
enum class TextButtonTip { hide_text, show_text };
SHELL_NAMED_WORDS(TextButtonTip, show_text, {TextButtonTip::hide_text, "Hide Text"},
                  {TextButtonTip::show_text, "Show Text"})
// The Tag of the note button `edit_text`: its tip, which says whether the note shows.
enum class NoteButtonTip { add_note, hide_note };
SHELL_NAMED_WORDS(NoteButtonTip, hide_note, {NoteButtonTip::add_note, "Add Note"},
                  {NoteButtonTip::hide_note, "Hide Note"})
// The Tag of the contents screen `tcontents`: the documentary dialog's answer channel.
enum class DocumentaryAnswer {
    idle,       // "0": set by the contents screen
    asked,      // "yes": the dialog is showing or was accepted
    cancelled,  // "no": the dialog's Cancel
};
SHELL_NAMED_WORDS(DocumentaryAnswer, cancelled, {DocumentaryAnswer::idle, "0"},
                  {DocumentaryAnswer::asked, "yes"}, {DocumentaryAnswer::cancelled, "no"})

class chapter_form : public forms::Form {
  public:
    using Picbuf = shell::PicbufControl;
    chapter_form() : forms::Form("chapter") {}
    // Nothing an end keeps: its hidden box carries command words.
    WorkAtEnd work_at_end() const override { return WorkAtEnd::none; }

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
    Picbuf Picbuf3{this, "Picbuf3"};        // the toolbar strip
    Picbuf panel3d5{this, "panel3d5"};      // info strip and sound progress bar
    forms::Image vidbut2{this, "vidbut2"};  // the sound's position marker on the info strip
    forms::Image eaudio{this, "eaudio"};    // its picture on screens wider than 640 pixels
    forms::Image saudio{this, "saudio"};    // and on narrower ones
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
    // Pictures and media: the map-position editor's rectangle inside the picture pane.
    forms::Shape Shape5{this, "Shape5"};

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
    // ---- Bookmarks, notes, copying and settings: the colour and font dialogs of the text commands.
    services::CommonDialog CMDialog1{this, "CMDialog1"};
    // ---- Article and navigation windows: the pictures of the caption window's roll-up button.
    forms::Image rollup{this, "rollup"};
    forms::Image rolldown{this, "rolldown"};
    // ---- Pictures and media: the play/pause button's two faces, never shown.
    forms::Image play{this, "play"};
    forms::Image pause{this, "pause"};

    // The popup menus' builder and the window's menu hook (released at unload).
    std::shared_ptr<menus::dwSubClass> MnuSubClass;
    std::shared_ptr<menus::WPmnuClass> MnuClass;
    // The outlined background texture of large screens, read for this window: its Picture
    // while it shows it, deleted when another is read or the window goes.
    gdi::OwnedBitmap Texture;
    // From the start of the window's first load to the end of its first timer tick, where its
    // first screen is finished: nothing of it is presented before, the pointer included.
    std::optional<user::HoldPresents> FirstScreenHold;

    // ---- Authoring kit ------------------------------------------------------------------------------------
    // The editing toolbar (hidden unless the authoring setting is on) and the developer
    // buttons outside it; their handlers live in authoring/.
    forms::SSPanel Panel3D1{this, "Panel3D1"};
    forms::CommandButton Command1{this, "Command1"};    // Contents
    forms::CommandButton Command3{this, "Command3"};    // Pic
    forms::CommandButton Command8{this, "Command8"};    // Edit Cap
    forms::CommandButton Command4{this, "Command4"};    // Edit Text
    forms::CommandButton Command6{this, "Command6"};    // Add Step
    forms::CommandButton Command7{this, "Command7"};    // Delete Step
    forms::CommandButton Command9{this, "Command9"};    // Heading
    forms::CommandButton Command15{this, "Command15"};  // Replace
    forms::CommandButton Command10{this, "Command10"};  // Edit Cap File
    forms::CommandButton Command17{this, "Command17"};  // Hotspot
    forms::CommandButton Command2{this, "Command2"};    // HyperText
    forms::CommandButton Command13{this, "Command13"};  // Index
    forms::CommandButton Command11{this, "Command11"};  // Spread
    forms::CommandButton Command21{this, "Command21"};  // Alias
    forms::CommandButton Command14{this, "Command14"};  // Speller
    forms::CommandButton Command12{this, "Command12"};  // Chart
    forms::CommandButton Command16{this, "Command16"};  // Insert File
    forms::CommandButton Command20{this, "Command20"};  // Remove Pic
    forms::CommandButton Command22{this, "Command22"};  // Web Section
    forms::CommandButton Command23{this, "Command23"};  // Extra
    forms::CommandButton Command18{this, "Command18"};  // HotSpot Editor
    forms::CommandButton Command5{this, "Command5"};    // MovePage
    forms::CommandButton Command19{this, "Command19"};  // Caption
    forms::CommandButton Command25{this, "Command25"};  // HyperText Adding
    forms::CommandButton Command24{this, "Command24"};  // Check, inside `sound`

    // ==== Procedures, by the file that defines them ===========================================

    // ---- shell/startup_tail.cpp: load, the start-up tail, the exit and the unload -------------------
    void Form_Load() override;
    void Form_QueryUnload(int16_t& Cancel, int16_t UnloadMode) override;
    void Form_Unload(int16_t& Cancel) override;
    void Timer4_Timer();
    void QUIT_PROGRAM();
    void max_Click();

    // ---- shell/command_channel.cpp: the command channel Text1 ---------------------------------------
    void Text1_Change();

    // ---- shell/bars_prep.cpp: the start look of the bars --------------------------------------------
    void PREPARE_BARS();

    // ---- chrome/commands.cpp: toolbar commands, the title strip, the dock rule, the toggles ---------
    void csform1_move();
    void search_mousedown(int16_t Button, int16_t Shift, float X, float Y);
    void maximize_mousedown(int16_t Button, int16_t Shift, float X, float Y);
    void REDRAW_TEXT_WINDOW();
    void TOGGLE_NOTE_OR_EDIT();
    void DRAW_PICTURE_BUTTONS();
    void ASK_SAVE_EDIT();
    void next_step_mousedown(int16_t Button, int16_t Shift, float X, float Y);
    void play_video_mousedown(int16_t Button, int16_t Shift, float X, float Y);
    void page_options_mousedown(int16_t Button, int16_t Shift, float X, float Y);
    void edit_text_mousedown(int16_t Button, int16_t Shift, float X, float Y);
    void aheading_MouseDown(int16_t Button, int16_t Shift, float X, float Y);
    void aheading_MouseUp(int16_t Button, int16_t Shift, float X, float Y);
    void min_click();
    void Form_MouseMove(int16_t Button, int16_t Shift, float X, float Y) override;
    void CSForm1_MenuBrowse(const std::string& MenuCaption);

    // ---- chrome/chapter_bar.cpp: the chapter bar `sound` --------------------------------------------
    void sound_mousemove(int16_t Button, int16_t Shift, float X, float Y);
    void sound_MouseDown(int16_t Button, int16_t Shift, float X, float Y);
    void sound_MouseUp(int16_t Button, int16_t Shift, float X, float Y);
    void sound_Click();
    void SHOW_OPTIONS(int16_t Button, int16_t Shift, float X, float Y);

    // ---- chrome/contents_screen.cpp: the contents screen and its rollover timer ---------------------
    void return_to_mousedown(int16_t Button, int16_t Shift, float X, float Y);
    void tcontents_mousemove(int16_t Button, int16_t Shift, float X, float Y);
    void tcontents_MouseDown(int16_t Button, int16_t Shift, float X, float Y);
    void UPDATE_CONTENTS(rt::Integer& x, rt::Integer& y);
    void CLEAR_CONTENTS_HIGHLIGHT();
    void Timer1_Timer();

    // ---- chrome/tooltip.cpp: the tooltip strip ------------------------------------------------------
    void SHOW_BUTTON_TIP(forms::Widget& button);

    // ---- viewer/page_display.cpp: the page display --------------------------------------------------
    void SHOW_PAGE();
    // The picture pane, its two shadows and its picture bar hidden.
    void hide_picture_pane();
    // The table view hidden, its persistent drawing switched off and its picture emptied.
    void empty_table_view();

    // ---- viewer/media_display.cpp: one media element shown ------------------------------------------
    void SHOW_MEDIA_ITEM(std::string& file);

    // ---- viewer/pane_layout.cpp: the page area arranged by the layout letter ------------------------
    void LAYOUT_PANES();

    // ---- viewer/window_layout.cpp: the window layout behind the resize ------------------------------
    void Form_Resize() override;
    void LAYOUT_WINDOW();

    // ---- viewer/headings.cpp: the title strip caption and the page title ----------------------------
    void SET_HEADINGS();

    // ---- viewer/navigation.cpp: back, first and last page, keys, clicks, poked titles ---------------
    void Form_KeyPress(int16_t& KeyAscii) override;
    void back_mousedown(int16_t Button, int16_t Shift, float X, float Y);
    void ddemsg_Change();
    void begin_mousedown(int16_t Button, int16_t Shift, float X, float Y);
    void endd_mousedown(int16_t Button, int16_t Shift, float X, float Y);
    void Form_KeyDown(int16_t& KeyCode, int16_t Shift) override;
    void Form_Click() override;
    void Form_MouseDown(int16_t Button, int16_t Shift, float X, float Y) override;
    void RESET_TO_FIRST_PAGE();

    // ---- viewer/info_strip.cpp: the info strip and its sound bar ------------------------------------
    void Panel3D5_MouseDown(int16_t Button, int16_t Shift, float X, float Y);
    void panel3d5_mousemove(int16_t Button, int16_t Shift, float X, float Y);
    void Panel3D5_MouseUp(int16_t Button, int16_t Shift, float X, float Y);
    void panel3d5_DblClick();

    // ---- menus/menu_tree.cpp: the popup menus built -------------------------------------------------
    void CreateMenus2();
    void ADD_A_MENU_ITEM(COLORREF menu_backcolor, COLORREF menu_forecol, const std::string& menu_caption,
                         HICON menu_picture_holder, int16_t menuid);

    // ---- menus/menu_state_procs.cpp: the menu hook, the menu entry points and states ----------------
    void SetMessages();
    void DISABLE_MENU_COMMANDS();
    void ENABLE_MENU_COMMANDS();
    void FIX_EDIT_MENU();
    void ShowMenu(const std::string& key, float x, float y);
    void MnuSubClass_WndMessage(HWND hwnd, int32_t& Msg, WPARAM& wp, LPARAM& lp, LRESULT& retval,
                                bool& nodef);
    void helpbutton_Click();
    void mdisplay2_click();

    // ---- menus/dispatcher.cpp: the command a menu item names ----------------------------------------
    void ItemClicked(const std::string& caption);

    // ---- media/players.cpp: the page sound, the movie and the background music ----------------------
    void PLAY_OR_PAUSE_MEDIA();
    void TOGGLE_PAGE_SOUND();
    void REPLAY_MOVIE();
    void playpausebut_Click();
    void picture7_MouseDown(int16_t Button, int16_t Shift, float X, float Y);
    void picture7_ModeChange(const std::string& mode);
    void picture7_SizeChange();
    void background_PositionChange(int32_t position);
    void CSForm1_AppActivate();
    void CSForm1_AppDeactivate();

    // ---- media/movie_loader.cpp: the page movie loaded ----------------------------------------------
    void Label4_Change();

    // ---- media/media_timers.cpp: the slide-show and media timers, the documentary step --------------
    void Timer2_Timer();
    void Timer3_Timer();
    void NEXT_DOCUMENTARY_STEP();

    // ---- media/picture_bar.cpp: the picture bar and its tip -----------------------------------------
    void picbar_MouseMove(int16_t Button, int16_t Shift, float X, float Y);
    void picbar_MouseDown(int16_t Button, int16_t Shift, float X, float Y);
    void picbar_mouseup(int16_t Button, int16_t Shift, float X, float Y);
    void picbar_Click();
    void SHOW_PICBAR_TIP(const std::string& text, int16_t offset);

    // ---- media/picture_pane.cpp: the picture pane's mouse input -------------------------------------
    void PicBuf1_MouseDown(int16_t Button, int16_t Shift, float X, float Y);
    void PicBuf1_MouseMove(int16_t Button, int16_t Shift, float X, float Y);
    void picbuf1_MouseUp(int16_t Button, int16_t Shift, float X, float Y);
    void picbuf1_DblClick();

    // ---- media/table_pane.cpp: the table pane and its scroll bar ------------------------------------
    void VScroll1_Change();
    void VScroll1_Scroll();
    void Picture1_MouseDown(int16_t Button, int16_t Shift, float X, float Y);
    void Picture1_MouseMove(int16_t Button, int16_t Shift, float X, float Y);

    // ---- printing/print_command.cpp: the Print command ----------------------------------------------
    void print_topic_mousedown(int16_t Button, int16_t Shift, float X, float Y);

    // ---- usertools/notes.cpp: the note of the page --------------------------------------------------
    void SAVE_NOTE();

    // ---- authoring/toolbar.cpp: the editing toolbar and its commands --------------------------------
    void design_authoring_bar();
    void ENABLE_EDITING_BUTTONS();
    void Command1_Click();
    void Command10_Click();
    void Command13_Click();
    void Command14_Click();
    void Command15_Click();
    void Command17_Click();
    void Command18_Click();
    void Command21_Click();
    void Command23_Click();
    void Command25_Click();

    // ---- authoring/page_editing.cpp: page text and table editing ------------------------------------
    void SAVE_PAGE_TEXT();
    void Command4_Click();
    void SAVE_TABLE();

    // ---- authoring/step_commands.cpp: Add Step, Delete Step, MovePage, Heading, Edit Cap ------------
    void Command5_Click();
    void Command6_Click();
    void Command7_Click();
    void Command8_Click();
    void Command9_Click();

    // ---- authoring/element_commands.cpp: HyperText and Remove Pic -----------------------------------
    void Command2_Click();
    void Command20_Click();

    // ---- authoring/insert_file.cpp: Insert File -----------------------------------------------------
    void Command16_Click();

    // ---- authoring/batch_commands.cpp: Web Section, Pic and Check -----------------------------------
    void Command22_Click();
    void command3_click();
    void Command24_Click();

  protected:
    // chrome/chapter_form.cpp: the designed properties.
    void design() override;
};

// The main window, loaded on first reference.
chapter_form& chapter();
