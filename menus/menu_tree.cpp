#include "menus/menu_tree.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

#include "chrome/chapter_form.h"
#include "menus/menuicons_form.h"
#include "menus/menus_state.h"
#include "platform/runtime/profile.h"
#include "shell/file_faults.h"
#include "shell/helpers.h"
#include "shell/shell_state.h"

namespace menus {

std::string menu_key(int n) {
    return "Hide Menu" + std::string(static_cast<size_t>(n), ' ');
}

std::string ext_dat_path() {
    return AppPath + "\\ext.dat";
}

namespace {

enum class Colour { Key, Item, World, History, Anecdote, Usa };
enum class Icons {
    MenuIcon,
    Extras,
    Activity,
    Anecdotes,
    Usa,
    HistoryInGeneral,
    OurWorld,
    MainDict,
    NaturalHistory
};
enum class Source { Literal, Contents, Ext };

// ext.dat's keys, in the order of the captions they give.
constexpr const char* kExtKeys[13] = {"thehist", "theworld", "dict1", "dict2", "prog1", "prog2", "prog3",
                                      "prog4",   "prog5",    "prog6", "prog7", "prog8", "prog9"};
enum Ext { History = 0, World, D1, D2, P1, P2, P3, P4, P5, P6, P7, P8, P9 };

// True when the start of a file holds a byte that no text file holds; false for a missing
// file.
bool file_holds_other_than_text(const std::string& path) {
    std::string head;
    RT_SKIP(head = shell::read_file_bytes(path, 4096));
    return shell::holds_other_than_text(head);
}

struct Node;
struct Sub {
    int16_t width, height;
    const std::vector<Node>* items;
};
struct Node {
    Source source;
    const char* text;  // Literal
    int arg;           // Contents: the chapter row; Ext: the caption
    Icons icons;
    int icon;
    Colour colour;
    Sub sub{0, 0, nullptr};
};

Node lit(const char* t, Icons i, int n, Colour c = Colour::Item, Sub s = {0, 0, nullptr}) {
    return Node{Source::Literal, t, 0, i, n, c, s};
}
Node row(int r, Colour c = Colour::Item) {
    return Node{Source::Contents, nullptr, r, Icons::MenuIcon, r + 1, c, {0, 0, nullptr}};
}
Node ext(int e, Icons i, int n, Colour c = Colour::Item, Sub s = {0, 0, nullptr}) {
    return Node{Source::Ext, nullptr, e, i, n, c, s};
}

std::vector<Node> rows(std::initializer_list<int> rs, Colour c) {
    std::vector<Node> v;
    for (int r : rs) v.push_back(row(r, c));
    return v;
}

struct Tree {
    std::vector<Node> anecdotes = rows({9, 13, 5, 16, 26, 14, 10, 15}, Colour::Anecdote);
    std::vector<Node> usa = rows({18, 8}, Colour::Usa);
    std::vector<Node> history = {
        row(2, Colour::History),
        lit("Historical Anecdotes", Icons::Anecdotes, 0, Colour::History, {250, 36, &anecdotes}),
        row(7, Colour::History),
        row(6, Colour::History),
        row(19, Colour::History),
        row(12, Colour::History),
        row(20, Colour::History),
        lit("History of United States of America", Icons::Usa, 0, Colour::History, {270, 36, &usa}),
        row(21, Colour::History),
        row(27, Colour::History)};
    std::vector<Node> world = rows({22, 23, 4, 11, 25, 28, 29, 17, 24, 3}, Colour::World);
    std::vector<Node> this_day = {lit("On this day in 1996...", Icons::Extras, 32, Colour::History),
                                  lit("On this day in 1997...", Icons::MenuIcon, 23, Colour::History),
                                  lit("On this day in 1998...", Icons::Extras, 33, Colour::History)};
    std::vector<Node> tours = {lit("Run a Tour...", Icons::Extras, 31, Colour::World),
                               lit("Load a Project...", Icons::Extras, 30, Colour::World)};
    std::vector<Node> dictionaries = {lit("Search Main Dictionary...", Icons::MainDict, 0, Colour::Key),
                                      lit("Search Natural History Dictionary...", Icons::NaturalHistory, 0)};

    struct Menu {
        int number;
        int16_t width, height;
        std::vector<Node> items;  // after the key
    };
    std::vector<Menu> menus;

    Tree() {
        auto picture_menu = [](const char* size_item) {
            return std::vector<Node>{lit("Copy Picture to Clipboard...", Icons::Extras, 8),
                                     lit(size_item, Icons::Extras, 28), lit("Zoom In...", Icons::Extras, 15),
                                     lit("Restore Picture...", Icons::Extras, 16),
                                     lit("Set as Windows Background Bitmap...", Icons::Extras, 26)};
        };
        std::vector<Node> m1, m2;
        for (const Node& n : history) m1.push_back(n);
        for (const Node& n : world) m2.push_back(n);
        const Sub world_sub{270, 36, &world}, history_sub{270, 36, &history};
        menus = {
            {1, 270, 36, m1},
            {2, 270, 36, m2},
            {3,
             259,
             36,
             {lit("Entire CD-ROM", Icons::MenuIcon, 0), row(1), row(31), row(30),
              ext(World, Icons::OurWorld, 0, Colour::Item, world_sub),
              ext(History, Icons::HistoryInGeneral, 0, Colour::Item, history_sub)}},
            {4,
             270,
             24,
             {lit("Related Encyclopedia topics...", Icons::Extras, 25),
              lit("Search for related Encyclopedia topics...", Icons::Extras, 20),
              lit("Related Internet sites...", Icons::Activity, 1),
              lit("Search for related Internet sites...", Icons::Activity, 2)}},
            {5,
             250,
             24,
             {lit("Help...", Icons::Extras, 27), lit("Tutorial...", Icons::Extras, 1),
              lit("Creating a Presentation/Project...", Icons::Extras, 2),
              lit("Preview of this Product...", Icons::Extras, 3),
              lit("Acknowledgements...", Icons::Extras, 4), lit("About...", Icons::Extras, 5)}},
            {6, 270, 36, {ext(D1, Icons::MainDict, 0), ext(D2, Icons::NaturalHistory, 0)}},
            {7,
             270,
             36,
             {row(1), ext(D1, Icons::MainDict, 0), ext(D2, Icons::NaturalHistory, 0), row(31), row(30),
              ext(World, Icons::OurWorld, 0, Colour::Item, world_sub),
              ext(History, Icons::HistoryInGeneral, 0, Colour::Item, history_sub)}},
            {8,
             270,
             36,
             {ext(P1, Icons::Activity, 0), ext(P2, Icons::Activity, 1), ext(P3, Icons::Activity, 2),
              ext(P4, Icons::Activity, 3), ext(P5, Icons::Activity, 4), ext(P6, Icons::Activity, 5),
              ext(P7, Icons::Activity, 6), ext(P8, Icons::Activity, 7), ext(P9, Icons::Extras, 34),
              lit("On this day", Icons::MenuIcon, 29, Colour::Item, {270, 36, &this_day}),
              lit("Tours / Projects...", Icons::Extras, 24, Colour::Item, {270, 36, &tours})}},
            {9,
             270,
             36,
             {row(31), ext(P2, Icons::Activity, 1), ext(P3, Icons::Activity, 2),
              ext(P8, Icons::Activity, 7)}},
            {10,
             250,
             36,
             {lit("Copy Text to Clipboard...", Icons::Extras, 7),
              lit("Copy Picture to Clipboard...", Icons::Extras, 8),
              lit("Copy User Note to Clipboard...", Icons::Extras, 9)}},
            {11,
             250,
             36,
             {lit("Run in Documentary Mode...", Icons::Extras, 10),
              lit("Go To Bookmark...", Icons::Extras, 11), lit("Go To User Note...", Icons::Extras, 12),
              lit("Create Bookmark...", Icons::Extras, 13), lit("History...", Icons::Extras, 14)}},
            {12, 250, 36, picture_menu("Display Pictures at Full Size...")},
            {17, 250, 36, picture_menu("Display Pictures at Smaller Size...")},
            {13,
             250,
             36,
             {lit("Set Movie Speed...", Icons::Extras, 19), lit("Set Movie Size...", Icons::Extras, 3),
              lit("Copy Movie Frame to Clipboard...", Icons::Extras, 29)}},
            {14, 250, 36, {lit("Copy Table to Clipboard...", Icons::Extras, 18)}},
            {15,
             270,
             24,
             {lit("Copy Text to Clipboard...", Icons::Extras, 7),
              lit("Hide This Text Box", Icons::Extras, 23), lit("Change Text Font...", Icons::Extras, 7),
              lit("Change Text Colour...", Icons::Extras, 21),
              lit("Change Text Background Colour...", Icons::Extras, 22)}},
            {16,
             259,
             36,
             {lit("Search for Word in Encyclopedia...", Icons::MenuIcon, 2),
              lit("Search for Word in Dictionary", Icons::MainDict, 0, Colour::Item,
                  {259, 36, &dictionaries}),
              lit("Customize Search Options...", Icons::Extras, 20)}},
        };
    }
};

const Tree& tree() {
    static const Tree t;
    return t;
}

struct Palette {
    COLORREF key, item, world, history, anecdote, usa, selection;
};

Palette choose_colours() {
    if (ColorCount == 256)
        return {RGB(192, 192, 192), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                RGB(255, 255, 255), RGB(255, 255, 255), RGB(0, 0, 128)};
    return {RGB(216, 151, 100), RGB(255, 204, 143), RGB(251, 186, 135), RGB(233, 169, 118),
            RGB(216, 151, 100), RGB(198, 134, 83),  RGB(146, 81, 30)};
}

COLORREF colour_of(const Palette& p, Colour c) {
    switch (c) {
        case Colour::Key:
            return p.key;
        case Colour::Item:
            return p.item;
        case Colour::World:
            return p.world;
        case Colour::History:
            return p.history;
        case Colour::Anecdote:
            return p.anecdote;
        case Colour::Usa:
            return p.usa;
    }
    return p.item;
}

HICON icon_of(Icons family, int n) {
    menuicons_form& f = menuicons();
    auto pick = [n](const auto& arr) -> HICON {
        return n >= 0 && static_cast<size_t>(n) < arr.size() ? arr[static_cast<size_t>(n)] : nullptr;
    };
    switch (family) {
        case Icons::MenuIcon:
            return pick(f.menuicon);
        case Icons::Extras:
            return pick(f.extras);
        case Icons::Activity:
            return pick(f.activity);
        case Icons::Anecdotes:
            return f.anecdotes;
        case Icons::Usa:
            return f.usa;
        case Icons::HistoryInGeneral:
            return f.historyingeneral;
        case Icons::OurWorld:
            return f.ourworld;
        case Icons::MainDict:
            return f.maindict;
        case Icons::NaturalHistory:
            return f.naturalhistory;
    }
    return nullptr;
}

// Section 1's name of chapter row r; empty for a row the table does not hold.
std::string contents_name(int r) {
    std::string s;
    RT_SKIP(s = ContentsNames(r, 1));
    return s;
}

struct Builder {
    chapter_form& form;
    WPmnuClass& mnu;
    Palette pal;
    const std::string* captions;

    std::string caption_of(const Node& n) const {
        switch (n.source) {
            case Source::Literal:
                return n.text;
            case Source::Contents:
                return contents_name(n.arg);
            case Source::Ext:
                return captions[n.arg];
        }
        return {};
    }

    void items(const std::vector<Node>& list, int16_t first) {
        auto pos = first;
        for (const Node& n : list) {
            RT_SKIP(form.ADD_A_MENU_ITEM(colour_of(pal, n.colour), pal.selection, caption_of(n),
                                         icon_of(n.icons, n.icon), pos));
            if (n.sub.items) {
                RT_SKIP(mnu.CreateNewMenu(n.sub.width, n.sub.height, true));
                items(*n.sub.items, 0);
                RT_SKIP(mnu.EndMenu());
            }
            ++pos;
        }
    }
};

}  // namespace

}  // namespace menus

void chapter_form::ADD_A_MENU_ITEM(COLORREF menu_backcolor, COLORREF menu_forecol,
                                   const std::string& menu_caption, HICON menu_picture_holder,
                                   int16_t menuid) {
    RT_SKIP(MnuClass->BackColor(menu_backcolor));
    RT_SKIP(MnuClass->SelColor(menu_forecol));
    RT_SKIP(MnuClass->Caption(menu_caption));
    RT_SKIP(MnuClass->Picture(menu_picture_holder));
    RT_SKIP(MnuClass->AddMenuItem(menuid));
}

void chapter_form::CreateMenus2() {
    using namespace menus;
    const Palette pal = choose_colours();
    std::string captions[13];
    const std::string path = ext_dat_path();
    for (int i = 0; i < 13; ++i)
        RT_SKIP(captions[i] = rt::profile_string("Extras", kExtKeys[i], "", path, 128));
    std::string* shared[13] = {nullptr,       nullptr,       &Dict1Caption, &Dict2Caption, &Prog1Caption,
                               &Prog2Caption, &Prog3Caption, &Prog4Caption, &Prog5Caption, &Prog6Caption,
                               &Prog7Caption, &Prog8Caption, &Prog9Caption};
    for (int i = 2; i < 13; ++i) *shared[i] = captions[i];
    // A missing file, section or key only leaves its captions empty (the items show their
    // icons alone); an ext.dat that holds other bytes than text is named as damaged.
    if (std::any_of(std::begin(captions), std::end(captions),
                    [](const std::string& c) { return c.empty(); }) &&
        file_holds_other_than_text(path))
        shell::report_file_fault("menu caption file", path, shell::FileFault::Damaged);

    MnuClass = std::make_shared<WPmnuClass>();
    WPmnuClass& mnu = *MnuClass;
    RT_SKIP(mnu.SetFormActive(this));
    RT_SKIP(mnu.FontColor(RGB(0, 0, 0)));
    RT_SKIP(mnu.SelFontColor(RGB(255, 255, 255)));
    RT_SKIP(mnu.FontBold(rt::True));
    RT_SKIP(mnu.FontItalic(rt::False));
    RT_SKIP(mnu.FontName("Arial"));
    RT_SKIP(mnu.FontSize(11));

    Builder b{*this, mnu, pal, captions};
    HICON key_icon = menuicons().extras[0];
    for (const auto& m : tree().menus) {
        RT_SKIP(mnu.CreateNewMenu(m.width, m.height, false));
        RT_SKIP(ADD_A_MENU_ITEM(pal.key, pal.selection, menu_key(m.number), key_icon, 0));
        b.items(m.items, 1);
        RT_SKIP(mnu.EndMenu());
    }
}
