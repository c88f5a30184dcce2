// Line, pad and arc features made into design data: for every placement of
// the step, lines and arcs in its item list and pads in its pad list (on a
// drill layer, hits of the tools' drill paths), on the layer the row's
// mapping gives for the feature's polarity, with the aperture of its symbol
// turned by the placement.
#include <cstdio>
#include <cstring>
#include <utility>

#include "aperture/aperture.h"
#include "frame/frame.h"
#include "checks/checks.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "odb/odb_features.h"
#include "odb/odb_layermap.h"
#include "odb/odb_names.h"
#include "odb/odb_symcache.h"
#include "odb/odb_text.h"
#include "odb/odb_tools.h"

namespace {

constexpr int kOdbDrawnFlags = 0x81;

LayerRec* odb_imp_layer(const OdbImportTarget& t, std::uint8_t negative)
{
    if (!t.map || !t.entry)
        return nullptr;
    return t.map->layer_for(t.entry, negative ? kOdbClear : kOdbDark);
}

void odb_imp_log(const OdbImportTarget& t, const char* text);

// The aperture of the feature's symbol. A symbol number the file's table
// does not hold, or a name that is neither a standard symbol nor one of the
// job's, is an error of the layer's features file: the feature would come
// in without its shape.
int odb_imp_aperture(const OdbImportTarget& t, long number, const char* symbol, int rotation, int mirror, int dcode)
{
    if (!t.symbols)
        return -1;
    const int aperture = symbol ? t.symbols->dcode_for(symbol, rotation, mirror, dcode) : -1;
    // the standard symbol "null" is one that draws nothing
    constexpr int kOdbNullSymbol = 11;
    double params[kOdbSymbolParams];
    if (aperture < 0 && !(symbol && parse_standard(symbol, params) == kOdbNullSymbol)) {
        char text[kOdbLogEntryMax + 1];
        const char* layer = t.entry ? t.entry->row_name.c_str() : "";
        const char* job = t.job_name ? t.job_name : "";
        const char* step = t.step_name ? t.step_name : "";
        char member[kOdbLogEntryMax + 1];
        if (t.symbol_name)
            std::snprintf(member, sizeof member, "symbols/%s/features", t.symbol_name);
        else
            std::snprintf(member, sizeof member, "steps/%s/layers/%s/features", step, layer);
        const std::string where = t.log ? t.log->member_name(job, member) : std::string(job) + "/" + member;
        if (symbol)
            std::snprintf(text, sizeof text, "%s: unknown symbol \"%.200s\"", where.c_str(), symbol);
        else
            std::snprintf(text, sizeof text, "%s: symbol number %ld is not in the table", where.c_str(), number);
        // the features of one symbol mostly follow each other: one line for a run of them
        const auto* last = t.log ? static_cast<const OdbErrorLine*>(t.log->lines().last()) : nullptr;
        if (!last || std::strcmp(last->text.c_str(), text) != 0)
            odb_imp_log(t, text);
    }
    return aperture;
}

// the aperture turned by the placement's rotation (-1 stays -1)
int odb_imp_turned(const OdbImportTarget& t, int aperture, const OdbPlacement* p)
{
    if (aperture < 0 || p->rotation % 360 == 0 || !t.app)
        return aperture;
    return apt_table_find_or_add_rotated(t.app->apertures, aperture, p->rotation);
}

DbPoint odb_imp_place(const OdbPlacement* p, DbPoint point)
{
    const DbPoint origin{p->origin_x, p->origin_y};
    if (p->transform)
        return p->transform->apply(point, origin);
    return DbPoint{point.x + origin.x, point.y + origin.y};
}

DrawAttr odb_imp_attr(LayerRec* layer, int aperture)
{
    return DrawAttr{layer, aperture, kOdbDrawnFlags, aperture >= 0 ? -1 : 0};
}

void odb_imp_log(const OdbImportTarget& t, const char* text)
{
    if (t.log)
        t.log->add_error(text);
}

}  // namespace

int odb_feature_aperture(const OdbImportTarget& t, long number, const char* symbol, int rotation, int mirror,
                         int dcode)
{
    return odb_imp_aperture(t, number, symbol, rotation, mirror, dcode);
}

int OdbLineFeature::Import(const OdbImportTarget& t)
{
    LayerRec* layer = odb_imp_layer(t, polarity);
    if (!layer || !t.placements)
        return 1;
    const int aperture = odb_imp_aperture(t, symbol, SymbolName(symbol), 0, 0, dcode);
    DbPoint start = point_to_db(OdbPointD{xs, ys});
    DbPoint end = point_to_db(OdbPointD{xe, ye});
    const bool zero = start.x == end.x && start.y == end.y;
    // without a pad list a zero-length line is drawn one unit long
    const DbPoint stretched{std::int32_t(std::int64_t(end.x) + 1), end.y};
    int ok = 1;
    OdbEach<OdbPlacement> each(*t.placements);
    while (OdbPlacement* p = each.Next()) {
        const int turned = odb_imp_turned(t, aperture, p);
        const int index = p->target == 1;
        if (zero && p->pads) {
            const DbPoint at = odb_imp_place(p, start);
            PadNode* pad = pad_create(t.app, p->pads, at.x, at.y, layer, turned, nullptr, index);
            if (!pad)
                ok = 0;
            created = pad;
            made_pad = 1;
            continue;
        }
        if (!p->items)
            continue;
        ListHead* vertices = vtx_list_new();
        const DbPoint a = odb_imp_place(p, start), b = odb_imp_place(p, zero ? stretched : end);
        vtx_append(vertices, a.x, a.y, 0);
        vtx_append(vertices, b.x, b.y, 0);
        const DrawAttr attr = odb_imp_attr(layer, turned);
        Item* item = itm_add_line(t.app, p->items, vertices, &attr, nullptr, index);
        if (!item)
            ok = 0;
        created = item;
    }
    return ok;
}

int OdbPadFeature::Import(const OdbImportTarget& t)
{
    LayerRec* layer = odb_imp_layer(t, polarity);
    if (!layer || !t.placements)
        return 1;
    const int aperture =
        odb_imp_aperture(t, symbol, SymbolName(symbol), odb_orient_rotation(orientation), odb_orient_mirrored(orientation), dcode);
    const DbPoint at = point_to_db(OdbPointD{x, y});
    int ok = 1;
    OdbEach<OdbPlacement> each(*t.placements);
    while (OdbPlacement* p = each.Next()) {
        const DbPoint placed = odb_imp_place(p, at);
        const int turned = odb_imp_turned(t, aperture, p);
        if (t.drill_tools) {
            Aperture* shape = turned >= 0 ? apt_table_get(t.app->apertures, turned) : nullptr;
            const std::int32_t size = shape ? apt_size_x(shape) : 0;
            // the symbol's size as its name wrote it, rounded
            OdbTool* tool = find_by_size(t.drill_tools, size, odb_symbol_size_tolerance(SymbolName(symbol)));
            if (!tool || !tool->path) {
                char text[200];
                std::snprintf(text, sizeof text, "Drill hit at %.4f %.4f left out: no tool of size %.4f in the tools file",
                              x, y, to_inches(size));
                odb_imp_log(t, text);
                ok = 0;
                continue;
            }
            if (!nc_drill_add_hit(t.app, tool->path, placed.x, placed.y))
                ok = 0;
            continue;
        }
        if (!p->pads)
            continue;
        PadNode* pad = pad_create(t.app, p->pads, placed.x, placed.y, layer, turned, nullptr, p->target == 1);
        if (!pad) {
            ok = 0;
            continue;
        }
        created = pad;
        created_pads.Add(new OdbPtrNode(pad));
    }
    return ok;
}

int OdbArcFeature::Import(const OdbImportTarget& t)
{
    LayerRec* layer = odb_imp_layer(t, polarity);
    if (!layer || !t.placements)
        return 1;
    const int aperture = odb_imp_aperture(t, symbol, SymbolName(symbol), 0, 0, dcode);
    const DbPoint centre = point_to_db(OdbPointD{xc, yc});
    // the design runs counter-clockwise from start to end
    DbPoint start = point_to_db(OdbPointD{xs, ys});
    DbPoint end = point_to_db(OdbPointD{xe, ye});
    if (clockwise)
        std::swap(start, end);
    const std::int32_t radius = geo_distance(centre.x, centre.y, end.x, end.y);
    int ok = 1;
    OdbEach<OdbPlacement> each(*t.placements);
    while (OdbPlacement* p = each.Next()) {
        if (!p->items)
            continue;
        const DbPoint c = odb_imp_place(p, centre);
        DbPoint s = odb_imp_place(p, start), e = odb_imp_place(p, end);
        // a mirroring placement turns the run over: it starts at the other end
        if (p->transform && p->transform->flips())
            std::swap(s, e);
        const DrawAttr attr = odb_imp_attr(layer, odb_imp_turned(t, aperture, p));
        Item* item = itm_add_arc(t.app, p->items, c.x, c.y, radius, s.x, s.y, e.x, e.y, &attr, nullptr, p->target == 1);
        if (!item)
            ok = 0;
        created = item;
    }
    return ok;
}

int OdbFeaturesFile::ImportAll(const OdbImportTarget& target)
{
    int ok = 1;
    OdbEach<OdbFeature> each(features);
    while (OdbFeature* feature = each.Next())
        if (!feature->Import(target))
            ok = 0;
    ui_cursor_wait();
    RebuildArray();
    return ok;
}

// ---- joining a net -------------------------------------------------------------------------

namespace {

constexpr int kOdbNegPlaneType = 2;

bool odb_attach_skipped(LayerRec* layer, int first_kind)
{
    return first_kind == 2 || lyr_type(layer) == kOdbNegPlaneType;
}

int odb_attach_pad(AppState* app, PadNode* pad, NetRec* net, int first_kind)
{
    if (!pad || pad_is_removed(pad) || odb_attach_skipped(pad_layer(pad), first_kind))
        return 1;
    if (pad_net(pad) == net)
        return 1;
    if (!pad_move_to_list(pad, pad_net(pad) ? net_pads(pad_net(pad)) : design_pads(app), net_pads(net)))
        return 0;
    pad->net = net;
    return 1;
}

}  // namespace

int OdbFeature::AttachNet(AppState* app, NetRec* net, int first_kind)
{
    if (!net)
        return 1;
    Item* first = FirstItem();
    Item* last = LastItem();
    int ok = 1;
    for (Item* item = first; item; item = item == last ? nullptr : itm_next(item)) {
        if (odb_attach_skipped(itm_layer(item), first_kind) || itm_owner(item) == net)
            continue;
        if (!itm_move_to_list(item, dsn_item_list(app), net_items(net)))
            ok = 0;
        else
            itm_set_owner(item, net);
    }
    return ok;
}

int OdbLineFeature::AttachNet(AppState* app, NetRec* net, int first_kind)
{
    if (!made_pad)
        return OdbFeature::AttachNet(app, net, first_kind);
    return net ? odb_attach_pad(app, static_cast<PadNode*>(created), net, first_kind) : 1;
}

int OdbPadFeature::AttachNet(AppState* app, NetRec* net, int first_kind)
{
    if (!net)
        return 1;
    int ok = 1;
    OdbEach<OdbPtrNode> each(created_pads);
    while (OdbPtrNode* node = each.Next())
        if (!odb_attach_pad(app, static_cast<PadNode*>(node->pointer), net, first_kind))
            ok = 0;
    return ok;
}
