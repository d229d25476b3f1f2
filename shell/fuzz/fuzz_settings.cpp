// Fuzz target of the settings reader and writer: the input is the settings file. Every
// setting ends in its range, and a file written from the settings reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "shell/fuzz/fuzz_folders.h"
#include "shell/settings.h"
#include "shell/shell_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    shell_fuzz::folders().write("windows/fuzz.ini", data, size);
    shell_fuzz::load_settings();
    if (SoundOn != 0 && SoundOn != 1) std::abort();
    if (TextFontSize < 6 || TextFontSize > 48) std::abort();
    if (VideoSpeed < 100) std::abort();
    if (PictureDir != DataDir + "\\pics\\") std::abort();
    auto snapshot = [] {
        return std::make_tuple(int(SoundOn), TextFontName, int(PopupColor), int(JumpColor),
                               int(SmallPictures), int(HeadingColor), TextFontSize, int(TextColor),
                               int(TextBackColor), PrinterFontName, int(MovieOn), int(VideoSpeed));
    };
    auto before = snapshot();
    SAVE_SETTINGS();
    shell_fuzz::load_settings();
    if (snapshot() != before) std::abort();
    return 0;
}
