#include "platform/services/help_viewer.h"

#include <fstream>
#include <memory>
#include <sstream>

#include "platform/forms/screen.h"
#include "platform/runtime/error.h"
#include "platform/runtime/paths.h"
#include "platform/user/user.h"

namespace services {

namespace {

void place(forms::Widget& w, int x, int y, int width, int height) {
    const float t = static_cast<float>(forms::twips_per_pixel());
    w.Move(x * t, y * t, width * t, height * t);
}

std::string join_paragraphs(const std::vector<std::string>& paragraphs) {
    std::string text;
    for (const std::string& p : paragraphs) {
        if (!text.empty()) text += "\r\n\r\n";
        text += p;
    }
    return text;
}

}  // namespace

const HelpTopic* HelpFile::find(int32_t context) const {
    for (const HelpTopic& t : topics)
        if (t.context == context) return &t;
    return nullptr;
}

std::optional<HelpFile> parse_help(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (nl == std::string_view::npos) break;
        text.remove_prefix(nl + 1);
    }
    if (lines.empty() || lines[0] != "TOLVAR-HELP 1") return std::nullopt;
    HelpFile help;
    HelpTopic* topic = nullptr;
    bool new_paragraph = true;
    for (size_t i = 1; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        if (line.starts_with("@@ ")) {
            std::string_view rest = line.substr(3);
            size_t blank = rest.find(' ');
            std::string number(rest.substr(0, blank));
            char* end = nullptr;
            long context = std::strtol(number.c_str(), &end, 10);
            if (number.empty() || *end != '\0') {
                topic = nullptr;  // a damaged heading: its text is skipped
                continue;
            }
            help.topics.push_back(HelpTopic{
                static_cast<int32_t>(context),
                blank == std::string_view::npos ? std::string{} : std::string(rest.substr(blank + 1)),
                {}});
            topic = &help.topics.back();
            new_paragraph = true;
            continue;
        }
        if (!topic) continue;
        if (line.empty()) {
            new_paragraph = true;
        } else if (new_paragraph || topic->paragraphs.empty()) {
            topic->paragraphs.emplace_back(line);
            new_paragraph = false;
        } else {
            topic->paragraphs.back() += " " + std::string(line);
        }
    }
    return help;
}

std::optional<HelpFile> load_help(const std::string& path) {
    if (path.empty()) return std::nullopt;
    std::string linux_path;
    try {
        linux_path = rt::map_path(path);
    } catch (const rt::Error&) {
        return std::nullopt;
    }
    std::ifstream in(linux_path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream ss;
    ss << in.rdbuf();
    return parse_help(ss.str());
}

bool show_help(const std::string& help_file_path, int32_t context) {
    std::optional<HelpFile> help = load_help(help_file_path);
    if (!help) return false;
    auto holder = std::make_unique<HelpViewerForm>();
    HelpViewerForm* f = holder.get();
    f->help = std::move(*help);
    f->start_context = context;
    f->load();
    f->Show(forms::vbModal);
    if (f->loaded()) f->unload(forms::vbAppWindows);
    forms::detail::retire(std::move(holder));
    return true;
}

// ---- The viewer -----------------------------------------------------------------------------

HelpViewerForm::HelpViewerForm() : forms::Form("HelpViewer") {}

void HelpViewerForm::design() {
    BorderStyle = forms::vbFixedDialog;
    MinButton = false;
    MaxButton = false;
    Caption = "Help";
    const float t = static_cast<float>(forms::twips_per_pixel());
    Move(0, 0, 480 * t, 400 * t);
    Move((forms::Screen.Width - Width) / 2, (forms::Screen.Height - Height) / 4);
    Heading.BackStyle = 0;
    Heading.FontBold = true;
    Heading.FontSize = 10;
    place(Heading, 8, 8, 458, 20);
    Note.BackStyle = 0;
    place(Note, 8, 30, 458, 16);
    Body.MultiLine = true;
    Body.Locked = true;
    Body.ScrollBars = 2;
    place(Contents, 8, 340, 80, 23);
    Contents.Caption = "Contents";
    place(Back, 96, 340, 80, 23);
    Back.Caption = "Back";
    place(Close, 386, 340, 80, 23);
    Close.Caption = "Close";
    Close.Cancel = true;
    KeyPreview = true;

    Contents.Click = [this] {
        remember();
        show_contents();
    };
    Back.Click = [this] {
        if (history_.empty()) return;
        std::optional<int32_t> to = history_.back();
        history_.pop_back();
        if (to) {
            show_topic(*to, false);
        } else {
            show_contents();
        }
    };
    Close.Click = [this] { Hide(); };
    // A click opens the topic; the arrow keys only choose one, and Enter opens it.
    Topics.KeyDown = [this](int16_t& key, int16_t) {
        keyed_choice_ = key == VK_UP || key == VK_DOWN || key == VK_HOME || key == VK_END;
    };
    Topics.Click = [this] {
        int32_t i = Topics.ListIndex;
        if (keyed_choice_) {
            keyed_choice_ = false;
            return;
        }
        if (i >= 0) show_topic(Topics.ItemData(i));
    };
    Topics.KeyPress = [this](int16_t& ascii) {
        if (ascii != 13) return;
        ascii = 0;
        int32_t i = Topics.ListIndex;
        if (i >= 0) show_topic(Topics.ItemData(i));
    };

    current_.reset();
    history_.clear();
    show_topic(start_context, false);
}

void HelpViewerForm::remember() {
    history_.push_back(current_);
}

void HelpViewerForm::Form_Activate() {
    if (!ActiveControl.get()) focus_view();
}

// Tab also leaves the topic's text (a text box keeps Tab otherwise).
void HelpViewerForm::Form_KeyDown(int16_t& KeyCode, int16_t Shift) {
    if (KeyCode == VK_TAB && Body.has_focus()) {
        tab_focus(Shift & forms::vbShiftMask);
        KeyCode = 0;
    }
}

void HelpViewerForm::focus_view() {
    if (!Visible.get()) return;
    forms::Control& target = Topics.Visible.get() ? static_cast<forms::Control&>(Topics) : Body;
    try {
        target.SetFocus();
    } catch (const rt::Error&) {
        // A hidden or disabled target: the focus stays where it is.
    }
}

void HelpViewerForm::show_contents(const std::string& note) {
    current_.reset();
    Heading.Caption = "Contents";
    Note.Caption = note;
    Note.Visible = !note.empty();
    const HelpTopic* intro = help.find(0);
    Body.Text = intro ? join_paragraphs(intro->paragraphs) : std::string{};
    place(Body, 8, 50, 458, 110);
    Topics.Clear();
    for (const HelpTopic& t : help.topics) {
        if (t.context == 0) continue;
        Topics.AddItem(t.title.empty() ? "Topic " + std::to_string(t.context) : t.title);
        Topics.ItemData(Topics.NewIndex) = t.context;
    }
    place(Topics, 8, 166, 458, 164);
    Topics.Visible = true;
    Back.Enabled = !history_.empty();
    focus_view();
}

void HelpViewerForm::show_topic(int32_t context, bool remember_here) {
    const HelpTopic* topic = context == 0 ? nullptr : help.find(context);
    if (remember_here) remember();
    if (!topic) {
        show_contents(context == 0 ? std::string{}
                                   : "The topic asked for (" + std::to_string(context) +
                                         ") is not in this Help file; choose a topic from the list.");
        return;
    }
    current_ = context;
    Heading.Caption = topic->title;
    Note.Caption = std::string{};
    Note.Visible = false;
    Topics.Visible = false;
    Body.Text = join_paragraphs(topic->paragraphs);
    place(Body, 8, 50, 458, 280);
    Back.Enabled = !history_.empty();
    if (!(Back.has_focus() && Back.Enabled.get()) && !Contents.has_focus()) focus_view();
}

}  // namespace services
