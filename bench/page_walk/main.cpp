// The peak-memory benchmark's program (bench/peak_memory.sh): the viewer as tolvar99 starts
// it, on whichever display the environment chooses, that opens the same 20 pages of the
// book's title index (spread evenly over it) one after another once start-up has finished,
// each as a page poked by another program opens, half a second apart on the display's
// clock, and then ends. So the real window and the headless display do the same work.
#include <cstdio>
#include <string>

#include "platform/runtime/text.h"
#include "platform/user/user.h"
#include "shell/shell_state.h"
#include "shell/startup.h"
#include "shell/startup_tail.h"
#include "shell/title_index.h"

namespace {

constexpr int kPages = 20;
int opened = 0;

void open_next_page(HWND, UINT, UINT_PTR, DWORD) {
    if (!StartupFinished) return;
    shell::TitleIndex& index = shell::TitleIndex::program_index();
    if (opened == kPages || index.count() == 0) {
        PostQuitMessage(0);
        return;
    }
    const int32_t n = static_cast<int32_t>(static_cast<int64_t>(opened) * index.count() / kPages);
    ++opened;
    if (auto record = index.record(n)) shell::open_poked_title(rt::RTrim(record->Title));
}

}  // namespace

int main() {
    const int code = shell::run_viewer("noini", [] { SetTimer(nullptr, 0, 500, &open_next_page); });
    std::printf("pages opened: %d\n", opened);
    return code;
}
