// Sending a word on the main window's command channel, and the screen's pointer.
#pragma once

#include <cstdint>
#include <string>

namespace shell {

// chapter.Text1 = word: the channel's change event runs the word.
void send_command(const std::string& word);

// Screen.MousePointer = shape (a refused value is skipped).
void set_pointer(int16_t shape);

}  // namespace shell
