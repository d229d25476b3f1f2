// Fuzz target of the entry formatting and the definition panes' painters: the input is a raw
// entry. Both data sets' formatting ends; the text engine's layout and the second pane's
// painter lay the result and the raw text out without failing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "dictionary/dictionary_form.h"
#include "dictionary/entry_format.h"
#include "dictionary/fuzz/fuzz_folders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& f = dictionary_fuzz::Folders::folders();
    static bool written = false;
    if (!written) {
        const std::string index =
            std::string("one") + std::string(57, ' ') + std::string("\x01\0\0\0\x04\0", 6);
        f.write("fuzz.hw", reinterpret_cast<const uint8_t*>(index.data()), index.size());
        f.write("fuzz.dat", reinterpret_cast<const uint8_t*>("one entry\r\n"), 11);
        written = true;
    }
    DictionaryName = "fuzz";
    Dictionary_form& d = Dictionary();
    const std::string raw(reinterpret_cast<const char*>(data), size);
    std::string main = dictionary::format_entry(raw, "maindict");
    std::string other = dictionary::format_entry(raw, "nat_hist");
    if (other != raw + "\\p") std::abort();
    d.DefinitionText = main;
    d.PRINT_STBTEXT();
    if (d.VScroll1.Visible) d.VScroll1.Value = d.VScroll1.Max;
    d.RawDefinition = d.FoldAccents(raw);
    d.vscText_Change();
    if (d.vscText.Visible) d.vscText.Value = d.vscText.Max;
    if (d.PanePainting) std::abort();
    forms::release<Dictionary_form>();
    return 0;
}
