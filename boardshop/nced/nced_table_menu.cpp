// The NC editor's Tables menu: after its own items, a separator and the
// design's first six tool tables ("%d: %s", commands 1242..1247), then "More
// Tables..." (1248) when there are more. The numbers behind the entries are
// kept for the commands that open them.
#include "nced/nced.h"

#include <string>
#include <vector>

#include "frame/cmd.h"
#include "frame/frame.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "plat/plat.h"

using namespace plat;

namespace {

constexpr UINT kTmenuSeparator = 1249, kTmenuFirst = 1242, kTmenuMore = 1248;
constexpr int kTmenuEntries = 6;

std::vector<int> g_tmenu_numbers;  // the design's table numbers in list order

// The top-level popup whose title, without its accelerator mark, is "Tables".
HMENU tmenu_tables_popup(HMENU bar)
{
    for (int pos = 0; bar && pos < GetMenuItemCount(bar); ++pos) {
        char title[64] = {};
        GetMenuString(bar, UINT(pos), title, sizeof title, MF_BYPOSITION);
        std::string plain;
        for (const char* c = title; *c; ++c)
            if (*c != '&')
                plain += *c;
        if (plain == "Tables")
            return GetSubMenu(bar, pos);
    }
    return nullptr;
}

// by position: the separator is found by its identifier too
void tmenu_remove(HMENU tables)
{
    for (int pos = GetMenuItemCount(tables) - 1; pos >= 0; --pos) {
        const UINT id = GetMenuItemID(tables, pos);
        if (id == kTmenuSeparator || id == kTmenuMore || (id >= kTmenuFirst && id < kTmenuFirst + kTmenuEntries))
            DeleteMenu(tables, UINT(pos), MF_BYPOSITION);
    }
}

} // namespace

int nced_tool_table_menu_rebuild(AppState* app)
{
    if (!app)
        return 0;
    g_tmenu_numbers.clear();
    ListHead* tables = nc_tbl_list(app);
    for (auto* t = tables ? static_cast<NcToolTable*>(tables->first) : nullptr; t; t = t->next)
        if (t->number != 0)
            g_tmenu_numbers.push_back(t->number);
    HMENU menu = tmenu_tables_popup(ui_menu_of_editor(app, kEditorNc));
    if (!menu)
        return 0;
    tmenu_remove(menu);
    if (tables && tables->first) {
        AppendMenu(menu, MF_SEPARATOR, kTmenuSeparator, nullptr);
        for (int i = 0; i < int(g_tmenu_numbers.size()) && i < kTmenuEntries; ++i) {
            char label[300];
            nc_tbl_label(nc_tbl_find(tables, g_tmenu_numbers[std::size_t(i)]), label, sizeof label);
            AppendMenu(menu, MF_STRING, kTmenuFirst + UINT(i), label);
        }
        if (tables->count > kTmenuEntries)
            AppendMenu(menu, MF_STRING, kTmenuMore, "More Tables...");
    }
    if (app->window && app->window->main && app->current_editor == kEditorNc)
        DrawMenuBar(app->window->main);
    return 1;
}

int nced_tool_table_menu_number(int position)
{
    return position >= 0 && position < int(g_tmenu_numbers.size()) ? g_tmenu_numbers[std::size_t(position)] : 0;
}

