// Menu bars of the program. The CAM editor's bar holds its seven menus as
// written (File with Save and Save As) and, after them, every other command
// of the token table's "CAM|" menu paths ("CAM|Edit|Trim Using|Line") that
// has an action, in table order, so that each CAM command can be chosen; the
// Panel editor's bar is its written menus and its "Panel|" paths alike, its
// File menu the CAM editor's without New and Open, with the exports that
// write the panel (Gerber, drill and mill data with its step images). The
// six other editors get a bar built from their menu paths, with View > Tool
// Bar and the Help menu. Every bar holds the CAM bar's Macro menu at the position where the
// macro menu entries are put into it. The item identifiers are the command
// identifiers; the texts carry their accelerator hints after a tab.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>
#include <string>

#include "frame/cmd.h"
#include "plat/menu.h"

using plat::MenuItemData;
using plat::MenuTemplate;

namespace {

MenuItemData item(const char* text, unsigned id)
{
    MenuItemData m;
    m.text = text;
    m.id = id;
    return m;
}

MenuItemData popup(const char* text, std::vector<MenuItemData> items)
{
    MenuItemData m;
    m.text = text;
    m.flags = plat::MF_POPUP;
    m.items = std::move(items);
    return m;
}

MenuItemData view_menu(bool panel)
{
    std::vector<MenuItemData> v = {
        item("&Window\tw", 404), item("&All\t[Home]", 405), item("&Redraw\tr", 400), item("&In\t+", 401),
        item("&Out\t-", 402),    item("&Pan\t[Ins]", 403),
    };
    if (panel)
        v.push_back(item("&Film Box", 411));
    v.push_back(item("&Composite", 408));
    v.push_back(item("&Back Side", 418));
    v.push_back(popup("R&otate", {item("&0 Degrees", 430), item("&90 Degrees", 431), item("&180 Degrees", 432),
                                  item("&270 Degrees", 433)}));
    v.push_back(item("&Tool Bar", 409));
    v.push_back(item("&Status Bar", 410));
    v.push_back(item("&Layer Bar", 413));
    v.push_back(item("Pa&noramic", 407));
    v.push_back(item("Tool Bar &Help", 417));
    return popup("&View", v);
}

MenuItemData layer_sets()
{
    return popup("Layer &Sets", {item("&User...", 706), item("&Blind and Buried...", 707), item("&MCM Technology...", 709)});
}

MenuItemData settings_menu()
{
    return popup("&Settings", {item("&Unit...", 853), item("&View Options...", 862)});
}

MenuItemData help_menu()
{
    return popup("&Help", {item("&Hot Keys", 905), item("&Contents", 900), item("&Topic search", 902), item("&About...", 904)});
}

// A menu text as a path names it: without its mnemonic marks and its
// accelerator hint ("Layer &Sets" is "Layer Sets", "&All\tq" is "All").
std::string plain_text(const std::string& text)
{
    std::string out;
    for (char c : text.substr(0, text.find('\t')))
        if (c != '&')
            out += c;
    return out;
}

// Commands of the table's menu paths that neither command switch gives an
// action (Merge, four of the imports, the panelization entries): an item
// for them would do nothing when chosen, so no bar shows them.
bool menus_without_action(unsigned id)
{
    constexpr unsigned kIds[] = {104, 111, 112, 113, 114, 615, 916, 1400, 1401, 1402};
    return std::find(std::begin(kIds), std::end(kIds), id) != std::end(kIds);
}

// Where an item joins a level: at its end, or before an Exit item there,
// which stays the last of its menu.
std::vector<MenuItemData>::iterator menus_append_point(std::vector<MenuItemData>& level)
{
    if (!level.empty() && level.back().id == 151)
        return level.end() - 1;
    return level.end();
}

// The popup of that text in the list, added when missing.
MenuItemData& popup_in(std::vector<MenuItemData>& items, const std::string& text)
{
    for (MenuItemData& m : items)
        if ((m.flags & plat::MF_POPUP) && plain_text(m.text) == text)
            return m;
    return *items.insert(menus_append_point(items), popup(text.c_str(), {}));
}

bool has_item(const std::vector<MenuItemData>& items, unsigned id)
{
    for (const MenuItemData& m : items)
        if (m.id == id || has_item(m.items, id))
            return true;
    return false;
}

// Commands whose rows share one menu path ("CAM|File|Import|ODB++" is the
// import from an archive and the import from a job tree folder): the path's
// last name becomes a popup holding one item per command, named for what
// each does, so that no two items of a menu read alike.
struct SharedPathItem {
    unsigned id;
    const char* text;
};
constexpr SharedPathItem kSharedPathItems[] = {
    {190, "From &File..."},
    {191, "From &Directory..."},
    {192, "Into &Existing Directory..."},
    {193, "Into &New Directory..."},
    {194, "To &File..."},
};

const char* shared_path_text(unsigned id)
{
    for (const SharedPathItem& s : kSharedPathItems)
        if (s.id == id)
            return s.text;
    return nullptr;
}

// Adds to the bar, in table order, the interactive commands whose menu path
// begins with the editor's prefix and that the bar does not hold yet, each
// at its path; a popup the bar lacks is added to its level. Commands without
// an action and those for which leave_out says so are skipped.
void add_path_items(std::vector<MenuItemData>& bar, const char* prefix, bool (*leave_out)(unsigned id))
{
    std::size_t plen = std::strlen(prefix);
    for (const TokenEntry* r = cmd_token_table(); r->name; ++r) {
        const char* path = r->menu_path;
        if (r->variant < 0 || r->command_id >= 10000 || std::strncmp(path, prefix, plen) != 0 || path[plen] != '|')
            continue;
        if (has_item(bar, r->command_id) || menus_without_action(r->command_id) || (leave_out && leave_out(r->command_id)))
            continue;
        std::vector<MenuItemData>* level = &bar;
        std::string rest = path + plen + 1;
        std::size_t sep;
        while ((sep = rest.find('|')) != std::string::npos) {
            level = &popup_in(*level, rest.substr(0, sep)).items;
            rest = rest.substr(sep + 1);
        }
        if (const char* text = shared_path_text(r->command_id)) {
            level = &popup_in(*level, rest).items;
            rest = text;
        }
        level->insert(menus_append_point(*level), item(rest.c_str(), r->command_id));
    }
}

// Entries that their lists insert and remove while the program runs: the
// macro menu entries and "More Macros..." (811-817) and the recent macros
// (825-829). The bar holds only their anchors.
bool listed_at_run_time(unsigned id)
{
    return (id >= 811 && id <= 817) || (id >= 825 && id <= 829);
}

// Where each bar holds its Macro menu: the macro menu entries and the
// recent-macro list go into the popup at that position of the bar.
struct MacroMenuPlace {
    const char* bar;
    std::size_t position;
};
constexpr MacroMenuPlace kMacroMenuPlaces[] = {
    {"CAMEDMENU", 9}, {"PANELEDMENU", 9},  {"NCEDMENU", 8},  {"CAPEDMENU", 5},
    {"PARTEDMENU", 6}, {"FPEDMENU", 6}, {"BNEDMENU", 6}, {"SYMBOLEDMENU", 6},
};

// Moves the bar's Macro menu, or puts a copy of `macro` when it has none, at
// the bar's position (its end when the bar is shorter).
void menus_place_macro(MenuTemplate& t, const MenuItemData* macro)
{
    std::size_t position = t.items.size();
    for (const MacroMenuPlace& p : kMacroMenuPlaces)
        if (t.name == p.bar)
            position = p.position;
    MenuItemData menu;
    auto at = std::find_if(t.items.begin(), t.items.end(),
                           [](const MenuItemData& m) { return plain_text(m.text) == "Macro"; });
    if (at != t.items.end()) {
        menu = std::move(*at);
        t.items.erase(at);
    } else if (macro) {
        menu = *macro;
    } else {
        return;
    }
    t.items.insert(t.items.begin() + std::ptrdiff_t(std::min(position, t.items.size())), std::move(menu));
}

const MenuItemData* menus_macro_of(const MenuTemplate& t)
{
    for (const MenuItemData& m : t.items)
        if (plain_text(m.text) == "Macro")
            return &m;
    return nullptr;
}

// Gives every item of a level that has no mnemonic letter one, as the
// platform's menus expect: the first letter of a word not taken by another
// item of the level, else any letter of its label not taken; the levels
// below are done alike. Items whose every letter is taken keep none.
void menus_assign_mnemonics(std::vector<MenuItemData>& level)
{
    auto lower = [](char c) { return char(std::tolower(static_cast<unsigned char>(c))); };
    auto letter = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
    std::string taken;
    for (const MenuItemData& m : level) {
        const std::size_t amp = m.text.find('&');
        if (amp != std::string::npos && amp + 1 < m.text.size() && m.text[amp + 1] != '&')
            taken += lower(m.text[amp + 1]);
    }
    for (MenuItemData& m : level) {
        if (!m.items.empty())
            menus_assign_mnemonics(m.items);
        if (m.text.empty() || m.text.find('&') != std::string::npos)
            continue;
        const std::size_t end = std::min(m.text.find('\t'), m.text.size());
        std::size_t pick = std::string::npos;
        for (int pass = 0; pass < 2 && pick == std::string::npos; ++pass)
            for (std::size_t i = 0; i < end; ++i) {
                const bool word_start = i == 0 || !letter(m.text[i - 1]);
                if (letter(m.text[i]) && (pass == 1 || word_start) && taken.find(lower(m.text[i])) == std::string::npos) {
                    pick = i;
                    break;
                }
            }
        if (pick == std::string::npos)
            continue;
        taken += lower(m.text[pick]);
        m.text.insert(pick, 1, '&');
    }
}

MenuTemplate cam_menu()
{
    MenuTemplate t;
    t.name = "CAMEDMENU";
    t.items = {
        popup("&File", {item("&New", 100), item("&Open...", 101), item("&Save", 102), item("Save &As...", 103),
                        popup("&Print", {item("&Setup Printer...", 155), item("Print &Display", 150)}),
                        popup("Set&up", {item("&Colors...", 166)}), item("E&xit", 151)}),
        view_menu(false),
        popup("&Info", {
            popup("&Query", {item("&All\tq", 505), item("&Part", 500), item("&Net", 501), item("Pad&stack", 502),
                             item("&Dcode", 504), item("D&RC", 506)}),
            popup("&Find", {item("&Part", 510), item("&Net", 511), item("Pad&stack", 512), item("&Dcode", 514),
                            item("DRC &Violations", 515), item("&Acid Traps", 516), item("S&livers", 517),
                            item("&Bridges", 518), item("Layer &Compare Errors", 519),
                            item("S&tarved Thermals", 520), item("Pin &Holes", 524), item("Part to Pa&rt", 521),
                            item("Silk to S&older", 522), item("Solder to &Trace", 523),
                            item("Dr&ill Errors", 1259), item("&Mill Errors", 1277)}),
            popup("&Measure", {item("&Point-Point", 530), item("&Object-Object", 531)}),
            popup("&Report", {item("&Dcode", 533), item("&BOM", 534), item("&Netlist", 535), item("&Centroid", 536),
                              item("DRC &Violations", 537), item("&Acid Traps", 538), item("S&livers", 539),
                              item("B&ridges", 540), item("Layer Co&mpare", 541), item("S&tarved Thermals", 543),
                              item("Pin &Holes", 549), item("&Part to Part", 546), item("&Silk to Solder", 547),
                              item("Solder to &Trace", 548), item("NC T&ool", 1226), item("Dr&ill Errors", 544),
                              item("Mill &Errors", 545)}),
            item("N&otes...", 561), item("&Status...", 560)}),
        popup("&Tools", {item("&Panel Editor", 607)}),
        popup("T&ables", {item("&Apertures...\ta", 700), item("&Padstacks...", 701), item("&GenCAD Devices...", 710),
                          item("&Board Attributes...", 711), item("&Layers...\ty", 703), item("&Composites...", 704),
                          item("Layers &Mapping...", 705), layer_sets(), item("&NC Tool Tables...", 1263)}),
        settings_menu(),
        help_menu(),
    };
    add_path_items(t.items, "CAM", listed_at_run_time);
    menus_place_macro(t, nullptr);
    return t;
}

MenuTemplate panel_menu(const MenuItemData* macro)
{
    MenuTemplate t;
    t.name = "PANELEDMENU";
    t.items = {
        popup("&File", {item("&Save", 102), item("Save &As...", 103),
                        popup("&Print", {item("&Setup Printer...", 155), item("Print &Display", 150)}),
                        popup("Set&up", {item("&Colors...", 166)}),
                        popup("&Export", {item("&Gerber Data", 130), item("&Composites", 136),
                                          item("&Drill Data", 137), item("&Mill Data", 138)}),
                        item("E&xit Panel Editor", 151)}),
        view_menu(true),
        popup("&Info", {
            popup("&Query", {item("&All\tq", 505), item("&Symbol", 570), item("&Dcode", 504), item("S&tep Image", 571)}),
            popup("&Find", {item("&Symbol", 572), item("&Dcode", 514), item("S&tep Image", 573),
                            item("Dr&ill Errors", 1259), item("&Mill Errors", 1277)}),
            popup("&Measure", {item("&Point-Point", 530), item("&Object-Object", 531)}),
            popup("&Report", {item("&Symbol", 574), item("&Dcode", 533), item("&Panel", 575), item("&Centroid", 576),
                              item("NC T&ool", 1226), item("Dr&ill Errors", 544), item("Mill &Errors", 545)}),
            item("N&otes...", 561), item("&Status...", 560)}),
        popup("&Tools", {item("&CAM Editor", 600)}),
        popup("T&ables", {item("&Apertures...\ta", 700), item("&Layers...\ty", 703), item("&Composites...", 704),
                          item("Layers &Mapping...", 705), layer_sets(), item("&NC Tool Tables...", 1263)}),
        settings_menu(),
        help_menu(),
    };
    add_path_items(t.items, "Panel", nullptr);
    menus_place_macro(t, macro);
    return t;
}

// A bar from the rows whose menu path begins with the editor's prefix, in
// table order, each command once; a Tools menu leads back to the CAM editor,
// and the Help menu ends it.
MenuTemplate path_menu(const char* name, const char* prefix, const MenuItemData* macro)
{
    MenuTemplate t;
    t.name = name;
    add_path_items(t.items, prefix, nullptr);
    // the command toolbar holds these editors' layers, tools and buttons
    if (!has_item(t.items, 409))
        popup_in(t.items, "View").items.push_back(item("Tool Bar", 409));
    if (!has_item(t.items, 600))
        popup_in(t.items, "Tools").items.push_back(item("CAM Editor", 600));
    t.items.push_back(help_menu());
    menus_place_macro(t, macro);
    return t;
}

}  // namespace

void cmd_register_menus()
{
    MenuTemplate cam = cam_menu();
    const MenuItemData* macro = menus_macro_of(cam);
    MenuTemplate bars[] = {cam,
                           panel_menu(macro),
                           path_menu("PARTEDMENU", "Part", macro),
                           path_menu("CAPEDMENU", "Cap", macro),
                           path_menu("FPEDMENU", "FPED", macro),
                           path_menu("BNEDMENU", "BNED", macro),
                           path_menu("NCEDMENU", "NCED", macro),
                           path_menu("SYMBOLEDMENU", "Symbol", macro)};
    for (MenuTemplate& t : bars) {
        menus_assign_mnemonics(t.items);
        plat::register_menu_template(std::move(t));
    }
}
