#include "shell/settings.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "chrome/chapter_form.h"
#include "chrome/chrome_state.h"
#include "menus/menus_state.h"
#include "platform/forms/screen.h"
#include "platform/gdi/fonts.h"
#include "platform/runtime/error.h"
#include "platform/runtime/files.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/profile.h"
#include "platform/runtime/text.h"
#include "printing/printing_state.h"
#include "projects/project_folders.h"
#include "shell/chapter_table.h"
#include "shell/helpers.h"
#include "shell/placement.h"
#include "shell/pointer.h"
#include "shell/shell_state.h"
#include "textengine/textengine_state.h"
#include "usertools/usertools_state.h"
#include "viewer/viewer_state.h"
#include "windows/textarea.h"

namespace shell {

namespace {

FaceProbe& face_probe() {
    static FaceProbe probe = gdi::font_exists;
    return probe;
}

std::string path_in(const std::string& windows_folder) {
    std::string base;
    RT_SKIP(base = rt::Left(ProgramFileName, rt::Len(ProgramFileName) - 4));
    return windows_folder + "\\" + base + ".ini";
}

// A number of the settings file. The file is written with "." whatever the user's
// number format; a file from a system that wrote "," as its decimal separator is still
// read when the text holds no ".". "&H" and "&O" numbers read as the run time reads them
// ("&HFF" is 255). Nothing when the text is not a number.
std::optional<double> setting_number(std::string_view text) {
    std::string t = rt::Trim(text);
    if (t.size() > 1 && t[0] == '&') {
        double v = 0;
        if (!RT_SKIP(v = rt::CDbl(t))) return std::nullopt;
        return v;
    }
    if (t.find('.') == std::string::npos) {
        size_t comma = t.find(',');
        if (comma != std::string::npos && t.find(',', comma + 1) == std::string::npos) t[comma] = '.';
    }
    if (!t.empty() && t[0] == '+') {
        t.erase(0, 1);
        if (!t.empty() && (t[0] == '+' || t[0] == '-')) return std::nullopt;
    }
    if (t.empty()) return std::nullopt;
    double v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::general);
    if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Stores a number into a 16- or 32-bit variable, rounded half to even; a text that is
// not a number, or does not fit, leaves the variable as it was.
template <class T>
void store_whole(rt::Checked<T>& var, std::string_view text) {
    auto v = setting_number(text);
    if (!v) return;
    RT_SKIP(var = rt::Checked<T>(*v));
}

// The shortest decimal text of a number, "." as separator, at most `decimals` places.
std::string decimal_text(double x, int decimals) {
    double scale = std::pow(10.0, decimals);
    double r = std::round(x * scale) / scale;
    if (r == 0) r = 0;  // no "-0"
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, r, std::chars_format::fixed, decimals);
    std::string s(buf, res.ptr);
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    return s;
}

// A value as one line of the file: a line break would start a line of its own.
// The lines of a settings file that the writer does not produce, by section in the order
// they stand: keys of other programs, of later versions or added by hand, and whole other
// sections. Lines before the first section are kept under the name "".
struct KeptLines {
    std::vector<std::pair<std::string, std::vector<std::string>>> sections;
    std::vector<std::string>& of(const std::string& section) {
        for (auto& [name, lines] : sections)
            if (rt::LCase(name) == rt::LCase(section)) return lines;
        sections.emplace_back(section, std::vector<std::string>{});
        return sections.back().second;
    }
};

// Reads the old file; `owned(section, key)` says whether the writer produces a key.
template <class Owned>
KeptLines lines_not_owned(const std::string& path, Owned owned) {
    KeptLines kept;
    int32_t f = 0;
    if (!RT_SKIP(f = rt::FreeFile()) || !RT_SKIP(rt::Open(path, rt::OpenMode::Input, f))) return kept;
    std::string section;
    RT_SKIP({
        std::string line;
        while (!rt::Eof(f)) {
            rt::LineInput(f, line);
            std::string trimmed = rt::Trim(line);
            if (trimmed.empty()) continue;
            if (trimmed.front() == '[' && trimmed.back() == ']') {
                section = trimmed.substr(1, trimmed.size() - 2);
                kept.of(section);
                continue;
            }
            size_t eq = trimmed.find('=');
            std::string key = rt::Trim(eq == std::string::npos ? trimmed : trimmed.substr(0, eq));
            if (!owned(section, key)) kept.of(section).push_back(line);
        }
    });
    RT_SKIP(rt::Close(f));
    return kept;
}

std::string line_value(std::string v) {
    for (char& c : v)
        if (c == '\r' || c == '\n') c = ' ';
    return v;
}

}  // namespace

std::string settings_path() {
    return path_in(GET_WINDOWS_FOLDER());
}

std::string read_setting(std::string_view key) {
    return read_setting(ProgramTitle, key);
}

void store_setting(rt::Integer& variable, std::string_view text) {
    store_whole(variable, text);
}

std::string read_setting(std::string_view section, std::string_view key) {
    std::string value;
    RT_SKIP(value = rt::profile_string(section, key, "", settings_path(), 128));
    return value;
}

void set_face_probe(FaceProbe probe) {
    face_probe() = probe ? std::move(probe) : FaceProbe(gdi::font_exists);
}

}  // namespace shell

void LOAD_SETTINGS() {
    // 1.
    shell::set_pointer(forms::vbHourglass);
    BackgroundSound = 10;
    WindowsDir = GET_WINDOWS_FOLDER() + "\\";
    // What a write killed in an earlier run left beside the user's files, projects and tours
    // (the book's and the reader's own) goes; beside the book's own files too when the
    // authoring kit edits them.
    rt::remove_ended_writers_temporaries(WindowsDir);
    for (const char* kind : {"projects", "tours"})
        for (const std::string& folder : projects::listed_folders(kind))
            rt::remove_ended_writers_temporaries(folder);
    // 2. Contents hot-spot frames and the main window's place.
    RT_SKIP(PLACE_MAIN_WINDOW());

    // 3-4. The settings chain; an empty value of a chained key (or no file) sends every
    // setting to its default.
    const std::string path = shell::settings_path();
    bool defaults = true;
    bool exists = true;
    RT_SKIP(exists = FILE_EXISTS(path));  // a listing that fails counts as no file
    if (exists) {
        auto read = [&](std::string_view key) {
            std::string v;
            RT_SKIP(v = rt::profile_string(ProgramTitle, key, "", path, 128));
            return v;
        };
        defaults = [&] {
            std::string v;
            if ((v = read("SOUND_ON")).empty()) return true;
            shell::store_whole(SoundOn, v);
            if ((v = read("FONT_USED")).empty()) return true;
            TextFontName = v;
            if ((v = read("POPUPCOL")).empty()) return true;
            shell::store_whole(PopupColor, v);
            if ((v = read("JUMPCOL")).empty()) return true;
            shell::store_whole(JumpColor, v);
            if ((v = read("SMALLPICS")).empty()) return true;
            shell::store_whole(SmallPictures, v);
            if (!(v = read("BSOUND")).empty()) shell::store_whole(BackgroundSound, v);
            if (!(v = read("lastpage")).empty()) {
                RT_SKIP(VisitedPages(VisitedCount) = v);
                RT_SKIP(BackPages(BackIndex) = v);
                RT_SKIP(VisitedCount += 1);
                RT_SKIP(BackIndex += 1);
            }
            if ((v = read("HEADCOL")).empty()) return true;
            shell::store_whole(HeadingColor, v);
            if ((v = read("FONT_SIZE")).empty()) return true;
            if (auto size = shell::setting_number(v)) TextFontSize = *size;
            if ((v = read("FONT_COLOR")).empty()) return true;
            shell::store_whole(TextColor, v);
            if ((v = read("BACK_COLOR")).empty()) return true;
            shell::store_whole(TextBackColor, v);
            if ((v = read("PRINTER_FONT")).empty()) return true;
            PrinterFontName = v;
            if ((v = read("PIC_DIR")).empty()) return true;
            PictureDir = v;
            if ((v = read("MOVIE")).empty()) return true;
            shell::store_whole(MovieOn, v);
            if ((v = read("VIDSPEED")).empty()) return true;
            shell::store_whole(VideoSpeed, v);
            return false;
        }();
    }

    // The outside services of the menus, read whatever the chain gave; an empty or missing
    // key keeps the built-in value.
    if (exists) {
        for (auto [name, variable] : {std::pair<const char*, std::string*>{"WEBADDR", &WebServiceAddress},
                                      {"UPDUSER", &UpdateUserName},
                                      {"UPDPASS", &UpdatePassword},
                                      {"WEBPASS", &WebServicePassword}}) {
            const char* key = name;  // a plain name: lambdas capture no structured binding
            std::string v;
            RT_SKIP(v = rt::profile_string(ProgramTitle, key, "", path, 128));
            if (!v.empty()) *variable = v;
        }
    }

    // 5. Defaults.
    if (defaults) {
        SoundOn = 1;
        MovieOn = 0;
        BackgroundSound = 10;
        StepDuration = 2000;
        SmallPictures = -1;
        PrinterFontName = "Times New Roman";
        DefaultsApplied = 1;
    }
    // 6.
    if (SoundOn != 0 && SoundOn != 1) SoundOn = 1;

    if (defaults) {
        // 7. The font probe on the main window's own font.
        TextFontSize = 12.75;
        bool verdana = false;
        RT_SKIP({
            if (!shell::face_probe()("Verdana")) rt::raise(rt::errnum::InvalidCall);
            chapter().FontName = "Verdana";
            verdana = true;
        });
        if (!verdana) {
            TextFontName = "Times New Roman";
            RT_SKIP(textarea().Picture1.FontName = "Times New Roman");
            RT_SKIP(textarea().Picture1.FontSize = 12.75f);
        } else {
            TextFontName = "Verdana";
            RT_SKIP(textarea().Picture1.FontName = "Verdana");
            RT_SKIP(textarea().Picture1.FontSize = 11.5f);
            TextFontSize = 11.5;
        }
        TextBackColor = 16777215;
        TextColor = 0;
        HeadingColor = 8388608;
        PopupColor = 32768;
        JumpColor = 32768;
        VideoSpeed = 1000;
    } else {
        // 8.
        if (TextFontSize < 6 || TextFontSize > 48) TextFontSize = 12.75;
        RT_SKIP(textarea().Picture1.FontName = TextFontName);
        RT_SKIP(textarea().Picture1.FontSize = static_cast<float>(TextFontSize));
        RT_SKIP(textarea().Picture1.BackColor = static_cast<COLORREF>(int32_t(TextBackColor)));
        RT_SKIP(textarea().Picture1.ForeColor = static_cast<COLORREF>(int32_t(TextColor)));
    }

    // 9. The media folders always follow the data folder.
    PictureDir = DataDir + "\\pics\\";
    MovieDir = DataDir + "\\movies\\";
    SoundDir = DataDir + "\\sounds\\";
    if (ColorCount > 256) RT_SKIP(chapter().BackColor = static_cast<COLORREF>(255 + 209 * 256 + 158 * 65536));
    LOAD_CHAPTER_TABLE();
    CurrentChapter = -1;
    RT_SKIP(TextViewState.BaseFontSize = textarea().Picture1.FontSize);
    if (VideoSpeed < 100) VideoSpeed = 1000;
}

bool SAVE_SETTINGS() {
    if (NoIniSwitch == -1) return false;
    const bool written = shell::write_settings(shell::settings_path());
    shell::set_pointer(forms::vbHourglass);
    return written;
}

bool shell::write_settings(const std::string& target) {
    const std::string path = settings_path();

    // The custom colours of [CPREFS] are carried over from the old file.
    std::string colors[16];
    for (int i = 0; i < 16; ++i)
        RT_SKIP(colors[i] = rt::profile_string("cprefs", "COLOR" + std::to_string(i), "", path, 128));

    std::string program_path = AppPath + "\\" + ProgramFileName;
    std::string short_path;
    {
        std::string buffer(128, '\0');
        uint32_t n = GetShortPathNameA(program_path.c_str(), buffer.data(), 128);
        short_path = (n > 0 && n < 128) ? buffer.substr(0, n) : program_path;
    }
    // The places of the main window and the article window, and the article font.
    double main_left = 0, main_top = 0, main_width = 0, main_height = 0, text_width = 0, text_height = 0;
    std::string font_name;
    double font_size = 0;
    bool font_bold = false, font_italic = false;
    RT_SKIP({
        chapter_form& c = chapter();
        main_left = c.Left;
        main_top = c.Top;
        main_width = c.Width;
        main_height = c.Height;
    });
    RT_SKIP({
        textarea_form& t = textarea();
        text_width = t.Width;
        text_height = t.Height;
        font_name = t.Picture1.FontName;
        font_size = t.Picture1.FontSize;
        font_bold = t.Picture1.FontBold;
        font_italic = t.Picture1.FontItalic;
    });
    std::string screen;
    RT_SKIP(screen =
                shell::decimal_text(forms::Screen.Width, 0) + shell::decimal_text(forms::Screen.Height, 0));
    auto n = [](auto v) { return std::to_string(static_cast<int64_t>(v)); };
    // Twips as the shortest decimal text: a fraction only when the value has one.
    auto twips = [](double v) { return shell::decimal_text(v, 4); };

    std::vector<std::pair<std::string, std::string>> lines = {
        {"path", program_path},
        {"path16", short_path},
        {"SOUND_ON", n(SoundOn)},
        {"MAIN_POS",
         twips(main_left) + "," + twips(main_top) + "," + twips(main_width) + "," + twips(main_height)},
        {"TEXT_POS", twips(text_width) + "," + twips(text_height)},
        {"FONT_USED", font_name},
        {"FONT_SIZE", shell::decimal_text(font_size, 4)},
        {"FONT_BOLD", font_bold ? "True" : "False"},
        {"FONT_ITALIC", font_italic ? "True" : "False"},
        {"FONT_COLOR", n(TextColor)},
        {"BACK_COLOR", n(TextBackColor)},
        {"PRINTER_FONT", PrinterFontName},
        {"SOUND_DIR", SoundDir},
        {"MOVIE_DIR", MovieDir},
        {"PIC_DIR", PictureDir},
        {"RES", screen},
        {"ADUAT", "0"},
        {"HEADCOL", n(HeadingColor)},
        {"MOVIE", n(MovieOn)},
        {"POPUPCOL", n(PopupColor)},
        {"JUMPCOL", n(JumpColor)},
        {"BSOUND", n(BackgroundSound)},
        {"SMALLPICS", n(SmallPictures)},
        {"ALLSOUND", ""},
        {"ALLSOUND2", ""},
        {"SHS", "1"},
        {"aduh", n(DefaultsApplied)},
        {"poht", n(PrintHighlightedOnly)},
        {"vidspeed", n(VideoSpeed)},
        {"success", n(ContentsIdleTick)},
        {"NOWARN", n(NoColorWarning)},
        {"WEBADDR", WebServiceAddress},
        {"UPDUSER", UpdateUserName},
    };
    if (BackIndex > 1) {
        std::string last;
        if (RT_SKIP(last = BackPages(BackIndex - 1))) lines.emplace_back("lastpage", last);
    }

    // What the writer does not produce stays: keys and sections of other programs, of later
    // versions or added by hand.
    auto owned = [&lines](const std::string& section, const std::string& key) {
        const std::string k = rt::LCase(key);
        if (rt::LCase(section) == rt::LCase(ProgramTitle)) {
            if (k == "lastpage") return true;
            for (const auto& line : lines)
                if (rt::LCase(line.first) == k) return true;
            return false;
        }
        if (rt::LCase(section) == "cprefs")
            for (int i = 0; i < 16; ++i)
                if (k == "color" + std::to_string(i)) return true;
        return false;
    };
    shell::KeptLines kept = shell::lines_not_owned(path, owned);

    // The file is written whole; one that cannot be created leaves the old one as it was.
    int32_t f = 0;
    if (!RT_SKIP(f = rt::FreeFile()) || !RT_SKIP(rt::Open(target, rt::OpenMode::Output, f))) return false;
    bool written = true;
    auto print = [&](const std::string& line) { written = RT_SKIP(rt::Print(f, {line})) && written; };
    auto print_kept = [&](const std::string& section) {
        for (const std::string& line : kept.of(section)) print(line);
    };
    print_kept("");
    print("[" + ProgramTitle + "]");
    for (const auto& line : lines) print(line.first + "=" + shell::line_value(line.second));
    print_kept(ProgramTitle);
    print("[CPREFS]");
    for (int i = 0; i < 16; ++i)
        if (!colors[i].empty())
            print("COLOR" + std::to_string(i) + "=\"" + shell::line_value(colors[i]) + "\"");
    print_kept("CPREFS");
    for (const auto& [name, section_lines] : kept.sections) {
        if (name.empty() || rt::LCase(name) == rt::LCase(ProgramTitle) || rt::LCase(name) == "cprefs")
            continue;
        print("[" + name + "]");
        for (const std::string& line : section_lines) print(line);
    }
    // The closing renames the new file over the old; a write that failed leaves the old one.
    return RT_SKIP(rt::Close(f)) && written;
}
