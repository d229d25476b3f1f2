// The picture loader: the stored picture name turned into its place in the pictures
// folder, the load into the hidden image control with a "please wait" window for large
// files, the out-of-memory retry, the debug messages, the world-map markers and the
// colour fitting for pictures under 8 bits and for 256-colour displays.
#include <array>
#include <cstdint>

#include "chrome/chapter_form.h"
#include "platform/forms/screen.h"
#include "platform/runtime/error.h"
#include "platform/runtime/fs.h"
#include "platform/runtime/text.h"
#include "printing/printing_state.h"
#include "printing/progress_window.h"
#include "shell/dialog_frame.h"
#include "shell/message_box.h"
#include "shell/pointer.h"
#include "shell/shell_state.h"
#include "viewer/media_display.h"
#include "viewer/viewer_state.h"

namespace {

constexpr int32_t kFileMissing = 20100, kFileDamaged = 20101, kOutOfMemory = 20102;

// The fixed palette entries that pictures under 8 bits are dithered onto.
void apply_fixed_dither_palette(std::array<int32_t, 257>& table) {
    auto rgb = [](int r, int g, int b) { return int32_t(r + 256 * g + 65536 * b); };
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 16, 22}) table[size_t(i)] = 0;
    const std::pair<int, int32_t> fixed[] = {
        {63, rgb(255, 209, 158)},  {98, rgb(218, 154, 103)},  {109, rgb(129, 129, 129)},
        {114, rgb(129, 129, 130)}, {118, rgb(129, 129, 131)}, {120, rgb(129, 129, 132)},
        {122, rgb(255, 235, 209)}, {125, rgb(144, 79, 28)},   {170, rgb(30, 50, 152)},
        {232, rgb(104, 124, 227)}, {238, rgb(128, 128, 128)}, {248, rgb(128, 128, 128)},
        {249, rgb(255, 0, 0)},     {250, rgb(0, 255, 0)},     {251, rgb(255, 255, 0)},
        {252, rgb(0, 0, 255)},     {253, rgb(255, 0, 255)},   {254, rgb(0, 255, 255)},
        {255, rgb(0, 255, 255)}};
    for (const auto& [i, c] : fixed) table[size_t(i)] = c;
}

void show_progress_window() {
    auto& f = printing_form();
    RT_SKIP(f.Label1.FontBold = true);
    RT_SKIP(f.Label1.Caption = "Loading Large Picture. Please wait...");
    RT_SKIP(DRAW_DIALOG_HEADING(f.aheading, "Loading Picture", nullptr, f, -1));
    RT_SKIP(f.command1.Visible = false);
    RT_SKIP(f.Label1.Top = (f.Height - f.Label1.Height) / 2);
    RT_SKIP(f.Show());
    RT_SKIP(f.Refresh());
    RT_SKIP(f.Label1.Refresh());
}

}  // namespace

namespace viewer {

std::string picture_path_name(const std::string& name) {
    std::string result = name;
    if (name.find('\\') != std::string::npos) {
        const size_t cut = name.find_last_of("\\*");
        const std::string n = name.substr(cut + 1);
        result = n.substr(0, 4) + "\\" + n;
    }
    // A name from a page or an update article stays inside the pictures folder.
    if (result.find('/') != std::string::npos || result.find("..") != std::string::npos ||
        result.find(':') != std::string::npos || (!result.empty() && result[0] == '\\'))
        return {};
    return result;
}

}  // namespace viewer

void LOAD_PICTURE_FILE() {
    if (!PendingTopic.empty()) return;
    auto& main = chapter();
    auto& buffer = main.Picbuf2;
    for (;;) {
        RT_SKIP(buffer.Clear());
        rt::Err().Clear();
        PictureFile = viewer::picture_path_name(PictureFile);
        RT_SKIP(buffer.ScaleImage = 10);
        RT_SKIP(buffer.ScaleScreen = 10);
        std::string chapter_name;
        RT_SKIP(chapter_name = ContentsNames(CurrentChapter - 1, 0));
        const bool updates = chapter_name == "Editorial and Internet Updates";
        const std::string saved_dir = PictureDir;
        if (updates) PictureDir = AppPath + "\\";
        rt::Err().Clear();
        const std::string kind = PictureFile.size() >= 3 ? PictureFile.substr(PictureFile.size() - 3) : "";
        if (kind == "jpg" || kind == "bmp" || kind == "wpf") {
            RT_SKIP(buffer.ImageFormat = 0);
            if (kind == "wpf") RT_SKIP(buffer.ImageFormat = 1);
            RT_SKIP(buffer.FileName = PictureDir + PictureFile);
            int32_t length = 0;
            RT_SKIP(length = rt::FileLen(PictureDir + PictureFile));
            if (length > 90000 && PrintRunning != 1) show_progress_window();
            RT_SKIP(buffer.Load());
            if (PrintRunning != 1) {
                const rt::ErrObject kept = rt::Err();
                if (auto* f = forms::form_instance<printing_form_form>(); f && f->loaded())
                    RT_SKIP(f->unload());
                rt::Err() = kept;
            }
        }
        if (updates) PictureDir = saved_dir;
        if (rt::Err().Number != kOutOfMemory) break;
        // Out of memory: free the pane, then the movie, then give up with the message.
        if (main.picbuf1.Contents != 0) {
            for (forms::Widget* w : std::initializer_list<forms::Widget*>{
                     &main.shape1, &main.Shape2, &main.shape3, &main.picbuf1, &main.picbar})
                RT_SKIP(w->Visible = false);
            RT_SKIP(main.picbuf1.Clear());
        } else if (!std::string(main.picture7.MciFileName).empty()) {
            for (forms::Widget* w :
                 std::initializer_list<forms::Widget*>{&main.shape1, &main.Shape2, &main.shape3})
                RT_SKIP(w->Visible = false);
            RT_SKIP(main.picture7.Left = forms::Screen.Width);
            RT_SKIP(main.picture7.Visible = false);
            RT_SKIP(main.picture7.MciCommand = "close");
            RT_SKIP(main.picture7.MciFileName = "");  // a closed movie frees nothing more next time
            RT_SKIP(main.picbar.Visible = false);
        } else {
            shell::set_pointer(forms::vbDefault);
            MESSAGE_OK(
                "This image is quite large. Windows has run out of memory attempting to load it. Try "
                "freeing some disk space, or restarting Windows.",
                0, ProgramTitle);
            rt::Err().Clear();
            break;
        }
    }

    if (DebugSwitch == -1) {
        const int32_t n = rt::Err().Number;
        if (n == kFileMissing) {
            RT_SKIP(forms::MsgBox("Error locating file " + PictureFile + ".",
                                  forms::vbOKOnly | forms::vbQuestion, ProgramTitle));
            rt::Err().Clear();
        } else if (n == kFileDamaged) {
            RT_SKIP(forms::MsgBox(
                "Error reading file " + PictureFile + ". It was found, but appears to be corrupted.",
                forms::vbOKOnly | forms::vbQuestion, ProgramTitle));
            rt::Err().Clear();
        } else if (n > 20000) {
            RT_SKIP(forms::MsgBox("Error " + std::to_string(n) +
                                      ". Please right this code down and call technical "
                                      "support.",
                                  forms::vbOKOnly | forms::vbQuestion, ProgramTitle));
        }
    }

    viewer::mark_world_map();
    RT_SKIP(main.Shape5.Visible = false);  // the map editor's rectangle goes with every load

    int16_t depth = 0, contents = 0;
    RT_SKIP(depth = buffer.ColorDepth);
    RT_SKIP(contents = buffer.Contents);
    if (contents == 0) return;
    auto& holder = main.search;
    std::array<int32_t, 257> table{};
    if (depth < 8) {
        RT_SKIP(buffer.IncreaseColors(8));
        RT_SKIP(buffer.GetPalette(table));
        apply_fixed_dither_palette(table);
        rt::Err().Clear();
        RT_SKIP(holder.Clear());
        RT_SKIP(holder.CreatePalette(256, std::span<const int32_t>(table.data(), 256), false));
        RT_SKIP(buffer.DitherPal(&holder));
        RT_SKIP(holder.Clear());
        return;
    }
    if (depth <= 8 || ColorCount >= 257) return;
    RT_SKIP(buffer.ReduceColors(256, 1, 1, 1));
    RT_SKIP(buffer.GetPalette(table));
    RT_SKIP(main.sound.GetPalette(table));
    RT_SKIP(holder.Clear());
    rt::Err().Clear();
    if (!RT_SKIP(holder.CreatePalette(256, std::span<const int32_t>(table.data(), 256), false)))
        RT_SKIP(forms::MsgBox("Error remapping palette. Error " + rt::Err().Description + ".",
                              forms::vbOKOnly | forms::vbInformation, ProgramTitle));
    rt::Err().Clear();
    if (!RT_SKIP(buffer.RemapPal(&holder))) {
        rt::Err().Clear();
        if (!RT_SKIP(buffer.DitherPal(&holder)))
            RT_SKIP(forms::MsgBox("Error dithering palette. Error " + rt::Err().Description + ".",
                                  forms::vbOKOnly | forms::vbInformation, ProgramTitle));
    }
    RT_SKIP(holder.Clear());
}
