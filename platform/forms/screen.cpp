#include "platform/forms/screen.h"

#include <algorithm>
#include <map>

#include "platform/forms/window_binding.h"
#include "platform/gdi/icon.h"
#include "platform/gdi/screen.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/text.h"
#include "platform/user/user.h"

namespace forms {

ScreenObject Screen;
AppObject App;

// ---- Screen ---------------------------------------------------------------------------------

float ScreenObject::get_Width() const {
    return static_cast<float>(gdi::screen_info().width * twips_per_pixel());
}
float ScreenObject::get_Height() const {
    return static_cast<float>(gdi::screen_info().height * twips_per_pixel());
}
float ScreenObject::get_TwipsPerPixelX() const {
    return static_cast<float>(twips_per_pixel());
}
float ScreenObject::get_TwipsPerPixelY() const {
    return static_cast<float>(twips_per_pixel());
}
int16_t ScreenObject::get_MousePointer() const {
    return mouse_pointer_;
}
void ScreenObject::set_MousePointer(int16_t v) {
    if (v < 0 || (v > 15 && v != vbCustom)) rt::raise(rt::errnum::InvalidPropertyValue);
    mouse_pointer_ = v;
    using user::CursorShape;
    user::CursorRef c;
    switch (v) {
        case vbDefault:
            break;
        case vbHourglass:
            c = user::stock_cursor(CursorShape::Wait);
            break;
        case vbArrowHourglass:
            c = user::stock_cursor(CursorShape::AppStarting);
            break;
        case vbIbeam:
            c = user::stock_cursor(CursorShape::IBeam);
            break;
        case vbCrosshair:
            c = user::stock_cursor(CursorShape::Cross);
            break;
        case vbNoDrop:
            c = user::stock_cursor(CursorShape::No);
            break;
        default:
            c = user::stock_cursor(CursorShape::Arrow);
            break;
    }
    user::set_override_cursor(c);
}
Form* ScreenObject::get_ActiveForm() const {
    return active_form();
}

// ---- App ------------------------------------------------------------------------------------

std::string AppObject::get_Path() const {
    return rt::app_path();
}
std::string AppObject::get_EXEName() const {
    return exe_name_.empty() ? std::string("tolvar99") : exe_name_;
}
bool AppObject::get_PrevInstance() const {
    return prev_instance_ ? prev_instance_() : false;
}
std::string AppObject::get_Title() const {
    return title_.empty() ? get_EXEName() : title_;
}
void AppObject::set_Title(std::string v) {
    title_ = std::move(v);
}

// ---- Modal hooks ----------------------------------------------------------------------------

namespace {
std::map<int, ModalHook>& hooks() {
    static std::map<int, ModalHook> h;
    return h;
}
int next_hook = 1;
}  // namespace

int add_modal_hook(ModalHook hook) {
    hooks()[next_hook] = std::move(hook);
    return next_hook++;
}
void remove_modal_hook(int id) {
    hooks().erase(id);
}

namespace detail {
bool run_modal_hooks(Form& f) {
    std::vector<ModalHook> now;
    for (auto& [id, h] : hooks()) now.push_back(h);
    for (auto& h : now) {
        run_handler([&] { h(f); });
        if (!f.loaded() || !f.visible_flag()) return true;
    }
    return false;
}

user::CursorRef cursor_from_icon(HCURSOR) {
    // A custom pointer shows as the pointing hand, the only custom pointer the program
    // gives its controls.
    return user::stock_cursor(user::CursorShape::Hand);
}
}  // namespace detail

// ---- MsgBox ---------------------------------------------------------------------------------

namespace {
struct PendingBox {
    std::string prompt, title;
    int32_t buttons = 0;
};
PendingBox& pending_box() {
    static PendingBox p;
    return p;
}
}  // namespace

MsgBoxForm::MsgBoxForm() : Form("MsgBox") {}

void MsgBoxForm::design() {
    const PendingBox& p = pending_box();
    BorderStyle = vbFixedDialog;
    ControlBox = true;
    KeyPreview = false;
    Caption = p.title.empty() ? App.Title.get() : p.title;
    BackColor = 0x8000000F;
    FontName = "MS Sans Serif";
    result = 0;
    static const char* names[] = {"", "OK", "Cancel", "Abort", "Retry", "Ignore", "Yes", "No"};
    std::vector<int16_t> set;
    switch (p.buttons & 7) {
        case vbOKCancel:
            set = {vbOK, vbCancel};
            break;
        case vbAbortRetryIgnore:
            set = {vbAbort, vbRetry, vbIgnore};
            break;
        case vbYesNoCancel:
            set = {vbYes, vbNo, vbCancel};
            break;
        case vbYesNo:
            set = {vbYes, vbNo};
            break;
        case vbRetryCancel:
            set = {vbRetry, vbCancel};
            break;
        default:
            set = {vbOK};
            break;
    }
    cancel_code = 0;
    for (int16_t c : set)
        if (c == vbCancel) cancel_code = vbCancel;
    if (set.size() == 1) cancel_code = set[0];
    if ((p.buttons & 7) == vbYesNo) cancel_code = 0;  // Yes/No has no way out but the buttons

    // The icon of the style stands left of the prompt; the prompt, the buttons and the
    // whole title in the caption bar decide the size of the box.
    switch (p.buttons & 0x70) {
        case vbCritical:
            icon = gdi::message_icon(gdi::MessageIcon::Stop);
            break;
        case vbQuestion:
            icon = gdi::message_icon(gdi::MessageIcon::Question);
            break;
        case vbExclamation:
            icon = gdi::message_icon(gdi::MessageIcon::Exclamation);
            break;
        case vbInformation:
            icon = gdi::message_icon(gdi::MessageIcon::Information);
            break;
        default:
            icon = nullptr;
            break;
    }
    const int margin = 12, icon_size = icon ? gdi::icon_size(icon).cy : 0;
    int tpp = twips_per_pixel();
    const int screen_w = static_cast<int>(Screen.Width / tpp);
    // A long prompt wraps at five eighths of the screen's width, as the standard boxes do.
    const int wrap_at = std::max(120, screen_w * 5 / 8);
    // A word wider than that (a long file name) is broken where the line ends.
    const std::string shown = detail::break_long_words(font(), p.prompt, wrap_at);
    SIZE text = detail::measure_text(font(), shown.empty() ? " " : shown);
    if (text.cx > wrap_at) text = detail::measure_wrapped_text(font(), shown, wrap_at);
    int bw = 75, bh = 23, gap = 6;
    int nb = static_cast<int>(set.size());
    int buttons_w = nb * bw + (nb - 1) * gap;
    int text_left = icon ? margin + gdi::icon_size(icon).cx + margin : margin;
    int body_h = std::max<int>(text.cy, icon_size);
    int text_top = margin + (body_h - text.cy) / 2;
    // The title starts 4 pixels into the bar and keeps clear of the close box at its end.
    int title_w = 4 + user::caption_text_width(Caption.get()) + 8 + caption_pixels();
    int client_w =
        std::max({static_cast<int>(text_left + text.cx + margin), buttons_w + 2 * margin, 120, title_w});
    // A title too long for the screen is cut in the caption bar; the box keeps on the screen.
    client_w = std::min(client_w, std::max({static_cast<int>(text_left + text.cx + margin),
                                            buttons_w + 2 * margin, screen_w - 2 * border_pixels()}));
    int client_h = margin + body_h + margin + bh + margin;
    Move(0, 0, float((client_w + 2 * border_pixels()) * tpp),
         float((client_h + 2 * border_pixels() + caption_pixels()) * tpp));
    Move(float(std::max(0.0f, (Screen.Width - Width) / 2)),
         float(std::max(0.0f, (Screen.Height - Height) / 2)));
    if (icon) {
        AutoRedraw = true;
        DrawIcon(hDC, margin, margin + (body_h - icon_size) / 2, icon);
    }
    prompt.Caption = shown;
    prompt.Move(float(text_left * tpp), float(text_top * tpp), float((text.cx + 2) * tpp),
                float(text.cy * tpp));
    prompt.BackStyle = 0;
    CommandButton* btn[3] = {&button0, &button1, &button2};
    int x0 = (client_w - buttons_w) / 2;
    for (int i = 0; i < 3; ++i) {
        CommandButton& b = *btn[i];
        if (i < nb) {
            codes[i] = set[i];
            b.Caption = names[set[i]];
            b.Move(float((x0 + i * (bw + gap)) * tpp), float((client_h - margin - bh) * tpp), float(bw * tpp),
                   float(bh * tpp));
            b.Visible = true;
            int16_t code = set[i];
            b.Click = [this, code] {
                result = code;
                Unload(*this);
            };
        } else {
            codes[i] = 0;
            b.Visible = false;
        }
    }
    int def = (p.buttons & vbDefaultButton3) ? 2 : (p.buttons & vbDefaultButton2) ? 1 : 0;
    if (def < nb) btn[def]->Default = true;
    for (int i = 0; i < nb; ++i)
        if (codes[i] == cancel_code && cancel_code) btn[i]->Cancel = true;
}

bool MsgBoxForm::answer(int16_t code) {
    CommandButton* btn[3] = {&button0, &button1, &button2};
    for (int i = 0; i < 3; ++i)
        if (codes[i] == code && btn[i]->visible_flag()) {
            btn[i]->Value = true;
            return true;
        }
    return false;
}

void MsgBoxForm::Form_QueryUnload(int16_t& Cancel, int16_t UnloadMode) {
    // The close box counts as Cancel; a box without a way out stays.
    if (UnloadMode == vbFormControlMenu) {
        if (cancel_code == 0)
            Cancel = -1;
        else
            result = cancel_code;
    }
}

int16_t MsgBox(const std::string& prompt, int32_t buttons, const std::string& title) {
    pending_box() = PendingBox{prompt, title, buttons};
    auto box = std::make_unique<MsgBoxForm>();
    MsgBoxForm* b = box.get();
    b->load();
    int16_t r = 0;
    if (user::ending_on_request()) {
        // The program ends on a request and nobody can answer: the box is not shown, its
        // default button answers, and its text goes to standard error with the answer when
        // it asked.
        CommandButton* btn[3] = {&b->button0, &b->button1, &b->button2};
        std::string answer;
        for (int i = 0; i < 3; ++i)
            if (btn[i]->Default.get() && b->codes[i]) {
                r = b->codes[i];
                answer = btn[i]->Caption.get();
            }
        user::report_unshown_message(b->Caption.get(), prompt, b->codes[1] ? answer : std::string());
    } else {
        b->Show(vbModal);
        r = b->result;
    }
    if (b->loaded()) b->unload(vbAppWindows);
    detail::retire(std::move(box));
    if (r == 0) r = b->cancel_code ? b->cancel_code : vbCancel;
    return r;
}

// A paste from the desktop that gave up is told in a message box, as the program's other
// messages are, once the paste has returned.
const bool g_paste_notice_set = [] {
    user::set_paste_notice(
        [](const std::string& why) { MsgBox(why, vbExclamation, user::host().program_title()); });
    return true;
}();

// ---- InputBox ---------------------------------------------------------------------------------

InputBoxForm::InputBoxForm() : Form("InputBox") {}

void InputBoxForm::design() {
    const PendingBox& p = pending_box();
    BorderStyle = vbFixedDialog;
    Caption = p.title.empty() ? App.Title.get() : p.title;
    accepted = false;
    int tpp = twips_per_pixel();
    // The prompt wraps beside the buttons; a long one makes the box taller, never wider.
    const int prompt_h = std::max<int>(60, detail::measure_wrapped_text(font(), p.prompt, 260).cy);
    const int grow = prompt_h - 60;
    Move(0, 0, float(360 * tpp), float((150 + grow) * tpp));
    Move(float((Screen.Width - Width) / 2), float(std::max(0.0f, (Screen.Height - Height) / 3)));
    prompt.Caption = p.prompt;
    prompt.BackStyle = 0;
    prompt.WordWrap = true;
    prompt.Move(float(8 * tpp), float(8 * tpp), float(260 * tpp), float(prompt_h * tpp));
    Text1.Move(float(8 * tpp), float((90 + grow) * tpp), float(336 * tpp), float(21 * tpp));
    Text1.Text = std::string{};
    OK.Caption = "OK";
    OK.Default = true;
    OK.Move(float(276 * tpp), float(8 * tpp), float(70 * tpp), float(23 * tpp));
    Cancel.Caption = "Cancel";
    Cancel.Cancel = true;
    Cancel.Move(float(276 * tpp), float(36 * tpp), float(70 * tpp), float(23 * tpp));
    OK.Click = [this] {
        accepted = true;
        Hide();
    };
    Cancel.Click = [this] { Hide(); };
}

std::string InputBox(const std::string& prompt, const std::string& title, const std::string& default_text) {
    pending_box() = PendingBox{prompt, title, 0};
    auto box = std::make_unique<InputBoxForm>();
    InputBoxForm* b = box.get();
    b->load();
    b->Text1.Text = default_text;
    b->Text1.SelStart = 0;
    b->Text1.SelLength = static_cast<int32_t>(default_text.size());
    b->Show(vbModal);
    std::string r = b->accepted ? b->Text1.Text.get() : std::string{};
    if (b->loaded()) b->unload(vbAppWindows);
    detail::retire(std::move(box));
    return r;
}

}  // namespace forms
