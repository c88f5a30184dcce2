// The command toolbar's fields, lists and indicators: the routines that fill
// its lists and write a value into a field whenever the value changes, and
// what the view's layout asks of the toolbar window. All do nothing while
// the toolbar is closed.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "display/display.h"
#include "edit/edit.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "frame/job_spans.h"
#include "frame/plat_all.h"
#include "model/model.h"
#include "nc/nc.h"
#include "nced/nced.h"

using namespace plat;

namespace {

// Null when no designator is kept. It is freed with its string length plus one as the size, so the
// text must not be shortened in place.
char* g_kept_refdes;          // heap copy of the last designator shown in 1140
char g_kept_net_name[16];     // the last accepted net name
// Read when the NC tool list is filled; a new value shows at the next fill.
int g_tool_filter = 1;        // 1 all tools, 2 mill tools, 3 drill tools
// Written by ui_toolbar_fill_nc_tools once at least one tool is listed; a fill that lists none
// leaves the previous number here.
int g_nc_tool = 0;            // the tool the NC list shows as current

// Accepts a null state or window. A non-null result also proves that s is non-null, which is why
// callers test the result before they read anything through s.
HWND tf_toolbar(AppState* s)
{
    return s && s->window ? s->window->toolbar : nullptr;
}

// 1 when the control is in the toolbar's item list.
bool tf_listed(AppState* s, int id)
{
    // The list ends at its first zero or after kToolbarItems entries, whichever comes first; ids
    // behind a zero do not count.
    const Settings* st = s->settings;
    for (int i = 0; i < kToolbarItems && st->toolbar_items[i]; ++i)
        if (st->toolbar_items[i] == id)
            return true;
    return false;
}

void tf_reset(HWND tb, int id)
{
    SendDlgItemMessage(tb, id, CB_RESETCONTENT, 0, 0);
}

// Returns the new entry's index, negative on failure. Several fillers work out the selection by
// counting their own calls, so their combos must keep entries in the order added and not sort
// them.
int tf_add(HWND tb, int id, const char* text)
{
    return int(SendDlgItemMessage(tb, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
}

// An index of -1 clears the selection. CB_SETCURSEL sends no selection-change notification, so
// filling a list does not look like a choice by the user.
void tf_select(HWND tb, int id, int index)
{
    SendDlgItemMessage(tb, id, CB_SETCURSEL, WPARAM(index), 0);
}

}  // namespace

// The client area is measured, so the window's borders are not included; a closed toolbar takes no
// height.
int ui_toolbar_height(AppState* s)
{
    HWND tb = tf_toolbar(s);
    RECT r{};
    if (!tb || !GetClientRect(tb, &r))
        return 0;
    return r.bottom - r.top;
}

// ---- list fillers ------------------------------------------------------------------------

void ui_toolbar_fill_layers(AppState* s)
{
    HWND tb = tf_toolbar(s);
    if (!tb || s->current_editor == kEditorCap)
        return;
    // Emptied before the layer list is checked, so a state without layers shows an empty combo and
    // no stale names.
    tf_reset(tb, 1104);
    ListHead* layers = s->current_list;
    if (!layers)
        return;
    // Only what the list holds: a layer made here would exist only while the
    // toolbar is open, and an import that empties the list and fills it again
    // (a deferred refill runs while its meter pumps) would find its layers
    // numbered around it.
    bool symbol = s->current_editor == kEditorSymbol;
    // The symbol editor keeps its current layer in attr_ex, the other editors in attr.
    LayerRec* current = symbol ? s->attr_ex->layer : s->attr->layer;
    // Entry 0 stays selected when the current layer is not in the list.
    int selected = 0, i = 0;
    for (LayerRec* l = lyr_first(layers); l; l = lyr_next(l), ++i) {
        char label[300];
        lyr_label(l, label);
        tf_add(tb, 1104, label);
        if (l == current)
            selected = i;
    }
    tf_select(tb, 1104, selected);
}

void ui_toolbar_refresh_layers(AppState* s)
{
    // In composite view ui_toolbar_refresh_composites does the filling instead, so one of the two
    // refreshes leaves the toolbar alone whichever view is active.
    if (!tf_toolbar(s) || comp_view_active(s) || s->current_editor == kEditorCap)
        return;
    ui_toolbar_fill_layers(s);
    // The field is written only when the user's toolbar layout includes it. Subtype 1 reads
    // "Unplated"; every other subtype, and no layer at all, reads "Tented".
    if (tf_listed(s, 1205)) {
        LayerRec* layer = s->attr->layer;
        SetDlgItemText(tf_toolbar(s), 1205, layer && lyr_nc_subtype(layer) == 1 ? "Unplated" : "Tented");
    }
}

void ui_toolbar_refresh_composites(AppState* s)
{
    if (tf_toolbar(s) && comp_view_active(s))
        ui_toolbar_fill_composites(s);
}

void tb_layers_refresh(AppState* s)
{
    ui_toolbar_refresh_layers(s);
}

// Moves the selection without refilling. The position is counted along current_list, so the combo
// must still hold the entries of that same list; a layer that is not found leaves the selection as
// it was.
void tb_layers_select_current(AppState* s)
{
    HWND tb = tf_toolbar(s);
    if (!tb || !s->current_list)
        return;
    int i = 0;
    for (LayerRec* l = lyr_first(s->current_list); l; l = lyr_next(l), ++i)
        if (l == s->attr->layer)
            tf_select(tb, 1104, i);
}

// The D-code list: every index holding a defined aperture or in use, and the
// current one; the counting is shared with the selection after "setdcode@".
static int tf_dcode_position(AppState* s, int current)
{
    // Counts the listable indexes below the current one: with 0, 2 and 5 listable and 5 current,
    // the position is 2. That agrees with ui_toolbar_fill_dcodes even when the current index is
    // not listable, because the fill inserts it in index order after the same entries.
    ApertureTable* t = s->apertures;
    int pos = 0;
    for (int i = 0; i < current; ++i)
        if (apt_table_listable(t, i))
            ++pos;
    return pos;
}

void ui_toolbar_fill_dcodes(AppState* s)
{
    HWND tb = tf_toolbar(s);
    ApertureTable* t = s->apertures;
    if (!tb || !t || s->current_editor == kEditorCap)
        return;
    const Settings* st = s->settings;
    int current = apt_current_dcode(s);
    // An index the table does not accept falls back to 0 before it is used for any lookup.
    if (!apt_table_valid_index(t, current)) {
        current = 0;
        apt_set_current(s, 0);
    }
    tf_reset(tb, 1105);
    char label[160];
    int highest = apt_table_highest(t);
    // With nothing in the table, the current index still gets one entry, so the combo is not left
    // blank.
    if (highest < 0) {
        apt_table_label(t, current, label, st->unit_system, st->resolution);
        tf_add(tb, 1105, label);
        tf_select(tb, 1105, 0);
        return;
    }
    // A current index that is neither defined nor used gives way to the lowest defined aperture.
    // This changes the editor's current aperture, not just the list; when none is defined, the
    // index stays.
    if (apt_table_entry_undefined(t, current) && !apt_table_is_used(t, current)) {
        for (int i = 0; i <= highest; ++i)
            if (apt_table_get(t, i) && !apt_table_entry_undefined(t, i)) {
                current = i;
                apt_set_current(s, i);
                break;
            }
    }
    int selected = 0, n = 0;
    // Runs to the larger of highest and current, and lists the current index even when it is not
    // listable. With 0 and 3 listable, highest 3 and current 5, the entries are 0, 3 and 5, and
    // selected is 2.
    for (int i = 0; i <= highest || i <= current; ++i) {
        if (!apt_table_listable(t, i) && i != current)
            continue;
        if (i == current)
            selected = n;
        apt_table_label(t, i, label, st->unit_system, st->resolution);
        tf_add(tb, 1105, label);
        ++n;
    }
    tf_select(tb, 1105, selected);
}

void ui_toolbar_select_dcode(AppState* s)
{
    // Relies on the combo having been filled from the table as it now stands, since the position
    // is recounted and not looked up in the list.
    if (HWND tb = tf_toolbar(s))
        if (s->apertures)
            tf_select(tb, 1105, tf_dcode_position(s, apt_current_dcode(s)));
}

void ui_toolbar_fill_grids(AppState* s)
{
    HWND tb = tf_toolbar(s);
    if (!tb)
        return;
    Settings* st = s->settings;
    int e = s->current_editor;
    // Reduces the unit system to the 0 or 1 that app_grid_entry takes: positive gives 1, zero or
    // negative gives 0.
    int unit = st->unit_system > 0 ? 1 : 0;
    tf_reset(tb, 1103);
    for (int g = 0; g < kGridsPerEditor; ++g) {
        const std::int32_t* p = app_grid_entry(st, e, g, unit);
        tf_add(tb, 1103, unit_format_xy_cur_trimmed(s, p[0], p[1]));
    }
    // Every grid is added in index order, so the editor's stored grid index is also its list
    // position.
    tf_select(tb, 1103, st->grid_index[e]);
}

void ui_toolbar_refresh_grids(AppState* s)
{
    ui_toolbar_fill_grids(s);
}

// The design's padstacks that are used, current or defined, "number: name"
// with the number counted from 1; an undefined one without a name shows
// "[Undefined]". The current padstack is selected.
void ui_toolbar_fill_padstacks(AppState* s)
{
    HWND tb = tf_toolbar(s);
    if (!tb || s->current_editor == kEditorCap)
        return;
    tf_reset(tb, 1134);
    PadstackTable* table = s->padstack_tables[0];
    if (!table)
        return;
    // Must come before the loop, which asks pst_is_used about each padstack.
    pst_mark_used_all(s);
    Padstack* current = s->session ? s->session->current_padstack : nullptr;
    int n = 0;
    for (Padstack* p = table->first; p; p = pst_next(p)) {
        bool undefined = pst_is_undefined(p) != 0;
        // Left out only when all three hold: unused, not current and undefined.
        if (!pst_is_used(p) && p != current && undefined)
            continue;
        const char* name = pst_name(p);
        if (undefined && (!name || !name[0]))
            name = "[Undefined]";
        char label[40];
        str_format(label, sizeof label, "%d: %s", pst_number(p) + 1, name ? name : "");
        tf_add(tb, 1134, label);
        // n counts listed entries, not padstack numbers, because skipped padstacks leave gaps.
        // With no current padstack, nothing is selected.
        if (p == current)
            tf_select(tb, 1134, n);
        ++n;
    }
}

void ui_toolbar_refresh_padstacks(AppState* s)
{
    ui_toolbar_fill_padstacks(s);
}

// Selects the entry of the current padstack by its number.
void ui_toolbar_select_padstack(AppState* s)
{
    HWND tb = tf_toolbar(s);
    Padstack* current = s && s->session ? s->session->current_padstack : nullptr;
    if (!tb || !current)
        return;
    char prefix[16];
    // CB_FINDSTRING matches beginnings, so the colon matters: number 0 searches for "1:", which
    // does not match "12: name". The prefix must keep the form that ui_toolbar_fill_padstacks
    // gives its labels.
    str_format(prefix, sizeof prefix, "%d:", pst_number(current) + 1);
    int index = int(SendDlgItemMessage(tb, 1134, CB_FINDSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(prefix)));
    if (index >= 0)
        tf_select(tb, 1134, index);
}

// The number of the current padstack, -1 when none is set.
int ui_toolbar_current_padstack(AppState* s)
{
    // Counted from 0, one less than the number shown in the list.
    Padstack* current = s && s->session ? s->session->current_padstack : nullptr;
    return current ? pst_number(current) : -1;
}

// Returns 1 when at least one tool was listed and 0 otherwise. A requested tool that is missing or
// filtered out is replaced by the first one listed.
int ui_toolbar_fill_nc_tools(AppState* s, int requested)
{
    HWND tb = tf_toolbar(s);
    if (!tb || s->current_editor != kEditorNc)
        return 0;
    tf_reset(tb, 1185);
    // The layer combo must be filled and have a selection first; without one the tool list stays
    // empty.
    int layer_sel = int(SendDlgItemMessage(tb, 1104, CB_GETCURSEL, 0, 0));
    if (layer_sel < 0)
        return 0;
    NcToolTable* table = lyr_tool_table(s->attr->layer);
    int first = 0, selected = -1, n = 0;
    // A null table skips the loop and ends at the "No Tools Defined" entry.
    for (int number = 1; number <= 99 && table; ++number) {
        NcTool* tool = nc_tool_find(table, number);
        if (!tool || !nc_tool_matches(tool, g_tool_filter))
            continue;
        char label[128];
        if (!nc_tool_label(s, table, number, label))
            continue;
        tf_add(tb, 1185, label);
        // Tool numbers start at 1, so 0 can mean that none has been listed yet.
        if (!first)
            first = number;
        if (number == requested)
            selected = n;
        ++n;
    }
    if (!n) {
        tf_add(tb, 1185, "No Tools Defined");
        tf_select(tb, 1185, 0);
        return 0;
    }
    // The replacement is also made the editor's current tool. With the filter at 3, drill tools 4
    // and 7 and mill tool 2 requested, tool 4 becomes current at entry 0. A requested tool that is
    // found is only recorded in g_nc_tool.
    if (selected < 0) {
        nced_set_current_tool_quiet(s, nc_add_settings(s), first);
        g_nc_tool = first;
        selected = 0;
    } else {
        g_nc_tool = requested;
    }
    tf_select(tb, 1185, selected);
    return 1;
}

int ui_toolbar_current_nc_tool(AppState*)
{
    return g_nc_tool;
}

void ui_toolbar_show_nc_tools(AppState* s, int requested)
{
    HWND tb = tf_toolbar(s);
    if (!tb || s->current_editor != kEditorNc)
        return;
    // The result is ignored on purpose of the title below: the table's name is shown even when it
    // has no matching tools.
    ui_toolbar_fill_nc_tools(s, requested);
    char table_label[80] = {};
    nc_tbl_label(lyr_tool_table(s->attr->layer), table_label, sizeof table_label);
    char text[80];
    str_format(text, sizeof text, "NC Tool Table: %s", table_label);
    SetDlgItemText(tb, 1195, text);
}

void ui_toolbar_set_tool_filter(AppState*, int kind)
{
    g_tool_filter = kind;
}

void ui_toolbar_fill_net_names(AppState* s, int with_specials)
{
    HWND tb = tf_toolbar(s);
    if (!tb)
        return;
    tf_reset(tb, 1122);
    // The two special entries take positions 0 and 1, so nets start at 2 with them and at 0
    // without.
    if (with_specials) {
        tf_add(tb, 1122, "[None]");
        tf_add(tb, 1122, "[New]");
    }
    for (NetRec* n = net_first(s); n; n = net_next(n)) {
        char name[16];
        str_copy_n(name, net_get_name(n), sizeof name);
        tf_add(tb, 1122, name);
    }
    // Selects "[None]" when the specials are present, otherwise the first net.
    tf_select(tb, 1122, 0);
}

void ui_toolbar_fill_angles(AppState* s)
{
    HWND tb = tf_toolbar(s);
    if (!tb)
        return;
    static const char* const kAngles[] = {"30", "45", "90", "180", "-30", "-45"};
    // Rotation (1111) and turn (1136) offer the same presets. Nothing is selected here;
    // ui_toolbar_show_rotation and ui_toolbar_show_turn write the actual values.
    for (int id : {1111, 1136}) {
        tf_reset(tb, id);
        for (const char* a : kAngles)
            tf_add(tb, id, a);
    }
}

void ui_toolbar_fill_layer_specs(AppState* s)
{
    HWND tb = tf_toolbar(s);
    if (!tb)
        return;
    tf_reset(tb, 1224);
    for (const char* t : {"All Layers", "All Electrical Layers", "All Layers of Type", "Current Layer"})
        tf_add(tb, 1224, t);
}

// spec counts from 1 in the order ui_toolbar_fill_layer_specs adds its texts: 1 is "All Layers", 4
// is "Current Layer".
void ui_toolbar_select_layer_spec(AppState* s, int spec)
{
    if (HWND tb = tf_toolbar(s))
        tf_select(tb, 1224, spec - 1);
}

void ui_toolbar_fill_min_max_angles(AppState* s)
{
    HWND tb = tf_toolbar(s);
    if (!tb)
        return;
    tf_reset(tb, 1213);
    tf_reset(tb, 1215);
    // The order of both lists must match the kValues tables in ui_toolbar_set_min_angle and
    // ui_toolbar_set_max_angle, which select by position.
    for (const char* t : {"90", "75", "60", "45"})
        tf_add(tb, 1213, t);
    for (const char* t : {"90", "105", "120", "135"})
        tf_add(tb, 1215, t);
}

// ---- field setters ---------------------------------------------------------------------------

void ui_ortho_set(AppState* s, int lock)
{
    // Stored before the toolbar is looked up, so the mode changes even while the toolbar is
    // closed. 0 shows as L90, 1 as L45 and any other value as L0.
    s->session->ortho_mode = lock;
    if (HWND tb = tf_toolbar(s))
        SetDlgItemText(tb, 1106, lock == 0 ? "L90" : lock == 1 ? "L45" : "L0");
}

int mc_setortho(AppState* s, int a1)
{
    ui_ortho_set(s, a1);
    return 1;
}

void ui_toolbar_show_mirror_axis(AppState* s)
{
    if (HWND tb = tf_toolbar(s))
        SetDlgItemText(tb, 1110, s->session->mirror_axis == 1 ? "Vertical" : "Horizontal");
}

// Two decimals are shown, so 45 appears as "45.00".
static void tf_show_angle(AppState* s, int id, double degrees)
{
    if (HWND tb = tf_toolbar(s)) {
        char t[64];
        str_format(t, sizeof t, "%.2f", degrees);
        SetDlgItemText(tb, id, t);
    }
}

void ui_toolbar_show_rotation(AppState* s)
{
    tf_show_angle(s, 1111, s->session->angles[0]);
}

void ui_toolbar_show_turn(AppState* s)
{
    tf_show_angle(s, 1136, s->session->angles[1]);
}

void ui_toolbar_show_copies(AppState* s)
{
    if (HWND tb = tf_toolbar(s)) {
        char t[16];
        str_format(t, sizeof t, "%d", s->session->copies);
        SetDlgItemText(tb, 1112, t);
    }
}

void ui_toolbar_show_polarity(AppState* s)
{
    if (HWND tb = tf_toolbar(s))
        SetDlgItemText(tb, 1115, (s->attr->flags & 0x02) ? "Neg" : "Pos");
}

void ui_toolbar_show_endcap(AppState* s)
{
    if (HWND tb = tf_toolbar(s))
        SetDlgItemText(tb, 1116, (s->attr->flags & 0x80) ? "Rnd Cap" : "No Cap");
}

void ui_toolbar_show_width(AppState* s)
{
    if (HWND tb = tf_toolbar(s)) {
        // A negative width is shown as 0; the stored attribute keeps its value.
        std::int32_t w = s->attr->width < 0 ? 0 : s->attr->width;
        SetDlgItemText(tb, 1118, unit_format_db_cur_trimmed(s, w));
        SetDlgItemText(tb, 1119, unit_name_cur(s));
    }
}

void ui_toolbar_show_pin_type(AppState* s)
{
    static const char* const kTypes[3] = {"Thru", "SmtDev", "SmtOpp"};
    int t = s->settings->pin_type;
    // A type outside 0 to 2 blanks the field and does not index past the table.
    if (HWND tb = tf_toolbar(s))
        SetDlgItemText(tb, 1132, t >= 0 && t < 3 ? kTypes[t] : "");
}

void ui_toolbar_show_text_height(AppState* s)
{
    HWND tb = tf_toolbar(s);
    if (!tb || s->current_editor == kEditorCap)
        return;
    // The field shows the cap height derived from the stored text height, not the stored height
    // itself.
    std::int32_t cap = text_cap_of_height(nullptr, s->settings->text_style.height);
    SetDlgItemText(tb, 1156, unit_format_db_cur_trimmed(s, cap));
}

void ui_toolbar_set_name(AppState* s, const char* name)
{
    // At most 7 characters are kept: the eighth byte is always 0.
    str_copy_n(s->settings->pin_name, name ? name : "", sizeof s->settings->pin_name);
    s->settings->pin_name[sizeof s->settings->pin_name - 1] = 0;
    if (HWND tb = tf_toolbar(s))
        SetDlgItemText(tb, 1121, name ? name : "");
}

void ui_toolbar_set_pin_name(AppState* s, const char* name)
{
    // The setting changes between cmd_interrupt and cmd_continue, so the two calls must stay
    // paired on every path. Unlike ui_toolbar_set_name, field 1121 is not written here.
    cmd_interrupt(s);
    str_copy_n(s->settings->pin_name, name ? name : "", sizeof s->settings->pin_name);
    s->settings->pin_name[sizeof s->settings->pin_name - 1] = 0;
    cmd_continue(s);
}

int mc_set_pinseq(AppState* s, const char* text)
{
    ui_toolbar_set_pin_name(s, text);
    return 1;
}

int mc_quickpart_SetPinName(AppState* s, const char* text)
{
    ui_toolbar_set_pin_name(s, text);
    return 1;
}

// The old copy is freed before text is read, so text must not be the pointer returned by
// ui_toolbar_kept_refdes. Null or empty text just clears the kept designator and the field.
void ui_toolbar_set_refdes(AppState* s, const char* text)
{
    if (g_kept_refdes) {
        mem_free(g_kept_refdes, std::uint32_t(str_length(g_kept_refdes) + 1));
        g_kept_refdes = nullptr;
    }
    if (text && *text) {
        // Room for the terminator is included: "U12" takes 4 bytes, the same size mem_free is
        // given later. If the allocation fails nothing is kept, but the field still shows the
        // text.
        std::uint32_t n = std::uint32_t(str_length(text) + 1);
        g_kept_refdes = static_cast<char*>(mem_alloc(n));
        if (g_kept_refdes)
            str_copy_n(g_kept_refdes, text, int(n));
    }
    if (HWND tb = tf_toolbar(s))
        SetDlgItemText(tb, 1140, text ? text : "");
}

// Gives an empty string, not null, when nothing is kept. The pointer is valid until the next
// ui_toolbar_set_refdes or ui_toolbar_end_placement.
const char* ui_toolbar_kept_refdes()
{
    return g_kept_refdes ? g_kept_refdes : "";
}

void ui_toolbar_set_net_name(AppState* s, const char* name)
{
    // The name is cut to the buffer size once, so the kept copy, the list entry and the field
    // agree. Going through a local also lets a caller pass in the pointer from
    // ui_toolbar_kept_net_name.
    char kept[sizeof g_kept_net_name];
    str_copy_n(kept, name ? name : "", sizeof kept);
    str_copy_n(g_kept_net_name, kept, sizeof g_kept_net_name);
    HWND tb = tf_toolbar(s);
    if (!tb)
        return;
    // The search ignores case, so "gnd" finds an entry "GND"; the text is therefore written again
    // at the end in the spelling given. A name not yet listed is added so that it can be selected.
    int i = int(SendDlgItemMessage(tb, 1122, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(kept)));
    if (i < 0)
        i = tf_add(tb, 1122, kept);
    tf_select(tb, 1122, i);
    SetDlgItemText(tb, 1122, kept);
}

// Points at the shared buffer, so its text changes with the next name set or kept.
const char* ui_toolbar_kept_net_name()
{
    return g_kept_net_name;
}

// Records the name without touching the list or the field.
void ui_toolbar_keep_net_name(const char* name)
{
    str_copy_n(g_kept_net_name, name ? name : "", sizeof g_kept_net_name);
}

void ui_toolbar_show_edit_switches(AppState* s)
{
    HWND tb = tf_toolbar(s);
    if (!tb)
        return;
    // Pairs each check box with its bit in the session's kind_masks[0]; a set bit shows as
    // checked.
    static const struct {
        int id, bit;
    } kSwitches[] = {{1125, 0x04}, {1126, 0x08}, {1130, 0x20}, {1131, 0x10}, {1193, 0x200}, {1194, 0x400}};
    for (const auto& sw : kSwitches)
        CheckDlgButton(tb, sw.id, (s->session->kind_masks[0] & sw.bit) ? BST_CHECKED : BST_UNCHECKED);
}

void ui_toolbar_check_inline_pins(AppState* s, int on)
{
    if (HWND tb = tf_toolbar(s))
        CheckDlgButton(tb, 1124, on ? BST_CHECKED : BST_UNCHECKED);
}

void ui_toolbar_check_smt_only(AppState* s, int on)
{
    if (HWND tb = tf_toolbar(s))
        CheckDlgButton(tb, 1129, on ? BST_CHECKED : BST_UNCHECKED);
}

void ui_toolbar_show_arc_type(AppState* s, int type)
{
    static const char* const kTypes[3] = {"Circumscribed", "Inscribed", "Closest"};
    if (HWND tb = tf_toolbar(s))
        SetDlgItemText(tb, 1184, type >= 0 && type < 3 ? kTypes[type] : "");
}

void ui_toolbar_show_drill_text_dir(AppState* s, int vertical)
{
    if (HWND tb = tf_toolbar(s))
        SetDlgItemText(tb, 1187, vertical ? "Vertical" : "Horizontal");
}

void ui_toolbar_show_inout(AppState* s, int outside)
{
    if (HWND tb = tf_toolbar(s))
        SetDlgItemText(tb, 1190, outside == 1 ? "Outside" : "Inside");
}

void ui_toolbar_show_circle_dir(AppState* s, int clockwise)
{
    if (HWND tb = tf_toolbar(s))
        SetDlgItemText(tb, 1191, clockwise == 1 ? "Clockwise" : "Counter-Clockwise");
}

// Radio pairs and the tangential check: line or arc, before or after, first
// or last, plated or unplated.
void ui_toolbar_set_radio(AppState* s, int first, int second, int first_on)
{
    // CheckRadioButton clears every button whose id lies from first to second, so no unrelated
    // radio button may have an id between them.
    if (HWND tb = tf_toolbar(s))
        CheckRadioButton(tb, first, second, first_on ? first : second);
}

void ui_toolbar_check_tangential(AppState* s, int on)
{
    if (HWND tb = tf_toolbar(s))
        CheckDlgButton(tb, 1199, on ? BST_CHECKED : BST_UNCHECKED);
}

static void tf_show_distance(AppState* s, int id, std::int32_t value)
{
    if (HWND tb = tf_toolbar(s))
        SetDlgItemText(tb, id, unit_format_db_cur_trimmed(s, value));
}

// The corner setting is updated even while the toolbar is closed; only the field is skipped.
int ui_toolbar_show_backoff(AppState* s, std::int32_t distance)
{
    tf_show_distance(s, 1209, distance);
    corner_set_backoff(s, distance);
    return 1;
}

int ui_toolbar_show_radius(AppState* s, std::int32_t distance)
{
    tf_show_distance(s, 1211, distance);
    corner_set_radius(s, distance);
    return 1;
}

int mc_change_backoff(AppState* s, int a1)
{
    return ui_toolbar_show_backoff(s, a1);
}

int mc_change_radius(AppState* s, int a1)
{
    return ui_toolbar_show_radius(s, a1);
}

int ui_toolbar_set_min_angle(AppState* s, int a)
{
    // Snaps to the nearest of the four presets, with the limits at the midpoints 82.5, 67.5 and
    // 52.5: 83 gives 90, 82 gives 75, 67 gives 60 and 52 gives 45. The corner code receives the
    // preset, not a, and the caller gets the list position.
    int entry = a >= 83 ? 0 : a >= 68 ? 1 : a < 53 ? 3 : 2;
    static const int kValues[4] = {90, 75, 60, 45};
    if (HWND tb = tf_toolbar(s))
        tf_select(tb, 1213, entry);
    corner_set_min_angle(s, kValues[entry]);
    return entry;
}

int ui_toolbar_set_max_angle(AppState* s, int a)
{
    // The same snapping with midpoints 97.5, 112.5 and 127.5: 97 gives 90, 98 gives 105, 113 gives
    // 120 and 128 gives 135.
    int entry = a < 98 ? 0 : a < 113 ? 1 : a >= 128 ? 3 : 2;
    static const int kValues[4] = {90, 105, 120, 135};
    if (HWND tb = tf_toolbar(s))
        tf_select(tb, 1215, entry);
    corner_set_max_angle(s, kValues[entry]);
    return entry;
}

int mc_change_minangle(AppState* s, int a1)
{
    // The returned list position is dropped, since it is 0 for 90 degrees; the command reports 1
    // whatever the angle.
    ui_toolbar_set_min_angle(s, a1);
    return 1;
}

int mc_change_maxangle(AppState* s, int a1)
{
    ui_toolbar_set_max_angle(s, a1);
    return 1;
}

void ui_indicators_sync(AppState* s)
{
    Settings* st = s->settings;
    int e = s->current_editor;
    // Passing the stored mode back to its own setter leaves it unchanged and rewrites the field.
    ui_ortho_set(s, s->session->ortho_mode);
    // Object snap goes through its setter, which records it; the grid
    // settings through theirs, which also repaint the status bar.
    app_snap_object_set(s, st->object_snap[e]);
    grid_set_visible(s, st->grid_visible[e]);
    grid_set_snap(s, st->grid_snap[e]);
    // unit_name is given 1 or 2 here, not the 0 or 1 used for the grid entries.
    ui_status_set_unit_text(s, unit_name(st->unit_system > 0 ? 1 : 2));
}

void ui_indicators_refresh(AppState* s)
{
    ui_indicators_sync(s);
}

int mc_update_buttonbars(AppState* s)
{
    ui_indicators_sync(s);
    return 1;
}

int mc_update_dcodebar(AppState* s)
{
    ui_toolbar_fill_dcodes(s);
    return 1;
}

void ui_toolbar_end_placement(AppState* s)
{
    // Dropped before the rebuild, so ui_toolbar_kept_refdes already returns an empty string while
    // the toolbar is built. Ending a symbol placement rebuilds without dropping it.
    if (g_kept_refdes) {
        mem_free(g_kept_refdes, std::uint32_t(str_length(g_kept_refdes) + 1));
        g_kept_refdes = nullptr;
    }
    ui_toolbar_build(s);
}

void ui_toolbar_end_symbol_placement(AppState* s)
{
    ui_toolbar_build(s);
}

// Of the values kept at the top, only the net name buffer is registered here.
void toolbar_job_spans(JobSpans* spans) { job_span(spans, g_kept_net_name, kJobCopied); }
