// The main window's form extender `CSForm1`: it watches the window's messages and raises
// `move` when a move of the window has ended and `MenuBrowse` while a menu item is browsed.
#pragma once

#include <functional>
#include <string>

#include "platform/user/user.h"

namespace chrome {

class FormExtender {
  public:
    std::function<void()> move;
    std::function<void(const std::string& MenuCaption)> MenuBrowse;

    // Hooks the window (once; a second call for the same window does nothing).
    void attach(HWND window);
    void detach();
    ~FormExtender() { detach(); }

  private:
    static LRESULT proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    HWND window_ = nullptr;
    LONG_PTR previous_ = 0;
};

// The main window's extender.
FormExtender& CSForm1();

}  // namespace chrome
