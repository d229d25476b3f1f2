// The form `menuicons`: never shown, it holds the 32 x 32, 16-colour icons of the popup
// menus' items. The icons are the program's own, drawn when the form loads.
#pragma once

#include <array>

#include "platform/forms/form.h"
#include "platform/gdi/gdi.h"

class menuicons_form : public forms::Form {
  public:
    menuicons_form() : forms::Form("menuicons") {}
    ~menuicons_form() override;

    std::array<HICON, 33> menuicon{};  // menuicon(r + 1): chapter row r; menuicon(0): the whole work
    std::array<HICON, 35> extras{};    // extras(0): every menu key; the others: command items
    std::array<HICON, 8> activity{};   // the Activities items
    HICON anecdotes = nullptr, usa = nullptr, historyingeneral = nullptr, ourworld = nullptr,
          maindict = nullptr, naturalhistory = nullptr, blank = nullptr;

    void Form_Load() override;
    void Form_Unload(int16_t& Cancel) override;

  protected:
    void design() override { Visible = false; }

  private:
    void free_icons();
};

// The icon form, loaded (hidden) on first reference.
menuicons_form& menuicons();
