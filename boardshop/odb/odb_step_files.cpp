// A step's directory: its file set read and written in a fixed order, the
// conversion of a read step into the design (layers, outline, packages,
// components, nets, pins) and the export of the design into a step.
#include "checks/checks.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "odb/odb_dialogs.h"
#include "odb/odb_layermap.h"
#include "odb/odb_step.h"
#include "poly/poly.h"
#include "tools/tools.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

constexpr int kOdbStepTopType = 0, kOdbStepBottomType = 3;

// the design's first layer of the type, null when none
LayerRec* odb_step_first_of_type(AppState* app, int type)
{
    return lyr_first_of_type(app->current_list, type);
}

// the pad of the layer at the point (within one unit each way), null none
PadNode* odb_step_pad_at(ListHead* pads, LayerRec* layer, DbPoint at)
{
    for (PadNode* p = pads ? pad_first_on_layer(pads, layer) : nullptr; p; p = pad_next_on_layer(p, layer)) {
        const DbPoint q = pad_location(p);
        if (q.x - at.x <= 1 && at.x - q.x <= 1 && q.y - at.y <= 1 && at.y - q.y <= 1)
            return p;
    }
    return nullptr;
}

} // namespace

// ---- layers ------------------------------------------------------------------------------------

int OdbStep::make_layers()
{
    layers.Clear();
    first_top_ = first_bottom_ = nullptr;
    if (!layer_rows)
        return 1;
    OdbEach<OdbMatrixLayer> each(*layer_rows);
    while (OdbMatrixLayer* r = each.Next()) {
        OdbLayer* layer = odb_new_layer(context, r);
        if (!layer) {
            if (context)
                ui_message_box(context->app, msg_status_text(7), context->title());
            return 0;
        }
        layers.Add(layer);
    }
    return 1;
}

void OdbStep::step_layers(OdbRecordList* out) const
{
    out->Clear();
    std::int32_t index = 0;
    OdbEach<OdbLayer> each(layers);
    while (OdbLayer* layer = each.Next()) {
        auto* view = new OdbEdaStepLayer;
        if (!view)
            return;
        view->name.assign(layer->name.c_str());
        view->features = &layer->features;
        view->entry = layer->row ? layer->row->mapping : nullptr;
        view->design_layer = layer->row ? layer->row->design_layer : nullptr;
        if (view->entry && !view->design_layer)
            view->design_layer = view->entry->layer;
        view->index = index++;
        view->exported = &layer->exported;
        out->Add(view);
    }
}

OdbComponent* OdbStep::find_component(long number, bool top) const
{
    OdbEach<OdbLayer> each(layers);
    while (OdbLayer* layer = each.Next()) {
        if (!layer->is_component_row())
            continue;
        if (layer->is_named("comp_+_top") != top)
            continue;
        return layer->components.ComponentAt(number);
    }
    return nullptr;
}

OdbLayer* OdbStep::first_top_layer()
{
    if (!first_top_ && context)
        first_top_ = translator_for_layer(odb_step_first_of_type(context->app, kOdbStepTopType));
    return first_top_;
}

OdbLayer* OdbStep::first_bottom_layer()
{
    if (!first_bottom_ && context)
        first_bottom_ = translator_for_layer(odb_step_first_of_type(context->app, kOdbStepBottomType));
    return first_bottom_;
}

OdbLayer* OdbStep::translator_for_layer(const LayerRec* layer) const
{
    if (!layer)
        return nullptr;
    OdbEach<OdbLayer> each(layers);
    while (OdbLayer* l = each.Next()) {
        if (l->is_component_row() || !l->row)
            continue;
        if (l->row->design_layer == layer ||
            (l->row->mapping && context->layer_map.uses(l->row->mapping, layer)))
            return l;
    }
    return nullptr;
}

// ---- files -------------------------------------------------------------------------------------

int OdbStep::write_step()
{
    if (!push_own(kOdbPushMakeDir))
        return 0;
    int ok = context->write_record_file(&header, "stephdr", kOdbPushDeleteFile);
    if (ok)
        ok = context->write_record_file(&profile, "profile", kOdbPushDeleteFile);
    if (ok && !attributes.values.is_empty())
        ok = context->write_record_file(&attributes, "attrlist", kOdbPushDeleteFile);
    if (ok && push("layers", kOdbPushMakeDir)) {
        OdbEach<OdbLayer> write(layers);
        while (OdbLayer* layer = write.Next())
            if (!(ok = layer->Write()))
                break;
        pop();
    } else if (ok) {
        ok = 0;
    }
    if (ok && push("eda", kOdbPushMakeDir)) {
        ok = context->write_record_file(&eda, "data", kOdbPushDeleteFile);
        pop();
    } else if (ok) {
        ok = 0;
    }
    if (ok && !netlist.points.is_empty()) {
        ok = push("netlists", kOdbPushMakeDir) && push("cadnet", kOdbPushMakeDir);
        if (ok)
            ok = context->write_record_file(&netlist, "netlist", kOdbPushDeleteFile);
        pop();
        pop();
    }
    pop();
    return ok;
}

int OdbStep::read_step()
{
    if (!push_own(kOdbPushOnly))
        return 0;
    int ok = context->read_record_file(&header, "stephdr", kOdbPushOnly, true);
    if (ok)
        ok = context->read_record_file(&profile, "profile", kOdbPushOnly, false);
    if (ok)
        ok = context->read_record_file(&attributes, "attrlist", kOdbPushOnly, false);
    if (ok)
        ok = make_layers();
    if (ok && push("layers", kOdbPushOnly)) {
        OdbEach<OdbLayer> each(layers);
        while (OdbLayer* layer = each.Next())
            if (!(ok = layer->Read()))
                break;
        pop();
    }
    if (ok && push("eda", kOdbPushOnly)) {
        ok = context->read_record_file(&eda, "data", kOdbPushOnly, false);
        pop();
    }
    if (ok && push("netlists", kOdbPushOnly)) {
        // the CAD netlist, else the reference netlist
        bool cad = false;
        if (push("cadnet", kOdbPushOnly)) {
            if (push("netlist", kOdbPushOnly)) {
                cad = exists();
                pop();
            }
            pop();
        }
        if (push(cad ? "cadnet" : "refnet", kOdbPushOnly)) {
            ok = context->read_record_file(&netlist, "netlist", kOdbPushOnly, false);
            pop();
        }
        pop();
    }
    pop();
    return ok;
}

// ---- import ------------------------------------------------------------------------------------

int OdbStep::to_design(const OdbStepConvert& job)
{
    AppState* app = context->app;
    // the log holds what the job's earlier stages (symbols, wheel) logged
    // and this step's errors; it is shown below and then emptied
    if (!push_own(kOdbPushOnly))
        return 0;
    const int panel = is_panel_placed() ? 1 : 0;
    int ok = 1;
    OdbImportTarget base;
    base.app = app;
    base.map = &context->layer_map;
    base.symbols = job.symbols;
    base.placements = &placements;
    base.log = &context->log;
    base.font = job.font;
    base.job_name = job.job_name;
    base.step_name = name.c_str();
    if (!context->cancelled) {
        OdbEach<OdbLayer> each(layers);
        while (OdbLayer* layer = each.Next())
            if (!layer->convert(base, panel))
                ok = 0;
    }
    if (!panel && !context->cancelled) {
        // the board outline from the profile, for the step's own placements in the design
        OdbEach<OdbPlacement> own(placements);
        while (OdbPlacement* p = own.Next())
            if (p->kind == 1 && p->target == 1 && profile.feature)
                profile.ProfileToDesign(app, p);
    }
    OdbRecordList eda_layers;
    step_layers(&eda_layers);
    OdbEdaTarget target;
    target.app = app;
    target.log = &context->log;
    target.placements = &placements;
    target.layers = &eda_layers;
    target.outline_layer = job.outline_layer;
    target.eda = &eda;
    OdbEach<OdbLayer> find(layers);
    while (OdbLayer* layer = find.Next()) {
        if (!layer->is_component_row())
            continue;
        if (layer->bottom)
            target.bottom_components = &layer->components;
        else if (!target.top_components)
            target.top_components = &layer->components;
    }
    if (!panel && !context->cancelled) {
        eda.link_to_step(eda_layers);
        if (!eda.packages_to_design(target))
            ok = 0;
    }
    if (!panel && !context->cancelled) {
        OdbEach<OdbLayer> each(layers);
        while (OdbLayer* layer = each.Next())
            if (layer->is_component_row() && !layer->convert_components(target))
                ok = 0;
        // a later component with an earlier one's device name but another
        // footprint loses its device name
        for (Component* c = cmp_first(app); c; c = cmp_next(c)) {
            const char* device = cmp_device_name(c);
            if (!device || !*device)
                continue;
            for (Component* e = cmp_first(app); e && e != c; e = cmp_next(e)) {
                const char* earlier = cmp_device_name(e);
                if (earlier && strcasecmp(earlier, device) == 0 && cmp_footprint(e) != cmp_footprint(c)) {
                    cmp_set_device_name(c, "");
                    break;
                }
            }
        }
    }
    if (!panel && !context->cancelled && !eda.nets_to_design(target))
        ok = 0;
    if (!panel && !context->cancelled) {
        OdbEach<OdbLayer> each(layers);
        while (OdbLayer* layer = each.Next())
            if (layer->is_component_row())
                layer->associate_pins();
    }
    if (!panel && !context->cancelled) {
        // a surface pin's own pad replaces the flash it was found on: on the
        // layer the pin flashes, the bottom one for every mirrored component
        // (a bottom component marked mirrored, side 3, included)
        LayerRec* top = odb_step_first_of_type(app, kOdbStepTopType);
        LayerRec* bottom = odb_step_first_of_type(app, kOdbStepBottomType);
        for (Component* c = cmp_first(app); c; c = cmp_next(c)) {
            LayerRec* layer = c->mirror ? bottom : top;
            if (!layer)
                continue;
            for (CompPin* pin = pin_nth(cmp_pins(c), 0); pin; pin = pin->next) {
                if (pin_kind(pin) != 1)
                    continue;
                DbPoint at{pin->x, pin->y};
                sel_component_place_point(c, &at);
                ListHead* list = design_pads(app);
                PadNode* pad = odb_step_pad_at(list, layer, at);
                for (NetRec* net = net_first(app); !pad && net; net = net_next(net)) {
                    list = net_pads(net);
                    pad = odb_step_pad_at(list, layer, at);
                }
                if (pad)
                    pad_delete(app, list, pad, 1);
            }
        }
    }
    if (!panel && !context->cancelled) {
        // a step that comes in as step-and-repeat images of another keeps no
        // components: each becomes its pads, vias and graphics
        const OdbPlacement* first = first_placement();
        if (first && first->kind == 2)
            for (Component* c = cmp_first(app); c;) {
                expl_component(app, c);
                c = cmp_delete(app, dsn_component_list(app), c, 1);
            }
    }
    if (!panel && !context->cancelled) {
        const OdbPlacement* first = first_placement();
        if (first && (first->target == 1 || first->kind == 1) && is_board_in_panel())
            make_panel_images(app, app->panel, this, &context->log);
    }
    if (context->log.error_count() > 0)
        odb_errors_dialog(app, &context->log, OdbErrorsStage::kConverted, &context->cancelled);
    context->log.clear();
    pop();
    return ok;
}

// ---- export ------------------------------------------------------------------------------------

int OdbStep::from_design(const OdbStepConvert& job)
{
    AppState* app = context->app;
    const bool panel = is_panel_placed();
    if (!push_own(kOdbPushMakeDir))
        return 0;
    int ok = make_layers();
    if (ok) {
        OdbEach<OdbLayer> each(layers);
        while (OdbLayer* layer = each.Next())
            layer->BeginSymbols(app);
    }
    if (ok)
        ok = context->write_record_file(&header, "stephdr", kOdbPushDeleteFile);
    if (ok) {
        if (panel) {
            const Box e = pnl_model_panel_box(app->panel);
            ListHead* outline = vtx_list_new();
            vtx_append(outline, e.minx, e.miny, 0);
            vtx_append(outline, e.minx, e.maxy, 0);
            vtx_append(outline, e.maxx, e.maxy, 0);
            vtx_append(outline, e.maxx, e.miny, 0);
            vtx_append(outline, e.minx, e.miny, 0);
            profile.ProfileFromDesign(outline, 0);
            vtx_list_free(outline, 1);
        } else {
            profile.ProfileFromDesign(dsn_outline(app), 0);
        }
        ok = context->write_record_file(&profile, "profile", kOdbPushDeleteFile);
    }
    OdbRecordList eda_layers;
    step_layers(&eda_layers);
    OdbEdaTarget target;
    target.app = app;
    target.log = &context->log;
    target.placements = &placements;
    target.layers = &eda_layers;
    target.outline_layer = job.outline_layer;
    target.eda = &eda;
    target.shape_warning = 1;
    if (ok)
        ok = eda.from_design(&target, eda_layers, panel);
    if (ok) {
        OdbEach<OdbLayer> each(layers);
        while (OdbLayer* layer = each.Next())
            if (layer->row && !layer->is_component_row() && !layer->export_layer(app, panel ? 1 : 0))
                ok = 0;
    }
    if (ok && push("layers", kOdbPushMakeDir)) {
        OdbLayer* notes_layer = nullptr;
        OdbEach<OdbLayer> each(layers);
        while (OdbLayer* layer = each.Next())
            if (!notes_layer && layer->is_graphic_row())
                notes_layer = layer;
        if (!notes_layer)
            notes_layer = static_cast<OdbLayer*>(layers.first());
        if (notes_layer && !notes_layer->export_notes(app))
            ok = 0;
        pop();
    } else if (ok) {
        ok = 0;
    }
    if (ok && !panel) {
        OdbEach<OdbLayer> each(layers);
        while (OdbLayer* layer = each.Next())
            if (layer->is_component_row() && !layer->export_components(&target))
                ok = 0;
        if (!eda.feature_ids_from_design(&target))
            ok = 0;
        eda.complete_packages();
        if (ok && push("eda", kOdbPushMakeDir)) {
            ok = context->write_record_file(&eda, "data", kOdbPushDeleteFile);
            pop();
        } else if (ok) {
            ok = 0;
        }
    }
    if (ok && push("layers", kOdbPushMakeDir)) {
        OdbEach<OdbLayer> each(layers);
        while (OdbLayer* layer = each.Next()) {
            layer->EndSymbols();
            if (ok && !layer->Write())
                ok = 0;
        }
        pop();
    } else if (ok) {
        ok = 0;
    }
    OdbEach<OdbLayer> each(layers);
    while (OdbLayer* layer = each.Next())
        layer->EndSymbols();
    pop();
    return ok;
}
