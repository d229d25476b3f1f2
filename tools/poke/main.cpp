// tolvar-poke: asks the running viewer to open a page, as a DDE client poking the
// "ddemsg" topic did. Usage: tolvar-poke [--server NAME] [--topic NAME] [--] "<page title>"
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/runtime/command_line.h"
#include "platform/services/poke.h"

namespace {

constexpr const char* kUsage =
    "Usage: tolvar-poke [--server NAME] [--topic NAME] [--] TITLE\n"
    "Asks the running viewer to open the page with this title.\n"
    "\n"
    "  --server NAME  the program to ask (default tolvar99)\n"
    "  --topic NAME   the topic of the request (default ddemsg)\n"
    "  --             what follows is the title, even where it starts with \"--\"\n"
    "  --help         show this text and end\n"
    "  --version      show the version and end\n"
    "\n"
    "Exit status: 0 when the viewer took the title (a title the book lacks opens\n"
    "the page whose title lies next to it in the title index), 1 when no viewer\n"
    "runs, 2 for a wrong command line, 3 when the viewer refused the text (not\n"
    "UTF-8, or no title left once line breaks and other control characters are\n"
    "dropped) or did not answer.\n"
    "Environment: XDG_RUNTIME_DIR, the folder of the viewer's socket.\n";

}  // namespace

int main(int argc, char** argv) {
    if (rt::answer_info_request(argc, argv, "tolvar-poke", kUsage)) return 0;
    std::string server = "tolvar99", topic = "ddemsg", title;
    bool have_title = false, options = true;
    for (int i = 1; i < argc; ++i) {
        if (options && std::strcmp(argv[i], "--") == 0) {
            options = false;
        } else if (options &&
                   (std::strcmp(argv[i], "--server") == 0 || std::strcmp(argv[i], "--topic") == 0) &&
                   i + 1 < argc) {
            (argv[i][2] == 's' ? server : topic) = argv[i + 1];
            ++i;
        } else {
            if (have_title) title += ' ';
            title += argv[i];
            have_title = true;
        }
    }
    if (!have_title) {
        std::fputs(kUsage, stderr);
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
