#include "platform/runtime/command_line.h"

#include <cstdio>
#include <string_view>

namespace rt {

InfoRequest info_request(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--") break;
        if (arg == "--help" || arg == "-h") return InfoRequest::Help;
        if (arg == "--version") return InfoRequest::Version;
    }
    return InfoRequest::None;
}

bool answer_info_request(int argc, const char* const* argv, std::string_view program,
                         std::string_view usage) {
    switch (info_request(argc, argv)) {
        case InfoRequest::None:
            return false;
        case InfoRequest::Help:
            std::fwrite(usage.data(), 1, usage.size(), stdout);
            break;
        case InfoRequest::Version:
            std::printf("%.*s %.*s\n", static_cast<int>(program.size()), program.data(),
                        static_cast<int>(package_version().size()), package_version().data());
            break;
    }
    std::fflush(stdout);
    return true;
}

std::string_view package_version() {
    return TOLVAR_VERSION;
}

}  // namespace rt
