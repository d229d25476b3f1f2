// SDL connects to the session bus while it tries its video drivers, and a start that opens
// no window leaves that connection's buffers to the end of the program.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
