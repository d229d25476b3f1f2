// The help viewer: help files in our own text format (Windows-1252, CR LF lines):
//
//   TOLVAR-HELP 1
//   @@ <context number> <title>
//   <paragraph lines; an empty line separates paragraphs>
//   @@ <next context number> <title>
//
// show_help opens a modal "HelpViewer" form at a topic, or at the contents (a list of
// every topic) for context 0 or a context the file does not have.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace services {

struct HelpTopic {
    int32_t context = 0;
    std::string title;
    std::vector<std::string> paragraphs;
};

struct HelpFile {
    std::vector<HelpTopic> topics;  // in file order
    const HelpTopic* find(int32_t context) const;
};

// Reads a help file's text; nothing when it does not begin with "TOLVAR-HELP 1".
std::optional<HelpFile> parse_help(std::string_view text);
// Reads a help file (a code path); nothing when it is missing or not a help file.
std::optional<HelpFile> load_help(const std::string& path);

// Shows the help file at `context` (0: the contents) in a modal viewer; false when the
// file cannot be read, and then nothing is shown (the caller tells the user).
bool show_help(const std::string& help_file_path, int32_t context);

// "HelpViewer": the topic's title and text, the contents list, Contents and Back.
class HelpViewerForm : public forms::Form {
  public:
    HelpViewerForm();
    forms::Label Heading{this, "Heading"};
    forms::Label Note{this, "Note"};
    forms::TextBox Body{this, "Body"};
    forms::ListBox Topics{this, "Topics"};
    forms::CommandButton Contents{this, "Contents"};
    forms::CommandButton Back{this, "Back"};
    forms::CommandButton Close{this, "Close"};

    HelpFile help;
    int32_t start_context = 0;

    // Shows a topic (a missing one: the contents with a note saying so).
    void show_topic(int32_t context, bool remember = true);
    void show_contents(const std::string& note = {});
    // The topic shown, or nothing while the contents show.
    std::optional<int32_t> current() const { return current_; }

  protected:
    void design() override;
    void Form_Activate() override;
    void Form_KeyDown(int16_t& KeyCode, int16_t Shift) override;

  private:
    void remember();
    // The focus where the keyboard reads on: the list at the contents, the text at a topic.
    void focus_view();
    std::optional<int32_t> current_;
    std::vector<std::optional<int32_t>> history_;
    bool keyed_choice_ = false;  // the list's selection moves by a key: choose, do not open
};

}  // namespace services
