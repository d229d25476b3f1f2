// The peak-memory benchmark's program (bench/peak_memory.sh): the viewer as tolvar99 starts
// it, on whichever display the environment chooses, that walks the book's title index once
// start-up has finished, opening one title after another (each as a page poked by another
// program opens, a fifth of a second apart on the display's clock; past the index's end the
// walk starts again from its beginning) until its memory has settled, and then ends. So the
// real window and the headless display do the same work.
//
// Memory has settled once at least kLeastPages pages are open and the peak resident size has
// not grown over the last kSettledPages of them; the walk stops at kMostPages whatever the
// memory does, and says whether it settled. TOLVAR_WALK_PAGES=N walks exactly N pages instead
// (settled or not, which it says too), so that runs to be compared make the same walk.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/runtime/text.h"
#include "platform/user/user.h"
#include "shell/shell_state.h"
#include "shell/startup.h"
#include "shell/startup_tail.h"
#include "shell/title_index.h"

namespace {

constexpr int kLeastPages = 250;
constexpr int kSettledPages = 100;
constexpr int kMostPages = 2000;
int opened = 0;
long peak_kb = 0;
int peak_grew_at = 0;  // the page after which the peak last grew
int walk_pages = 0;    // from TOLVAR_WALK_PAGES: the walk's fixed length (0: until settled)

// The process's peak resident size so far (kB), from /proc/self/status.
long peak_resident_kb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

bool settled() {
    return opened >= kLeastPages && opened - peak_grew_at >= kSettledPages;
}

void open_next_page(HWND, UINT, UINT_PTR, DWORD) {
    if (!StartupFinished) return;
    // What the page opened last took is counted once it has been drawn.
    if (const long kb = peak_resident_kb(); kb > peak_kb) peak_kb = kb, peak_grew_at = opened;
    shell::TitleIndex& index = shell::TitleIndex::program_index();
    const bool done = walk_pages > 0 ? opened >= walk_pages : settled() || opened == kMostPages;
    if (done || index.count() == 0) {
        PostQuitMessage(0);
        return;
    }
    const int32_t n = opened % index.count();
    ++opened;
    if (auto record = index.record(n)) shell::open_poked_title(rt::RTrim(record->Title));
}

}  // namespace

int main() {
    if (const char* pages = std::getenv("TOLVAR_WALK_PAGES")) walk_pages = std::atoi(pages);
    shell::prepare_viewer_process();  // as the viewer's own process is
    const int code = shell::run_viewer("noini", [] { SetTimer(nullptr, 0, 200, &open_next_page); });
    std::printf("pages opened: %d\nmemory settled: %s (peak %ld kB, last grown after page %d)\n", opened,
                settled() ? "yes" : "no", peak_kb, peak_grew_at);
    return code;
}
