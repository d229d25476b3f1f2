#include "weblink/web_service.h"

#include "platform/runtime/error.h"
#include "platform/runtime/files.h"
#include "platform/runtime/profile.h"
#include "platform/runtime/text.h"
#include "shell/helpers.h"

namespace weblink {

const char* const kCorvaneWorldText =
    "\\HCorvaneWorld\\h\\pThis is the gateway to \\BCorvaneWorld,\\b an exciting World Wide Web site packed "
    "with "
    "educational and reference information, videos, games, and links for you to explore. \\BCorvaneWorld\\b "
    "also features complete online multimedia titles, as well as substantial excerpts from existing and "
    "upcoming Corvane multimedia titles so that you can preview them before adding them to your multimedia "
    "library.\\p\\pTo visit \\BCorvaneWorld\\b you need to have an account with an Internet Service Provider "
    "and a Web browser, such as \\IMicrosoft Internet Explorer,\\i \\INetscape Navigator,\\i or \\INetscape "
    "Communicator.\\i To explore \\BCorvaneWorld\\b now, click on the \\BLaunch CorvaneWorld\\b button.\\p";

std::string service_address(const WebService& service, const std::string& cgi_path) {
    std::string base = service.address;
    while (!base.empty() && (base.back() == '/' || base.back() == ' ')) base.pop_back();
    if (base.find("://") == std::string::npos) base = "http://" + base;
    return base + cgi_path + "?password=" + service.password;
}

std::string without_password(const std::string& address) {
    const size_t q = address.find('?');
    if (q == std::string::npos) return address;
    std::string kept;
    size_t start = q + 1;
    while (start <= address.size()) {
        size_t end = address.find('&', start);
        if (end == std::string::npos) end = address.size();
        std::string pair = address.substr(start, end - start);
        if (rt::LCase(pair.substr(0, 9)) != "password=" && !pair.empty())
            kept += (kept.empty() ? "" : "&") + pair;
        start = end + 1;
    }
    return address.substr(0, q) + (kept.empty() ? "" : "?" + kept);
}

WebService read_service_settings(const std::string& menu_dat) {
    WebService service;
    std::string title, program;
    int32_t f = 0;
    if (!RT_SKIP(f = rt::FreeFile()) || !RT_SKIP(rt::Open(menu_dat, rt::OpenMode::Input, f))) return service;
    RT_SKIP(rt::LineInput(f, title));
    RT_SKIP(rt::LineInput(f, program));
    RT_SKIP(rt::Close(f));
    if (title.empty() || program.size() <= 4) return service;
    const std::string ini = GET_WINDOWS_FOLDER() + "\\" + program.substr(0, program.size() - 4) + ".ini";
    std::string v;
    if (RT_SKIP(v = rt::profile_string(title, kServiceAddressKey, "", ini, 128)) && !rt::Trim(v).empty())
        service.address = rt::Trim(v);
    if (RT_SKIP(v = rt::profile_string(title, kServicePasswordKey, "", ini, 128)) && !rt::Trim(v).empty())
        service.password = rt::Trim(v);
    return service;
}

}  // namespace weblink
