// The frame's dialog services: the DialogWindow base class of the
// class-based dialogs, the show-again and timed message boxes, the dialog
// utilities and the scroll-bar registry, dialog command tables, the modeless
// dialog list, the progress meter and flash window, the status bar, file
// dialogs with their file kinds, path slots and the small frame services
// (design-file token reader, grid commands, film box history).
// Included by frame.h; not included on its own.
#pragma once

#include <cstdint>
#include <cstdio>

#include "plat/types.h"

namespace plat {
struct PAINTSTRUCT;
struct DRAWITEMSTRUCT;
struct NMHDR;
}  // namespace plat

struct AppState;
struct Settings;

// Templates of these services (boardshop/res/), registered by
// app_register_templates.
void res_register_service_templates();
void res_register_print_templates();
// the data model's padstack list
void res_register_padstack_templates();
void res_register_view_templates();
void res_register_toolbar_template();
void res_register_filter_template();
// the find commands' choosers
void res_register_find_templates();
// the coordinate entry window
void res_register_coord_template();
void res_register_poly_templates();

// ---- DialogWindow: an object bound to a dialog made from a template ---------

// The 74 operations in table order. Derived classes replace
// dialog_window_delete, on_init and on_command and inherit the rest.
// Objects come from the memory layer (operator new) and are destroyed only
// through dialog_window_delete with bit 0 set.
class DialogWindow {
public:
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size);

    virtual DialogWindow* dialog_window_delete(unsigned flags);
    virtual void unnamed();
    virtual plat::LRESULT on_init(plat::HWND window, plat::WPARAM focus, plat::LPARAM param);
    virtual plat::LRESULT on_command(plat::HWND window, int id, plat::HWND control, int code);
    virtual plat::LRESULT on_notify(plat::HWND window, int id, plat::NMHDR* record);
    virtual plat::LRESULT on_paint(plat::HWND window);
    virtual plat::LRESULT on_draw_item(plat::HWND window, plat::DRAWITEMSTRUCT* record);
    virtual plat::LRESULT on_hscroll(plat::HWND window, plat::HWND bar, int code, int position);
    virtual plat::LRESULT on_vscroll(plat::HWND window, plat::HWND bar, int code, int position);
    virtual plat::LRESULT on_destroy(plat::HWND window);
    virtual int message_box(const char* text, const char* caption, unsigned type);
    virtual plat::HWND parent();
    virtual plat::HWND item(int id);
    virtual int move(int x, int y, int width, int height, int repaint);
    virtual int window_rect(plat::RECT* out);
    virtual int window_rect(plat::RECT& out);
    virtual int client_rect(plat::RECT* out);
    virtual int client_rect(plat::RECT& out);
    virtual int show(int command);
    virtual int check_radio(int first, int last, int checked);
    virtual int check_button(int id, unsigned state);
    virtual unsigned item_text(int id, char* buffer, int size);
    virtual unsigned item_int(int id, int* ok, int is_signed);
    virtual int set_item_text(int id, const char* text);
    virtual int set_item_int(int id, unsigned value, int is_signed);
    virtual plat::LRESULT send_item_message(int id, plat::UINT message, plat::WPARAM wp, plat::LPARAM lp);
    virtual plat::LRESULT edit_limit(int id, int limit);
    virtual plat::LRESULT edit_select(int id, int start, int end);
    virtual plat::LRESULT list_count(int id);
    virtual plat::LRESULT list_reset(int id);
    virtual plat::LRESULT list_add(int id, const char* text);
    virtual plat::LRESULT list_current(int id);
    virtual plat::LRESULT list_set_current(int id, int index);
    virtual plat::LRESULT list_select_string(int id, int start, const char* text);
    virtual plat::LRESULT list_find_string(int id, int start, const char* text);
    virtual plat::LRESULT list_delete(int id, int index);
    virtual plat::LRESULT list_text_length(int id, int index);
    virtual plat::LRESULT list_text(int id, int index, char* buffer);
    virtual plat::LRESULT list_selected_count(int id);
    virtual plat::LRESULT list_selected_items(int id, int maximum, int* indices);
    virtual plat::LRESULT combo_limit(int id, int limit);
    virtual plat::LRESULT combo_select_edit(int id, int start, int end);
    virtual plat::LRESULT combo_count(int id);
    virtual plat::LRESULT combo_reset(int id);
    virtual plat::LRESULT combo_add(int id, const char* text);
    virtual plat::LRESULT combo_current(int id);
    virtual plat::LRESULT combo_set_current(int id, int index);
    virtual plat::LRESULT combo_select_string(int id, int start, const char* text);
    virtual plat::LRESULT combo_find_string(int id, int start, const char* text);
    virtual plat::LRESULT combo_delete(int id, int index);
    virtual plat::LRESULT combo_text(int id, int index, char* buffer);
    virtual plat::HWND focus();
    virtual plat::HDC begin_paint(plat::PAINTSTRUCT* paint);
    virtual int end_paint(plat::PAINTSTRUCT* paint);
    virtual plat::HDC get_dc();
    virtual int release_dc(plat::HDC dc);
    virtual int screen_to_client(plat::POINT* point);
    virtual int screen_to_client(plat::POINT& point);
    virtual plat::HWND focus_first();
    virtual plat::HWND enable_item(int id, int enable);
    virtual plat::HWND show_item(int id, int command);
    virtual int rect_screen_to_client(plat::RECT* rect);
    virtual int rect_screen_to_client(plat::RECT& rect);
    virtual plat::HWND item_window_rect(int id, plat::RECT* out);
    virtual plat::HWND item_window_rect(int id, plat::RECT& out);
    virtual plat::HWND item_client_rect(int id, plat::RECT* out);
    virtual plat::HWND item_client_rect(int id, plat::RECT& out);
    virtual int item_rect_in_client(int id, plat::RECT* out);
    virtual int item_rect_in_client(int id, plat::RECT& out);
    virtual void rect_to_xywh(const plat::RECT* rect, int* x, int* y, int* width, int* height);
    virtual int center_on_screen();
    virtual plat::LRESULT run_modal();
    virtual plat::HWND create_modeless();
    virtual int destroy_window();

    plat::HWND window = nullptr;      // set by create_modeless or on WM_INITDIALOG
    plat::HWND owner = nullptr;
    plat::HINSTANCE instance = nullptr;  // the owner's module
    const char* template_name = nullptr;

protected:
    DialogWindow();
    ~DialogWindow() = default;
};

void dialog_window_construct(DialogWindow* object);
void dialog_window_bind(DialogWindow* object, plat::HWND owner, const char* template_name);
plat::LRESULT dialog_window_proc(plat::HWND window, plat::UINT message, plat::WPARAM wp, plat::LPARAM lp);
int mem_release(void* block, std::uint32_t size);

// ---- show-again and timed message boxes --------------------------------------

struct MsgBoxButton {
    char label[80];
    std::int32_t control;
    std::int32_t result;
};

// What the show-again box hands to its dialog; all fields start at zero.
struct MsgBoxRequest {
    plat::HWND owner;
    const char* caption;
    const char* text;                   // LF breaks lines; CR is ignored when measuring
    std::uint32_t type;                 // platform message-box flags
    std::int32_t button_set;            // type & 0x0F
    std::int32_t icon;                  // type & 0xF0
    std::int32_t result_1002, result_1003, result_1004;
    std::int32_t show_again;            // 1 while the check box is checked
    std::int32_t button_count;          // 1 to 3
    MsgBoxButton buttons[3];            // left to right
};

// Fills the buttons (labels, results, count) of a button set.
void msgbox_buttons(MsgBoxRequest* request);
// Maps the buttons onto controls 1002-1004 (1002 carries the default button)
// and copies each button's result to its control's result field.
void msgbox_assign_controls(MsgBoxRequest* request);
plat::LRESULT msgbox_proc(plat::HWND dialog, plat::UINT message, plat::WPARAM wp, plat::LPARAM lp);

void ui_toolbar_help_on(AppState* state);
void ui_toolbar_help_off(AppState* state);
void toolbar_help_install(AppState* state, plat::HWND toolbar);
void toolbar_help_remove();
int ui_toolbar_exists(AppState* state);

// ---- dialog utilities ------------------------------------------------------------

// A dialog's remembered place relative to the main window.
struct DlgPlacement {
    std::int32_t valid;
    std::int32_t dx, dy;                // dialog's top-left minus the main window's, screen pixels
    std::int32_t main_left, main_top, main_right, main_bottom;
};

using ScrollCallback = void (*)(plat::HWND dialog, void* user, int bar_kind, int position, int page);

struct ScrollBarRec {
    ScrollBarRec* next;
    plat::HWND dialog;
    plat::HWND bar;                     // the control, or the dialog for its own bars
    std::int32_t control_id;
    std::int32_t bar_kind;              // 0 horizontal, 1 vertical (the dialog's), 2 control
    std::int32_t position;              // first visible unit
    std::int32_t page;                  // units visible at once
    std::int32_t total;
    void* user;
    ScrollCallback callback;
    std::int32_t changed;               // the last scroll action moved the position
};

struct ScrollBarList {
    ScrollBarRec* first;
    ScrollBarRec* last;
};

plat::LRESULT ui_dialog_modal_param(plat::HINSTANCE instance, const char* name, plat::HWND owner,
                                    plat::LRESULT (*proc)(plat::HWND, plat::UINT, plat::WPARAM, plat::LPARAM),
                                    plat::LPARAM param);
plat::LRESULT ui_dialog_modal(plat::HINSTANCE instance, const char* name, plat::HWND owner,
                              plat::LRESULT (*proc)(plat::HWND, plat::UINT, plat::WPARAM, plat::LPARAM));
int ui_dlg_close(plat::HWND dialog);
int ui_dlg_next_ctl(plat::HWND dialog);
int ui_dlg_item_rect(plat::HWND dialog, int id, plat::RECT* out);
// Paints a message box's icon (icon bits 16 stop, 32 question, 48
// exclamation, 64 information; others none) at the placeholder control.
void msgbox_paint_icon(plat::HWND dialog, int icon_bits, int placeholder);
int ui_rect_screen_to_client(plat::HWND window, plat::RECT* rect);
void rect_set_top_left(int x, int y, plat::RECT* rect);
void rect_set_bottom_right(int x, int y, plat::RECT* rect);
void ui_text_extent(plat::HDC dc, const char* text, plat::RECT* out);
int ui_drawing_area(AppState* state, plat::RECT* out);
void ui_popup_point_to_screen(AppState* state, plat::HWND window, int* x, int* y);
int ui_place_top_left(AppState* state, plat::HWND window);
int ui_place_top_right(AppState* state, plat::HWND window);
int ui_place_bottom_left(AppState* state, plat::HWND window);
int ui_place_bottom_right(AppState* state, plat::HWND window);
int ui_place_center(AppState* state, plat::HWND window);
void ui_dlg_pos_save(AppState* state, plat::HWND dialog, DlgPlacement* placement);
void ui_dlg_pos_restore(AppState* state, plat::HWND dialog, const DlgPlacement* placement);
int ui_dlg_pos_check(AppState* state, plat::HWND dialog, DlgPlacement* placement);
// Field readers: 0 stored, 1 refused, 13 not a number.
int ui_dlg_read_real(plat::HWND dialog, int id, double* value);
int ui_dlg_read_coord(plat::HWND dialog, int id, int unit, std::int32_t* value);
int ui_dlg_read_int(plat::HWND dialog, int id, std::int32_t* value);
int ui_name_check(AppState* state, const char* name, const char* caption);
// Marks the running command finished and ends the dialog with result.
plat::LRESULT ui_dlg_end_command(plat::HWND dialog, int result);
// The usual frame of a dialog command: feedback erased, the status text
// shown, the modal dialog run, the command finished, the cursor back at the
// view centre and the feedback drawn again.
int ui_dialog_command(AppState* state, const char* status_text, const char* template_name,
                      plat::LRESULT (*proc)(plat::HWND, plat::UINT, plat::WPARAM, plat::LPARAM));
// WM_CTLCOLOR answer of the menu-coloured bars: menu text on the menu colour.
plat::LRESULT ui_menu_colors(plat::WPARAM dc, plat::HBRUSH brush);

int ui_scroll_register(ScrollBarList* list, plat::HWND dialog, int id, int bar_kind, int position, int page,
                       int total, void* user, ScrollCallback callback);
int ui_scroll_message(ScrollBarList* list, plat::HWND dialog, plat::UINT message, plat::WPARAM wp,
                      plat::LPARAM lp);
int ui_scroll_apply(ScrollBarList* list, plat::HWND dialog, plat::UINT message, plat::HWND bar, int code,
                    int thumb);
int ui_scroll_pos(ScrollBarList* list, int id);
int ui_scroll_set_pos(ScrollBarList* list, int id, int position);
void ui_scroll_grow(ScrollBarList* list, int id, int amount);
void ui_scroll_shrink(ScrollBarList* list, int id, int amount);
void ui_scroll_free_all(ScrollBarList* list);

// ---- dialog command tables ----------------------------------------------------

struct DialogCommandRow {
    int id;                             // 0 ends the table
    int arity;                          // 0, 1 or 2
    plat::LRESULT (*handler0)(plat::HWND dialog);
    plat::LRESULT (*handler1)(plat::HWND dialog, int id);
    plat::LRESULT (*handler2)(plat::HWND dialog, int id, plat::LPARAM lp, int code);
};
plat::LRESULT ui_dialog_command_dispatch(const DialogCommandRow* table, plat::HWND dialog, int id, plat::LPARAM lp,
                                         int code);

// ---- modeless dialog list ---------------------------------------------------------

using ModelessProc = plat::LRESULT (*)(plat::HWND, plat::UINT, plat::WPARAM, plat::LPARAM);
plat::HWND ui_modeless_create(plat::HINSTANCE instance, const char* name, plat::HWND owner, ModelessProc proc);
int ui_modeless_register(plat::HWND dialog, ModelessProc proc, const char* name);
int ui_modeless_register_temporary(plat::HWND dialog, ModelessProc proc);
int ui_modeless_unregister(plat::HWND dialog);
void ui_modeless_close_later(AppState* state, plat::HWND dialog);
void ui_dialog_dock_left(plat::HWND owner, plat::HWND dialog);
void ui_dialog_dock_right(plat::HWND owner, plat::HWND dialog);
void ui_dialog_dock_bottom_left(plat::HWND owner, plat::HWND dialog);
void ui_error_browsers_close(AppState* state);

// ---- progress meter and flash window ----------------------------------------------

int ui_progress_nocancel(const char* title, int percent);
void ui_progress_text(const char* text);
void ui_progress_title(const char* title);
int ui_progress_poll();
void ui_flash(AppState* state, const char* format, ...) __attribute__((format(printf, 2, 3)));
void ui_flash_close(AppState* state);
// The last notice formatted by ui_flash (kept after its window closes).
const char* ui_flash_last();

// ---- status bar, status-cancel window, suspend dialog --------------------------------

void ui_statbar_menu_sync(AppState* state);
int ui_statbar_exists(AppState* state);
int ui_statbar_height(AppState* state);
void ui_statbar_units(AppState* state);
void ui_statbar_invalidate(AppState* state, int id);
void ui_statbar_invalidate_toggles(AppState* state);
void ui_statbar_help_on(AppState* state);
void ui_statbar_help_off(AppState* state);
void ui_status_cancel_open(AppState* state, const char* title);
int ui_status_cancel_check(AppState* state);
void ui_status_cancel_close(AppState* state);
int ui_macro_suspend(AppState* state, const char* message);
// Draws one owner-drawn state button of the status bar.
void ui_state_button_draw(AppState* state, const plat::DRAWITEMSTRUCT* item);

// ---- file kinds and file dialogs ---------------------------------------------------

constexpr int kFileKindFirst = 1000;
constexpr int kFileKindLast = 1045;
constexpr int kFileDialogBuffer = 5220;
void file_kind_init(AppState* state);
const char* path_kind_ext(int kind);
void file_kind_set_ext(int kind, const char* ext);
void file_kind_set_default_ext(int kind, const char* ext);
void file_kind_set_description(int kind, const char* text);
const char* file_kind_description(int kind);
void file_kind_reset_ext();
const char* file_aperture_list_ext(int format);
// Filter text with NUL separators, ending in two NULs; out holds size bytes.
int file_kind_filter(int kind, int mode, char* out, int size);
int file_kind_dir_slot(int kind, int mode);
char* ui_file_dialog(AppState* state, int kind, int mode);
// Whether the current design may be replaced: always yes (there is nothing
// to ask; a caller receiving 0 gives up).
int ui_query_save_changes();
char* ui_file_dialog_modal(AppState* state, plat::HWND window, int kind, int mode);
int ui_file_dialog_copy(AppState* state, char* destination, int kind, int mode);
int ui_open_dialog_pattern(AppState* state, char* destination, int size, const char* description,
                           const char* pattern);
int ui_save_dialog_pattern(AppState* state, char* destination, int size, const char* description,
                           const char* pattern);

// ---- path slots ---------------------------------------------------------------------

void path_slot_set(int slot, const char* text);
const char* path_slot_get(int slot);
void path_slot_remember(int slot, const char* text);
const char* path_slot_remembered(int slot);
void path_last_file_dir_set(const char* dir);
const char* path_last_file_dir();
void path_slots_init();
void path_slots_apply();
void path_keys_read();
void path_keys_write();
int path_keys_present();
char* panel_lib_path_get(char* out, int size);
void panel_lib_path_set(const char* text);
char* panel_lib_path_ensure(plat::HWND owner, char* buffer, int size);

// ---- small frame services ------------------------------------------------------------

// Design-file token reader. Kinds: 0 end, 1 word, 2 integer, 3 real,
// 4 quoted text, 5 other character, 6 the expected token.
constexpr int kDsnTokenSize = 1000;
struct DsnTokenizer {
    std::FILE* stream;
    char text[kDsnTokenSize];
    std::int32_t count;                 // characters read
    std::int32_t current;               // look-ahead character, a space at the start
    std::int32_t at_end;
};
DsnTokenizer* dsn_tok_open(std::FILE* stream);
void dsn_tok_close(DsnTokenizer* tok);
int dsn_tok_next(DsnTokenizer* tok);
int dsn_tok_next_upper(DsnTokenizer* tok);
int dsn_tok_expect_char(DsnTokenizer* tok, int ch);
int dsn_tok_expect_word(DsnTokenizer* tok, const char* word);
int dsn_tok_rest_of_line(DsnTokenizer* tok);

int grid_set_visible(AppState* state, int on);
int grid_set_snap(AppState* state, int on);
int grid_set(AppState* state, int number, int x, int y);
void grid_reapply(AppState* state);
void ui_graphics_off_show(AppState* state);

int filmbox_history_add(Settings* settings, std::int32_t width, std::int32_t height, std::int32_t code);
int filmbox_history_update(Settings* settings, std::int32_t width, std::int32_t height, std::int32_t code);
int filmbox_history_count(const Settings* settings);
int filmbox_history_get(const Settings* settings, int i, std::int32_t* width, std::int32_t* height,
                        std::int32_t* code);
void filmbox_history_reset_index();
// Asks which net a wire joining two nets keeps: 1000 the first, 1001 the
// second, 2 for Cancel.
struct NetRec;
int ui_merge_nets_ask(AppState* state, NetRec* first, NetRec* second);
