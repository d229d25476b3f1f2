#include "platform/services/shell_calls.h"

#include <string>

#include "platform/runtime/error.h"
#include "platform/services/process.h"
#include "platform/services/wallpaper.h"
#include "platform/services/web.h"

namespace {

constexpr int32_t kFileNotFound = 2;
constexpr int32_t kNoAssociation = 31;
constexpr int32_t kStarted = 42;

bool is_open(const char* operation) {
    if (!operation || !*operation) return true;
    std::string op(operation);
    for (char& c : op) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return op == "open";
}

bool is_relative(std::string_view path) {
    if (path.empty()) return true;
    if (path[0] == '\\' || path[0] == '/') return false;
    return !(path.size() >= 2 && path[1] == ':');
}

}  // namespace

BOOL SystemParametersInfoA(UINT action, UINT, const void* pv, UINT) {
    if (action != SPI_SETDESKWALLPAPER || !pv) return 0;
    return services::set_wallpaper(static_cast<const char*>(pv)).ok() ? 1 : 0;
}

int32_t ShellExecuteA(HWND, const char* operation, const char* file, const char* parameters,
                      const char* directory, int32_t) {
    if (!is_open(operation)) return kNoAssociation;
    if (!file || !*file) return kFileNotFound;
    std::string path(file);
    if (directory && *directory && is_relative(path)) {
        std::string dir(directory);
        if (dir.back() != '\\' && dir.back() != '/') dir += dir.find('/') != std::string::npos ? '/' : '\\';
        path = dir + path;
    }
    if (parameters && *parameters) {
        services::StartResult r = services::start_program(path, services::split_command_line(parameters));
        return r.ok ? kStarted : kFileNotFound;
    }
    return services::shell_open(path);
}

namespace rt {

double Shell(std::string_view command_line, int16_t window_style) {
    services::WindowStyle style;
    switch (window_style) {
        case 0:
            style = services::WindowStyle::Hidden;
            break;
        case 1:
        case 4:
            style = services::WindowStyle::Normal;
            break;
        case 2:
        case 6:
            style = services::WindowStyle::Minimized;
            break;
        case 3:
            style = services::WindowStyle::Maximized;
            break;
        default:
            raise(errnum::InvalidCall);
    }
    services::StartResult r = services::shell(command_line, style);
    if (!r.ok) raise(r.error ? r.error : errnum::FileNotFound, r.message);
    return static_cast<double>(r.pid);
}

}  // namespace rt
