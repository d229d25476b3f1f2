#include "dictionary/dictionary_state.h"

namespace dictionary {

namespace {
State the_state;
}  // namespace

void reset_state() {
    the_state = State{};
}

}  // namespace dictionary

std::string& DictionaryWord = dictionary::the_state.DictionaryWord;
std::string& DictionaryName = dictionary::the_state.DictionaryName;
