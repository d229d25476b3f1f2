// Insert File (the editing toolbar's Command16): adds a picture, table, chart, movie or sound
// to the current page, or replaces its shown element, rewrites the page element file and
// shows the page again.
#include <string>
#include <vector>

#include "authoring/authoring.h"
#include "authoring/authoring_state.h"
#include "authoring/chapter_file.h"
#include "authoring/file_store.h"
#include "chrome/chapter_form.h"
#include "media/players.h"
#include "platform/forms/screen.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text.h"
#include "shell/helpers.h"
#include "shell/pointer.h"
#include "shell/shell_state.h"
#include "shell/topic_opener.h"
#include "viewer/viewer_state.h"

namespace {

using authoring::ElementLine;

constexpr const char* kWhere =
    "Click on Yes to add this file before the current file, and No to add this file after this one, or "
    "Cancel "
    "to replace this file.";

ElementLine element(int i) {
    ElementLine e;
    RT_SKIP(e = ElementLine{MediaItems(i, 0), MediaItems(i, 1), MediaItems(i, 2)});
    return e;
}

std::vector<ElementLine> elements(int n) {
    std::vector<ElementLine> out;
    for (int i = 0; i < n; ++i) out.push_back(element(i));
    return out;
}

// The element line has no quoting and the prompt asks for a bare name.
bool bare_name(const std::string& name) {
    return name.find_first_of(",\"/\\") == std::string::npos && name.find("..") == std::string::npos;
}

}  // namespace

void chapter_form::Command16_Click() {
    if (TextEditing == 1 || BatchRunning == 1) return;
    std::string name;
    RT_SKIP(name = forms::InputBox(
                "Name the file you would like to insert. Enter the full filename and extension "
                "(no path). This file must be in the correct directory (pics, movies, or "
                "sounds).",
                ProgramTitle, PictureFile));
    if (name.empty()) return;
    if (!bare_name(name)) {
        RT_SKIP(forms::MsgBox(
            "The file name may not hold a comma, a double quote, a slash, a backslash or \"..\". "
            "Enter the bare file name.",
            forms::vbOKOnly | forms::vbCritical, ProgramTitle));
        return;
    }
    if (ProgramTitle.find("Sorvik") == std::string::npos) {
        if (name.find('.') == std::string::npos) name += ".jpg";
        if (media::media_kind(name) == "jpg") name = name.substr(0, 4) + "\\" + name;
    }
    if (name == PictureFile) return;
    const std::string ext = rt::Right(name, 3);
    static const char* const known[] = {"jpg", "wpf", "avi", "mid", "wav", "tbl", "cht"};
    bool ok = false;
    for (const char* k : known) ok = ok || ext == k;
    if (!ok) {
        RT_SKIP(forms::MsgBox("Invalid file Extension. Please try again."));
        return;
    }
    std::string folder;
    if (ext == "jpg" || ext == "wpf") folder = PictureDir;
    if (ext == "avi") folder = MovieDir;
    if (ext == "wav" || ext == "mid") folder = SoundDir;
    if (!folder.empty() && !FILE_EXISTS(folder + name)) {
        shell::set_pointer(forms::vbDefault);
        RT_SKIP(forms::MsgBox("The file & '" + folder + name + "' does not exist.",
                              forms::vbOKOnly | forms::vbCritical, ProgramTitle));
        return;
    }

    const int n = MediaCount, m = MediaIndex;
    RequestedMediaIndex = m;
    std::vector<ElementLine> list = elements(n);
    if (ext == "wav" || ext == "mid") {
        // A sound goes into the shown element; a page without elements has none.
        if (n <= 0 || m < 0 || m >= n) {
            RT_SKIP(forms::MsgBox("This page has no picture to add the sound to.",
                                  forms::vbOKOnly | forms::vbCritical, ProgramTitle));
            return;
        }
        const std::string kind = media::media_kind(MediaFile);
        if (kind == "avi") {
            RT_SKIP(forms::MsgBox("You cannot add a sound file over a movie file.",
                                  forms::vbOKOnly | forms::vbCritical, ProgramTitle));
            return;
        }
        if (kind == "wav" || kind == "mid") {
            int16_t answer = forms::vbNo;
            RT_SKIP(answer = forms::MsgBox("Would you like to replace the file " + MediaFile +
                                               " with the sound file " + name + ".",
                                           forms::vbYesNo | forms::vbQuestion, ProgramTitle));
            if (answer != forms::vbYes) return;
        }
        list[static_cast<size_t>(m)].type = name;
    } else {
        const bool movie = ext == "avi";
        ElementLine fresh = movie ? ElementLine{"0", name, ""} : ElementLine{name, "0", ""};
        if (n <= 0) {
            list.assign(1, fresh);
        } else {
            int16_t answer = forms::vbCancel;
            RT_SKIP(answer = forms::MsgBox(kWhere, forms::vbYesNoCancel | forms::vbQuestion, ProgramTitle));
            if (answer == forms::vbYes || answer == forms::vbNo) {
                const int at = answer == forms::vbYes ? m : m + 1;
                if (!movie) {
                    // The picture shares the sound of the element whose place it takes, never a movie.
                    fresh.type = element(at).type;
                    if (media::media_kind(fresh.type) == "avi") fresh.type = "0";
                }
                list.insert(list.begin() + std::min(at, n), fresh);
            } else if (m >= 0 && m < n) {
                ElementLine& old = list[static_cast<size_t>(m)];
                old = movie ? ElementLine{"0", name, old.caption} : fresh;
            }
        }
    }
    const int16_t before = MediaCount;
    MediaCount = static_cast<int16_t>(list.size());
    if (!authoring::write_element_file(ElementFileName, authoring::CountLine::Always, list,
                                       authoring::related_topics())) {
        MediaCount = before;
        RT_SKIP(forms::MsgBox("Error saving file - file not saved.", forms::vbOKOnly | forms::vbCritical,
                              ProgramTitle));
        return;
    }
    CurrentPage = CurrentPage - 1;
    RT_SKIP(GOTO_TOPIC("", 0));
}
