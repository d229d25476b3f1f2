// The project window `slide_show`: the open project's details, its page list with the
// headings, and the commands that create, open, save, print and run it; the project file
// it reads and writes; the page title dialog `namepage`; the title page and the
// documentary start.
#pragma once

#include <cstdint>
#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/services/common_dialog.h"
#include "shell/dialog_frame.h"
#include "shell/named_words.h"

// The words of the project window's command channel Label1 (slide_show_form::request).
enum class ProjectRequest {
    load,      // "mload": the Load command, for the file in PendingProjectFile or one asked for
    collapse,  // "min": roll the window up or down
};
SHELL_NAMED_WORDS(ProjectRequest, collapse, {ProjectRequest::load, "mload"},
                  {ProjectRequest::collapse, "min"})

// The project window's own Tag: set, it asks the project's run for a timed documentary.
enum class ProjectTag { play_it };
SHELL_NAMED_WORDS(ProjectTag, play_it, {ProjectTag::play_it, "playit"})

class slide_show_form : public shell::DialogFrameForm {
  public:
    slide_show_form() : DialogFrameForm("slide_show") {}
    // At an end nobody answers: a changed project is saved (see shell::keep_project_at_end).
    WorkAtEnd work_at_end() const override { return WorkAtEnd::kept; }
    void keep_at_end() override;

    forms::SSCommand min{this, "min"};  // folds and unfolds
    forms::SSCommand max{this, "max"};  // closes
    forms::Label Label5{this, "Label5"};
    forms::TextBox Text2{this, "Text2"};  // "Project Title:"
    forms::Label Label4{this, "Label4"};
    forms::TextBox Text1{this, "Text1"};  // "Your Name:"
    forms::Label Label6{this, "Label6"};
    forms::TextBox Text3{this, "Text3"};  // "Project Summary:"
    forms::Label Label9{this, "Label9"};
    forms::Label Label7{this, "Label7"};
    forms::ListBox found_list{this, "found_list"};  // "Pages in Project:"
    forms::Label Label8{this, "Label8"};
    forms::TextBox Text4{this, "Text4"};  // "Page Heading:"
    forms::SSCommand down{this, "down"};
    forms::SSCommand up{this, "up"};
    forms::SSCommand Command1{this, "Command1"};  // "&Remove Page"
    forms::SSCommand Command2{this, "Command2"};  // "&Add Page"
    forms::Label Label10{this, "Label10"};
    forms::SSCommand mnew{this, "mnew"};
    forms::SSCommand mload{this, "mload"};
    forms::SSCommand msave{this, "msave"};
    forms::SSCommand Command3D5{this, "Command3D5"};  // "Save As..."
    forms::SSCommand Command3D4{this, "Command3D4"};  // "Print..."
    forms::SSCommand Command3D1{this, "Command3D1"};  // "&Run..."; Tag: where the last run started
    forms::SSCheck Check3D1{this, "Check3D1"};        // "Display User Notes"
    forms::Label Label11{this, "Label11"};
    forms::SSCommand Command3{this, "Command3"};  // "Hide"
    forms::SSCommand Helpit{this, "Helpit"};
    forms::SSCommand html2{this, "html2"};
    forms::Label Label1{this, "Label1"};  // command channel: ProjectRequest
    services::CommonDialog CMDialog1{this, "CMDialog1"};
    forms::Timer Timer1{this, "Timer1"};

    // ---- projects/slide_show.cpp: the window, its details and its buttons ------------------
    void Form_Load() override;
    void Form_Unload(int16_t& Cancel) override;
    void Form_KeyDown(int16_t& KeyCode, int16_t Shift) override;
    void Timer1_Timer();
    void aheading_DblClick();
    void min_click();
    void max_Click();
    void command3_click();
    void helpit_Click();
    void html2_Click();
    void Label11_Click();
    void Text1_Change();
    void Text2_Change();
    void Text3_Change();
    // The heading of the details frame: "Project Details:" or "Project Details - <name>".
    void set_heading(const std::string& text);
    // Selects a list entry and runs the selection handler even when the entry was selected.
    void select_entry(int32_t index);
    // Opens list entry `index` as the current page, showing its media element; nothing
    // when there is no such entry.
    void open_entry(int32_t index);

    // ---- projects/file_commands.cpp: New, Open, Save and Save As -----------------------------
    void mnew_Click();
    void mload_click();
    void msave_click();
    void command3d5_click();
    void Label1_Change();
    // Label1 = the request's word: its change event runs it.
    void request(ProjectRequest r);
    // Asks to save a changed project: false when the reader cancelled, or the save did not
    // happen and the project must stay.
    bool save_changes_first();

    // ---- projects/page_list.cpp: the page list edited -----------------------------------------
    void Command2_Click();
    void Command1_Click();
    void down_Click();
    void up_Click();
    void Text4_Change();
    void found_list_Click();
    void found_list_DblClick();
    void PREVIEW_PAGE();

    // ---- projects/presentation.cpp: Run -------------------------------------------------------
    void Command3D1_Click();

    // ---- projects/project_print.cpp: Print ----------------------------------------------------
    void command3d4_click();
    void PRINT_PROJECT_TITLE_PAGE();

  protected:
    // projects/slide_show.cpp
    void design() override;

  private:
    // projects/slide_show.cpp
    void hide_tooltip();
    void mark_changed();
    // projects/file_commands.cpp: the save dialog; the chosen file, or "" on Cancel.
    std::string ask_file(bool save, const std::string& title, const std::string& filter,
                         const std::string& initial);
};

slide_show_form& slide_show();

// The page title dialog shown by Add Page (projects/page_list.cpp).
class namepage_form : public shell::DialogFrameForm {
  public:
    namepage_form() : DialogFrameForm("namepage") {}
    // At an end nobody answers: the page title typed is taken, as Enter takes it.
    WorkAtEnd work_at_end() const override { return WorkAtEnd::kept; }
    void keep_at_end() override;
    forms::Label Label1{this, "Label1"};
    forms::TextBox Text1{this, "Text1"};
    forms::Label Label3{this, "Label3"};
    forms::Label Label4{this, "Label4"};
    forms::SSCommand command1{this, "command1"};  // OK
    forms::SSCommand command2{this, "command2"};  // Cancel
    forms::Timer Timer1{this, "Timer1"};

    void Form_Load() override;
    void Timer1_Timer();
    void Command1_Click();
    void Command2_Click();
    void Text1_KeyPress(int16_t& KeyAscii);

  protected:
    void design() override;
};

namepage_form& namepage();

// The documentary settings dialog "Documentary Mode" (projects/slideshows.cpp).
class slideshows_form : public shell::DialogFrameForm {
  public:
    slideshows_form() : DialogFrameForm("slideshows") {}
    // Nothing an end keeps: its OK starts the documentary, which an end never starts.
    WorkAtEnd work_at_end() const override { return WorkAtEnd::none; }
    forms::Label Label9{this, "Label9"};
    forms::Label Label4{this, "Label4"};
    forms::TextBox Text1{this, "Text1"};
    forms::Label Label1{this, "Label1"};
    forms::SSCheck Check3D1{this, "Check3D1"};  // loop
    forms::Label Label5{this, "Label5"};
    forms::SSCheck Check3D2{this, "Check3D2"};  // text box shown
    forms::Label Label2{this, "Label2"};
    forms::Label Label6{this, "Label6"};
    forms::Label Label3{this, "Label3"};
    forms::SSCheck Check3D3{this, "Check3D3"};  // interactive
    forms::Label Label7{this, "Label7"};
    forms::Label Label8{this, "Label8"};
    forms::SSCommand Command1{this, "Command1"};  // OK
    forms::SSCommand Command2{this, "Command2"};  // Cancel
    forms::Timer Timer1{this, "Timer1"};

    void Form_Load() override;
    void Timer1_Timer();
    void Command1_Click();
    void Command2_Click();

  protected:
    void design() override;
};

slideshows_form& slideshows();

// ---- projects/project_file.cpp: the project file ----------------------------------------------

// Fills the project window from the file; false when the file cannot be read or its first
// line lacks the product title. The list takes the first 501 pages, the most a project
// holds; `page_lines`, when given, receives the number of page lines the file holds.
bool READ_PROJECT_FILE(const std::string& file, int32_t* page_lines = nullptr);
// Writes the project window's project to `target` with every note of `notes_source` ("" for
// none), whether or not its page is in the list, so that no note is lost by a save; false
// when the target could not be written whole (the old file is then kept).
bool WRITE_PROJECT_FILE(const std::string& target, const std::string& notes_source);
// New's write: the three details, each a single space, into the chosen file itself.
bool CREATE_PROJECT_FILE(const std::string& file);

// ---- projects/presentation.cpp: the presentation, the title page and the documentary -------

// A presentation press while ProjectMode is -1 (article text, picture, window background):
// on the title page opens the selected entry (the first when none); on a project page
// selects the next entry, or at the last the first when looping, else ends with "esc".
void STEP_PROJECT_PLAYBACK();
void START_DOCUMENTARY();
void START_SHOW_TITLE();

namespace projects {

// The title page drawn into an image control whose picture is loaded: title, author line,
// summary and, when not empty, the foot line.
void draw_title_blocks(shell::PicbufControl& pic, const std::string& title, const std::string& author,
                       const std::string& summary, const std::string& foot);

// Whether a timed step that began at `start` and lasts `duration` ms has run out at `now`,
// with tick counts that may have wrapped.
bool step_elapsed(uint32_t start, uint32_t duration, uint32_t now);

}  // namespace projects

// ---- projects/slide_show.cpp: the list, the dialog labels and pictures, closing -------------

// The project window's page list: the selected entry (-1 none) and the number of entries.
int16_t project_list_selected();
int16_t project_list_count();

namespace projects {

// A label of the project dialogs: Arial 8.25, transparent, sized to its caption.
void place_label(forms::Label& l, float left, float top, const std::string& caption, bool bold);

// Before the project window is closed or loaded afresh: a changed project is saved when the
// reader asks to. False when the reader cancelled or the save did not happen, and the
// project must stay.
bool project_may_close();

// The dialog picture repeated to cover a window of w x h pixels (kept for the run); the
// picture itself when it is big enough or cannot be read.
HBITMAP tiled_dialog_picture(int w, int h);

// ---- projects/project_print.cpp: the title page's print box ----------------------------------

// The print box of the title page in printer pixels for an image of w x h pixels.
struct PrintBox {
    int16_t left = 0, top = 0, width = 0, height = 0;
    double factor = 0;
};
// scale_* in printer pixels; room_twips the height left below the start; tppy printer twips
// per pixel vertically; scale_top the printer's ScaleTop.
PrintBox title_print_box(int32_t w, int32_t h, double scale_width, double scale_height, double room_twips,
                         double tppy, double scale_top);

// ---- projects/slideshows.cpp: the documentary settings ----------------------------------------

// The duration text of the documentary settings: the whole seconds, or 0 with the message
// that refuses it.
int32_t duration_seconds(const std::string& text, std::string& message);

}  // namespace projects
