// Entering and leaving the flying-probe and bed-of-nails editors: the entry
// check (nets and an outer layer), the layers a test editor shows, and the
// layer states and drawing layer put back when the editor is left.
#include <cstring>

#include "checks/checks.h"
#include "frame/frame.h"
#include "model/model.h"
#include "plat/plat.h"
#include "model/records.h"
#include "testfix/testfix.h"

namespace {

constexpr int kEsOn = 0;
constexpr int kEsOff = 1;
constexpr int kEsTypeTop = 0;
constexpr int kEsTypeBottom = 3;
constexpr int kEsTypeNc = 21;
// Top, Bottom, Border, the silks and the masks stay on in a test editor.
constexpr int kEsShownTypes[] = {0, 3, 6, 7, 8, 11, 12};

// The layer states saved on entry: {number, status} nodes, and the drawing
// layer. One set for the run; entering the other test editor from a test
// editor keeps the set saved before the first.
ListHead g_es_states{};
LayerRec* g_es_layer = nullptr;
bool g_es_saved = false;

bool es_macro_running(AppState* app) { return app->command && app->command->macro_running; }

bool es_shown_type(int type)
{
    for (int t : kEsShownTypes)
        if (t == type)
            return true;
    return false;
}

bool es_in_list(ListHead* layers, LayerRec* layer)
{
    for (LayerRec* l = lyr_first(layers); l; l = lyr_next(l))
        if (l == layer)
            return true;
    return false;
}

void es_plate_drill_layers(AppState* app, int status)
{
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l))
        if (tf_is_plate_drill_layer(l))
            lyr_change_status(l, status);
}

int es_check(AppState* app)
{
    if (!net_first(app)) {
        if (!es_macro_running(app))
            ui_message_box_style(app, "No net in database, please do netlist extract.", "Error",
                                 plat::MB_OK | plat::MB_ICONHAND);
        return 2;
    }
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l))
        if (lyr_type(l) == kEsTypeTop || lyr_type(l) == kEsTypeBottom)
            return 1;
    if (!es_macro_running(app))
        ui_message_box_style(app, "No top or bottom layer tagged, please tag the layer(s).", "Error",
                             plat::MB_OK | plat::MB_ICONHAND);
    return 3;
}

int es_enter(AppState* app, bool nails)
{
    const int code = es_check(app);
    if (code != 1)
        return code;
    ListHead* layers = app->current_list;
    if (!g_es_saved) {
        g_es_layer = app->attr ? app->attr->layer : nullptr;
        for (LayerRec* l = lyr_first(layers); l; l = lyr_next(l))
            imap_append(&g_es_states, lyr_number(l), lyr_status(l));
        g_es_saved = true;
    }
    LayerRec* top = nullptr;
    for (LayerRec* l = lyr_first(layers); l; l = lyr_next(l)) {
        lyr_change_status(l, es_shown_type(lyr_type(l)) ? kEsOn : kEsOff);
        if (lyr_type(l) == kEsTypeTop)
            top = l;
    }
    if (top)
        drawattr_set_layer(app, top);
    if (nails)
        es_plate_drill_layers(app, kEsOn);
    if (tp_any(app) && !es_macro_running(app))
        ui_message_box_style(app,
                             "If you have changed any of the design data,\n please recreate test points for "
                             "completeness.",
                             "Warning", plat::MB_OK | plat::MB_ICONEXCLAMATION);
    if (nails)
        for (Fixture* f : {tf_top_fixture(app), tf_bottom_fixture(app)})
            if (f)
                tf_grids_ready(&f->grids, f);
    return 1;
}

void es_leave(AppState* app, bool nails)
{
    if (nails)
        tf_navigators_close(app);
    ListHead* layers = app->current_list;
    if (g_es_saved) {
        // a drawing layer deleted meanwhile is not put back
        if (app->attr && g_es_layer && es_in_list(layers, g_es_layer))
            drawattr_set_layer(app, g_es_layer);
        auto* saved = static_cast<KvPair*>(g_es_states.first);
        for (LayerRec* l = lyr_first(layers); l; l = lyr_next(l))
            if (KvPair* node = imap_find(saved, lyr_number(l)))
                lyr_change_status(l, int(node->value));
        imap_free(saved);
        g_es_states = ListHead{};
        g_es_layer = nullptr;
        g_es_saved = false;
    }
    if (nails)
        es_plate_drill_layers(app, kEsOff);
}

}  // namespace

int tf_is_plate_drill_layer(LayerRec* layer)
{
    if (!layer || lyr_type(layer) != kEsTypeNc)
        return 0;
    const char* name = lyr_name(layer);
    return std::strncmp(name, "TFTPLATE_", 9) == 0 || std::strncmp(name, "TFBPLATE_", 9) == 0 ? 1 : 0;
}

int fp_editor_enter(AppState* app) { return es_enter(app, false); }

int bn_editor_enter(AppState* app) { return es_enter(app, true); }

void fp_editor_leave(AppState* app) { es_leave(app, false); }

void bn_editor_leave(AppState* app) { es_leave(app, true); }
