// Sending a word on the main window's command channel.
#pragma once

#include <string>

namespace shell {

// chapter.Text1 = word: the channel's change event runs the word.
void send_command(const std::string& word);

}  // namespace shell
