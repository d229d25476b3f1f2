// The element-list commands of the editing toolbar: HyperText makes two pages related topics
// of each other, Remove Pic drops the shown element from the current page's list. Both write
// page element files through the kit's one writer, which starts a list without elements with
// its "#" lines and keeps the topics the page display hides.
#include <algorithm>
#include <string>
#include <vector>

#include "authoring/authoring.h"
#include "authoring/file_store.h"
#include "chrome/chapter_form.h"
#include "chrome/toolbar.h"
#include "platform/forms/screen.h"
#include "platform/runtime/error.h"
#include "platform/runtime/fs.h"
#include "platform/runtime/text.h"
#include "shell/element_file.h"
#include "shell/pointer.h"
#include "shell/shell_state.h"
#include "viewer/page_text.h"
#include "viewer/viewer_state.h"

namespace {

// The current page's elements, rows 0 to MediaCount - 1, but `skip`.
std::vector<authoring::ElementLine> current_elements(int skip = -1) {
    std::vector<authoring::ElementLine> out;
    for (int i = 0; i < MediaCount; ++i)
        if (i != skip) RT_SKIP(out.push_back({MediaItems(i, 0), MediaItems(i, 1), MediaItems(i, 2)}));
    return out;
}

// A topic put in its sorted place, as the sorted related-topics list puts it.
void add_sorted(std::vector<std::string>& topics, const std::string& topic) {
    auto at = std::upper_bound(
        topics.begin(), topics.end(), topic,
        [](const std::string& a, const std::string& b) { return rt::LCase(a) < rt::LCase(b); });
    topics.insert(at, topic);
}

}  // namespace

// HyperText: the answer becomes a related topic of the current page and the current page one
// of the answer's page; both element files are written and the current page shown again.
void chapter_form::Command2_Click() {
    std::string answer;
    RT_SKIP(answer = forms::InputBox("This page is related to what?", ProgramTitle, Command2.Tag.get()));
    if (answer.empty()) return;
    shell::set_pointer(forms::vbHourglass);
    std::vector<std::string> topics = authoring::related_topics();
    add_sorted(topics, answer);
    if (!authoring::write_element_file(ElementFileName, authoring::CountLine::OmitWhenEmpty,
                                       current_elements(), topics)) {
        authoring::error_saving();
        return;
    }
    RT_SKIP(DRAW_INFO_STRIP_BUTTONS());

    // The other page's list, read as the page display reads it.
    std::string other_name;
    RT_SKIP(other_name = MAKE_ELEMENT_FILE_NAME(answer));
    const std::string other_path = DataDir + "\\data\\" + other_name;
    viewer::ElementFile other =
        viewer::parse_element_file(rt::read_file_contents(other_path).value_or(""), true);
    std::vector<authoring::ElementLine> other_elements;
    if (!other.topics_only && other.count_is_number && other.count > 0)
        for (const auto& e : other.elements) other_elements.push_back({e[0], e[1], e[2]});
    std::vector<std::string> other_topics = other.topics;
    add_sorted(other_topics, PageTitle);
    RT_SKIP(forms::MsgBox("Related Topics = " + std::to_string(other_topics.size()) + "- " + answer,
                          forms::vbOKOnly, ""));
    RT_SKIP(forms::MsgBox("Total Pictures = " + std::to_string(other_elements.size()) + "- " + answer,
                          forms::vbOKOnly, ""));
    if (other_name.empty() || !authoring::write_element_file(other_name, authoring::CountLine::OmitWhenEmpty,
                                                             other_elements, other_topics)) {
        authoring::error_saving();
        return;
    }
    authoring::show_page(CurrentPage);
    shell::set_pointer(forms::vbDefault);
}

// Remove Pic: the shown element leaves the current page's list.
void chapter_form::Command20_Click() {
    int16_t ok = forms::vbCancel;
    RT_SKIP(ok = forms::MsgBox("Are you sure you want to delete a picture?",
                               forms::vbOKCancel | forms::vbCritical, ProgramTitle));
    if (ok != forms::vbOK) return;
    // A page without elements has nothing to remove; a count of -1 would be written otherwise.
    if (MediaCount <= 0) {
        RT_SKIP(forms::MsgBox("This page has no pictures to remove.", forms::vbOKOnly | forms::vbCritical,
                              ProgramTitle));
        return;
    }
    if (!authoring::write_element_file(ElementFileName, authoring::CountLine::OmitWhenEmpty,
                                       current_elements(MediaIndex), authoring::related_topics())) {
        authoring::error_saving();
        return;
    }
    authoring::show_page(CurrentPage);
}
