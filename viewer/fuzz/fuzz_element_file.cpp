// Fuzz target of the page element file reader: the input is an element file. The reader
// keeps to its 501 elements and drops "football", and caption marks end.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "viewer/page_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    viewer::ElementFile ef = viewer::parse_element_file(bytes, true);
    if (ef.elements.size() > 501) std::abort();
    if (ef.count_is_number && (ef.count < -32768 || ef.count > 32767)) std::abort();
    for (auto& e : ef.elements) {
        viewer::highlight_caption(e[2], {"the", "ab", e[0]});
        if (e[1].find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") != std::string::npos) std::abort();
    }
    for (const std::string& t : ef.topics) {
        size_t first = t.find_first_not_of(' ');
        std::string trimmed =
            first == std::string::npos ? "" : t.substr(first, t.find_last_not_of(' ') - first + 1);
        for (char& c : trimmed) c = char(std::tolower(static_cast<unsigned char>(c)));
        if (trimmed == "football") std::abort();
    }
    return 0;
}
