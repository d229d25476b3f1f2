// libqz32.so: the image control's shared library. Its contents come from the static
// parts linked in whole (the engine, and the control built on it).
