// Picbuf members reached by name, as late-bound callers reach them: one table of
// members (lower-case names), each with its reading, writing and calling forms.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <unordered_map>

#include "imagecontrol/control/picbuf.h"
#include "platform/runtime/error.h"
#include "platform/runtime/numbers.h"

namespace qz {

// ---- Conversions -----------------------------------------------------------------------------

double DispValue::to_double() const {
    switch (kind) {
        case Kind::Empty:
            return 0;
        case Kind::Bool:
        case Kind::Number:
            return number;
        case Kind::Text:
            return rt::CDbl(std::string_view(text));
        default:
            rt::raise(rt::errnum::TypeMismatch);
    }
}
int16_t DispValue::to_int16() const {
    return rt::CInt(to_double());
}
int32_t DispValue::to_int32() const {
    return rt::CLng(to_double());
}
bool DispValue::to_bool() const {
    if (kind == Kind::Text) return rt::CBool(std::string_view(text));
    return to_double() != 0;
}
std::string DispValue::to_text() const {
    switch (kind) {
        case Kind::Empty:
            return {};
        case Kind::Text:
            return text;
        case Kind::Bool:
            return number ? "True" : "False";
        case Kind::Number:
            return rt::Str(number).substr(number < 0 ? 0 : 1);
        default:
            rt::raise(rt::errnum::TypeMismatch);
    }
}

namespace {

// Colours are 32-bit patterns: system colours (&H8000000F) do not overflow.
COLORREF color_of(const DispValue& v) {
    double d = rt::round_half_even(v.to_double());
    if (d < -2147483648.0 || d > 4294967295.0) rt::raise(rt::errnum::Overflow);
    return static_cast<COLORREF>(static_cast<int64_t>(d) & 0xFFFFFFFF);
}

using Args = std::vector<DispValue>;

struct Member {
    std::function<DispValue(ZCntrl32&)> get;
    std::function<void(ZCntrl32&, const DispValue&)> put;
    std::function<DispValue(ZCntrl32&, const Args&)> call;
    size_t min_args = 0, max_args = 0;
};

template <class P>
void prop16(Member& m, P p) {
    m.get = [p](ZCntrl32& c) { return DispValue((c.*p).get()); };
    m.put = [p](ZCntrl32& c, const DispValue& v) { c.*p = v.to_int16(); };
}

std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char ch) { return std::tolower(ch); });
    return out;
}

const DispValue& arg(const Args& a, size_t i) {
    static const DispValue empty;
    return i < a.size() ? a[i] : empty;
}

std::unordered_map<std::string, Member> make_table() {
    std::unordered_map<std::string, Member> t;
    auto add = [&](const char* name) -> Member& { return t[lower(name)]; };
    using C = ZCntrl32;

    // 16-bit properties.
    prop16(add("ImageFormat"), &C::ImageFormat);
    prop16(add("SelectLeft"), &C::SelectLeft);
    prop16(add("SelectTop"), &C::SelectTop);
    prop16(add("SelectWidth"), &C::SelectWidth);
    prop16(add("SelectHeight"), &C::SelectHeight);
    prop16(add("FillStyle"), &C::FillStyle);
    prop16(add("DrawStyle"), &C::DrawStyle);
    prop16(add("DrawWidth"), &C::DrawWidth);
    prop16(add("TextAlignment"), &C::TextAlignment);
    prop16(add("ScaleImage"), &C::ScaleImage);
    prop16(add("ScaleScreen"), &C::ScaleScreen);
    prop16(add("ScrollBars"), &C::ScrollBars);
    prop16(add("AssignMode"), &C::AssignMode);
    prop16(add("PrintLeft"), &C::PrintLeft);
    prop16(add("PrintTop"), &C::PrintTop);
    prop16(add("PrintWidth"), &C::PrintWidth);
    prop16(add("PrintHeight"), &C::PrintHeight);
    prop16(add("MousePointer"), &C::MousePointer);
    prop16(add("BorderStyle"), &C::BorderStyle);
    auto read_only = [&](const char* name, auto p) {
        add(name).get = [p](C& c) { return DispValue((c.*p).get()); };
    };
    read_only("Contents", &C::Contents);
    read_only("Xresolution", &C::Xresolution);
    read_only("Yresolution", &C::Yresolution);
    read_only("ColorDepth", &C::ColorDepth);
    read_only("TextWide", &C::TextWide);
    read_only("TextHigh", &C::TextHigh);

    // Flags.
    auto flag = [&](const char* name, auto p) {
        Member& m = add(name);
        m.get = [p](C& c) { return DispValue(static_cast<bool>((c.*p).get())); };
        m.put = [p](C& c, const DispValue& v) { c.*p = v.to_bool(); };
    };
    flag("FontTransparent", &C::FontTransparent);
    flag("TextMultiLine", &C::TextMultiLine);
    flag("TextAutoSize", &C::TextAutoSize);
    flag("AutoScale", &C::AutoScale);
    flag("AutoSize", &C::AutoSize);
    flag("ScreenPalette", &C::ScreenPalette);
    flag("FontBold", &C::FontBold);
    flag("FontItalic", &C::FontItalic);
    flag("FontUnderline", &C::FontUnderline);
    flag("Font.Bold", &C::FontBold);
    flag("Font.Italic", &C::FontItalic);
    flag("Font.Underline", &C::FontUnderline);
    flag("Visible", &C::Visible);
    flag("Enabled", &C::Enabled);

    // Colours.
    auto color = [&](const char* name, auto p) {
        Member& m = add(name);
        m.get = [p](C& c) { return DispValue(static_cast<uint32_t>((c.*p).get())); };
        m.put = [p](C& c, const DispValue& v) { c.*p = color_of(v); };
    };
    color("ForeColor", &C::ForeColor);
    color("BackColor", &C::BackColor);
    color("FillColor", &C::FillColor);

    // Texts.
    auto text = [&](const char* name, auto p) {
        Member& m = add(name);
        m.get = [p](C& c) { return DispValue((c.*p).get()); };
        m.put = [p](C& c, const DispValue& v) { c.*p = v.to_text(); };
    };
    text("FileName", &C::FileName);
    text("Text", &C::Text);
    text("Tag", &C::Tag);
    text("FontName", &C::FontName);
    text("Font.Name", &C::FontName);

    // Numbers of other kinds.
    auto single = [&](const char* name, auto p) {
        Member& m = add(name);
        m.get = [p](C& c) { return DispValue(static_cast<double>((c.*p).get())); };
        m.put = [p](C& c, const DispValue& v) { c.*p = static_cast<float>(v.to_double()); };
    };
    single("FontSize", &C::FontSize);
    single("Font.Size", &C::FontSize);
    single("Left", &C::Left);
    single("Top", &C::Top);
    single("Width", &C::Width);
    single("Height", &C::Height);
    {
        Member& m = add("ErrorNumber");
        m.get = [](C& c) { return DispValue(static_cast<double>(c.ErrorNumber.get())); };
        m.put = [](C& c, const DispValue& v) { c.ErrorNumber = v.to_int32(); };
    }

    // Handles: pictures, cursors, device contexts, windows.
    {
        Member& m = add("Picture");
        m.get = [](C& c) { return DispValue::of_handle(c.Picture.get()); };
        m.put = [](C& c, const DispValue& v) { c.Picture = v.to_handle<GdiObject>(); };
        Member& i = add("MouseIcon");
        i.get = [](C& c) { return DispValue::of_handle(c.MouseIcon.get()); };
        i.put = [](C& c, const DispValue& v) { c.MouseIcon = v.to_handle<GdiObject>(); };
        Member& d = add("PrinterhDC");
        d.get = [](C& c) { return DispValue::of_handle(c.PrinterhDC.get()); };
        d.put = [](C& c, const DispValue& v) { c.PrinterhDC = v.to_handle<DeviceContext>(); };
        add("hWnd").get = [](C& c) { return DispValue::of_handle(c.hWnd.get()); };
    }

    // Methods.
    auto method = [&](const char* name, size_t min_args, size_t max_args,
                      std::function<DispValue(C&, const Args&)> f) {
        Member& m = add(name);
        m.call = std::move(f);
        m.min_args = min_args;
        m.max_args = max_args;
    };
    auto none = [](auto f) {
        return [f](C& c, const Args&) {
            f(c);
            return DispValue();
        };
    };
    auto control_arg = [](const DispValue& v) -> C* {
        if (v.kind == DispValue::Kind::Control || v.kind == DispValue::Kind::Empty) return v.control;
        rt::raise(rt::errnum::TypeMismatch);
    };
    auto array_arg = [](const DispValue& v) -> std::vector<int32_t>& {
        if (v.kind != DispValue::Kind::Array || !v.array) rt::raise(rt::errnum::TypeMismatch);
        return *v.array;
    };
    method("Load", 0, 0, none([](C& c) { c.Load(); }));
    method("Store", 0, 0, none([](C& c) { c.Store(); }));
    method("Clear", 0, 0, none([](C& c) { c.Clear(); }));
    method("Refresh", 0, 0, none([](C& c) { c.Refresh(); }));
    method("SetFocus", 0, 0, none([](C& c) { c.SetFocus(); }));
    method("SetScreenPal", 0, 0, none([](C& c) { c.SetScreenPal(); }));
    method("ZOrder", 0, 1, [](C& c, const Args& a) {
        c.ZOrder(arg(a, 0).to_int16());
        return DispValue();
    });
    method("Move", 1, 4, [](C& c, const Args& a) {
        auto f = [&](size_t i) {
            return i < a.size() && a[i].kind != DispValue::Kind::Empty ? static_cast<float>(a[i].to_double())
                                                                       : forms::Widget::kKeep;
        };
        c.Move(f(0), f(1), f(2), f(3));
        return DispValue();
    });
    method("Rect", 0, 1, [](C& c, const Args& a) {
        c.Rect(arg(a, 0).to_int16());
        return DispValue();
    });
    method("TextDraw", 0, 1, [](C& c, const Args& a) {
        c.TextDraw(arg(a, 0).to_int16());
        return DispValue();
    });
    method("RoundRect", 2, 2, [](C& c, const Args& a) {
        c.RoundRect(a[0].to_int16(), a[1].to_int16());
        return DispValue();
    });
    method("RePos", 4, 4, [](C& c, const Args& a) {
        c.RePos(a[0].to_int16(), a[1].to_int16(), a[2].to_int16(), a[3].to_int16());
        return DispValue();
    });
    method("CopyClipboard", 1, 1, [](C& c, const Args& a) {
        c.CopyClipboard(a[0].to_int16());
        return DispValue();
    });
    method("Init", 4, 4, [](C& c, const Args& a) {
        c.Init(a[0].to_int16(), a[1].to_int16(), a[2].to_int16(), color_of(a[3]));
        return DispValue();
    });
    method("Assign", 3, 3, [control_arg](C& c, const Args& a) {
        c.Assign(a[0].to_bool(), control_arg(a[1]), a[2].to_bool());
        return DispValue();
    });
    method("Rotate", 2, 2, [](C& c, const Args& a) {
        c.Rotate(a[0].to_double(), color_of(a[1]));
        return DispValue();
    });
    method("ReduceColors", 4, 4, [](C& c, const Args& a) {
        c.ReduceColors(a[0].to_int16(), a[1].to_int16(), a[2].to_int16(), a[3].to_int16());
        return DispValue();
    });
    method("IncreaseColors", 1, 1, [](C& c, const Args& a) {
        c.IncreaseColors(a[0].to_int16());
        return DispValue();
    });
    method("RemapPal", 1, 1, [control_arg](C& c, const Args& a) {
        c.RemapPal(control_arg(a[0]));
        return DispValue();
    });
    method("DitherPal", 1, 1, [control_arg](C& c, const Args& a) {
        c.DitherPal(control_arg(a[0]));
        return DispValue();
    });
    method("CreatePalette", 3, 3, [array_arg](C& c, const Args& a) {
        c.CreatePalette(a[0].to_int16(), array_arg(a[1]), a[2].to_bool());
        return DispValue();
    });
    method("GetPalette", 1, 1, [array_arg](C& c, const Args& a) {
        c.GetPalette(array_arg(a[0]));
        return DispValue();
    });
    method("GetPalColor", 1, 1, [](C& c, const Args& a) {
        return DispValue(static_cast<uint32_t>(c.GetPalColor(a[0].to_int16())));
    });
    method("GetColor", 2, 2, [](C& c, const Args& a) {
        return DispValue(static_cast<uint32_t>(c.GetColor(a[0].to_int16(), a[1].to_int16())));
    });
    return t;
}

const Member& member(std::string_view name) {
    static const std::unordered_map<std::string, Member> table = make_table();
    auto it = table.find(lower(name));
    if (it == table.end()) rt::raise(438, "Object doesn't support this property or method");
    return it->second;
}

[[noreturn]] void wrong_arguments() {
    rt::raise(450, "Wrong number of arguments or invalid property assignment");
}

}  // namespace

DispValue ZCntrl32::GetProperty(std::string_view name) {
    const Member& m = member(name);
    if (!m.get) wrong_arguments();
    return m.get(*this);
}

void ZCntrl32::SetProperty(std::string_view name, const DispValue& value) {
    const Member& m = member(name);
    if (!m.put) wrong_arguments();
    m.put(*this, value);
}

DispValue ZCntrl32::Invoke(std::string_view name, std::vector<DispValue> args) {
    const Member& m = member(name);
    if (m.call) {
        if (args.size() < m.min_args || args.size() > m.max_args) wrong_arguments();
        return m.call(*this, args);
    }
    if (m.get && args.empty()) return m.get(*this);
    wrong_arguments();
}

}  // namespace qz
