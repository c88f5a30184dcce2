// Reading the panel's vents as the layer walks and the photoplot writers
// do (PanelVent, VentLayer).
#include "model/model.h"
#include "poly/panel_records.h"
#include "poly/poly.h"

PanelVent* pnl_first_vent(PanelModel* panel) { return panel ? panel->vents.first : nullptr; }

// Layers are compared by number: the export and the editors walk copies of
// the layer list, so the same layer may be another record.
int pnl_vent_has_layer(PanelVent* vent, LayerRec* layer)
{
    if (!vent || !layer)
        return 0;
    const int number = lyr_number(layer);
    for (VentLayer* v = vent->layers.first; v; v = v->next)
        if (v->layer == layer || (v->layer && lyr_number(v->layer) == number))
            return 1;
    return 0;
}

PanelVent* pnl_vent_next_on_layer(PanelVent* vent, LayerRec* layer)
{
    for (PanelVent* v = vent ? vent->next : nullptr; v; v = v->next)
        if (pnl_vent_has_layer(v, layer))
            return v;
    return nullptr;
}

PanelVent* pnl_vent_first_on_layer(PanelModel* panel, LayerRec* layer)
{
    PanelVent* first = pnl_first_vent(panel);
    return pnl_vent_has_layer(first, layer) ? first : pnl_vent_next_on_layer(first, layer);
}

int pnl_vents_use_layer(PanelModel* panel, LayerRec* layer)
{
    return pnl_vent_first_on_layer(panel, layer) ? 1 : 0;
}

ListHead* pnl_vent_item_list(PanelVent* vent) { return vent ? vent->rendered_items : nullptr; }

ListHead* pnl_vent_line_list(PanelVent* vent) { return vent ? vent->outline_items : nullptr; }
