// Caches that live as long as the program and are never torn down: fontconfig's patterns
// held by cairo's font maps, and the run time's font handles (its map goes before the
// leak check runs, the handles it held do not).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:forms::detail::font_handle\n";
}
