// STAND-IN until the page picker is built (replaced by the article and navigation windows).
#include "windows/windows_standin.h"

pgoto_form& pgoto() {
    return forms::form<pgoto_form>();
}
