// The NC editor's state: the current tool table, tool and tab and the other
// choices of the add commands, their macro-command setters (each refreshes
// its toolbar control only when the value changes), and the checks with
// which every NC add command begins.
#include "nced/nced.h"

#include <cstdlib>
#include <cstring>

#include "display/display.h"
#include "frame/frame.h"
#include "nc/nc.h"
#include "nc/nc_records.h"

namespace {

constexpr int kNcedLayerTypeNc = 21;  // NC data layers

// Table number 0 means that no table is chosen, so it gives null without a search. Callers test
// for null before they use the table.
NcToolTable* nced_state_table(AppState* app, NcEditorState* state)
{
    return state && state->table_number ? nc_tbl_find(nc_tbl_list(app), int(state->table_number)) : nullptr;
}

// Stores a heap copy of text without its leading and trailing white space;
// an empty or blank text stores none. 1 when the stored text changed.
int nced_state_text_set(char** slot, const char* text)
{
    // A null text is handled like an empty one and so clears the slot.
    const char* begin = text ? text : "";
    while (*begin == ' ' || *begin == '\t' || *begin == '\r' || *begin == '\n')
        ++begin;
    std::size_t n = std::strlen(begin);
    while (n && (begin[n - 1] == ' ' || begin[n - 1] == '\t' || begin[n - 1] == '\r' || begin[n - 1] == '\n'))
        --n;
    if (!n) {
        if (!*slot)
            return 0;
        std::free(*slot);
        *slot = nullptr;
        return 1;
    }
    // The comparison uses the trimmed text: with "ABC" stored, "  ABC " is cut to three
    // characters, matches, and returns 0 without a new allocation.
    if (*slot && std::strlen(*slot) == n && std::memcmp(*slot, begin, n) == 0)
        return 0;
    // The copy is complete before the old text is freed. A failed allocation therefore leaves the
    // stored text as it was, and text may even point into the old string.
    char* copy = static_cast<char*>(std::malloc(n + 1));
    if (!copy)
        return 0;
    std::memcpy(copy, begin, n);
    copy[n] = '\0';
    std::free(*slot);
    *slot = copy;
    return 1;
}

// Stores a number field; 1 when it changed.
int nced_state_word_set(std::uint32_t* field, int value)
{
    // The fields are unsigned, so the value is converted before comparing. A negative value such
    // as -1 is stored as 4294967295, still matches when -1 is set again, and comes back through
    // the int casts of the getters.
    if (*field == std::uint32_t(value))
        return 0;
    *field = std::uint32_t(value);
    return 1;
}

// Returns null so that a check can show its message and fail in a single return statement.
LayerRec* nced_refuse(AppState* app, const char* text)
{
    ui_message_box(app, text, "NC Add");
    return nullptr;
}

// Runs the checks from the layer to its tool table to the tool and stops at the first failure, so
// the user sees at most one message. A tool_ref of 0 means that there is no tool; the caller
// supplies the wording for that case.
LayerRec* nced_check_add(AppState* app, int tool_ref, const char* no_tool)
{
    LayerRec* layer = nced_check_nc_layer(app);
    if (!layer)
        return nullptr;
    if (!lyr_tool_table(layer))
        return nced_refuse(app, "No NC tool table is assigned to the active layer!");
    if (!tool_ref)
        return nced_refuse(app, no_tool);
    return layer;
}

}  // namespace

NcEditorState* nc_add_settings(AppState* app)
{
    return app ? app->nc_editor : nullptr;
}

void nced_state_reset(NcEditorState* state)
{
    if (!state)
        return;
    // The two texts are heap blocks owned by the state. Their pointers are carried across the
    // memset, since zeroing them would lose the blocks; a reset thus keeps the texts while the
    // other choices go back to their start values.
    char* drill_text = state->drill_text;
    char* opmsg_text = state->opmsg_text;
    std::memset(state, 0, sizeof *state);
    state->drill_text = drill_text;
    state->opmsg_text = opmsg_text;
    // The one choice that does not start at 0; nced_plated_add gives the same 1 when there is no
    // state.
    state->plated_add = 1;
}

void nced_state_clear(AppState*, NcEditorState* state)
{
    // Comes before the null test, so the parked data is reset even without an editor state.
    nced_park_reset();
    if (!state)
        return;
    // The texts must be freed here, because nced_state_reset deliberately keeps them. Setting null
    // frees each block and clears its pointer, so the reset then carries over two nulls.
    nced_state_text_set(&state->drill_text, nullptr);
    nced_state_text_set(&state->opmsg_text, nullptr);
    nced_state_reset(state);
}

// Draws whatever tool the state names at the moment of the call. A change of table or tool
// therefore needs two calls: mode 0 before the fields change, to take the highlight off the old
// tool, and mode 4 afterwards for the new one. Nothing is drawn while the highlight setting is off
// or the table or tool is 0.
void nced_highlight_current_tool(AppState* app, NcEditorState* state, int mode)
{
    if (!app || !state || !app->settings || !app->settings->highlight)
        return;
    if (!state->table_number || !state->tool_ref)
        return;
    if (NcToolTable* table = nced_state_table(app, state))
        draw_nc_tool_mode(app, table, int(state->tool_ref), mode);
}

// Redraws the highlight without changing the selection and passes on the result of the drawing; 0
// means that there was nothing to highlight.
int nced_tool_highlight_draw(AppState* app)
{
    NcEditorState* state = nc_add_settings(app);
    if (!state || !app->settings || !app->settings->highlight || !state->table_number || !state->tool_ref)
        return 0;
    NcToolTable* table = nced_state_table(app, state);
    return table ? draw_nc_tool_mode(app, table, int(state->tool_ref), 4) : 0;
}

void nced_set_current_table(AppState* app, NcEditorState* state, int number)
{
    // Setting the same table again returns early, which keeps the tool the user chose; going on
    // would put the first tool back.
    if (!state || state->table_number == std::uint32_t(number))
        return;
    nced_highlight_current_tool(app, state, 0);
    state->table_number = std::uint32_t(number);
    NcToolTable* table = nced_state_table(app, state);
    auto* first = table ? static_cast<NcTool*>(table->tools.first) : nullptr;
    // A tool reference counts only within its table, so the old one cannot be kept. The first tool
    // of the new table takes over, or 0 when the table is empty or not found.
    state->tool_ref = first ? std::uint32_t(first->reference) : 0;
    ui_toolbar_show_nc_tools(app, int(state->tool_ref));
    nced_highlight_current_tool(app, state, 4);
}

// The reference is stored without checking that the table has such a tool. With refresh 0 the
// drawing still changes its highlight but the toolbar's tool list is left alone;
// nced_set_current_tool_quiet uses that.
void nced_set_current_tool_ex(AppState* app, NcEditorState* state, int reference, int refresh)
{
    if (!state || state->tool_ref == std::uint32_t(reference))
        return;
    nced_highlight_current_tool(app, state, 0);
    state->tool_ref = std::uint32_t(reference);
    if (refresh)
        ui_toolbar_show_nc_tools(app, reference);
    nced_highlight_current_tool(app, state, 4);
}

int nced_set_current_tool(AppState* app, NcEditorState* state, int reference)
{
    nced_set_current_tool_ex(app, state, reference, 1);
    // Reads the state back rather than returning the argument, so a missing state gives 0.
    return state ? int(state->tool_ref) : 0;
}

void nced_set_current_tool_quiet(AppState* app, NcEditorState* state, int reference)
{
    nced_set_current_tool_ex(app, state, reference, 0);
}

int nced_tool_filter_begin(AppState* app, NcEditorState* state, int type)
{
    // The toolbar gets its filter first, even without a state, so the tool lists shown further
    // down already follow the new type.
    ui_toolbar_set_tool_filter(app, type);
    if (!state)
        return 0;
    NcToolTable* table = nced_state_table(app, state);
    NcTool* current = table ? nc_tool_find(table, int(state->tool_ref)) : nullptr;
    // When the reference names no tool of the table, it is returned unchanged and no replacement
    // is looked for.
    if (!current)
        return int(state->tool_ref);
    if (nc_tool_fits(current, type)) {
        ui_toolbar_show_nc_tools(app, int(state->tool_ref));
        return int(state->tool_ref);
    }
    NcTool* fitting = nc_tool_first_fitting(table, type);
    // The current tool does not fit the type, so the first fitting one replaces it: with tool 5
    // current and tool 8 the first that fits, 8 is selected and returned. If none fits, the tool
    // becomes 0, which the add checks refuse with their no-tool message.
    return nced_set_current_tool(app, state, fitting ? fitting->reference : 0);
}

std::uint32_t nced_plated_add(NcEditorState* state)
{
    return state ? state->plated_add : 1;
}

void nced_set_panel_mode(NcEditorState* state, int on)
{
    if (state)
        state->panel_mode = on ? 1 : 0;
}

int nc_entered_from_panel(AppState* app)
{
    NcEditorState* state = nc_add_settings(app);
    return state && state->panel_mode ? 1 : 0;
}

int nced_panel_mode(AppState* app)
{
    // Stricter than nc_entered_from_panel: the stored flag counts only while the NC editor is the
    // current one, so a flag left set has no effect in other editors.
    return app && app->current_editor == kEditorNc && nc_entered_from_panel(app) ? 1 : 0;
}

// Either flag alone is enough to give 1, so clearing one of them changes nothing while the other
// is still set.
int nced_view_flag(AppState* app)
{
    NcEditorState* state = nc_add_settings(app);
    return state && (state->hide_compensation || state->edit_suppresses_compensation) ? 1 : 0;
}

int nced_current_table(AppState* app)
{
    NcEditorState* state = nc_add_settings(app);
    return state ? int(state->table_number) : 0;
}

int nced_current_tool_ref(AppState* app)
{
    NcEditorState* state = nc_add_settings(app);
    return state ? int(state->tool_ref) : 0;
}

int nc_drill_text_vertical(AppState* app)
{
    NcEditorState* state = nc_add_settings(app);
    return state ? int(state->text_vertical) : 0;
}

int nc_circle_outside(AppState* app)
{
    NcEditorState* state = nc_add_settings(app);
    return state ? int(state->circle_outside) : 0;
}

int nc_circle_clockwise(AppState* app)
{
    NcEditorState* state = nc_add_settings(app);
    return state ? int(state->circle_direction) : 0;
}

// ---- the checks of the add commands ---------------------------------------------

LayerRec* nced_current_layer(AppState* app)
{
    return app && app->attr ? app->attr->layer : nullptr;
}

LayerRec* nced_check_nc_layer(AppState* app)
{
    // Having no current layer fails silently; only a layer of the wrong type brings up the
    // message. Callers get null in both cases.
    LayerRec* layer = nced_current_layer(app);
    if (!layer)
        return nullptr;
    if (lyr_type(layer) != kNcedLayerTypeNc)
        return nced_refuse(app, "Current layer is not an NC data layer!");
    return layer;
}

LayerRec* nced_check_drill_add(AppState* app, int tool_ref)
{
    return nced_check_add(app, tool_ref, "No drill tools are available!");
}

LayerRec* nced_check_mill_add(AppState* app, int tool_ref)
{
    return nced_check_add(app, tool_ref, "No mill tools are available!");
}

// ---- macro-command setters ------------------------------------------------------

int mc_set_drill_tool(AppState* app, NcEditorState* nc, int a1)
{
    // The setters in this group return 0 only when there is no editor state. Setting a value that
    // is already stored still returns 1, so the result does not tell whether anything changed.
    if (!nc)
        return 0;
    nced_set_current_tool(app, nc, a1);
    return 1;
}

int mc_set_current_tabid(AppState* app, NcEditorState* nc, int a1)
{
    if (!nc)
        return 0;
    if (nced_state_word_set(&nc->tab_id, a1))
        ui_toolbar_fill_tabs(app);
    return 1;
}

int mc_nc_set_mill_path_seg_type(AppState* app, NcEditorState* nc, int a1)
{
    if (!nc)
        return 0;
    // The comparison handed to the toolbar differs between the radio setters: it is true for 0
    // here, for any nonzero value in the plated setter, and for exactly 1 in the operator message
    // position and first/last setters.
    if (nced_state_word_set(&nc->segment_type, a1))
        ui_toolbar_set_radio(app, 1197, 1198, a1 == 0);
    return 1;
}

int mc_nc_set_mill_path_tang_arc(AppState* app, NcEditorState* nc, int a1)
{
    if (!nc)
        return 0;
    if (nced_state_word_set(&nc->tangent_arc, a1))
        ui_toolbar_check_tangential(app, a1);
    return 1;
}

int mc_nc_set_circ_inout(AppState* app, NcEditorState* nc, int a1)
{
    if (!nc)
        return 0;
    if (nced_state_word_set(&nc->circle_outside, a1))
        ui_toolbar_show_inout(app, a1);
    return 1;
}

int mc_nc_set_circ_dir(AppState* app, NcEditorState* nc, int a1)
{
    if (!nc)
        return 0;
    if (nced_state_word_set(&nc->circle_direction, a1))
        ui_toolbar_show_circle_dir(app, a1);
    return 1;
}

int mc_set_nc_plated_add_drill(AppState* app, NcEditorState* nc, int a1)
{
    if (!nc)
        return 0;
    if (nced_state_word_set(&nc->plated_add, a1))
        ui_toolbar_set_radio(app, 1204, 1205, a1 != 0);
    return 1;
}

int mc_nc_set_drill_text_cmd(AppState* app, NcEditorState* nc, int a1)
{
    if (!nc)
        return 0;
    if (nced_state_word_set(&nc->text_vertical, a1))
        ui_toolbar_show_drill_text_dir(app, a1);
    return 1;
}

int mc_nc_set_drill_text_text(AppState*, NcEditorState* nc, const char* text)
{
    if (!nc)
        return 0;
    // The change result is dropped, as no toolbar control is refreshed here. A blank text removes
    // the stored one, leaving a null pointer that readers must allow for.
    nced_state_text_set(&nc->drill_text, text);
    return 1;
}

int mc_nc_set_operator_msg_pos(AppState* app, NcEditorState* nc, int a1)
{
    if (!nc)
        return 0;
    if (nced_state_word_set(&nc->opmsg_before, a1))
        ui_toolbar_set_radio(app, 1200, 1201, a1 == 1);
    return 1;
}

int mc_nc_set_operator_msg_text(AppState*, NcEditorState* nc, const char* text)
{
    if (!nc)
        return 0;
    nced_state_text_set(&nc->opmsg_text, text);
    return 1;
}

int mc_nc_set_FirstOrLast(AppState* app, NcEditorState* nc, int a1)
{
    if (!nc)
        return 0;
    if (nced_state_word_set(&nc->first_last, a1))
        ui_toolbar_set_radio(app, 1206, 1207, a1 == 1);
    return 1;
}

// Merged PCBs are the placed definitions of a merged design (type 1).
int nc_merged_drill_data(AppState* app) { return app ? nc_symbols_have_nc(app, 3) : 0; }
int nc_merged_mill_data(AppState* app) { return app ? nc_symbols_have_nc(app, 2) : 0; }

// ---- the drill sort's settings, as the drill sort dialog posts them ----

namespace {

constexpr NcDrillSortSettings kNcedSortStart = {0, 635000, -1, 0, 0};
// One copy for the whole program, not part of NcEditorState, so nced_state_reset and
// nced_state_clear leave it alone.
NcDrillSortSettings g_nced_sort = kNcedSortStart;

}  // namespace

const NcDrillSortSettings* nced_drill_sort_settings() { return &g_nced_sort; }

// Points at the same object as the const accessor, so a write through it shows at once in pointers
// handed out earlier.
NcDrillSortSettings* nced_drill_sort_settings_mut() { return &g_nced_sort; }

void nced_drill_sort_settings_reset() { g_nced_sort = kNcedSortStart; }

int mc_drill_firstlast(int a1)
{
    g_nced_sort.first_last = a1;
    return 1;
}

// The drill layer becomes current when it holds drill data; otherwise the
// running command (the drill sort) ends.
int mc_drill_sort_set(AppState* app, int a1, int a3, int a4)
{
    // The settings are stored before the layer is looked at, so they stay in force even when the
    // call returns 0.
    g_nced_sort.scheme = a1;
    g_nced_sort.scan_width = a3;
    g_nced_sort.layer = a4;
    // A null app gives a null layer and ends in the 0 return, but the settings above have still
    // been stored.
    LayerRec* layer = app ? lyr_find(app->current_list, a4) : nullptr;
    if (layer && nc_layer_has_drills(app, layer))
        return lyr_make_current(app, a4);
    if (app && app->command)
        app->command->done = 1;
    return 0;
}
