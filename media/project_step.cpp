// One step of a presented project, shared by every place a click or the documentary timer
// moves the presentation on.
#include "media/project_step.h"

#include <cstdint>
#include <string>

#include "chrome/chapter_form.h"
#include "media/media_state.h"
#include "platform/runtime/error.h"
#include "platform/runtime/numbers.h"
#include "projects/projects_state.h"
#include "projects/slide_show.h"
#include "shell/command_channel.h"
#include "shell/shell_state.h"
#include "shell/title_index.h"
#include "shell/topic_opener.h"
#include "viewer/viewer_state.h"

namespace media {

namespace {

// The project window's page list; null while the window is not loaded, so that every list
// step is skipped as a failing statement would be.
forms::ListBox* page_list() {
    auto* window = forms::form_instance<slide_show_form>();
    return window && window->loaded() ? &window->found_list : nullptr;
}

// Selects an entry; the list's click handler opens its page. The documentary marks its
// own selections so that the handler opens them during a tour too.
void select_entry(forms::ListBox* list, int32_t index, ProjectClick from) {
    if (!list) return;
    if (from == ProjectClick::Documentary) SlideShowRunning = 1;
    RT_SKIP(list->ListIndex = index);
    if (from == ProjectClick::Documentary) SlideShowRunning = 0;
}

void end_presentation(ProjectClick from) {
    if (from == ProjectClick::ArticleText) {
        shell::send_command(shell::Command::escape);
        return;
    }
    if (from == ProjectClick::Documentary) BusyFlag = 0;
    int16_t escape = 27;
    RT_SKIP(chapter().Form_KeyPress(escape));
}

// The title page: the selected entry, or the first when none is, is opened. The entry is
// selected while ProjectMode is 0 so that the list does not open it a second time.
void open_from_title_page(forms::ListBox* list) {
    if (!list) return;
    int32_t index = list->ListIndex;
    if (index < 0) index = 0;
    ProjectMode = 0;
    RT_SKIP(list->ListIndex = index);
    ProjectMode = -1;
    // No such entry: nothing to open (an empty title would open the next page instead).
    if (!RT_SKIP(RequestedMediaIndex = rt::Integer(int32_t(list->ItemData(index))))) return;
    std::string entry = list->List(index);
    // A title that reads as a number would open the topic of that number: the title's own
    // record is opened by its number instead.
    if (rt::IsNumeric(entry)) {
        int32_t record = 0;
        RT_SKIP(record = shell::TitleIndex::program_index().find_title(shell::title_key(entry)));
        entry = std::to_string(record);
    }
    GOTO_TOPIC(entry, 0);
}

}  // namespace

bool step_project(ProjectClick from) {
    forms::ListBox* list = page_list();
    if (PageTitle == "!!Project") {
        open_from_title_page(list);
        return false;
    }
    if (from == ProjectClick::Documentary && ProjectMode == 0) {
        end_presentation(from);
        return true;
    }
    const int32_t index = list ? list->ListIndex.get() : -1;
    const int32_t count = list ? list->ListCount.get() : 0;
    if (index < count - 1) {
        select_entry(list, index + 1, from);
        return false;
    }
    if (LoopDocumentary == -1)
        select_entry(list, 0, from);
    else
        end_presentation(from);
    return true;
}

}  // namespace media
