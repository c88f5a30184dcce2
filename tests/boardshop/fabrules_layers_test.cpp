// Layer data into the rule database: whole layers and windows as copper or
// mask records, thermals for a tie-width key, the meter's Cancel and layers
// the database has no room for; and the thermal templates of the starved
// thermal check with the tie width rule.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "aperture/aperture.h"
#include "fabrules/dff_database.h"
#include "fabrules/dff_geom.h"
#include "fabrules/fabrules.h"
#include "dff_records.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "plat/dialog.h"
#include "plat/testdriver.h"
#include "sas_area.h"
#include "sas_polylist.h"
#include "sdb_group.h"
#include "sdb_poly.h"
#include "sdb_polyiter.h"
#include "checks/checks.h"

#include "design_fixture.h"
#include "test_tools.h"

namespace {

constexpr int kFabLayRound = 10;   // table index of a 20,000 round aperture
constexpr int kFabLayThermal = 11; // a thermal

// Records of a type on a database layer.
long fablay_records(long type, long layer)
{
    long n = 0;
    DBC_Ctl* c = SDB::GetDefaultDB() ? SDB::GetDefaultDB()->GetCtl(type) : nullptr;
    if (!c)
        return 0;
    if (type == DFF_TYPE_COPPER) {
        ODB_DFF_Copper h;
        for (int b = h.GetFirst(); b; b = h.GetNext())
            n += h.GetLayerNumber() == layer;
    } else if (type == DFF_TYPE_MASK) {
        ODB_DFF_Mask h;
        for (int b = h.GetFirst(); b; b = h.GetNext())
            n += h.GetLayerNumber() == layer;
    } else if (type == DFF_TYPE_THERMAL) {
        ODB_DFF_Thermal h;
        for (int b = h.GetFirst(); b; b = h.GetNext())
            n += h.GetLayerNumber() == layer;
    }
    return n;
}

// A vertex list as one line of its points under the tag.
void fablay_ring(std::ostream& out, const char* tag, ListHead* vertices)
{
    out << tag;
    for (VertexNode* v = vtx_first(vertices); v; v = vtx_next(v))
        out << ' ' << v->x << ' ' << v->y;
    out << '\n';
}

// Each case (S outline lines, each followed by its H void lines) against its
// shapely expression: name, reference area, area, symmetric difference and
// the reference's perimeter per line.
std::string fablay_oracle(const std::string& input)
{
    static const char* const script = R"PY(
import sys
from shapely.geometry import Point, Polygon, box
from shapely.ops import unary_union
def disc(x, y, r):
    return Point(x, y).buffer(r, resolution=512)
cases = []
for line in open(sys.argv[1]):
    w = line.split()
    if w[0] == 'case':
        cases.append([w[1], ' '.join(w[2:]), []])
        continue
    v = [float(s) for s in w[1:]]
    pts = list(zip(v[0::2], v[1::2]))
    if w[0] == 'S':
        cases[-1][2].append([pts, []])
    else:
        cases[-1][2][-1][1].append(pts)
for name, expr, polys in cases:
    ours = unary_union([Polygon(s, h) for s, h in polys]) if polys else Polygon()
    ref = eval(expr)
    print(name, ref.area, ours.area, ours.symmetric_difference(ref).area, ref.length)
)PY";
    char dir[] = "/tmp/korvel-fablay-XXXXXX";
    if (!mkdtemp(dir))
        return "";
    const std::string in = std::string(dir) + "/in.txt", py = std::string(dir) + "/oracle.py";
    std::ofstream(in) << input;
    std::ofstream(py) << script;
    std::string out;
    if (FILE* p = popen((std::string(KORVEL_PYTHON) + " '" + py + "' '" + in + "' 2>&1").c_str(), "r")) {
        char buf[4096];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;)
            out.append(buf, n);
        pclose(p);
    }
    std::remove(in.c_str());
    std::remove(py.c_str());
    rmdir(dir);
    return out;
}

class RuleDbLayers : public design_test::StartedDesign {
protected:
    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        copper = lyr_find(state->current_list, 2);
        copper->type = 0;
        ASSERT_GE(apt_table_set_from_params(state->apertures, kFabLayRound, 1, 20000, 20000, 0.0, nullptr, nullptr),
                  0);
        ASSERT_GE(apt_table_set_from_params(state->apertures, kFabLayThermal, 5, 60000, 40000, 0.0, nullptr,
                                            nullptr),
                  0);
        pad(0, 0, kFabLayRound);
        pad(1000000, 0, kFabLayRound);
        pad(0, 500000, kFabLayThermal);
        DrawAttr attr{copper, -1, 0x80, 10000};
        ListHead* v = vtx_list_new();
        vtx_append(v, 0, 0, 0);
        vtx_append(v, 0, 300000, 0);
        ASSERT_NE(itm_add_line(state, dsn_item_list(state), v, &attr, nullptr, 1), nullptr);
    }
    void TearDown() override
    {
        while (dff_db_use_count() > 0)
            dff_db_release(nullptr);
        apt_table_reset(state->apertures);
        design_test::StartedDesign::TearDown();
    }
    void pad(std::int32_t x, std::int32_t y, int index)
    {
        ASSERT_NE(pad_create(state, dsn_pad_list(state), x, y, copper, index, nullptr, 1), nullptr);
    }
    LayerRec* copper = nullptr;
};

TEST_F(RuleDbLayers, WholeLayersWindowsAndMasks)
{
    RuleDb* db = dff_db_acquire();
    ASSERT_NE(db, nullptr);
    // the line and three pads; no meter for a blank title
    EXPECT_EQ(dff_load_layer(state, copper, "  ", 0), 2);
    // one record per outline: the thermal's four pieces are four
    EXPECT_EQ(fablay_records(DFF_TYPE_COPPER, 2), 7);
    EXPECT_EQ(fablay_records(DFF_TYPE_MASK, 2), 0);
    EXPECT_EQ(fablay_records(DFF_TYPE_THERMAL, 2), 0);
    // the merged copper: the line's path joins the pad at the origin; the
    // far pad alone; the thermal's four pieces
    DBD_GeomHdr* merged = db->DFF_Check::Merge(db->GetFirstGeom(2, DFF_TYPE_COPPER), nullptr);
    int outlines = 0;
    for (DBD_GeomHdr* g = merged; g; g = SAS_ListNext(g))
        outlines += !g->IsClockwise();
    EXPECT_EQ(outlines, 6);
    SAS_DeleteList(merged);
    db->DeleteAll(2);
    // a window about the origin, grown by the thermal's 60,000: the pad and
    // the line there; the far pad and the thermal stay out
    Box window{-10000, 10000, 10000, -10000};
    EXPECT_EQ(dff_load_layer_box(state, copper, &window, 0, ""), 2);
    EXPECT_EQ(fablay_records(DFF_TYPE_COPPER, 2), 2);
    db->DeleteAll(2);
    // the whole range grown by the largest aperture still walks everything
    Box whole{-715000000, 715000000, 715000000, -715000000};
    EXPECT_EQ(dff_load_layer_box(state, copper, &whole, 0, ""), 2);
    EXPECT_EQ(fablay_records(DFF_TYPE_COPPER, 2), 7);
    // as mask records
    EXPECT_EQ(dff_load_layer_mask(state, copper, ""), 2);
    EXPECT_EQ(fablay_records(DFF_TYPE_MASK, 2), 7);
    dff_db_release(db);
}

TEST_F(RuleDbLayers, ThermalKeyMakesThermalsOfTemplatedFlashes)
{
    RuleDb* db = dff_db_acquire();
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(dff_load_layer(state, copper, "", 50), 2);
    // only the thermal aperture has a template
    EXPECT_EQ(fablay_records(DFF_TYPE_THERMAL, 2), 1);
    ODB_DFF_Thermal th;
    ASSERT_TRUE(th.GetFirst());
    EXPECT_EQ(th.GetLocation().origin.x, 0);
    EXPECT_EQ(th.GetLocation().origin.y, 500000);
    dff_db_release(db);
}

TEST_F(RuleDbLayers, CancelAndLayersOutsideTheDatabaseGiveMinusOne)
{
    RuleDb* db = dff_db_acquire();
    ASSERT_NE(db, nullptr);
    plat::expect_dialog("MeterDlgBox", {plat::ui::click(plat::IDCANCEL)});
    EXPECT_EQ(dff_load_layer(state, copper, "Copying layer", 0), -1);
    // a layer made after the database was built has no database layer: a
    // conversion of it is taken as cancelled, never as clean
    LayerRec* late = lyr_find(state->current_list, 40);
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(dff_load_layer(state, late, "", 0), -1);
    EXPECT_EQ(dff_load_layer_mask(state, late, ""), -1);
    dff_db_release(db);
    // without a rule database nothing is converted
    EXPECT_EQ(dff_load_layer(state, copper, "", 0), -1);
}

// One flash replaced in a window for the thermal rotation test: the items
// and the window's flashes go to the target layer; only the flash at the
// place with the D-code takes the replacement and, for a key, its thermal.
TEST_F(RuleDbLayers, WindowWithOneFlashReplaced)
{
    LayerRec* target = lyr_find(state->current_list, 3);
    RuleDb* db = dff_db_acquire();
    ASSERT_NE(db, nullptr);
    // about the origin: the round pad there and the line (the window grown
    // by the layer's largest aperture keeps the thermal at 500,000 out)
    const Box window{-10000, 10000, 10000, -10000};
    struct Case {
        const char* name;
        std::int32_t x, y;
        int aperture, replacement, key;
        long thermals, copper;
    };
    const Case cases[] = {
        {"the flash replaced, with its thermal", 0, 0, kFabLayRound, kFabLayThermal, 50, 1, 5},
        {"replaced without a key: no thermal", 0, 0, kFabLayRound, kFabLayThermal, 0, 0, 5},
        {"another D-code at the place: kept", 0, 0, kFabLayThermal, kFabLayThermal, 50, 0, 2},
        {"another place: kept", 1, 0, kFabLayRound, kFabLayThermal, 50, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dff_load_layer_box_flash(state, copper, target, &window, c.x, c.y, c.aperture, c.replacement,
                                           c.key),
                  kWalkEnd);
        EXPECT_EQ(fablay_records(DFF_TYPE_THERMAL, 3), c.thermals);
        EXPECT_EQ(fablay_records(DFF_TYPE_COPPER, 3), c.copper);
        EXPECT_EQ(fablay_records(DFF_TYPE_COPPER, 2), 0) << "nothing on the source's database layer";
        if (c.thermals) {
            ODB_DFF_Thermal th;
            ASSERT_TRUE(th.GetFirst());
            EXPECT_EQ(th.GetLocation().origin.x, 0);
            EXPECT_EQ(th.GetLocation().origin.y, 0);
        }
        db->DeleteAll(3);
    }
    // a target the database has no room for
    EXPECT_EQ(dff_load_layer_box_flash(state, copper, lyr_find(state->current_list, 40), &window, 0, 0,
                                       kFabLayRound, kFabLayThermal, 50),
              -1);
    dff_db_release(db);
}

// Result records of one type on a database layer.
template <class H>
long fablay_count(long layer)
{
    long n = 0;
    H h;
    for (int b = h.GetFirst(); b; b = h.GetNext())
        n += h.GetLayerNumber() == layer;
    return n;
}

// The negative mark of a database layer; clearing a layer's results keeps
// its copper and every other layer's results; a composite layer's results
// are its error list.
TEST_F(RuleDbLayers, NegativeMarkAndClearingResults)
{
    lyr_find(state->current_list, 4);
    RuleDb* db = dff_db_acquire();
    ASSERT_NE(db, nullptr);
    dff_set_negative_layer(3);
    EXPECT_EQ(db->IsNegativeLayer(3), 1);
    EXPECT_EQ(db->IsNegativeLayer(4), 0);
    dff_layer_set_negative(4);
    EXPECT_EQ(db->IsNegativeLayer(4), 1);

    auto square = []() {
        SYS_Box b(SYS_Point(0, 0), SYS_Point(1000, 1000));
        return BoxToPoly(b);
    };
    const long types[] = {DFF_TYPE_COPPER, DFF_TYPE_ACIDTRAP, DFF_TYPE_SLIVER, DFF_TYPE_SOLDERBRIDGE,
                          DFF_TYPE_STARVEDTHERMAL, DFF_TYPE_PINHOLE};
    for (long layer : {3L, 4L})
        for (long type : types)
            ASSERT_EQ(db->WriteObjects(layer, type, square(), 0), 1) << layer << " " << type;
    auto counts = [](long layer) {
        return std::vector<long>{fablay_count<ODB_DFF_Copper>(layer),        fablay_count<ODB_DFF_AcidTrap>(layer),
                                 fablay_count<ODB_DFF_Sliver>(layer),        fablay_count<ODB_DFF_SolderBridge>(layer),
                                 fablay_count<ODB_DFF_StarvedThermal>(layer), fablay_count<ODB_DFF_PinHole>(layer)};
    };
    ASSERT_EQ(counts(3), (std::vector<long>{1, 1, 1, 1, 1, 1}));
    dff_clear_results(3);
    EXPECT_EQ(counts(3), (std::vector<long>{1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(counts(4), (std::vector<long>{1, 1, 1, 1, 1, 1}));
    dff_layer_clear_results(4);
    EXPECT_EQ(counts(4), (std::vector<long>{1, 0, 0, 0, 0, 0}));

    const long composite = db->CreateCompositeLayer(7);
    db->WriteObjects(composite, DFF_TYPE_COPPER, square(), 0);
    db->WriteObjects(composite, DFF_TYPE_PINHOLE, square(), 0);
    ASSERT_NE(db->GetFirstGeom(composite, DFF_TYPE_PINHOLE), nullptr);
    dff_clear_results(int(composite));
    EXPECT_EQ(db->GetFirstGeom(composite, DFF_TYPE_PINHOLE), nullptr);
    EXPECT_NE(db->GetFirstGeom(composite, DFF_TYPE_COPPER), nullptr);
    dff_db_release(db);
    // without a rule database both do nothing
    dff_set_negative_layer(3);
    dff_clear_results(3);
}

class RuleDbTemplates : public design_test::StartedDesign {
protected:
    void TearDown() override
    {
        while (dff_db_use_count() > 0)
            dff_db_release(nullptr);
        design_test::StartedDesign::TearDown();
    }
};

TEST_F(RuleDbTemplates, RegionsThermalsExtentsAndDeletion)
{
    EXPECT_EQ(dff_template_new(3), -1);  // no rule database
    // the templates' regions lie on database layer 0
    LayerRec* layer = lyr_find(state->current_list, 0);
    RuleDb* db = dff_db_acquire();
    ASSERT_NE(db, nullptr);
    // one tie of 1,000 at (1,000, 0) along 0 degrees: 980 wide less the
    // library's 6, the rule's 500 long
    ASSERT_EQ(dff_template_new(3), 3);
    dff_template_add_region(3, 1000, 0, 50, 0.0, DbPoint{1000, 0});
    Box b{};
    ASSERT_EQ(dff_template_extents(&b, 3), 1);
    EXPECT_EQ(b.minx, 1000);
    EXPECT_EQ(b.maxx, 1500);
    EXPECT_EQ(b.miny, -487);
    EXPECT_EQ(b.maxy, 487);
    // four ties from 45 degrees on a radius of 10,000: the regions point out
    // along the diagonals
    ASSERT_EQ(dff_template_for_spokes(4, 1000, 0, 50, 10000, 45.0, 4), 4);
    ASSERT_EQ(dff_template_extents(&b, 4), 1);
    const double reach = 10000 * M_SQRT1_2 + 500 * M_SQRT1_2 + 487 * M_SQRT1_2;
    EXPECT_NEAR(b.maxx, reach, 2.0);
    EXPECT_NEAR(b.minx, -reach, 2.0);
    EXPECT_NEAR(b.maxy, reach, 2.0);
    EXPECT_NEAR(b.miny, -reach, 2.0);
    // thermals of a template; none of an unknown id
    EXPECT_EQ(dff_thermal_create(4, layer, 100, 200), 1);
    EXPECT_EQ(dff_thermal_create(99, layer, 100, 200), 0);
    EXPECT_EQ(dff_template_extents(&b, 99), 0);
    // deletion through the aperture's cell; a cell of -1 does nothing
    int cell = 4, none = -1;
    rul_thermal_template_delete(&none);
    EXPECT_EQ(none, -1);
    rul_thermal_template_delete(&cell);
    EXPECT_EQ(cell, -1);
    ODB_DFF_ThermalTemplate t;
    EXPECT_FALSE(t.GetById(4));
    EXPECT_TRUE(t.GetById(3));
    dff_db_release(db);
}

// Four spokes from 45 degrees reach the database as 81,000,000 ...
// 567,000,000 angle units: with regions 600,000,000 long one unit turns a
// far corner by about 6 units, so each far corner must lie within 2 units of
// the corner turned by exactly 45, 135, 225 and 315 degrees.
TEST_F(RuleDbTemplates, SpokeAnglesReachTheDatabaseInWholeAngleUnits)
{
    lyr_find(state->current_list, 0);  // the regions lie on database layer 0
    RuleDb* db = dff_db_acquire();
    ASSERT_NE(db, nullptr);
    constexpr std::int32_t kLong = 600000000, kRadius = 10000;
    ASSERT_EQ(dff_template_for_spokes(5, 1000, kLong, 0, kRadius, 45.0, 4), 5);
    ODB_DFF_ThermalTemplate t;
    ASSERT_TRUE(t.GetById(5));
    DB_GeomGroup* g = DB_GeomGroup::Of(t.GetRecord()->GetGeomParent().GetGeom());
    ASSERT_NE(g, nullptr);
    std::vector<SYS_Point> points;
    ODB_GeomGroupIter it(&g->GetNode());
    for (int more = it.GetGlobalFirstGroup(); more; more = it.GetGlobalNextGroup()) {
        SYS_GeomNode* n = it.GetCurentGeom();
        DBD_GeomHdr* h = n ? DBD_GeomHdr::FromNode(n) : nullptr;
        for (long i = 0; h && i < h->GetPointCount(); ++i)
            points.push_back(h->GetPoint(i)->Get());
    }
    ASSERT_EQ(points.size(), 20u);
    const long half = (980 - 6) / 2;  // the region 98 % of the spoke, less the library's 6
    for (double degrees : {45.0, 135.0, 225.0, 315.0}) {
        SCOPED_TRACE(degrees);
        const long double a = degrees * 3.14159265358979323846264338327950288L / 180.0L;
        const long double c = std::cos(a), sn = std::sin(a);
        const long double ox = std::llround(kRadius * c), oy = std::llround(kRadius * sn);
        for (long side : {-half, half}) {
            const long double x = ox + kLong * c - side * sn, y = oy + kLong * sn + side * c;
            long double best = 1e18L;
            for (const SYS_Point& p : points)
                best = std::min(best, std::hypot(static_cast<long double>(p.x) - x, static_cast<long double>(p.y) - y));
            EXPECT_LE(best, 2.0L) << "corner " << side;
        }
    }
    dff_db_release(db);
}

// An axis-parallel square as a database polygon; a hole runs clockwise.
DBD_GeomHdr* fablay_square(std::int32_t x0, std::int32_t y0, std::int32_t side, int hole)
{
    SYS_Box b(SYS_Point(x0, y0), SYS_Point(x0 + side, y0 + side));
    DBD_GeomHdr* p = BoxToPoly(b);
    if (hole) {
        static_cast<DB_Poly*>(p)->InvertCW();
        p->SetClockwiseFlag(1);
    }
    return p;
}

// A 20m plate at (x0, 0) with voids of m and 2m: the outline, then its voids.
DBD_GeomHdr* fablay_plate(std::int32_t x0, std::int32_t m)
{
    DBD_GeomHdr* outline = fablay_square(x0, 0, 20 * m, 0);
    DBD_GeomHdr* small = fablay_square(x0 + 4 * m, 4 * m, m, 1);
    DBD_GeomHdr* large = fablay_square(x0 + 10 * m, 10 * m, 2 * m, 1);
    SAS_SetListNext(outline, small);
    SAS_SetListNext(small, large);
    return outline;
}

// A copper square with two square voids at layer 3 and the same geometry in
// a composite layer: pin-hole runs report both voids; the one exactly as
// wide as the minimum size is dropped from the list.
TEST_F(RuleDbTemplates, RunsConvertTheirTermsAndCollectTheirResults)
{
    lyr_find(state->current_list, 3);
    RuleDb* db = dff_db_acquire();
    ASSERT_NE(db, nullptr);
    // the whole range and an angle in the section's units
    const Box whole{-715000000, 715000000, 715000000, -715000000};
    const SYS_Box sb = dff_box_to_section(&whole);
    EXPECT_EQ(sb.lowerLeft.x, -715000000);
    EXPECT_EQ(sb.lowerLeft.y, -715000000);
    EXPECT_EQ(sb.upperRight.x, 715000000);
    EXPECT_EQ(sb.upperRight.y, 715000000);
    const Box odd{-1, 4, 3, -2};
    const Box back = dff_box_from_section(dff_box_to_section(&odd));
    EXPECT_EQ(back.minx, -1);
    EXPECT_EQ(back.maxy, 4);
    EXPECT_EQ(back.maxx, 3);
    EXPECT_EQ(back.miny, -2);
    EXPECT_EQ(dff_angle_units(45.0), 81000000);
    EXPECT_EQ(dff_angle_units(-0.0000005), 0);
    EXPECT_EQ(dff_angle_units(-0.0000009), -1);

    const std::int32_t m = unit_parse_to_db_cur(state, "0.25");
    ASSERT_GT(m, 0);
    ASSERT_EQ(db->WriteObjects(3, DFF_TYPE_COPPER, fablay_plate(0, m), 0), 1);
    const long composite = db->CreateCompositeLayer(1);
    ASSERT_LT(composite, 0);
    db->WriteObjects(composite, DFF_TYPE_COPPER, fablay_plate(0, m), 0);
    const Box around{-m, 21 * m, 21 * m, -m};
    for (long layer : {3L, composite}) {
        ListHead* found = nullptr;
        EXPECT_EQ(dff_find_pin_holes(state, int(layer), &whole, 4 * m, &found, "L3"), 2) << layer << " m " << m;
        dff_result_free(&found);
        // the front ends delete a layer's results before each run
        db->DeleteLayType(layer, DFF_TYPE_PINHOLE);
        EXPECT_EQ(dff_find_pin_holes(state, int(layer), &around, 4 * m, &found, "L3"), 2) << layer;
        ASSERT_NE(found, nullptr) << layer;
        ASSERT_EQ(found->count, 1) << layer;
        Box b{};
        dff_result_box(static_cast<FoundBox*>(found->first), &b);
        EXPECT_EQ(b.minx, 10 * m) << layer;
        EXPECT_EQ(b.maxx, 12 * m) << layer;
        EXPECT_EQ(b.miny, 10 * m) << layer;
        EXPECT_EQ(b.maxy, 12 * m) << layer;
        dff_result_free(&found);
        EXPECT_EQ(found, nullptr);
    }
    // nothing found: no list at all
    ListHead* none = reinterpret_cast<ListHead*>(&none);
    const Box far{500000000, 500001000, 500001000, 500000000};
    EXPECT_EQ(dff_find_slivers(state, 3, &far, m, &none, "L3"), 0);
    EXPECT_EQ(none, nullptr);
    dff_db_release(db);
    // without a rule database a run finds nothing
    EXPECT_EQ(dff_find_pin_holes(state, 3, &whole, 4 * m, &none, ""), 0);
    EXPECT_EQ(none, nullptr);
}

// The plate of the test above written to layer 3 and copied into composites:
// straight from the layer's records, and again after the layer was merged.
// A copy finds the same pin holes as the layer itself.
TEST_F(RuleDbTemplates, CompositeCopiedFromALayerFindsItsPinHoles)
{
    lyr_find(state->current_list, 3);
    RuleDb* db = dff_db_acquire();
    ASSERT_NE(db, nullptr);
    const std::int32_t m = unit_parse_to_db_cur(state, "0.25");
    ASSERT_GT(m, 0);
    // two plates side by side, so that the copy has two records to keep apart
    DBD_GeomHdr* plates = fablay_plate(0, m);
    SAS_SetListNext(SAS_ListNext(SAS_ListNext(plates)), fablay_plate(40 * m, m));
    ASSERT_EQ(db->WriteObjects(3, DFF_TYPE_COPPER, plates, 0), 1);

    const Box whole{-715000000, 715000000, 715000000, -715000000};
    const Box around{-m, 21 * m, 61 * m, -m};
    const long copied = db->CreateCompositeLayer(2);
    ASSERT_LT(copied, 0);
    db->AddLayer(copied, 3, DFF_TYPE_COPPER);
    db->Merge(3, DFF_TYPE_COPPER);
    const long merged = db->CreateCompositeLayer(3);
    ASSERT_LT(merged, 0);
    db->AddLayer(merged, 3, DFF_TYPE_COPPER);
    for (long layer : {3L, copied, merged}) {
        ListHead* found = nullptr;
        EXPECT_EQ(dff_find_pin_holes(state, int(layer), &whole, 4 * m, &found, "L3"), 4) << layer;
        dff_result_free(&found);
        db->DeleteLayType(layer, DFF_TYPE_PINHOLE);
        // the voids exactly as wide as the minimum size are dropped
        EXPECT_EQ(dff_find_pin_holes(state, int(layer), &around, 4 * m, &found, "L3"), 4) << layer;
        ASSERT_NE(found, nullptr) << layer;
        EXPECT_EQ(found->count, 2) << layer;
        dff_result_free(&found);
    }
    dff_db_release(db);
}

TEST(RuleDbFoundBoxes, AppendUnlinkValuesAndFree)
{
    ListHead* list = lst_new_head();
    ASSERT_EQ(dff_found_append(list, 1, 4, 3, 2), 1);
    ASSERT_EQ(dff_found_append(list, 5, 8, 7, 6), 1);
    auto* first = static_cast<FoundBox*>(list->first);
    auto* second = first->next;
    std::int32_t v[4] = {9, 9, 9, 9};
    dff_result_values(second, v);
    EXPECT_EQ(v[0], 5);
    EXPECT_EQ(v[3], 6);
    EXPECT_EQ(dff_result_fourth(second), 6);
    EXPECT_EQ(dff_result_fourth(nullptr), -1);
    dff_result_values(nullptr, v);
    EXPECT_EQ(v[0] | v[1] | v[2] | v[3], 0);
    Box b{1, 1, 1, 1};
    dff_result_box(nullptr, &b);
    EXPECT_EQ(b.minx | b.maxy | b.maxx | b.miny, 0);
    // the tail taken out: the first is the tail again
    EXPECT_EQ(dff_found_unlink(list, second), second);
    EXPECT_EQ(list->last, first);
    EXPECT_EQ(list->count, 1);
    EXPECT_EQ(dff_found_unlink(list, second), nullptr);
    mem_free(second, sizeof(FoundBox));
    dff_result_free(&list);
    EXPECT_EQ(list, nullptr);
}

TEST(RuleDbTieWidth, PercentOfTheSizePlusTheBase)
{
    EXPECT_EQ(dff_tie_width(50, 0, 1000), 500);
    EXPECT_EQ(dff_tie_width(50, 0, 999), 499);
    EXPECT_EQ(dff_tie_width(25, 100, 1000), 350);
}

}  // namespace

namespace {

// Reading rule database geometry back as items.
class RuleDbReadBack : public design_test::StartedDesign {
protected:
    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        lyr_find(state->current_list, 4);
        db = dff_db_acquire();
        ASSERT_NE(db, nullptr);
    }
    void TearDown() override
    {
        while (dff_db_use_count() > 0)
            dff_db_release(nullptr);
        design_test::StartedDesign::TearDown();
    }
    static int fbrb_count(ListHead* l) { return l ? l->count : 0; }
    RuleDb* db = nullptr;
};

TEST_F(RuleDbReadBack, RingsBecomePolygonsWithVoidsWhicheverComesFirst)
{
    for (int hole_first : {0, 1}) {
        RuleGeom* outer = rul_circle_temp(0, 0, 10000, 0, 0);
        RuleGeom* hole = rul_circle_temp(0, 0, 5000, 0, 1);
        ASSERT_TRUE(rul_hdr(hole)->IsClockwise());
        DBD_GeomHdr* first = rul_hdr(hole_first ? hole : outer);
        SAS_SetListNext(first, rul_hdr(hole_first ? outer : hole));
        ListHead* items = dff_geom_to_items(state, first, nullptr, 0, 0, nullptr);
        ASSERT_NE(items, nullptr) << hole_first;
        ASSERT_EQ(items->count, 1) << hole_first;
        Item* it = itm_first(items);
        // an outline circle comes back as a circle item, which keeps no
        // voids: the ring is read as the outer disc then
        if ((it->kind & 0x3F) == kItemPoly) {
            EXPECT_EQ(fbrb_count(it->u.poly.voids), 1) << hole_first;
        } else {
            EXPECT_EQ(it->kind & 0x3F, kItemCircle);
            EXPECT_EQ(it->u.circle.r, 10000);
        }
        EXPECT_EQ(it->flags, 0x81);
        EXPECT_EQ(it->aperture, -1);
        itm_list_free(items);
        rul_geom_free(rul_tag(first));
    }
    // the ring as the engine makes it: a polygon outline with its void;
    // the hole smaller than the arc deviation still comes back as a void
    RuleGeom* ring = rul_circle_temp(0, 0, 1000000, 0, 0);
    ASSERT_EQ(rul_geom_subtract(&ring, rul_circle_temp(0, 0, 5000, 0, 0)), 1);
    ListHead* items = rul_geom_to_items(db, ring);
    ASSERT_NE(items, nullptr);
    ASSERT_EQ(items->count, 1);
    Item* it = itm_first(items);
    ASSERT_EQ(it->kind & 0x3F, kItemPoly);
    EXPECT_EQ(fbrb_count(it->u.poly.voids), 1);
    itm_list_free(items);
    rul_geom_free(ring);
}

TEST_F(RuleDbReadBack, ArcStepsModesAndTheDeviationSetting)
{
    // 0.0005 inch: 6,350 units; a radius of 635,000 steps by 16.2 degrees
    EXPECT_DOUBLE_EQ(dff_arc_deviation(), 6350.0);
    EXPECT_NEAR(dff_arc_step(635000, 6350), 16.22, 0.01);
    // a deviation that is not a positive number takes the default, and
    // every step is positive whatever the radius
    for (const char* text : {"0", "-1", "abc", "", "nan"}) {
        ini_write("Preferences", "Arc_Deviation", text);
        EXPECT_DOUBLE_EQ(dff_arc_deviation(), 6350.0) << text;
    }
    ini_write("Preferences", "Arc_Deviation", "0.001");
    EXPECT_DOUBLE_EQ(dff_arc_deviation(), 12700.0);
    EXPECT_GT(dff_arc_step(100, 6350), 0.0);
    EXPECT_GT(dff_arc_step(1000000000, 0), 0.0);
    EXPECT_GT(dff_arc_step(0, 6350), 0.0);
    ini_write("Preferences", "Arc_Deviation", "0");
    // a half disc of radius 100,000: mode 1 encloses the arc with two
    // pieces through the tangents' crossings at 45 and 135 degrees
    for (int mode : {0, 1}) {
        DB_Poly* half = DB_Poly::CreateTemp(0, 3);
        ODB_PolyGeomIter pit;
        pit.SetParent(&half->GetNode());
        pit.AddCrnToTail(SYS_Point(100000, 0));
        pit.AddArcCrnToTail(SYS_Point(0, 0), 100000, SYS_Point(-100000, 0));
        pit.AddCrnToTail(SYS_Point(100000, 0));
        half->SetFilledFlag(1);
        ListHead* items = dff_geom_to_items(state, half, nullptr, mode, 0, nullptr);
        ASSERT_NE(items, nullptr) << mode;
        std::vector<DbPoint> pts;
        for (VertexNode* v = vtx_first(itm_first(items)->u.poly.vertices); v; v = vtx_next(v))
            pts.push_back(DbPoint{v->x, v->y});
        if (mode == 1) {
            ASSERT_EQ(pts.size(), 5u);
            EXPECT_EQ(pts[1].x, 100000);
            EXPECT_EQ(pts[1].y, 100000);
            EXPECT_EQ(pts[2].x, -100000);
            EXPECT_EQ(pts[2].y, 100000);
        } else {
            // chords within the deviation: the start, the points between
            // the steps, the end and the closing point
            const std::size_t steps = std::size_t(std::ceil(180.0 / dff_arc_step(100000, 6350)));
            EXPECT_EQ(pts.size(), steps + 2);
            for (const DbPoint& p : pts)
                EXPECT_GE(p.y, 0);
        }
        itm_list_free(items);
        SAS_DeleteList(half);
    }
}

// A round pad and, beside it, a trace: each is copper of the merged layer,
// its own region, found at a point inside it.
void fbrb_pad_and_trace(RuleDb* db, AppState* state, std::int32_t x0, std::int32_t y0, std::int32_t x1,
                        std::int32_t y1)
{
    DBD_GeomHdr* pad = rul_hdr(rul_circle_temp(13354811, 9498938, 127000, 0, 0));
    SAS_SetListNext(pad, rul_hdr(rul_segment_temp(x0, y0, x1, y1, 101600)));
    ASSERT_EQ(db->WriteObjects(4, DFF_TYPE_COPPER, pad, 0), 1);
    dff_layer_finish(state, 4);
    DffRegionTable* table = dff_region_table(state, 4);
    ASSERT_NE(table, nullptr);
    DffRegion* at_pad = dff_region_at(state, 13354811, 9498938, 4, table);
    DffRegion* at_trace = dff_region_at(state, (x0 + x1) / 2, (y0 + y1) / 2, 4, table);
    EXPECT_NE(at_pad, nullptr);
    EXPECT_NE(at_trace, nullptr);
    EXPECT_NE(at_pad, at_trace);
    dff_region_table_free(table);
}

TEST_F(RuleDbReadBack, AnUprightTraceBesideAPadIsItsOwnRegion)
{
    fbrb_pad_and_trace(db, state, 13634251, 9383217, 13634251, 9061391);
}

// A trace leaning 7 units over 0.63 inch: its merged outline's end arcs
// pass the circle's extremes by a hair and are split when the scanner is
// loaded, which turned the list's links round at that polygon, so that the
// load ended there, the trace had no region and extraction stopped
// ("Netlist Extraction Failed!").
TEST_F(RuleDbReadBack, ALeaningTraceBesideAPadIsItsOwnRegion)
{
    fbrb_pad_and_trace(db, state, 13634251, 9383217, 13634244, 9061391);
}

TEST_F(RuleDbReadBack, RegionsAtPointsAndExpandedOutlines)
{
    auto square = [](std::int32_t x0, std::int32_t side) {
        SYS_Box b(SYS_Point(x0, 0), SYS_Point(x0 + side, side));
        return BoxToPoly(b);
    };
    DBD_GeomHdr* a = square(0, 100000);
    SAS_SetListNext(a, square(500000, 100000));
    ASSERT_EQ(db->WriteObjects(4, DFF_TYPE_COPPER, a, 0), 1);
    dff_layer_finish(state, 4);
    DffRegionTable* table = dff_region_table(state, 4);
    ASSERT_NE(table, nullptr);
    DffRegion* left = dff_region_at(state, 50000, 50000, 4, table);
    DffRegion* right = dff_region_at(state, 550000, 50000, 4, table);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_NE(left, right);
    EXPECT_EQ(dff_region_at(state, 300000, 50000, 4, table), nullptr);
    auto* net = reinterpret_cast<NetRec*>(&table);
    left->net = net;
    dff_region_relabel(table, nullptr, net);
    EXPECT_EQ(left->net, nullptr);
    dff_region_table_free(table);

    // a square vertex list grown by 10,000: one polygon 120,000 wide
    ListHead* v = vtx_list_new();
    for (auto [x, y] : {std::pair{0, 0}, {100000, 0}, {100000, 100000}, {0, 100000}, {0, 0}})
        vtx_append(v, x, y, 0);
    ListHead* grown = dff_expand_poly(v, 10000, 0);
    ASSERT_NE(grown, nullptr);
    ASSERT_EQ(grown->count, 1);
    Box b{};
    itm_list_extents_strokes(&b, grown);
    EXPECT_NEAR(b.minx, -10000, 2);
    EXPECT_NEAR(b.maxx, 110000, 2);
    EXPECT_NEAR(b.maxy, 110000, 2);
    itm_list_free(grown);
    vtx_list_free(v, 1);
    // the outline's own use of the database was given back
    EXPECT_EQ(dff_db_use_count(), 1);
}

}  // namespace

namespace {

// A negative plane's areas: the extents of its data filled, less its data
// grown by 3 units: each pad a void, the two at the ends touching the edge.
TEST_F(RuleDbLayers, PlaneAreasFillTheExtentsLessTheGrownData)
{
    LayerRec* plane = lyr_find(state->current_list, 5);
    plane->type = 2;
    ASSERT_GE(apt_table_set_from_params(state->apertures, 12, 1, 5000, 5000, 0.0, nullptr, nullptr), 0);
    ASSERT_NE(pad_create(state, dsn_pad_list(state), 0, 0, plane, kFabLayRound, nullptr, 1), nullptr);
    ASSERT_NE(pad_create(state, dsn_pad_list(state), 500000, 0, plane, kFabLayRound, nullptr, 1), nullptr);
    ASSERT_NE(pad_create(state, dsn_pad_list(state), 250000, 0, plane, 12, nullptr, 1), nullptr);
    RuleDb* db = dff_db_acquire();
    ASSERT_NE(db, nullptr);
    ListHead* areas = dff_plane_to_areas(state, plane, nullptr, nullptr, "", 0);
    ASSERT_NE(areas, nullptr);
    ASSERT_EQ(areas->count, 1);
    Item* area = itm_first(areas);
    ASSERT_EQ(area->kind & 0x3F, kItemPoly);
    EXPECT_EQ(area->u.poly.subtype, 2);
    EXPECT_EQ(area->layer, plane);
    ASSERT_NE(area->u.poly.voids, nullptr);
    EXPECT_EQ(area->u.poly.voids->count, 3);
    Box b{};
    itm_list_extents_strokes(&b, areas);
    EXPECT_NEAR(b.minx, -10003, 2);
    EXPECT_NEAR(b.maxx, 510003, 2);
    itm_list_free(areas);
    dff_db_release(db);
}

// The plane of a negative layer with drill holes, against shapely: the
// extents box less the layer's data grown by 3, plus the plated holes of the
// drill layer whose panel flag is the key (a hole in a clearance is an
// island of its own, one over a clearance fills it).
TEST_F(RuleDbLayers, PlaneAreasWithDrillHolesMatchShapely)
{
    KORVEL_NEED_PYTHON_MODULE("shapely", "python3-shapely");
    ini_write("Preferences", "Arc_Deviation", "0.0000005");
    LayerRec* plane = lyr_find(state->current_list, 5);
    plane->type = 2;
    ASSERT_GE(apt_table_set_from_params(state->apertures, 12, 1, 100000, 100000, 0.0, nullptr, nullptr), 0);
    ASSERT_NE(pad_create(state, dsn_pad_list(state), 0, 0, plane, kFabLayRound, nullptr, 1), nullptr);
    ASSERT_NE(pad_create(state, dsn_pad_list(state), 500000, 0, plane, kFabLayRound, nullptr, 1), nullptr);
    ASSERT_NE(pad_create(state, dsn_pad_list(state), 250000, 0, plane, 12, nullptr, 1), nullptr);
    // the top of the extents: a clearance touching them at one point only
    // (the big one touching both top and bottom would cut the plane in two)
    ASSERT_NE(pad_create(state, dsn_pad_list(state), 250000, 200000, plane, kFabLayRound, nullptr, 1), nullptr);
    // layer 6's drill data: tool 1 of 40,000; the design's holes in the big
    // clearance and in the copper, a panel-level hole over a small clearance
    LayerRec* drills = lyr_find(state->current_list, 6);
    ListHead tables{nullptr, nullptr, 0};
    NcToolTable* table = nc_tbl_add(state, &tables, 1, 1, "T");
    ASSERT_NE(table, nullptr);
    nc_list_unlink(&tables, table);
    nc_tool_set_size(nc_tool_find_or_add_ref(table, 1), 40000);
    lyr_put_tool_table(drills, table);
    ListHead* paths = lyr_nc_paths(drills);
    NcPath* own = nc_path_new(state, 2, 1, 0, 0, 0, 0, 0);
    nc_path_append(state, paths, own);
    nc_drill_add_hit(state, own, 250000, 0);
    nc_drill_add_hit(state, own, 150000, 0);
    NcPath* panel = nc_path_new(state, 2, 1, 0, 0, 0, 0, 1);
    nc_path_append(state, paths, panel);
    nc_drill_add_hit(state, panel, 500000, 0);

    const std::string box = "box(-10003, -50003, 520000, 210003).difference(unary_union([disc(0, 0, 10003), "
                            "disc(500000, 0, 10003), disc(250000, 0, 50003), disc(250000, 200000, 10003)]))";
    const struct {
        int key;
        std::size_t count;
        std::string ref;
    } cases[] = {
        {0, 2, box + ".union(disc(250000, 0, 20000)).union(disc(150000, 0, 20000))"},
        {1, 1, box + ".union(disc(500000, 0, 20000))"},
    };
    std::ostringstream input;
    for (const auto& c : cases) {
        RuleDb* db = dff_db_acquire();
        ASSERT_NE(db, nullptr);
        ListHead* areas = dff_plane_to_areas(state, plane, drills, drills, "", c.key);
        ASSERT_NE(areas, nullptr);
        EXPECT_EQ(std::size_t(areas->count), c.count) << c.key;
        input << "case key-" << c.key << ' ' << c.ref << '\n';
        for (Item* i = itm_first(areas); i; i = itm_next(i)) {
            EXPECT_EQ(i->u.poly.subtype, 2);
            fablay_ring(input, "S", i->u.poly.vertices);
            for (Item* v = i->u.poly.voids ? itm_first(i->u.poly.voids) : nullptr; v; v = itm_next(v))
                fablay_ring(input, "H", v->u.poly.vertices);
        }
        itm_list_free(areas);
        dff_db_release(db);
    }
    const std::string result = fablay_oracle(input.str());
    std::istringstream lines(result);
    for (const auto& c : cases) {
        std::string name;
        double ref_area = 0, area = 0, diff = 0, length = 0;
        ASSERT_TRUE(lines >> name >> ref_area >> area >> diff >> length) << result;
        EXPECT_EQ(name, "key-" + std::to_string(c.key));
        EXPECT_LE(diff, 6.0 * length) << name << " area " << area << " want " << ref_area;
    }
    nc_path_list_release(state, drills, paths);
    lyr_put_tool_table(drills, nullptr);
    nc_tbl_free(&table);
    ini_write("Preferences", "Arc_Deviation", "0.0005");
}


}  // namespace
