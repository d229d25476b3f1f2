// The map-position editor: in authoring mode a press on the world map starts a red
// rectangle, a left drag stretches it, and the release stores the press point for the
// current page in "mapdata.dat" ([MAPDATA] "<title>"=<x>-<y>, twips in the pane), which the
// picture loader reads to mark the map.
#include <string>

#include "chrome/chapter_form.h"
#include "media/media_state.h"
#include "media/picture_pane.h"
#include "platform/runtime/error.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/profile.h"
#include "shell/message_box.h"
#include "shell/shell_state.h"
#include "viewer/viewer_state.h"

namespace media {

void map_editor_start(float X, float Y) {
    chapter_form& m = chapter();
    MouseDownX = X;
    MouseDownY = Y;
    const float one = static_cast<float>(TwipsPerPixel);
    RT_SKIP(m.Shape5.Move(X, Y, one, one));
    RT_SKIP(m.Shape5.Visible = true);
}

// A size above or left of the start is refused and the rectangle keeps its last size.
void map_editor_drag(float X, float Y) {
    chapter_form& m = chapter();
    RT_SKIP(m.Shape5.Width = X - MouseDownX);
    RT_SKIP(m.Shape5.Height = Y - MouseDownY);
}

void map_editor_store() {
    const std::string file = AppPath + "\\mapdata.dat";
    const std::string key = "\"" + PageTitle + "\"";
    const std::string value = rt::CStr(MouseDownX) + "-" + rt::CStr(MouseDownY);
    int32_t written = 0;
    RT_SKIP(written = WritePrivateProfileStringA("MAPDATA", key.c_str(), value.c_str(), file.c_str()));
    if (written == 0)
        MESSAGE_OK("The map position of this page could not be saved in " + file + ".", 0, ProgramTitle);
}

}  // namespace media
