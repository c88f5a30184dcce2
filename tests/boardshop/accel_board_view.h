// What an ACCEL ASCII file carries of a design, as sorted readable lines so
// that a difference shows as the lines that differ: the nets with their
// member pins, the placements, each pin's pads per layer, the vias with
// their pads and hole, and the free pads. Used by the round-trip tests of
// the export and the import.
#pragma once

#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "aperture/aperture.h"
#include "aperture/apt_shape.h"
#include "checks/checks.h"
#include "checks/net_records.h"
#include "design/design.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "tools/tools.h"

namespace accel_view {

struct BoardView {
    std::map<std::string, std::set<std::string>> nets;  // net name -> "REFDES-PIN"
    std::set<std::string> placements;                   // refdes x y rotation side
    std::set<std::string> pads;                         // refdes-pin layer: type w x h
    std::set<std::string> vias;                         // x y net hole: pads per layer
    std::set<std::string> free_pads;                    // x y layer net: type w x h
};

// The distance within which the export takes a loose pad of another layer
// into the pad style of a pin or via there.
constexpr std::int32_t kTaken = 25400;

// One pad as the exchange sees it: the layer by its type (the file renames
// layers), the shape type and its extent with a quarter turn taken into the
// sizes. A custom, donut or square-donut aperture travels as a target of its
// X size, so the sample's are compared as such.
inline std::string pad_line(AppState* state, const std::string& what, LayerRec* layer, int dcode, bool as_written)
{
    Aperture* a = apt_table_get(state->apertures, dcode);
    std::ostringstream line;
    line << what << " layer type " << lyr_type(layer) << ": ";
    if (!a)
        return line.str() + "none";
    int type = apt_table_entry_type(state->apertures, dcode);
    std::int32_t w = apt_size_x(a), h = apt_size_y(a);
    double turn = std::fmod(apt_rotation(a), 180.0);
    if (as_written && (type == kAptCustom || type == kAptDonut || type == kAptDonutSquare)) {
        type = kAptTarget;
        h = w;
        turn = 0.0;
    }
    // a round thermal is written as the four-spoke thermal form
    if (as_written && type == kAptThermalRound)
        type = kAptThermal;
    if (std::fabs(turn - 90.0) < 0.001) {
        std::swap(w, h);
        turn = 0.0;
    }
    if (w == h && (type == kAptRound || type == kAptTarget))
        turn = 0.0;
    line << type << " " << w << " x " << h << " turned " << turn;
    return line.str();
}

template <typename Each>
void each_loose_pad(AppState* state, Each each)
{
    for (auto* p = static_cast<PadNode*>(design_pads(state) ? design_pads(state)->first : nullptr); p; p = p->next)
        each(p);
    for (auto* net = static_cast<NetRec*>(net_list(state)->first); net; net = net->next)
        for (auto* p = static_cast<PadNode*>(net_pads(net) ? net_pads(net)->first : nullptr); p; p = p->next)
            each(p);
}

// A loose pad on the layer at the point, of no net or the net, as the
// export takes it into the pad style of the pin or via there.
inline PadNode* loose_pad(AppState* state, LayerRec* layer, DbPoint at, NetRec* net)
{
    PadNode* found = nullptr;
    each_loose_pad(state, [&](PadNode* p) {
        if (!found && !p->removed && p->layer == layer && p->dcode >= 0 && (!p->net || p->net == net) &&
            std::abs(p->x - at.x) <= kTaken && std::abs(p->y - at.y) <= kTaken)
            found = p;
    });
    return found;
}

// The pads of a pin or via per layer: its own, else a loose pad there
// (which is then taken).
template <typename OwnDcode>
void layer_pads(AppState* state, DbPoint at, NetRec* net, OwnDcode own, std::set<PadNode*>& taken,
                const std::string& what, bool as_written, std::set<std::string>& out)
{
    for (auto* l = static_cast<LayerRec*>(state->current_list->first); l; l = l->next) {
        int dcode = own(l);
        if (dcode < 0)
            if (PadNode* loose = loose_pad(state, l, at, net)) {
                dcode = loose->dcode;
                taken.insert(loose);
            }
        if (dcode >= 0)
            out.insert(pad_line(state, what, l, dcode, as_written));
    }
}

// The design as the file carries it, each point less `origin`. `as_written`:
// the design the file was written from, whose apertures some take the form
// the file can hold.
inline BoardView view(AppState* state, DbPoint origin, bool as_written)
{
    BoardView view;
    std::set<PadNode*> taken;
    for (auto* c = static_cast<Component*>(dsn_component_list(state)->first); c; c = c->next) {
        const std::string refdes = c->refdes ? c->refdes : "";
        std::ostringstream placement;
        // side: 0 top; a mirrored component (either mirror code) is on the bottom
        placement << refdes << " at " << c->x - origin.x << " " << c->y - origin.y << " rot " << c->rotation
                  << " side " << (c->mirror != 0 ? "bottom" : "top");
        view.placements.insert(placement.str());
        for (auto* p = static_cast<CompPin*>(c->pins ? c->pins->first : nullptr); p; p = p->next) {
            const std::string pin = refdes + "-" + p->name;
            if (p->net)
                view.nets[p->net->name].insert(pin);
            // by the board's layers: a flipped part's padstack holds its
            // footprint's, the mirror partners of the board's
            auto own = [&](LayerRec* l) {
                if (p->kind == 2 && p->padstack)
                    return pin_dcode_on_layer_placed(state, c, p, l);
                if (p->kind == 1 && l == pin_smt_layer(state, c, p))
                    return int(p->smt_dcode);
                return -1;
            };
            layer_pads(state, cmp_place_point(c, DbPoint{p->x, p->y}), p->net, own, taken, pin, as_written,
                       view.pads);
        }
    }
    auto add_vias = [&](ListHead* vias, NetRec* net) {
        for (auto* v = static_cast<Via*>(vias ? vias->first : nullptr); v; v = v->next) {
            std::ostringstream what;
            // the hole: a drill hit there, else the padstack's drill
            std::int32_t hole = 0;
            int kind = 0;
            if (!as_written || !cad_drill_hit_near_kind(state, v->x, v->y, kTaken, &hole, &kind))
                hole = cad_padstack_drill_size(state, v->padstack);
            what << "via at " << v->x - origin.x << " " << v->y - origin.y << " net " << (net ? net->name : "-")
                 << " hole " << hole;
            std::set<std::string> pads;
            layer_pads(state, DbPoint{v->x, v->y}, net, [&](LayerRec* l) { return pst_dcode_of_layer(v->padstack, l); },
                       taken, what.str(), as_written, pads);
            std::string line = what.str() + ":";
            for (const std::string& p : pads)
                line += " [" + p.substr(what.str().size() + 1) + "]";
            view.vias.insert(line);
        }
    };
    add_vias(dsn_via_list(state), nullptr);
    for (auto* net = static_cast<NetRec*>(net_list(state)->first); net; net = net->next)
        add_vias(net_vias(net), net);
    each_loose_pad(state, [&](PadNode* p) {
        if (p->removed || taken.count(p) || !p->layer || p->layer->type == 13 || p->layer->type == 21)
            return;
        std::ostringstream what;
        what << "pad at " << p->x - origin.x << " " << p->y - origin.y << " net " << (p->net ? p->net->name : "-");
        view.free_pads.insert(pad_line(state, what.str(), p->layer, p->dcode, as_written));
    });
    return view;
}

inline std::string lines(const std::set<std::string>& set)
{
    std::string out;
    for (const auto& line : set)
        out += line + "\n";
    return out;
}

inline std::string nets(const BoardView& view)
{
    std::string out;
    for (const auto& [name, members] : view.nets)
        out += name + ": " + lines(members);
    return out;
}

// The origin an export takes for the design's data: whole margins (100 mil,
// or 10 mm for metric units) below its lower left corner.
inline DbPoint export_origin(AppState* state, bool metric)
{
    Box box{};
    sel_all_extents(state, &box);
    const std::int32_t margin = metric ? 5000000 : 1270000;
    return DbPoint{(box.minx - margin - 1) / margin * margin, (box.miny - margin - 1) / margin * margin};
}

}  // namespace accel_view
