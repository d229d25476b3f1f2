// The run time's font cache keeps its fonts for the whole run on purpose; the leak
// checker is told so, and reports any other leak as usual.
extern "C" const char* __lsan_default_suppressions() { return "leak:forms::detail::font_handle\n"; }
