// Fuzz target of the Internet update texts and articles: the input's first byte gives the
// share of the rest that is Saturn's update text (<topic>.i98); the remainder replaces the
// update article Frost.w98. The reader opens Saturn, then the article's page of the
// "Editorial and Internet Updates" chapter, as the go-to dialog lists it. Saturn shows an
// update exactly when its update text is not empty.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/fuzz/book_fuzz.h"
#include "platform/runtime/text.h"
#include "shell/command_channel.h"
#include "shell/shell_state.h"
#include "shell/title_index.h"
#include "viewer/viewer_state.h"
#include "windows/update_articles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& b = book_fuzz::book();
    static const int32_t saturn = shell::TitleIndex::program_index().find_title(shell::title_key("Saturn"));
    const size_t split = size == 0 ? 0 : 1 + (static_cast<size_t>(data[0]) * (size - 1)) / 256;
    b.write("program/" + std::to_string(saturn) + ".i98", data + std::min(size, size_t(1)),
            split - std::min(split, size_t(1)));
    b.write("program/Frost.w98", data + split, size - split);

    if (!b.open_page("Saturn")) std::abort();
    if ((UpdateTextPresent != 0) != (split > 1)) std::abort();

    // The article's page in the updates chapter, as the go-to dialog opens it.
    const std::vector<std::string> names = windows::update_article_names();
    const auto at = std::find_if(names.begin(), names.end(),
                                 [](const std::string& n) { return rt::LCase(n) == "frost.w98"; });
    if (at == names.end()) std::abort();
    (void)windows::update_article_title(*at);
    int32_t updates = -1;
    for (int32_t c = 0; c <= ContentsNames.UBound(1) && updates < 0; ++c)
        if (ContentsNames(c, 0) == "Editorial and Internet Updates") updates = c + 1;
    if (updates < 0) std::abort();
    if (!b.run([&] {
            CurrentChapter = updates;
            CurrentSection = 1;
            CurrentPage = int32_t(at - names.begin()) + 1;
            shell::send_command(shell::Command::show_page);
            b.screen->advance(20);
        }))
        std::abort();
    return 0;
}
