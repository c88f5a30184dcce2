// A design as text for golden comparisons of imports: layers, padstacks,
// footprints, components, the board's items and the nets (`board`), and
// for imports that need more the aperture table, placed pins and graphics,
// loose pads and vias and each net's pins, pads and vias (`connections`).
// Lengths in mils when whole, else in design units with a "u"; angles in
// degrees.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "aperture/aperture.h"
#include "aperture/apt_params.h"
#include "checks/checks.h"
#include "design/design.h"
#include "design/footprint.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "testfix/testfix.h"

namespace design_dump {

// a length in mils when it is a whole number of them, else in design units
inline std::string m(std::int64_t v)
{
    return v % 12700 == 0 ? std::to_string(v / 12700) : std::to_string(v) + 'u';
}

inline std::string layer(const LayerRec* l) { return l ? std::to_string(l->number + 1) : std::string("-"); }

inline std::string aperture(AppState* app, int index)
{
    if (index < 0)
        return "none";
    return std::string(apt_table_entry_type_name(app->apertures, index)) + ' ' +
           m(apt_table_entry_size_x(app->apertures, index)) + 'x' + m(apt_table_entry_size_y(app->apertures, index));
}

// A net's test points as "id objcode side x y" (x, y in whole mils); each
// point's object place, net and probe state are those of a fresh import.
inline std::vector<std::string> test_points(NetRec* net)
{
    std::vector<std::string> out;
    ListHead* list = net_test_points(net);
    for (TestPoint* tp = list ? static_cast<TestPoint*>(list->first) : nullptr; tp; tp = tp->next) {
        char text[96];
        std::snprintf(text, sizeof text, "%d %d %d %ld %ld", int(tp->id), int(tp->objcode), int(tp->side),
                      std::lround(tp->x / 12700.0), std::lround(tp->y / 12700.0));
        out.push_back(text);
        EXPECT_EQ(tp->obj_x, tp->x);
        EXPECT_EQ(tp->obj_y, tp->y);
        EXPECT_EQ(tp->net, net);
        EXPECT_EQ(tp->probed, 0);
        EXPECT_EQ(tp->probed_side, 3) << "no probe on it yet";
        EXPECT_EQ(tp->aperture, -1);
    }
    return out;
}

// an item's width, or for an item drawn with its aperture that aperture
inline std::string width(AppState* app, const Item* it)
{
    return it->width < 0 ? "apt " + std::to_string(it->aperture) + ' ' + aperture(app, it->aperture) : m(it->width);
}

inline void items(AppState* app, ListHead* list, std::string& s, const char* indent)
{
    for (Item* it = list ? itm_first(list) : nullptr; it; it = it->next) {
        s += indent + layer(it->layer) + ' ';
        switch (it->kind & 0x3f) {
        case kItemLine:
        case kItemPoly: {
            const bool poly = (it->kind & 0x3f) == kItemPoly;
            s += std::string(poly ? "poly" : "line") + " w " + width(app, it) + ':';
            for (VertexNode* v = vtx_first(it->u.line.vertices); v; v = vtx_next(v))
                s += ' ' + m(v->x) + ',' + m(v->y);
            if (poly)
                for (Item* h = itm_first(itm_poly_void_list(it)); h; h = h->next)
                    s += " void(" + std::to_string(vtx_count(h->u.poly.vertices)) + ")";
            break;
        }
        case kItemArc:
            s += "arc w " + width(app, it) + ": c " + m(it->u.arc.cx) + ',' + m(it->u.arc.cy) + " r " + m(it->u.arc.r);
            break;
        case kItemCircle:
            s += "circle w " + width(app, it) + ": c " + m(it->u.circle.cx) + ',' + m(it->u.circle.cy) + " r " +
                 m(it->u.circle.r);
            break;
        case kItemText: {
            const TextStyle* st = it->u.text.style;
            s += "text \"" + std::string(it->u.text.string) + "\" at " + m(it->u.text.x) + ',' + m(it->u.text.y) +
                 " w " + width(app, it);
            if (st) {
                char text[96];
                std::snprintf(text, sizeof text, " h %s angle %.4f just %d", m(st->height).c_str(), st->angle,
                              int(st->just));
                s += text;
            }
            break;
        }
        default:
            s += "kind " + std::to_string(it->kind & 0x3f);
        }
        s += '\n';
    }
}

inline void pins(AppState* app, ListHead* list, std::string& s, const char* indent = "  ")
{
    for (CompPin* pin = list ? static_cast<CompPin*>(list->first) : nullptr; pin; pin = pin->next) {
        s += indent + std::string("pin ") + pin->name + " at " + m(pin->x) + ',' + m(pin->y);
        if (pin->kind == 2)
            s += " padstack " + std::string(pin->padstack ? pin->padstack->name : "-");
        else
            s += " side " + std::to_string(pin->side) + ' ' + aperture(app, pin->smt_dcode);
        s += '\n';
    }
}

// Layers (number, type, name, partner, colours), used padstacks, footprints,
// components, the board's items and every net's test points.
inline std::string board(AppState* app)
{
    std::string s;
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l))
        s += "layer " + layer(l) + " type " + std::to_string(l->type) + " \"" + l->name + "\" partner " +
             layer(l->partner) + " colours " + std::to_string(l->flash_color) + '/' +
             std::to_string(l->draw_color) + '\n';
    for (Padstack* p = pst_nth(app->padstack_tables[0], 0); p; p = pst_next(p)) {
        if (pst_is_undefined(p))
            continue;
        s += "padstack " + std::string(p->name) + " drill " + m(cad_padstack_drill_size(app, p)) + " set " +
             std::to_string(p->layer_set) + (p->unplated ? " unplated" : "") + ':';
        for (PadstackLayerEntry* e = p->layers_first; e; e = e->next)
            s += ' ' + layer(e->layer) + '=' + aperture(app, e->dcode);
        s += '\n';
    }
    for (FootprintDef* fp = lib_fp_first(dsn_footprints(app)); fp; fp = fp->next) {
        s += "footprint " + std::string(fp->name) + '\n';
        pins(app, fp->pins, s);
        items(app, fp->graphics, s, "  ");
    }
    for (Component* c = cmp_first(app); c; c = c->next) {
        char text[64];
        std::snprintf(text, sizeof text, " rot %.4f mirror %d", c->rotation, int(c->mirror));
        s += "component " + std::string(c->refdes ? c->refdes : "-") + ' ' +
             (c->footprint ? c->footprint->name : "-") + " at " + m(c->x) + ',' + m(c->y) + text + '\n';
        items(app, c->refdes_items, s, "  ");
    }
    items(app, dsn_item_list(app), s, "");
    for (NetRec* net = net_first(app); net; net = net_next(net)) {
        int n = 0;
        for (Item* it = itm_first(net_items(net)); it; it = it->next)
            ++n;
        s += "net " + std::string(net_get_name(net)) + " items " + std::to_string(n) + '\n';
        for (const std::string& tp : test_points(net))
            s += "  test point " + tp + '\n';
    }
    return s;
}

inline void pads(AppState* app, ListHead* list, std::string& s, const char* indent)
{
    for (PadNode* p = list ? static_cast<PadNode*>(list->first) : nullptr; p; p = p->next) {
        s += indent + std::string("pad ") + layer(p->layer) + " at " + m(p->x) + ',' + m(p->y) + ' ' +
             aperture(app, p->dcode);
        if (Aperture* a = p->dcode >= 0 ? apt_table_get(app->apertures, p->dcode) : nullptr) {
            char text[32];
            std::snprintf(text, sizeof text, " rot %.4f", apt_rotation(a));
            s += text;
        }
        s += '\n';
    }
}

inline void vias(AppState* app, ListHead* list, std::string& s, const char* indent)
{
    for (Via* v = list ? static_cast<Via*>(list->first) : nullptr; v; v = v->next) {
        s += indent + std::string("via at ") + m(v->x) + ',' + m(v->y);
        if (v->padstack)
            s += " padstack " + std::string(v->padstack->name) + " drill " +
                 m(cad_padstack_drill_size(app, v->padstack)) + " tool " + std::to_string(v->padstack->drill_tool);
        s += '\n';
    }
}

// The layers with a tool table: the table's name, its tools (reference,
// size) and each path's kind, tool and points.
inline void nc_layers(AppState* app, std::string& s)
{
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l)) {
        NcToolTable* table = lyr_tool_table(l);
        if (!table)
            continue;
        s += "nc layer " + layer(l) + " table \"" + (table->name ? table->name : "") + "\"\n";
        for (NcTool* t = static_cast<NcTool*>(table->tools.first); t; t = t->next)
            s += "  tool " + std::to_string(t->reference) + " size " + m(t->size) + '\n';
        ListHead* paths = lyr_nc_paths(l);
        for (NcPath* p = paths ? static_cast<NcPath*>(paths->first) : nullptr; p; p = p->next) {
            s += "  path kind " + std::to_string(p->kind) + " tool " + std::to_string(p->tool) + ':';
            ListHead* locs = nc_path_locs(p);
            for (NcLoc* loc = locs ? static_cast<NcLoc*>(locs->first) : nullptr; loc; loc = loc->next)
                s += ' ' + m(loc->x) + ',' + m(loc->y);
            s += '\n';
        }
    }
}

// The defined apertures (index, type, sizes, rotation, fields), each component's
// placed pins and graphics, the pads and vias of no net, each net's pins
// (refdes.pin), items, pads and vias, and the NC layers.
inline std::string connections(AppState* app)
{
    std::string s;
    for (int i = 0; i < apt_table_capacity(app->apertures); ++i) {
        if (!apt_table_entry_defined(app->apertures, i))
            continue;
        s += "aperture " + std::to_string(i) + ' ' + aperture(app, i);
        if (Aperture* a = apt_table_get(app->apertures, i)) {
            char text[32];
            std::snprintf(text, sizeof text, " rot %.4f", apt_rotation(a));
            s += text;
            // the shape's own fields: lengths as lengths, angles in 1/100 degree
            ApertureParams params{};
            apt_put_params(a, &params);
            for (int k = 0; k < params.count && k < kAdpFields; ++k)
                s += std::string(" \"") + params.names[k] + "\"=" +
                     (params.kinds[k] == kAdpLength ? m(params.values[k]) : std::to_string(params.values[k]));
        }
        s += '\n';
    }
    for (Component* c = cmp_first(app); c; c = c->next) {
        s += "component " + std::string(c->refdes ? c->refdes : "-") + " device " +
             (c->device_name ? c->device_name : "-") + '\n';
        pins(app, c->pins, s);
        items(app, c->graphics, s, "  ");
    }
    pads(app, design_pads(app), s, "");
    vias(app, dsn_via_list(app), s, "");
    for (NetRec* net = net_first(app); net; net = net_next(net)) {
        s += "net " + std::string(net_get_name(net)) + '\n';
        for (void* ref = net_pin_ref_first(net); ref; ref = net_pin_ref_next(ref)) {
            Component* c = net_pin_ref_component(ref);
            CompPin* pin = net_pin_ref_pin(ref);
            s += "  pin " + std::string(c && c->refdes ? c->refdes : "-") + '.' + (pin ? pin->name : "-") + '\n';
        }
        items(app, net_items(net), s, "  ");
        pads(app, net_pads(net), s, "  ");
        vias(app, net_vias(net), s, "  ");
    }
    nc_layers(app, s);
    return s;
}

}  // namespace design_dump
