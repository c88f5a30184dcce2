// What the NC editor's path property and change commands share inside
// nced/: the properties path, the pick-filter classes, the tool lists and
// compensation-index controls of their dialogs, and the dialogs themselves.
#pragma once

#include <cstdint>

#include "nced/nced.h"

struct LayerRec;
struct NcPath;
struct NcToolTable;
struct SelectionFilter;

// ---- pick filters (nced_change.cpp) ------------------------------------------------
// The filter's NC path classes: those of `classes` (bits of the session's
// path mask, kNcPath*) that the path mask and the Drill and Mill edit
// switches allow (stops and messages need neither switch); every other
// object kind off; the session's tool-reference range applied.
void nced_filter_path_classes(AppState* app, SelectionFilter* filter, unsigned classes);
// only the current layer, when it is an NC data layer (else no layer)
void nced_filter_current_layer(AppState* app, SelectionFilter* filter);
// drawn in the erase mode, expanded, drawn normally
void nced_path_reexpand(AppState* app, LayerRec* layer, NcPath* path);

// ---- the properties path (nced_path_props.cpp) -----------------------------------
// The path the last pick of NC Path Properties found, while it is still in
// its layer's paths; 0 (both cleared) otherwise.
int nced_props_path(AppState* app, LayerRec** layer, NcPath** path);
void nced_props_set(LayerRec* layer, NcPath* path);

// ---- tool lists and compensation-index controls (nced_tool_lists.cpp) ------------
// Lists of a combo box, filled in table order with the tools' labels.
constexpr int kNcedListMill = 1;    // tools of type Mill or Either
constexpr int kNcedListDrill = 2;   // Drill or Either
constexpr int kNcedListPilot = 3;   // "None", then the drill list; disabled without a drill tool
constexpr int kNcedListEither = 4;  // Either only
// The tool's entry selected, else the first; the number of tools listed.
int nced_tool_list_fill(AppState* app, plat::HWND dlg, int id, NcToolTable* table, int list, int tool);
// the chosen tool's reference; "None", nothing chosen or an unreadable entry 0
int nced_tool_list_read(plat::HWND dlg, int id);
// 1 when the table holds a tool of the list's kind
int nced_tool_list_any(NcToolTable* table, int list);
// Compensation index: with an index table the label (1008) and combo (1009,
// "Use Tool Number" then "%02d:%s" for 1..99) and the static 1010 hidden;
// without, the static's note. Enabled only while compensated.
constexpr int kNcedCompIndexLabel = 1008, kNcedCompIndexCombo = 1009, kNcedCompIndexNote = 1010;
void nced_comp_index_fill(AppState* app, plat::HWND dlg, NcToolTable* table, int index);
void nced_comp_index_enable(plat::HWND dlg, NcToolTable* table, int compensated);
// the combo's selection (0 "Use Tool Number", also without an index
// table), -1 when nothing is selected
int nced_comp_index_read(plat::HWND dlg, NcToolTable* table);

// ---- property dialogs (nced_path_dlgs.cpp) -----------------------------------------
// The dialog of the path's kind on the properties path; 1 when OK posted.
int nced_path_dialog(AppState* app, LayerRec* layer, NcPath* path);
// NC_DRILL_PATH_PROP_DLG titled "Change Drill Hit" for the path of the first
// selected hit; OK posts "nc_change_drill_hit@" when tool or plating differ.
// 1 for OK.
int nced_drill_hit_dialog(AppState* app, LayerRec* layer, NcPath* path);
