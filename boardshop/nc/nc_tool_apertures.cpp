// Display apertures of the NC tools (the D-code table entries their hits are
// flashed with) and the check that every NC path names a tool.
#include "aperture/aperture.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"

namespace {

template <typename Fn> void ncapt_each_tool(AppState* app, Fn fn)
{
    ListHead* tables = nc_tbl_list(app);
    for (auto* tb = tables ? static_cast<NcToolTable*>(tables->first) : nullptr; tb; tb = tb->next)
        for (auto* t = static_cast<NcTool*>(tb->tools.first); t; t = t->next)
            fn(t);
}

// How many drawings hold the tools' display apertures: a drawing started
// while another is under way (a paint the message pump delivers in the
// middle of a redraw) shares the entries the first one added, and only the
// last one to finish clears them, so no entry is left in the table.
int g_ncapt_holders = 0;

} // namespace

int nc_tool_aperture(AppState* app, NcTool* tool)
{
    if (!app || !tool)
        return -1;
    const char* cap = nc_tool_cap_name(tool);
    return apt_table_find_or_add_shape(app->apertures, tool->shape, tool->display_size, tool->display_size,
                                       0.0, cap ? cap : "", cap_library(app, 0));
}

// Every tool gets an entry of its own, shared with no other tool or item.
void nc_tools_add_apertures(AppState* app)
{
    if (!app || g_ncapt_holders++ > 0)
        return;
    ncapt_each_tool(app, [app](NcTool* t) {
        const int type = t->shape == 6 ? 6 : t->shape == 4 ? 4 : 1;
        Aperture* a = apt_create(type);
        if (!a)
            return;
        if (type == 6)
            apt_set_cap(a, t->cap);
        else
            apt_set_size_x(a, t->display_size);
        t->display_aperture = apt_table_add(app->apertures, a);
        apt_delete(a);
    });
}

void nc_tools_release_apertures(AppState* app)
{
    if (!app || (g_ncapt_holders > 0 && --g_ncapt_holders > 0))
        return;
    ncapt_each_tool(app, [app](NcTool* t) {
        if (t->display_aperture >= 0)
            apt_table_clear(app->apertures, t->display_aperture);
        t->display_aperture = -1;
    });
}

namespace {

// a drill path holding only holes that expansion made (pilot and tab
// perforation holes): it is rebuilt, never saved, and may lack a tool
bool ncta_only_derived(NcPath* p)
{
    if (p->kind != 2 && p->kind != 3)
        return false;
    ListHead* hits = nc_path_locs(p);
    if (!hits || !hits->first)
        return false;
    for (auto* l = static_cast<NcLoc*>(hits->first); l; l = l->next)
        if (l->kind != 7 && l->kind != 9 && l->kind != 11)
            return false;
    return true;
}

}  // namespace

int nc_check_path_tools(AppState* app)
{
    for (LayerRec* l = app && app->current_list ? lyr_first(app->current_list) : nullptr; l; l = l->next) {
        ListHead* paths = lyr_nc_paths(l);
        for (auto* p = paths ? static_cast<NcPath*>(paths->first) : nullptr; p; p = p->next)
            if (p->kind != 9 && p->kind != 10 && (p->tool < 1 || p->tool > 99) && !ncta_only_derived(p))
                return 0;
    }
    return 1;
}
