#include "shell/settings.h"

#include "chrome/chapter_form.h"
#include "windows/textarea.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <tuple>

#include "platform/runtime/numbers.h"
#include "shell/helpers.h"
#include "shell/shell_state.h"
#include "shell/tests/shell_fixture.h"
#include "viewer/viewer_state.h"

namespace {

using shell_test::read_file;
using shell_test::ShellFixture;
namespace fs = std::filesystem;
using shell_test::write_file;

// A settings file as the program writes it, with the chain's keys; `changes` replace
// values ("" writes "KEY=") or, with the value "<drop>", leave the line out.
std::string settings_file(const std::map<std::string, std::string>& changes = {}) {
    std::vector<std::pair<std::string, std::string>> keys = {
        {"SOUND_ON", "0"},
        {"FONT_USED", "Arial"},
        {"POPUPCOL", "255"},
        {"JUMPCOL", "65280"},
        {"SMALLPICS", "0"},
        {"BSOUND", "0"},
        {"HEADCOL", "16711680"},
        {"FONT_SIZE", "14.25"},
        {"FONT_COLOR", "128"},
        {"BACK_COLOR", "12632256"},
        {"PRINTER_FONT", "Arial"},
        {"PIC_DIR", "X:\\elsewhere\\pics\\"},
        {"MOVIE", "1"},
        {"VIDSPEED", "1500"},
    };
    std::string s = "[Tolvar Encyclopedia 99]\r\n";
    for (auto [k, v] : keys) {
        if (auto it = changes.find(k); it != changes.end()) v = it->second;
        if (v != "<drop>") s += k + "=" + v + "\r\n";
    }
    for (const auto& [k, v] : changes)
        if (k == "lastpage") s += k + "=" + v + "\r\n";
    return s;
}

class Settings : public ShellFixture {
  protected:
    bool verdana = true;
    void SetUp() override {
        ShellFixture::SetUp();
        install_probe();
    }
    void install_probe() {
        shell::set_face_probe([this](const std::string& face) { return face == "Verdana" && verdana; });
    }
    void load(const std::string& file) {
        write_file(ini(), file);
        install_probe();
        load_settings();
    }
    // chapter.LOAD_SETTINGS as the program runs it: the main window's load runs it; a main
    // window already loaded runs it again.
    void load_settings() {
        if (chapter_form* f = forms::form_instance<chapter_form>(); f && f->loaded())
            LOAD_SETTINGS();
        else
            chapter();
    }
    void expect_defaults(const char* what) {
        EXPECT_EQ(SoundOn, 1) << what;
        EXPECT_EQ(MovieOn, 0) << what;
        EXPECT_EQ(BackgroundSound, 10) << what;
        EXPECT_EQ(SmallPictures, -1) << what;
        EXPECT_EQ(StepDuration, 2000) << what;
        EXPECT_EQ(VideoSpeed, 1000) << what;
        EXPECT_EQ(TextColor, 0) << what;
        EXPECT_EQ(TextBackColor, 16777215) << what;
        EXPECT_EQ(HeadingColor, 8388608) << what;
        EXPECT_EQ(PopupColor, 32768) << what;
        EXPECT_EQ(JumpColor, 32768) << what;
        EXPECT_EQ(PrinterFontName, "Times New Roman") << what;
        EXPECT_EQ(DefaultsApplied, 1) << what;
    }
};

TEST_F(Settings, NoFileRunsOnTheDefaultsWithTheFontProbe) {
    for (bool has_verdana : {true, false}) {
        reset_shell_state();
        verdana = has_verdana;
        install_probe();
        load_settings();
        expect_defaults("no file");
        EXPECT_EQ(TextFontName, has_verdana ? "Verdana" : "Times New Roman");
        EXPECT_EQ(TextFontSize, has_verdana ? 11.5 : 12.75);
        EXPECT_EQ(textarea().Picture1.FontName.get(), TextFontName);
        EXPECT_EQ(textarea().Picture1.FontSize.get(), float(TextFontSize));
        EXPECT_EQ(TextViewState.BaseFontSize, TextFontSize);
        if (has_verdana) {
            EXPECT_EQ(chapter().FontName.get(), "Verdana");
        }
    }
}

TEST_F(Settings, AFullFileIsReadIntoTheVariables) {
    load(settings_file());
    EXPECT_EQ(DefaultsApplied, 0);
    EXPECT_EQ(SoundOn, 0);
    EXPECT_EQ(TextFontName, "Arial");
    EXPECT_EQ(PopupColor, 255);
    EXPECT_EQ(JumpColor, 65280);
    EXPECT_EQ(SmallPictures, 0);
    EXPECT_EQ(BackgroundSound, 0);
    EXPECT_EQ(HeadingColor, 16711680);
    EXPECT_EQ(TextFontSize, 14.25);
    EXPECT_EQ(TextColor, 128);
    EXPECT_EQ(TextBackColor, 12632256);
    EXPECT_EQ(PrinterFontName, "Arial");
    EXPECT_EQ(MovieOn, 1);
    EXPECT_EQ(VideoSpeed, 1500);
    EXPECT_EQ(StepDuration, 0);  // only the defaults set it
    // The media folders always follow the data folder, whatever PIC_DIR held.
    EXPECT_EQ(PictureDir, DataDir + "\\pics\\");
    EXPECT_EQ(MovieDir, DataDir + "\\movies\\");
    EXPECT_EQ(SoundDir, DataDir + "\\sounds\\");
    EXPECT_EQ(WindowsDir, GET_WINDOWS_FOLDER() + "\\");
    EXPECT_EQ(CurrentChapter, -1);
    EXPECT_EQ(ChapterCount, 35);  // the chapter table is loaded
    EXPECT_EQ(textarea().Picture1.FontName.get(), "Arial");
    EXPECT_EQ(textarea().Picture1.FontSize.get(), 14.25f);
    EXPECT_EQ(textarea().Picture1.ForeColor.get(), COLORREF(128));
    EXPECT_EQ(textarea().Picture1.BackColor.get(), COLORREF(12632256));
}

TEST_F(Settings, AnEmptyChainedValueSendsEverySettingToItsDefault) {
    struct Case {
        const char* key;
        const char* value;
        bool defaults;
    };
    const Case cases[] = {
        {"HEADCOL", "", true},       {"SOUND_ON", "", true},    {"VIDSPEED", "", true},
        {"PIC_DIR", "<drop>", true}, {"FONT_USED", "  ", true}, {"BSOUND", "", false},
        {"BSOUND", "<drop>", false}, {"lastpage", "", false},
    };
    for (const auto& c : cases) {
        reset_shell_state();
        load(settings_file({{c.key, c.value}}));
        if (c.defaults) {
            expect_defaults(c.key);
            EXPECT_EQ(TextFontName, "Verdana") << c.key;
        } else {
            EXPECT_EQ(DefaultsApplied, 0) << c.key;
            EXPECT_EQ(TextFontName, "Arial") << c.key;
            EXPECT_EQ(PopupColor, 255) << c.key;
        }
    }
    // An empty or missing BSOUND keeps 10 and the chain goes on.
    reset_shell_state();
    load(settings_file({{"BSOUND", ""}}));
    EXPECT_EQ(BackgroundSound, 10);
    EXPECT_EQ(VideoSpeed, 1500);
}

TEST_F(Settings, ValuesAreCheckedAndRangedAsTheChainReadsThem) {
    struct Case {
        const char* key;
        const char* value;
        double expected;
        double (*read)();
    };
    auto sound = [] { return double(SoundOn); };
    auto size = [] { return TextFontSize; };
    auto speed = [] { return double(VideoSpeed); };
    auto small = [] { return double(SmallPictures); };
    auto color = [] { return double(TextColor); };
    auto heading = [] { return double(HeadingColor); };
    const Case cases[] = {
        {"SOUND_ON", "5", 1, sound},
        {"SOUND_ON", "0", 0, sound},
        {"SOUND_ON", "yes", 0, sound},
        {"SOUND_ON", "1", 1, sound},
        {"SOUND_ON", "0.5", 0, sound},
        {"SOUND_ON", "1.5", 1, sound},
        {"SOUND_ON", "99999", 0, sound},
        {"FONT_SIZE", "6", 6, size},
        {"FONT_SIZE", "48", 48, size},
        {"FONT_SIZE", "5.9", 12.75, size},
        {"FONT_SIZE", "48.5", 12.75, size},
        {"FONT_SIZE", "abc", 12.75, size},
        {"FONT_SIZE", "10,5", 10.5, size},
        {"FONT_SIZE", "nan", 12.75, size},
        {"FONT_SIZE", "1e1", 10, size},
        {"VIDSPEED", "99", 1000, speed},
        {"VIDSPEED", "100", 100, speed},
        {"VIDSPEED", "5000", 5000, speed},
        {"VIDSPEED", "-3", 1000, speed},
        {"SMALLPICS", "-1", -1, small},
        {"SMALLPICS", "70000", 0, small},
        {"FONT_COLOR", "\"255\"", 255, color},
        {"FONT_COLOR", " 12 ", 12, color},
        {"FONT_COLOR", "red", 0, color},
        {"FONT_COLOR", "99999999999", 0, color},
        {"HEADCOL", "&HFF", 255, heading},
        {"HEADCOL", "&hff", 255, heading},
        {"HEADCOL", " &H800000 ", 8388608, heading},
        {"HEADCOL", "&HFFFF", -1, heading},  // four hex digits make a 16-bit number
        {"HEADCOL", "&O17", 15, heading},
        {"HEADCOL", "&H", 0, heading},
        {"HEADCOL", "&HFG", 0, heading},
    };
    for (const auto& c : cases) {
        reset_shell_state();
        load(settings_file({{c.key, c.value}}));
        EXPECT_EQ(c.read(), c.expected) << c.key << "=" << c.value;
        EXPECT_EQ(DefaultsApplied, 0) << c.key << "=" << c.value;
    }
}

TEST_F(Settings, LastPageJoinsTheHistory) {
    load(settings_file({{"lastpage", "Saturn"}}));
    EXPECT_EQ(VisitedPages(0), "Saturn");
    EXPECT_EQ(BackPages(0), "Saturn");
    EXPECT_EQ(VisitedCount, 1);
    EXPECT_EQ(BackIndex, 1);
}

TEST_F(Settings, RoundTripKeepsEverySetting) {
    load(settings_file({{"lastpage", "Saturn"}}));
    BackPages(1) = "Mars";
    BackIndex = 2;
    NoColorWarning = -1;
    EXPECT_TRUE(SAVE_SETTINGS());
    std::string written = read_file(ini());
    EXPECT_EQ(written.rfind("[Tolvar Encyclopedia 99]\r\npath=", 0), 0u) << written;
    EXPECT_NE(written.find("\r\nFONT_SIZE=14.25\r\n"), std::string::npos);
    EXPECT_NE(written.find("\r\nlastpage=Mars\r\n"), std::string::npos);
    EXPECT_NE(written.find("\r\nALLSOUND=\r\n"), std::string::npos);
    EXPECT_NE(written.find("\r\nFONT_BOLD=False\r\n"), std::string::npos);
    EXPECT_NE(written.find("\r\nNOWARN=-1\r\n"), std::string::npos);
    EXPECT_NE(written.find("\r\naduh=0\r\n"), std::string::npos);
    EXPECT_EQ(written.substr(written.size() - 10), "[CPREFS]\r\n");

    auto before =
        std::make_tuple(int(SoundOn), TextFontName, int(PopupColor), int(JumpColor), int(SmallPictures),
                        int(BackgroundSound), int(HeadingColor), TextFontSize, int(TextColor),
                        int(TextBackColor), PrinterFontName, int(MovieOn), int(VideoSpeed));
    reset_shell_state();
    load_settings();
    auto after =
        std::make_tuple(int(SoundOn), TextFontName, int(PopupColor), int(JumpColor), int(SmallPictures),
                        int(BackgroundSound), int(HeadingColor), TextFontSize, int(TextColor),
                        int(TextBackColor), PrinterFontName, int(MovieOn), int(VideoSpeed));
    EXPECT_EQ(before, after);
    EXPECT_EQ(BackPages(0), "Mars");
    EXPECT_EQ(shell::read_setting("nowarn"), "-1");
}

TEST_F(Settings, FirstRunWritesAduhAndOnlyAShownLastPage) {
    load_settings();  // no file: defaults
    BackPages(0) = "Mars";
    BackIndex = 1;  // one page shown
    SAVE_SETTINGS();
    EXPECT_EQ(shell::read_setting("aduh"), "1");
    EXPECT_EQ(shell::read_setting("lastpage"), "");
    // The file's own line: the settings reader takes 128 characters of a value, and the data
    // folder may lie deeper than that.
    EXPECT_NE(read_file(ini()).find("\r\nMOVIE_DIR=" + DataDir + "\\movies\\\r\n"), std::string::npos)
        << read_file(ini());
}

TEST_F(Settings, FileIsTheSameInEveryLocale) {
    load(settings_file({{"FONT_SIZE", "12.75"}}));
    SAVE_SETTINGS();
    std::string dot = read_file(ini());
    for (char sep : {',', '.'}) {
        rt::set_decimal_separator(sep);
        rt::set_thousands_separator(sep == ',' ? '.' : ',');
        reset_shell_state();
        load_settings();
        EXPECT_EQ(TextFontSize, 12.75) << sep;
        SAVE_SETTINGS();
        EXPECT_EQ(read_file(ini()), dot) << sep;
    }
    rt::set_decimal_separator('.');
    rt::set_thousands_separator(',');
    EXPECT_NE(dot.find("\r\nFONT_SIZE=12.75\r\n"), std::string::npos);
}

TEST_F(Settings, WindowPlacesAreWrittenAsTheShortestTwipsText) {
    struct Case {
        float main[4], text[2];
        const char* main_pos;
        const char* text_pos;
    } cases[] = {
        {{1680, 1260, 12000, 9000}, {4500, 6000}, "1680,1260,12000,9000", "4500,6000"},
        // A window centred on a screen an odd number of pixels wider lies at half a twip.
        {{1672.5, -7.5, 12000, 9000}, {4500.25, 6000}, "1672.5,-7.5,12000,9000", "4500.25,6000"},
    };
    for (const Case& c : cases) {
        chapter().Move(c.main[0], c.main[1], c.main[2], c.main[3]);
        textarea().Move(0, 0, c.text[0], c.text[1]);
        SAVE_SETTINGS();
        EXPECT_EQ(shell::read_setting("MAIN_POS"), c.main_pos);
        EXPECT_EQ(shell::read_setting("TEXT_POS"), c.text_pos);
    }
}

TEST_F(Settings, ReportedFontSizeIsRecordedAndWritten) {
    // The article picture's font size is what the text engine and the file take, whatever
    // size was asked for.
    load(settings_file());
    EXPECT_EQ(TextViewState.BaseFontSize, textarea().Picture1.FontSize.get());
    textarea().Picture1.FontSize = 14.4f;
    SAVE_SETTINGS();
    EXPECT_EQ(shell::read_setting("FONT_SIZE"), "14.4");
}

TEST_F(Settings, CustomColoursAreCarriedOver) {
    load(settings_file() + "[CPREFS]\r\nCOLOR3=123\r\nCOLOR7=\r\nOTHER=5\r\n[Extra]\r\nkey=1\r\n");
    SAVE_SETTINGS();
    std::string written = read_file(ini());
    size_t at = written.find("[CPREFS]\r\n");
    ASSERT_NE(at, std::string::npos);
    // The colours the writer owns are written again; what it does not own stays.
    EXPECT_EQ(written.substr(at), "[CPREFS]\r\nCOLOR3=\"123\"\r\nOTHER=5\r\n[Extra]\r\nkey=1\r\n");
}

TEST_F(Settings, KeysAndSectionsTheWriterDoesNotOwnSurvive) {
    // A key of a later version or added by hand in the program's section, another program's
    // section, and a key the writer owns written in other letter case (rewritten once).
    load("[Other Program]\r\nwindow=1,2\r\n" + settings_file({{"SOUND_ON", "0"}}) +
         "MyKey=hand added\r\nsound_on=1\r\n" + "[Later]\r\nfeature=on\r\n");
    for (int round = 0; round < 2; ++round) {
        SAVE_SETTINGS();
        std::string written = read_file(ini());
        EXPECT_EQ(shell::read_setting("MyKey"), "hand added") << round;
        EXPECT_EQ(shell::read_setting("Other Program", "window"), "1,2") << round;
        EXPECT_EQ(shell::read_setting("Later", "feature"), "on") << round;
        EXPECT_EQ(written.find("sound_on"), std::string::npos) << round;
        size_t first = written.find("SOUND_ON=");
        ASSERT_NE(first, std::string::npos);
        EXPECT_EQ(written.find("SOUND_ON=", first + 1), std::string::npos) << round;
        EXPECT_EQ(written.find("[" + ProgramTitle + "]"), written.rfind("[" + ProgramTitle + "]")) << round;
    }
    // Read back, the program's own keys are as written.
    reset_shell_state();
    load_settings();
    EXPECT_EQ(DefaultsApplied, 0);
}

TEST_F(Settings, NoIniLeavesTheFileExactlyAsItWas) {
    NoIniSwitch = -1;
    EXPECT_FALSE(SAVE_SETTINGS());
    EXPECT_FALSE(fs::exists(ini()));
    write_file(ini(), "odd\r\ncontent");
    EXPECT_FALSE(SAVE_SETTINGS());
    EXPECT_EQ(read_file(ini()), "odd\r\ncontent");
}

TEST_F(Settings, SettingsPathThatCannotBeWrittenIsLeftAlone) {
    fs::create_directories(ini());  // a folder where the file should be
    EXPECT_FALSE(SAVE_SETTINGS());
    EXPECT_TRUE(fs::is_directory(ini()));
    EXPECT_TRUE(fs::is_empty(ini()));
}

TEST_F(Settings, UnwritableWindowsFolderKeepsTheOldFileWithoutAMessage) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    write_file(ini(), settings_file());
    std::string old = read_file(ini());
    fs::permissions(windows, fs::perms::owner_read | fs::perms::owner_exec);
    SoundOn = 1;
    EXPECT_FALSE(SAVE_SETTINGS());
    fs::permissions(windows, fs::perms::owner_all);
    EXPECT_EQ(read_file(ini()), old);
}

TEST_F(Settings, GarbageFilesNeverLoseTheChainOrCrash) {
    const std::string garbage[] = {
        std::string("\0\0\0\xff\xfe", 5),
        "[Tolvar Encyclopedia 99\r\nSOUND_ON=1",
        "SOUND_ON=1\r\nFONT_USED=Arial",
        "[Tolvar Encyclopedia 99]\r\nSOUND_ON=" + std::string(5000, '7') + "\r\n",
        "[tolvar encyclopedia 99]\r\nsound_on = 0 \r\n",
    };
    for (const auto& g : garbage) {
        reset_shell_state();
        load(g);
        EXPECT_TRUE(SoundOn == 0 || SoundOn == 1);
        EXPECT_EQ(PictureDir, DataDir + "\\pics\\");
    }
}

}  // namespace
