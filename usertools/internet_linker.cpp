#include "usertools/internet_linker.h"

#include "chrome/chapter_form.h"
#include "menus/menus_state.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text.h"
#include "platform/user/user.h"
#include "shell/dialog_frame.h"
#include "shell/helpers.h"
#include "shell/message_box.h"
#include "shell/pointer.h"
#include "shell/shell_state.h"
#include "usertools/usertools_state.h"
#include "viewer/viewer_state.h"
#include "weblink/web_opener.h"
#include "weblink/web_service.h"

namespace {

bool contains(const std::string& s, const char* part) {
    return s.find(part) != std::string::npos;
}

std::string navora_text() {
    return "\\HNavora\\h\\pThis is the gateway to \\BNavora,\\b a World Wide Web site full of links to sites "
           "that "
           "are related to the extensive information in \\I" +
           ProgramTitle +
           ".\\i \\BNavora\\b is a valuable time-saver because it lets you access relevant information "
           "without "
           "spending hours looking for it.\\p\\pTo visit \\BNavora\\b you need to have an account with an "
           "Internet Service Provider and a Web browser, such as \\IMicrosoft Internet Explorer,\\i "
           "\\INetscape "
           "Navigator,\\i or \\INetscape Communicator.\\i To explore \\BNavora\\b now, click on the "
           "\\BLaunch "
           "Navora\\b button.\\p";
}

std::string search_text() {
    return "\\HSearch For Related Sites\\h\\pTo search for related Internet sites you need to have an "
           "account "
           "with an Internet Service Provider and a Web browser, such as \\IMicrosoft Internet Explorer, "
           "Netscape "
           "Navigator,\\i or \\INetscape Communicator.\\i\\p\\pTo search for Internet sites that are related "
           "to "
           "\\B" +
           PageTitle + ",\\b click on the \\BSearch Now\\b button.\\p";
}

}  // namespace

namespace usertools {
weblink::WebService web_service() {
    return {WebServiceAddress, WebServicePassword};
}
}  // namespace usertools

internet_linker_form& internet_linker() {
    return forms::form<internet_linker_form>();
}

void internet_linker_form::design() {
    LinkerForm::design();
    aheading.MouseDown = [this](int16_t b, int16_t s, float x, float y) { aheading_MouseDown(b, s, x, y); };
}

void internet_linker_form::reveal(forms::Control& control) {
    REVEAL_CONTROL(control);
}

void internet_linker_form::Form_Load() {
    set_render_values();
    place_on_screen();
    load_window_picture(AppPath + "\\internet.jpg", ColorCount);
    load_button_faces(AppPath + ButtonBitmap);
    const float tpp = pane.TwipsPerPixel;
    RT_SKIP(VScroll1.Move(Picture1.ScaleWidth - VScroll1.Width + tpp, -tpp, VScroll1.Width,
                          Picture1.ScaleHeight + 2 * tpp));
    // The variant follows the service's path; a page title in the query has no say.
    const std::string key = LinkServiceKey;
    const std::string path = key.substr(0, key.find('?'));
    if (key == "corvaneworld") {
        OK.Caption = "Launch CorvaneWorld!";
        GatewayText = weblink::kCorvaneWorldText;
    }
    if (key == "links" || contains(path, "sites")) {
        OK.Caption = "Launch Navora!";
        GatewayText = navora_text();
    }
    if (contains(path, "search")) {
        OK.Caption = "Search now!";
        GatewayText = search_text();
    }
}

void internet_linker_form::OK_click() {
    const weblink::WebService service = usertools::web_service();
    if (LinkServiceKey == "corvaneworld") {
        OPEN_WEB_ADDRESS(weblink::gateway_address(service));
    } else if (LinkServiceKey == "links") {
        OPEN_WEB_ADDRESS(weblink::service_address(service, "/cgi-bin/internetlinks.cgi"));
    } else {
        RT_SKIP(LinkServiceKey = REPLACE_ALL(LinkServiceKey, " ", "+"));
        OPEN_WEB_ADDRESS(LinkServiceKey);
    }
    unload();
}

void internet_linker_form::Form_MouseDown(int16_t, int16_t, float, float) {
    shell::drag_by_heading(*this);
}

void internet_linker_form::aheading_MouseDown(int16_t, int16_t, float, float) {
    shell::drag_by_heading(*this);
}

void OPEN_WEB_ADDRESS(const std::string& address) {
    shell::set_pointer(forms::vbDefault);
    HWND owner = nullptr;
    if (chapter_form* main_window = forms::form_instance<chapter_form>())
        RT_SKIP(owner = main_window->hWnd.get());
    const int32_t result =
        weblink::open_through_shortcut(owner, GET_WINDOWS_FOLDER() + "\\temp.url", rt::LCase(address));
    if (result < 32)
        MESSAGE_OK(weblink::browser_failure_message(result, weblink::without_password(address)), 16,
                   ProgramTitle);
    user::do_events();
    shell::set_pointer(forms::vbDefault);
}
