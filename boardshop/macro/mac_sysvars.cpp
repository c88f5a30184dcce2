// The macro language's system variables: one table of read-only names whose
// values are read from the running program at the moment a macro asks.
// Lengths and coordinates are reported in the user's current unit.
#include <cmath>
#include <cstring>
#include <ctime>

#include "aperture/aperture.h"
#include "aperture/apt_params.h"
#include "checks/checks.h"
#include "display/display.h"
#include "display/text/font.h"
#include "edit/edit.h"
#include "fabrules/fabrules.h"
#include "frame/frame.h"
#include "macro/macro.h"
#include "model/model.h"
#include "nc/nc.h"
#include "nced/nced.h"
#include "testfix/testfix.h"
#include "tools/tools.h"

namespace {

using SvValue = SysVarValue;

// Far larger than a real coordinate needs to be, yet small enough that the distance between the
// two bounds, 1,430,000,000, still fits in a signed 32-bit integer.
constexpr std::int32_t kSvBig = 715000000;  // the empty box's bound

// The result is built in the caller's buffer and the same pointer is returned, so a query can end
// with one return statement. A long wider than 32 bits is cut to its low 32 bits. Clearing the
// whole value first keeps bytes of an earlier, longer result from showing through.
SvValue* sv_int(SvValue* v, long n)
{
    std::memset(v, 0, sizeof *v);
    std::int32_t w = std::int32_t(n);
    std::memcpy(v->words, &w, sizeof w);
    return v;
}

// Stores the raw bytes of the double in the same storage that integers and text use. Nothing in
// the value says which kind it holds, so the reader has to go by the type given in the variable's
// table row.
SvValue* sv_real(SvValue* v, double d)
{
    std::memset(v, 0, sizeof *v);
    std::memcpy(v->words, &d, sizeof d);
    return v;
}

// Text sits inline in the value, so it is cut to one byte less than the value's size. A null
// pointer gives empty text, which lets callers pass on a name without testing it first.
SvValue* sv_text(SvValue* v, const char* text)
{
    std::memset(v, 0, sizeof *v);
    if (text) {
        std::size_t n = std::strlen(text);
        if (n > sizeof *v - 1)
            n = sizeof *v - 1;
        // No terminator is copied. The memset above has already zeroed the byte after the text,
        // and the limit on n guarantees that such a byte exists.
        std::memcpy(v->words, text, n);
    }
    return v;
}

// Without an application or settings the unit falls back to 0, so the length helpers can still
// convert.
int sv_unit(AppState* app)
{
    return app && app->settings ? app->settings->unit_system : 0;
}

// Common exit for every length and coordinate. Callers pass database units and must not convert
// beforehand, or the value would be scaled twice. A 32-bit coordinate fits exactly in the double
// parameter.
SvValue* sv_len(SvValue* v, AppState* app, double db)
{
    return sv_real(v, unit_from_db_f(db, sv_unit(app)));
}

// Besides being compared with kEditorSymbol, this number indexes the per-editor views and snap
// flags further down.
int sv_editor(AppState* app)
{
    return app ? app->current_editor : 0;
}

bool sv_symbol_editor(AppState* app)
{
    return sv_editor(app) == kEditorSymbol;
}

ListHead* sv_layers(AppState* app)
{
    return app ? app->current_list : nullptr;
}

LayerRec* sv_layer(AppState* app)
{
    return app ? lyr_current_id(app) : nullptr;
}

// A negative index means there is no aperture, and macros see that as D-code 0. Layer variables
// differ here, using -1 for "none".
int sv_dcode(int index)
{
    return index < 0 ? 0 : apt_dcode_of_index(index);
}

int sv_current_aperture(AppState* app)
{
    return app ? apt_current_dcode(app) : -1;
}

// The test on index also protects the use of app: a null app makes sv_current_aperture return -1,
// so app->apertures is reached only with a real app. Keep the index test first in the condition.
Aperture* sv_aperture(AppState* app)
{
    int index = sv_current_aperture(app);
    return index >= 0 && app->apertures ? apt_table_get(app->apertures, index) : nullptr;
}

// ---- time and program ----------------------------------------------------------

SvValue* sv_time(SvValue* v, AppState*)
{
    std::time_t now = std::time(nullptr);
    char text[32] = "";
    // ctime can return null for a time it cannot express, in which case the text stays empty. Its
    // result also lives in a buffer shared with later calls, hence the copy.
    if (const char* t = std::ctime(&now))
        str_copy_n(text, t, sizeof text);
    // ctime ends its text with a newline, which would otherwise end up inside the macro's string.
    if (char* nl = std::strchr(text, '\n'))
        *nl = '\0';
    return sv_text(v, text);
}

SvValue* sv_ctime(SvValue* v, AppState*)
{
    return sv_int(v, long(std::time(nullptr)));
}

// Milliseconds, so that clocks_per_sec! holds.
SvValue* sv_clocks(SvValue* v, AppState*)
{
    // clock counts processor time used by the program, not elapsed time. Working in double keeps
    // the multiplication by 1000 from overflowing: with 1,000,000 ticks per second, 2,500,000
    // ticks become 2500.
    return sv_int(v, long(double(std::clock()) * 1000.0 / double(CLOCKS_PER_SEC)));
}

SvValue* sv_product(SvValue* v, AppState* app)
{
    char title[kPathSize];
    // Terminated up front so that a missing application yields empty text and not whatever the
    // buffer held.
    title[0] = '\0';
    if (app)
        ui_title_editor_name(app, title);
    return sv_text(v, title);
}

}  // namespace

// Picks the major.minor number out of a longer text. It finds the first dot, steps back over the
// digits before it and lets strtod read from there. "V10.5.2 beta" gives 10.5, because strtod
// stops at the second dot. Null text, text without a dot and a first dot with no digit before it
// all give 0.
double sysvar_version_number(const char* text)
{
    const char* dot = text ? std::strchr(text, '.') : nullptr;
    if (!dot)
        return 0.0;
    const char* start = dot;
    while (start > text && start[-1] >= '0' && start[-1] <= '9')
        --start;
    if (start == dot)
        return 0.0;
    return std::strtod(start, nullptr);
}

namespace {

SvValue* sv_version(SvValue* v, AppState* app)
{
    return sv_real(v, sysvar_version_number(app && app->settings ? app->settings->version_text : ""));
}

SvValue* sv_exepath(SvValue* v, AppState*)
{
    // One byte longer than the copy limit, which leaves room for the slash that may be added
    // below.
    char path[kPathSize + 1];
    str_copy_n(path, path_program_dir(), kPathSize);
    std::size_t n = std::strlen(path);
    // Macros can append a file name directly, since the path is made to end in exactly one added
    // slash when it lacks one. Testing n first keeps path[n - 1] from reading before the buffer
    // when the directory is empty.
    if (n == 0 || path[n - 1] != '/') {
        path[n] = '/';
        path[n + 1] = '\0';
    }
    return sv_text(v, path);
}

// Counts how often the resolution can be divided by ten, which gives the number of decimals it
// supports. 1000 goes through 100 and 10 to 1 and gives 3; 2500 also gives 3, as the remainder is
// dropped. A resolution below 10, including the fallback of 1, gives 0.
SvValue* sv_precision(SvValue* v, AppState* app)
{
    int resolution = app && app->settings ? app->settings->resolution : 1;
    int decimals = 0;
    for (int r = resolution; r >= 10; r /= 10)
        ++decimals;
    return sv_int(v, decimals);
}

// ---- extents ---------------------------------------------------------------------

Box sv_empty_box()
{
    // A macro that asks for the extents of nothing sees these bounds converted to its unit, so an
    // enormous value is the sign of an empty box.
    return Box{kSvBig, -kSvBig, -kSvBig, kSvBig};
}

// Which box: 0 data, 1 visible, 2 visible with text shapes, 3 border, 4 film,
// 5 view window.
Box sv_box(AppState* app, int which)
{
    // Starting from the empty box means that each case which finds nothing, or does not apply, can
    // simply leave it alone.
    Box box = sv_empty_box();
    if (!app)
        return box;
    switch (which) {
    case 0:
        // Kinds 0 and 1 stay empty in the symbol editor. Kind 2 makes the same call as kind 1 but
        // without this test, so it is the one that reports extents there.
        if (!sv_symbol_editor(app))
            sel_all_extents(app, &box);
        break;
    case 1:
        if (!sv_symbol_editor(app))
            sel_displayed_extents(app, &box);
        break;
    case 2:
        sel_displayed_extents(app, &box);
        break;
    case 3:
        // A missing outline leaves the box empty. If measuring the outline fails, the box is set
        // back to empty because the call was given its address and may have changed part of it.
        if (ListHead* outline = dsn_border_outline(app))
            if (!geo_vertex_list_extents(outline, &box))
                box = sv_empty_box();
        break;
    case 4:
        // The film and view boxes are copied element by element, so the stored arrays must use the
        // same order as the members of Box. Both cases need settings or session to be present;
        // only app has been checked above.
        box = Box{app->settings->film_box[0], app->settings->film_box[1], app->settings->film_box[2],
                  app->settings->film_box[3]};
        break;
    default:
        box = Box{app->session->view_box[0], app->session->view_box[1], app->session->view_box[2],
                  app->session->view_box[3]};
        break;
    }
    return box;
}

// Side: 0 min x, 1 max x, 2 min y, 3 max y.
template <int Which, int Side>
SvValue* sv_extent(SvValue* v, AppState* app)
{
    // Each variable works out the whole box again and keeps one side. Reading all four sides
    // therefore runs the query four times, and a change to the data in between can give sides that
    // do not belong together.
    Box b = sv_box(app, Which);
    const std::int32_t value[4] = {b.minx, b.maxx, b.miny, b.maxy};
    return sv_len(v, app, value[Side]);
}

template <int Axis>
SvValue* sv_view_center(SvValue* v, AppState* app)
{
    // The mask keeps the index within 0 to 7 whatever the editor number is.
    const EditorView& view = app->session->views[sv_editor(app) & 7];
    return sv_len(v, app, Axis == 0 ? view.cx : view.cy);
}

// Reports the cursor as it stands, without object snap; sv_coord is the variant that applies it.
template <int Axis>
SvValue* sv_mouse(SvValue* v, AppState* app)
{
    return sv_len(v, app, Axis == 0 ? app->session->cursor_x : app->session->cursor_y);
}

// Gives the position after object snap. The search runs only if snapping is on for the current
// editor, and when it finds nothing the plain cursor position is used. The x and y variables each
// repeat the search, so they describe one point only while the cursor and the data stay the same.
template <int Axis>
SvValue* sv_coord(SvValue* v, AppState* app)
{
    std::int32_t x = app->session->cursor_x, y = app->session->cursor_y;
    DbPoint snapped{};
    if (app->settings->object_snap[sv_editor(app) & 7] && snap_object_point(app, x, y, &snapped)) {
        x = snapped.x;
        // Both coordinates are replaced together, so a result is never half snapped.
        y = snapped.y;
    }
    return sv_len(v, app, Axis == 0 ? x : y);
}

template <int Axis>
SvValue* sv_marker(SvValue* v, AppState* app)
{
    DbPoint p{};
    // With no marker set the position is 0,0, which a macro cannot tell from a marker placed at
    // the origin.
    if (!marker_current(app, &p))
        p = DbPoint{0, 0};
    return sv_len(v, app, Axis == 0 ? p.x : p.y);
}

// ---- design, layers and nets -------------------------------------------------------

SvValue* sv_layername(SvValue* v, AppState* app)
{
    LayerRec* layer = sv_layer(app);
    return sv_text(v, layer ? lyr_name(layer) : "");
}

SvValue* sv_layerblank(SvValue* v, AppState* app)
{
    LayerRec* layer = sv_layer(app);
    // A missing layer counts as blank, so the answer is 1 both for an empty layer and for no layer
    // at all.
    return sv_int(v, !layer || lyr_is_empty_in_editor(app, layer) ? 1 : 0);
}

SvValue* sv_blanklayer(SvValue* v, AppState* app)
{
    LayerRec* layer = lyr_find_free_or_new_ex(app, sv_layers(app), 2, nullptr, 0);
    return sv_int(v, layer ? lyr_number(layer) : -1);
}

// Looks at every layer because the highest number need not belong to the last one in the list:
// layers 3, 8, 5 give 8. Starting at -1 makes that the answer for an empty list.
SvValue* sv_highestlayer(SvValue* v, AppState* app)
{
    int highest = -1;
    for (LayerRec* l = lyr_first(sv_layers(app)); l; l = lyr_next(l))
        if (lyr_number(l) > highest)
            highest = lyr_number(l);
    return sv_int(v, highest);
}

SvValue* sv_firstlayer(SvValue* v, AppState* app)
{
    LayerRec* layer = lyr_first(sv_layers(app));
    return sv_int(v, layer ? lyr_number(layer) : -1);
}

// The neighbour is taken by position in the list, not by number. In a list holding 3, 8, 5 the
// layer after 8 is 5. At either end, or with no current layer, the result is -1, which lets a
// macro loop detect the end.
template <int Direction>
SvValue* sv_neighbour_layer(SvValue* v, AppState* app)
{
    LayerRec* layer = sv_layer(app);
    LayerRec* other = layer ? (Direction > 0 ? lyr_next(layer) : lyr_prev(layer)) : nullptr;
    return sv_int(v, other ? lyr_number(other) : -1);
}

// The count is not stored, so each read walks the complete net list. The nets! variable only tests
// for a first net and is the cheaper question.
long sv_net_count(AppState* app)
{
    long n = 0;
    for (NetRec* net = net_first(app); net; net = net_next(net))
        ++n;
    return n;
}

Padstack* sv_padstack(AppState* app)
{
    return app && app->session ? app->session->current_padstack : nullptr;
}

// Searches downward from slot 9999, so the first defined padstack met is the highest. The slot
// index is reported. The result 0 can mean slot 0 as well as no defined padstack or no table.
SvValue* sv_highestpstk(SvValue* v, AppState* app)
{
    PadstackTable* table = app ? app->padstack_tables[0] : nullptr;
    if (table)
        for (int i = 9999; i >= 0; --i) {
            Padstack* p = pst_nth(table, i);
            if (p && !pst_is_undefined(p))
                return sv_int(v, i);
        }
    return sv_int(v, 0);
}

// A padstack may use a different aperture on each layer, so the size depends on the current layer
// as well as on the current padstack. If any link from padstack to layer to aperture is missing,
// the size is 0.
template <int Axis>
SvValue* sv_padstack_size(SvValue* v, AppState* app)
{
    Padstack* p = sv_padstack(app);
    LayerRec* layer = sv_layer(app);
    // A null app gives a null padstack, so this return also covers the use of app below.
    if (!p || !layer || sv_symbol_editor(app))
        return sv_real(v, 0.0);
    int index = pst_dcode_of_layer(p, layer);
    Aperture* a = index >= 0 && app->apertures ? apt_table_get(app->apertures, index) : nullptr;
    if (!a)
        return sv_real(v, 0.0);
    return sv_len(v, app, Axis == 0 ? apt_size_x(a) : apt_size_y(a));
}

// ---- apertures -----------------------------------------------------------------------

SvValue* sv_highestdcode(SvValue* v, AppState* app)
{
    // The last table index does not always carry the highest D-code, so the answer is found in two
    // steps: take the code of the last entry, then see whether one of the out-of-order codes beats
    // it. An empty table gives 0.
    ApertureTable* table = app ? app->apertures : nullptr;
    int last = apt_table_last(table);
    if (last < 0)
        return sv_int(v, 0);
    int dcode = apt_dcode_of_index(last);
    if (dcode < 70) {
        // D70 to D73 sit at indexes 10, 11, 22 and 23, below the last one.
        static const int kHighIndex[4] = {23, 22, 11, 10};
        // Indexes run from D73 down to D70, so the first usable one is the highest. Say the last
        // index is 15 and its code is below 70: 23 and 22 are skipped as too high, and if entry 11
        // is defined the answer is 71. If none qualifies, the code of the last entry stands.
        for (int index : kHighIndex)
            if (index <= last && apt_table_get(table, index) && !apt_table_entry_undefined(table, index))
                return sv_int(v, apt_dcode_of_index(index));
    }
    return sv_int(v, dcode);
}

SvValue* sv_dcodeshape(SvValue* v, AppState* app)
{
    Aperture* a = sv_aperture(app);
    int type = a ? apt_type(a) : 0;
    // Type 29 is reported as 0, the same value a macro gets when there is no current aperture.
    return sv_int(v, type == 29 ? 0 : type);
}

// For types 5 and 7 the second aperture parameter is reported in place of the computed y size. If
// the parameters cannot be read, or there are fewer than two, the y size is used after all. The
// dcodeheight! variable goes through sv_dcode_size and skips this special case, so the two can
// differ for one aperture.
SvValue* sv_dcodesizey(SvValue* v, AppState* app)
{
    Aperture* a = sv_aperture(app);
    if (!a)
        return sv_real(v, 0.0);
    int type = apt_type(a);
    if (type == 5 || type == 7) {
        ApertureParams params{};
        if (apt_get_params(a, &params) && params.count >= 2)
            return sv_len(v, app, params.values[1]);
    }
    return sv_len(v, app, apt_size_y(a));
}

// Fields 0 and 1 report the aperture's size and 2 and 3 its extents. No aperture gives 0 for all
// four.
template <int Field>
SvValue* sv_dcode_size(SvValue* v, AppState* app)
{
    Aperture* a = sv_aperture(app);
    if (!a)
        return sv_real(v, 0.0);
    switch (Field) {
    case 0: return sv_len(v, app, apt_size_x(a));
    case 1: return sv_len(v, app, apt_size_y(a));
    case 2: return sv_len(v, app, apt_extent_width(a));
    default: return sv_len(v, app, apt_extent_height(a));
    }
}

SvValue* sv_dcodename(SvValue* v, AppState* app)
{
    int index = sv_current_aperture(app);
    // The name belongs to the table entry, so it is looked up by index and does not need an
    // aperture as sv_aperture would return it.
    CapRec* cap = index >= 0 && app->apertures ? apt_table_entry_cap(app->apertures, index) : nullptr;
    return sv_text(v, cap ? cap_name(cap) : "");
}

SvValue* sv_dcodedescript(SvValue* v, AppState* app)
{
    Aperture* a = sv_aperture(app);
    char text[512] = "";
    // An aperture can only come from a real app, so this test also covers the use of app in the
    // call; settings must be present.
    if (a)
        apt_describe(a, text, sv_unit(app), app->settings->resolution);
    return sv_text(v, text);
}

// What: 0 flashes, 1 draws on all layers; 2 flashes, 3 drawn items of the
// shape type on the current layer; 4 any flash, 5 any draw on the current layer.
template <int What>
SvValue* sv_aperture_uses(SvValue* v, AppState* app)
{
    int index = sv_current_aperture(app);
    // Usage is not counted in the symbol editor, where all six variables report 0.
    if (!app || sv_symbol_editor(app) || index < 0)
        return sv_int(v, 0);
    LayerRec* layer = sv_layer(app);
    long n = 0;
    switch (What) {
    // The null layer asks for all layers, and the last argument selects flashes (0) or draws (1).
    case 0: n = walk_aperture_uses(app, nullptr, index, 0); break;
    case 1: n = walk_aperture_uses(app, nullptr, index, 1); break;
    case 2: n = layer ? walk_aperture_type_uses(app, layer, index, 0) : 0; break;
    case 3: n = layer ? walk_aperture_type_uses(app, layer, index, 1) : 0; break;
    // The last two cases reduce the count to a yes or no, so 37 flashes on the current layer are
    // reported as 1. No current layer gives 0.
    case 4: n = layer && walk_aperture_uses(app, layer, index, 0) > 0 ? 1 : 0; break;
    default: n = layer && walk_aperture_uses(app, layer, index, 1) > 0 ? 1 : 0; break;
    }
    return sv_int(v, n);
}

// ---- checks and analysis ------------------------------------------------------------------

template <int List>
SvValue* sv_err_list(SvValue* v, AppState*)
{
    // The list numbers are bound to names in the table below and do not follow the order of its
    // rows: slivers use list 1, acid traps list 0 and pin holes list 10.
    return sv_int(v, err_count_all_records(List));
}

// Counters are numbered from 0 while the macro names start at 1, so histo1! reads counter 0 and
// histo4! reads counter 3.
template <int Index>
SvValue* sv_histo(SvValue* v, AppState*)
{
    return sv_int(v, drc_histogram_counter(Index));
}

// Field: 0 valid, 1 D-code, 2 x1, 3 y1, 4 x2, 5 y2, 6 size, 7 layer,
// 8 net name, 9 tool reference.
template <int Measure, int Field>
SvValue* sv_analysis(SvValue* v, AppState* app)
{
    // The initial record stands for "no result". Its aperture of -1 becomes D-code 0, its null
    // layer becomes -1, its null net becomes empty text, and positions and size are 0. Since 0 is
    // also a real coordinate, a macro should look at the matching valid variable first.
    AnalysisResult r{0, -1, 0, 0, 0, 0, 0, nullptr, nullptr, 0};
    // The call receives the record's address, so after a failure it is reset in case some members
    // were already written.
    if (!analysis_result(Measure, &r))
        r = AnalysisResult{0, -1, 0, 0, 0, 0, 0, nullptr, nullptr, 0};
    switch (Field) {
    case 0: return sv_int(v, r.valid);
    case 1: return sv_int(v, sv_dcode(r.aperture));
    case 2: return sv_len(v, app, r.x1);
    case 3: return sv_len(v, app, r.y1);
    case 4: return sv_len(v, app, r.x2);
    case 5: return sv_len(v, app, r.y2);
    case 6: return sv_len(v, app, r.size);
    case 7: return sv_int(v, r.layer ? lyr_number(r.layer) : -1);
    case 8: return sv_text(v, r.net ? net_get_name(r.net) : "");
    default: return sv_int(v, r.tool_ref);
    }
}

// ---- NC tools ----------------------------------------------------------------------------

int sv_tool_table_no(AppState* app, int query)
{
    // The query flag chooses where the table number comes from: the value set for database
    // queries, or the table current in the NC editor. In the table below, the rows named dbq_ pass
    // 1. sv_tool_ref makes the same choice for the reference, and the two must be used with the
    // same flag or a reference would be looked up in the wrong table.
    return query ? sysvar_tool_table() : nced_current_table(app);
}

int sv_tool_ref(AppState* app, int query)
{
    return query ? sysvar_tool_ref() : nced_current_tool_ref(app);
}

NcToolTable* sv_tool_table(AppState* app, int query)
{
    return nc_tbl_find(nc_tbl_list(app), sv_tool_table_no(app, query));
}

// The table is resolved first and the reference is then looked up within it; if either is missing
// the result is null.
NcTool* sv_tool(AppState* app, int query)
{
    NcToolTable* table = sv_tool_table(app, query);
    return table ? nc_tool_find(table, sv_tool_ref(app, query)) : nullptr;
}

// Field: 0 number, 1 size, 2 type, 3 in-feed, 4 out-feed, 5 feed rate,
// 6 rpm, 7 link, 8 export order, 9 shape, 10 use-size, 11 display size,
// 12 CAP name, 13 legend D-code, 14 used, 15 table, 16 reference, 17 highest reference.
template <int Query, int Field>
SvValue* sv_nc_tool(SvValue* v, AppState* app)
{
    // Fields 15, 16, 17 and 14 are answered before any tool is looked up, because they need only
    // the table number and reference. A macro can thus read the current reference even when no
    // tool is defined under it.
    if (Field == 15)
        return sv_int(v, sv_tool_table_no(app, Query));
    if (Field == 16)
        return sv_int(v, sv_tool_ref(app, Query));
    if (Field == 17)
        return sv_int(v, nc_highest_tool_ref(sv_tool_table(app, Query)));
    if (Field == 14)
        return sv_int(v, nc_tool_is_used(app, sv_tool_table_no(app, Query), sv_tool_ref(app, Query)) ? 1 : 0);
    NcTool* tool = sv_tool(app, Query);
    // Shape and use-size default to 1 rather than 0, so the cleared record needs both set by hand.
    // This is repeated after a failed read, since the call may have changed the record.
    NcToolFields f{};
    f.shape = 1;
    f.use_size = 1;
    if (!tool || !nc_tool_fields(tool, &f)) {
        f = NcToolFields{};
        f.shape = 1;
        f.use_size = 1;
    }
    switch (Field) {
    case 0: return sv_int(v, f.number);
    case 1: return sv_len(v, app, f.size);
    case 2: return sv_int(v, f.type);
    // Feeds are speeds, not lengths, so they go through their own conversion instead of sv_len.
    // Without a tool there is nothing to convert and 0 is returned.
    case 3: return sv_real(v, tool ? nc_feed_for_unit(app, f.in_feed) : 0.0);
    case 4: return sv_real(v, tool ? nc_feed_for_unit(app, f.out_feed) : 0.0);
    case 5: return sv_real(v, tool ? nc_feed_for_unit(app, f.feed_rate) : 0.0);
    case 6: return sv_int(v, f.rpm);
    case 7: return sv_int(v, f.link);
    case 8: return sv_int(v, f.export_order);
    case 9: return sv_int(v, f.shape);
    case 10: return sv_int(v, f.use_size);
    case 11: return sv_len(v, app, f.display_size);
    case 12: return sv_text(v, f.cap_name ? f.cap_name : "");
    default: return sv_int(v, tool ? sv_dcode(nc_tool_legend_symbol(app, tool)) : 0);
    }
}

// Kind 1 any, 2 mill, 3 drill; Used 1 used by NC data, 0 defined; Number 1
// reports the tool's number instead of its reference.
template <int Query, int Kind, int Used, int Number>
SvValue* sv_highest_tool(SvValue* v, AppState* app)
{
    NcToolTable* table = sv_tool_table(app, Query);
    int ref = table ? nc_highest_tool(app, table, Kind, Used) : 0;
    // The search goes by reference, and the number is then read from the tool it found. If
    // references 1, 2 and 3 carry numbers 10, 30 and 20, the Number variant reports 20, the number
    // of reference 3, and not 30.
    if (!Number)
        return sv_int(v, ref);
    NcToolFields f{};
    NcTool* tool = table ? nc_tool_find(table, ref) : nullptr;
    return sv_int(v, tool && nc_tool_fields(tool, &f) ? f.number : 0);
}

// ---- NC layers and drill hits -----------------------------------------------------------

SvValue* sv_drilllayer(SvValue* v, AppState* app)
{
    return sv_int(v, nc_first_layer_with_kind(app, 2));
}

SvValue* sv_drilllayer_unplated(SvValue* v, AppState* app)
{
    return sv_int(v, nc_first_layer_with_kind(app, 3));
}

// Tries kind 1, then 5, then 7, and goes on only while the result is negative. A layer of kind 1
// therefore wins over the others wherever it stands among the layers. If all three fail, the
// negative result of the last search is passed on.
SvValue* sv_milllayer(SvValue* v, AppState* app)
{
    int layer = nc_first_layer_with_kind(app, 1);
    if (layer < 0)
        layer = nc_first_layer_with_kind(app, 5);
    if (layer < 0)
        layer = nc_first_layer_with_kind(app, 7);
    return sv_int(v, layer);
}

// Query 1: every layer using the query table, query reference; 0: the
// current layer and the current tool reference.
template <int Query, int Filter>
SvValue* sv_drillcount(SvValue* v, AppState* app)
{
    // The null layer makes the count cover all layers. Filter is bound by the table rows: 0 counts
    // all hits, 1 plated and 2 unplated.
    if (Query)
        return sv_int(v, nc_hit_count(app, sysvar_tool_table(), nullptr, sysvar_tool_ref(), Filter));
    LayerRec* layer = sv_layer(app);
    return sv_int(v, layer ? nc_hit_count(app, nced_current_table(app), layer, nced_current_tool_ref(app), Filter)
                           : 0);
}

// Follows the same split as sv_drillcount between query values and current layer, but asks for the
// hit total and has no plating filter.
template <int Query>
SvValue* sv_drillhitcount(SvValue* v, AppState* app)
{
    if (Query)
        return sv_int(v, nc_hit_total(app, sysvar_tool_table(), nullptr, sysvar_tool_ref()));
    LayerRec* layer = sv_layer(app);
    return sv_int(v, layer ? nc_hit_total(app, nced_current_table(app), layer, nced_current_tool_ref(app)) : 0);
}

// Turns two internal codes into the single type number macros see. Path kinds 2 and 3 are decided
// by the location kind, so path kind 3 with location kind 9 gives 4. Path kinds 4, 6 and 8 give 3,
// 1 and 2 whatever the location kind is. Every other combination gives -1.
int sv_hit_type(const NcHit& hit)
{
    if (hit.path_kind == 2 || hit.path_kind == 3) {
        switch (hit.loc_kind) {
        case 1: return 0;
        case 7: return 5;
        case 9: return 4;
        case 11: return 6;
        default: return -1;
        }
    }
    if (hit.path_kind == 4)
        return 3;
    if (hit.path_kind == 6)
        return 1;
    if (hit.path_kind == 8)
        return 2;
    return -1;
}

// Field: 0 valid, 1 x, 2 y, 3 plated, 4 type, 5 layer.
template <int Query, int Field>
SvValue* sv_drillhit(SvValue* v, AppState* app)
{
    // Both variants take the hit number from the same query setting. Only the table, reference and
    // layer differ, so a macro stepping through hits changes that number and reads these variables
    // again.
    NcHit hit{};
    int found = 0;
    if (Query) {
        found = nc_hit_nth(app, sysvar_tool_table(), nullptr, sysvar_tool_ref(), sysvar_hit_number(), &hit);
    } else if (LayerRec* layer = sv_layer(app)) {
        found = nc_hit_nth(app, nced_current_table(app), layer, nced_current_tool_ref(app), sysvar_hit_number(),
                           &hit);
    }
    // Cleared again after a failed search, so no partly filled hit reaches the fields below.
    if (!found)
        hit = NcHit{};
    switch (Field) {
    case 0: return sv_int(v, found ? 1 : 0);
    case 1: return sv_len(v, app, found ? hit.x : 0);
    case 2: return sv_len(v, app, found ? hit.y : 0);
    // Only path kind 2 counts as plated. A result of 0 covers unplated hits and a missing hit
    // alike, so read the valid field to tell them apart.
    case 3: return sv_int(v, found && hit.path_kind == 2 ? 1 : 0);
    case 4: return sv_int(v, found ? sv_hit_type(hit) : -1);
    default: return sv_int(v, found && hit.layer ? lyr_number(hit.layer) : -1);
    }
}

// ---- composites ------------------------------------------------------------------------

const SysVarCompositeOps kSvDesignComposites = {
    comp_first, comp_next, comp_number, comp_background, comp_mirror, comp_name,
    comp_file_name, comp_layer_first, comp_layer_next, comp_layer_number, comp_layer_polarity,
};
// Not null at any time: it starts at the design's own functions, and the setter below replaces a
// null argument with them. That is why the queries call through it without a test.
const SysVarCompositeOps* g_sv_comp_ops = &kSvDesignComposites;
// The cursor keeps its position between macro reads and does not own the composite, which must
// stay alive while the cursor points to it.
Composite* g_sv_comp = nullptr;           // the composite cursor
CompositeLayer* g_sv_comp_layer = nullptr;  // the layer cursor

// Reading this variable moves the cursor, unlike most of the table. The name, background, mirror
// and layer variables then describe the composite it stopped at.
SvValue* sv_first_composite(SvValue* v, AppState* app)
{
    // The layer cursor belongs to the composite being left, so it is dropped before moving on.
    g_sv_comp_layer = nullptr;
    g_sv_comp = g_sv_comp_ops->first(app);
    return sv_int(v, g_sv_comp ? g_sv_comp_ops->number(g_sv_comp) : -1);
}

// With no cursor this starts at the first composite, so a loop may use it alone. After the last
// one it returns -1 and the cursor is empty, and another read starts over: composites 1 and 2 read
// as 1, 2, -1, 1.
SvValue* sv_next_composite(SvValue* v, AppState* app)
{
    g_sv_comp_layer = nullptr;
    g_sv_comp = g_sv_comp ? g_sv_comp_ops->next(g_sv_comp) : g_sv_comp_ops->first(app);
    return sv_int(v, g_sv_comp ? g_sv_comp_ops->number(g_sv_comp) : -1);
}

SvValue* sv_composite_background(SvValue* v, AppState*)
{
    return sv_int(v, g_sv_comp ? g_sv_comp_ops->background(g_sv_comp) : 0);
}

// Here -1 means no current composite, which keeps that case apart from 0 for "not mirrored".
SvValue* sv_composite_mirrored(SvValue* v, AppState*)
{
    return sv_int(v, g_sv_comp ? (g_sv_comp_ops->mirror(g_sv_comp) ? 1 : 0) : -1);
}

SvValue* sv_composite_name(SvValue* v, AppState*)
{
    return sv_text(v, g_sv_comp ? g_sv_comp_ops->name(g_sv_comp) : "");
}

SvValue* sv_composite_plot_name(SvValue* v, AppState*)
{
    return sv_text(v, g_sv_comp ? g_sv_comp_ops->plot_name(g_sv_comp) : "");
}

// Needs a composite chosen by one of the two variables above; without one the result is -1.
SvValue* sv_first_composite_layer(SvValue* v, AppState*)
{
    g_sv_comp_layer = g_sv_comp ? g_sv_comp_ops->layer_first(g_sv_comp) : nullptr;
    return sv_int(v, g_sv_comp_layer ? g_sv_comp_ops->layer_number(g_sv_comp_layer) : -1);
}

// Wraps like sv_next_composite: after the last layer comes -1, then the first layer again. It
// stays within the current composite and does not go on to the next one.
SvValue* sv_next_composite_layer(SvValue* v, AppState*)
{
    if (g_sv_comp_layer)
        g_sv_comp_layer = g_sv_comp_ops->layer_next(g_sv_comp_layer);
    else
        g_sv_comp_layer = g_sv_comp ? g_sv_comp_ops->layer_first(g_sv_comp) : nullptr;
    return sv_int(v, g_sv_comp_layer ? g_sv_comp_ops->layer_number(g_sv_comp_layer) : -1);
}

// Returns 0 when no layer has been selected, so the layer number from the first or next read
// should be tested against -1 beforehand.
SvValue* sv_composite_layer_polarity(SvValue* v, AppState*)
{
    return sv_int(v, g_sv_comp_layer ? g_sv_comp_ops->layer_polarity(g_sv_comp_layer) : 0);
}

// ---- text style ------------------------------------------------------------------------

const TextStyle& sv_style(AppState* app)
{
    return app->settings->text_style;
}

SvValue* sv_text_fontname(SvValue* v, AppState* app)
{
    const char* face = font_face_name_of(app->settings->text_style.font);
    return sv_text(v, face ? face : "");
}

}  // namespace

// Bits are tested in the order 1, 2, 4 and the first one set decides. Note that the results do not
// follow the bit order: bit 2 gives 3 and bit 4 gives 2. A value of 6 has both, and gives 3.
int sysvar_horizontal_justification(int bits)
{
    if (bits & 1)
        return 1;
    if (bits & 2)
        return 3;
    if (bits & 4)
        return 2;
    return 0;
}

// The highest bit wins here, in the order 32, 16, 8, 4. A value of 24 holds 16 and 8 and gives 2;
// 8 alone gives 4. With none of the four set the result is 0.
int sysvar_vertical_justification(int bits)
{
    if (bits & 32)
        return 1;
    if (bits & 16)
        return 2;
    if (bits & 8)
        return 4;
    if (bits & 4)
        return 3;
    return 0;
}

// Switches the composite variables to another set of functions, or back to the design's own when
// given null.
void sysvar_use_composite_ops(const SysVarCompositeOps* ops)
{
    g_sv_comp_ops = ops ? ops : &kSvDesignComposites;
    // Both cursors point to objects of the previous set and must not be handed to the new
    // functions. After a switch, macros start again at the first composite.
    g_sv_comp = nullptr;
    g_sv_comp_layer = nullptr;
}

// Rows: name, type (0 integer, 1 real, 2 text), query.
#define SV_I(name, expr) {name, 0, [](SvValue* v, AppState* app) -> SvValue* { (void)app; return sv_int(v, (expr)); }}
// A lambda without captures converts to a plain function pointer, which is what a row holds. The
// expression can therefore use only app, v and names visible at file level. The cast to void
// avoids an unused-parameter warning where the expression ignores app.
#define SV_R(name, expr) {name, 1, [](SvValue* v, AppState* app) -> SvValue* { (void)app; return sv_real(v, (expr)); }}
// The expression must be in database units, since sv_len converts it; use SV_R for angles, scales
// and other plain numbers.
#define SV_L(name, expr) {name, 1, [](SvValue* v, AppState* app) -> SvValue* { return sv_len(v, app, (expr)); }}
#define SV_S(name, expr) {name, 2, [](SvValue* v, AppState* app) -> SvValue* { (void)app; return sv_text(v, (expr)); }}
// A template with two arguments must be wrapped in parentheses, as in (sv_extent<0, 0>). Otherwise
// the preprocessor would split it at the comma and see one macro argument too many.
#define SV_F(name, type, fn) {name, type, fn}
// Neighbouring string literals are joined, so the prefix "min_trace" produces min_trace_dcode!,
// min_trace_loc_x! and so on. No valid row is produced; that one is written out separately, which
// lets the three min_pad_smt_ groups share min_pad_smt_valid!.
#define SV_AN_LOC(prefix, m)                                          \
    SV_F(prefix "_dcode!", 0, (sv_analysis<m, 1>)),                    \
    SV_F(prefix "_loc_x!", 1, (sv_analysis<m, 2>)),                    \
    SV_F(prefix "_loc_y!", 1, (sv_analysis<m, 3>)),                    \
    SV_F(prefix "_layer!", 0, (sv_analysis<m, 7>)),                    \
    SV_F(prefix "_netname!", 2, (sv_analysis<m, 8>))
// Used for measures between two places. It includes the valid and size rows and both end points,
// but no D-code or net name.
#define SV_AN_PAIR(prefix, m)                                         \
    SV_F(prefix "_valid!", 0, (sv_analysis<m, 0>)),                    \
    SV_F(prefix "_size!", 1, (sv_analysis<m, 6>)),                     \
    SV_F(prefix "_layer!", 0, (sv_analysis<m, 7>)),                    \
    SV_F(prefix "_loc1_x!", 1, (sv_analysis<m, 2>)),                   \
    SV_F(prefix "_loc1_y!", 1, (sv_analysis<m, 3>)),                   \
    SV_F(prefix "_loc2_x!", 1, (sv_analysis<m, 4>)),                   \
    SV_F(prefix "_loc2_y!", 1, (sv_analysis<m, 5>))
// Writes each tool variable twice, once for the current tool and once with the dbq_ prefix for the
// query tool, so the two sets stay in step.
#define SV_TOOL(name, type, field)                                    \
    SV_F(name "!", type, (sv_nc_tool<0, field>)),                      \
    SV_F("dbq_" name "!", type, (sv_nc_tool<1, field>))
#define SV_HIGH(name, kind, used, number)                             \
    SV_F(name "!", 0, (sv_highest_tool<0, kind, used, number>)),       \
    SV_F("dbq_" name "!", 0, (sv_highest_tool<1, kind, used, number>))

// Each row's type must match what its function stores: 0 with sv_int, 1 with sv_real or sv_len, 2
// with sv_text. Nothing checks this, and a wrong type would make the reader misread the bytes.
// Many rows use app and its settings directly, so queries need a running application. The row with
// a null name marks the end and must stay last.
const SysVarRow sysvar_table[] = {
    // time and program
    SV_F("time!", 2, sv_time),
    SV_F("ctime!", 0, sv_ctime),
    SV_F("clocks!", 0, sv_clocks),
    SV_I("clocks_per_sec!", 1000),
    SV_F("product!", 2, sv_product),
    SV_F("version!", 1, sv_version),
    SV_F("exepath!", 2, sv_exepath),
    SV_S("cr!", "\n"),
    SV_S("quote!", "\""),
    SV_I("units!", sv_unit(app)),
    SV_F("precision!", 0, sv_precision),
    SV_I("system_memory!", mem_system_bytes()),
    SV_I("data_memory!", mem_data_bytes()),
    SV_I("font_memory!", mem_font_bytes()),
    SV_I("button!", ui_last_button()),
    SV_I("queryfound!", cln_query_found(app) ? 1 : 0),
    // extents, view and positions
    SV_F("dbminx!", 1, (sv_extent<0, 0>)),
    SV_F("dbmaxx!", 1, (sv_extent<0, 1>)),
    SV_F("dbminy!", 1, (sv_extent<0, 2>)),
    SV_F("dbmaxy!", 1, (sv_extent<0, 3>)),
    SV_F("visminx!", 1, (sv_extent<1, 0>)),
    SV_F("vismaxx!", 1, (sv_extent<1, 1>)),
    SV_F("visminy!", 1, (sv_extent<1, 2>)),
    SV_F("vismaxy!", 1, (sv_extent<1, 3>)),
    SV_F("visminx_tshape!", 1, (sv_extent<2, 0>)),
    SV_F("vismaxx_tshape!", 1, (sv_extent<2, 1>)),
    SV_F("visminy_tshape!", 1, (sv_extent<2, 2>)),
    SV_F("vismaxy_tshape!", 1, (sv_extent<2, 3>)),
    SV_F("borderminx!", 1, (sv_extent<3, 0>)),
    SV_F("bordermaxx!", 1, (sv_extent<3, 1>)),
    SV_F("borderminy!", 1, (sv_extent<3, 2>)),
    SV_F("bordermaxy!", 1, (sv_extent<3, 3>)),
    SV_F("filmminx!", 1, (sv_extent<4, 0>)),
    SV_F("filmmaxx!", 1, (sv_extent<4, 1>)),
    SV_F("filmminy!", 1, (sv_extent<4, 2>)),
    SV_F("filmmaxy!", 1, (sv_extent<4, 3>)),
    SV_F("viewcenterx!", 1, sv_view_center<0>),
    SV_F("viewcentery!", 1, sv_view_center<1>),
    SV_F("viewminx!", 1, (sv_extent<5, 0>)),
    SV_F("viewmaxx!", 1, (sv_extent<5, 1>)),
    SV_F("viewminy!", 1, (sv_extent<5, 2>)),
    SV_F("viewmaxy!", 1, (sv_extent<5, 3>)),
    SV_F("mouseposx!", 1, sv_mouse<0>),
    SV_F("mouseposy!", 1, sv_mouse<1>),
    SV_F("coordx!", 1, sv_coord<0>),
    SV_F("coordy!", 1, sv_coord<1>),
    SV_F("markerX!", 1, sv_marker<0>),
    SV_F("markerY!", 1, sv_marker<1>),
    // design, layers and nets
    SV_S("dbname!", app->file_names[0]),
    SV_I("activelayer!", sv_layer(app) ? lyr_number(sv_layer(app)) : -1),
    SV_F("layername!", 2, sv_layername),
    SV_I("layertype!", lyr_type(sv_layer(app))),
    SV_F("layerblank!", 0, sv_layerblank),
    SV_I("layermirrorstate!", sv_symbol_editor(app) ? 0 : lyr_mirror_flag(sv_layer(app))),
    SV_I("layerimagepolarity!", sv_symbol_editor(app) ? 0 : lyr_negative_flag(sv_layer(app))),
    SV_F("blanklayer!", 0, sv_blanklayer),
    SV_I("borderlayer!", lyr_border_layer(app, 6, 0)),
    SV_F("highestlayer!", 0, sv_highestlayer),
    SV_I("numlayers!", lyr_count(sv_layers(app))),
    SV_F("firstlayer!", 0, sv_firstlayer),
    SV_F("nextlayer!", 0, sv_neighbour_layer<1>),
    SV_F("previouslayer!", 0, sv_neighbour_layer<-1>),
    SV_I("nets!", net_first(app) ? 1 : 0),
    SV_I("numnets!", sv_net_count(app)),
    SV_I("padstacks!", dsn_via_list(app) && dsn_via_list(app)->first ? 1 : 0),
    SV_F("highestpstk!", 0, sv_highestpstk),
    SV_I("activepadstack!", sv_padstack(app) ? pst_number(sv_padstack(app)) : 0),
    SV_I("drilltool!", sv_padstack(app) ? pst_drill_tool(sv_padstack(app)) : 0),
    SV_F("padstacksizex!", 1, sv_padstack_size<0>),
    SV_F("padstacksizey!", 1, sv_padstack_size<1>),
    // apertures
    SV_I("activedcode!", sv_dcode(sv_current_aperture(app))),
    SV_I("blankdcode!", sv_dcode(apt_table_first_undefined(app->apertures))),
    SV_F("highestdcode!", 0, sv_highestdcode),
    SV_F("dcodeshape!", 0, sv_dcodeshape),
    SV_F("dcodesizex!", 1, sv_dcode_size<0>),
    SV_F("dcodewidth!", 1, sv_dcode_size<0>),
    SV_F("dcodesizey!", 1, sv_dcodesizey),
    SV_F("dcodeheight!", 1, sv_dcode_size<1>),
    SV_F("dcodeextentsx!", 1, sv_dcode_size<2>),
    SV_F("dcodeextentsy!", 1, sv_dcode_size<3>),
    SV_F("dcodename!", 2, sv_dcodename),
    SV_F("dcodedescript!", 2, sv_dcodedescript),
    SV_F("numflashes!", 0, sv_aperture_uses<0>),
    SV_F("numdraws!", 0, sv_aperture_uses<1>),
    SV_F("numdcodetypef!", 0, sv_aperture_uses<2>),
    SV_F("numdcodetyped!", 0, sv_aperture_uses<3>),
    SV_F("active_dcode_flashed!", 0, sv_aperture_uses<4>),
    SV_F("active_dcode_drawn!", 0, sv_aperture_uses<5>),
    // check results
    SV_F("number_slivers!", 0, sv_err_list<1>),
    SV_F("number_acid_traps!", 0, sv_err_list<0>),
    SV_F("number_pin_holes!", 0, sv_err_list<10>),
    SV_F("number_solder_bridges!", 0, sv_err_list<2>),
    SV_F("number_layer_compares!", 0, sv_err_list<3>),
    SV_F("number_starved_thermals!", 0, sv_err_list<4>),
    SV_F("number_mill_errors!", 0, sv_err_list<6>),
    SV_F("number_drill_errors!", 0, sv_err_list<5>),
    SV_F("number_Part2Part_errors!", 0, sv_err_list<9>),
    SV_F("number_SilkScreen_errors!", 0, sv_err_list<7>),
    SV_F("number_ElecSolder_errors!", 0, sv_err_list<8>),
    SV_I("number_drc_errors!", drc_violation_count(app, 0)),
    SV_I("drc_CurrentPassId!", drc_current_pass_id(app)),
    SV_F("histo1!", 0, sv_histo<0>),
    SV_F("histo2!", 0, sv_histo<1>),
    SV_F("histo3!", 0, sv_histo<2>),
    SV_F("histo4!", 0, sv_histo<3>),
    SV_I("comparelayersame!", lcmp_result_flag()),
    SV_I("number_negplanethermconflicts!", net_negplane_conflicts()),
    SV_R("copperarea!", copper_area_last()),
    // data analysis
    SV_F("min_trace_valid!", 0, (sv_analysis<kAnalysisMinTrace, 0>)),
    SV_AN_LOC("min_trace", kAnalysisMinTrace),
    SV_F("min_line_valid!", 0, (sv_analysis<kAnalysisMinLine, 0>)),
    SV_F("min_line_dcode!", 0, (sv_analysis<kAnalysisMinLine, 1>)),
    SV_F("min_line_loc_x!", 1, (sv_analysis<kAnalysisMinLine, 2>)),
    SV_F("min_line_loc_y!", 1, (sv_analysis<kAnalysisMinLine, 3>)),
    SV_F("min_line_layer!", 0, (sv_analysis<kAnalysisMinLine, 7>)),
    SV_I("num_pads_round!", analysis_pad_count(0)),
    SV_I("num_pads_smt!", analysis_pad_count(1)),
    SV_F("min_pad_round_valid!", 0, (sv_analysis<kAnalysisMinPadRound, 0>)),
    SV_AN_LOC("min_pad_round", kAnalysisMinPadRound),
    SV_F("min_pad_smt_valid!", 0, (sv_analysis<kAnalysisMinPadSmt, 0>)),
    SV_AN_LOC("min_pad_smt_width", kAnalysisMinPadSmtWidth),
    SV_AN_LOC("min_pad_smt_length", kAnalysisMinPadSmtLength),
    SV_AN_LOC("min_pad_smt_area", kAnalysisMinPadSmtArea),
    SV_AN_PAIR("min_smt_pitch", kAnalysisMinSmtPitch),
    SV_AN_PAIR("min_spacing", kAnalysisMinSpacing),
    SV_AN_PAIR("min_annular_ring", kAnalysisMinAnnularRing),
    SV_AN_PAIR("min_drill_2_trace", kAnalysisMinDrill2Trace),
    SV_F("min_drill_valid!", 0, (sv_analysis<kAnalysisMinDrill, 0>)),
    SV_F("min_drill_ref!", 0, (sv_analysis<kAnalysisMinDrill, 9>)),
    SV_F("min_drill_size!", 1, (sv_analysis<kAnalysisMinDrill, 6>)),
    SV_F("min_drill_layer!", 0, (sv_analysis<kAnalysisMinDrill, 7>)),
    SV_F("min_drill_loc_x!", 1, (sv_analysis<kAnalysisMinDrill, 2>)),
    SV_F("min_drill_loc_y!", 1, (sv_analysis<kAnalysisMinDrill, 3>)),
    // NC tools
    SV_TOOL("tooltable", 0, 15),
    SV_TOOL("toolreference", 0, 16),
    SV_TOOL("toolnum", 0, 0),
    SV_TOOL("toolsize", 1, 1),
    SV_F("drillsize!", 1, (sv_nc_tool<0, 1>)),
    SV_TOOL("tooltype", 0, 2),
    SV_TOOL("toolinfeed", 1, 3),
    SV_TOOL("tooloutfeed", 1, 4),
    SV_TOOL("toolfeedrate", 1, 5),
    SV_TOOL("toolrpms", 0, 6),
    SV_TOOL("toollinktool", 0, 7),
    SV_TOOL("toolexportorder", 0, 8),
    SV_TOOL("toolshape", 0, 9),
    SV_TOOL("toolusesize", 0, 10),
    SV_TOOL("tooldisplaysize", 1, 11),
    SV_TOOL("toolcapname", 2, 12),
    SV_TOOL("drilllegend", 0, 13),
    SV_TOOL("toolused", 0, 14),
    SV_TOOL("highesttoolref", 0, 17),
    SV_HIGH("highestdrill", 3, 1, 0),
    SV_HIGH("highestmill", 2, 1, 0),
    SV_HIGH("highesttool", 1, 1, 0),
    SV_HIGH("highestdefdrill", 3, 0, 0),
    SV_HIGH("highestdefmill", 2, 0, 0),
    SV_HIGH("highestdeftool", 1, 0, 0),
    SV_HIGH("highestuseddrillnum", 3, 1, 1),
    SV_HIGH("highestusedmillnum", 2, 1, 1),
    SV_HIGH("highestusedtoolnum", 1, 1, 1),
    SV_HIGH("highestdefdrillnum", 3, 0, 1),
    SV_HIGH("highestdefmillnum", 2, 0, 1),
    SV_HIGH("highestdeftoolnum", 1, 0, 1),
    // NC layers and drill hits
    SV_F("drilllayer!", 0, sv_drilllayer),
    SV_F("drilllayer_unplated!", 0, sv_drilllayer_unplated),
    SV_F("milllayer!", 0, sv_milllayer),
    SV_F("drillcount!", 0, (sv_drillcount<1, 0>)),
    SV_F("dbq_drillcount!", 0, (sv_drillcount<1, 0>)),
    SV_F("dbq_drillcount_plated!", 0, (sv_drillcount<1, 1>)),
    SV_F("dbq_drillcount_unplated!", 0, (sv_drillcount<1, 2>)),
    SV_F("lyrdrillcount!", 0, (sv_drillcount<0, 0>)),
    SV_F("lyrdrillcount_plated!", 0, (sv_drillcount<0, 1>)),
    SV_F("lyrdrillcount_unplated!", 0, (sv_drillcount<0, 2>)),
    SV_F("drillhitcount!", 0, sv_drillhitcount<0>),
    SV_F("dbq_drillhitcount!", 0, sv_drillhitcount<1>),
    SV_F("drillhitvalid!", 0, (sv_drillhit<0, 0>)),
    SV_F("dbq_drillhitvalid!", 0, (sv_drillhit<1, 0>)),
    SV_F("drillhitx!", 1, (sv_drillhit<0, 1>)),
    SV_F("drillhity!", 1, (sv_drillhit<0, 2>)),
    SV_F("dbq_drillhitx!", 1, (sv_drillhit<1, 1>)),
    SV_F("dbq_drillhity!", 1, (sv_drillhit<1, 2>)),
    SV_F("drillhitplated!", 0, (sv_drillhit<0, 3>)),
    SV_F("dbq_drillhitplated!", 0, (sv_drillhit<1, 3>)),
    SV_F("drillhittype!", 0, (sv_drillhit<0, 4>)),
    SV_F("dbq_drillhittype!", 0, (sv_drillhit<1, 4>)),
    SV_F("dbq_drillhitlayer!", 0, (sv_drillhit<1, 5>)),
    // composites
    SV_F("first_composite!", 0, sv_first_composite),
    SV_F("next_composite!", 0, sv_next_composite),
    SV_F("composite_background!", 0, sv_composite_background),
    SV_F("composite_mirrored!", 0, sv_composite_mirrored),
    SV_F("composite_name!", 2, sv_composite_name),
    SV_F("composite_plot_name!", 2, sv_composite_plot_name),
    SV_F("first_composite_layer!", 0, sv_first_composite_layer),
    SV_F("next_composite_layer!", 0, sv_next_composite_layer),
    SV_F("composite_layer_polarity!", 0, sv_composite_layer_polarity),
    // text style
    SV_F("text_fontname!", 2, sv_text_fontname),
    SV_L("text_height!", sv_style(app).height),
    SV_L("text_character_spacing!", text_style_char_spacing(app)),
    SV_L("text_line_spacing!", text_style_line_spacing(app)),
    SV_I("text_spaces_per_tab!", app->settings->tab_spaces),
    SV_R("text_angle!", sv_style(app).angle),
    SV_R("text_slant!", sv_style(app).slant),
    SV_R("text_width_scale!", sv_style(app).x_scale),
    SV_I("text_horizontal_justification!", sysvar_horizontal_justification(sv_style(app).just & 0xff)),
    SV_I("text_vertical_justification!", sysvar_vertical_justification(sv_style(app).just & 0xff)),
    SV_I("text_mirror!", (sv_style(app).flags & kStyleMirror) ? 1 : 0),
    SV_I("text_vertical!", (sv_style(app).flags & kStyleVertical) ? 1 : 0),
    SV_I("text_fitted!", text_style_fitting(app) ? 1 : 0),
    {nullptr, 0, nullptr},
};

#undef SV_I
#undef SV_R
#undef SV_L
#undef SV_S
#undef SV_F
#undef SV_AN_LOC
#undef SV_AN_PAIR
#undef SV_TOOL
#undef SV_HIGH
