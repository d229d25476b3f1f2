#include "shell/program_reset.h"

#include "authoring/authoring_state.h"
#include "charts/charts_state.h"
#include "chrome/chrome_state.h"
#include "dictionary/dictionary_state.h"
#include "media/media_state.h"
#include "menus/menus_state.h"
#include "platform/forms/form.h"
#include "printing/printing_state.h"
#include "projects/projects_state.h"
#include "search/search_state.h"
#include "shell/dialog_frame.h"
#include "shell/settings.h"
#include "shell/shell_state.h"
#include "shell/startup.h"
#include "shell/startup_tail.h"
#include "textengine/textengine_state.h"
#include "usertools/usertools_state.h"
#include "viewer/viewer_state.h"
#include "windows/windows_state.h"

namespace program {

void reset() {
    // The forms of the run being discarded go without the exit's saving.
    shell::set_exit_saved(true);
    forms::reset_all_forms();
    // No reading thread of the run outlives it.
    shell::drop_read_ahead();
    shell::reset_state();
    viewer::reset_state();
    chrome::reset_state();
    menus::reset_state();
    search::reset_state();
    media::reset_state();
    windows::reset_state();
    printing::reset_state();
    projects::reset_state();
    usertools::reset_state();
    dictionary::reset_state();
    authoring::reset_state();
    charts::reset_state();
    textengine::reset_state();
    shell::set_command_line("");
    shell::set_instance_test({});
    shell::set_help_display({});
    shell::set_face_probe({});
    shell::set_exit_saved(false);
}

}  // namespace program
