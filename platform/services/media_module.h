// The decoder module libplatform_media.so: the FFmpeg side of the media core, kept out of
// libplatform.so so that the FFmpeg libraries (and the many they pull in) are loaded only
// when the first sound or film is opened, not at every start of a program.
//
// The module exports one C function, kMediaModuleEntry, of type OpenDecoderFn: it opens a
// file that exists (the caller has checked) and gives the decoder, or nothing with the
// reason in `result`. The decoder is deleted through its virtual destructor; the module
// stays loaded for the life of the process.
#pragma once

#include <string>
#include <vector>

#include "platform/services/media.h"

namespace services {

using OpenDecoderFn = MediaDecoder* (*)(const char* path, MediaResult* result);

inline constexpr const char* kMediaModuleFile = "libplatform_media.so";
// The version is part of the name, so a module built for another interface is not used.
inline constexpr const char* kMediaModuleEntry = "tolvar_media_open_decoder_v1";

struct MediaModule {
    OpenDecoderFn open = nullptr;  // nothing when the module cannot be loaded
    std::string error;             // why not
};

// Loads the module from one of `paths` (the first that loads wins); the reasons of all
// failures when none does.
MediaModule load_media_module(const std::vector<std::string>& paths);
// Where the module is looked for: next to the library or program that holds this code,
// then in the folder it was built in.
std::vector<std::string> media_module_paths();

// The module the decoders come from: loaded from media_module_paths() on the first call
// and kept. set_media_module replaces it (a test runs without a decoder that way).
const MediaModule& media_module();
void set_media_module(MediaModule module);

}  // namespace services
