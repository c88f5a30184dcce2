// Menu bars and their item states: loading by name, the popup update with
// the token-table check, greying while a macro runs, check marks, the menu
// bar lock, the inspection job submenu and the editors' menu bars.
#include "frame/cmd.h"
#include "frame/frame.h"
#include "plat/plat.h"

#include "cmd_test_util.h"
#include "plat/testdriver_gtest.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

class CmdMenus : public ::testing::Test {
protected:
    void SetUp() override
    {
        s = cmd_test::make_state("CmdMenusTest", &hwnd);
        // editor switches open the toolbar: its template must be there
        // whichever test ran first
        app_register_templates();
        cmd_dispatch_reset();
        cmd_token_table_crc();
        ui_menu_select_editor(s, "CAMEdMenu");
        bar = plat::GetMenu(hwnd);
    }
    void TearDown() override { EXPECT_EQ(plat::unexpected_report(), ""); }

    plat::HMENU sub(plat::HMENU menu, int pos) { return plat::GetSubMenu(menu, pos); }
    bool grayed(plat::HMENU menu, int id)
    {
        return (plat::GetMenuState(menu, static_cast<plat::UINT>(id), plat::MF_BYCOMMAND) & plat::MF_GRAYED) != 0;
    }
    bool checked(plat::HMENU menu, int id)
    {
        return (plat::GetMenuState(menu, static_cast<plat::UINT>(id), plat::MF_BYCOMMAND) & plat::MF_CHECKED) != 0;
    }

    plat::HWND hwnd = nullptr;
    AppState* s = nullptr;
    plat::HMENU bar = nullptr;
};

TEST_F(CmdMenus, CamMenuBarHasItsTopLevelMenusAndItems)
{
    ASSERT_NE(bar, nullptr);
    // The seven menus in their places (Tools at 3 and Settings at 5 are
    // relied on), the others after them in table order, Macro at 9.
    const char* names[] = {"&File", "&View", "&Info", "&Tools", "T&ables", "&Settings",
                           "&Help", "&Edit", "A&dd",  "&Macro", "A&nalysis", "&Utilities"};
    ASSERT_EQ(plat::GetMenuItemCount(bar), 12);
    char text[64];
    for (int pos = 0; pos < 12; ++pos) {
        plat::GetMenuString(bar, static_cast<plat::UINT>(pos), text, sizeof text, plat::MF_BYPOSITION);
        EXPECT_STREQ(text, names[pos]);
    }
    for (int id : {100, 101, 155, 150, 166, 151, 404, 433, 417, 505, 1277, 531, 545, 561, 560, 607, 700, 709, 1263, 853,
                   862, 905, 904})
        EXPECT_TRUE(ui_menu_find_item(bar, id)) << id;
    EXPECT_FALSE(ui_menu_find_item(bar, 600));
    EXPECT_EQ(ui_menu_of_name(s, "CAMEdMenu"), bar);
    EXPECT_EQ(ui_menu_of_name(s, "camedmenu"), nullptr);  // the names compare exactly

    // The listed items keep their places (Save and Save As after Open); the
    // table's others follow them, before Exit, which stays last.
    plat::HMENU file = sub(bar, 0);
    const char* file_texts[] = {"&New", "&Open...", "&Save", "Save &As...", "&Print", "Set&up", "&Export", "&Import",
                                "E&xit"};
    const int file_ids[] = {100, 101, 102, 103, -1, -1, -1, -1, 151};
    ASSERT_EQ(plat::GetMenuItemCount(file), 9);
    for (int pos = 0; pos < 9; ++pos) {
        plat::GetMenuString(file, static_cast<plat::UINT>(pos), text, sizeof text, plat::MF_BYPOSITION);
        EXPECT_STREQ(text, file_texts[pos]) << pos;
        EXPECT_EQ(int(plat::GetMenuItemID(file, pos)), file_ids[pos]) << pos;
    }
    // Setup holds Colors first; commands that no switch gives an action
    // (Merge, four imports, two panelization entries) are on no menu.
    EXPECT_EQ(int(plat::GetMenuItemID(sub(file, 5), 0)), 166);
    for (int id : {104, 111, 112, 113, 114, 615, 916})
        EXPECT_FALSE(ui_menu_find_item(bar, id)) << id;
    plat::HMENU tools = sub(bar, 3);
    const int tools_ids[] = {607, 601, 602, 603, 604, 605};
    ASSERT_EQ(plat::GetMenuItemCount(tools), 6);
    for (int pos = 0; pos < 6; ++pos)
        EXPECT_EQ(int(plat::GetMenuItemID(tools, pos)), tools_ids[pos]) << pos;
}

// Each item of every bar has a mnemonic letter, none shared within its
// level where the texts allow it (an item whose letters are all taken has
// none): the menus the resources give none get the
// first free letter of a word, else of any letter.
void menus_test_mnemonics(plat::HMENU menu, const std::string& where, int* shared, int* missing)
{
    std::set<char> seen;
    for (int pos = 0, n = plat::GetMenuItemCount(menu); pos < n; ++pos) {
        char text[128] = "";
        plat::GetMenuString(menu, static_cast<plat::UINT>(pos), text, sizeof text, plat::MF_BYPOSITION);
        if (!*text)
            continue;  // a separator
        const char* amp = std::strchr(text, '&');
        if (!amp || !amp[1] || amp[1] == '\t')
            ++*missing;  // every letter of it is taken (three "ODB++" entries under Export)
        if (amp && amp[1] && !seen.insert(char(std::tolower(static_cast<unsigned char>(amp[1])))).second)
            ++*shared;
        if (plat::HMENU popup = plat::GetSubMenu(menu, pos))
            menus_test_mnemonics(popup, where + "|" + text, shared, missing);
    }
}

TEST_F(CmdMenus, EveryItemOfEveryBarHasAMnemonic)
{
    for (const char* name : {"CAMEdMenu", "PanelEdMenu", "PartEdMenu", "CapEdMenu", "FPEdMenu", "BNEdMenu",
                             "NCEdMenu", "SymbolEdMenu"}) {
        plat::HMENU menu = plat::LoadMenu(nullptr, name);
        ASSERT_NE(menu, nullptr) << name;
        int shared = 0, missing = 0;
        menus_test_mnemonics(menu, name, &shared, &missing);
        EXPECT_LT(missing, 5) << name;
        // the written menus share a few letters (Info > Find: Part, Padstack ...)
        EXPECT_LT(shared, 40) << name;
        plat::DestroyMenu(menu);
    }
}

// The popups that lead to an item, as their texts without mnemonics, joined
// by "|"; empty when the item is not in the menu.
bool path_to(plat::HMENU menu, int id, std::string& path)
{
    int n = plat::GetMenuItemCount(menu);
    for (int pos = 0; pos < n; ++pos) {
        if (plat::HMENU popup = plat::GetSubMenu(menu, pos)) {
            char text[128];
            plat::GetMenuString(menu, static_cast<plat::UINT>(pos), text, sizeof text, plat::MF_BYPOSITION);
            std::string name;
            for (const char* c = text; *c && *c != '\t'; ++c)
                if (*c != '&')
                    name += *c;
            std::string below;
            if (path_to(popup, id, below)) {
                path = name + (below.empty() ? "" : "|" + below);
                return true;
            }
        } else if (int(plat::GetMenuItemID(menu, pos)) == id) {
            path.clear();
            return true;
        }
    }
    return false;
}

TEST_F(CmdMenus, EveryCamCommandIsReachableAtItsMenuPath)
{
    // The macro menu entries and recent macros are put in by their lists.
    auto run_time_entry = [](unsigned id) { return (id >= 811 && id <= 817) || (id >= 825 && id <= 829); };
    // Commands that neither switch gives an action are on no menu.
    auto without_action = [](unsigned id) {
        return id == 104 || (id >= 111 && id <= 114) || id == 615 || id == 916;
    };
    std::set<unsigned> reachable;
    int named = 0;
    for (const TokenEntry* r = cmd_token_table(); r->name; ++r) {
        std::string path = r->menu_path;
        if (r->variant != 0 || path.compare(0, 4, "CAM|") != 0)
            continue;
        named += r->token_id != 0;
        if (run_time_entry(r->command_id) || without_action(r->command_id)) {
            EXPECT_FALSE(ui_menu_find_item(bar, static_cast<int>(r->command_id))) << r->command_id;
            continue;
        }
        std::string found;
        ASSERT_TRUE(path_to(bar, static_cast<int>(r->command_id), found)) << r->command_id << " " << path;
        // The popups of the path, without the item's own text; a path that
        // several commands share is a popup of its own holding them.
        int sharing = 0;
        for (const TokenEntry* o = cmd_token_table(); o->name; ++o)
            sharing += o->variant == 0 && o->command_id != r->command_id && path == o->menu_path;
        std::string menus = sharing > 0 ? path.substr(4) : path.substr(4, path.rfind('|') - 4);
        EXPECT_EQ(found, menus) << r->command_id;
        reachable.insert(r->command_id);
    }
    EXPECT_EQ(named, 141);  // util_caped@ and util_draw2border@ included
    EXPECT_EQ(reachable.size(), 260u - 12u - 7u);  // less the seven without an action
}

// Every item of a menu reads differently from the others of that menu:
// two items of one text (File > Import holding "ODB++" twice) leave the
// user guessing which does what.
void menus_test_distinct(plat::HMENU menu, const std::string& where)
{
    std::set<std::string> seen;
    const int n = plat::GetMenuItemCount(menu);
    for (int pos = 0; pos < n; ++pos) {
        char text[128] = "";
        plat::GetMenuString(menu, static_cast<plat::UINT>(pos), text, sizeof text, plat::MF_BYPOSITION);
        std::string name;
        for (const char* c = text; *c && *c != '\t'; ++c)
            if (*c != '&')
                name += *c;
        if (name.empty())
            continue;
        EXPECT_TRUE(seen.insert(name).second) << where << " holds \"" << name << "\" twice";
        if (plat::HMENU popup = plat::GetSubMenu(menu, pos))
            menus_test_distinct(popup, where + "|" + name);
    }
}

TEST_F(CmdMenus, NoMenuHoldsTwoItemsOfOneText)
{
    for (const char* name : {"CAMEdMenu", "PanelEdMenu", "NCEdMenu", "FPEdMenu", "BNEdMenu", "SymbolEdMenu"})
        if (plat::HMENU menu = ui_menu_of_name(s, name))
            menus_test_distinct(menu, name);
    plat::HMENU cam = ui_menu_of_name(s, "CAMEdMenu");
    ASSERT_NE(cam, nullptr);
    std::string at;
    ASSERT_TRUE(path_to(cam, 190, at));
    EXPECT_EQ(at, "File|Import|ODB++");
    ASSERT_TRUE(path_to(cam, 194, at));
    EXPECT_EQ(at, "File|Export|ODB++");
}

// One written menu of a bar: the popup reached by the titles of `path`
// ("" for the bar itself), and its items in order, each "Title" (a popup),
// "Title=id" or "Title\thint=id", titles without their mnemonic marks and
// dots.
struct WrittenMenu {
    const char* bar;
    const char* path;
    std::vector<const char*> items;
};

// An item's title as the list writes it: no '&', no "...", and the hint
// after its tab kept.
std::string menus_test_title(const std::string& text)
{
    std::string out;
    for (char c : text)
        if (c != '&')
            out += c;
    const std::size_t tab = out.find('\t');
    std::string head = out.substr(0, tab);
    if (head.size() > 3 && head.compare(head.size() - 3, 3, "...") == 0)
        head.resize(head.size() - 3);
    return tab == std::string::npos ? head : head + out.substr(tab);
}

plat::HMENU menus_test_popup(plat::HMENU bar, const std::string& path)
{
    plat::HMENU m = bar;
    std::size_t at = 0;
    while (m && at < path.size()) {
        std::size_t bar_at = path.find('|', at);
        const std::string name = path.substr(at, bar_at == std::string::npos ? std::string::npos : bar_at - at);
        plat::HMENU next = nullptr;
        for (int pos = 0, n = plat::GetMenuItemCount(m); pos < n && !next; ++pos) {
            char text[128] = "";
            plat::GetMenuString(m, static_cast<plat::UINT>(pos), text, sizeof text, plat::MF_BYPOSITION);
            if (menus_test_title(text) == name)
                next = plat::GetSubMenu(m, pos);
        }
        m = next;
        at = bar_at == std::string::npos ? path.size() : bar_at + 1;
    }
    return m;
}

// The menu path a token-table row gives a command, less the editor's prefix
// and the item's own title; the rows of several editors may name one command.
bool menus_test_table_puts(unsigned id, const char* editor_prefix, const std::string& menu)
{
    for (const TokenEntry* r = cmd_token_table(); r->name; ++r) {
        const std::string path = r->menu_path;
        if (r->command_id != id || path.compare(0, std::strlen(editor_prefix), editor_prefix) != 0)
            continue;
        const std::string rest = path.substr(std::strlen(editor_prefix));
        const std::size_t last = rest.rfind('|');
        if (last != std::string::npos && rest.substr(0, last) == menu)
            return true;
    }
    return false;
}

// The menus the CAM and Panel bars are written with, item by item: each
// holds its items in this order, and between them only Save and Save As
// (on the File menus) and the commands that the token table's menu paths
// put into that menu. The Macro menu is at the place the macro menu entries
// go (9 on both bars).
TEST_F(CmdMenus, WrittenMenusHoldTheirItemsInOrder)
{
    const WrittenMenu cam_and_panel[] = {
        {"CAMEdMenu", "", {"File", "View", "Info", "Tools", "Tables", "Settings", "Help"}},
        {"CAMEdMenu", "File", {"New=100", "Open=101", "Print", "Setup", "Exit=151"}},
        {"CAMEdMenu", "File|Print", {"Setup Printer=155", "Print Display=150"}},
        {"CAMEdMenu", "File|Setup", {"Colors=166"}},
        {"CAMEdMenu",
         "View",
         {"Window\tw=404", "All\t[Home]=405", "Redraw\tr=400", "In\t+=401", "Out\t-=402", "Pan\t[Ins]=403",
          "Composite=408", "Back Side=418", "Rotate", "Tool Bar=409", "Status Bar=410", "Layer Bar=413",
          "Panoramic=407", "Tool Bar Help=417"}},
        {"CAMEdMenu", "View|Rotate", {"0 Degrees=430", "90 Degrees=431", "180 Degrees=432", "270 Degrees=433"}},
        {"CAMEdMenu", "Info", {"Query", "Find", "Measure", "Report", "Notes=561", "Status=560"}},
        {"CAMEdMenu", "Info|Query", {"All\tq=505", "Part=500", "Net=501", "Padstack=502", "Dcode=504", "DRC=506"}},
        {"CAMEdMenu",
         "Info|Find",
         {"Part=510", "Net=511", "Padstack=512", "Dcode=514", "DRC Violations=515", "Acid Traps=516", "Slivers=517",
          "Bridges=518", "Layer Compare Errors=519", "Starved Thermals=520", "Pin Holes=524", "Part to Part=521",
          "Silk to Solder=522", "Solder to Trace=523", "Drill Errors=1259", "Mill Errors=1277"}},
        {"CAMEdMenu", "Info|Measure", {"Point-Point=530", "Object-Object=531"}},
        {"CAMEdMenu",
         "Info|Report",
         {"Dcode=533", "BOM=534", "Netlist=535", "Centroid=536", "DRC Violations=537", "Acid Traps=538",
          "Slivers=539", "Bridges=540", "Layer Compare=541", "Starved Thermals=543", "Pin Holes=549",
          "Part to Part=546", "Silk to Solder=547", "Solder to Trace=548", "NC Tool=1226", "Drill Errors=544",
          "Mill Errors=545"}},
        {"CAMEdMenu", "Tools", {"Panel Editor=607"}},
        {"CAMEdMenu",
         "Tables",
         {"Apertures\ta=700", "Padstacks=701", "GenCAD Devices=710", "Board Attributes=711", "Layers\ty=703",
          "Composites=704", "Layers Mapping=705", "Layer Sets", "NC Tool Tables=1263"}},
        {"CAMEdMenu", "Tables|Layer Sets", {"User=706", "Blind and Buried=707", "MCM Technology=709"}},
        {"CAMEdMenu", "Settings", {"Unit=853", "View Options=862"}},
        {"CAMEdMenu", "Help", {"Hot Keys=905", "Contents=900", "Topic search=902", "About=904"}},
        {"PanelEdMenu", "", {"File", "View", "Info", "Tools", "Tables", "Settings", "Help"}},
        {"PanelEdMenu", "File", {"Print", "Setup", "Exit Panel Editor=151"}},
        {"PanelEdMenu", "File|Print", {"Setup Printer=155", "Print Display=150"}},
        {"PanelEdMenu", "File|Setup", {"Colors=166"}},
        {"PanelEdMenu", "File|Export", {"Gerber Data=130", "Composites=136", "Drill Data=137", "Mill Data=138"}},
        {"PanelEdMenu",
         "View",
         {"Window\tw=404", "All\t[Home]=405", "Redraw\tr=400", "In\t+=401", "Out\t-=402", "Pan\t[Ins]=403",
          "Film Box=411", "Composite=408", "Back Side=418", "Rotate", "Tool Bar=409", "Status Bar=410",
          "Layer Bar=413", "Panoramic=407", "Tool Bar Help=417"}},
        {"PanelEdMenu", "View|Rotate", {"0 Degrees=430", "90 Degrees=431", "180 Degrees=432", "270 Degrees=433"}},
        {"PanelEdMenu", "Info", {"Query", "Find", "Measure", "Report", "Notes=561", "Status=560"}},
        {"PanelEdMenu", "Info|Query", {"All\tq=505", "Symbol=570", "Dcode=504", "Step Image=571"}},
        {"PanelEdMenu",
         "Info|Find",
         {"Symbol=572", "Dcode=514", "Step Image=573", "Drill Errors=1259", "Mill Errors=1277"}},
        {"PanelEdMenu", "Info|Measure", {"Point-Point=530", "Object-Object=531"}},
        {"PanelEdMenu",
         "Info|Report",
         {"Symbol=574", "Dcode=533", "Panel=575", "Centroid=576", "NC Tool=1226", "Drill Errors=544",
          "Mill Errors=545"}},
        {"PanelEdMenu", "Tools", {"CAM Editor=600"}},
        {"PanelEdMenu",
         "Tables",
         {"Apertures\ta=700", "Layers\ty=703", "Composites=704", "Layers Mapping=705", "Layer Sets",
          "NC Tool Tables=1263"}},
        {"PanelEdMenu", "Tables|Layer Sets", {"User=706", "Blind and Buried=707", "MCM Technology=709"}},
        {"PanelEdMenu", "Settings", {"Unit=853", "View Options=862"}},
        {"PanelEdMenu", "Help", {"Hot Keys=905", "Contents=900", "Topic search=902", "About=904"}},
    };
    for (const WrittenMenu& w : cam_and_panel) {
        plat::HMENU bar = ui_menu_of_name(s, w.bar);
        ASSERT_NE(bar, nullptr) << w.bar;
        plat::HMENU m = menus_test_popup(bar, w.path);
        ASSERT_NE(m, nullptr) << w.bar << " " << w.path;
        const std::string where = std::string(w.bar) + " " + w.path;
        const char* prefix = std::string(w.bar) == "CAMEdMenu" ? "CAM|" : "Panel|";
        std::size_t next = 0;
        for (int pos = 0, n = plat::GetMenuItemCount(m); pos < n; ++pos) {
            char text[128] = "";
            plat::GetMenuString(m, static_cast<plat::UINT>(pos), text, sizeof text, plat::MF_BYPOSITION);
            const bool popup = plat::GetSubMenu(m, pos) != nullptr;
            const unsigned id = popup ? 0u : plat::GetMenuItemID(m, pos);
            std::string shown = menus_test_title(text);
            if (!popup)
                shown += "=" + std::to_string(id);
            if (next < w.items.size() && shown == w.items[next]) {
                ++next;
                continue;
            }
            if (!*w.path)
                continue;  // the bar's menus after the written ones
            // Not in the list: Save, Save As, or a command the table puts here.
            const bool saves = std::string(w.path) == "File" && (id == 102 || id == 103);
            const bool tabled = popup ? true : menus_test_table_puts(id, prefix, w.path);
            EXPECT_TRUE(saves || tabled) << where << ": \"" << shown << "\" at " << pos << " is not written there";
        }
        EXPECT_EQ(next, w.items.size()) << where << ": \"" << (next < w.items.size() ? w.items[next] : "")
                                        << "\" missing or out of order";
    }
    // The written menus are the first seven of each bar, and Macro is at 9.
    for (const char* name : {"CAMEdMenu", "PanelEdMenu"}) {
        char text[64] = "";
        plat::HMENU bar = ui_menu_of_name(s, name);
        plat::GetMenuString(bar, 9, text, sizeof text, plat::MF_BYPOSITION);
        EXPECT_EQ(menus_test_title(text), "Macro") << name;
    }
}

// Every editor's bar holds the Macro menu at the place the macro menu
// entries go, and the Help menu; the six bars built from the menu paths end
// with Help, but for a Macro menu placed after it.
TEST_F(CmdMenus, EveryBarHasItsMacroMenuWhereTheEntriesGo)
{
    const struct {
        int editor;
        int position;
    } places[] = {{kEditorCam, 9},   {kEditorPart, 6}, {kEditorCap, 5},   {kEditorProbe, 6},
                  {kEditorNails, 6}, {kEditorNc, 8},   {kEditorPanel, 9}, {kEditorSymbol, 6}};
    for (const auto& p : places) {
        plat::HMENU bar = ui_menu_of_editor(s, p.editor);
        ASSERT_NE(bar, nullptr) << p.editor;
        plat::HMENU macro = ui_menu_macro_popup(s, p.editor);
        ASSERT_NE(macro, nullptr) << p.editor;
        EXPECT_EQ(macro, sub(bar, p.position)) << p.editor;
        for (int id : {800, 801, 802, 803, 804, 806, 807, 808, 809, 810, 819, 821, 822})
            EXPECT_TRUE(ui_menu_find_item(macro, id)) << p.editor << " " << id;
        plat::HMENU help = menus_test_popup(bar, "Help");
        ASSERT_NE(help, nullptr) << p.editor;
        for (int id : {905, 900, 902, 904})
            EXPECT_TRUE(ui_menu_find_item(help, id)) << p.editor << " " << id;
    }
}

TEST_F(CmdMenus, MacroPopupAndStartupCheckMarksFindTheirItems)
{
    plat::HMENU macro = ui_menu_macro_popup(s, kEditorCam);
    ASSERT_NE(macro, nullptr);
    EXPECT_EQ(macro, sub(bar, 9));
    for (int id : {800, 801, 802, 806, 807, 808, 810, 821})
        EXPECT_TRUE(ui_menu_find_item(macro, id)) << id;

    // Start-up's marks: Absolute on, Relative off, Record Settings by its flag.
    ui_menu_check(s, 806);
    ui_menu_uncheck(s, 807);
    ui_menu_check(s, 808);
    EXPECT_TRUE(checked(bar, 806));
    EXPECT_FALSE(checked(bar, 807));
    EXPECT_TRUE(checked(bar, 808));

    // And the popup update sets them from the command record.
    s->command->relative_macro = 1;
    s->command->record_settings = 0;
    ui_menu_popup_update(s, macro);
    EXPECT_FALSE(checked(macro, 806));
    EXPECT_TRUE(checked(macro, 807));
    EXPECT_FALSE(checked(macro, 808));
}

// The Cap editor offers "Return to the Panel Editor" only when the Panel
// editor was the one before it.
TEST_F(CmdMenus, CapEditorKnowsWhenItWasEnteredFromThePanel)
{
    const struct {
        int current, previous, expected;
    } cases[] = {{kEditorCap, kEditorPanel, 1}, {kEditorCap, kEditorCam, 0}, {kEditorPart, kEditorPanel, 0}};
    for (const auto& c : cases) {
        s->current_editor = c.current;
        app_previous_editor_set(s, c.previous);
        EXPECT_EQ(cap_entered_from_panel(s), c.expected) << c.current << " after " << c.previous;
    }
    s->current_editor = kEditorCam;
}

TEST_F(CmdMenus, PanelMenuBarDiffersWhereItShould)
{
    plat::HMENU panel = ui_menu_of_editor(s, kEditorPanel);
    ASSERT_NE(panel, nullptr);
    for (int id : {411, 570, 571, 572, 573, 574, 575, 576, 600})
        EXPECT_TRUE(ui_menu_find_item(panel, id)) << id;
    for (int id : {100, 101, 607, 701, 710, 711, 500})
        EXPECT_FALSE(ui_menu_find_item(panel, id)) << id;
    EXPECT_EQ(ui_menu_of_editor(s, 8), nullptr);
}

TEST_F(CmdMenus, OtherEditorsGetBarsFromTheMenuPaths)
{
    struct Case {
        int editor;
        std::vector<int> ids;
    };
    const Case cases[] = {
        {kEditorPart, {250, 251, 252, 218, 307, 314, 503, 513, 712, 152, 105, 180, 600}},
        {kEditorCap, {440, 441, 447, 378, 509, 153, 600}},
        {kEditorSymbol, {317, 154, 228, 229, 383, 497, 600}},
        {kEditorNc, {1206, 1254, 1213, 1230, 1256, 1239, 600}},
        {kEditorProbe, {507, 542, 1169, 1168, 1157, 600}},
        {kEditorNails, {508, 499, 1130, 1100, 1104, 1124, 600}},
    };
    for (const Case& c : cases) {
        plat::HMENU menu = ui_menu_of_editor(s, c.editor);
        ASSERT_NE(menu, nullptr) << c.editor;
        for (int id : c.ids)
            EXPECT_TRUE(ui_menu_find_item(menu, id)) << c.editor << " " << id;
        EXPECT_FALSE(ui_menu_find_item(menu, 10000)) << c.editor;
    }
    ui_menu_check_in(s, kEditorNails, 1131);
    EXPECT_TRUE(checked(ui_menu_of_editor(s, kEditorNails), 1131));
}

TEST_F(CmdMenus, PopupUpdateGreysAndChecksByTheRules)
{
    plat::HMENU info = sub(bar, 2);
    plat::HMENU find = sub(info, 1);
    ui_menu_popup_update(s, find);
    EXPECT_TRUE(grayed(find, 516));   // no acid traps found
    EXPECT_TRUE(grayed(find, 515));   // no DRC violation
    EXPECT_FALSE(grayed(find, 510));

    plat::HMENU rotate = sub(sub(bar, 1), 8);
    ui_menu_popup_update(s, rotate);
    EXPECT_TRUE(checked(rotate, 430));
    EXPECT_FALSE(checked(rotate, 432));

    s->command->macro_running = 1;
    ui_menu_popup_update(s, find);
    for (int id : {510, 511, 512, 514, 1277})
        EXPECT_TRUE(grayed(find, id)) << id;
    s->command->macro_running = 0;
    ui_menu_popup_update(s, find);
    EXPECT_FALSE(grayed(find, 510));
}

TEST_F(CmdMenus, DamagedTokenTableIsReportedAtEveryPopup)
{
    plat::HMENU file = sub(bar, 0);
    ui_menu_popup_update(s, file);  // intact: no box
    int n = cmd_token_row_count();
    std::vector<TokenEntry> copy(cmd_token_table(), cmd_token_table() + n + 1);
    cmd_token_table_select(copy.data());
    cmd_token_table_crc();
    copy[7].command_id += 1;
    plat::expect_box("Token Table Disaster!", plat::kDefaultButton);
    plat::expect_box("Token Table Disaster!", plat::kDefaultButton);
    ui_menu_popup_update(s, file);
    ui_menu_popup_update(s, file);
    int boxes = 0;
    for (const plat::UiLogEntry& e : plat::ui_log())
        if (e.kind == "box" && e.caption == "Token Table Disaster!" && e.text == "Token table has been corrupted!")
            ++boxes;
    EXPECT_EQ(boxes, 2);
    EXPECT_FALSE(grayed(file, 100));  // the menu is updated as usual
    cmd_token_table_select(nullptr);
    cmd_token_table_crc();
}

TEST_F(CmdMenus, LockedMenuBarLeavesToolsAndAllowsOnlyViewCommands)
{
    ui_menubar_lock(s);
    int menus = plat::GetMenuItemCount(bar);
    ASSERT_GT(menus, 7);
    for (int pos = 0; pos < menus; ++pos) {
        bool gray = plat::GetMenuState(bar, static_cast<plat::UINT>(pos), plat::MF_BYPOSITION) & plat::MF_GRAYED;
        EXPECT_EQ(gray, pos != 3) << pos;
    }
    EXPECT_EQ(cmd_is_allowed(s, 10000), 0);  // setdcode@
    EXPECT_EQ(cmd_is_allowed(s, 10005), 1);  // setgridvis@
    EXPECT_EQ(cmd_is_allowed(s, 406), 0);
    EXPECT_EQ(cmd_is_allowed(s, 433), 1);
    plat::HMENU tables = sub(bar, 4);
    ui_menu_popup_update(s, tables);
    EXPECT_TRUE(grayed(tables, 700));
    ui_menubar_unlock(s);
    EXPECT_EQ(cmd_is_allowed(s, 10000), 1);
    EXPECT_FALSE(plat::GetMenuState(bar, 0, plat::MF_BYPOSITION) & plat::MF_GRAYED);
}

TEST_F(CmdMenus, JobSubmenuIsAddedOnce)
{
    plat::HMENU settings = sub(bar, 5);
    int before = plat::GetMenuItemCount(settings);
    ui_job_menu_update(s);
    ui_job_menu_update(s);
    EXPECT_EQ(plat::GetMenuItemCount(settings), before + 1);
    for (int id : {670, 680, 682, 683})
        EXPECT_TRUE(ui_menu_find_item(settings, id)) << id;
    EXPECT_TRUE(ui_menu_delete_item(bar, 683));
    EXPECT_FALSE(ui_menu_find_item(bar, 683));
}

TEST_F(CmdMenus, CheckAndGrayByEditor)
{
    ui_menu_check(s, 408);
    EXPECT_TRUE(checked(bar, 408));
    ui_menu_uncheck_all(s, 408);
    EXPECT_FALSE(checked(bar, 408));
    ui_menu_gray_in(s, kEditorPanel, 700);
    EXPECT_TRUE(grayed(ui_menu_of_editor(s, kEditorPanel), 700));
    EXPECT_FALSE(grayed(bar, 700));
    ui_menu_enable_in(s, kEditorPanel, 700);
    EXPECT_FALSE(grayed(ui_menu_of_editor(s, kEditorPanel), 700));
}

TEST_F(CmdMenus, EditorSwitchesSelectTheirMenuBars)
{
    ASSERT_EQ(s->current_editor, kEditorCam);
    str_copy_n(s->file_names[kEditorCam], "board.pcb", kPathSize);
    str_copy_n(s->file_names[kEditorSymbol], "symbols.pcb", kPathSize);
    s->command->id = 601;
    ed_switch_part(s);
    EXPECT_EQ(s->current_editor, kEditorPart);
    EXPECT_EQ(plat::GetMenu(hwnd), ui_menu_of_editor(s, kEditorPart));
    EXPECT_EQ(s->command->done, 1);
    ed_switch_cam(s);
    EXPECT_EQ(s->current_editor, kEditorCam);
    EXPECT_EQ(plat::GetMenu(hwnd), bar);
    // entering the Panel editor loads the symbol library: no folder is set
    // for it, and the question is cancelled
    const char* kFolderQuestion = "Before completing this operation, you need to choose\na folder for your Symbol "
                                  "Library and Panel templates.\nYou will only need to do this once, and you may "
                                  "change this setting\nby choosing File|Setup|Paths and changing the Symbol "
                                  "Library path.";
    plat::expect_box(kFolderQuestion, plat::IDCANCEL);
    ed_switch_panel(s);
    EXPECT_EQ(s->current_editor, kEditorPanel);
    EXPECT_EQ(plat::GetMenu(hwnd), ui_menu_of_editor(s, kEditorPanel));
    EXPECT_STREQ(s->file_names[kEditorPanel], "board.pcb");  // the CAM editor's name
    EXPECT_EQ(s->current_list, s->lists[0]) << "the Panel editor works on the design's layers";
    view_layer_ref_set(s, 5);
    // the library is still not loaded: the first switch to the Symbol
    // editor asks again
    plat::expect_box("Before completing this operation, you need to choose\na folder for your Symbol Library and "
                     "Panel templates.\nYou will only need to do this once, and you may change this setting\nby "
                     "choosing File|Setup|Paths and changing the Symbol Library path.",
                     plat::IDCANCEL);
    ed_switch_symbol(s);
    EXPECT_EQ(s->current_editor, kEditorSymbol);
    EXPECT_STREQ(s->file_names[kEditorSymbol], "symbols.pcb");  // its own, unchanged
    EXPECT_EQ(s->current_list, s->lists[1]);
    EXPECT_EQ(view_layer_ref(s), 0) << "the Symbol editor starts without a reference layer";
    ed_switch_nc(s);
    EXPECT_EQ(s->current_editor, kEditorNc);
    EXPECT_STREQ(s->file_names[kEditorNc], "symbols.pcb");  // the name of the editor left
    ed_switch_cam(s);
    EXPECT_EQ(s->current_editor, kEditorCam);
    // The probe and nails editors are entered only when their entry check
    // agrees (it does not without a net, and says so).
    plat::expect_box("No net in database, please do netlist extract.", plat::kDefaultButton);
    plat::expect_box("No net in database, please do netlist extract.", plat::kDefaultButton);
    ed_switch_fp(s);
    ed_switch_bn(s);
    EXPECT_EQ(s->current_editor, kEditorCam);
    EXPECT_EQ(s->command->done, 1);
    ui_menus_destroy_others(s);
    EXPECT_EQ(ui_menu_of_editor(s, kEditorCam), bar);
}

}  // namespace

namespace {

std::vector<int> g_started;

int started_switch(AppState* s, int, int, int event)
{
    if (event == kEventStart && s->command->id > 0)
        g_started.push_back(s->command->id);
    return 1;
}

// The whole road from a menu choice on the program's main window: the popup
// update on the way, WM_COMMAND, the dispatcher and the switch.
class CmdMenuRoad : public plat::UiTest {
protected:
    void SetUp() override
    {
        plat::UiTest::SetUp();
        plat::WNDCLASS wc{};
        wc.lpfnWndProc = app_main_wndproc;
        wc.cbWndExtra = 4;
        wc.lpszClassName = "CmdMenuRoadTest";
        plat::RegisterClass(&wc);
        main = plat::CreateWindow("CmdMenuRoadTest", "", plat::WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                                  nullptr, nullptr, nullptr);
        s = app_job_create(main, nullptr, nullptr, 0, 0xFFFFFF);
        frame_test::keep_alive(s);
        plat::SetWindowLongPtr(main, 0, reinterpret_cast<plat::LONG_PTR>(s));
        cmd_dispatch_reset();
        cmd_token_table_crc();
        cmd_route_set_switches(started_switch, nullptr);
        g_started.clear();
        ui_menu_select_editor(s, "CAMEdMenu");
    }
    void TearDown() override
    {
        cmd_route_set_switches(nullptr, nullptr);
        plat::UiTest::TearDown();
    }
    void pump()
    {
        plat::MSG m;
        while (plat::PeekMessage(&m, nullptr, 0, 0, plat::PM_REMOVE)) {
            plat::TranslateMessage(&m);
            plat::DispatchMessage(&m);
        }
    }
    plat::HWND main = nullptr;
    AppState* s = nullptr;
};

TEST_F(CmdMenuRoad, MenuChoiceStartsItsCommandUnlessAMacroRuns)
{
    EXPECT_TRUE(plat::menu_choose(main, 405));
    pump();
    EXPECT_EQ(g_started, (std::vector<int>{405}));
    s->command->macro_running = 1;
    EXPECT_FALSE(plat::menu_choose(main, 400));  // greyed on the way
    pump();
    s->command->macro_running = 0;
    EXPECT_EQ(g_started, (std::vector<int>{405}));
    plat::DestroyWindow(main);
}

}  // namespace
