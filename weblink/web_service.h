// The publisher's web service: where it lives and the gateway address of its CorvaneWorld
// site. The start of its address ("WEBADDR") and the gateway's password ("WEBPASS") are
// settings of the viewer's settings file, read by the viewer and by the launcher; missing
// or empty, they take the built-in values below.
#pragma once

#include <string>

namespace weblink {

inline constexpr const char* kServiceAddressKey = "WEBADDR";
inline constexpr const char* kServicePasswordKey = "WEBPASS";
inline constexpr const char* kDefaultServiceAddress = "HTTP://www.corvane.example";
inline constexpr const char* kDefaultServicePassword = "k2v7dmq0zbla5nxe8cuhs1jfgt6ybr";

struct WebService {
    std::string address = kDefaultServiceAddress;    // scheme and host, e.g. "HTTP://host"
    std::string password = kDefaultServicePassword;  // the query value of "password"
};

// The address of a cgi path on the service ("/cgi-bin/lintaro.cgi") with the password:
// "<scheme>://<host><path>?password=<password>". An address setting without a scheme
// gets "http://".
std::string service_address(const WebService& service, const std::string& cgi_path);

// The gateway of CorvaneWorld, the site that the launcher and the "prog8" entry open.
inline std::string gateway_address(const WebService& service) {
    return service_address(service, "/cgi-bin/lintaro.cgi");
}

// The address without its password query value, as messages may show it:
// ".../lintaro.cgi?password=x&a=b" gives ".../lintaro.cgi?a=b", ".../lintaro.cgi?password=x"
// gives ".../lintaro.cgi".
std::string without_password(const std::string& address);

// The settings of the program whose folder holds `menu_dat` (a Windows-style or Linux
// path): its line 1 names the settings section, line 2 the program file, whose base name
// with ".ini" in the Windows folder is the settings file. Anything missing or empty keeps
// the built-in value.
WebService read_service_settings(const std::string& menu_dat);

// The gateway text of CorvaneWorld in the article mark-up.
extern const char* const kCorvaneWorldText;

}  // namespace weblink
