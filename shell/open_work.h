// What becomes of the reader's open work when something else arrives while an edit or a
// dialog is open: another page asked for by any path, the desktop's close button, a
// termination signal or the desktop gone. Edits are asked about or kept, never dropped and
// never written into another page than their own; an ending never starts what a dialog's
// button would start (a modal wait that a termination request ends goes no further: nothing
// that waited for its answer runs, see user::run_modal), so the work still open is kept here.
#pragma once

namespace shell {

// What the page display does once an open edit of the page text is settled.
enum class PageChange {
    go_on,  // nothing was open, or the edit closed: the page asked for is shown
    shown,  // the edit was saved, and the save showed the page asked for from the rewritten file
    stay,   // the save failed: the edit stays open on its page, which the reader is put back on
};
// Before another page (or the contents screen, or a print) replaces the page whose text is
// open for editing: the edit is asked about as the next-page command asks, and saved into the
// page it was opened on. An edit a step command has just written closes without a question.
PageChange settle_edit_before_page_change();

// The program's own close (and the desktop's), before anything closes: the page's open edit
// is asked about and saved into its page; one whose save fails is kept in the reader's own
// file. False when no folder took it: the edit stays open, and the program with it, as it
// does for a changed project whose save fails.
bool edit_may_close();

// The desktop's close button works as the program's own: its question first, and nothing
// while a dialog waits for its answer or a command runs.
void close_from_desktop();

// The program ends on a request nobody can answer (a termination signal, the desktop gone):
// each loaded form keeps the work it holds as its OK would (Form::keep_at_end: a bookmark's
// name, settings, a caption, a page heading, a page's hypertext references, a project page's
// title, the note, the page's edit, a changed project). The settings file follows in the
// exit's own saving.
void keep_open_work();
// The project window's part of it: a changed project is saved (one never saved gets a new
// file in the projects folder); one its folder refuses is kept in the reader's own folder,
// and the reader told where.
void keep_project_at_end();

}  // namespace shell
