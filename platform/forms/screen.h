// Screen, App, MsgBox and InputBox, and the hooks that tests use to answer modal forms.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace forms {

class ScreenObject {
  public:
    ScreenObject() = default;
    ScreenObject(const ScreenObject&) = delete;
    FORMS_READONLY(ScreenObject, float, Width);   // twips
    FORMS_READONLY(ScreenObject, float, Height);  // twips
    FORMS_READONLY(ScreenObject, float, TwipsPerPixelX);
    FORMS_READONLY(ScreenObject, float, TwipsPerPixelY);
    // The program-wide pointer: anything but 0 wins over every window's own.
    FORMS_PROPERTY(ScreenObject, int16_t, MousePointer);
    FORMS_READONLY(ScreenObject, Form*, ActiveForm);

  private:
    int16_t mouse_pointer_ = 0;
};
extern ScreenObject Screen;

class AppObject {
  public:
    AppObject() = default;
    AppObject(const AppObject&) = delete;
    FORMS_READONLY(AppObject, std::string, Path);     // the program folder, no closing "\"
    FORMS_READONLY(AppObject, std::string, EXEName);  // the program's name without extension
    FORMS_READONLY(AppObject, bool, PrevInstance);
    FORMS_PROPERTY(AppObject, std::string, Title);

    // The single-instance test is a service of another layer; it installs itself here.
    void set_prev_instance_test(std::function<bool()> test) { prev_instance_ = std::move(test); }
    void set_exe_name(std::string name) { exe_name_ = std::move(name); }

  private:
    std::function<bool()> prev_instance_;
    std::string exe_name_;
    std::string title_;
};
extern AppObject App;

// MsgBox buttons and icons, and its results.
inline constexpr int32_t vbOKOnly = 0, vbOKCancel = 1, vbAbortRetryIgnore = 2, vbYesNoCancel = 3, vbYesNo = 4,
                         vbRetryCancel = 5, vbCritical = 16, vbQuestion = 32, vbExclamation = 48,
                         vbInformation = 64, vbDefaultButton2 = 256, vbDefaultButton3 = 512;
inline constexpr int16_t vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7;

// The run time's message box as a modal form "MsgBox": the prompt, the buttons of
// `buttons`, the title (App.Title when empty). Returns the pressed button's code;
// Escape or the close box give Cancel when there is a Cancel button (else the only
// button's code for OK only).
int16_t MsgBox(const std::string& prompt, int32_t buttons = vbOKOnly, const std::string& title = {});
// The run time's input box as a modal form "InputBox": the typed text, or "" on Cancel.
std::string InputBox(const std::string& prompt, const std::string& title = {},
                     const std::string& default_text = {});

// The message box form, for tests that answer it.
class MsgBoxForm : public Form {
  public:
    MsgBoxForm();
    Label prompt{this, "prompt"};
    CommandButton button0{this, "Button1"};
    CommandButton button1{this, "Button2"};
    CommandButton button2{this, "Button3"};
    int16_t codes[3] = {0, 0, 0};
    int16_t result = 0;
    int16_t cancel_code = 0;
    HICON icon = nullptr;  // the picture of the style beside the prompt, none for style 0
    // Presses the button whose result is `code`; false when the box has none.
    bool answer(int16_t code);
    void Form_QueryUnload(int16_t& Cancel, int16_t UnloadMode) override;

  protected:
    void design() override;
};

class InputBoxForm : public Form {
  public:
    InputBoxForm();
    Label prompt{this, "prompt"};
    TextBox Text1{this, "Text1"};
    CommandButton OK{this, "OK"};
    CommandButton Cancel{this, "Cancel"};
    bool accepted = false;

  protected:
    void design() override;
};

// ---- Modal hooks ---------------------------------------------------------------------------
// A hook runs when any form is about to run its modal loop; tests use it to answer a
// dialog or message box registered in advance. Returns an id for remove_modal_hook.
using ModalHook = std::function<void(Form&)>;
int add_modal_hook(ModalHook hook);
void remove_modal_hook(int id);

}  // namespace forms
