// The picture menus' commands on the picture pane: the picture as the desktop background,
// zoom, and the picture size.
#include <string>

#include "chrome/chapter_form.h"
#include "media/picture_bar.h"
#include "media/players.h"
#include "media/vidstart.h"
#include "platform/forms/screen.h"
#include "platform/runtime/error.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/text.h"
#include "platform/services/wallpaper.h"
#include "shell/command_channel.h"
#include "shell/dialog_frame.h"
#include "shell/file_faults.h"
#include "shell/helpers.h"
#include "shell/message_box.h"
#include "shell/pointer.h"
#include "shell/shell_state.h"
#include "textengine/textengine_state.h"
#include "usertools/copy_commands.h"
#include "usertools/usertools_state.h"
#include "viewer/viewer_state.h"

// One tenth of the natural size more per use, with scroll bars: 11:10, then 12:10, ... A
// ratio the image control refuses is skipped.
void ZOOM_IN_PICTURE() {
    auto& pane = chapter().picbuf1;
    RT_SKIP(pane.AutoScale = false);
    RT_SKIP(pane.AutoSize = false);
    if (pane.ScaleImage != 10) {
        RT_SKIP(pane.ScaleScreen = 10);
        RT_SKIP(pane.ScaleImage = 10);
    }
    RT_SKIP(pane.ScrollBars = 3);
    RT_SKIP(pane.ScaleScreen = static_cast<int16_t>(pane.ScaleScreen + 1));
}

// Small and large picture display swapped, and the shown element shown again.
void TOGGLE_PICTURE_SIZE() {
    SmallPictures = static_cast<int16_t>(~SmallPictures);
    PageShowMode = 5;
    const int16_t saved = LayoutSuspended;
    LayoutSuspended = 0;
    shell::send_command(shell::Command::load_picture);
    LayoutSuspended = saved;
    shell::set_pointer(forms::vbDefault);
    PageShowMode = 0;
}

namespace media {

// The wallpaper file's name for a picture file: its name after the last "\" (or a later
// "*") with "bmp" for its last three characters. Empty when the name is too short for that
// or could reach outside the folder (a separator, "..", a drive or a wildcard).
std::string wallpaper_file_name(const std::string& picture_file) {
    std::string name = picture_file;
    const size_t slash = name.rfind('\\');
    if (slash != std::string::npos) {
        const size_t star = name.rfind('*');
        name = name.substr((star != std::string::npos && star > slash ? star : slash) + 1);
    }
    if (name.size() <= 3) return {};
    name = name.substr(0, name.size() - 3) + "bmp";
    if (name.find_first_of("/\\:*?\"<>|") != std::string::npos || name.find("..") != std::string::npos)
        return {};
    if (name.size() <= 3 || name.substr(0, name.size() - 3).find_first_not_of('.') == std::string::npos)
        return {};
    return name;
}

}  // namespace media

// The shown picture, with a copyright line near its bottom, stored as a BMP file in the
// Windows folder and made the desktop background. Only a stored file is handed on, and every
// failure is said.
void SET_PICTURE_AS_WALLPAPER() {
    chapter_form& m = chapter();
    copyright_form& dialog = copyright();
    RT_SKIP(dialog.load());
    RT_SKIP(dialog.command1.Caption = "Create");
    RT_SKIP(DRAW_DIALOG_HEADING(dialog.aheading, "Create Background Bitmap", nullptr, dialog, -1));
    RT_SKIP(dialog.Show(forms::vbModal));
    if (DialogResult == -1) return;
    const std::string name = media::wallpaper_file_name(PictureFile);
    bool table = false;
    RT_SKIP(table = m.Picture1.Visible);
    if (name.empty() || table) {
        // No picture to name the file by, or a table whose image the scratch control does
        // not hold: nothing stale is stored.
        MESSAGE_OK("There is no picture on this page to use as a background bitmap.", 0, ProgramTitle);
        return;
    }
    shell::set_pointer(forms::vbHourglass);
    auto& scratch = m.Picbuf2;
    RT_SKIP(scratch.Assign(false, &m.picbuf1, false));
    RT_SKIP(scratch.Font.Italic = false);
    RT_SKIP(scratch.Font.Bold = true);
    RT_SKIP(scratch.TextAlignment = 0);
    RT_SKIP(scratch.Font.Name = "Arial");
    RT_SKIP(scratch.Font.Size = 8);
    RT_SKIP(scratch.SelectLeft = 5);
    RT_SKIP(scratch.SelectWidth = static_cast<int16_t>(scratch.Xresolution - 10));
    RT_SKIP(scratch.TextAlignment = 2);
    RT_SKIP(scratch.Text = "\xA9 " + ProgramTitle);
    RT_SKIP(scratch.SelectTop = static_cast<int16_t>(scratch.Yresolution - scratch.TextHigh - 5));
    RT_SKIP(scratch.SelectHeight = 100);
    RT_SKIP(scratch.ForeColor = 0);
    RT_SKIP(scratch.TextDraw());
    RT_SKIP(scratch.SelectLeft = 4);
    RT_SKIP(scratch.ForeColor = 0x0000FFFF);
    RT_SKIP(scratch.SelectTop = static_cast<int16_t>(scratch.Yresolution - scratch.TextHigh - 4));
    RT_SKIP(scratch.TextDraw());
    RT_SKIP(scratch.TextAlignment = 0);
    const std::string path = GET_WINDOWS_FOLDER() + "\\" + name;
    RT_SKIP(scratch.FileName = path);
    RT_SKIP(scratch.ImageFormat = 0);
    const bool stored = RT_SKIP(scratch.Store());
    RT_SKIP(scratch.Clear());
    shell::set_pointer(forms::vbDefault);
    if (!stored || !FILE_EXISTS(path)) {
        MESSAGE_OK("The background bitmap could not be saved as " + path + ".", 0, ProgramTitle);
        return;
    }
    const services::WallpaperResult result = services::set_wallpaper(path);
    if (result.ok()) return;
    // The desktop did not take the picture. The bitmap stays (a background set from it
    // earlier may still show it), and the reader is told where it is.
    MESSAGE_OK(result.message + " The picture was saved as " + shell::file_place(path) +
                   "; the desktop's own settings can make it the background.",
               0, ProgramTitle);
}
