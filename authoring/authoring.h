// The authoring kit's shared procedures: authoring mode, the page element file writer and the
// helpers the editing commands share.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "authoring/authoring_state.h"
#include "authoring/chapter_file.h"

// Authoring mode is the editing toolbar shown. The settings key AUTHORING=1 (in the
// program's section of the settings file; off by default and in no dialog) enters it when
// the main window loads: the toolbar and the developer buttons but Check are shown.
void APPLY_AUTHORING_SETTING();
bool AUTHORING_MODE();
// In authoring mode, the editing toolbar and the developer buttons are put back in front of
// the bars that a screen brought forward.
void RAISE_AUTHORING_BAR();

namespace authoring {

// The settings key that enters authoring mode.
inline constexpr const char* kAuthoringKey = "AUTHORING";

// How a page element file's count line is written.
enum class CountLine {
    Always,         // the element count, even for no elements
    OmitWhenEmpty,  // a list without elements starts with its "#" lines
};

struct ElementLine {
    std::string file;     // picture, table or chart file, or "0"
    std::string type;     // movie or sound file, or "0"
    std::string caption;  // written between double quotes
};

// The page element file text: the count line, the element lines, then "#<topic>" per related
// topic. Topics that the page display hides (kept in the old file) are carried over.
std::string element_file_text(CountLine form, const std::vector<ElementLine>& elements,
                              const std::vector<std::string>& topics, const std::string& old_text = {});
// Writes the page element file (DataDir\data\<name>) whole; false when it could not be written.
bool write_element_file(const std::string& element_file_name, CountLine form,
                        const std::vector<ElementLine>& elements, const std::vector<std::string>& topics);
// The page's related topics as the main window's list holds them.
std::vector<std::string> related_topics();

// A chapter file's path, and its lines (nothing when it cannot be read or is empty); the same
// for the current chapter. A page whose "#" line is damaged ends where the page display ends
// it, and is read closed by a "#" line, so that no rewrite takes the next page or section for
// its text; the file is named as damaged. chapter_lines reads so the text of chapter file
// `chapter`.
std::string chapter_path(int chapter);
Lines chapter_lines(int chapter, std::string_view text);
std::optional<Lines> read_chapter(int chapter);
std::string current_chapter_path();
std::optional<Lines> read_current_chapter();
// Lines read so and no longer needed: their memory serves the next read (ChapterMemory).
void give_back(Lines&& lines);
// `lines` written as the chapter file at `path`, its old text kept as .bak
// (replace_with_backup), then given back; false when the file was not replaced.
bool write_chapter(const std::string& path, Lines&& lines);
// The message of a save that wrote nothing: "Error saving file - file not saved.", naming the
// folder of `file` when one is given (the reader learns where to look: read-only, or full).
std::string saving_error(const std::string& file = {});
// Such a message in the system's box with the critical-stop icon, the pointer back to default.
void tell_not_saved(const std::string& message);
// tell_not_saved(saving_error(file)).
void error_saving(const std::string& file = {});
// A rewrite pass that found no header for the page: nothing was written.
extern const char* const kPageNotFound;
void page_not_found();

// Typed work of the kit that its file refused (its folder read-only or full), kept in the
// reader's own file of its kind ("<base name> unsaved page edits.txt" and so on, see
// usertools::keep_in_own_file), and the reader told where, or that no folder took it (a box,
// or standard error at an end).
enum class UnsavedWork { page_edit, heading, caption, hypertext_references };
// Adds `entry` (in the program's text, its lines ended by CR LF) to the file of its kind. With
// `failure`, the message of the save that failed, both are told in one box, the work kept
// before the box shows: a box that an end cuts short loses nothing.
void keep_unsaved(UnsavedWork kind, const std::string& entry, const std::string& failure = {});
// Its two steps: the entry added to the file of its kind (the file's path, "" when no folder
// took it), then the reader told where, or that none took it, after `failure` when given.
std::string keep_in_unsaved_file(UnsavedWork kind, const std::string& entry);
void tell_where_kept(UnsavedWork kind, const std::string& file, const std::string& failure = {});
// Shows page X of the current section from its header in the chapter file (through the topic
// opener when the file has no such page).
void show_page(long page);

// The page shown, as a place in the book; the place the edit box's text belongs to (the page
// the open edit was opened on, else the page shown).
EditPlace current_place();
EditPlace edit_target();
// How an open edit ended at its save question.
enum class EditOutcome { saved, dropped, kept_open };
// The save question of an open edit (chapter.ASK_SAVE_EDIT): Yes writes the text into the page
// it was opened on and shows the page asked for again; a save that fails keeps the edit open,
// its text in the box. Otherwise the edit box closes.
EditOutcome ask_save_edit();
// The edit box closes and the article shows in its place (the edit's text is left as it is).
void close_edit_box();
// What becomes of an edit that no folder took.
enum class Unkept {
    closes,      // the program ends: the edit box closes all the same
    stays_open,  // the reader stays with it, the edit box open with its text
};
// An edit whose save failed is kept in the reader's file of unsaved page edits, headed by its
// page's title, and the edit box closes before the box that says where shows: nothing asks
// about it (or keeps it) again. False when no folder took it.
bool keep_unsaved_edit(Unkept unkept = Unkept::closes);

// Heading: the page shown takes the title now in PageTitle in place of `old_title` (its header
// line rewritten, its element file copied under the new name); an empty title or one with a
// double quote is refused and PageTitle put back. False when the chapter file or the element
// file's folder could not take the title: nothing of it written, the error told with the
// folder that refused, the new title kept in the reader's file of unsaved headings, and
// PageTitle put back.
bool apply_heading(const std::string& old_title);

}  // namespace authoring
