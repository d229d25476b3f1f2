// STAND-IN until projects and tours are built: see projects_standin.h.
#include "projects/projects_standin.h"

slide_show_form& slide_show() {
    return forms::form<slide_show_form>();
}

void STEP_PROJECT_PLAYBACK() {}
int16_t project_list_selected() {
    return -1;
}
int16_t project_list_count() {
    return 0;
}
