// Fuzz target of the tour and project picker's reading: the input is a tour file beside the
// book's own, and the picker lists the tours. Every entry it lists has its file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "app/fuzz/book_fuzz.h"
#include "menus/menus_state.h"
#include "platform/forms/form.h"
#include "windows/picker.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& b = book_fuzz::book();
    b.write("program/tours/fuzz.kvq", data, size);
    bool listed = false;
    b.screen->on_modal("hgoto", [&](forms::Form& f) {
        auto& d = static_cast<hgoto_form&>(f);
        listed = d.List1.ListCount == static_cast<int32_t>(d.ListedFiles.size());
        d.Command2_Click();
    });
    NavigationMode = "tours";
    if (!b.run([] { hgoto().Show(forms::vbModal); })) std::abort();
    forms::release<hgoto_form>();
    NavigationMode.clear();
    if (!listed) std::abort();
    return 0;
}
