// The query dialog's rows for the queried reference of Settings, by the
// reference's kind, and the rows of tooling pins. Reads ItemRef and the
// records it names; writes the query dialog's rows and finishes them.
#include <cstdint>
#include <cstdio>

#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "testfix/testfix.h"
#include "tools/query_rows.h"
#include "tools/tools.h"

namespace {

// the drawn-item rows of the current editor's flavour: the Cap and Symbol
// editors' own; the Part editor's lines have no "Net:" row
int qt_item_rows(AppState* app, plat::HWND dialog, int row, ItemRef* ref, Item* item, int void_kind,
                 const QryItemView* view)
{
    if (app->current_editor == kEditorCap)
        return qry_cap_item_rows(app, dialog, row, item, void_kind, view);
    if (app->current_editor == kEditorSymbol)
        return qry_symbol_item_rows(app, dialog, row, item, view);
    NetRec* net = ref_item_net(ref);
    const bool part_line = app->current_editor == kEditorPart && item && itm_kind(item) == kItemLine;
    NetRec** holder = part_line ? nullptr : &net;
    return qry_item_rows(app, dialog, row, item, void_kind, holder, view);
}

// a component's graphic item: the item rows of the editor's flavour on the
// paired layer of a mirrored component, without pick points
int qt_comp_graphics_rows(AppState* app, plat::HWND dialog, int row, ItemRef* ref)
{
    QryRows r{app, dialog, row};
    r.add("Type:", "Cmp Graphics");
    Component* component = ref_component(ref);
    Item* item = ref_item(ref);
    if (!component || !item)
        return r.row;
    LayerRec* layer = itm_layer(item);
    if (component->mirror != 0 && lyr_partner(layer))
        layer = lyr_partner(layer);
    const QryItemView view{0, layer, 0, 0, 0};
    return qt_item_rows(app, dialog, r.row, ref, item, 0, &view);
}

}  // namespace

int qry_tooling_pin_rows(AppState* app, plat::HWND dialog, int row, AlignPin* pin)
{
    if (!app || !pin)
        return row;
    QryRows r{app, dialog, row};
    static const char* const kKinds[] = {"Unknown", "Probot Alignment Pin", "Mill Origin", "Drill Origin"};
    r.add("Type:", kKinds[pin->kind >= 1 && pin->kind <= 3 ? pin->kind : 0]);
    qry_rows_point(r, "At:", pin->x, pin->y);
    if (pin->kind == 1) {
        static const char* const kSides[] = {"Unknown", "Top", "Bottom", "Through"};
        r.add("Side:", kSides[pin->side >= 1 && pin->side <= 3 ? pin->side : 0]);
        char order[16];
        std::snprintf(order, sizeof order, "%d", pin->number);
        r.add("Order", order);
    }
    return r.row;
}

int cln_query_item_text(AppState* app)
{
    if (!app || !app->settings)
        return 0;
    ItemRef* ref = app->settings->queried_ref;
    plat::HWND dialog = app->window ? app->window->query1 : nullptr;
    int row = kQryFirstLabel;
    switch (ref ? ref->kind : 0) {
    case 1: {
        const QryItemView plain{1, nullptr, 0, 0, 0};
        row = qt_item_rows(app, dialog, row, ref, ref_item(ref), 0, &plain);
        break;
    }
    case 2:
        row = qry_fp_pin_rows(app, dialog, row, ref_pin(ref));
        break;
    case 3:
        row = qry_pin_rows(app, dialog, row, ref_component(ref), ref_pin(ref));
        break;
    case 4:
        row = qry_component_rows(app, dialog, row, ref_component(ref));
        break;
    case 5:
        row = qry_net_rows(app, dialog, row, ref_net(ref));
        break;
    case 6:
    case 35:
        row = qry_pad_rows(app, dialog, row, ref_pad(ref));
        break;
    case 7:
        row = qry_via_rows(app, dialog, row, ref_via(ref));
        break;
    case 15:
    case 16:
        row = qry_comp_text_rows(app, dialog, row, ref_component(ref), ref_item(ref), ref->kind);
        break;
    case 17:
        row = qt_comp_graphics_rows(app, dialog, row, ref);
        break;
    case 22: {
        // the via of a D-code query sits where a via reference holds it
        ItemRef as_via = *ref;
        as_via.kind = 7;
        row = qry_via_dcode_rows(app, dialog, row, ref_via(&as_via));
        break;
    }
    case 34:
        row = qt_item_rows(app, dialog, row, ref, ref_void(ref), 34, nullptr);
        break;
    case 36:
        row = qry_tooling_pin_rows(app, dialog, row, ref_align_pin(ref));
        break;
    case 37:
        row = qry_test_point_rows(app, dialog, row, static_cast<TestPoint*>(ref_test_point(ref)));
        break;
    case 39:
    case 41:
        row = qry_fixture_pin_rows(app, dialog, row, static_cast<ProbePin*>(ref_fixture_obj(ref)), ref->kind == 41);
        break;
    case 45:
        row = qry_nc_path_rows(app, dialog, row, ref_stored_layer(ref), ref_nc_path(ref));
        break;
    case 46:
        row = qry_nc_vertex_rows(app, dialog, row, ref_stored_layer(ref), ref_nc_path(ref), ref_nc_vertex(ref));
        break;
    case 50:
        row = qry_panel_symbol_rows(app, dialog, row, ref_symbol_instance(ref));
        break;
    case 51:
        row = qry_drill_seq_rows(app, dialog, row, ref_drill_sequence(ref));
        break;
    case 52:
        row = qry_drill_hit_rows(app, dialog, row, ref_drill_hit(ref));
        break;
    case 58:
        row = qry_step_image_rows(app, dialog, row, ref_step_image(ref));
        break;
    default:
        break;
    }
    query_finish(app, dialog, row);
    return row;
}
