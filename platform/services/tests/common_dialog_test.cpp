#include "platform/services/common_dialog.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/runtime/fs.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/user_folders.h"
#include "platform/services/printer_service.h"
#include "platform/services/tests/test_support.h"
#include "platform/services/tests/ui_fixture.h"

namespace services {
namespace {

using testing::EnvGuard;
using testing::TempDir;

class CommonDialogTest : public testing::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        install_printer_service();
        std::filesystem::create_directories(dir_ / "projects/tours");
        for (const char* name : {"projects/Solar.KVQ", "projects/music.kvq", "projects/notes.txt"})
            testing::write_file(dir_ / name, "x");
    }
    std::string projects() const { return dir_ / "projects"; }
    static std::vector<std::string> items(const forms::ListBox& list) {
        std::vector<std::string> out;
        for (int32_t i = 0; i < list.count(); ++i) out.push_back(list.item(i));
        return out;
    }
    static void press(forms::CommandButton& b) { b.Value = true; }

    TempDir dir_;
    EnvGuard path_{"PATH", dir_.path() + ":/usr/bin:/bin"};
    CommonDialog dlg_{nullptr, "CMDialog1"};
};

TEST_F(CommonDialogTest, OpenListsTheFilteredFilesAndFoldersAndReturnsThePath) {
    dlg_.DialogTitle = "Open Project File";
    dlg_.Filter = "Project Files (*.KVQ)|*.KVQ";
    dlg_.FileName = "*.KVQ";
    dlg_.InitDir = projects();
    dlg_.Flags = cdlOFNHideReadOnly;
    on_dialog<FileDialogForm>("FileDialog", [&](FileDialogForm& d) {
        EXPECT_EQ(d.Caption.get(), "Open Project File");
        EXPECT_EQ(items(d.Files), (std::vector<std::string>{"music.kvq", "Solar.KVQ"}));
        EXPECT_EQ(items(d.Folders), (std::vector<std::string>{"..", "tours"}));
        EXPECT_EQ(d.FileNameBox.Text.get(), "*.KVQ");
        d.Files.ListIndex = 1;  // a click on the file puts its name in the box
        EXPECT_EQ(d.FileNameBox.Text.get(), "Solar.KVQ");
        press(d.OK);
    });
    dlg_.ShowOpen();
    EXPECT_EQ(dlg_.FileName, rt::windows_form(dir_ / "projects/Solar.KVQ"));
    EXPECT_EQ(dlg_.FileTitle, "Solar.KVQ");
    EXPECT_TRUE(unanswered.empty());
}

TEST_F(CommonDialogTest, FoldersOpenByDoubleClickAndMissingFilesAreRefusedWhenTheyMustExist) {
    dlg_.InitDir = projects();
    dlg_.Flags = cdlOFNFileMustExist;
    on_dialog<FileDialogForm>("FileDialog", [&](FileDialogForm& d) {
        d.Folders.ListIndex = 1;
        d.Folders.DblClick();
        EXPECT_EQ(d.folder, dir_ / "projects/tours");
        EXPECT_EQ(items(d.Folders), (std::vector<std::string>{".."}));
        d.FileNameBox.Text = std::string("absent.kvq");
        press(d.OK);  // refused with a message; the dialog stays
        EXPECT_TRUE(d.Visible);
        d.FileNameBox.Text = std::string("..\\music.kvq");
        press(d.OK);
    });
    dlg_.Action = 1;
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("File not found."), std::string::npos);
    EXPECT_EQ(dlg_.FileName, rt::windows_form(dir_ / "projects/music.kvq"));
}

// The places head the folder list, under their names, wherever they lie; one that does not exist
// and the one shown are left out. A double click on a place shows it, and leaves the other places
// offered.
TEST_F(CommonDialogTest, PlacesHeadTheFolderListAndOpenByDoubleClick) {
    std::filesystem::create_directories(dir_ / "elsewhere/shared");
    testing::write_file(dir_ / "elsewhere/shared/Planets.kvq", "x");
    dlg_.Filter = "Project Files (*.KVQ)|*.KVQ";
    dlg_.InitDir = projects();
    dlg_.Places = {{"Your projects", projects()},
                   {"The book's projects", rt::windows_form(dir_ / "elsewhere/shared")},
                   {"Missing", dir_ / "absent"}};
    on_dialog<FileDialogForm>("FileDialog", [&](FileDialogForm& d) {
        EXPECT_EQ(items(d.Folders), (std::vector<std::string>{"..", "[The book's projects]", "tours"}));
        d.Folders.ListIndex = 1;
        d.Folders.DblClick();
        EXPECT_EQ(d.folder, dir_ / "elsewhere/shared");
        EXPECT_EQ(items(d.Files), std::vector<std::string>{"Planets.kvq"});
        EXPECT_EQ(items(d.Folders), (std::vector<std::string>{"..", "[Your projects]"}));
        d.Folders.ListIndex = 1;
        d.Folders.DblClick();
        EXPECT_EQ(d.folder, dir_ / "projects");
        d.Folders.ListIndex = 2;  // a folder of its own after the places
        d.Folders.DblClick();
        EXPECT_EQ(d.folder, dir_ / "projects/tours");
        d.FileNameBox.Text = std::string("..\\music.kvq");
        press(d.OK);
    });
    dlg_.ShowOpen();
    EXPECT_EQ(dlg_.FileName, rt::windows_form(dir_ / "projects/music.kvq"));
}

TEST_F(CommonDialogTest, SaveAsksBeforeReplacingAndAddsTheDefaultExtension) {
    dlg_.DialogTitle = "Save Project File";
    dlg_.Filter = "Projects (*.KVQ)|*.KVQ";
    dlg_.InitDir = projects();
    dlg_.DefaultExt = "kvq";
    dlg_.Flags = 526342;  // explorer, path must exist, no read-only box, confirm overwriting
    on_dialog<FileDialogForm>("FileDialog", [&](FileDialogForm& d) {
        d.FileNameBox.Text = std::string("music");
        answer_msgbox(forms::vbNo);
        press(d.OK);
        EXPECT_FALSE(d.accepted);
        d.FileNameBox.Text = std::string("nowhere\\new");
        press(d.OK);  // a folder that does not exist: refused
        EXPECT_FALSE(d.accepted);
        d.FileNameBox.Text = std::string("fresh");
        press(d.OK);
    });
    dlg_.ShowSave();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[0].find("music.kvq already exists."), std::string::npos) << messages[0];
    EXPECT_NE(messages[1].find("The path does not exist."), std::string::npos) << messages[1];
    EXPECT_EQ(dlg_.FileName, rt::windows_form(dir_ / "projects/fresh.kvq"));
}

// The dialog opens with the name it was given selected and the focus in its box, so that a
// name typed replaces it: "*.KVQ" left in front of the typing would make it a pattern.
TEST_F(CommonDialogTest, TheNameItOpensWithIsSelectedInTheFocusedBox) {
    const struct {
        bool save;
        const char* file_name;
        const char* shown;
    } cases[] = {
        {true, "*.KVQ", "*.KVQ"},
        {false, "*.KVQ", "*.KVQ"},
        {true, "Moons of Jupiter.kvq", "Moons of Jupiter.kvq"},
        {true, "D:\\nowhere\\Saturn.kvq", "Saturn.kvq"},  // the name without its folder
        {false, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file_name);
        dlg_.InitDir = projects();
        dlg_.FileName = c.file_name;
        on_dialog<FileDialogForm>("FileDialog", [&](FileDialogForm& d) {
            EXPECT_EQ(d.FileNameBox.Text.get(), c.shown);
            EXPECT_EQ(d.FileNameBox.SelStart.get(), 0);
            EXPECT_EQ(d.FileNameBox.SelLength.get(), static_cast<int32_t>(std::strlen(c.shown)));
            EXPECT_EQ(d.ActiveControl.get(), &d.FileNameBox);
            press(d.Cancel);
        });
        if (c.save)
            dlg_.ShowSave();
        else
            dlg_.ShowOpen();
        EXPECT_TRUE(unanswered.empty());
    }
}

// One of the user's own folders, held open since the program started, whose folder above is
// then moved aside and replaced by a link to another user's tree with a folder of the same
// name (as they may where the folder above is theirs). Reached as the folder the dialog opens
// in or as one of its places, it lists what the folder opened holds, keeps its own spelling,
// asks about replacing only a file of its own, and the file chosen there is written into the
// folder opened, never into the other tree.
TEST_F(CommonDialogTest, AnOwnFolderSwappedForALinkShowsAndTakesOnlyItsOwn) {
    namespace fs = std::filesystem;
    const std::string own = dir_ / "home/projects";
    fs::create_directories(own);
    testing::write_file(own + "/Mine.kvq", "mine");
    fs::create_directories(dir_ / "theirs/projects/planted folder");
    for (const char* name : {"theirs/projects/Planted.kvq", "theirs/projects/Fresh.kvq"})
        testing::write_file(dir_ / name, "theirs");
    ASSERT_TRUE(rt::add_own_folder(own));
    struct Forget {
        ~Forget() { rt::reset_paths(); }
    } forget;
    fs::rename(dir_ / "home", dir_ / "moved");
    fs::create_directory_symlink(dir_ / "theirs", dir_ / "home");

    const struct {
        const char* name;
        bool as_place;  // reached from another folder through its place, else opened in
    } cases[] = {{"opened in", false}, {"a place", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dlg_.Filter = "Projects (*.KVQ)|*.KVQ";
        dlg_.DefaultExt = "kvq";
        dlg_.Flags = 526342;  // confirm replacing
        dlg_.FileName = "*.KVQ";
        dlg_.InitDir = c.as_place ? projects() : rt::windows_form(own);
        dlg_.Places = {{"Your projects", rt::windows_form(own)}};
        on_dialog<FileDialogForm>("FileDialog", [&](FileDialogForm& d) {
            if (c.as_place) {
                ASSERT_EQ(items(d.Folders), (std::vector<std::string>{"..", "[Your projects]", "tours"}));
                d.Folders.ListIndex = 1;
                d.Folders.DblClick();
            }
            EXPECT_EQ(d.folder, own);
            EXPECT_EQ(items(d.Files), std::vector<std::string>{"Mine.kvq"});
            EXPECT_EQ(items(d.Folders), std::vector<std::string>{".."});
            d.FileNameBox.Text = std::string("Fresh");  // a name only the other tree has
            press(d.OK);
        });
        dlg_.ShowSave();
        EXPECT_TRUE(messages.empty()) << messages.front();
        EXPECT_EQ(dlg_.FileName, rt::windows_form(own + "/Fresh.kvq"));
        ASSERT_TRUE(rt::replace_file_contents(dlg_.FileName, c.name));
        EXPECT_EQ(testing::read_file(dir_ / "moved/projects/Fresh.kvq"), c.name);
        EXPECT_EQ(testing::read_file(dir_ / "theirs/projects/Fresh.kvq"), "theirs");
        fs::remove(dir_ / "moved/projects/Fresh.kvq");
    }
}

TEST_F(CommonDialogTest, CancelRaises32755OnlyWithCancelError) {
    dlg_.FileName = "keep.kvq";
    on_dialog<FileDialogForm>("FileDialog", [&](FileDialogForm& d) { press(d.Cancel); });
    dlg_.ShowOpen();
    EXPECT_EQ(dlg_.FileName, "keep.kvq");

    dlg_.CancelError = true;
    on_dialog<FileDialogForm>("FileDialog", [&](FileDialogForm& d) { press(d.Cancel); });
    try {
        dlg_.ShowSave();
        FAIL() << "no error on Cancel";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.number(), cdlCancel);
    }
    EXPECT_EQ(dlg_.FileName, "keep.kvq");
}

TEST_F(CommonDialogTest, ColorStartsOnTheGivenColourAndReturnsTheChosenSwatch) {
    dlg_.CancelError = true;
    dlg_.Color = RGB(0x56, 0x34, 0x12);
    dlg_.Flags = cdlCCRGBInit | cdlCCPreventFullOpen;
    on_dialog<ColorDialogForm>("ColorDialog", [&](ColorDialogForm& d) {
        EXPECT_EQ(d.Red.Text.get(), "86");
        EXPECT_FALSE(d.Red.Visible);  // no custom colours to define
        EXPECT_EQ(d.Basic.width_twips(), 8 * 18 * forms::twips_per_pixel());
        d.Basic.MouseDown(forms::vbLeftButton, 0, 2 * 18 + 5, 1 * 16 + 5);  // column 2, row 1
        press(d.OK);
    });
    dlg_.Action = 3;
    EXPECT_EQ(dlg_.Color, basic_colors()[10]);
}

TEST_F(CommonDialogTest, ColorFullOpenDefinesCustomColours) {
    dlg_.Flags = 0;
    on_dialog<ColorDialogForm>("ColorDialog", [&](ColorDialogForm& d) {
        EXPECT_TRUE(d.Red.Visible);
        d.Red.Text = std::string("10");
        d.Green.Text = std::string("300");  // kept to 255
        d.Blue.Text = std::string("30");
        press(d.AddCustom);
        press(d.OK);
    });
    dlg_.ShowColor();
    EXPECT_EQ(dlg_.Color, RGB(10, 255, 30));
    EXPECT_EQ(custom_colors()[0], RGB(10, 255, 30));
}

TEST_F(CommonDialogTest, FontOffersInstalledFacesAndReturnsTheChoice) {
    dlg_.CancelError = true;
    dlg_.FontName = "arial";
    dlg_.FontSize = 12;
    dlg_.Flags = cdlCFScreenFonts;
    on_dialog<FontDialogForm>("FontDialog", [&](FontDialogForm& d) {
        EXPECT_EQ(d.Faces.item(d.Faces.ListIndex), "Arial");
        EXPECT_EQ(d.SizeBox.Text.get(), "12");
        EXPECT_FALSE(d.Underline.Visible);  // effects only with cdlCFEffects
        d.FaceBox.Text = std::string("No Such Face");
        press(d.OK);
        EXPECT_FALSE(d.accepted);
        for (int32_t i = 0; i < d.Faces.ListCount; ++i)
            if (d.Faces.item(i) == "Times New Roman") d.Faces.ListIndex = i;
        d.Styles.ListIndex = 3;
        d.SizeBox.Text = std::string("14");
        press(d.OK);
    });
    dlg_.Action = 4;
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("There is no font with that name."), std::string::npos);
    EXPECT_EQ(dlg_.FontName, "Times New Roman");
    EXPECT_FLOAT_EQ(dlg_.FontSize, 14);
    EXPECT_TRUE(dlg_.FontBold);
    EXPECT_TRUE(dlg_.FontItalic);

    on_dialog<FontDialogForm>("FontDialog", [&](FontDialogForm& d) { press(d.Cancel); });
    EXPECT_THROW(dlg_.ShowFont(), rt::Error);
    EXPECT_EQ(dlg_.FontName, "Times New Roman");

    dlg_.Flags = 0;  // neither screen nor printer fonts
    try {
        dlg_.ShowFont();
        FAIL();
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.number(), cdlNoFonts);
    }
}

TEST_F(CommonDialogTest, PrinterChoosesTheDestinationAndCopies) {
    testing::write_script(
        dir_ / "lpstat",
        "case \"$1\" in -e) printf 'office\\nlab\\n';; -d) echo 'system default destination: lab';; esac\n");
    EXPECT_EQ(forms::Printer().DeviceName.get(), "lab");
    on_dialog<PrinterDialogForm>("PrinterDialog", [&](PrinterDialogForm& d) {
        EXPECT_EQ(items(d.Destinations), (std::vector<std::string>{"office", "lab", kSaveAsPdf}));
        EXPECT_EQ(d.Destinations.ListIndex.get(), 1);
        d.Destinations.ListIndex = 2;
        d.CopiesBox.Text = std::string("0");
        press(d.OK);  // refused
        d.CopiesBox.Text = std::string("3");
        press(d.OK);
    });
    dlg_.ShowPrinter();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(dlg_.Copies, 3);
    EXPECT_TRUE(forms::Printer().setup().to_file);
    EXPECT_EQ(forms::Printer().Copies.get(), 3);
    EXPECT_EQ(forms::Printer().DeviceName.get(), kSaveAsPdf);

    dlg_.Flags = cdlPDPrintSetup;  // print setup: no copies
    on_dialog<PrinterDialogForm>("PrinterDialog", [&](PrinterDialogForm& d) {
        EXPECT_FALSE(d.CopiesBox.Visible);
        d.Destinations.ListIndex = 0;
        press(d.OK);
    });
    dlg_.ShowPrinter();
    EXPECT_EQ(forms::Printer().DeviceName.get(), "office");
}

}  // namespace
}  // namespace services
