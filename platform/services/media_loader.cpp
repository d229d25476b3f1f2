// Opening a medium: checks the file, then asks the decoder module, loaded on first use.
#include <dlfcn.h>
#include <sys/stat.h>

#include <mutex>
#include <optional>

#include "platform/services/media.h"
#include "platform/services/media_module.h"
#include "platform/services/wav_decoder.h"

namespace services {
namespace {

std::mutex& module_mutex() {
    static std::mutex m;
    return m;
}
std::optional<MediaModule>& loaded_module() {
    static std::optional<MediaModule> m;
    return m;
}

}  // namespace

MediaModule load_media_module(const std::vector<std::string>& paths) {
    MediaModule m;
    for (const std::string& path : paths) {
        void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* why = ::dlerror();
            m.error += (m.error.empty() ? "" : "; ") + std::string(why ? why : path + ": cannot be loaded");
            continue;
        }
        void* entry = ::dlsym(handle, kMediaModuleEntry);
        if (!entry) {
            m.error += (m.error.empty() ? "" : "; ") + path + ": no " + kMediaModuleEntry;
            ::dlclose(handle);
            continue;
        }
        m.open = reinterpret_cast<OpenDecoderFn>(entry);
        m.error.clear();
        return m;
    }
    if (m.error.empty()) m.error = std::string(kMediaModuleFile) + " not found";
    return m;
}

std::vector<std::string> media_module_paths() {
    std::vector<std::string> paths;
    // Only an absolute name counts: a program started by a bare or relative name would
    // otherwise load a module from whatever folder it runs in.
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&media_module_paths), &info) && info.dli_fname &&
        info.dli_fname[0] == '/') {
        const std::string file = info.dli_fname;
        paths.push_back(file.substr(0, file.rfind('/') + 1) + kMediaModuleFile);
    }
#ifdef TOLVAR_MEDIA_MODULE_DIR
    const std::string built = std::string(TOLVAR_MEDIA_MODULE_DIR) + "/" + kMediaModuleFile;
    if (paths.empty() || paths.front() != built) paths.push_back(built);
#endif
    return paths;
}

const MediaModule& media_module() {
    std::lock_guard lock(module_mutex());
    if (!loaded_module()) loaded_module() = load_media_module(media_module_paths());
    return *loaded_module();
}

void set_media_module(MediaModule module) {
    std::lock_guard lock(module_mutex());
    loaded_module() = std::move(module);
}

std::unique_ptr<MediaDecoder> MediaDecoder::open(const std::string& path, MediaResult* result) {
    MediaResult local;
    MediaResult& r = result ? *result : local;
    r = {};
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        r.error = MediaError::FileNotFound;
        r.message = "file not found: " + path;
        return nullptr;
    }
    // A plain PCM sound needs no module.
    if (std::unique_ptr<MediaDecoder> wav = open_wav_decoder(path)) return wav;
    const MediaModule& module = media_module();
    if (!module.open) {
        r.error = MediaError::NoDecoder;
        r.message = "sound and video cannot be played: " + module.error;
        return nullptr;
    }
    return std::unique_ptr<MediaDecoder>(module.open(path.c_str(), &r));
}

}  // namespace services
