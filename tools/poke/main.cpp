// tolvar-poke: asks the running viewer to open a page, as a DDE client poking the
// "ddemsg" topic did. Usage: tolvar-poke [--server NAME] [--topic NAME] [--] "<page title>"
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/runtime/command_line.h"
#include "platform/services/poke.h"

namespace {

constexpr const char* kUsage =
    "Usage: tolvar-poke [--server NAME] [--topic NAME] [--] TITLE\n"
    "Asks the running viewer to open the page with this title.\n"
    "\n"
    "  --server NAME  the program to ask (default tolvar99)\n"
    "  --topic NAME   the topic of the request (default ddemsg)\n"
    "  --             what follows is the title, even where it starts with \"-\"\n"
    "  --help         show this text and end\n"
    "  --version      show the version and end\n"
    "\n"
    "Before \"--\" every word that starts with \"-\" is an option: a title that\n"
    "starts with \"-\" goes after it (tolvar-poke -- -TITLE).\n"
    "\n"
    "Exit status: 0 when the viewer took the title (a title the book lacks opens\n"
    "the page whose title lies next to it in the title index, one that sorts\n"
    "after every title shows the current page again), 1 when no viewer runs, 2 for\n"
    "a wrong command line (an option it does not know, --server or --topic\n"
    "without a name, no title, or one longer than the viewer takes), 3 when the\n"
    "viewer refused the text (not UTF-8, or no title left once line breaks and\n"
    "other control characters are dropped) or did not answer.\n"
    "Environment: XDG_RUNTIME_DIR, the folder of the viewer's socket.\n";

// A wrong command line: the reason on standard error, and the exit status for it.
int wrong_command_line(const std::string& why) {
    std::fprintf(stderr, "tolvar-poke: %s\nTry \"tolvar-poke --help\".\n", why.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (rt::answer_info_request(argc, argv, "tolvar-poke", kUsage)) return 0;
    std::string server = "tolvar99", topic = "ddemsg", title;
    bool have_title = false, options = true;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (options && arg == "--") {
            options = false;
        } else if (options && (arg == "--server" || arg == "--topic")) {
            if (i + 1 >= argc) return wrong_command_line(std::string(arg) + " needs a name");
            (arg == "--server" ? server : topic) = argv[++i];
        } else if (options && arg.starts_with('-')) {
            // A word that would be an option and is none: a title that starts with "-" goes
            // after "--".
            return wrong_command_line("unknown option \"" + std::string(arg) +
                                      "\" (a title that starts with \"-\" goes after \"--\")");
        } else {
            if (have_title) title += ' ';
            title += arg;
            have_title = true;
        }
    }
    if (!have_title) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (title.size() > services::kMaxPoke)
        return wrong_command_line("the title is longer than " + std::to_string(services::kMaxPoke) +
                                  " bytes");
    services::PokeResult r = services::poke(server, topic, title);
    if (r.ok()) return 0;
    std::fprintf(stderr, "tolvar-poke: %s\n", r.message.c_str());
    return r.status == services::PokeStatus::NoServer ? 1 : 3;
}
