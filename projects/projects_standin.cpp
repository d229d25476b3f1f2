// STAND-IN until projects and tours are built: see projects_standin.h.
#include "projects/projects_standin.h"

#include <fstream>

#include "media/media_state.h"
#include "platform/runtime/paths.h"
#include "projects/projects_state.h"
#include "shell/topic_opener.h"
#include "viewer/viewer_state.h"

namespace projects {
std::vector<std::string>& standin_calls() {
    static std::vector<std::string> calls;
    return calls;
}
}  // namespace projects

void slide_show_form::Form_Load() {
    ProjectWindowOpen = -1;
    Label1.Change = [this] {
        if (Label1.Caption.get() != "mload" || PendingProjectFile.empty()) return;
        std::ifstream in(rt::map_path(PendingProjectFile));
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.empty()) continue;
            found_list.AddItem(line);
            found_list.ItemData(found_list.NewIndex) = found_list.ListCount - 1;
        }
        if (found_list.ListCount > 0) found_list.ListIndex = 0;
    };
    found_list.Click = [this] {
        if (ProjectMode != -1 && !(SlideShowRunning == 1 && TourRunning == 1)) return;
        const int32_t index = found_list.ListIndex;
        if (index < 0) return;
        RequestedMediaIndex = rt::Integer(int32_t(found_list.ItemData(index)));
        std::string title = found_list.List(index);
        GOTO_TOPIC(title, 0);
    };
}

void slide_show_form::Form_Unload(int16_t&) {
    ProjectWindowOpen = 0;
}

slide_show_form& slide_show() {
    return forms::form<slide_show_form>();
}

void START_DOCUMENTARY() {
    projects::standin_calls().push_back("START_DOCUMENTARY");
}
void START_SHOW_TITLE() {
    projects::standin_calls().push_back("START_SHOW_TITLE");
}
int16_t project_list_selected() {
    return -1;
}
int16_t project_list_count() {
    return 0;
}
