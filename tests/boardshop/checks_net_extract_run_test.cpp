// Netlist extraction runs on a double of the rule library's regions: each
// layer's copper (square and round flashes, traces, polygons and the added
// drill holes) united with Clipper, a region being one outer loop of the
// union less its holes. Fixtures of hand-laid cases, and generated boards
// whose nets must equal the connected components that shapely and networkx
// find for the same shapes.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "aperture/apt_shape.h"
#include "checks/checks.h"
#include "checks/net_records.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/records.h"
#include "model/walk_records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "plat/msgbox.h"
#include "plat/testdriver.h"

#include "../oracles/oracles.h"
#include "aperture_shape_util.h"
#include "design_fixture.h"
#include "frame_test_util.h"
#include "test_tools.h"

namespace {

constexpr std::int32_t kXtMil = 12700;
constexpr int kXtPad = 10;      // 40 mil square
constexpr int kXtVia = 11;      // 30 mil square
constexpr int kXtTrace = 12;    // 10 mil square: axis-parallel traces are rectangles
constexpr int kXtThermal = 13;  // 40/30 mil thermal: keeps a negative plane
constexpr int kXtRound = 14;    // 20 mil round
constexpr std::int32_t kXtHole = 12 * kXtMil;

// ---- the region double ----------------------------------------------------------------

struct XtRegion {
    oracle::Path loop;
    double area;  // negative for a hole
    Box box;
};
struct XtDbLayer {
    LayerRec* layer;
    oracle::Paths shapes;
    std::vector<XtRegion> loops;
};
struct DffRegionTableImpl {
    int db;
    std::vector<DffRegion> entries;  // one per outer loop, in loop order
    std::vector<int> entry_of_loop;  // -1 for holes
};

struct XtDouble {
    AppState* app = nullptr;
    std::vector<XtDbLayer> layers;
    std::vector<std::string> titles;
    std::vector<std::string> exploded;  // "name:drop"
    int cancel_at = -1;                 // conversion number that is cancelled
    int redundant = 0, to_vias = 0;
} xt;

double xt_signed_area(const oracle::Path& p)
{
    double a = 0;
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        a += double(p[j].X) * double(p[i].Y) - double(p[i].X) * double(p[j].Y);
    return a / 2;
}

oracle::Path xt_rect(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

oracle::Path xt_circle(std::int64_t cx, std::int64_t cy, double r)
{
    oracle::Path p;
    for (int i = 0; i < 64; ++i) {
        const double a = i * 3.14159265358979 / 32;
        p.push_back({cx + std::llround(r * std::cos(a)), cy + std::llround(r * std::sin(a))});
    }
    return p;
}

Aperture* xt_aperture(AppState* app, int index)
{
    return index >= 0 && apt_table_valid_index(app->apertures, index) ? apt_table_get(app->apertures, index)
                                                                     : nullptr;
}

void xt_flash(oracle::Paths& out, AppState* app, int index, std::int32_t x, std::int32_t y)
{
    Aperture* a = xt_aperture(app, index);
    if (!a)
        return;
    const std::int64_t h = apt_size_x(a) / 2;
    if (apt_type(a) == kAptSquare)
        out.push_back(xt_rect(x - h, y - h, x + h, y + h));
    else
        out.push_back(xt_circle(x, y, double(h)));
}

void xt_item(oracle::Paths& out, AppState* app, Item* item)
{
    if (item->flags & 0x02)
        return;
    const int kind = item->kind & 0x3F;
    std::vector<DbPoint> pts;
    if (kind == kItemLine || kind == kItemPoly)
        for (VertexNode* v = vtx_first(item->u.line.vertices); v; v = vtx_next(v))
            pts.push_back({v->x, v->y});
    if (kind == kItemPoly) {
        oracle::Path p;
        for (DbPoint q : pts)
            p.push_back({q.x, q.y});
        out.push_back(p);
        return;
    }
    if (kind != kItemLine || pts.empty())
        return;
    Aperture* a = xt_aperture(app, item->aperture);
    const std::int64_t h = (a ? apt_size_x(a) : item->width) / 2;
    for (std::size_t i = 0; i + 1 < pts.size() || (pts.size() == 1 && i == 0); ++i) {
        const DbPoint p = pts[i], q = pts[std::min(i + 1, pts.size() - 1)];
        if (a && apt_type(a) == kAptSquare && (p.x == q.x || p.y == q.y)) {
            out.push_back(xt_rect(std::min(p.x, q.x) - h, std::min(p.y, q.y) - h, std::max(p.x, q.x) + h,
                                  std::max(p.y, q.y) + h));
        } else {
            oracle::Paths o = oracle::Offset({{{p.x, p.y}, {q.x, q.y}}}, double(h), oracle::JoinRound,
                                             oracle::EndOpenRound, 2.0, 100.0);
            out.insert(out.end(), o.begin(), o.end());
        }
    }
}

int xt_convert(AppState* app, LayerRec* layer, const char* title, long* count)
{
    xt.titles.push_back(title);
    if (int(xt.titles.size()) - 1 == xt.cancel_at)
        return -1;
    XtDbLayer db{layer, {}, {}};
    for (RefNode* r = layer->pad_refs ? static_cast<RefNode*>(layer->pad_refs->first) : nullptr; r; r = r->next) {
        auto* pad = static_cast<PadNode*>(r->rec);
        if (pad && !pad->removed)
            xt_flash(db.shapes, app, pad->dcode, pad->x, pad->y);
    }
    for (LayerIndexNode* n = itm_index_first(lyr_item_index(layer)); n; n = itm_index_next(n))
        xt_item(db.shapes, app, n->item);
    auto vias = [&](ListHead* list) {
        for (auto* v = static_cast<Via*>(list->first); v; v = v->next)
            if (v->padstack)
                xt_flash(db.shapes, app, pst_dcode_of_layer(v->padstack, layer), v->x, v->y);
    };
    vias(dsn_via_list(app));
    for (NetRec* n = net_first(app); n; n = net_next(n))
        vias(net_vias(n));
    *count = long(db.shapes.size());
    xt.layers.push_back(db);
    return int(xt.layers.size()) - 1;
}

void xt_add_drills(AppState*, int db, LayerRec* drill)
{
    for (auto* p = static_cast<NcPath*>(lyr_nc_paths(drill)->first); p; p = p->next)
        if (nc_path_kind(p) == 2)
            for (NcLoc* l = nc_drill_hits(p); l; l = nc_loc_next(l))
                xt.layers[std::size_t(db)].shapes.push_back(
                    xt_rect(l->x - kXtHole / 2, l->y - kXtHole / 2, l->x + kXtHole / 2, l->y + kXtHole / 2));
}

void xt_finish(AppState*, int db)
{
    XtDbLayer& l = xt.layers[std::size_t(db)];
    for (const oracle::Path& p : oracle::Clip(l.shapes, {}, oracle::Union)) {
        XtRegion r{p, xt_signed_area(p), Box{INT32_MAX, INT32_MIN, INT32_MIN, INT32_MAX}};
        for (const oracle::IntPoint& q : p) {
            r.box.minx = std::min(r.box.minx, std::int32_t(q.X));
            r.box.maxx = std::max(r.box.maxx, std::int32_t(q.X));
            r.box.miny = std::min(r.box.miny, std::int32_t(q.Y));
            r.box.maxy = std::max(r.box.maxy, std::int32_t(q.Y));
        }
        l.loops.push_back(r);
    }
}

DffRegionTable* xt_regions(AppState*, int db)
{
    auto* t = new DffRegionTableImpl{db, {}, {}};
    for (const XtRegion& r : xt.layers[std::size_t(db)].loops) {
        t->entry_of_loop.push_back(r.area > 0 ? int(t->entries.size()) : -1);
        if (r.area > 0)
            t->entries.push_back(DffRegion{nullptr, nullptr});
    }
    return reinterpret_cast<DffRegionTable*>(t);
}

// the innermost loop holding the point: an outer loop's region, or none in
// a hole (a hole's own edge is copper)
DffRegion* xt_region_at(AppState*, std::int32_t x, std::int32_t y, int db, DffRegionTable* table)
{
    auto* t = reinterpret_cast<DffRegionTableImpl*>(table);
    const std::vector<XtRegion>& loops = xt.layers[std::size_t(db)].loops;
    int best = -1;
    for (std::size_t i = 0; i < loops.size(); ++i) {
        const XtRegion& r = loops[i];
        if (x < r.box.minx || x > r.box.maxx || y < r.box.miny || y > r.box.maxy)
            continue;
        const int in = oracle::PointInPolygon({x, y}, r.loop);
        if (in == 0 || (in < 0 && r.area < 0))
            continue;
        if (best < 0 || std::fabs(r.area) < std::fabs(loops[std::size_t(best)].area))
            best = int(i);
    }
    if (best < 0 || t->entry_of_loop[std::size_t(best)] < 0)
        return nullptr;
    return &t->entries[std::size_t(t->entry_of_loop[std::size_t(best)])];
}

void xt_regions_at(AppState* app, const DbPoint* pts, long n, int db, DffRegionTable* table, DffRegion** out)
{
    for (long i = 0; i < n; ++i)
        out[i] = xt_region_at(app, pts[i].x, pts[i].y, db, table);
}

void xt_regions_free(DffRegionTable* table) { delete reinterpret_cast<DffRegionTableImpl*>(table); }
RuleDb* xt_acquire(AppState*) { return nullptr; }
void xt_release(AppState*, RuleDb*) {}
int xt_redundant(AppState*, const char*) { return ++xt.redundant, 0; }
int xt_to_vias(AppState*, int) { return ++xt.to_vias, 0; }

// The net explode double: items back to the design without owner (plane
// areas deleted when asked), pads and vias loose, the net removed.
void xt_explode(AppState* app, NetRec* net, int drop)
{
    xt.exploded.push_back(std::string(net->name) + ":" + std::to_string(drop));
    while (auto* item = static_cast<Item*>(net_items(net)->first)) {
        if (drop && chk_is_plane_area(item)) {
            itm_delete(app, net_items(net), item, 1);
            continue;
        }
        chk_item_unlink(net_items(net), item);
        itm_list_append(dsn_item_list(app), item);
        itm_set_owner(item, nullptr);
    }
    while (auto* pad = static_cast<PadNode*>(net_pads(net)->first)) {
        slist_unlink_at(net_pads(net), static_cast<PadNode*>(nullptr), pad->next);
        pad->next = nullptr;
        pad->net = nullptr;
        slist_append(dsn_pad_list(app), pad);
    }
    while (auto* via = static_cast<Via*>(net_vias(net)->first)) {
        slist_unlink_at(net_vias(net), static_cast<Via*>(nullptr), via->next);
        via->next = nullptr;
        via->net = nullptr;
        slist_append(dsn_via_list(app), via);
    }
    net_remove(app, net_list(app), net, 1);
}

const ChkExtractServices kXtServices = {xt_acquire,  xt_release,       xt_convert,      xt_add_drills,
                                        xt_finish,   xt_regions,       xt_regions_at,    xt_regions_free,
                                        xt_redundant, xt_to_vias,      xt_explode};

// the plane conversion double: the boxes it answers as plane areas
std::vector<Box> xt_plane_boxes;
int xt_plane_calls = 0;
ListHead* xt_plane_convert(AppState* app, LayerRec* plane, LayerRec*, LayerRec*, const char*)
{
    ++xt_plane_calls;
    auto* list = static_cast<ListHead*>(mem_alloc(sizeof(ListHead)));
    *list = ListHead{};
    for (const Box& b : xt_plane_boxes) {
        DrawAttr attr{plane, -1, 1, 0};
        itm_add_poly(app, list, vtx_list_from_box(&b), &attr, 1, 2, nullptr, 0);
    }
    return list;
}
const ChkPlaneServices kXtPlaneServices = {xt_acquire, xt_release, xt_plane_convert};

// ---- the fixture ----------------------------------------------------------------------

class ChkNetExtractRun : public design_test::StartedDesign {
protected:
    LayerRec* top = nullptr;
    LayerRec* bottom = nullptr;
    LayerRec* drill = nullptr;
    LayerRec* plane = nullptr;
    std::vector<Padstack*> stacks;
    NcPath* holes = nullptr;

    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        undo_set_recording(0);
        state->command->macro_running = 1;
        xt = XtDouble{};
        xt.app = state;
        xt_plane_boxes.clear();
        xt_plane_calls = 0;
        chk_set_extract_services(&kXtServices);
        chk_set_plane_services(&kXtPlaneServices);
        for (LayerRec* l = lyr_first(state->current_list); l; l = lyr_next(l))
            l->type = 5;
        top = layer(0, 0);
        bottom = layer(1, 3);
        drill = lyr_put_type(lyr_find(state->current_list, 2), 21);
        ASSERT_NE(lyr_nc_paths(drill), nullptr);
        dsn_layer_sets(state)->thru_drill = drill;
        aperture(kXtPad, kAptSquare, 40, 0);
        aperture(kXtVia, kAptSquare, 30, 0);
        aperture(kXtTrace, kAptSquare, 10, 0);
        aperture(kXtThermal, kAptThermal, 40, 30);
        aperture(kXtRound, kAptRound, 20, 0);
    }
    void TearDown() override
    {
        state->command->macro_running = 0;
        chk_set_extract_services(nullptr);
        chk_set_plane_services(nullptr);
        dsn_layer_sets(state)->thru_drill = nullptr;
        net_remove_all(state, net_list(state), 1);
        nc_path_delete_all(state, drill, lyr_nc_paths(drill));
        for (Padstack* ps : stacks)
            pst_free(ps);
        apt_table_reset(state->apertures);
        undo_clear_all(state);
        undo_set_recording(1);
        design_test::StartedDesign::TearDown();
    }
    LayerRec* layer(int number, int type)
    {
        LayerRec* l = lyr_find(state->current_list, number);
        l->type = type;
        l->negative = type == 2;
        return l;
    }
    void aperture(int index, int type, int x_mil, int y_mil)
    {
        ASSERT_EQ(apt_table_set_from_params(state->apertures, index, type, x_mil * kXtMil, y_mil * kXtMil, 0.0,
                                            nullptr, nullptr),
                  index);
    }
    PadNode* pad(int x, int y, LayerRec* on, NetRec* net = nullptr, int index = kXtPad)
    {
        return pad_create(state, net ? net_pads(net) : dsn_pad_list(state), x * kXtMil, y * kXtMil, on, index, net,
                          1);
    }
    Item* line(std::vector<DbPoint> mils, LayerRec* on, NetRec* net = nullptr)
    {
        DrawAttr attr{on, kXtTrace, 0, -1};
        ListHead* v = vtx_list_new();
        for (DbPoint p : mils)
            vtx_append(v, p.x * kXtMil, p.y * kXtMil, 0);
        return itm_add_line(state, net ? net_items(net) : dsn_item_list(state), v, &attr, net, 1);
    }
    Via* via(int x, int y, NetRec* net = nullptr)
    {
        if (stacks.empty()) {
            Padstack* ps = pst_new();
            ps->layer_set = -1;
            pst_set_layer_dcode(ps, top, kXtVia);
            pst_set_layer_dcode(ps, bottom, kXtVia);
            stacks.push_back(ps);
        }
        return via_create(state, net ? net_vias(net) : dsn_via_list(state), x * kXtMil, y * kXtMil, stacks[0], net);
    }
    void hole(int x, int y)
    {
        if (!holes) {
            holes = nc_path_new(state, 2, 1, 0, 0, 0, 0, 0);
            nc_path_append(state, lyr_nc_paths(drill), holes);
        }
        nc_drill_add_hit(state, holes, x * kXtMil, y * kXtMil);
    }
    int extract(int allow = 0, int single = 0, int mode = 0, int planes_single = 0)
    {
        return net_extract(state, 0, allow, single, mode, planes_single);
    }
    std::string names()
    {
        std::string out;
        for (NetRec* n = net_first(state); n; n = net_next(n))
            out += std::string(n->name) + ";";
        return out;
    }
    // the members of a net as counts "items/pads/vias"
    static std::string members(NetRec* n)
    {
        if (!n)
            return "none";
        return std::to_string(net_items(n)->count) + "/" + std::to_string(net_pads(n)->count) + "/" +
               std::to_string(net_vias(n)->count);
    }
    NetRec* item_net(Item* item)
    {
        for (NetRec* n = net_first(state); n; n = net_next(n))
            for (auto* i = static_cast<Item*>(net_items(n)->first); i; i = i->next)
                if (i == item)
                    return n;
        return nullptr;
    }
};

// Every run clears the journals with recording off and gives the recording
// switch back as it found it: later edits are journalled again.
TEST_F(ChkNetExtractRun, RunsRestoreTheRecordingSwitch)
{
    pad(0, 0, top);
    const std::pair<const char*, std::function<void()>> runs[] = {
        {"extract", [&] { extract(); }},
        {"one layer", [&] { net_extract_layer_once(state, top); }},
        {"single point", [&] { net_assign_single_point(state); }},
        {"explode", [&] { net_explode_all(state); }},
    };
    for (const auto& [name, run] : runs)
        for (int on : {1, 0}) {
            SCOPED_TRACE(std::string(name) + (on ? " on" : " off"));
            undo_set_recording(on);
            run();
            EXPECT_EQ(undo_recording(), on);
        }
    undo_set_recording(0);
}

// Two traces on the top layer meet a pad; one ends on a via whose bottom
// side carries a trace: one net. A pad with its own trace elsewhere is a
// second net; names run from $Net0 in list order.
TEST_F(ChkNetExtractRun, PadViaAndTracesOnTwoLayersAreOneNet)
{
    PadNode* p = pad(0, 0, top);
    Item* t1 = line({{-100, 0}, {0, 0}}, top);
    Item* t2 = line({{0, 0}, {100, 0}}, top);
    Via* v = via(100, 0);
    Item* b = line({{100, 0}, {200, 0}}, bottom);
    PadNode* other = pad(0, 500, top);
    Item* t3 = line({{0, 500}, {100, 500}}, top);

    EXPECT_EQ(extract(), kNetExtractDone);
    EXPECT_EQ(names(), "$Net0;$Net1;");
    ASSERT_NE(p->net, nullptr);
    EXPECT_EQ(v->net, p->net);
    for (Item* i : {t1, t2, b})
        EXPECT_EQ(item_net(i), p->net);
    EXPECT_EQ(members(p->net), "3/1/1");
    ASSERT_NE(other->net, nullptr);
    EXPECT_NE(other->net, p->net);
    EXPECT_EQ(item_net(t3), other->net);
    EXPECT_EQ(dsn_item_list(state)->count, 0);
    EXPECT_EQ(dsn_pad_list(state)->first, nullptr);
    EXPECT_EQ(xt.titles, (std::vector<std::string>{"Converting data layer 1", "Converting data layer 2"}));
    EXPECT_EQ(xt.redundant, 1);
    EXPECT_EQ(xt.to_vias, 1);
}

// A hole of the drill layer without any via joins the top and bottom
// copper it passes through; without it the two sides stay apart.
TEST_F(ChkNetExtractRun, DrillHoleWithoutViaJoinsTheLayers)
{
    for (bool with_hole : {true, false}) {
        SCOPED_TRACE(with_hole);
        net_remove_all(state, net_list(state), 1);
        nc_path_delete_all(state, drill, lyr_nc_paths(drill));
        holes = nullptr;
        PadNode* a = pad(0, 0, top);
        line({{0, 0}, {300, 0}}, top);
        PadNode* b = pad(600, 0, bottom);
        line({{300, 0}, {600, 0}}, bottom);
        if (with_hole)
            hole(300, 0);
        EXPECT_EQ(extract(), kNetExtractDone);
        ASSERT_NE(a->net, nullptr);
        ASSERT_NE(b->net, nullptr);
        EXPECT_EQ(a->net == b->net, with_hole);
        EXPECT_EQ(names(), with_hole ? "$Net0;" : "$Net0;$Net1;");
    }
}

// The same board on the real services (the rule library's regions and the
// editing tools' clean-ups): the hole joins the two sides; a pad apart
// stays loose (a one-pad net is dropped).
TEST_F(ChkNetExtractRun, RealServicesJoinTheLayersThroughAHole)
{
    chk_set_extract_services(nullptr);
    chk_set_plane_services(nullptr);
    PadNode* a = pad(0, 0, top);
    Item* t = line({{0, 0}, {300, 0}}, top);
    PadNode* b = pad(600, 0, bottom);
    Item* u = line({{300, 0}, {600, 0}}, bottom);
    hole(300, 0);
    PadNode* apart = pad(0, 500, top);
    EXPECT_EQ(extract(), kNetExtractDone);
    EXPECT_EQ(plat::unexpected_report(), "");
    ASSERT_NE(a->net, nullptr);
    EXPECT_EQ(b->net, a->net);
    EXPECT_EQ(item_net(t), a->net);
    EXPECT_EQ(item_net(u), a->net);
    EXPECT_EQ(apart->net, nullptr);
    EXPECT_EQ(names(), "$Net0;");
    EXPECT_TRUE(xt.titles.empty()) << "the double was not used";
}

// A top and a bottom pad over a hole at a place off every grid (x 20,000,000,
// y 7,777,777 units) become one via at that very place, and the hole stays
// under it: extraction moves no via off its pads.
TEST_F(ChkNetExtractRun, ViaOffTheGridKeepsItsPlace)
{
    chk_set_extract_services(nullptr);
    chk_set_plane_services(nullptr);
    const std::int32_t x = 20000000, y = 7777777;
    pad_create(state, dsn_pad_list(state), x, y, top, kXtPad, nullptr, 1);
    pad_create(state, dsn_pad_list(state), x, y, bottom, kXtPad, nullptr, 1);
    hole(0, 0);
    NcLoc* hit = nc_drill_hits(holes);
    ASSERT_NE(hit, nullptr);
    hit->x = x;
    hit->y = y;
    // a trace on each side from the stack to a pad of its own
    PadNode* a = pad(1000, 0, top);
    PadNode* b = pad(1000, 300, bottom);
    for (LayerRec* on : {top, bottom}) {
        DrawAttr attr{on, kXtTrace, 0, -1};
        ListHead* v = vtx_list_new();
        vtx_append(v, x, y, 0);
        vtx_append(v, 1000 * kXtMil, on == top ? 0 : 300 * kXtMil, 0);
        itm_add_line(state, dsn_item_list(state), v, &attr, nullptr, 1);
    }
    EXPECT_EQ(extract(), kNetExtractDone);
    EXPECT_EQ(plat::unexpected_report(), "");
    ASSERT_NE(a->net, nullptr);
    EXPECT_EQ(b->net, a->net);
    ListHead* vias = net_vias(a->net);
    ASSERT_EQ(vias->count, 1);
    const Via* v = static_cast<Via*>(vias->first);
    EXPECT_EQ(v->x, x);
    EXPECT_EQ(v->y, y);
    EXPECT_EQ(nc_drill_hits(holes)->x, x);
    EXPECT_EQ(nc_drill_hits(holes)->y, y);
}

// A trace touching nothing: released from its net without the allow flag,
// kept in a net of its own with it.
TEST_F(ChkNetExtractRun, DanglingTraceNeedsTheAllowFlag)
{
    pad(0, 500, top);
    line({{0, 500}, {100, 500}}, top);
    Item* t = line({{0, 0}, {100, 0}}, top);
    EXPECT_EQ(extract(0), kNetExtractDone);
    EXPECT_EQ(item_net(t), nullptr);
    EXPECT_EQ(dsn_item_list(state)->first, t);
    EXPECT_EQ(names(), "$Net0;");

    EXPECT_EQ(extract(1), kNetExtractDone);
    ASSERT_NE(item_net(t), nullptr);
    EXPECT_EQ(members(item_net(t)), "1/0/0");
    EXPECT_EQ(names(), "$Net0;$Net1;");
}

// Thermal pads on a negative plane: one net per plane with the single-net
// switch; split by the plane's areas without it.
TEST_F(ChkNetExtractRun, PlanesAsSingleNetJoinEveryThermalPad)
{
    plane = layer(4, 2);
    pad(0, 0, top);
    PadNode* a = pad(0, 0, plane, nullptr, kXtThermal);
    PadNode* b = pad(1000, 0, plane, nullptr, kXtThermal);
    xt_plane_boxes = {Box{-100 * kXtMil, 100 * kXtMil, 100 * kXtMil, -100 * kXtMil},
                      Box{900 * kXtMil, 100 * kXtMil, 1100 * kXtMil, -100 * kXtMil}};
    EXPECT_EQ(extract(0, 0, 2, 1), kNetExtractDone);
    EXPECT_EQ(xt_plane_calls, 0);
    ASSERT_NE(a->net, nullptr);
    EXPECT_EQ(a->net, b->net);
    EXPECT_EQ(net_items(a->net)->count, 1) << "the one plane area";

    EXPECT_EQ(extract(0, 0, 2, 0), kNetExtractDone);
    EXPECT_EQ(xt_plane_calls, 1);
    ASSERT_NE(a->net, nullptr);
    ASSERT_NE(b->net, nullptr);
    EXPECT_NE(a->net, b->net);
}

// The existing nets: kept and grown (mode 0), dissolved keeping their plane
// areas without converting the planes again (1), dissolved with them (2).
TEST_F(ChkNetExtractRun, ExistingNetModes)
{
    plane = layer(4, 2);
    struct Row {
        int mode;
        const char* exploded;
        int plane_conversions;
        const char* names;
    };
    const Row rows[] = {{0, "", 1, "GND;"}, {1, "GND:0;", 0, "$Net0;"}, {2, "GND:1;", 1, "$Net0;"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.mode);
        net_remove_all(state, net_list(state), 1);
        xt = XtDouble{};
        xt_plane_calls = 0;
        NetRec* gnd = net_create(state, net_list(state), "GND");
        PadNode* p = pad(0, 0, top, gnd);
        Item* t = line({{0, 0}, {100, 0}}, top);
        EXPECT_EQ(extract(0, 0, r.mode), kNetExtractDone);
        std::string exploded;
        for (const std::string& e : xt.exploded)
            exploded += e + ";";
        EXPECT_EQ(exploded, r.exploded);
        EXPECT_EQ(xt_plane_calls, r.plane_conversions);
        EXPECT_EQ(names(), r.names);
        ASSERT_NE(p->net, nullptr);
        EXPECT_EQ(item_net(t), p->net);
    }
}

// A cancelled conversion ends the run with the aborted message; the nets
// made so far stay, named from $Net0.
TEST_F(ChkNetExtractRun, CancelledLayerAbortsWithTheMessage)
{
    PadNode* p = pad(0, 0, top);
    pad(100, 0, top);
    line({{0, 0}, {100, 0}}, top);
    xt.cancel_at = 1;
    state->command->macro_running = 0;
    plat::expect_box("Netlist Extraction Aborted!\n\nPartial and unidentified nets may exist!", plat::IDOK);
    EXPECT_EQ(extract(), kNetExtractCancelled);
    EXPECT_EQ(plat::unexpected_report(), "");
    ASSERT_NE(p->net, nullptr);
    EXPECT_EQ(names(), "$Net0;");
}

// Without a bottom layer the run asks first; No stops it untouched.
TEST_F(ChkNetExtractRun, MissingBottomLayerAsksToContinue)
{
    bottom->type = 1;
    PadNode* p = pad(0, 0, top);
    plat::expect_box("Did not find a Top and a Bottom layer\nContinue?", plat::IDNO);
    EXPECT_EQ(extract(), kNetExtractStopped);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(p->net, nullptr);
    EXPECT_TRUE(xt.titles.empty());
}

// A region's net merges into the object's net: every region entry and hole
// that named it names the kept net, though none of them was rewritten.
TEST_F(ChkNetExtractRun, RegionJoinForwardsMergedNets)
{
    NetExtractRun* run = net_extract_run_new(state);
    DffRegion e1{nullptr, nullptr}, e2{nullptr, nullptr};
    EXPECT_EQ(net_region_join(state, run, nullptr, nullptr), nullptr) << "no region";
    NetRec* r = net_region_join(state, run, &e1, nullptr);
    ASSERT_NE(r, nullptr) << "a region's first object without a net gets a new one";
    EXPECT_STREQ(r->name, "$Net0");
    NetRec* a = net_create(state, net_list(state), "A");
    EXPECT_EQ(net_region_join(state, run, &e2, a), a);
    EXPECT_EQ(net_region_join(state, run, &e1, nullptr), r) << "an object without a net takes the region's";
    // R merges into A; then A into B through the second region
    EXPECT_EQ(net_region_join(state, run, &e1, a), a);
    EXPECT_EQ(net_extract_entry_net(run, &e1), a);
    NetRec* b = net_create(state, net_list(state), "B");
    EXPECT_EQ(net_region_join(state, run, &e2, b), b);
    EXPECT_EQ(net_extract_entry_net(run, &e1), b);
    EXPECT_EQ(net_extract_entry_net(run, &e2), b);
    EXPECT_EQ(names(), "B;");
    net_extract_run_free(run);
}

// Single-point nets: loose vias, loose pads of signal layers and pins
// without a net each get one; pads of negative planes and graphic layers
// never do.
TEST_F(ChkNetExtractRun, SinglePointNetsSkipPlaneAndGraphicPads)
{
    plane = layer(4, 2);
    LayerRec* silk = layer(5, 5);
    Via* v = via(0, 0);
    PadNode* p = pad(100, 0, top);
    PadNode* on_plane = pad(200, 0, plane, nullptr, kXtThermal);
    PadNode* on_silk = pad(300, 0, silk);
    EXPECT_EQ(net_assign_single_point(state), 1);
    ASSERT_NE(v->net, nullptr);
    ASSERT_NE(p->net, nullptr);
    EXPECT_EQ(on_plane->net, nullptr);
    EXPECT_EQ(on_silk->net, nullptr);
    net_renumber_generated(state);
    EXPECT_EQ(names(), "$Net0;$Net1;");
}

// ---- generated boards against networkx ----------------------------------------------

// Every shape is an axis-parallel rectangle on a 100 mil grid: flashes and
// holes centred on nodes, traces along grid lines between nodes, so that
// shapes either overlap or stand 60 mil or more apart.
constexpr const char* kXtOracleScript = R"PY(
import sys
import warnings
warnings.filterwarnings('ignore')
import networkx as nx
from shapely.geometry import box
from shapely.strtree import STRtree
g = nx.Graph()
by_layer = {}
for line in open(sys.argv[1]):
    w = line.split()
    obj, layer = int(w[0]), int(w[1])
    g.add_node(obj)
    by_layer.setdefault(layer, []).append((obj, box(*[float(v) for v in w[2:6]])))
for shapes in by_layer.values():
    geoms = [s for _, s in shapes]
    tree = STRtree(geoms)
    index = {id(s): i for i, s in enumerate(geoms)}
    for i, (obj, s) in enumerate(shapes):
        for j in tree.query(s):
            # shapely 1.8 answers geometries, 2.x their indexes
            j = index[id(j)] if hasattr(j, 'geom_type') else int(j)
            if j > i and s.intersects(geoms[j]):
                g.add_edge(obj, shapes[j][0])
label = {}
for n, comp in enumerate(nx.connected_components(g)):
    for obj in comp:
        label[obj] = n
print(' '.join(str(label[o]) for o in sorted(label)))
)PY";

TEST_F(ChkNetExtractRun, GeneratedBoardNetsAgreeWithNetworkx)
{
    KORVEL_NEED_PYTHON_MODULE("networkx", "python3-networkx");
    KORVEL_NEED_PYTHON_MODULE("shapely", "python3-shapely");
    frame_test::TempDir dir;
    for (int size : {300, 5000}) {
        SCOPED_TRACE(size);
        // the earlier board's nets and the objects it left loose
        net_remove_all(state, net_list(state), 1);
        itm_list_delete_all(state, dsn_item_list(state), 1);
        while (auto* p = static_cast<PadNode*>(dsn_pad_list(state)->first))
            pad_delete(state, dsn_pad_list(state), p, 1);
        while (auto* v = static_cast<Via*>(dsn_via_list(state)->first))
            via_delete(state, dsn_via_list(state), v);
        nc_path_delete_all(state, drill, lyr_nc_paths(drill));
        holes = nullptr;
        const int side = size <= 300 ? 16 : 64;  // grid nodes per side
        std::mt19937 rng(8129 + size);
        std::uniform_int_distribution<int> node(0, side - 1), kind(0, 99), len(1, 4), coin(0, 1);
        std::ostringstream shapes;
        int next_id = 0;
        auto rect = [&](int id, int layer, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
            shapes << id << ' ' << layer << ' ' << x0 << ' ' << y0 << ' ' << x1 << ' ' << y1 << '\n';
        };
        auto square = [&](int id, int layer, int nx, int ny, int mils) {
            const std::int64_t h = std::int64_t(mils) * kXtMil / 2, x = nx * 100LL * kXtMil, y = ny * 100LL * kXtMil;
            rect(id, layer, x - h, y - h, x + h, y + h);
        };
        // the objects that extraction places in nets, by oracle id
        std::vector<PadNode*> pads;
        std::vector<Item*> items;
        std::vector<Via*> vias;
        std::map<const void*, int> id_of;
        for (int i = 0; i < size; ++i) {
            const int k = kind(rng), x = node(rng), y = node(rng), id = next_id++;
            const int layer = coin(rng);
            LayerRec* on = layer ? bottom : top;
            if (k < 30) {
                pads.push_back(pad(x * 100, y * 100, on));
                id_of[pads.back()] = id;
                square(id, layer, x, y, 40);
            } else if (k < 80) {
                // from the node a few nodes right or up (left or down near the edge)
                const int l = len(rng);
                const bool across = coin(rng);
                const int from = across ? x : y, to = from + l < side ? from + l : from - l;
                const int x1 = across ? to : x, y1 = across ? y : to;
                items.push_back(line({{x * 100, y * 100}, {x1 * 100, y1 * 100}}, on));
                ASSERT_NE(items.back(), nullptr);
                id_of[items.back()] = id;
                const std::int64_t h = 5 * kXtMil;
                rect(id, layer, std::min(x, x1) * 100LL * kXtMil - h, std::min(y, y1) * 100LL * kXtMil - h,
                     std::max(x, x1) * 100LL * kXtMil + h, std::max(y, y1) * 100LL * kXtMil + h);
            } else if (k < 92) {
                vias.push_back(via(x * 100, y * 100));
                id_of[vias.back()] = id;
                square(id, 0, x, y, 30);
                square(id, 1, x, y, 30);
            } else {
                hole(x * 100, y * 100);
                square(id, 0, x, y, 12);
                square(id, 1, x, y, 12);
            }
        }
        std::ofstream(dir.file("shapes.txt")) << shapes.str();
        std::ofstream(dir.file("oracle.py")) << kXtOracleScript;
        std::istringstream oracle_out(apt_test::capture(std::string(KORVEL_PYTHON) + " '" + dir.file("oracle.py") +
                                                        "' '" + dir.file("shapes.txt") + "' 2>&1"));
        std::vector<int> expected;
        for (int v; oracle_out >> v;)
            expected.push_back(v);
        ASSERT_EQ(int(expected.size()), next_id);

        EXPECT_EQ(extract(1), kNetExtractDone);
        // the nets as labels per oracle id; objects without a net alone
        std::vector<long> got(std::size_t(next_id), -1);
        long n = 0, lone = 1000000;
        for (NetRec* net = net_first(state); net; net = net_next(net), ++n) {
            EXPECT_EQ(std::string(net->name), "$Net" + std::to_string(n));
            for (auto* p = static_cast<PadNode*>(net_pads(net)->first); p; p = p->next)
                got[std::size_t(id_of.at(p))] = n;
            for (auto* i = static_cast<Item*>(net_items(net)->first); i; i = i->next)
                got[std::size_t(id_of.at(i))] = n;
            for (auto* v = static_cast<Via*>(net_vias(net)->first); v; v = v->next)
                got[std::size_t(id_of.at(v))] = n;
        }
        // two objects share a net exactly when the oracle puts them in one
        // component (holes are no objects: they only join)
        std::map<long, int> got_to_expected;
        std::map<int, long> expected_to_got;
        int compared = 0;
        for (const auto& [obj, id] : id_of) {
            long g = got[std::size_t(id)];
            if (g < 0)
                g = lone++;
            const int e = expected[std::size_t(id)];
            auto [ge, fresh_g] = got_to_expected.emplace(g, e);
            auto [eg, fresh_e] = expected_to_got.emplace(e, g);
            EXPECT_EQ(ge->second, e) << "object " << id;
            EXPECT_EQ(eg->second, g) << "object " << id;
            ++compared;
        }
        EXPECT_EQ(compared, int(pads.size() + items.size() + vias.size()));
    }
}

}  // namespace
