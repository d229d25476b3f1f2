// STAND-IN until the search window is built: see search_standin.h.
#include "search/search_standin.h"

namespace search {
std::vector<std::string>& standin_calls() {
    static std::vector<std::string> calls;
    return calls;
}
}  // namespace search

void itemsearch_DISPLAY_CHAPTER(rt::Integer c) {
    search::standin_calls().push_back("DISPLAY_CHAPTER " + std::to_string(c.value()));
}
void itemsearch_command(const std::string& word) {
    search::standin_calls().push_back("Label2 " + word);
// STAND-IN until search is built (replaced by the search window).
#include "search/search_standin.h"

itemsearch_form& itemsearch() {
    return forms::form<itemsearch_form>();
}
