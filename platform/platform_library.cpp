// libplatform.so is made of the platform layers; see CMakeLists.txt.
