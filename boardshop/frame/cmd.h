// The command machinery's interface: the command token table and its
// look-ups, the macro-command entry point and executor, the two command
// switches, input dispatch with the command life cycle, and the menu bars
// with their item states and the editor switches.
#pragma once

#include <cstdint>

#include "plat/types.h"

struct AppState;

// ---- command token table ------------------------------------------------------

// One row of the token table. The table ends with a row whose name is null.
struct TokenEntry {
    const char* name;        // token ending in "@", or "<no token>"
    const char* arg_types;   // six characters of "0", "1", "2"
    std::uint32_t token_id;  // 0 on "<no token>" rows
    std::uint32_t command_id;
    std::int32_t variant;    // 0 interactive, 1 macro command, -1 neither
    std::uint16_t flag;
    std::uint16_t obsolete;
    const char* menu_path;   // "CAM|Add|Rectangle", a resource name, or ""
};

extern const TokenEntry cmd_token_rows[];

// Keyword tokens the recorder writes for command events.
constexpr std::uint32_t kTokenPoint = 1325;    // "axy@"
constexpr std::uint32_t kTokenBack = 1326;     // "back@"
constexpr std::uint32_t kTokenCmdUndo = 1327;  // "cmd_undo@"
constexpr std::uint32_t kTokenCmdRedo = 1328;  // "cmd_redo@"
constexpr std::uint32_t kTokenEnd = 1329;      // "end@"
constexpr std::uint32_t kTokenTextFullHeight = 231;
constexpr std::uint32_t kTokenTextCapHeight = 232;
constexpr std::uint32_t kTokenTextHeight = 233;

int cmd_token_table_crc();
bool cmd_token_table_check();
int crc16_compute(const void* bytes, long length, std::uint16_t* result);
std::uint16_t crc16_step(std::uint8_t byte, std::uint16_t crc);
// Number of rows before the terminator.
int cmd_token_row_count();
// The rows the look-ups and the check work on: the built-in table unless a
// test selected a copy (null selects the built-in table again).
const TokenEntry* cmd_token_table();
void cmd_token_table_select(const TokenEntry* rows);

std::uint32_t cmd_token_find_by_name(const char* text);
int cmd_token_index_of(std::uint32_t token_id);
int cmd_token_command_of(std::uint32_t token_id, std::uint32_t* command_id);
bool cmd_token_find_command(std::uint32_t command_id, int* index);
std::uint32_t cmd_token_of_command(std::uint32_t command_id);
bool cmd_token_find_macro_command(std::uint32_t command_id, int* index);
std::uint32_t cmd_token_of_macro_command(std::uint32_t command_id);
const char* cmd_token_name(std::uint32_t token_id);
const char* cmd_token_arg_types(std::uint32_t token_id);
bool cmd_token_is_obsolete(std::uint32_t token_id);
// Token id of the last text-height token looked up (231, 232 or 233).
std::uint32_t cmd_token_last_text_height();

// ---- macro-command entry point and executor --------------------------------------

// The five numeric arguments and the text of a macro command; lengths are
// in database units already.
struct MacroArgs {
    int a1, a2, a3, a4, a5;
    const char* text;
};

// One macro command identifier and the call of its handler.
struct MacroBinding {
    int id;
    void (*run)(AppState* state, const MacroArgs& args);
};
extern const MacroBinding cmd_macro_bindings[];
extern const int cmd_macro_binding_count;

void cmd_macro_post(AppState* state, int id, int a1, int a2, int a3, int a4, int a5, const char* text);
void cmd_macro_exec(AppState* state, int id, int a1, int a2, int a3, int a4, int a5, const char* text);
int cmd_obsolete_message(AppState* state, const char* token);
// "This feature is under construction." in an ownerless box.
int cmd_under_construction();
int testpt_color_ok(plat::HWND dialog);

// Records of the design and of the state that macro commands work on.
struct NcEditorState;
struct FixtureRule;
struct ListHead;
struct LibList;
struct LayerSetList;
struct SymDrillSettings;
NcEditorState* nc_add_settings(AppState* state);
FixtureRule* dsn_test_point_record(AppState* state);
ListHead* dsn_pad_list(AppState* state);
ListHead* dsn_p2p_rules(AppState* state);
LibList* dsn_footprints(AppState* state);
LayerSetList* dsn_layer_sets(AppState* state);
ListHead* dsn_custom_apertures(AppState* state);
// "update_layerbar@"
int mc_update_layerbar();

// Handlers of the frame's grid, file, path, format, dialog, symbol-drill and
// view settings (macro commands of the frame itself).
int app_plot_sr_set(AppState* app, int a1);
int file_new_panel(AppState* app);
int fmt_set_digits(AppState* app, int a1, int a2, int a3);
int fmt_set_mode(AppState* app, int a1, int a2);
int fmt_set_type(AppState* app, int a1, int a2);
int fmt_set_unit(AppState* app, int a1, int a2);
int fmt_set_zero(AppState* app, int a1, int a2);
int mc_backup_intrvl(AppState* app, int a1);
int mc_backup_stat(AppState* app, int a1);
int mc_change_backoff(AppState* app, int a1);
int mc_change_maxangle(AppState* app, int a1);
int mc_change_minangle(AppState* app, int a1);
int mc_change_radius(AppState* app, int a1);
int mc_change_stepImageId(AppState* app, int a1);
int mc_change_symbInstName(AppState* app, const char* text);
int mc_datalogging_off(AppState* app);
int mc_datalogging_on(AppState* app, const char* text);
int mc_export_end_of_block(AppState* app, int a1, int a2);
int mc_export_include_cr(AppState* app, int a1);
int mc_export_include_hdr_comments(AppState* app, int a1);
int mc_export_photo_expose(AppState* app, int a1);
int mc_export_setnextequalequal(AppState* app, int a1);
int mc_export_XYmodal(AppState* app, int a1, int a2);
int mc_file_merge(AppState* app, int a1, int a2, int mode, const char* text);
int mc_FirstSymDrlSpecLargest(SymDrillSettings* sym, int a2, int a3, int a1);
int mc_FirstSymDrlSpecSmallest(SymDrillSettings* sym, int a2, int a3, int a1);
int mc_FirstSymDrlSpecToolNum(SymDrillSettings* sym, int a1);
int mc_FirstSymDrlSpecToolSize(SymDrillSettings* sym, int a1);
int mc_import_end_of_block(AppState* app, int a1, int a2);
int mc_import_ignore_same_arc_end(AppState* app, int a1);
int mc_import_photo_expose(AppState* app, int a1);
int mc_import_quadrant_arc(AppState* app, int a1);
int mc_import_XYmodal(AppState* app, int a1, int a2);
int mc_LastSymDrlSpecLargest(SymDrillSettings* sym, int a2, int a3, int a1);
int mc_LastSymDrlSpecSmallest(SymDrillSettings* sym, int a2, int a3, int a1);
int mc_LastSymDrlSpecToolNum(SymDrillSettings* sym, int a1);
int mc_LastSymDrlSpecToolSize(SymDrillSettings* sym, int a1);
int mc_quickpart_SetPinName(AppState* app, const char* text);
int mc_set_nc_drillhitnum(int a1);
int mc_set_nc_table(int a1);
int mc_set_nc_toolref(int a1);
int mc_set_pinseq(AppState* app, const char* text);
int mc_setgrid(AppState* app, int a1, int a2, int a3);
int mc_setgridsnap(AppState* app, int a1);
int mc_setgridvis(AppState* app, int a1);
int mc_setnewfile(AppState* app);
int mc_setopenfile(AppState* app, const char* text);
int mc_setortho(AppState* app, int a1);
int mc_setsnap(AppState* app, int a1);
int mc_setsnapdist(AppState* app, int a1);
int mc_setsnapdistdb(AppState* app, int a1);
int mc_settexteditor(AppState* app, const char* text);
int mc_setup_fext(int a1, const char* text);
int mc_setup_path(int a1, const char* text);
int mc_setvmfill(AppState* app, int a1);
int mc_summarylogging_off(AppState* app);
int mc_summarylogging_on(AppState* app, const char* text);
int mc_SymDrlSpecLargest(SymDrillSettings* sym, int a2, int a3, int a1);
int mc_SymDrlSpecSmallest(SymDrillSettings* sym, int a2, int a3, int a1);
int mc_SymDrlSpecToolNum(SymDrillSettings* sym, int a1);
int mc_SymDrlSpecToolSize(SymDrillSettings* sym, int a1);
int mc_SymSetDrillType(SymDrillSettings* sym, int type);
int mc_SymSetLayerOfType(AppState* app, SymDrillSettings* sym, int a1);
int mc_SymSetLayerSpec(AppState* app, SymDrillSettings* sym, int a1);
int mc_SymSetNumHits(SymDrillSettings* sym, int a1);
int mc_update_buttonbars(AppState* app);
int mc_update_dcodebar(AppState* app);
int mc_view_backside(AppState* app, int a1);
int mc_view_minrepaint(AppState* app, int a1, int all);
int mc_view_nc_annotate_drill(AppState* app, int a1);
int mc_view_nc_annotate_mill(AppState* app, int a1);
int mc_view_panel(AppState* app, int a1, int all);
int mc_view_setbottestpt(AppState* app, int a1, int all);
int mc_view_setmrgedb(AppState* app, int a1, int all);
int mc_view_setpartcentroid(AppState* app, int a1, int all);
int mc_view_setpartoutline(AppState* app, int a1);
int mc_view_setpartoutlinebottom(AppState* app, int a1, int all);
int mc_view_setpartoutlinetop(AppState* app, int a1, int all);
int mc_view_setpstkmarker(AppState* app, int a1, int all);
int mc_view_settestpt(AppState* app, int a1);
int mc_view_setthrutestpt(AppState* app, int a1, int all);
int mc_view_settoptestpt(AppState* app, int a1, int all);
int mc_write_datalog(AppState* app, const char* text);
int mc_write_summarylog(AppState* app, const char* text);
int set_import_polarity(AppState* app, int a1);
int set_import_poly_exterior(AppState* app, const char* text);
int set_import_poly_interior(AppState* app, const char* text);
int set_net_extract(AppState* app, int a1);
int view_set_negate(AppState* app, int a1);
int view_set_rotation(AppState* app, int a1);
int view_set_transparency(AppState* app, int a1);
