// Shared state of the dictionary. Code uses the design names; each is bound to its member of
// the one State.
#pragma once

#include <string>

namespace dictionary {

struct State {
    std::string DictionaryWord;  // the word the dictionary window looks up when it opens, or ""
    std::string DictionaryName;  // the data set: "maindict" or "nat_hist"; "" is taken as "maindict"
};

// Back to the state the program starts with.
void reset_state();

}  // namespace dictionary

extern std::string& DictionaryWord;
extern std::string& DictionaryName;
