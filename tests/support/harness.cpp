#include "tests/support/harness.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "platform/display/display.h"
#include "platform/forms/form.h"
#include "platform/gdi/png.h"
#include "platform/gdi/screen.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/text.h"

namespace forms::harness {

Program::Program(ScreenSetup s) {
    user::reset();
    display::Settings settings;
    settings.width = s.width;
    settings.height = s.height;
    settings.bits_per_pixel = s.bits_per_pixel;
    settings.twips_per_pixel = s.twips_per_pixel;
    headless_ = static_cast<display::Headless*>(&display::start("headless", settings));
    hook_id_ = add_modal_hook([this](Form& f) {
        for (auto it = pending_.begin(); it != pending_.end(); ++it) {
            if (!rt::equals_text(it->form, f.name())) continue;
            auto action = std::move(it->action);
            pending_.erase(it);
            pump();
            action(f);
            pump();
            return;
        }
        if (unregistered_) {
            pump();
            unregistered_(f);
            pump();
            return;
        }
        unanswered_.push_back(f.name());
        std::fprintf(stderr, "test harness: modal form '%s' showed with no answer registered; unloading it\n",
                     f.name().c_str());
        f.unload(vbFormCode);
    });
}

Program::~Program() {
    remove_modal_hook(hook_id_);
    reset_all_forms();
    user::reset();
    display::stop();
}

void Program::pump() {
    user::do_events();
    collect_released_forms();
}

uint32_t Program::now() const {
    return static_cast<uint32_t>(headless_->now());
}

void Program::advance(uint32_t ms) {
    pump();
    headless_->advance(static_cast<int>(ms));
    pump();
}

Form& Program::loaded_form(std::string_view name) {
    Form* f = find_form(name);
    if (!f) rt::raise(424, "Form '" + std::string(name) + "' is not loaded");
    return *f;
}

Control& Program::control(std::string_view path) {
    size_t dot = path.find('.');
    if (dot == std::string_view::npos) rt::raise(424, "A control path is form.Control: " + std::string(path));
    Form& f = loaded_form(path.substr(0, dot));
    Control* c = f.find_control(path.substr(dot + 1));
    if (!c) rt::raise(340, "No control " + std::string(path));
    return *c;
}

POINT Program::screen_point(const Control& c, int x, int y) {
    RECT r = c.pixel_rect();
    if (x < 0) x = (r.right - r.left) / 2;
    if (y < 0) y = (r.bottom - r.top) / 2;
    HWND host = detail_host(c);
    POINT p{x, y};
    if (!c.window()) {
        // A windowless control: its place inside the window that shows it.
        const Widget* cur = &c;
        while (cur && !cur->window()) {
            RECT rr = cur->pixel_rect();
            p.x += rr.left, p.y += rr.top;
            const Widget* parent = cur->container();
            if (parent && !parent->is_form()) p.x += parent->border_pixels(), p.y += parent->border_pixels();
            cur = parent;
        }
    }
    ClientToScreen(host, &p);
    return p;
}

HWND Program::detail_host(const Control& c) {
    for (const Widget* w = &c; w; w = w->container())
        if (w->window()) return w->window();
    return nullptr;
}

void Program::mouse(user::MouseButton b, bool down, POINT p) {
    user::input_mouse_move(p.x, p.y);
    user::input_mouse_button(b, down, p.x, p.y);
    pump();
}

void Program::click(std::string_view path, int x, int y, user::MouseButton b) {
    pump();
    POINT p = screen_point(control(path), x, y);
    mouse(b, true, p);
    mouse(b, false, p);
}

void Program::double_click(std::string_view path, int x, int y) {
    pump();
    POINT p = screen_point(control(path), x, y);
    mouse(user::MouseButton::Left, true, p);
    mouse(user::MouseButton::Left, false, p);
    mouse(user::MouseButton::Left, true, p);
    mouse(user::MouseButton::Left, false, p);
}

void Program::move_to(std::string_view path, int x, int y) {
    pump();
    POINT p = screen_point(control(path), x, y);
    user::input_mouse_move(p.x, p.y);
    pump();
}

void Program::wheel(std::string_view path, int notches, int x, int y) {
    move_to(path, x, y);
    POINT p = screen_point(control(path), x, y);
    user::input_mouse_wheel(120 * notches, p.x, p.y);
    pump();
}

void Program::drag(std::string_view path, POINT from, POINT to, int steps) {
    pump();
    Control& c = control(path);
    POINT a = screen_point(c, from.x, from.y), b = screen_point(c, to.x, to.y);
    mouse(user::MouseButton::Left, true, a);
    for (int i = 1; i <= steps; ++i) {
        POINT p{a.x + (b.x - a.x) * i / steps, a.y + (b.y - a.y) * i / steps};
        user::input_mouse_move(p.x, p.y);
        pump();
    }
    mouse(user::MouseButton::Left, false, b);
}

void Program::drag_screen(POINT from, POINT to, int steps) {
    pump();
    user::input_mouse_move(from.x, from.y);
    user::input_mouse_button(user::MouseButton::Left, true, from.x, from.y);
    for (int i = 1; i <= steps; ++i)
        user::input_mouse_move(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
    user::input_mouse_button(user::MouseButton::Left, false, to.x, to.y);
    pump();
}

user::CursorShape Program::pointer_at(POINT at) {
    user::input_mouse_move(at.x, at.y);
    pump();
    return headless_->cursor();
}

void Program::type(std::string_view path, std::string_view text) {
    Control& c = control(path);
    if (Form* f = c.form()) f->set_focus_to(&c);
    pump();
    for (char ch : text) {
        if (ch == '\r') {
            key(0x0D);
            continue;
        }
        user::input_char(static_cast<unsigned char>(ch));
        pump();
    }
}

void Program::key(int vk, bool shift) {
    if (shift) user::input_key(0x10, true);
    user::input_key(vk, true);
    if (vk == 0x0D || vk == 0x1B || vk == 0x08) user::input_char(static_cast<unsigned char>(vk));
    user::input_key(vk, false);
    if (shift) user::input_key(0x10, false);
    pump();
}

void Program::on_modal(std::string form_name, std::function<void(Form&)> action) {
    pending_.push_back(Pending{std::move(form_name), std::move(action)});
}

void Program::answer_msgbox(int16_t code) {
    on_modal("MsgBox", [code](Form& f) {
        auto* box = dynamic_cast<MsgBoxForm*>(&f);
        if (!box || !box->answer(code)) {
            std::fprintf(stderr, "test harness: the message box has no button %d\n", code);
            f.unload(vbFormCode);
        }
    });
}

void Program::choose_menu_item(std::vector<int> positions) {
    headless_->on_idle([this, positions] {
        for (size_t level = 0; level < positions.size(); ++level) {
            if (level > 0) headless_->key(VK_RIGHT);  // opens the sub-menu on its first item
            int steps = level == 0 ? positions[level] + 1 : positions[level];
            for (int i = 0; i < steps; ++i) headless_->key(VK_DOWN);
        }
        headless_->key(VK_RETURN);
    });
}

void Program::while_menu_open(std::function<void()> action) {
    headless_->on_idle([action] {
        action();
        EndMenu();
    });
}

bool Program::save_screen(const std::string& png_path) {
    pump();
    user::invalidate_screen();
    user::compose_screen();
    return gdi::save_png(user::screen_surface(), png_path);
}

double Program::screen_difference(const std::string& png_path, int tolerance) {
    pump();
    user::invalidate_screen();
    user::compose_screen();
    auto other = gdi::load_png(png_path);
    if (!other) return 1.0;
    gdi::SurfaceDiff d = gdi::diff_surfaces(user::screen_surface(), *other, tolerance);
    if (!d.same_size) return 1.0;
    gdi::Surface& s = user::screen_surface();
    return double(d.pixels_over) / std::max(1, s.width() * s.height());
}

uint32_t Program::screen_pixel(int x, int y) {
    return screen_pixels(RECT{x, y, x + 1, y + 1})[0];
}

Program::Screen Program::screen() {
    const gdi::Surface& s = user::screen_surface();
    Screen out;
    out.bounds = RECT{0, 0, s.width(), s.height()};
    out.pixels = screen_pixels(out.bounds);
    return out;
}

std::vector<uint32_t> Program::screen_pixels(RECT r) {
    pump();
    user::invalidate_screen();
    user::compose_screen();
    gdi::Surface& s = user::screen_surface();
    s.flush();
    // Row by row, the part off the screen left 0.
    const int w = std::max(0, static_cast<int>(r.right - r.left)),
              h = std::max(0, static_cast<int>(r.bottom - r.top));
    std::vector<uint32_t> out(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    const int x0 = std::max(0, static_cast<int>(r.left)), x1 = std::min(s.width(), static_cast<int>(r.right));
    for (int y = std::max(0, static_cast<int>(r.top)); y < std::min(s.height(), static_cast<int>(r.bottom));
         ++y) {
        const uint32_t* from = s.row(y);
        uint32_t* to = out.data() + static_cast<size_t>(y - r.top) * static_cast<size_t>(w);
        for (int x = x0; x < x1; ++x) to[x - r.left] = from[x] & 0x00FFFFFFu;
    }
    return out;
}

OwnWindowsFolder::OwnWindowsFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tolvar-test-windows-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("no temporary Windows folder: " + pattern);
    folder_ = pattern;
    // One level down: what the program makes beside the Windows folder stays in the test's own.
    rt::set_windows_dir(folder_ + "/windows");
}

OwnWindowsFolder::~OwnWindowsFolder() {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
}

}  // namespace forms::harness
