#include "ext_dat.h"

#include <utility>

namespace bookc {

std::string ext_dat_text() {
    static const std::pair<const char*, const char*> keys[] = {
        {"thehist", "History in General"},
        {"theworld", "Our World"},
        {"dict1", "Main Dictionary..."},
        {"dict2", "Natural History Dictionary..."},
        {"prog1", "Quiz Master..."},
        {"prog2", "Internet Update..."},
        {"prog3", "Related Links on the Internet..."},
        {"prog4", "World Atlas..."},
        {"prog5", "Picture Gallery..."},
        {"prog6", "Picture Puzzles..."},
        {"prog7", "Timeline Explorer..."},
        {"prog8", "World Gateway on the Internet..."},
        {"prog9", "Sketch Pad..."},
    };
    std::string text = "[Extras]\r\n";
    for (const auto& [key, caption] : keys) text += std::string(key) + "=" + caption + "\r\n";
    return text;
}

}  // namespace bookc
