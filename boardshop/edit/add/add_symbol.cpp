// Panel > Add > Symbol (command 265, "add_symbol@"): instances of a symbol
// definition placed on the panel with their drills as NC data, the chosen
// symbol following the cursor and turned by T ("add_symbinst_turn@"); and
// the placement of an instance as the data model's walks map through it.
#include "edit/add/add_common.h"

#include <cmath>
#include <cstring>

#include "design/design.h"
#include "design/lib_dialogs.h"
#include "display/display.h"
#include "display/draw/mode_draw.h"
#include "display/symbols/symbols.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nced/nced.h"
#include "plat/controls.h"
#include "plat/dialog.h"
#include "plat/window.h"
#include "poly/poly.h"
#include "tools/tools.h"

namespace {

constexpr int kSymCmdAddSymbol = 265;
constexpr int kSymCmdViewRedraw = 400;
constexpr int kSymLibKindSymbol = 3;  // the chooser's item kind
constexpr int kSymModeNormal = 0;
constexpr int kSymListOwn = 0, kSymListLibrary = 1;
constexpr int kSymToolbarList = 1229;  // the design's symbols

// What a running Add Symbol keeps: the current symbol and the preview
// instance at the cursor (in no list, without NC data).
struct SymAddState {
    bool running = false;
    // a macro plays the command: the chooser's place is taken by the
    // macro's next statement ("openlibitem@"), read at the next event
    bool choice_from_macro = false;
    SymbolInst preview{};
};
SymAddState g_sa;

SymbolDef* sa_find(AppState* app, const char* name)
{
    if (!name || !*name)
        return nullptr;
    if (SymbolDef* own = sym_find(app_symbol_list(app, kSymListOwn), name))
        return own;
    return sym_find(app_symbol_list(app, kSymListLibrary), name);
}

// The preview: the symbol's box (its items' extents when it has none)
// placed at the cursor with the preview's angle.
void sa_preview_draw(AppState* app, void*, std::int32_t x, std::int32_t y)
{
    SymbolDef* s = g_sa.preview.symbol;
    if (!s)
        return;
    g_sa.preview.x = x;
    g_sa.preview.y = y;
    Box b{};
    if (!sym_box(s, &b) && !sym_items_box(s, &b))
        return;
    DbPoint c[4] = {{b.minx, b.miny}, {b.maxx, b.miny}, {b.maxx, b.maxy}, {b.minx, b.maxy}};
    for (DbPoint& p : c)
        sym_inst_place_point(&g_sa.preview, &p);
    for (int k = 0; k < 4; ++k)
        ui_draw_line_xor(app, c[k].x, c[k].y, c[(k + 1) % 4].x, c[(k + 1) % 4].y);
}

void sa_feedback(AppState* app)
{
    if (g_sa.preview.symbol)
        ui_feedback_set_callback(app, sa_preview_draw, nullptr);
    else
        add_feedback_none(app);
}

// The symbol made current: the preview takes it unturned, the toolbar shows
// its name.
void sa_set_current(AppState* app, SymbolDef* symbol)
{
    g_sa.preview.symbol = symbol;
    g_sa.preview.angle = 0.0;
    if (!symbol)
        return;
    app_change_symbol_name_set(app, sym_name(symbol));
    if (plat::HWND tb = app->window ? app->window->toolbar : nullptr)
        plat::SendDlgItemMessage(tb, kSymToolbarList, plat::CB_SELECTSTRING, plat::WPARAM(-1),
                                 reinterpret_cast<plat::LPARAM>(sym_name(symbol)));
}

void sa_end(AppState* app)
{
    ui_toolbar_end_symbol_placement(app);
    g_sa = SymAddState{};
    add_end_command(app);
}

// Event 0: false when the command finishes at once.
bool sa_start(AppState* app, std::int32_t x, std::int32_t y)
{
    CommandState* c = app->command;
    c->done = 0;
    c->sub_state = 0;
    g_sa = SymAddState{};
    g_sa.running = true;
    g_sa.preview.x = x;
    g_sa.preview.y = y;
    g_sa.preview.status = 1;
    if (!sym_stackup_required(app))
        return false;
    if (add_macro_playing(app)) {
        g_sa.choice_from_macro = true;
    } else if (!lib_item_dialog(app, app->window ? app->window->main : nullptr, 0, kSymLibKindSymbol)) {
        return false;
    }
    SymbolDef* chosen = lib_current_symbol(kEditorPanel);
    if (!chosen && !g_sa.choice_from_macro)
        return false;
    ui_toolbar_layout_symbol_placement(app);
    sa_set_current(app, chosen);
    sa_feedback(app);
    return true;
}

void sa_take_macro_choice(AppState* app)
{
    if (!g_sa.choice_from_macro)
        return;
    g_sa.choice_from_macro = false;
    if (SymbolDef* chosen = lib_current_symbol(kEditorPanel); chosen && chosen != g_sa.preview.symbol)
        sa_set_current(app, chosen);
}

// The design's own definition of the name, copied in from the library when
// the design has none.
SymbolDef* sa_own_definition(AppState* app, const char* name)
{
    SymbolListHead* own = app_symbol_list(app, kSymListOwn);
    if (SymbolDef* s = sym_find(own, name))
        return s;
    SymbolDef* lib = sym_find(app_symbol_list(app, kSymListLibrary), name);
    if (!lib)
        return nullptr;
    SymbolDef* copy = sym_append_new(own, name);
    if (!copy)
        return nullptr;
    sym_copy(app, lib, copy);
    ui_toolbar_refresh_symbols(app);
    return copy;
}

void sa_place(AppState* app, std::int32_t x, std::int32_t y)
{
    sa_take_macro_choice(app);
    sel_apply_current(app, 0, 0);
    edit_sel_clear(app, 1);
    undo_begin_step(app);
    const char* name = g_sa.preview.symbol ? sym_name(g_sa.preview.symbol) : "";
    if (!name || !*name)
        return;
    SymbolDef* def = sa_own_definition(app, name);
    if (!def)
        return;
    LayerRec* nc_layer = nullptr;
    if (sym_has_drills(def)) {
        nc_layer = sym_drill_layer_check(app, def);
        if (!nc_layer) {
            if (!add_macro_playing(app))
                ui_message_box(app, "Requires an NC Layer for symbol", "Add Symbol");
            return;
        }
    }
    ListHead* instances = sym_inst_list_of_panel(app);
    if (!instances)
        return;
    const bool had_symbols = pnl_symbol_count(app) != 0;
    ListHead* nc = lst_new();
    SymInst* inst = sym_inst_add(app, instances, def, x, y, g_sa.preview.angle, nc);
    if (!inst) {
        lst_free_head(nc);
        return;
    }
    if (nc_layer) {
        nced_symbol_drills_build(app, nc_layer, inst);
        nced_add_symbol_drills(app, inst);
    }
    app_mark_modified(app);
    if (had_symbols)
        cmd_start(app, kSymCmdViewRedraw);
    else
        draw_symbol_instance_mode(app, inst, kSymModeNormal);
}

// Resumed: a symbol chosen in the toolbar meanwhile becomes current.
void sa_resume(AppState* app)
{
    sa_take_macro_choice(app);
    const char* wanted = app_change_symbol_name(app);
    const char* shown = g_sa.preview.symbol ? sym_name(g_sa.preview.symbol) : "";
    if (wanted && std::strcmp(wanted, shown ? shown : "") != 0) {
        g_sa.preview.symbol = sa_find(app, wanted);
        g_sa.preview.angle = 0.0;
    }
    sa_feedback(app);
}

}  // namespace

int cmd_add_symbol(AppState* app, int x, int y, int event)
{
    return add_event(
        app, event,
        [&] {
            switch (event) {
            case kEventStart:
                if (!sa_start(app, x, y))
                    sa_end(app);
                break;
            case kEventPoint:
                if (g_sa.running)
                    sa_place(app, x, y);
                sa_feedback(app);
                break;
            case kEventEnd:
            case kEventBack: sa_end(app); break;
            case kEventSuspend: add_feedback_none(app); break;
            case kEventResume: sa_resume(app); break;
            default: break;
            }
        },
        [&](int) { ui_status_message(app, "SYMBOL INSTANCE: Enter location (T to turn)"); });
}

int mc_add_symbinst_turn(AppState* app)
{
    if (!app || !g_sa.running || app->command->id != kSymCmdAddSymbol)
        return 0;
    ui_feedback_erase(app);
    g_sa.preview.angle += app->session->angles[1];
    ui_feedback_redraw(app);
    if (app->window && app->window->main)
        plat::SetFocus(app->window->main);
    return 1;
}

int sym_inst_transform(SymInst* instance, EditTransform* out)
{
    if (!out)
        return 0;
    *out = EditTransform{};
    if (!instance || !instance->symbol)
        return 0;
    std::int32_t ox = 0, oy = 0;
    sym_origin(instance->symbol, &ox, &oy);
    out->dx = std::int32_t(std::int64_t(instance->x) - ox);
    out->dy = std::int32_t(std::int64_t(instance->y) - oy);
    out->cx = ox;
    out->cy = oy;
    out->angle = instance->angle;
    out->mirror = 0;
    return 1;
}

int sym_inst_map_point(SymInst* instance, DbPoint* point)
{
    return sym_inst_place_point(instance, point);
}
