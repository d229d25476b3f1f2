// STAND-IN until the popup menus are built (replaced by the menus' code): the main
// window's menu procedures hold the two objects that the unload handler releases;
// ItemClicked takes up only "Run a Tour..." (the tour navigation mode, no picker and no
// project window yet); the others do nothing; ShowMenu opens no menu.
#include "menus/menus_standin.h"

#include <array>
#include <vector>

#include "chrome/chapter_form.h"
#include "menus/menus_state.h"
#include "search/itemsearch.h"
#include "search/search_state.h"
#include "shell/shell_state.h"

void chapter_form::CreateMenus2() {
    PopupMenus = std::make_shared<int>(0);
}
void chapter_form::SetMessages() {
    MnuSubClass = std::make_shared<int>(0);
}
void chapter_form::DISABLE_MENU_COMMANDS() {}
void chapter_form::ENABLE_MENU_COMMANDS() {}
void chapter_form::FIX_EDIT_MENU() {}
void chapter_form::ItemClicked(const std::string& caption) {
    if (caption == "Run a Tour...") NavigationMode = "tours";
    if (caption == "Entire CD-ROM") itemsearch().DISPLAY_CHAPTER(0);
    if (ChapterMenuForSearch == 0) return;
    for (int16_t r = 0; r <= ChapterCount && r < 50; ++r)
        if (caption == ContentsNames(r, 0)) {
            itemsearch().DISPLAY_CHAPTER(r);
            ChapterMenuForSearch = 0;
            return;
        }
}

HICON menu_icon(int16_t index) {
    static std::array<HICON, 33> icons{};
    if (index < 0 || index > 32) return nullptr;
    if (!icons[static_cast<size_t>(index)]) {
        const COLORREF colour =
            RGB((index * 97) % 200 + 40, (index * 57) % 200 + 40, (index * 31) % 200 + 40);
        std::vector<uint32_t> pixels(
            32 * 32, 0xFF000000u | (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour));
        std::vector<uint8_t> mask(32 * 4, 0);
        ICONINFO info;
        info.hbmColor = CreateBitmap(32, 32, 1, 32, pixels.data());
        info.hbmMask = CreateBitmap(32, 32, 1, 1, mask.data());
        icons[static_cast<size_t>(index)] = CreateIconIndirect(&info);
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
    }
    return icons[static_cast<size_t>(index)];
}
void chapter_form::ShowMenu(const std::string&, float, float) {}
