// Query rows of NC paths and their vertices, test points, step images, panel
// symbols and symbol drills. Querying NC data makes its layer and tool the
// current ones, a symbol drill the Symbol editor's drill settings. Reads
// NcPath, NcLoc, the layer's NcToolTable, TestPoint, StepImage, SymbolInst,
// SymDrillSeq and SymDrillHit; writes the query dialog's rows.
#include <cstdint>
#include <cstdio>
#include <string>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "display/symbols/symbols.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "model/model.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "nced/nced.h"
#include "plat/plat.h"
#include "poly/panel_records.h"
#include "testfix/testfix.h"
#include "tools/query_rows.h"
#include "tools/tools.h"

namespace {

// the rows' shared formats and the NC rows' own
struct QnRows : QryRows {
    void point(const char* label, std::int32_t x, std::int32_t y) { qry_rows_point(*this, label, x, y); }
    // Path lengths and offsets arrive as 64-bit values, but the shared row format takes 32 bits,
    // so the value is clamped rather than wrapped: 3,000,000,000 is shown as 2,147,483,647 instead
    // of turning negative.
    void distance(const char* label, std::int64_t v)
    {
        qry_rows_distance(*this, label, static_cast<std::int32_t>(v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : v));
    }
    void integer(const char* label, long v) { add(label, std::to_string(v).c_str()); }
    void layer_group(LayerRec* layer) { qry_rows_layer_group(*this, layer); }
    // The buffer starts empty so that the row has a valid string even if the label call writes
    // nothing into it.
    void tool(const char* label, NcToolTable* table, int number)
    {
        char text[96] = "";
        nc_tool_label(app, table, number, text);
        add(label, text);
    }
};

// Only 1 reads as clockwise; any other value, 0 included, reads as counter-clockwise. Circle paths
// and arc vertices share this rule.
const char* qn_direction(int direction) { return direction == 1 ? "Clockwise" : "Counter-Clockwise"; }

// A null list gives a null location, which qn_loc_point accepts, so callers need not test the list
// first.
NcLoc* qn_first(ListHead* list) { return list ? static_cast<NcLoc*>(list->first) : nullptr; }
NcLoc* qn_last(ListHead* list) { return list ? static_cast<NcLoc*>(list->last) : nullptr; }

// A missing location still gets its label, with a null value, so the row is not dropped from the
// dialog.
void qn_loc_point(QnRows& r, const char* label, NcLoc* loc)
{
    if (loc)
        r.point(label, loc->x, loc->y);
    else
        r.add(label, nullptr);
}

// Used for mill paths and for path kinds 5 and 7. The pilot tool gets its own row, separate from
// the path's main tool, and only when pilot holes are on.
void qn_pilot_rows(QnRows& r, NcToolTable* table, NcPath* p)
{
    if (p->pilot_holes) {
        r.add("Pilot Holes:", "Yes");
        r.tool("Tool:", table, p->pilot_tool);
    } else {
        r.add("Pilot Holes:", "No");
    }
}

// the path's own feed rate, else its tool's, in the feed-rate unit
void qn_feed_row(QnRows& r, NcToolTable* table, NcPath* p)
{
    NcTool* tool = nc_tool_find(table, p->tool);
    // Zero means no rate is set, on the path as well as on the tool. With a path rate of 0 and a
    // tool rate of 120, the 120 is shown; a tool that is not in the table counts as 0.
    const std::int32_t rate = p->feed_rate ? p->feed_rate : tool ? tool->feed_rate : 0;
    if (!rate) {
        r.add("Feedrate:", "Tool Default");
        return;
    }
    char text[64];
    // The stored rate is converted for display and the caption is chosen from the unit setting.
    // Both depend on the same app state, so a change to one needs the matching change to the
    // other.
    std::snprintf(text, sizeof text, "%1.3f %s", nc_feed_for_unit(r.app, rate),
                  nced_rate_caption(r.app, nced_units_mm(r.app)));
    r.add("Feedrate:", text);
}

void qn_mill_rows(QnRows& r, NcToolTable* table, NcPath* p)
{
    // Sides 1 and 2 mean left and right; every other value means no compensation, and the index
    // and offset rows are left out.
    if (p->comp_side == 1 || p->comp_side == 2) {
        r.add("Compensate:", p->comp_side == 1 ? "Left" : "Right");
        if (table && table->use_comp) {
            // An index from 1 to 99 is printed with two digits, so 7 becomes 07. Anything outside
            // that range keeps the preset text, which with its terminator fills all 16 bytes, so a
            // longer text needs a larger buffer.
            char text[16] = "Use Tool Number";
            if (p->comp_index >= 1 && p->comp_index <= 99)
                std::snprintf(text, sizeof text, "%02d", p->comp_index);
            r.add("Comp Index:", text);
        }
        // The offset is shown whether or not the table uses compensation indexes; only the index
        // row depends on that.
        r.distance("Comp Offset:", nc_comp_offset(table, p->tool, p->comp_index));
    } else {
        r.add("Compensate:", "No");
    }
    qn_pilot_rows(r, table, p);
    // The plunge and extract points are the ends of the drawn list, not of the list from
    // nc_path_locs that kinds 2 to 4 use below.
    ListHead* drawn = nc_mill_drawn_locs(p);
    qn_loc_point(r, "Plunge:", qn_first(drawn));
    qn_loc_point(r, "Extract:", qn_last(drawn));
}

// the rows after the head, by kind
void qn_kind_rows(QnRows& r, LayerRec* layer, NcToolTable* table, NcPath* p)
{
    // Kinds 9 and 10 do not get here, because qry_nc_path_rows handles them itself. The length is
    // worked out once, ahead of the switch, for all the cases that show it.
    ListHead* locs = nc_path_locs(p);
    const std::int64_t length = nc_path_length(r.app, layer, p);
    DbPoint a{}, b{};
    std::int32_t radius = 0;
    switch (p->kind) {
    case 1:
        qn_mill_rows(r, table, p);
        r.distance("Path Length:", length);
        return;
    case 2:
    case 3:
    case 4:
        qn_loc_point(r, "Start:", qn_first(locs));
        qn_loc_point(r, "End:", qn_last(locs));
        r.distance("Path Length:", length);
        r.integer("Drill Hits:", nc_path_hole_count(p));
        if (p->kind == 4)
            r.add("Text:", nc_path_text(p));
        return;
    case 5:
    case 6:
        // Kinds 5 and 6 share the slot's end points. Kind 5 adds pilot holes before them, while
        // kind 6 adds a hit count after the length.
        if (p->kind == 5)
            qn_pilot_rows(r, table, p);
        nc_path_slot(p, &a, &b);
        r.point("Start:", a.x, a.y);
        r.point("End:", b.x, b.y);
        r.distance("Path Length:", length);
        if (p->kind == 6)
            r.integer("Drill Hits:", nc_path_hole_count(p));
        return;
    case 7:
    case 8: {
        if (p->kind == 7)
            qn_pilot_rows(r, table, p);
        nc_path_circle(p, &a, &radius);
        r.point("Center:", a.x, a.y);
        r.distance("Radius:", radius);
        r.distance("Path Length:", length);
        // Kind 8 ends with its hit count; side and direction are shown for kind 7 only.
        if (p->kind == 8) {
            r.integer("Drill Hits:", nc_path_hole_count(p));
            return;
        }
        int outside = 0, direction = 0;
        nc_path_circle_flags(p, &outside, &direction);
        r.add("Side:", outside ? "Outside" : "Inside");
        r.add("Direction:", qn_direction(direction));
        return;
    }
    default:
        return;
    }
}

// the layer and the path's tool become the current ones
void qn_make_current(AppState* app, LayerRec* layer, NcPath* path)
{
    // The layer is switched only when it differs from the current one, so querying again on the
    // same layer does not repeat the switch. A null layer leaves the current one in place.
    if (layer && lyr_current_id(app) != layer)
        lyr_make_current(app, lyr_number(layer));
    if (NcEditorState* nc = nc_add_settings(app))
        nced_set_current_tool(app, nc, path->tool);
}

// Location kinds that one position describes fully. Kinds 2, 3 and 6 are left out because
// qry_nc_vertex_rows has its own branches for them, which read the location's data.
bool qn_point_like(int kind)
{
    switch (kind) {
    case 0: case 1: case 4: case 5: case 7: case 8: case 9: case 10: case 11:
        return true;
    default:
        return false;
    }
}

// a drill group: the label with the point, then the drill specification
void qn_drill_group(QnRows& r, const char* label, std::int32_t x, std::int32_t y, const DrillSpec& spec)
{
    r.point(label, x, y);
    char text[64];
    // A threshold counts as a limit only from 1 to 714,999,999. Outside that range the limit row
    // is omitted, and kinds 3 and 4 never use it.
    const bool limited = spec.threshold >= 1 && spec.threshold < 715000000;
    switch (spec.kind) {
    case 1:
    case 2: {
        const char* base = spec.kind == 1 ? "Smallest" : "Largest";
        // The rank counts inward from the end of the size range: kind 1 with rank 2 reads
        // "Smallest + 2", kind 2 with rank 1 reads "Largest - 1". A rank below 1 shows the bare
        // word.
        if (spec.rank >= 1)
            std::snprintf(text, sizeof text, "%s %c %d", base, spec.kind == 1 ? '+' : '-', spec.rank);
        else
            std::snprintf(text, sizeof text, "%s", base);
        r.add("  Type", text);
        // The limit points the same way as the search: the smallest drill must be above the
        // threshold, the largest below it.
        if (limited)
            r.distance(spec.kind == 1 ? "  Larger than" : "  Smaller than", spec.threshold);
        break;
    }
    case 3:
        r.add("  Type", "Tool Size");
        r.distance("  Tool Size", spec.size);
        break;
    case 4:
        r.add("  Type", "Tool Number");
        r.integer("  Tool Num", spec.tool);
        break;
    // An unknown kind leaves just the point row of the group.
    default:
        break;
    }
}

// Only 3 means unplated; every other value is shown as plated.
const char* qn_plating(int plated) { return plated == 3 ? "UnPlated" : "Plated"; }

}  // namespace

int qry_nc_path_rows(AppState* app, plat::HWND dialog, int row, LayerRec* layer, NcPath* path)
{
    // With a null app or path the row number comes back unchanged and nothing is made current.
    if (!app || !path)
        return row;
    QnRows r{{app, dialog, row}};
    r.add("Type:", nc_path_kind_name(layer, path));
    r.layer_group(layer);
    // These two kinds show a position in place of the tool, feed and geometry rows, yet their tool
    // is still made current at the end.
    if (path->kind == 9 || path->kind == 10) {
        DbPoint at{};
        nc_path_text_xy(path, &at);
        r.point(path->kind == 9 ? "Stop At:" : "Message At:", at.x, at.y);
        if (path->kind == 10)
            r.add("Message:", nc_path_text(path));
    } else {
        NcToolTable* table = lyr_tool_table(layer);
        r.tool("Tool:", table, path->tool);
        if (path->kind == 1 || path->kind == 5 || path->kind == 7)
            qn_feed_row(r, table, path);
        qn_kind_rows(r, layer, table, path);
    }
    qn_make_current(app, layer, path);
    return r.row;
}

int qry_nc_vertex_rows(AppState* app, plat::HWND dialog, int row, LayerRec* layer, NcPath* path, NcLoc* loc)
{
    if (!app || !path || !loc)
        return row;
    // For the other kinds the cursor first moves to the vertex, if object snap is on for the
    // current editor. The path query then makes the layer and tool current itself, so this branch
    // returns without doing it again.
    if (path->kind != 1 && path->kind != 2 && path->kind != 3) {
        // a vertex of a slot, circle or text stands for its path
        if (app->settings && app->settings->object_snap[app->current_editor])
            ui_cursor_set_world(app, loc->x, loc->y);
        return qry_nc_path_rows(app, dialog, row, layer, path);
    }
    QnRows r{{app, dialog, row}};
    NcToolTable* table = lyr_tool_table(layer);
    r.add("Type:", nc_loc_kind_name(layer, loc, path->kind));
    r.layer_group(layer);
    r.tool("Tool:", table, path->tool);
    if (qn_point_like(loc->kind)) {
        r.point("At:", loc->x, loc->y);
    } else if (loc->kind == 2 || loc->kind == 6) {
        r.point("Start:", loc->x, loc->y);
        // An arc location holds only its start; the end comes from a later location. Presetting
        // the end to the start keeps it defined if the lookup leaves it untouched.
        DbPoint end{loc->x, loc->y};
        nc_loc_next_real_xy(loc, &end);
        r.point("End:", end.x, end.y);
        // The data pointer is untyped and the location kind alone decides the cast: NcArcData for
        // kinds 2 and 6, MillTab for kind 3. Moving a kind between branches changes how its data
        // is read. Null data just omits the detail rows.
        const auto* arc = static_cast<const NcArcData*>(loc->data);
        if (arc) {
            r.point("Center:", arc->cx, arc->cy);
            r.distance("Radius:", arc->radius);
            r.add("Direction:", qn_direction(arc->direction));
        }
    } else if (loc->kind == 3) {
        r.point("At:", loc->x, loc->y);
        const auto* tab = static_cast<const MillTab*>(loc->data);
        if (tab) {
            r.add("Name:", tab->name);
            r.add("Style:", nc_tab_style_name(tab->style));
            r.add("Board Side:", tab->side == 1 ? "To Right Of Path" : "To Left Of Path");
        }
    }
    qn_make_current(app, layer, path);
    return r.row;
}

int qry_test_point_rows(AppState* app, plat::HWND dialog, int row, TestPoint* point)
{
    if (!app || !point)
        return row;
    QnRows r{{app, dialog, row}};
    r.add("Type:", "Test Point");
    r.point("At:", point->x, point->y);
    static const char* const kSides[] = {"Unknown", "Top", "Bottom", "Through"};
    // Sides outside 1 to 3 are mapped to index 0, so a side of 7 reads "Unknown" and the array is
    // never read past its end.
    r.add("Side:", kSides[point->side >= 1 && point->side <= 3 ? point->side : 0]);
    r.add("Net:", point->net ? net_get_name(point->net) : "Single pad net");
    char dcode[32] = "Unknown";
    // A negative aperture index means there is no aperture to look up, so the preset text stays.
    if (point->aperture >= 0)
        std::snprintf(dcode, sizeof dcode, "D%d", apt_dcode_of_index(point->aperture));
    r.add("Dcode:", dcode);
    if (app->current_editor == kEditorNails)
        r.add("Probed:", point->probed ? "Yes" : "No");
    r.add("Position:", point->end_point ? "End Point" : "Mid Point");
    return r.row;
}

// A fixture probe or stiffener: its two ends, the fixture holding it, its
// definition's id and size, and in the combo box one line per hole the pin
// makes in the fixture's plates with the drill the fixture's rules give for
// it from the fixture drill tool table.
int qry_fixture_pin_rows(AppState* app, plat::HWND dialog, int row, ProbePin* pin, int stiffener)
{
    if (!app || !pin)
        return row;
    QnRows r{{app, dialog, row}};
    r.add("Type:", stiffener ? "Fixture Stiffener" : "Fixture Probe");
    r.point("Tip At:", pin->tip_x, pin->tip_y);
    r.point("Top At:", pin->top_x, pin->top_y);
    // The stiffener flag picks the owner lookup here and the definition list below; both must
    // follow it, since the pin's definition id is looked up in that list. Without an owner the
    // side row is left out.
    Fixture* fixture = stiffener ? tf_pin_owner_stiffeners(app, pin) : tf_pin_owner_probes(app, pin);
    if (fixture)
        r.add("Side:", fixture->side == 1 ? "Top Fixture" : fixture->side == 2 ? "Bottom Fixture" : " ");
    r.integer("Probe ID:", pin->pindef_id);
    FixtureRule* rule = tf_rule_of(app);
    ListHead* defs = stiffener ? tf_rule_stiffener_defs(rule) : tf_rule_probe_defs(rule);
    if (ProbeDef* def = tf_pindef_find(defs, pin->pindef_id))
        r.distance("Size:", def->shaftdia);
    // The hole lines exist only in the combo box, so they are skipped when there is no dialog.
    if (dialog) {
        query_show_combo(dialog);
        NcToolTable* table = tf_drill_table(app);
        ListHead sizes{};
        // This fills a local list that tf_drill_sizes_clear must empty again, so any early exit
        // added to the loop has to pass through that call.
        tf_drill_sizes_from_table(&sizes, table);
        int lines = 0;
        for (auto* hole = static_cast<PinHole*>(pin->holes ? pin->holes->first : nullptr); hole; hole = hole->next) {
            char diameter[48], drill[48] = "Undefined", text[160];
            std::snprintf(diameter, sizeof diameter, "%s", unit_format_db_cur(app, hole->diameter));
            const std::int32_t size =
                tf_drill_size_pick(&sizes, hole->diameter, tf_rule_min_oversize(rule), tf_rule_max_oversize(rule));
            // A drill is printed only when a size was picked within the rule's oversize limits,
            // the table exists and the tool call returns a tool. Otherwise the line keeps
            // "Undefined".
            if (size > 0 && table && nc_tool_find_or_add(table, size, 3))
                std::snprintf(drill, sizeof drill, "%s", unit_format_db_cur(app, size));
            std::snprintf(text, sizeof text, "Plate:%d%s-Hole:%s-Drill:%s", int(hole->plate_id),
                          fixture && fixture->side == 1 ? "T" : "B", diameter, drill);
            plat::SendDlgItemMessage(dialog, kQryCombo, plat::CB_ADDSTRING, 0, reinterpret_cast<plat::LPARAM>(text));
            ++lines;
        }
        tf_drill_sizes_clear(&sizes);
        // The first line is selected only if at least one was added, since an empty combo box has
        // no item 0.
        if (lines)
            plat::SendDlgItemMessage(dialog, kQryCombo, plat::CB_SETCURSEL, 0, 0);
    }
    return r.row;
}

int qry_step_image_rows(AppState* app, plat::HWND dialog, int row, StepImage* image)
{
    if (!app || !image)
        return row;
    QnRows r{{app, dialog, row}};
    r.add("Type:", "Step Image");
    r.integer("Id:", image->id);
    r.point("At:", image->loc_x, image->loc_y);
    char angle[32];
    std::snprintf(angle, sizeof angle, "%.2lf", image->angle);
    r.add("Angle:", angle);
    return r.row;
}

int qry_panel_symbol_rows(AppState* app, plat::HWND dialog, int row, SymbolInst* instance)
{
    if (!app || !instance)
        return row;
    QnRows r{{app, dialog, row}};
    SymbolDef* def = instance->symbol;
    // An instance without a definition still gets its type and name rows, with empty text, so the
    // row layout stays the same.
    const char* type = def ? sym_type_name(def->type) : nullptr;
    r.add("Type:", type ? type : "");
    r.point("At:", instance->x, instance->y);
    r.add("Name:", def && def->name ? def->name : "");
    char text[64];
    std::snprintf(text, sizeof text, "%.2lf", instance->angle);
    r.add("Angle:", text);
    sym_nc_scope_text(instance, text, sizeof text);
    r.add("Drill Data:", text);
    return r.row;
}

int qry_drill_seq_rows(AppState* app, plat::HWND dialog, int row, SymDrillSeq* seq)
{
    if (!app || !seq)
        return row;
    QnRows r{{app, dialog, row}};
    qn_drill_group(r, "First Drill", seq->x1, seq->y1, seq->first_spec);
    qn_drill_group(r, "Last Drill", seq->x2, seq->y2, seq->last_spec);
    r.add("Type", qn_plating(seq->plated));
    // A count of zero or less is shown as "N/A" rather than as a number.
    if (seq->hits > 0)
        r.integer("Num Hits:", seq->hits);
    else
        r.add("Num Hits:", "N/A");
    // The sequence is copied into the editor's record only if that record exists; the rows are the
    // same either way.
    if (app->sym_drill)
        drill_seq_to_record(seq, app->sym_drill);
    return r.row;
}

int qry_drill_hit_rows(AppState* app, plat::HWND dialog, int row, SymDrillHit* hit)
{
    if (!app || !hit)
        return row;
    QnRows r{{app, dialog, row}};
    // A single hit has one drill group and no count, unlike a sequence with its first and last
    // drill.
    qn_drill_group(r, "Drill Hit", hit->x, hit->y, hit->spec);
    r.add("Type", qn_plating(hit->plated));
    if (app->sym_drill)
        drill_hit_to_record(hit, app->sym_drill);
    return r.row;
}
