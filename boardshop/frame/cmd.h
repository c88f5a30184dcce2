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
// Calls trace with each macro command that cmd_macro_post is given, before
// it is recorded and run; null stops it. For tests.
using CmdMacroTrace = void (*)(AppState* state, int id, int a1, const char* text);
void cmd_macro_set_trace(CmdMacroTrace trace);
int cmd_obsolete_message(AppState* state, const char* token);
// The result of a command that reads or writes a user's file (1 done, 0
// failed), passed back; a failure, which the command has reported, makes a
// batch run exit 1.
int cmd_macro_result(int ok);
// A command of the token table that nothing in this program runs (macro
// command id, or menu command id below 10000): "This command is not
// available in this program." in an error box titled with its menu path or
// token; it counts as failed and a menu command ends at once.
void cmd_not_available(AppState* state, int id);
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
ListHead* drc_part_spacing_checks(AppState* state);
LibList* dsn_footprints(AppState* state);
LayerSetList* dsn_layer_sets(AppState* state);
// "update_layerbar@"
int mc_update_layerbar();

// Handlers of the frame's grid, file, path, format, dialog, symbol-drill and
// view settings (macro commands of the frame itself).
int file_new_panel(AppState* app);
int fmt_set_digits(AppState* app, int a1, int a2, int a3);
int fmt_set_mode(AppState* app, int a1, int a2);
int fmt_set_type(AppState* app, int a1, int a2);
int fmt_set_unit(AppState* app, int a1, int a2);
int fmt_set_zero(AppState* app, int a1, int a2);
int mc_change_backoff(AppState* app, int a1);
int mc_change_maxangle(AppState* app, int a1);
int mc_change_minangle(AppState* app, int a1);
int mc_change_radius(AppState* app, int a1);
int mc_FirstSymDrlSpecLargest(SymDrillSettings* sym, int a2, int a3, int a1);
int mc_FirstSymDrlSpecSmallest(SymDrillSettings* sym, int a2, int a3, int a1);
int mc_FirstSymDrlSpecToolNum(SymDrillSettings* sym, int a1);
int mc_FirstSymDrlSpecToolSize(SymDrillSettings* sym, int a1);
int mc_LastSymDrlSpecLargest(SymDrillSettings* sym, int a2, int a3, int a1);
int mc_LastSymDrlSpecSmallest(SymDrillSettings* sym, int a2, int a3, int a1);
int mc_LastSymDrlSpecToolNum(SymDrillSettings* sym, int a1);
int mc_LastSymDrlSpecToolSize(SymDrillSettings* sym, int a1);
int mc_quickpart_SetPinName(AppState* app, const char* text);
int mc_set_pinseq(AppState* app, const char* text);
int mc_setortho(AppState* app, int a1);
int mc_setvmfill(AppState* app, int a1);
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
int set_import_polarity(AppState* app, int a1);
int set_import_poly_exterior(AppState* app, const char* text);
int set_import_poly_interior(AppState* app, const char* text);
int set_net_extract(AppState* app, int a1);
int view_set_negate(AppState* app, int a1);
int view_set_rotation(AppState* app, int a1);
int view_set_transparency(AppState* app, int a1);

// ---- input dispatch and the life of a command ---------------------------------------

// Command event codes, the handlers' fourth argument.
constexpr int kEventStart = 0;
constexpr int kEventPoint = 1;
constexpr int kEventEnd = 3;
constexpr int kEventBack = 4;
constexpr int kEventSuspend = 5;
constexpr int kEventResume = 6;
constexpr int kEventUndoStep = 7;
constexpr int kEventRedoStep = 8;

bool cmd_is_transparent(int id);
bool cmd_is_pick_edit(int id);
bool cmd_takes_select_all(int id);
bool cmd_is_selection_command(int id);
bool cmd_snap_applies(int id);
bool cmd_is_repeatable(int id);

void cmd_start(AppState* state, int id);
int cmd_event(AppState* state, int x, int y, int event);
int cmd_route(AppState* state, int x, int y, int event);
void cmd_suspend(AppState* state);
void cmd_resume(AppState* state);
void cmd_interrupt(AppState* state);
void cmd_continue(AppState* state);
void cmd_step_undo_on(AppState* state);
void cmd_step_undo_off(AppState* state);
void cmd_step_redo_off(AppState* state);
void cmd_step_marks_off(AppState* state);
int cmd_suspended_id();
void cmd_context_help(AppState* state);
void cmd_back(AppState* state);
void cmd_repeat_previous(AppState* state);
void cmd_point_at_cursor(AppState* state);
void cmd_start_unless_locked(AppState* state, int id);
void cmd_reset_selection_mode(AppState* state);
void cmd_input_dispatch(AppState* state, plat::UINT message, plat::WPARAM wp);
// The function-key slot of F1..F12 with Shift and Ctrl: 0 to 35.
int cmd_fkey_slot(unsigned vk, bool shift, bool ctrl);
void cmd_ctrl_toggle_begin(AppState* state);
void cmd_ctrl_toggle_end(AppState* state);

// The router asks these two switches; a test may put its own in their place
// (null puts the program's back).
using CmdSwitchA = int (*)(AppState* state, int x, int y, int event);
using CmdSwitchB = void (*)(AppState* state, int x, int y);
void cmd_route_set_switches(CmdSwitchA a, CmdSwitchB b);
// Forgets a set-aside command, the last key and button (a new session).
void cmd_dispatch_reset();

// ---- command switches ------------------------------------------------------------

struct SwitchABinding {
    int id;
    void (*run)(AppState* state, int x, int y, int event);
};
struct SwitchBBinding {
    int id;
    void (*run)(AppState* state);
};
extern const SwitchABinding cmd_switch_a_bindings[];
extern const int cmd_switch_a_count;
extern const SwitchBBinding cmd_switch_b_bindings[];
extern const int cmd_switch_b_count;

// 1 when the first switch knows the running command (its handler was called).
int cmd_switch_a(AppState* state, int x, int y, int event);
// Starts a command the first switch does not know.
void cmd_switch_b(AppState* state, int x, int y);

// Editor switches: commands 600, 601 and 603 to 607.
int ed_switch_cam(AppState* state);
int ed_switch_part(AppState* state);
int ed_switch_fp(AppState* state);
int ed_switch_bn(AppState* state);
int ed_switch_nc(AppState* state);
int ed_switch_symbol(AppState* state);
int ed_switch_panel(AppState* state);

// ---- menus, item states and editor switching ----------------------------------------

// The menu bar resources of the program (registered on the first load).
void cmd_register_menus();
plat::HMENU ui_menu_load(plat::HINSTANCE instance, const char* name);
plat::HMENU ui_menu_of_name(AppState* state, const char* name);
void ui_menus_load_all(AppState* state);
void ui_menu_select_editor(AppState* state, const char* name);
plat::HMENU ui_menu_of_editor(AppState* state, int editor);
void ui_menu_check_in(AppState* state, int editor, int id);
void ui_menu_uncheck_in(AppState* state, int editor, int id);
void ui_menu_enable_in(AppState* state, int editor, int id);
void ui_menu_gray_in(AppState* state, int editor, int id);
void ui_menu_check_all(AppState* state, int id);
void ui_menu_uncheck_all(AppState* state, int id);
void ui_menu_check(AppState* state, int id);
void ui_menu_uncheck(AppState* state, int id);
void ui_menu_enable(AppState* state, int id);
void ui_menu_gray(AppState* state, int id);
int ui_menu_find_item(plat::HMENU menu, int id);
int ui_menu_delete_item(plat::HMENU menu, int id);
void ui_menus_destroy_others(AppState* state);
plat::HMENU ui_menu_macro_popup(AppState* state, int editor);
void ui_menu_popup_update(AppState* state, plat::HMENU popup);
int cmd_is_allowed(AppState* state, int id);
void ui_menubar_lock(AppState* state);
void ui_menubar_unlock(AppState* state);
void ui_job_menu_update(AppState* state);

// Editor switching.
void ed_save_cam_state(AppState* state);
void ed_copy_view(AppState* state, int to, int from);
// The saved layer-state maps.
constexpr int kMapCam = 0;
constexpr int kMapPart = 1;
constexpr int kMapSymbol = 2;
void ed_save_layer_states(AppState* state, int map);
void ed_restore_layer_states(AppState* state, int map);
void ed_symbol_layers(AppState* state);
// Frees the saved layer-state maps and forgets the CAM editor's saved
// drawing layer (a new design: its layers are freed).
void ed_forget_layer_states();

// What the editor switch asks of parts built later.
struct PanelModel;
ListHead* pnl_layer_list(PanelModel* panel);
ListHead* sym_layer_list(AppState* state);
int view_layer_ref(AppState* state);
void view_layer_ref_set(AppState* state, int layer);
void view_backside_set(AppState* state, int on);
void view_size_from_stored(AppState* state, int editor);
void ui_toolbar_menu_refresh(AppState* state);
void ui_panoramic_menu_sync(AppState* state);
void ui_panoramic_hide(AppState* state);
void ui_panoramic_show(AppState* state);
// the platform flags word; the coprocessor-present bit 0x400 is always set
int win_flags();
void ui_indicators_refresh(AppState* state);

// State the item rules read from parts built later.
int view_backside_on(AppState* state);
int view_rotation(AppState* state);
int ui_toolbar_help_state(AppState* state);
int pnl_symbol_count(AppState* state);
int nc_entered_from_panel(AppState* state);
int cap_entered_from_panel(AppState* state);

// Whether the active layer is negated (the N key inverts it).
int view_negate_on(AppState* state);

// Handlers of the frame's menu commands built with their own parts: file,
// setup, help, view, snap, unit and window toggles.
int cmd_about(AppState* app);
int cmd_plot_display(AppState* app);
int cmd_snap_style(AppState* app);
int cmd_toolbar_help(AppState* app);
int cmd_unit_dialog(AppState* app);
int cmd_view_all(AppState* app, int x, int y, int event);
int cmd_view_backside(AppState* app, int x, int y, int event);
int cmd_view_close(AppState* app, int x, int y, int event);
int cmd_view_composite(AppState* app, int x, int y, int event);
int cmd_view_filmbox(AppState* app, int x, int y, int event);
int cmd_view_mode_dialog(AppState* app, int x, int y, int event);
int cmd_view_options_dialog(AppState* app, int x, int y, int event);
int cmd_view_pan(AppState* app, int x, int y, int event);
int cmd_view_previous(AppState* app, int x, int y, int event);
int cmd_view_redraw(AppState* app, int x, int y, int event);
int cmd_view_rotate(AppState* app, int x, int y, int event, int angle);
int cmd_view_window(AppState* app, int x, int y, int event);
int cmd_view_zoomin(AppState* app, int x, int y, int event);
int cmd_view_zoomout(AppState* app, int x, int y, int event);
int file_exit_command(AppState* app);
int file_extensions_command(AppState* app);
int file_new_command(AppState* app);
int file_new_panel_command(AppState* app);
int file_open_command(AppState* app);
// The CAM editor's File > Save (102) and File > Save As (103).
int file_save_command(AppState* app);
int file_save_as_command(AppState* app);
int mru_open_command(AppState* app, int arg);
int paths_command(AppState* app);
int ui_panoramic_toggle(AppState* app, int arg);
int ui_toolbar_toggle(AppState* app, int arg);
