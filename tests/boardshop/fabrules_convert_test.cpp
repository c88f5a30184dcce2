// Board objects as rule database geometry: each case converts drawn items,
// flashes or NC paths onto a database layer of its own; the layer's merged
// copper is written out (arcs cut into short chords) and compared by shapely
// with the same shape built its own way. The symmetric difference must stay
// below six units per unit of the reference's perimeter.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "aperture/apt_shape.h"
#include "fabrules/dff_database.h"
#include "fabrules/dff_geom.h"
#include "dff_records.h"
#include "edit/edit.h"
#include "fabrules/fabrules.h"
#include "frame/frame.h"
#include "plat/dialog.h"
#include "plat/testdriver.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "poly/poly.h"
#include "sas_area.h"
#include "sas_polylist.h"
#include "sdb_poly.h"
#include "test_tools.h"

#include "aperture_shape_util.h"
#include "design_fixture.h"

namespace {

const char* const kFabConvOracle = R"PY(
import sys, math
from shapely.geometry import LineString, MultiPoint, Point, Polygon, box
from shapely.geometry.polygon import LinearRing
from shapely.ops import unary_union

def disc(x, y, r):
    return Point(x, y).buffer(r, resolution=512)

def ring(x, y, r, w):
    return disc(x, y, r + w / 2).difference(disc(x, y, r - w / 2))

def swept(pts, hx, hy):
    parts = []
    for (ax, ay), (bx, by) in zip(pts, pts[1:]):
        corners = [(px + sx * hx, py + sy * hy) for px, py in ((ax, ay), (bx, by)) for sx in (-1, 1) for sy in (-1, 1)]
        parts.append(MultiPoint(corners).convex_hull)
    return unary_union(parts)

def path(pts, w):
    return LineString(pts).buffer(w / 2, resolution=512)

def arc_path(cx, cy, r, a0, a1, w):
    n = 2000
    pts = [(cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / n)), cy + r * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(n + 1)]
    return path(pts, w)

def empty():
    return Polygon()

# the reference outline of the case: R lines are outer boundaries, each H
# line a void of the R line before it
def outline():
    parts = []
    for kind, pts in REF:
        if len(pts) < 3:
            continue
        if kind == 'R':
            parts.append(Polygon(pts).buffer(0))
        elif parts:
            parts[-1] = parts[-1].difference(Polygon(pts).buffer(0))
    return unary_union(parts) if parts else Polygon()

cases = []
cur = None
for line in open(sys.argv[1]):
    line = line.rstrip('\n')
    if line.startswith('case '):
        _, name, expr = line.split(' ', 2)
        cur = [name, expr, [], []]
        cases.append(cur)
    elif line[:2] in ('R ', 'H '):
        v = [float(s) for s in line[2:].split()]
        cur[3].append((line[0], list(zip(v[0::2], v[1::2]))))
    elif line.startswith('P '):
        v = [float(s) for s in line[2:].split()]
        cur[2].append(('P', list(zip(v[0::2], v[1::2]))))
    elif line.startswith('C '):
        x, y, r = [float(s) for s in line[2:].split()]
        cur[2].append(('C', (x, y, r)))
for name, expr, geoms, REF in cases:
    shells = []
    for kind, data in geoms:
        if kind == 'C':
            x, y, r = data
            if r > 0:
                shells.append([disc(x, y, r), []])
            elif shells:
                shells[-1][1].append(disc(x, y, -r))
            continue
        if len(data) < 3:
            continue
        if LinearRing(data).is_ccw:
            shells.append([Polygon(data), []])
        elif shells:
            shells[-1][1].append(Polygon(data))
    parts = []
    for shell, holes in shells:
        for h in holes:
            shell = shell.difference(h)
        parts.append(shell)
    ours = unary_union(parts) if parts else Polygon()
    ref = eval(expr)
    print(name, ref.area, ours.area, ours.symmetric_difference(ref).area, ref.length)
)PY";

// One polygon's points with every arc cut into chords of at most half a
// degree.
void fabconv_write_poly(std::ostream& out, DBD_GeomHdr* h)
{
    if (std::getenv("FABCONV_DUMP")) {
        out << "#";
        for (long i = 0; i < h->GetPointCount(); ++i) {
            const DBD_GeomArc* a = h->GetArc(i);
            out << " (" << h->GetPoint(i)->Get().x << ',' << h->GetPoint(i)->Get().y;
            if (a)
                out << " arc " << a->x << ',' << a->y << ',' << a->radius;
            out << ')';
        }
        out << '\n';
    }
    out << "P";
    const long n = h->GetPointCount();
    for (long i = 0; i < n; ++i) {
        const SYS_Point p = h->GetPoint(i)->Get();
        out << ' ' << p.x << ' ' << p.y;
        const DBD_GeomArc* a = h->GetArc(i);
        if (!a || i + 1 >= n)
            continue;
        const SYS_Point q = h->GetPoint(i + 1)->Get();
        const double r = std::fabs(double(a->radius));
        double s = std::atan2(double(p.y) - a->y, double(p.x) - a->x);
        double e = std::atan2(double(q.y) - a->y, double(q.x) - a->x);
        if (a->radius > 0 && e <= s)
            e += 2 * M_PI;
        if (a->radius < 0 && e >= s)
            e -= 2 * M_PI;
        const int steps = std::max(2, int(std::fabs(e - s) / (M_PI / 360)));
        for (int k = 1; k < steps; ++k) {
            const double t = s + (e - s) * k / steps;
            out << ' ' << a->x + r * std::cos(t) << ' ' << a->y + r * std::sin(t);
        }
    }
    out << '\n';
}

void fabconv_write_list(std::ostream& out, DBD_GeomHdr* list)
{
    out.precision(12);
    for (DBD_GeomHdr* h = list; h; h = SAS_ListNext(h)) {
        if (h->GetNodeType() == SGN_CIRCLE) {
            auto* c = static_cast<DB_Circle*>(h);
            const long r = std::labs(c->GetRadius());
            out << "C " << c->GetCenter().x << ' ' << c->GetCenter().y << ' ' << (c->IsClockwise() ? -r : r) << '\n';
        } else if (h->GetNodeType() == SGN_POLYGON) {
            fabconv_write_poly(out, h);
        }
    }
}

// One polygon-engine ring (a polygon, a rectangle, a void or a circle)
// under the tag, arcs cut into chords of at most half a degree.
void fabconv_write_pe_ring(std::ostream& out, char tag, PEGeom* g)
{
    out << tag;
    if (pe_geom_type(g) == 3) {
        Box b{};
        pe_get_bounds(g, &b);
        const double cx = (double(b.minx) + b.maxx) / 2, cy = (double(b.miny) + b.maxy) / 2;
        const double r = (double(b.maxx) - b.minx) / 2;
        for (int k = 0; k < 720; ++k)
            out << ' ' << cx + r * std::cos(k * M_PI / 360) << ' ' << cy + r * std::sin(k * M_PI / 360);
        out << '\n';
        return;
    }
    if (pe_geom_type(g) == 9) {
        // a rectangle: its four corners
        cs_POINTREC corners[4] = {};
        ZemPE_GetRect(g, corners);
        for (const cs_POINTREC& p : corners)
            out << ' ' << p.x << ' ' << p.y;
        out << '\n';
        return;
    }
    // the scan goes on into the polygon's voids: the ring ends where a
    // segment does not start at the last one's end
    PELineSegScan* scan = pe_start_seg_scan(g);
    DbPoint s{}, e{}, c{}, last{};
    std::int32_t r = 0;
    int dir = 0;
    bool any = false;
    for (int kind; (kind = pe_next_segment(scan, &s, &e, &c, &r, &dir)) != 0; last = e, any = true) {
        if (any && (s.x != last.x || s.y != last.y))
            break;
        out << ' ' << s.x << ' ' << s.y;
        if (kind != 2)
            continue;
        const double a0 = std::atan2(double(s.y) - c.y, double(s.x) - c.x);
        double a1 = std::atan2(double(e.y) - c.y, double(e.x) - c.x);
        if (dir == 0 && a1 <= a0)
            a1 += 2 * M_PI;
        if (dir == 1 && a1 >= a0)
            a1 -= 2 * M_PI;
        const int steps = std::max(2, int(std::fabs(a1 - a0) / (M_PI / 360)));
        for (int k = 1; k < steps; ++k) {
            const double t = a0 + (a1 - a0) * k / steps;
            out << ' ' << c.x + std::fabs(double(r)) * std::cos(t) << ' ' << c.y + std::fabs(double(r)) * std::sin(t);
        }
    }
    pe_close_seg_scan(scan);
    out << '\n';
}

// A polygon-engine outline (a list or one geometry) as R and H lines: a
// member running against the list's first member is a hole.
void fabconv_write_pe(std::ostream& out, PEGeom* g)
{
    if (!g)
        return;
    const bool list = pe_is_list(g);
    PEGeom* first = list ? pe_first_geom(g) : g;
    for (PEGeom* m = first; m; m = list ? pe_next_geom(m) : nullptr) {
        const bool hole = pe_geom_type(m) != 3 && pe_poly_direction(m) != pe_poly_direction(first);
        fabconv_write_pe_ring(out, hole ? 'H' : 'R', m);
        for (PEGeom* v = pe_first_void(m); v; v = pe_next_void(v))
            fabconv_write_pe_ring(out, 'H', v);
    }
}

struct FabConvResult {
    double ref_area = 0, area = 0, diff = 0, length = 0;
};

class RuleDbConvert : public design_test::StartedDesign {
protected:
    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        lyr_find(state->current_list, 30);
        db = dff_db_acquire();
        ASSERT_NE(db, nullptr);
    }
    void TearDown() override
    {
        for (ListHead* l : vertex_lists)
            vtx_list_free(l, 1);
        while (dff_db_use_count() > 0)
            dff_db_release(nullptr);
        apt_table_reset(state->apertures);
        design_test::StartedDesign::TearDown();
    }
    // a round (type 1) or square (2) aperture at the table index
    void aperture(int index, int type, std::int32_t size)
    {
        ASSERT_GE(apt_table_set_from_params(state->apertures, index, type, size, size, 0.0, nullptr, nullptr), 0);
    }
    ListHead* vertices(const std::vector<std::pair<std::int32_t, std::int32_t>>& pts)
    {
        ListHead* l = vtx_list_new();
        for (auto [x, y] : pts)
            vtx_append(l, x, y, 0);
        vertex_lists.push_back(l);
        return l;
    }
    static Item item(int kind, std::int32_t width, int aperture = -1, std::uint8_t flags = 0)
    {
        Item it{};
        it.kind = std::uint8_t(kind);
        it.width = width;
        it.aperture = aperture;
        it.flags = flags;
        return it;
    }
    // the layer's copper merged, written for the oracle under the name
    void layer_case(const std::string& name, long layer, const std::string& ref)
    {
        DBD_GeomHdr* merged = db->DFF_Check::Merge(db->GetFirstGeom(layer, 1), nullptr);
        input << "case " << name << ' ' << ref << '\n';
        fabconv_write_list(input, merged);
        SAS_DeleteList(merged);
        names.push_back(name);
    }
    void list_case(const std::string& name, RuleGeom* list, const std::string& ref)
    {
        input << "case " << name << ' ' << ref << '\n';
        fabconv_write_list(input, rul_hdr(list));
        names.push_back(name);
    }
    // every case within six units per unit of perimeter
    void run_oracle()
    {
        apt_test::Dir dir;
        const std::string in = dir.file("geoms.txt"), script = dir.file("conv_oracle.py");
        std::ofstream(in) << input.str();
        if (std::getenv("FABCONV_DUMP"))
            std::ofstream(std::getenv("FABCONV_DUMP")) << input.str();
        std::ofstream(script) << kFabConvOracle;
        const std::string result =
            apt_test::capture(std::string(KORVEL_PYTHON) + " '" + script + "' '" + in + "' 2>&1");
        std::istringstream lines(result);
        for (const std::string& name : names) {
            std::string got;
            FabConvResult r;
            ASSERT_TRUE(lines >> got >> r.ref_area >> r.area >> r.diff >> r.length) << result;
            EXPECT_EQ(got, name);
            EXPECT_LE(r.diff, 6.0 * r.length) << name << " area " << r.area << " want " << r.ref_area;
            EXPECT_GT(r.area, 0.0) << name;
        }
    }

    RuleDb* db = nullptr;
    std::vector<ListHead*> vertex_lists;
    std::ostringstream input;
    std::vector<std::string> names;
};

TEST_F(RuleDbConvert, ItemsMatchShapely)
{
    KORVEL_NEED_PYTHON_MODULE("shapely", "python3-shapely");
    aperture(10, 1, 30000);
    aperture(11, 1, 5000);
    aperture(12, 2, 20000);
    aperture(13, 1, 8000);

    // a circle drawn with a 30,000 aperture: a disc of 25,000; with 5,000 a
    // ring; with its own width a disc of its radius
    Item c = item(kItemCircle, -1, 10);
    c.u.circle = {100000, 50000, 10000};
    ASSERT_EQ(dff_convert_item(state, &c, 1, 1, 0), 1);
    layer_case("circle-wide-aperture", 1, "disc(100000, 50000, 25000)");
    c.aperture = 11;
    ASSERT_EQ(dff_convert_item(state, &c, 2, 1, 0), 1);
    layer_case("circle-narrow-aperture", 2, "ring(100000, 50000, 10000, 5000)");
    c.width = 4000;
    ASSERT_EQ(dff_convert_item(state, &c, 3, 1, 0), 1);
    layer_case("circle-own-width", 3, "disc(100000, 50000, 10000)");

    // a two-segment line without round caps: two squares swept, not one path
    Item line = item(kItemLine, 10000);
    line.u.line.vertices = vertices({{0, 0}, {100000, 0}, {160000, 80000}});
    ASSERT_EQ(dff_convert_item(state, &line, 4, 1, 0), 1);
    layer_case("line-square-ends", 4, "swept([(0, 0), (100000, 0), (160000, 80000)], 5000, 5000)");
    line.flags = 0x80;
    ASSERT_EQ(dff_convert_item(state, &line, 5, 1, 0), 1);
    layer_case("line-round-caps", 5, "path([(0, 0), (100000, 0), (160000, 80000)], 10000)");
    // drawn with a square aperture: its square swept; with a round one a path
    Item sq = item(kItemLine, -1, 12);
    sq.u.line.vertices = line.u.line.vertices;
    ASSERT_EQ(dff_convert_item(state, &sq, 6, 1, 0), 1);
    layer_case("line-square-aperture", 6, "swept([(0, 0), (100000, 0), (160000, 80000)], 10000, 10000)");
    sq.aperture = 13;
    ASSERT_EQ(dff_convert_item(state, &sq, 7, 1, 0), 1);
    layer_case("line-round-aperture", 7, "path([(0, 0), (100000, 0), (160000, 80000)], 8000)");

    // rectangles: own width grows the box; a square aperture's band
    Item rect = item(kItemRect, 3000);
    rect.u.rect = {-50000, 40000, 50000, -40000};
    ASSERT_EQ(dff_convert_item(state, &rect, 8, 1, 0), 1);
    layer_case("rect-own-width", 8, "box(-53000, -43000, 53000, 43000)");
    rect.width = -1;
    rect.aperture = 12;
    ASSERT_EQ(dff_convert_item(state, &rect, 9, 1, 0), 1);
    layer_case("rect-square-aperture", 9,
               "box(-60000, -50000, 60000, 50000).difference(box(-40000, -30000, 40000, 30000))");

    // an arc with its own width, counter-clockwise from start to end
    Item arc = item(kItemArc, 2000);
    arc.u.arc = {0, 0, 50000, 50000, 0, 0, 50000};
    ASSERT_EQ(dff_convert_item(state, &arc, 10, 1, 0), 1);
    layer_case("arc", 10, "arc_path(0, 0, 50000, 0, 90, 2000)");

    // a plain polygon with a void; a plane area gives nothing
    Item poly = item(kItemPoly, 0);
    poly.u.poly.vertices = vertices({{0, 0}, {200000, 0}, {200000, 200000}, {0, 200000}, {0, 0}});
    Item hole = item(kItemPoly, 0);
    hole.u.poly.vertices = vertices({{50000, 50000}, {50000, 100000}, {100000, 100000}, {100000, 50000}, {50000, 50000}});
    ListHead voids{&hole, &hole, 1};
    poly.u.poly.voids = &voids;
    ASSERT_EQ(dff_convert_item(state, &poly, 11, 1, 0), 1);
    layer_case("polygon-void", 11, "box(0, 0, 200000, 200000).difference(box(50000, 50000, 100000, 100000))");
    poly.u.poly.subtype = 2;
    EXPECT_EQ(dff_convert_item(state, &poly, 12, 1, 0), 0);
    EXPECT_EQ(db->GetFirstGeom(12, 1), nullptr);

    // a flash: the aperture's list moved to the flash position
    ASSERT_EQ(dff_convert_flash(state, apt_table_get(state->apertures, 10), 300000, -70000, 13, 1), 1);
    layer_case("flash-round", 13, "disc(300000, -70000, 15000)");
    // designs store polygons without repeating the first point: still areas
    Item open_poly = item(kItemPoly, 0);
    open_poly.u.poly.vertices = vertices({{0, 0}, {200000, 0}, {200000, 200000}, {0, 200000}});
    Item open_hole = item(kItemPoly, 0);
    open_hole.u.poly.vertices = vertices({{50000, 50000}, {50000, 100000}, {100000, 100000}, {100000, 50000}});
    ListHead open_voids{&open_hole, &open_hole, 1};
    open_poly.u.poly.voids = &open_voids;
    ASSERT_EQ(dff_convert_item(state, &open_poly, 14, 1, 0), 1);
    layer_case("polygon-open-boundary", 14,
               "box(0, 0, 200000, 200000).difference(box(50000, 50000, 100000, 100000))");
    // negative polarity turns the polygon round where polarity counts (a
    // selection: outline clockwise, void anticlockwise); a layer's
    // conversion stores it as drawn
    Item negative = open_poly;
    negative.flags = 0x02;
    ASSERT_EQ(dff_convert_item(state, &negative, 15, 1, 0), 1);
    layer_case("polygon-negative-as-drawn", 15,
               "box(0, 0, 200000, 200000).difference(box(50000, 50000, 100000, 100000))");
    ASSERT_EQ(dff_convert_item(state, &negative, 16, 1, 1), 1);
    // what the section keeps of it: the void, now anticlockwise, as an
    // outline of its own (a clockwise polygon alone is no copper)
    int polygons = 0;
    PolyListIter it(db->GetFirstGeom(16, 1));
    for (DBD_GeomHdr* p = it.GetFirstPoly(); p; p = it.GetNextPoly(), ++polygons) {
        SYS_Box e;
        it.GetGeomExtents(e, p);
        EXPECT_EQ(e.upperRight.x - e.lowerLeft.x, 50000);
        EXPECT_FALSE(p->IsClockwise());
    }
    EXPECT_EQ(polygons, 1);
    run_oracle();
}

// Every aperture shape, turned by 30 degrees and flashed from its
// database-geometry list, equals the shape's own polygon-engine outline.
TEST_F(RuleDbConvert, ApertureListsEqualTheShapesOutlines)
{
    KORVEL_NEED_PYTHON_MODULE("shapely", "python3-shapely");
    long layer = 1;
    for (int type = kAptRound; type <= kAptTriangle; ++type) {
        if (type == kAptCustom || type == kAptNull)
            continue;
        Aperture* a = apt_create(type);
        ASSERT_NE(a, nullptr) << type;
        a->set_rotation(30.0);
        ASSERT_EQ(dff_convert_flash(state, a, 0, 0, layer, 1), 1) << type;
        layer_case("shape-" + std::to_string(type), layer, "outline()");
        fabconv_write_pe(input, apt_pe_outline(a));
        apt_delete(a);
        ++layer;
    }
    run_oracle();
}

TEST_F(RuleDbConvert, NcPathsMatchShapely)
{
    KORVEL_NEED_PYTHON_MODULE("shapely", "python3-shapely");
    const std::int32_t tool = 1270000;
    NcLoc locs[3]{};
    const std::int32_t xs[3] = {0, 1500000, 3000000};
    for (int i = 0; i < 3; ++i) {
        locs[i].x = xs[i];
        locs[i].y = 500000;
        locs[i].kind = 1;
        locs[i].next = i < 2 ? &locs[i + 1] : nullptr;
        locs[i].prev = i > 0 ? &locs[i - 1] : nullptr;
    }
    NcSlotExt slot{};
    slot.locs = ListHead{&locs[0], &locs[2], 3};
    NcPath path{};
    path.ext = &slot;
    // a drilled slot: discs of the tool at every location
    path.kind = 6;
    ASSERT_EQ(dff_convert_nc_path(state, &path, tool, 14, 1), 1);
    layer_case("drilled-slot", 14,
               "unary_union([disc(0, 500000, 635000), disc(1500000, 500000, 635000), disc(3000000, 500000, 635000)])");
    // a milled slot: one run swept by the tool
    path.kind = 5;
    ASSERT_EQ(dff_convert_nc_path(state, &path, tool, 15, 1), 1);
    layer_case("milled-slot", 15, "path([(0, 500000), (1500000, 500000), (3000000, 500000)], 1270000)");
    // a mill path: from the plunge to the extraction
    NcLoc mill[4]{};
    const int kinds[4] = {5, 0, 0, 4};
    const std::int32_t mx[4] = {0, 400000, 400000, 0}, my[4] = {0, 0, 300000, 300000};
    for (int i = 0; i < 4; ++i) {
        mill[i].x = mx[i];
        mill[i].y = my[i];
        mill[i].kind = kinds[i];
        mill[i].next = i < 3 ? &mill[i + 1] : nullptr;
    }
    NcMillLists lists{};
    lists.expanded = ListHead{&mill[0], &mill[3], 4};
    NcPath route{};
    route.kind = 1;
    route.ext = &lists;
    ASSERT_EQ(dff_convert_nc_path(state, &route, 50000, 16, 1), 1);
    layer_case("mill-path", 16, "path([(0, 0), (400000, 0), (400000, 300000), (0, 300000)], 50000)");
    run_oracle();
}

TEST_F(RuleDbConvert, CompoundBuildersSubtractClearItems)
{
    KORVEL_NEED_PYTHON_MODULE("shapely", "python3-shapely");
    Item outer = item(kItemRect, 0, -1, 0x01);
    outer.u.rect = {0, 100000, 100000, 0};
    Item inner = item(kItemRect, 0, -1, 0x01 | 0x02);
    inner.u.rect = {25000, 75000, 75000, 25000};
    Item disc = item(kItemCircle, 0, -1, 0x01);
    disc.u.circle = {300000, 0, 20000};
    // dark, clear, dark: the clear box cuts the first only
    outer.next = &inner;
    inner.next = &disc;
    ListHead items{&outer, &disc, 3};
    RuleGeom* merged = rul_geom_from_items(db, &items);
    ASSERT_NE(merged, nullptr);
    list_case("dark-clear-dark", merged,
              "box(0, 0, 100000, 100000).difference(box(25000, 25000, 75000, 75000)).union(disc(300000, 0, 20000))");
    rul_geom_free(merged);
    // the aperture geometry list: one node per dark item
    ListHead* cache = rul_outline_from_items(&items);
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(cache->count, 2);
    list_case("cache-first", rul_list_geom(cache, 0),
              "box(0, 0, 100000, 100000).difference(box(25000, 25000, 75000, 75000))");
    rul_list_free(cache);
    run_oracle();

    // a clear item first subtracts from nothing and leaves nothing
    inner.next = nullptr;
    ListHead clear_only{&inner, &inner, 1};
    EXPECT_EQ(rul_geom_from_items(db, &clear_only), nullptr);
    EXPECT_EQ(rul_outline_from_items(&clear_only), nullptr);
}

// Composites into their composite layers: square A on layer 20, square B
// overlapping it on 21, small square C inside A on 22; dark entries add,
// clear ones subtract, a dark background starts from the layers' extents
// grown by the margin; a window takes only what meets it.
TEST_F(RuleDbConvert, CompositesMatchShapely)
{
    KORVEL_NEED_PYTHON_MODULE("shapely", "python3-shapely");
    state->current_editor = kEditorCam;
    auto square = [&](int number, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
        LayerRec* l = lyr_find(state->current_list, number);
        l->type = 0;
        l->status = 0;
        l->flash_visible = l->draw_visible = 1;
        ListHead* v = vtx_list_new();
        for (auto [x, y] : {std::pair{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}})
            vtx_append(v, x, y, 0);
        const DrawAttr attr{l, -1, 0, 0};
        EXPECT_NE(itm_add_poly(state, dsn_item_list(state), v, &attr, 1, 0, nullptr, 1), nullptr);
        return l;
    };
    LayerRec* a = square(20, 0, 0, 1000000, 1000000);
    LayerRec* b = square(21, 500000, 500000, 1500000, 1500000);
    LayerRec* c = square(22, 200000, 200000, 400000, 400000);
    LayerRec* empty = lyr_find(state->current_list, 23);
    ASSERT_LT(apt_table_largest_dimension(state->apertures), 300000);
    const std::string sa = "box(0, 0, 1000000, 1000000)", sb = "box(500000, 500000, 1500000, 1500000)",
                      sc = "box(200000, 200000, 400000, 400000)";
    const Box near_a{50000, 150000, 150000, 50000};
    struct Case {
        const char* name;
        int background;
        std::vector<std::pair<LayerRec*, int>> entries;
        std::int32_t margin;
        const Box* window;
        std::string ref;
    };
    const Case cases[] = {
        {"dark-entries-unite", -1, {{a, 1}, {b, 1}}, 0, nullptr, sa + ".union(" + sb + ")"},
        {"clear-entry-cuts", -1, {{a, 1}, {c, -1}}, 0, nullptr, sa + ".difference(" + sc + ")"},
        {"dark-background-grown-by-margin", 1, {{b, 1}, {c, -1}}, 50000, nullptr,
         "box(150000, 150000, 1550000, 1550000).difference(" + sc + ")"},
        {"layer-used-twice", -1, {{a, 1}, {c, -1}, {c, 1}}, 0, nullptr, sa},
        {"window-takes-what-meets-it", -1, {{a, 1}, {b, 1}}, 0, &near_a, sa},
        {"dark-background-in-a-window-margin-0", 1, {{a, -1}, {b, 1}}, 50000, &near_a,
         "box(0, 0, 1500000, 1500000).difference(" + sa + ")"},
    };
    int number = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Composite* comp = comp_get_or_create(comp_list(state), number);
        ASSERT_NE(comp, nullptr);
        comp_set_background(comp, k.background);
        for (auto [layer, polarity] : k.entries)
            comp_append_layer(comp, layer, polarity, 0);
        const int got = dff_composite_prepare_data(state, comp, k.window, k.margin, "");
        // the key lies above every layer number: composite n of a design
        // whose highest layer is 30 has key 130 + n, entry 131 + n
        EXPECT_EQ(got, -(lyr_max_number(state->current_list) + 100 + number + 1));
        layer_case(k.name, got, k.ref);
        for (LayerRec* l : {a, b, c})
            db->DeleteAll(l->number);
        ++number;
    }
    run_oracle();

    // a layer used twice is converted twice
    Composite* twice = comp_get_or_create(comp_list(state), number++);
    comp_append_layer(twice, c, -1, 0);
    comp_append_layer(twice, c, 1, 0);
    ASSERT_LT(dff_load_composite(state, twice, 0, ""), 0);
    long records = 0;
    ODB_DFF_Copper h;
    for (int bound = h.GetFirst(); bound; bound = h.GetNext())
        records += h.GetLayerNumber() == c->number;
    EXPECT_EQ(records, 2);
    // a dark background over layers without data stays empty
    Composite* bare = comp_get_or_create(comp_list(state), number++);
    comp_set_background(bare, 1);
    comp_append_layer(bare, empty, 1, 0);
    const int bare_layer = dff_load_composite(state, bare, 50000, "");
    ASSERT_LT(bare_layer, 0);
    EXPECT_EQ(db->GetFirstGeom(bare_layer, DFF_TYPE_COPPER), nullptr);
    // Cancel in the meter; no window for the window form
    plat::expect_dialog("MeterDlgBox", {plat::ui::click(plat::IDCANCEL)});
    EXPECT_EQ(dff_load_composite(state, twice, 0, "Prepare Data in Composite"), -1);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(dff_load_composite_box(state, twice, nullptr, ""), -1);
    // a layer made after the database was built: as a cancel
    Composite* late = comp_get_or_create(comp_list(state), number++);
    comp_append_layer(late, lyr_find(state->current_list, 45), 1, 0);
    EXPECT_EQ(dff_load_composite(state, late, 0, ""), -1);
    // without a rule database
    while (dff_db_use_count() > 0)
        dff_db_release(nullptr);
    EXPECT_EQ(dff_load_composite(state, twice, 0, ""), -1);
}

TEST(RuleDbConvertNoDatabase, ConvertersStoreNothing)
{
    ASSERT_EQ(dff_db_use_count(), 0);
    Item c{};
    c.kind = kItemCircle;
    c.u.circle = {0, 0, 100};
    ListHead items{&c, &c, 1};
    EXPECT_EQ(dff_convert_item(nullptr, &c, 1, 1, 0), 0);
    EXPECT_EQ(dff_item_geom(nullptr, &c, 0, 1), nullptr);
    EXPECT_EQ(rul_outline_from_items(&items), nullptr);
    EXPECT_EQ(rul_geom_from_items(nullptr, &items), nullptr);
    EXPECT_EQ(dff_convert_nc_loc(0, 0, 100, 1, 1), 0);
}

}  // namespace
