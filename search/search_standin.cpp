// STAND-IN until search is built (replaced by the search window).
#include "search/search_standin.h"

itemsearch_form& itemsearch() {
    return forms::form<itemsearch_form>();
}
