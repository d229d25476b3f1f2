// The hypertext editor `hypertext_add`: searches the topic list index.inf, keeps the current
// page's list of hypertext references and writes it as the page's block of hytext.inf.
#pragma once

#include <string>
#include <vector>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

class hypertext_add_form : public forms::Form {
  public:
    hypertext_add_form() : Form("hypertext_add") {}
    // At an end nobody answers: the references picked or removed are written, as Write
    // HyperText Code writes them; ones the file refuses are kept in the reader's file of
    // unsaved hypertext references.
    WorkAtEnd work_at_end() const override { return WorkAtEnd::kept; }
    void keep_at_end() override;

    forms::Label Label1{this, "Label1"};
    forms::TextBox Text1{this, "Text1"};              // the subject
    forms::CommandButton Command1{this, "Command1"};  // Search
    forms::CommandButton Command2{this, "Command2"};  // Exit
    forms::ListBox array_list{this, "array_list"};    // topics found
    forms::Label Label2{this, "Label2"};
    forms::ListBox List1{this, "List1"};              // the page's references
    forms::CommandButton Command3{this, "Command3"};  // Write HyperText Code
    forms::CommandButton Command4{this, "Command4"};  // Remove Item

    void Form_Load() override;
    void Command1_Click();
    void array_list_Click();
    void Command4_Click();
    void command3_click();
    void Command2_Click();

  protected:
    void design() override;

  private:
    // The references List1 holds, in its order.
    std::vector<std::string> references();
    // Writes them as the page's block of hytext.inf; false (the reader told) when the file
    // was not written.
    bool write_references();
    std::vector<std::string> stored_;  // the page's references as the dialog loaded them
};

inline hypertext_add_form& hypertext_add() {
    return forms::form<hypertext_add_form>();
}

namespace authoring {

// The topic titles of index.inf's text: the second fields of the seven-field rows after the
// line holding "Topics:" (from the second line when there is none), up to a row whose second
// field is "#" or "!"; a last row with no end row after it is not taken.
std::vector<std::string> index_topics(const std::string& text);
// The references of the block whose page line holds the 1-based offset `at` of hytext.inf's
// text (each line without its first and last character), read from the line after it up to
// an empty line, "#" or the end of the text.
std::vector<std::string> page_references(const std::string& text, size_t at);
// hytext.inf's text with the page's block replaced by (or, when it has none, followed by) a
// block of `references`. The text must begin with "[HYTEXT]".
std::string rewrite_references(const std::string& text, const std::string& page_title,
                               const std::vector<std::string>& references);

}  // namespace authoring
