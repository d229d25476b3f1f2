#include "shell/startup.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "chrome/chapter_form.h"
#include "platform/display/display.h"
#include "platform/forms/screen.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/screen.h"
#include "platform/gdi/surface.h"
#include "platform/runtime/error.h"
#include "platform/runtime/files.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/text.h"
#include "platform/services/instance.h"
#include "platform/services/page_pokes.h"
#include "platform/services/service_util.h"
#include "platform/user/ready.h"
#include "platform/user/user.h"
#include "projects/projects_state.h"
#include "search/search_state.h"
#include "shell/chapter_table.h"
#include "shell/color_warning.h"
#include "shell/dialog_frame.h"
#include "shell/file_faults.h"
#include "shell/helpers.h"
#include "shell/image_control.h"
#include "shell/locate_cd.h"
#include "shell/message_box.h"
#include "shell/pointer.h"
#include "shell/shell_state.h"

using forms::Screen;

namespace shell {

namespace {

// The splash's designed size (twips).
constexpr float kSplashWidth = 9000, kSplashHeight = 6750;

std::string& arguments_text() {
    static std::string text;
    return text;
}

InstanceTest& instance_test() {
    static InstanceTest test;
    return test;
}

// The program file's base name: the name of the instance lock and of the page pokes.
std::string instance_name() {
    std::string base = rt::Left(ProgramFileName, std::max(0, rt::Len(ProgramFileName) - 4));
    return base.empty() ? "tolvar99" : rt::LCase(base);
}

bool another_instance_running() {
    if (instance_test()) return instance_test()();
    return services::previous_instance_running(instance_name());
}

// A word to the reader on standard error.
void say(const std::string& text) {
    std::fprintf(stderr, "tolvar99: %s\n", rt::to_utf8(text).c_str());
}

// The same, and in a box when `in_box`.
void tell(const std::string& text, bool in_box) {
    say(text);
    if (in_box) MESSAGE_OK_PLAIN(text, 48, ProgramTitle);
}

// Starts the page pokes (other programs asking for pages) and tells what keeps them, or the
// test for a copy already running, from working as usual: always on standard error, and in a
// box too where another user made their folder first, which the reader can have mended.
void start_pokes_and_tell() {
    std::string why_no_pokes;
    const bool pokes = services::start_page_pokes(instance_name(), open_poked_title, &why_no_pokes);
    const services::RuntimeFolder runtime = services::find_runtime_folder();
    const std::string why = rt::from_utf8(runtime.why);
    if (!runtime.folder) {
        tell("Other programs cannot ask for pages, and a second copy of the program is not refused: " + why +
                 ". Start the program with XDG_RUNTIME_DIR set to a folder of your own.",
             runtime.taken_by_another);
        return;
    }
    if (!why.empty())
        tell("Other programs ask for pages through " + rt::from_utf8(*runtime.folder) + ": " + why + ".",
             runtime.taken_by_another);
    if (!pokes) tell("Other programs cannot ask for pages: " + rt::from_utf8(why_no_pokes) + ".", false);
}

}  // namespace

int32_t display_colour_count() {
    int32_t count = 0;
    // A count that does not fit is not taken, rather than raising an overflow.
    RT_SKIP({
        HDC dc = GetDC(nullptr);
        const int bits = GetDeviceCaps(dc, BITSPIXEL), planes = GetDeviceCaps(dc, PLANES);
        ReleaseDC(nullptr, dc);
        const double colours = std::pow(std::pow(2.0, bits), planes);
        if (colours <= std::numeric_limits<int32_t>::max()) count = static_cast<int32_t>(colours);
    });
    return count == 0 ? 1000 : count;
}

int64_t read_item_table(const std::string& path, rt::Array<int32_t>& table) {
    int32_t entries = table.UBound() - table.LBound() + 1;
    int64_t length = 0;
    std::string bytes = read_file_bytes(path, int64_t(entries) * 4, &length);
    for (size_t k = 0; k + 4 <= bytes.size(); k += 4) {
        auto b = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[k + i])); };
        table(table.LBound() + static_cast<int32_t>(k / 4)) =
            static_cast<int32_t>(b(0) | (b(1) << 8) | (b(2) << 16) | (b(3) << 24));
    }
    return length;
}

void read_first_screen_ahead() {
    // Memory for the first windows of the start: the splash, as designed (it shrinks to its
    // picture within that memory), and one of at most the screen's size.
    auto pixel_bytes = [](float width, float height) {
        return static_cast<size_t>(width / Screen.TwipsPerPixelX) *
               static_cast<size_t>(height / Screen.TwipsPerPixelY) * 4;
    };
    // The smaller first: a larger block asked for earlier would count for it.
    RT_SKIP(gdi::Surface::reserve_memory(pixel_bytes(kSplashWidth, kSplashHeight), 1));
    RT_SKIP(gdi::Surface::reserve_memory(pixel_bytes(Screen.Width, Screen.Height), 1));
    // The program folder as AppPath will hold it once the splash form loads.
    std::string folder = rt::app_path();
    if (rt::Right(folder, 1) == "\\") folder = rt::Left(folder, rt::Len(folder) - 1);
    read_bitmap_ahead(folder + "\\feet.bmp");
    // The pictures of the splash, the article window's atlas bar, the tool bars and the
    // contents screen, once for every load up to the first screen, in the order they are
    // loaded (the last load of each takes the picture itself, the others a copy). At 256
    // colours the bars load files fitted to the palette, which are left to be read then.
    std::vector<std::string> names{"startup.pcx", "atlas.bmp"};
    const bool wide = Screen.Width > 640.0 * Screen.TwipsPerPixelX;
    const char* toolbar = wide ? "8oolbar.bmp" : "toolbar.bmp";
    const char* tools_bar = wide ? "pbar8.bmp" : "pbar.bmp";
    if (gdi::screen_info().bits_per_pixel > 8) {
        for (const char* name : {"indeo.bmp", toolbar, "tbar.bmp", wide ? "pbar8d.bmp" : "pbard.bmp",
                                 tools_bar, tools_bar, "tbar.bmp", "dbar.bmp", toolbar,
                                 wide ? "8oolbard.bmp" : "toolbard.bmp", "tbar.bmp", "dbar.bmp"})
            names.emplace_back(name);
    }
    names.emplace_back("contents.jpg");
    if (gdi::screen_info().bits_per_pixel > 8) names.emplace_back("tbar.bmp");
    for (std::string& name : names) name = folder + "\\" + name;
    qz::read_pictures_ahead(names, 0);
}

void drop_read_ahead() {
    drop_bitmap_read_ahead();
    qz::drop_pictures_read_ahead();
    gdi::Surface::release_reserved_memory();
}

void set_command_line(std::string arguments) {
    arguments_text() = std::move(arguments);
}
const std::string& command_line() {
    return arguments_text();
}
void end_single_instance() {
    services::stop_page_pokes();
    services::end_instance(instance_name());
}

void set_instance_test(InstanceTest test) {
    instance_test() = std::move(test);
}

void open_poked_title(const std::string& title) {
    chapter_form* main_window = forms::form_instance<chapter_form>();
    if (!StartupFinished || !main_window || !main_window->loaded()) {
        // The bars, the toolbar and the first screen are not set up yet: a page opened now
        // would be drawn half laid out and then covered by the first screen.
        if (!title.empty()) HeldPoke = title;
        return;
    }
    // The caption is emptied first so that every poke changes it (an empty caption opens
    // nothing).
    RT_SKIP(main_window->ddemsg.Caption = "");
    RT_SKIP(main_window->ddemsg.Caption = title);
}

bool finish_startup_pokes() {
    StartupFinished = true;
    // A title that waited in the poke service (poked while a start-up window was modal) came
    // after the one held here.
    if (auto newer = services::take_waiting_page_poke()) HeldPoke = *newer;
    std::string held = std::exchange(HeldPoke, std::string());
    if (held.empty()) return false;
    open_poked_title(held);
    return true;
}

CommandSwitches read_command_switches(const std::string& arguments) {
    CommandSwitches s;
    std::string lower = rt::LCase(arguments);
    // The words are sought in the text without the quoted values, which are cut out here.
    std::string words = lower;
    for (const char* name : {"/p=", "/a="}) {
        int32_t p = rt::InStr(lower, name);
        if (p == 0) continue;
        int32_t close = rt::InStr(p + 4, arguments, "\"");
        if (close == 0) continue;  // no closing quote: the switch is not changed
        std::string value = rt::Mid(arguments, p + 4, close - (p + 4));
        (name[1] == 'p' ? s.start_topic : s.project_file) = value;
        for (int32_t i = p + 4; i < close; ++i) words[static_cast<size_t>(i - 1)] = ' ';
    }
    s.debug = rt::InStr(words, "debug") > 0;
    s.noini = rt::InStr(words, "noini") > 0;
    s.noprint = rt::InStr(words, "noprint") > 0;
    return s;
}

startup_form& startup() {
    return forms::form<startup_form>();
}

void startup_form::design() {
    Caption = "";
    BorderStyle = forms::vbFixedSingle;
    ControlBox = false;
    MinButton = false;
    MaxButton = false;
    BackColor = 0x00808080;
    KeyPreview = true;
    Move(0, 0, kSplashWidth, kSplashHeight);
    picbuf1.Move(0, 0, 8970, 6720);
    picbuf1.BorderStyle = 0;
    Timer1.Interval = 1;
    Timer1.Enabled = true;

    Timer1.Tick = [this] { Timer1_Timer(); };
    picbuf1.Click = [this] { PicBuf1_Click(); };
}

void startup_form::Form_Load() {
    const bool first = SplashShown == 0;
    first_load_running_ = first;
    // The start presents the screen first with the splash on it: nothing before is worth a
    // frame of its own.
    std::optional<user::HoldPresents> until_splash;
    if (first) until_splash.emplace();

    shell::set_pointer(forms::vbHourglass);
    RT_SKIP(TwipsPerPixel = rt::Integer(Screen.TwipsPerPixelX.get()));
    RT_SKIP(ScreenWidthPixels = rt::Integer(Screen.Width / TwipsPerPixel));
    RT_SKIP(WindowState = forms::vbNormal);
    if (SplashShown != 1) {
        RT_SKIP(AppPath = forms::App.Path.get());
        if (rt::Right(AppPath, 1) == "\\") AppPath = rt::Left(AppPath, rt::Len(AppPath) - 1);
    }

    if (first) {
        ColorCount = display_colour_count();

        if (ColorCount < 256) {
            forms::MsgBox("To run this program, Windows must be running in at least 256 colours.",
                          forms::vbCritical + forms::vbOKOnly, "Error");
            unload();
            throw rt::EndProgram{0};
        }
        // What is not the reader's in their own folders is named to them when it is met.
        watch_for_files_not_the_readers();
        // A folder for the reader's settings, notes and bookmarks that another user made first
        // (in a shared place, without a home) would give them to that user: nothing is kept
        // there, and the program ends saying why.
        if (const std::string why = rt::windows_dir_refusal(); !why.empty()) {
            const std::string text =
                "Your settings, notes and bookmarks cannot be kept: " + rt::from_utf8(why) +
                ". Start the program with " + rt::windows_dir_refusal_variable() +
                " set to a folder of your own.";
            say(text);
            forms::MsgBox(text, forms::vbCritical + forms::vbOKOnly, "Error");
            unload();
            throw rt::EndProgram{1};
        }
        DialogBitmap = ColorCount == 256 ? "\\dback256.bmp" : "\\dback.bmp";
        ButtonBitmap = ColorCount == 256 ? "\\bback256.bmp" : "\\bback.bmp";
        RT_SKIP(Timer1.Enabled = false);
        user::do_events();

        if (ColorCount == 256) COLOUR_WARNING_AND_PALETTE(picbuf1);
    }

    // The splash picture, and the form sized to it.
    RT_SKIP(picbuf1.ImageFormat = 0);
    RT_SKIP(picbuf1.FileName = AppPath + "\\startup.pcx");
    RT_SKIP(picbuf1.Load());
    RT_SKIP(Width = rt::Integer(TwipsPerPixel * (picbuf1.Xresolution() + 2)));
    RT_SKIP(Height = rt::Integer(TwipsPerPixel * (picbuf1.Yresolution() + 2)));

    // Command-line switches.
    CommandSwitches s = read_command_switches(command_line());
    if (s.debug) DebugSwitch = -1;
    if (s.noini) NoIniSwitch = -1;
    if (s.noprint) NoPrintSwitch = -1;
    if (s.start_topic) StartTopic = *s.start_topic;
    if (s.project_file) PendingProjectFile = *s.project_file;

    // The head of menu.dat; a missing or damaged one is told, and start-up goes on. A line
    // that could not be read is the program's own: its title names the windows and boxes, and
    // its file name (what line 2 holds) the settings and the book's folder on the CD.
    MenuHead head = MenuHead::Read;
    RT_SKIP(head = read_menu_head(ProgramTitle, ProgramFileName));
    if (ProgramTitle.empty()) RT_SKIP(ProgramTitle = forms::App.Title.get());
    if (ProgramFileName.empty()) RT_SKIP(ProgramFileName = forms::App.EXEName.get() + ".exe");
    if (head != MenuHead::Read) report_unusable_file("book file", AppPath + "\\menu.dat");
    // The desktop's window list names the program by its full title.
    if (display::Backend* b = display::current()) b->set_title(ProgramTitle);
    if (rt::Len(ProgramFileName) >= 3)
        HelpFileName = rt::Left(ProgramFileName, rt::Len(ProgramFileName) - 3) + "hlp";

    if (first) {
        int32_t cpu = 0;
        RT_SKIP(cpu = GET_PROCESSOR_TYPE());
        if (cpu == 386)
            MESSAGE_OK_PLAIN(
                "In order to run the video portions of " + ProgramTitle +
                    ", your machine must be using a 486 or higher processor. A Pentium processor is "
                    "recommended. Video may not play properly on this computer.",
                64, ProgramTitle);

        FIND_DATA_DIR();

        if (another_instance_running()) {
            shell::set_pointer(forms::vbDefault);
            MESSAGE_OK_PLAIN(ProgramTitle + " is already running!", 64, ProgramTitle);
            RT_SKIP(rt::Close());
            throw rt::EndProgram{0};
        }
        // Page titles poked by another program open in the main window once it is loaded.
        start_pokes_and_tell();
    }

    RT_SKIP(Left = (Screen.Width - Width) / 2);
    RT_SKIP(Top = (Screen.Height - Height) / 2);
    CloseOnKey = -1;
    shell::set_pointer(forms::vbDefault);

    if (!first) {
        RT_SKIP(Timer1.Enabled = true);
    } else {
        shell::set_pointer(forms::vbHourglass);
        RT_SKIP(picbuf1.Move(0, 0, ScaleWidth, ScaleHeight));
        shell::set_pointer(forms::vbDefault);
        RT_SKIP(Show());
        until_splash.reset();
        Timer1_Timer();
        user::do_events();
        CloseOnKey = 0;
    }
    if (SplashShown == 1) return;

    // The item tables of the search: entries 0 to 30000 of holdp1.inf, then all of holdp2.inf.
    int64_t length = 0;
    TopicInfo.ReDim(0, 30000);
    RT_SKIP(length = read_item_table(AppPath + "\\holdp1.inf", TopicInfo));
    RT_SKIP(read_file_bytes(AppPath + "\\holdp2.inf", 0, &length));
    TopicInfoHigh.ReDim(0, static_cast<int32_t>(length / 4));
    RT_SKIP(read_item_table(AppPath + "\\holdp2.inf", TopicInfoHigh));

    first_load_running_ = false;
    forms::Load(chapter());
    CloseOnKey = 0;
}

void startup_form::Form_Resize() {
    RT_SKIP(picbuf1.Move(0, 0, ScaleWidth, ScaleHeight));
}

// While the first load runs, a click or key on the splash is ignored: closing it then
// would end start-up with no window left.
void startup_form::Form_KeyPress(int16_t&) {
    if (first_load_running_) return;
    if (CloseOnKey == -1) unload();
}

void startup_form::PicBuf1_Click() {
    if (first_load_running_) return;
    unload();
}

void startup_form::Form_Unload(int16_t&) {
    SplashShown = 1;
    first_load_running_ = false;
}

void startup_form::Timer1_Timer() {
    RT_SKIP(Refresh());
    user::do_events();
    RT_SKIP(Timer1.Enabled = false);
}

}  // namespace shell
