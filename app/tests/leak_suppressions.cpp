// The form run time keeps the fonts it makes in a cache for the whole run; the cache's
// handles are freed with the process, which the leak checker would report at exit.
extern "C" const char* __lsan_default_suppressions() { return "leak:forms::detail::font_handle\n"; }
