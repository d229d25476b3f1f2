// STAND-IN until the dictionary is built: see dictionary_standin.h.
#include "dictionary/dictionary_standin.h"

Dictionary_form& Dictionary() {
    return forms::form<Dictionary_form>();
}
