// The two filters of a modify command: the select filter (what a click or a
// window may select) and the snap filter (what the cursor may snap to),
// filled per editor from the operation and the session's edit switches and
// texts; and the snap to other data that the command frame asks for.
#include <initializer_list>

#include "edit/edit.h"
#include "frame/frame.h"
#include "model/records.h"
#include "testfix/testfix.h"

namespace {

// Writes the flags directly with no null test, so callers must pass a real filter. Kinds that are
// not listed keep their state, which lets the presets stack several calls.
void mf_off(SelectionFilter* f, std::initializer_list<int> kinds)
{
    for (int k : kinds)
        f->kinds[k] = 0;
}

void mf_on(SelectionFilter* f, std::initializer_list<int> kinds)
{
    for (int k : kinds)
        f->kinds[k] = 1;
}

// Both ends are included: 56 to 64 clears nine kinds.
void mf_off_range(SelectionFilter* f, int from, int to)
{
    for (int k = from; k <= to; ++k)
        f->kinds[k] = 0;
}

bool mf_vertex_op(int op) { return op >= 9 && op <= 12; }

// the vertex operations' own kinds (voids where the editor edits them)
void mf_vertex_kinds(SelectionFilter* f, int op, bool voids)
{
    // Everything goes off first, so whatever the filter held before is lost and only the kinds of
    // this operation remain. For op 10 with voids the result is 16, 20 and 21; without voids it is
    // 16 and 20.
    edit_filter_set_all_kinds(nullptr, f, 0);
    switch (op) {
    case 9:
        mf_on(f, {15, 16, 18, 20});
        if (voids)
            mf_on(f, {19, 21});
        break;
    case 10:
        mf_on(f, {16, 20});
        if (voids)
            mf_on(f, {21});
        break;
    case 11:
        mf_on(f, {15, 18});
        if (voids)
            mf_on(f, {19});
        break;
    // Callers test mf_vertex_op first, so only op 12 gets here.
    default:
        mf_on(f, {16});
        break;
    }
}

// edit-class and NC path bits with the kinds they govern
struct MfBit {
    // One session mask bit and the index in the filter's kinds table that it switches.
    int bit;
    int kind;
};
const MfBit kMfClassKinds[] = {{kEditClassPolyRaster, 8},  {kEditClassPolyVector, 9}, {kEditClassPolyOutline, 10},
                               {kEditClassTextStroked, 5}, {kEditClassTextTrueType, 6}};
const MfBit kMfPathKinds[] = {{kNcPathMill, 46},          {kNcPathMilledSlot, 47},    {kNcPathMilledCircle, 48},
                              {kNcPathPlatedDrill, 49},   {kNcPathUnplatedDrill, 50}, {kNcPathDrilledText, 51},
                              {kNcPathDrilledSlot, 52},   {kNcPathDrilledCircle, 53}, {kNcPathOperatorMsg, 54},
                              {kNcPathOptionalStop, 55}};

// Only clears, never sets: a path kind whose bit is on keeps the state it already had. It must
// therefore run after the step that turns the path kinds on.
void mf_path_mask(AppState* app, SelectionFilter* f)
{
    for (const MfBit& b : kMfPathKinds)
        if (!(app->session->kind_masks[1] & b.bit))
            f->kinds[b.kind] = 0;
}

// Design preset (CAM, Part, Cap) and panel preset (Panel).
void mf_design_preset(AppState* app, SelectionFilter* sel, SelectionFilter* snap, int op, bool panel)
{
    // kind_masks[0] holds the edit-class bits; the path bits sit in kind_masks[1] and are read by
    // mf_path_mask.
    const int mask = app->session->kind_masks[0];
    const bool window = (app->session->select_mode & 0x80) != 0;
    edit_filter_apply_session_texts(app, sel, snap);
    edit_filter_snap_preset(app, snap);
    // Vertex operations leave here with their own short list, so the class, path, drill and mill
    // switches below do not affect them. The snap filter is already filled by then.
    if (mf_vertex_op(op)) {
        int editor = app->current_editor;
        mf_vertex_kinds(sel, op, editor == kEditorCam || editor == kEditorPanel);
        return;
    }
    // This preset starts with everything on and takes kinds away, while the NC, probe, fixture and
    // symbol presets start with everything off and add. A new kind would thus be selectable here
    // until some step removes it.
    edit_filter_set_all_kinds(app, sel, 1);
    mf_off_range(sel, 56, 64);
    for (const MfBit& b : kMfClassKinds)
        if (!(mask & b.bit))
            sel->kinds[b.kind] = 0;
    mf_path_mask(app, sel);
    mf_off(sel, {31, 15, 16, 18, 19, 20, 21, 36, 37, 40, 41, 42, 43, 44, 69, 70});
    if (!panel)
        mf_off(sel, {67, 68});
    // Operation-specific removals on top of the common ones. A window drops 27 and 28 for ops 2,
    // 5, 6 and 7, where a click may still select them; op 4 and the default case drop them either
    // way.
    switch (op) {
    case 0:
    case 1:
        break;
    case 2:
        mf_off(sel, {23, 24, 25, 29, 30});
        if (window)
            mf_off(sel, {27, 28});
        break;
    case 5:
    case 6:
    case 7:
        mf_off(sel, {23, 24, 25, 29, 30, 36, 38, 39});
        if (window)
            mf_off(sel, {27, 28});
        if (panel)
            mf_off(sel, {67});
        // In the panel editor op 5 keeps 68, while ops 6 and 7 lose it as well.
        if (panel && op != 5)
            mf_off(sel, {68, 69, 70});
        break;
    case 4:
        mf_off(sel, {23, 24, 25, 27, 28, 29, 30});
        break;
    // Same list as op 4 plus 38 and 39, so those two remain selectable for op 4 but not here.
    default:
        mf_off(sel, {23, 24, 25, 27, 28, 29, 30, 38, 39});
        break;
    }
    if (!(mask & kEditClassDraws))
        edit_filter_set_draws(app, sel, 0);
    if (!(mask & kEditClassFlashes))
        edit_filter_set_flashes(app, sel, 0);
    // Only op 4 ties kinds 13 and 33 to the vias switch, on or off; for other operations the
    // switch is not consulted.
    if (op == 4) {
        std::uint8_t vias = (mask & kEditClassVias) ? 1 : 0;
        sel->kinds[13] = sel->kinds[33] = vias;
    }
    if (!(mask & kEditClassComponents))
        sel->kinds[22] = 0;
    // Snapping to drill hits is turned on whatever the drill switch says; only the select filter
    // follows the switch below.
    edit_filter_set_drill_hits(app, snap, 1);
    if (mask & kEditClassDrill) {
        mf_off(sel, {49, 50});
        edit_filter_set_drill_hits(app, sel, 1);
    } else {
        edit_filter_set_drills(app, sel, 0);
    }
    if (!(mask & kEditClassMill))
        edit_filter_set_mill(app, sel, 0);
    if (panel)
        mf_off(sel, {69, 70, 63, 65});
}

// Selects among NC path kinds only. Unlike the design preset, the drill and mill switches here
// restrict the snap filter as well as the select filter.
void mf_nc_preset(AppState* app, SelectionFilter* sel, SelectionFilter* snap, int op)
{
    const int mask = app->session->kind_masks[0];
    SessionState* ss = app->session;
    edit_filter_layers_from_display(app, sel);
    edit_filter_set_all_kinds(app, sel, 0);
    edit_filter_set_nc_paths(app, sel, 1);
    // A return of 1 means the text was rejected, so it is emptied and will not be parsed again
    // next time. Slots 1 and 2 are the same ones edit_filter_apply_session_texts uses for tools
    // and tabs.
    if (edit_filter_parse_tools(app, sel, ss->filter_texts[1]) == 1)
        ss->filter_texts[1][0] = 0;
    if (edit_filter_parse_tabs(app, sel, ss->filter_texts[2]) == 1)
        ss->filter_texts[2][0] = 0;
    edit_filter_layers_from_display(app, snap);
    edit_filter_snap_preset(app, snap);
    for (SelectionFilter* f : {sel, snap}) {
        if (mask & kEditClassDrill) {
            mf_off(f, {49, 50});
            edit_filter_set_drill_hits(app, f, 1);
        } else {
            edit_filter_set_drills(app, f, 0);
        }
        if (!(mask & kEditClassMill))
            edit_filter_set_mill(app, f, 0);
    }
    // Kinds 38 and 39 went off with the rest above, so they come back only for ops 2 and 4, and
    // only while the mill or drill switch is on.
    bool move_or_delete = op == 2 || op == 4;
    if ((mask & kEditClassDrill) && move_or_delete)
        sel->kinds[39] = 1;
    if ((mask & kEditClassMill) && move_or_delete)
        sel->kinds[38] = 1;
    // Runs last so that a path type switched off stays off, whatever the steps above turned on
    // among kinds 46 to 55.
    mf_path_mask(app, sel);
}

// Select ends up with kinds 37 and 40 only, whatever the operation. The kinds of the snap filter
// are not set here, only its layers.
void mf_probe_preset(AppState* app, SelectionFilter* sel, SelectionFilter* snap)
{
    edit_filter_apply_session_texts(app, sel, snap);
    edit_filter_set_all_kinds(app, sel, 0);
    mf_on(sel, {37, 40});
}

void mf_fixture_preset(AppState* app, SelectionFilter* sel, SelectionFilter* snap)
{
    edit_filter_apply_session_texts(app, sel, snap);
    edit_filter_set_all_kinds(app, sel, 0);
    if (snap)
        edit_filter_set_all_kinds(app, snap, 0);
    // The command, not the operation, picks the single selectable kind. A command not listed
    // leaves the select filter empty, so nothing can be selected.
    switch (app->command->id) {
    case 1153:
    case 1155:
        mf_on(sel, {37});
        break;
    case 1154:
    case 1156:
        mf_on(sel, {40});
        break;
    case 1128:
    case 1130:
        mf_on(sel, {41});
        break;
    case 1129:
        mf_on(sel, {44});
        break;
    default:
        break;
    }
}

void mf_symbol_preset(AppState* app, SelectionFilter* sel, SelectionFilter* snap, int op)
{
    edit_filter_apply_session_texts(app, sel, snap);
    edit_filter_snap_preset(app, snap);
    if (mf_vertex_op(op)) {
        // Voids are never offered here, unlike in the CAM and panel editors.
        mf_vertex_kinds(sel, op, false);
        return;
    }
    edit_filter_set_all_kinds(app, sel, 0);
    edit_filter_set_kind(app, sel, 11, 1);
    mf_on(sel, {12, 69, 70});
}

}  // namespace

int edit_filter_apply_session_texts(AppState* app, SelectionFilter* select, SelectionFilter* snap)
{
    SessionState* ss = app->session;
    if (app->current_editor != kEditorCap) {
        using Parse = int (*)(AppState*, SelectionFilter*, const char*);
        // The order must match the slots of filter_texts: 0 for D-codes, 1 for tools, 2 for tabs.
        // The texts narrow the select filter only; snap just gets its layers.
        const Parse parsers[3] = {edit_filter_parse_dcodes, edit_filter_parse_tools, edit_filter_parse_tabs};
        for (int i = 0; i < 3; ++i)
            if (parsers[i](app, select, ss->filter_texts[i]) == 1)
                ss->filter_texts[i][0] = 0;  // rejected: forgotten, the table all on
    }
    edit_filter_layers_from_display(app, select);
    edit_filter_layers_from_display(app, snap);
    return 1;
}

int edit_filter_snap_preset(AppState* app, SelectionFilter* filter)
{
    if (!filter)
        return 0;
    edit_filter_set_all_kinds(app, filter, 1);
    // The gaps in the list are kinds that stay on, such as 17 and 23.
    mf_off(filter, {14, 15, 16, 18, 19, 20, 21, 22, 24, 25, 31, 36, 37, 40, 41, 42, 43, 44, 69, 70});
    return 1;
}

// Returns 1 when the filters were filled. A null select or an editor without a case returns 0 and
// leaves both filters untouched.
int edit_modify_filters_setup(AppState* app, SelectionFilter* select, SelectionFilter* snap, int operation)
{
    if (!select)
        return 0;
    switch (app->current_editor) {
    case kEditorPanel:
        mf_design_preset(app, select, snap, operation, true);
        break;
    case kEditorCam:
    case kEditorPart:
    case kEditorCap:
        mf_design_preset(app, select, snap, operation, false);
        break;
    case kEditorProbe:
        mf_probe_preset(app, select, snap);
        break;
    case kEditorNails:
        mf_fixture_preset(app, select, snap);
        break;
    case kEditorNc:
        mf_nc_preset(app, select, snap, operation);
        break;
    case kEditorSymbol:
        mf_symbol_preset(app, select, snap, operation);
        break;
    default:
        return 0;
    }
    return 1;
}

// Returns 0 on success, the reverse of the filter functions above. Any other value comes straight
// from ref_snap_point, and the cursor is then not moved.
int edit_pick_snap_point(AppState* app, std::int32_t x, std::int32_t y, std::int32_t tolerance, ItemRef* ref)
{
    DbPoint p{x, y};
    int found = ref_snap_point(app, x, y, tolerance, ref, &p);
    if (found != 0)
        return found;
    pick_snap_cursor_to_ref(app, x, y, tolerance, ref);
    return 0;
}

namespace {

// The temporary filter of a snap to other data, by editor and command.
void mf_snap_other_kinds(AppState* app, SelectionFilter* f)
{
    const int command = app->command->id;
    switch (app->current_editor) {
    case kEditorCam:
    case kEditorPart:
    case kEditorCap:
    case kEditorPanel:
        // These two commands skip the snap preset and only remove kinds from the filter as it was
        // created. Kinds 15 and 18 to 21, which the preset would clear, are left alone, while 1,
        // 7, 67 and 68 go.
        if (command == 220 || command == 221) {
            mf_off(f, {1, 7, 14, 16, 22, 24, 25, 31, 36, 37, 40, 41, 42, 43, 44, 67, 68, 69, 70});
        } else if (command == 302) {
            edit_filter_snap_preset(app, f);
        }
        break;
    case kEditorProbe:
        edit_filter_snap_preset(app, f);
        break;
    case kEditorNails: {
        edit_filter_snap_preset(app, f);
        auto* last = static_cast<ItemRef*>(app->selection ? app->selection->last : nullptr);
        if (command == 1130 && last && last->kind == 41) {
            // a fixture probe snaps to the grid of its own fixture's probe type only
            bool second = ref_fixture(last) && ref_fixture(last) == tf_fixture_by_side(app, 2);
            edit_filter_set_all_kinds(app, f, 0);
            f->kinds[second ? 43 : 42] = 1;
        }
        break;
    }
    case kEditorNc:
        edit_filter_snap_preset(app, f);
        // Trades kind 45 for 56 to 64 and 66; 65 is already on from the preset.
        if (command == 1253) {
            f->kinds[45] = 0;
            mf_on(f, {56, 57, 58, 59, 60, 61, 62, 63, 64, 66});
        }
        break;
    default:
        break;
    }
}

}  // namespace

int edit_pick_snap_other(AppState* app, std::int32_t x, std::int32_t y)
{
    SelectionFilter* f = edit_filter_new(app);
    if (!f)
        return 0;
    mf_snap_other_kinds(app, f);
    if (app->current_editor != kEditorCap)
        edit_filter_layers_from_display(app, f);
    // Done once, before the first pick. The loop below reuses the same filter for every pick, so
    // resetting inside it could bring the same object back each time.
    edit_filter_range_reset(f);
    const std::int32_t tolerance = app->settings->snap_distance[app->current_editor];
    int snapped = 0;
    ItemRef* first = nullptr;
    // Tries the objects near the point in turn until one takes the snap, none is left, or the
    // first comes round again. With A highlighted and B failing to snap, A is kept as first, B is
    // released, and the next A ends the loop with 0.
    while (ItemRef* ref = pick_item_near(app, x, y, tolerance, f)) {
        if (first && ref_equal(first, ref)) {
            ref_release(ref);
            break;  // round to the first object again
        }
        // Highlighted objects are passed over before any snap is tried, so the cursor does not
        // move to them.
        if (!ref_is_highlighted(ref) && edit_pick_snap_point(app, x, y, tolerance, ref) == 0) {
            snapped = 1;
            ref_release(ref);
            break;
        }
        // The first refused reference is held for the comparison above and released after the
        // loop; every other one is released within its own pass.
        if (!first)
            first = ref;
        else
            ref_release(ref);
    }
    ref_release(first);
    edit_filter_free(app, f);
    return snapped;
}
