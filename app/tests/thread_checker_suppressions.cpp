// What the thread checker is not to report: the synthesizer of MIDI sounds runs its voices on
// the system's OpenMP library, whose own synchronisation the checker cannot see, so the
// blocks that library hands between its threads look like races. Nothing of ours.
extern "C" __attribute__((used)) const char* __tsan_default_suppressions() {
    return "race:libgomp.so\n";
}
