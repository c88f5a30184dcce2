// The NC tool and tool-table macro commands: each finds its table or tool by
// number and reference, applies a setter and marks the design modified only
// when something changed.
#include "aperture/aperture.h"
#include "frame/frame.h"
#include "nc/nc.h"
#include "nc/nc_records.h"

namespace {

// Macro commands that edit NC tools and tool tables, addressed by table number and tool reference
// instead of by pointer. Most look the record up, pass it with the new value to one setter, and
// hand the setter's result to the helper below. The tool setters accept a null tool and return 0,
// so a wrong table or reference ends as "nothing changed" without a check here. A nonzero result
// marks the design modified and goes back to the macro.
int nccmd_done(AppState* app, int changed)
{
    if (changed)
        app_mark_modified(app);
    return changed;
}

NcToolTable* nccmd_table(AppState* app, int number)
{
    return nc_tbl_find(nc_tbl_list(app), number);
}
NcTool* nccmd_tool(AppState* app, int table, int reference)
{
    return nc_tool_lookup(nc_tbl_list(app), table, reference);
}

} // namespace

// v becomes the tool number, not the reference, so the tool is still found under r afterwards.
int mc_nc_set_tool_id(AppState* app, int t, int r, int v)
{
    return nccmd_done(app, nc_tool_set_number(nccmd_tool(app, t, r), v));
}
int mc_nc_set_tool_type(AppState* app, int t, int r, int v)
{
    return nccmd_done(app, nc_tool_set_type(nccmd_tool(app, t, r), v));
}
int mc_nc_set_tool_size(AppState* app, int t, int r, int v)
{
    return nccmd_done(app, nc_tool_set_size(nccmd_tool(app, t, r), v));
}
// marks the design modified itself
int mc_nc_set_tool_plate(AppState* app, int t, int r, int v)
{
    // Needs the table as well as the tool, because a plating change can also switch the kind of
    // drill paths on layers using that table.
    return nc_tool_set_plating(app, t, r, v);
}
int mc_nc_set_tool_infeed(AppState* app, int t, int r, int v)
{
    return nccmd_done(app, nc_tool_set_infeed(nccmd_tool(app, t, r), v));
}
int mc_nc_set_tool_outfeed(AppState* app, int t, int r, int v)
{
    return nccmd_done(app, nc_tool_set_outfeed(nccmd_tool(app, t, r), v));
}
int mc_nc_set_tool_feedrate(AppState* app, int t, int r, int v)
{
    return nccmd_done(app, nc_tool_set_feed_rate(nccmd_tool(app, t, r), v));
}
int mc_nc_set_tool_rpms(AppState* app, int t, int r, int v)
{
    return nccmd_done(app, nc_tool_set_rpms(nccmd_tool(app, t, r), v));
}
int mc_nc_set_tool_maxhits(AppState* app, int t, int r, int v)
{
    return nccmd_done(app, nc_tool_set_max_hits(nccmd_tool(app, t, r), v));
}
// v is the reference of another tool in the same table; 0 means no link.
int mc_nc_set_tool_linktool(AppState* app, int t, int r, int v)
{
    return nccmd_done(app, nc_tool_set_link_tool(nccmd_tool(app, t, r), v));
}
int mc_nc_set_tool_exportorder(AppState* app, int t, int r, int v)
{
    return nccmd_done(app, nc_tool_set_export_order(nccmd_tool(app, t, r), v));
}
int mc_nc_set_tool_display_color(AppState* app, int t, int r, int v)
{
    return nccmd_done(app, nc_tool_set_colour(nccmd_tool(app, t, r), v));
}
// While the tool's use_size is on, v is ignored and the display size stays tied to the tool size.
int mc_nc_set_tool_display_size(AppState* app, int t, int r, int v)
{
    return nccmd_done(app, nc_tool_set_display_size(nccmd_tool(app, t, r), v));
}
int mc_nc_set_tool_shape(AppState* app, int t, int r, int v)
{
    return nccmd_done(app, nc_tool_set_shape(nccmd_tool(app, t, r), v));
}
int mc_nc_set_tool_usesize(AppState* app, int t, int r, int v)
{
    return nccmd_done(app, nc_tool_set_use_size(nccmd_tool(app, t, r), v));
}

int mc_nc_set_tool_cap(AppState* app, int t, int r, const char* name)
{
    // A null or empty name gives a null CAP, which removes the one the tool has.
    CapRec* cap = name && *name ? cap_find(cap_library(app, 0), name) : nullptr;
    return nccmd_done(app, nc_tool_set_cap(nccmd_tool(app, t, r), cap));
}

int mc_nc_add_tool(AppState* app, int t, int r)
{
    // The result is no change flag: it is 1 for a tool that already existed as well as for a new
    // one.
    return nc_tool_find_or_add_ref(app, t, r);
}
int mc_nc_delete_tool(AppState* app, int t, int r)
{
    return nccmd_done(app, nc_tool_delete_by_ref(app, t, r));
}

int mc_nc_delete_table(AppState* app, int t)
{
    NcToolTable* table = nccmd_table(app, t);
    return nccmd_done(app, nc_tbl_delete(app, nc_tbl_list(app), &table));
}

int mc_nc_set_table_type(AppState* app, int t, int kind)
{
    return nccmd_done(app, nc_tbl_set_kind(nccmd_table(app, t), kind));
}
int mc_nc_set_table_name(AppState* app, int t, const char* name)
{
    return nccmd_done(app, nc_tbl_set_name(nccmd_table(app, t), name));
}
int mc_nc_set_comp_val(AppState* app, int t, int index, int value)
{
    return nccmd_done(app, nc_tbl_set_comp_value(nccmd_table(app, t), index, value));
}
int mc_nc_use_compensation_tbl(AppState* app, int t, int flag)
{
    return nccmd_done(app, nc_tbl_set_use_comp(nccmd_table(app, t), flag));
}
