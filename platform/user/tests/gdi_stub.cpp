// Temporary stand-ins for the drawing layer's device contexts until that layer lands.
#include "platform/gdi/dc.h"

#include <set>

struct DeviceContext {
    gdi::Surface* surface;
};
namespace {
std::set<HDC>& dcs() {
    static std::set<HDC> s;
    return s;
}
}  // namespace
namespace gdi {
HDC create_surface_dc(Surface* surface) {
    if (!surface) return nullptr;
    HDC h = new DeviceContext{surface};
    dcs().insert(h);
    return h;
}
void set_device_clip(HDC, const RECT*) {}
}  // namespace gdi
BOOL DeleteDC(HDC hdc) {
    if (!dcs().erase(hdc)) return 0;
    delete hdc;
    return 1;
}
BOOL SetViewportOrgEx(HDC, int, int, POINT*) { return 1; }
