// Fuzz target of ext.dat, the captions of the popup menus' Activities and dictionary items:
// the input is ext.dat, and the main window builds its menus from it again. Every caption
// keeps to the 127 characters the reading allows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "app/fuzz/book_fuzz.h"
#include "chrome/chapter_form.h"
#include "menus/menus_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& b = book_fuzz::book();
    b.write("program/ext.dat", data, size);
    if (!b.run([] { chapter().CreateMenus2(); })) std::abort();
    for (const std::string* c :
         {&Dict1Caption, &Dict2Caption, &Prog1Caption, &Prog2Caption, &Prog3Caption, &Prog4Caption,
          &Prog5Caption, &Prog6Caption, &Prog7Caption, &Prog8Caption, &Prog9Caption})
        if (c->size() > 127) std::abort();
    b.screen->pump();
    return 0;
}
