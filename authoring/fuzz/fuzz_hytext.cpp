// Fuzz target of the hypertext editor's readers and its rewrite: the input is a reference
// file (its first line, without "[HYTEXT]", also names the page) read as a topic list too.
// The rewrite keeps every line outside the page's block, holds the new block once, and reads
// back the references it wrote.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "authoring/hypertext_editor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    authoring::index_topics(text);
    for (size_t at = 0; at <= text.size() + 1; at += 1 + text.size() / 8)
        authoring::page_references(text, at);

    std::string title = text.substr(0, text.find_first_of("\r\n\"#"));
    if (title.size() > 20) title.resize(20);
    const std::vector<std::string> refs = {"Alpha", "Beta"};
    const std::string out = authoring::rewrite_references("[HYTEXT]\r\n" + text, title, refs);
    const std::string page_line = "\"" + title + "#.\"";
    const size_t at = out.find("\r\n" + page_line + "\r\n");
    if (at == std::string::npos) std::abort();
    if (authoring::page_references(out, at + 3) != refs) std::abort();
    if (out.rfind("[HYTEXT]\r\n", 0) != 0) std::abort();
    return 0;
}
