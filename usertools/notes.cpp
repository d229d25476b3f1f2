// The note window and the notes kept per page in the note file or the open project.
#include "usertools/notes.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

#include "chrome/chapter_form.h"
#include "platform/forms/screen.h"
#include "platform/runtime/error.h"
#include "platform/runtime/fs.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/profile.h"
#include "platform/runtime/text.h"
#include "platform/user/user.h"
#include "printing/printing_state.h"
#include "projects/project_folders.h"
#include "projects/projects_state.h"
#include "shell/dialog_frame.h"
#include "shell/helpers.h"
#include "shell/message_box.h"
#include "shell/named_words.h"
#include "shell/pointer.h"
#include "shell/shell_state.h"
#include "shell/startup_tail.h"
#include "usertools/user_files.h"
#include "usertools/usertools_state.h"
#include "viewer/page_text.h"
#include "viewer/viewer_state.h"

using forms::Screen;

added_text_form& added_text() {
    return forms::form<added_text_form>();
}

namespace usertools {

std::string read_note(const std::string& page_title) {
    std::string note;
    const std::string key = "\"" + page_title + "\"";
    RT_SKIP({
        if (!ProjectFile.empty())
            note = rt::profile_string("Notes", key, "", ProjectFile);
        else
            note = rt::profile_string("usertext", key, "", WindowsDir + note_file_name());
    });
    return viewer::replace_every(note, "##", "\r\n");
}

void show_stored_note(chapter_form& f, const std::string& page_title, bool may_show) {
    const std::string note = read_note(page_title);
    note_page = page_title;
    note_project = ProjectFile;
    if (may_show && note_is_shown(note)) {
        place_note_window(f);
        if (PrintRunning != 1) {
            RT_SKIP(added_text().Visible = true);
            RT_SKIP(f.edit_text.Tag = shell::word(NoteButtonTip::hide_note));
        }
        RT_SKIP(added_text().Text5.Text = note);
        NoteShown = 1;
    } else {
        RT_SKIP(added_text().Visible = false);
        RT_SKIP(added_text().Text5.Text = "");
        NoteShown = 0;
        RT_SKIP(f.edit_text.Tag = shell::word(NoteButtonTip::add_note));
    }
    NoteChanged = 0;
}

void settle_note() {
    if (NoteChanged != 1) return;
    added_text_form* note = forms::loaded_form<added_text_form>();
    if (!note) return;
    RT_SKIP(store_note_of(*note));
    NoteChanged = 0;
}

void note_follows_project() {
    if (note_project == ProjectFile) return;
    // The note on screen is saved where it was typed; then the page's note is the one the
    // notes' new place holds for it. At the program's end (its saving done, or its windows
    // going) only the place changes: nothing is shown any more.
    settle_note();
    chapter_form* main = forms::loaded_form<chapter_form>();
    if (!main || shell::saved_at_exit() || note_page.empty()) {
        note_project = ProjectFile;
        return;
    }
    bool page_shown = false;
    RT_SKIP(page_shown = !main->tcontents.Visible && ProjectMode == 0);
    show_stored_note(*main, note_page, page_shown);
}

bool note_is_shown(const std::string& note) {
    return note.find_first_not_of(" \r\n") != std::string::npos;
}

namespace {

// Writes (or, when empty, removes) the note in the note file or in `project`'s file; false
// when it could not.
bool write_note_into(const std::string& page_title, const std::string& text, const std::string& project) {
    std::string folder = WindowsDir, name = note_file_name(), section = "USERTEXT";
    if (!project.empty()) {
        const size_t slash = project.find_last_of("\\/");
        folder = slash == std::string::npos ? std::string() : project.substr(0, slash + 1);
        name = project.substr(slash == std::string::npos ? 0 : slash + 1);
        section = "Notes";
    }
    bool stored = false;
    if (text.empty()) {
        RT_SKIP(stored = DELETE_FILE_ENTRY(folder, name, page_title));
    } else {
        // The line breaks go at any position: a note of more than 32,766 characters is
        // stored as a short one is, and read back whole.
        RT_SKIP(stored = rt::write_profile_string(section, "\"" + page_title + "\"",
                                                  viewer::replace_every(text, "\r\n", "##"), folder + name));
    }
    return stored;
}

// Writes (or, when empty, removes) the note where notes go now; false when it could not. A
// project the reader may not write where it lies (one shipped with the book) takes the note
// in the reader's own copy of it.
bool write_note(const std::string& page_title, const std::string& text, const std::string& project) {
    const std::string file = project;  // `project` may be note_project, which the copy moves
    if (write_note_into(page_title, text, file)) return true;
    if (file.empty()) return false;
    const std::string copy = projects::writable_file(file);
    return !copy.empty() && copy != file && write_note_into(page_title, text, copy);
}

// Adds the note, headed by its page title, to the end of the reader's own file "<base name>
// unsaved notes.txt" (UTF-8). The path of the file that took it, or "" when none could.
std::string keep_unsaved_note(const std::string& page_title, const std::string& text) {
    return keep_in_own_file(base_name() + " unsaved notes.txt",
                            rt::to_utf8("\"" + page_title + "\"\r\n" + text + "\r\n\r\n"));
}

}  // namespace

namespace {

// The note file keeps a note's line breaks as "##": a "#" that another "#" or a line break
// follows would read back as part of one. A space after each such "#" keeps the rest of
// the note as written.
std::string hashes_kept_apart(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text[i] == '#' && i + 1 < text.size() &&
            (text[i + 1] == '#' || text[i + 1] == '\r' || text[i + 1] == '\n'))
            out += ' ';
    }
    return out;
}

}  // namespace

bool store_note(const std::string& page_title, const std::string& text, const std::string& project,
                int32_t letters_replaced) {
    const std::string storable = hashes_kept_apart(text);
    if (write_note(page_title, storable, project)) {
        if (letters_replaced > 0 && !text.empty())
            MESSAGE_OK("Notes are kept in the Windows character set: in your note for \"" + page_title +
                           "\", letters it has no place for are shown and stored as \"?\".",
                       64, ProgramTitle);
        if (storable != text)
            MESSAGE_OK(
                "Notes keep their line breaks as \"##\": in your note for \"" + page_title +
                    "\", a space now follows each \"#\" that stood before another \"#\" or a line break.",
                64, ProgramTitle);
        return true;
    }
    // The note window's text may go next (another page, the contents screen, the end of the
    // program): a note that cannot be stored is kept apart, and the reader told where.
    const std::string kept = text.empty() ? std::string() : keep_unsaved_note(page_title, text);
    // Kept: nothing of the note on screen waits to be saved, so that an end that comes while
    // the box below waits does not add it to the file a second time.
    if (!kept.empty()) NoteChanged = 0;
    std::string message = "Your note for \"" + page_title + "\" could not be stored.";
    if (!kept.empty())
        message += " It has been kept in " + rt::from_utf8(kept) + ".";
    else if (!text.empty())
        message += " It could not be kept anywhere else either.";
    MESSAGE_OK(message, 48, ProgramTitle);
    return !kept.empty();
}

namespace {

// A rectangle of the screen, in twips.
struct Area {
    float left, top, right, bottom;
};

// The top of the note window (`left`, `width`, `height`) in its column, moved up from
// `lowest` past every area it would cover, 5 pixels above each; nothing when it would then
// reach into the main window's bars (above `highest`).
std::optional<float> top_clear_of(const std::vector<Area>& areas, float left, float width, float height,
                                  float lowest, float highest, float gap) {
    float top = lowest;
    for (bool moved = true; moved;) {
        moved = false;
        for (const Area& a : areas) {
            if (a.left < left + width && a.right > left && a.top < top + height + gap && a.bottom > top) {
                top = a.top - height - gap;
                moved = true;
            }
        }
    }
    if (top < highest) return std::nullopt;
    return top;
}

}  // namespace

void place_note_window(chapter_form& m) {
    added_text_form& note = added_text();
    const float p = static_cast<float>(TwipsPerPixel);
    const float inside = m.Top + m.Height - static_cast<float>(m.scale_height());  // the inside's top
    const float lowest = inside + static_cast<float>(m.scale_height()) - note.Height - 5 * p;
    const float left = m.Left + 5 * p;
    float top = lowest;
    // The page's controls in that corner stay uncovered: the picture bar with its caption
    // strip, and the film window, whose play bar starts and stops the film. Where the note
    // fits nowhere in its column below the main window's bars, it may cover the film's
    // picture (whose menu the picture bar's MORE button also opens), never its play bar.
    RT_SKIP({
        std::vector<Area> bars, film_picture;
        auto area_of = [&](const forms::Widget& w, float cut_top = 0) {
            return Area{m.Left + w.Left, inside + w.Top + cut_top, m.Left + w.Left + w.Width,
                        inside + w.Top + w.Height};
        };
        if (m.picbar.Visible) bars.push_back(area_of(m.picbar));
        if (m.picture7.Visible) {
            film_picture.push_back(area_of(m.picture7));
            const float playbar = services::MediaWindow::kPlaybarPixels * p;
            bars.push_back(area_of(m.picture7, std::max(0.0f, m.picture7.Height - playbar)));
        }
        const float highest = inside + m.aheading.Height + m.sound.Height + m.panel3d5.Height;
        std::vector<Area> whole = bars;
        whole.insert(whole.end(), film_picture.begin(), film_picture.end());
        if (auto t = top_clear_of(whole, left, note.Width, note.Height, lowest, highest, 5 * p))
            top = *t;
        else if (auto b = top_clear_of(bars, left, note.Width, note.Height, lowest, highest, 5 * p))
            top = *b;
    });
    RT_SKIP(note.Move(left, top));
}

bool store_note_of(added_text_form& note) {
    // A note typed before any page set its owner belongs to the page shown.
    if (note_page.empty()) {
        note_page = PageTitle;
        note_project = ProjectFile;
    }
    const bool stored = store_note(note_page, note.Text5.Text, note_project, note.Text5.letters_replaced());
    note.Text5.forget_letters_replaced();
    return stored;
}

void save_note_at_exit() {
    if (NoteChanged != 1) return;
    added_text_form* note = forms::form_instance<added_text_form>();
    if (!note || !note->loaded()) return;
    NoteChanged = 0;  // the note window that goes next has nothing left to save
    store_note_of(*note);
}

}  // namespace usertools

// Saves the note of the page on screen when it changed. A note window unloaded since has
// saved its note itself, so an unloaded window saves nothing.
void chapter_form::SAVE_NOTE() {
    shell::set_pointer(forms::vbHourglass);
    if (NoteChanged != 1) return;
    added_text_form* note = forms::form_instance<added_text_form>();
    if (!note || !note->loaded()) return;
    if (!usertools::store_note_of(*note)) return;
    if (note->Text5.Text.get().empty()) return;  // a removed note leaves the flag set
    NoteChanged = 0;
    shell::set_pointer(forms::vbDefault);
}

void added_text_form::design() {
    Visible = false;
    Caption = "";
    ControlBox = false;
    KeyPreview = true;
    ShowInTaskbar = false;
    BackColor = 0x80000005;
    set_font({"MS Sans Serif", 8.25f, true});
    aheading.Move(15, 0, 2325, 330);
    max.Move(300, 45, 240, 210);
    max.Caption = "";
    Text5.Move(240, 375, 1530, 1515);
    Text5.MultiLine = true;
    Text5.Text = std::string();  // the note: none until the page display or the reader fills it
    Text5.BackColor = 0x00FFFF;
    Text5.ScrollBars = 2;
    Move(0, 0, 4500, 3000);
    max.Click = [this] { max_Click(); };
    Text5.Change = [this] { Text5_Change(); };
    aheading.MouseDown = [this](int16_t, int16_t, float, float) { shell::drag_by_heading(*this); };
}

void added_text_form::keep_at_end() {
    usertools::settle_note();
}

void added_text_form::Form_Load() {
    NoteWindowOpen = -1;
    RT_SKIP(DRAW_DIALOG_HEADING(aheading, "Note", &max, *this, -1));
    RT_SKIP(SetWindowLongA(hWnd(), GWL_HWNDPARENT, reinterpret_cast<LONG_PTR>(chapter().hWnd())));
    RT_SKIP({
        const float side = chapter().ScaleWidth / 7 * 2;
        Move(Left, Top, side, side);
    });
    RT_SKIP(Text5.set_font({"Arial", Screen.Height / Screen.TwipsPerPixelX / 50, false}));
}

void added_text_form::Form_Resize() {
    const float p = TwipsPerPixel == 0 ? 15.0f : float(TwipsPerPixel);
    RT_SKIP(aheading.Move(-p, -p, ScaleWidth + 2 * p));
    RT_SKIP(max.Move(aheading.Width - 22 * p));
    RT_SKIP(Text5.Move(0, aheading.Height - p, ScaleWidth, ScaleHeight - aheading.Height + p));
}

void added_text_form::max_Click() {
    RT_SKIP(chapter().SetFocus());
    RT_SKIP(Visible = false);
    RT_SKIP(chapter().edit_text.Tag = shell::word(NoteButtonTip::add_note));
    NoteShown = 0;
}

void added_text_form::Text5_Change() {
    if (NoteShown != 0) NoteChanged = 1;
}

void added_text_form::Form_QueryUnload(int16_t& Cancel, int16_t UnloadMode) {
    if (UnloadMode != forms::vbFormControlMenu) return;
    RT_SKIP(chapter().SetFocus());
    RT_SKIP(Visible = false);
    Cancel = 1;
}

// A changed note is saved before its text goes with the window.
void added_text_form::Form_Unload(int16_t&) {
    if (NoteChanged == 1) RT_SKIP(usertools::store_note_of(*this));
    NoteChanged = 0;
    NoteWindowOpen = 0;
}
