// The main window's load handler, the one-shot timer that finishes start-up, the exit
// command and the main window's unload.
#include "shell/startup_tail.h"

#include <malloc.h>
#include <signal.h>

#include <optional>

#include "authoring/authoring.h"
#include "authoring/authoring_state.h"
#include "chrome/chapter_form.h"
#include "chrome/chrome_state.h"
#include "chrome/toolbar.h"
#include "dictionary/dictionary_state.h"
#include "menus/menuicons_form.h"
#include "platform/display/display.h"
#include "platform/forms/form.h"
#include "platform/forms/screen.h"
#include "platform/forms/text_metrics.h"
#include "platform/gdi/icon.h"
#include "platform/runtime/error.h"
#include "platform/runtime/files.h"
#include "platform/runtime/pages.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/text.h"
#include "platform/user/ready.h"
#include "platform/user/user.h"
#include "printing/printing_state.h"
#include "projects/projects_state.h"
#include "projects/slide_show.h"
#include "search/itemsearch.h"
#include "shell/dialog_frame.h"
#include "shell/file_faults.h"
#include "shell/helpers.h"
#include "shell/message_box.h"
#include "shell/open_work.h"
#include "shell/pointer.h"
#include "shell/settings.h"
#include "shell/shell_state.h"
#include "shell/startup.h"
#include "shell/topic_opener.h"
#include "textengine/loop_post.h"
#include "usertools/bookmarks.h"
#include "usertools/notes.h"
#include "usertools/user_files.h"
#include "usertools/usertools_state.h"
#include "viewer/viewer_state.h"
#include "windows/ccaption.h"
#include "windows/textarea.h"
#include "windows/windows_state.h"

using forms::Screen;

namespace shell {

namespace {
bool& exit_saved() {
    static bool saved = false;
    return saved;
}

// Unloads a form of another part of the program when it is loaded.
template <class F>
void unload_if_loaded() {
    RT_SKIP({
        if (F* f = forms::loaded_form<F>()) f->unload();
    });
}

}  // namespace

// Steps 6 to 16 of the exit: everything closed, saved and unloaded, then the end.
void shut_down(chapter_form& main) {
    RT_SKIP(rt::Close());
    for (forms::Timer* t : {&main.Timer1, &main.Timer2, &main.Timer3, &main.Timer4})
        RT_SKIP(t->Enabled = false);
    // The popup menus' icons go with their form.
    unload_if_loaded<menuicons_form>();
    RT_SKIP(main.picbuf1.Clear());
    RT_SKIP(main.Picbuf2.Clear());
    RT_SKIP(main.tcontents.Clear());
    save_at_exit();
    RT_SKIP(main.background.MciCommand = "close");
    unload_if_loaded<itemsearch_form>();
    unload_if_loaded<ccaption_form>();
    unload_if_loaded<textarea_form>();
    unload_if_loaded<slide_show_form>();
    unload_if_loaded<added_text_form>();
    RT_SKIP(main.unload());
    throw rt::EndProgram{0};
}

void save_at_exit() {
    if (exit_saved()) return;
    exit_saved() = true;
    // A termination that ends one of its questions (the page edit's) unwinds through here
    // unfinished: the termination's own exit then saves everything, from the start.
    struct Unfinished {
        bool finished = false;
        ~Unfinished() {
            if (!finished) exit_saved() = false;
        }
    } unfinished;
    chapter_form* main = forms::form_instance<chapter_form>();
    if (main && main->loaded()) {
        RT_SKIP(usertools::save_note_at_exit());
        RT_SKIP(main->picture7a.MciCommand = "close");
        // The program's own close has settled the edit before closing anything
        // (edit_may_close); an end that closes every window at once asks about it here.
        if (TextEditing == 1) {
            RT_SKIP(main->ASK_SAVE_EDIT());
            // Its save failed (the failure told): the edit goes to the reader's own file
            // rather than with the program, and the reader is told where.
            if (TextEditing == 1) RT_SKIP(authoring::keep_unsaved_edit());
        }
    }
    // SAVE_SETTINGS says whether it wrote the file: where it could not, the reader is told
    // rather than finding the settings gone at the next start.
    bool written = false;
    RT_SKIP(written = SAVE_SETTINGS());
    unfinished.finished = true;
    std::string path;
    if (NoIniSwitch == -1 || written || !RT_SKIP(path = rt::map_path(settings_path()))) return;
    // Refused (the Windows folder read-only or full): the settings are kept in a file of the
    // reader's own, which can take the settings file's place.
    const std::string kept =
        usertools::keep_own_file(usertools::base_name() + " unsaved settings.ini",
                                 [](const std::string& file) { return write_settings(file); });
    MESSAGE_OK_PLAIN(
        "Your settings could not be saved to " + rt::from_utf8(path) +
            ". Check that its folder can be written to." +
            (kept.empty() ? std::string() : " They have been kept in " + rt::from_utf8(kept) + "."),
        16, ProgramTitle);
}

void install_termination_handler() {
    user::set_termination_handler([] {
        chapter_form* main = forms::form_instance<chapter_form>();
        if (main && main->loaded()) {
            // What is open is kept as its save would keep it; then the exit's own saving.
            keep_open_work();
            shut_down(*main);
        }
        throw rt::EndProgram{0};
    });
    user::set_close_handler(close_from_desktop);
}

bool saved_at_exit() {
    return exit_saved();
}
void set_exit_saved(bool saved) {
    exit_saved() = saved;
}

}  // namespace shell

void chapter_form::Form_Load() {
    FirstScreenHold.emplace();
    const float tpp = TwipsPerPixel;
    RT_SKIP(helpbutton.Width = 32 * tpp * tpp / 15);
    RT_SKIP(tcontents.MouseIcon = panel3d5.MouseIcon.get());
    RT_SKIP(Caption = ProgramTitle);
    for (Picbuf* b : {&sound, &search, &maximize, &begin, &back, &next_step, &endd, &return_to, &print_topic,
                      &edit_text, &play_video, &interactive})
        RT_SKIP(b->Width = b->Width * tpp / 15);

    VisitedPages.ReDim(0, 2000);
    BackPages.ReDim(0, 2000);
    BookmarkNames.ReDim(0, 250);
    PrintHighlightMode = 2;

    LOAD_SETTINGS();
    RT_SKIP(APPLY_AUTHORING_SETTING());
    TextVisible = 1;

    // The background texture above 256 colours; wide screens get a black outline of the
    // window's area drawn into it.
    bool texture = false;
    RT_SKIP(texture = ColorCount > 256 && FILE_EXISTS(AppPath + "\\feet.bmp"));
    if (texture) {
        if (Screen.Width <= 800 * tpp) {
            RT_SKIP(Picture = shell::load_picture(AppPath + "\\feet.bmp"));
        } else {
            // Read straight into the window's picture, the outline drawn there.
            RT_SKIP({
                Texture = shell::read_outlined_bitmap(AppPath + "\\feet.bmp", Width / tpp, Height / tpp);
                Picture = Texture.get();
            });
        }
    }

    // The popup menus and their icons are made once the first screen is drawn (Timer4).
    RT_SKIP(SetMessages());
}

void chapter_form::Timer4_Timer() {
    // The main window shows once its bars and first screen are drawn, in one frame.
    if (!FirstScreenHold) FirstScreenHold.emplace();
    struct EndHold {
        std::optional<user::HoldPresents>& hold;
        ~EndHold() { hold.reset(); }
    } whole_frame{FirstScreenHold};
    shell::set_pointer(forms::vbHourglass);
    RT_SKIP(Timer4.Enabled = false);
    RT_SKIP(panel3d5.Visible = false);
    RT_SKIP(Show());
    if (auto* splash = forms::form_instance<shell::startup_form>()) RT_SKIP(splash->unload());
    RT_SKIP(LOAD_BOOKMARKS());
    PREPARE_BARS();
    // A title poked while the program started takes the place of the first screen.
    if (!shell::finish_startup_pokes() && !StartTopic.empty()) GOTO_TOPIC(StartTopic, 0);
    // Without a start page, or when the one asked for opens nothing, the contents screen.
    if (!shell::page_opened()) return_to_mousedown(1, 0, 0, 0);
    shell::set_pointer(forms::vbDefault);
    // Files in the reader's own folders that are not theirs, met while the program started,
    // are named once the first screen shows, in one box.
    shell::tell_of_files_not_the_readers();
    // What the first screen does not show is made once that screen is drawn: the article
    // window laid out at its place beside the main window, and the popup menus.
    textengine::post_to_loop([] {
        chapter_form* main = forms::form_instance<chapter_form>();
        if (!main || !main->loaded()) return;
        if (Screen.Width > 800 * TwipsPerPixel) RT_SKIP(main->csform1_move());
        if (!main->MnuClass) RT_SKIP(main->CreateMenus2());
        shell::drop_read_ahead();
    });
    user::startup_finished();
}

void chapter_form::max_Click() {
    if (BusyFlag != -1) QUIT_PROGRAM();
}

void chapter_form::QUIT_PROGRAM() {
    if (BusyFlag == -1) return;
    BusyFlag = -1;
    TourRunning = 0;
    if (picture7a.MciMode.get() == "playing") {
        BusyFlag = 0;
        RT_SKIP(PLAY_OR_PAUSE_MEDIA());
        BusyFlag = -1;
    }
    // A changed project and an open page edit are settled before anything closes: one that
    // stays unsaved keeps the program open with it.
    if (ASK_USER("This will close down " + ProgramTitle + ".", 65, "Exit " + ProgramTitle) != 1 ||
        !projects::project_may_close() || !shell::edit_may_close()) {
        BusyFlag = 0;
        shell::set_pointer(forms::vbDefault);
        return;
    }
    shell::shut_down(*this);
}

// Closing the main window any other way than the exit command still saves what the exit
// command saves: closed from the desktop, it asks as the program's own close button does;
// when the session or the run time closes every window, the saving is done and the window
// goes.
void chapter_form::Form_QueryUnload(int16_t& Cancel, int16_t UnloadMode) {
    if (UnloadMode == forms::vbFormCode) return;
    if (UnloadMode == forms::vbFormControlMenu) {
        Cancel = 1;
        shell::close_from_desktop();
        return;
    }
    shell::save_at_exit();
}

void chapter_form::Form_Unload(int16_t&) {
    FirstScreenHold.reset();
    MnuSubClass.reset();
    MnuClass.reset();
}

namespace shell {

void prepare_viewer_process() {
    // Every thread takes its memory from the one heap: a heap of its own for each of the
    // start's short threads (pictures read ahead, memory prepared) costs more to set up, on
    // fresh pages, than the threads gain from it.
    mallopt(M_ARENA_MAX, 1);
    // Blocks up to 4 MB (a film's frames and packets, a picture's rows) come from the heap, and
    // the heap keeps up to 8 MB free at its top: otherwise the C library sets both limits by
    // the blocks it has seen, and a film opened gave its memory back to the system and took
    // it again, faulted in page by page, at three times the cost, or not, by what ran before.
    mallopt(M_MMAP_THRESHOLD, 4 << 20);
    mallopt(M_TRIM_THRESHOLD, 8 << 20);
    // The start makes many small objects: their memory is backed at once.
    rt::back_heap(size_t{2} << 20);
    // Output whose reader has gone (`tolvar99 2>&1 | tee log` in a terminal that closed) fails
    // and is gone past: it does not end the viewer before its work is kept. The programs it
    // starts get the default back (services::start_program and its kin).
    signal(SIGPIPE, SIG_IGN);
}

int run_viewer(const std::string& arguments, const std::function<void()>& before_startup) {
    set_program_folder();
    set_command_line(arguments);
    if (!display::start_for_program("tolvar99", display::backend_from_env(), display::settings_from_env()))
        return 1;
    // The desktop shows the book's program icon for the viewer's windows.
    RT_SKIP({
        HICON icon = gdi::load_icon_file(rt::map_path(rt::app_path() + "\\tolvar99.ico"));
        forms::set_program_icon(icon);
        if (icon) DestroyIcon(icon);
    });
    // The first screen's pictures are read on threads of their own while the splash shows.
    // Started after the display: once a process has threads, every read through the C
    // library's streams takes a lock, which makes the display's own start slower.
    read_first_screen_ahead();
    install_termination_handler();
    forms::App.set_exe_name("tolvar99");
    if (before_startup) before_startup();

    int code = 0;
    try {
        startup();
        code = user::run_message_loop();
    } catch (const rt::EndProgram& e) {
        code = e.exit_code;
    }
    // The main window closed without the exit command's saving (the loop ended some other
    // way): save what the exit command saves.
    chapter_form* main_window = forms::form_instance<chapter_form>();
    if (main_window && main_window->loaded() && !saved_at_exit()) {
        try {
            save_at_exit();
        } catch (const rt::EndProgram&) {
        }
    }
    try {
        forms::reset_all_forms();
    } catch (const rt::EndProgram&) {
    }
    // Every thread of the program ends before its objects go: the read-ahead of a start
    // that ended early (the sound devices went with their forms just now).
    drop_read_ahead();
    end_single_instance();
    display::stop();
    return code;
}

}  // namespace shell
