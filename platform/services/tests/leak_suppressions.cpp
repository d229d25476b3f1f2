// Caches that live as long as the program and are never torn down: fontconfig's patterns
// held by cairo's font maps.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
