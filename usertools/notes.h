// The reader's notes: the note window, the note read for a page and the note saved.
#pragma once

#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "shell/image_control.h"

class chapter_form;

class added_text_form : public forms::Form {
  public:
    added_text_form() : Form("added_text") {}
    // At an end nobody answers: a changed note is saved for the page it was typed on.
    WorkAtEnd work_at_end() const override { return WorkAtEnd::kept; }
    void keep_at_end() override;
    shell::PicbufControl aheading{this, "aheading"};
    forms::SSCommand max{this, "max"};    // the close button inside the heading
    forms::TextBox Text5{this, "Text5"};  // the note text

    void Form_Load() override;
    void Form_Resize() override;
    void Form_QueryUnload(int16_t& Cancel, int16_t UnloadMode) override;
    void Form_Unload(int16_t& Cancel) override;
    void max_Click();
    void Text5_Change();

  protected:
    void design() override;
};
added_text_form& added_text();

namespace usertools {
// The stored note of the page of this title, whole, its "##" turned back into line breaks:
// from the open project's "Notes" while ProjectFile is set, else from the note file.
std::string read_note(const std::string& page_title);
// Whether a note read for a new page is shown: any note holding more than blanks and line
// breaks, so that no stored note is hidden from the reader.
bool note_is_shown(const std::string& note);
// The note window takes the stored note of the page of this title, from where notes are
// read now, and shows it when it holds one and `may_show`, else hides it; from then on the
// window's note belongs to that page and that place.
void show_stored_note(chapter_form& f, const std::string& page_title, bool may_show);
// A changed note on screen is saved where it was typed (or kept, as store_note keeps it).
void settle_note();
// After a project or tour was opened, started or closed: the note on screen is saved where
// it was typed, then the note window holds what the notes' new place has for the page shown.
void note_follows_project();
// Writes (or, when empty, removes) the note text for the page of this title in the open
// project file `project`, or in the reader's note file when it is "". One that cannot be
// stored is kept in a file of unsaved notes instead, for the note window's text goes with
// the page, and the reader is told where. False when the text is neither stored nor kept.
// `letters_replaced`: letters typed or pasted into it that the note file's character set
// has no place for (each stored as "?"), of which the reader is told.
bool store_note(const std::string& page_title, const std::string& text, const std::string& project,
                int32_t letters_replaced = 0);
// Stores the note window's text for the page and place it belongs to, as store_note does,
// and forgets the letters it told of.
bool store_note_of(added_text_form& note);
// At the program's end: the changed note of the page on screen is stored or kept.
void save_note_at_exit();
// Moves the note window to the main window's lower-left corner, 5 pixels in from it; higher
// up in that column when the page's picture bar or film window lies there, so that their
// buttons stay uncovered.
void place_note_window(chapter_form& m);
}  // namespace usertools
