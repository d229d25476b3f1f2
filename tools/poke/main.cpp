// tolvar-poke: asks the running viewer to open a page, as a DDE client poking the
// "ddemsg" topic did. Usage: tolvar-poke [--server NAME] [--topic NAME] "<page title>"
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/services/poke.h"

int main(int argc, char** argv) {
    std::string server = "tolvar99", topic = "ddemsg", title;
    bool have_title = false;
    for (int i = 1; i < argc; ++i) {
        if ((std::strcmp(argv[i], "--server") == 0 || std::strcmp(argv[i], "--topic") == 0) && i + 1 < argc) {
            (argv[i][2] == 's' ? server : topic) = argv[i + 1];
            ++i;
        } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            have_title = false;
            break;
        } else {
            if (have_title) title += ' ';
            title += argv[i];
            have_title = true;
        }
    }
    if (!have_title) {
        std::fprintf(stderr, "usage: tolvar-poke [--server NAME] [--topic NAME] \"<page title>\"\n");
        return 2;
    }
    if (title.size() > services::kMaxPoke) {
        std::fprintf(stderr, "tolvar-poke: the title is longer than %zu bytes\n", services::kMaxPoke);
        return 2;
    }
    services::PokeResult r = services::poke(server, topic, title);
    if (r.ok()) return 0;
    std::fprintf(stderr, "tolvar-poke: %s\n", r.message.c_str());
    return r.status == services::PokeStatus::NoServer ? 1 : 3;
}
