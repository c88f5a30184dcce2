// Line, pad and arc features made into design data: on the row's layer for
// their polarity, with their symbols' apertures, once per placement; a
// zero-length line as a pad, a closed arc as a circle, pad orientations,
// drill layers' hits and the hits that have no tool.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "model/records.h"
#include "nc/nc.h"
#include "odb/odb_features.h"
#include "odb/odb_layermap.h"
#include "odb/odb_step.h"
#include "odb/odb_symcache.h"
#include "odb/odb_tools.h"
#include "design_fixture.h"
#include "frame_test_util.h"
#include "odb_test_util.h"

namespace {

constexpr std::int32_t kOdbImpInch = 12700000;

class OdbFeatImport : public design_test::StartedDesign {
protected:
    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        map.bind(state);
        row.name.assign("top");
        row.type = kOdbSignal;
        ASSERT_EQ(1, map.make_layer(&row));
        map.begin(row.mapping);
        cache = new OdbSymbolCache(state, state->apertures, nullptr);
    }
    void TearDown() override
    {
        delete cache;
        design_test::StartedDesign::TearDown();
    }
    // one step, or a panel of images of it: its placements
    OdbStep* place(int images, int angle = 0)
    {
        OdbStep* pcb = new OdbStep("pcb");
        steps.Add(pcb);
        const char* chosen = "";
        if (images > 0) {
            OdbStep* panel = new OdbStep("panel");
            steps.Add(panel);
            auto* r = new OdbStepRepeat;
            r->name.assign("pcb");
            r->x = 1;
            r->dx = 2;
            r->nx = images;
            r->ny = 1;
            r->angle = angle;
            panel->header.repeats.Add(r);
            chosen = "panel";
        }
        EXPECT_EQ(1, odb_place_steps(&steps, chosen, 0, odb_place_targets(state), &log));
        return pcb;
    }
    int import(const char* text, OdbStep* step, OdbToolsFile* tools = nullptr)
    {
        odb_test::read_lines(&features, text, &log);
        OdbImportTarget target;
        target.app = state;
        target.map = &map;
        target.entry = row.mapping;
        target.symbols = cache;
        target.placements = &step->placements;
        target.drill_tools = tools;
        target.log = &log;
        return features.ImportAll(target);
    }
    std::vector<Item*> items()
    {
        std::vector<Item*> out;
        for (Item* i = itm_first(dsn_item_list(state)); i; i = itm_next(i))
            out.push_back(i);
        return out;
    }
    std::vector<PadNode*> pads()
    {
        std::vector<PadNode*> out;
        for (PadNode* p = pad_first(dsn_pad_list(state)); p; p = pad_next(p))
            out.push_back(p);
        return out;
    }
    OdbLayerMapList map;
    OdbMatrixLayer row;
    OdbSymbolCache* cache = nullptr;
    OdbRecordList steps;
    OdbFeaturesFile features;
    OdbErrorLog log;
};

// a polygon item (outline and voids) as WKT in inches, moved back by dx
std::string odb_imp_ring(ListHead* vertices, std::int32_t dx)
{
    std::string out = "(";
    for (VertexNode* v = vtx_first(vertices); v; v = vtx_next(v)) {
        char xy[64];
        std::snprintf(xy, sizeof xy, "%s%.7f %.7f", v == vtx_first(vertices) ? "" : ",",
                      (vtx_location(v).x - dx) / double(kOdbImpInch), vtx_location(v).y / double(kOdbImpInch));
        out += xy;
    }
    return out + ")";
}

std::string odb_imp_wkt(Item* polygon, std::int32_t dx)
{
    std::string wkt = "POLYGON(" + odb_imp_ring(itm_vertices(polygon), dx);
    for (Item* v = itm_first(itm_poly_voids(polygon)); v; v = itm_next(v))
        wkt += "," + odb_imp_ring(itm_vertices(v), dx);
    return wkt + ")";
}

// Each line "name|expected shapely expression|WKT;WKT...": the expected
// area and the area of the union of the imported polygons, by shapely.
std::vector<std::pair<double, double>> odb_imp_areas(const std::vector<std::string>& lines, const std::string& base)
{
    std::string text;
    for (const std::string& l : lines)
        text += l + "\n";
    frame_test::write_file(base + ".txt", text);
    frame_test::write_file(base + ".py",
                           "import sys\n"
                           "from shapely import wkt\n"
                           "from shapely.geometry import Point, box\n"
                           "from shapely.ops import unary_union\n"
                           "for line in open(sys.argv[1]):\n"
                           "    name, expected, shapes = line.rstrip('\\n').split('|')\n"
                           "    made = unary_union([wkt.loads(w).buffer(0) for w in shapes.split(';') if w])\n"
                           "    print(eval(expected).area, made.area)\n");
    const std::string command = std::string(KORVEL_PYTHON) + " '" + base + ".py' '" + base + ".txt'";
    std::vector<std::pair<double, double>> out;
    if (std::FILE* p = popen(command.c_str(), "r")) {
        double expected = 0, made = 0;
        while (std::fscanf(p, "%lf %lf", &expected, &made) == 2)
            out.emplace_back(expected, made);
        pclose(p);
    }
    return out;
}

}  // namespace

TEST_F(OdbFeatImport, SurfacesBecomePolygonsOfTheContoursArea)
{
    struct Case {
        const char* name;
        const char* text;
        const char* expected;  // shapely, inches
        int polygons;          // per placement
        int voids;             // of each polygon
    };
    const Case cases[] = {
        // a full-circle arc: two half arcs
        {"disc", "S P 0\nOB 0 0 I\nOC 0 0 0.5 0 N\nOE\nSE\n", "Point(0.5, 0).buffer(0.5, 512)", 1, 0},
        {"two islands with holes",
         "S P 0\nOB 0 0 I\nOS 0 1\nOS 1 1\nOS 1 0\nOS 0 0\nOE\nOB 0.25 0.25 H\nOS 0.75 0.25\nOS 0.75 0.75\n"
         "OS 0.25 0.75\nOS 0.25 0.25\nOE\nOB 2 0 I\nOS 2 1\nOS 3 1\nOS 3 0\nOS 2 0\nOE\n"
         "OB 2.75 0.5 H\nOC 2.75 0.5 2.5 0.5 Y\nOE\nSE\n",
         "box(0, 0, 1, 1).difference(box(0.25, 0.25, 0.75, 0.75)).union("
         "box(2, 0, 3, 1).difference(Point(2.5, 0.5).buffer(0.25, 512)))",
         2, 1},
        // a hole before any island is left out
        {"hole first", "S P 0\nOB 5 5 H\nOS 5 6\nOS 6 6\nOS 5 5\nOE\nOB 0 0 I\nOS 0 1\nOS 1 1\nOS 1 0\nOS 0 0\nOE\nSE\n",
         "box(0, 0, 1, 1)", 1, 0},
        // an island with an arc side: a half disc on a square
        {"arc side", "S P 0\nOB 0 0 I\nOS 0 1\nOS 1 1\nOS 1 0\nOC 0 0 0.5 0 Y\nOE\nSE\n",
         "box(0, 0, 1, 1).union(Point(0.5, 0).buffer(0.5, 512))", 1, 0},
    };
    OdbStep* pcb = place(2);
    ASSERT_EQ(2, pcb->placements.count());
    std::vector<std::string> lines;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        features.Clear();
        ASSERT_EQ(1, import(c.text, pcb));
        auto* surface = static_cast<OdbSurfaceFeature*>(features.FeatureAt(0));
        ASSERT_NE(nullptr, surface);
        // every placement gets the polygons, the first one's kept apart
        EXPECT_EQ(2 * c.polygons, surface->CreatedCount());
        std::string first_image;
        int count = 0;
        for (Item* i = surface->FirstItem(); i; i = i == surface->LastItem() ? nullptr : itm_next(i)) {
            EXPECT_EQ(kItemPoly, itm_kind(i));
            EXPECT_TRUE(itm_on_layer(i, row.design_layer));
            int voids = 0;
            for (Item* v = itm_first(itm_poly_voids(i)); v; v = itm_next(v))
                ++voids;
            EXPECT_EQ(c.voids, voids);
            // the images lie 1 inch and 3 inches along x: the first moved back
            if (count++ < c.polygons)
                first_image += (first_image.empty() ? "" : ";") + odb_imp_wkt(i, kOdbImpInch);
        }
        lines.push_back(std::string(c.name) + "|" + c.expected + "|" + first_image);
    }
    frame_test::TempDir dir;
    const std::vector<std::pair<double, double>> areas = odb_imp_areas(lines, dir.file("areas"));
    ASSERT_EQ(std::size(cases), areas.size());
    for (size_t i = 0; i < areas.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_NEAR(areas[i].first, areas[i].second, areas[i].first * 0.002);
    }
}

TEST_F(OdbFeatImport, SurfaceEdgeCases)
{
    OdbStep* pcb = place(0);
    // the file ends after OE: reported once, the contour kept and imported
    EXPECT_EQ(1, import("S P 0\nOB 0 0 I\nOS 0 1\nOS 1 1\nOS 1 0\nOS 0 0\nOE\n", pcb));
    EXPECT_EQ(1, log.error_count());
    EXPECT_EQ(1, static_cast<OdbSurfaceFeature*>(features.FeatureAt(0))->CreatedCount());
    // no island: nothing made
    features.Clear();
    EXPECT_EQ(1, import("S P 0\nOB 0 0 H\nOS 0 1\nOS 1 1\nOS 0 0\nOE\nSE\n", pcb));
    EXPECT_EQ(0, static_cast<OdbSurfaceFeature*>(features.FeatureAt(0))->CreatedCount());
    // D25 holds a round aperture: the surface is filled with its flashes
    const int r10 = cache->dcode_for("r10", 0, 0, 0);
    ASSERT_GE(r10, 0);
    const int dcode = apt_dcode_of_index(r10);
    features.Clear();
    const std::string filled = "S P " + std::to_string(dcode) + "\nOB 0 0 I\nOS 0 0.1\nOS 0.1 0.1\nOS 0.1 0\nOS 0 0\nOE\nSE\n";
    EXPECT_EQ(1, import(filled.c_str(), pcb));
    Item* polygon = features.FeatureAt(0)->FirstItem();
    ASSERT_NE(nullptr, polygon);
    EXPECT_EQ(1, itm_poly_subtype(polygon));
    ListHead* flashes = itm_poly_fill_pads(polygon);
    ListHead* strokes = itm_poly_fill_lines(polygon);
    EXPECT_TRUE((flashes && pad_first(flashes)) || (strokes && itm_first(strokes)));
    // the flashes' rows one aperture apart, none left out
    std::vector<std::int32_t> rows;
    for (PadNode* pad = flashes ? pad_first(flashes) : nullptr; pad; pad = pad_next(pad))
        if (std::find(rows.begin(), rows.end(), pad_location(pad).y) == rows.end())
            rows.push_back(pad_location(pad).y);
    std::sort(rows.begin(), rows.end());
    ASSERT_GE(rows.size(), 2u);
    const std::int32_t pitch = apt_size_x(apt_table_get(state->apertures, r10));
    for (size_t i = 1; i < rows.size(); ++i)
        EXPECT_EQ(pitch, rows[i] - rows[i - 1]) << i;
    // a clear surface lands on the clear member of the row's composite
    features.Clear();
    EXPECT_EQ(1, import("S N 0\nOB 0 0 I\nOS 0 1\nOS 1 1\nOS 0 0\nOE\nSE\n", pcb));
    Item* clear = features.FeatureAt(0)->FirstItem();
    ASSERT_NE(nullptr, clear);
    EXPECT_FALSE(itm_on_layer(clear, row.design_layer));
    EXPECT_EQ(kOdbClear, row.mapping->current_polarity);
}

TEST_F(OdbFeatImport, LinesArcsAndZeroLengthLines)
{
    OdbStep* pcb = place(0);
    EXPECT_EQ(1, import("$0 r10\nL 0 0 1 0 0 P 0\nL 1 1 1 1 0 P 0\nA 1 0 1 0 0 0 0 P 0 N\nA 0 1 1 0 0 0 0 P 0 Y\n",
                        pcb));
    const std::vector<Item*> made = items();
    ASSERT_EQ(3u, made.size());
    // the line: both ends, the round aperture, on the row's layer
    ASSERT_EQ(kItemLine, itm_kind(made[0]));
    ListHead* v = itm_vertices(made[0]);
    EXPECT_EQ(0, vtx_location(vtx_first(v)).x);
    EXPECT_EQ(kOdbImpInch, vtx_location(vtx_last(v)).x);
    EXPECT_TRUE(itm_on_layer(made[0], row.design_layer));
    const int round = itm_aperture(made[0]);
    ASSERT_GE(round, 0);
    EXPECT_EQ(kAptRound, apt_type(apt_table_get(state->apertures, round)));
    EXPECT_EQ(-1, itm_width(made[0]));
    // the zero-length line is a pad
    const std::vector<PadNode*> flashed = pads();
    ASSERT_EQ(1u, flashed.size());
    EXPECT_EQ(kOdbImpInch, pad_location(flashed[0]).x);
    EXPECT_EQ(kOdbImpInch, pad_location(flashed[0]).y);
    auto* zero = static_cast<OdbLineFeature*>(features.FeatureAt(1));
    EXPECT_EQ(1, zero->made_pad);
    EXPECT_EQ(nullptr, zero->FirstItem());
    // start = end: a full circle of radius 1 inch
    DbPoint centre{}, start{}, end{};
    std::int32_t r = 0;
    itm_arc_get(made[1], &centre, &r, &start, &end);
    EXPECT_EQ(kOdbImpInch, r);
    EXPECT_EQ(start.x, end.x);
    EXPECT_EQ(start.y, end.y);
    // clockwise from (0, 1) to (1, 0): counter-clockwise from (1, 0) to (0, 1)
    itm_arc_get(made[2], &centre, &r, &start, &end);
    EXPECT_EQ(kOdbImpInch, start.x);
    EXPECT_EQ(0, start.y);
    EXPECT_EQ(0, end.x);
    EXPECT_EQ(kOdbImpInch, end.y);
    EXPECT_EQ(made[2], features.FeatureAt(3)->FirstItem());
}

TEST_F(OdbFeatImport, PadOrientationsAndClearPolarity)
{
    OdbStep* pcb = place(0);
    EXPECT_EQ(1, import("$0 rect20x40\nP 1 1 0 P 0 3\nP 2 1 0 P 0 0\nP 3 1 0 N 0 5\n", pcb));
    const std::vector<PadNode*> flashed = pads();
    ASSERT_EQ(3u, flashed.size());
    Aperture* turned = apt_table_get(state->apertures, pad_dcode(state, flashed[0]));
    Aperture* plain = apt_table_get(state->apertures, pad_dcode(state, flashed[1]));
    ASSERT_NE(nullptr, turned);
    ASSERT_NE(nullptr, plain);
    EXPECT_NE(pad_dcode(state, flashed[0]), pad_dcode(state, flashed[1]));
    EXPECT_DOUBLE_EQ(90.0, apt_rotation(turned));
    EXPECT_DOUBLE_EQ(0.0, apt_rotation(plain));
    EXPECT_EQ(1, static_cast<OdbPadFeature*>(features.FeatureAt(0))->created_pads.count());
    // a negative pad goes to a clear member of the row's composite
    EXPECT_EQ(row.design_layer, pad_layer(flashed[1]));
    EXPECT_NE(row.design_layer, pad_layer(flashed[2]));
    EXPECT_GE(row.mapping->composite, 0);
    EXPECT_EQ(kOdbClear, row.mapping->current_polarity);
}

TEST_F(OdbFeatImport, EveryPlacementGetsItsCopy)
{
    OdbStep* pcb = place(2);
    ASSERT_EQ(2, pcb->placements.count());
    EXPECT_EQ(1, import("$0 r10\nL 0 0 1 0 0 P 0\nP 0.5 0.5 0 P 0 0\n", pcb));
    const std::vector<Item*> made = items();
    ASSERT_EQ(2u, made.size());
    EXPECT_EQ(kOdbImpInch, vtx_location(vtx_first(itm_vertices(made[0]))).x);
    EXPECT_EQ(3 * kOdbImpInch, vtx_location(vtx_first(itm_vertices(made[1]))).x);
    const std::vector<PadNode*> flashed = pads();
    ASSERT_EQ(2u, flashed.size());
    EXPECT_EQ(kOdbImpInch + kOdbImpInch / 2, pad_location(flashed[0]).x);
    EXPECT_EQ(3 * kOdbImpInch + kOdbImpInch / 2, pad_location(flashed[1]).x);
    EXPECT_EQ(2, static_cast<OdbPadFeature*>(features.FeatureAt(1))->created_pads.count());
}

TEST_F(OdbFeatImport, TurnedPlacementsTurnTheAperture)
{
    OdbStep* pcb = place(1, 90);
    ASSERT_EQ(270, pcb->first_placement()->rotation);
    EXPECT_EQ(1, import("$0 rect20x40\nP 0 0 0 P 0 0\n", pcb));
    const std::vector<PadNode*> flashed = pads();
    ASSERT_EQ(1u, flashed.size());
    EXPECT_DOUBLE_EQ(270.0, apt_rotation(apt_table_get(state->apertures, pad_dcode(state, flashed[0]))));
    EXPECT_EQ(kOdbImpInch, pad_location(flashed[0]).x);  // the image's position
}

TEST_F(OdbFeatImport, DrillPadsBecomeHitsAndMissingToolsAreLogged)
{
    OdbStep* pcb = place(0);
    // a tool of the r10 aperture's size, with its drill path on an NC layer
    const int r10 = cache->dcode_for("r10", 0, 0, 0);
    ASSERT_GE(r10, 0);
    const std::int32_t size = apt_size_x(apt_table_get(state->apertures, r10));
    ListHead tables{};
    NcToolTable* table = nc_tbl_add(nullptr, &tables, 1, 3, "DrillTable_1");
    ASSERT_NE(nullptr, table);
    ListHead paths{};
    LayerRec drill{};
    drill.tool_table = table;
    drill.nc_paths = &paths;
    OdbToolsFile tools;
    auto* tool = new OdbTool;
    tool->drill_size = double(size) / 12700.0;  // mils
    tools.tools.Add(tool);
    ASSERT_EQ(1, odb_tools_to_design(&tools, nullptr, &drill, 0));
    ASSERT_NE(nullptr, tool->path);

    EXPECT_EQ(0, import("$0 r10\n$1 r20\nP 1 2 0 P 0 0\nP 3 4 1 P 0 0\n", pcb, &tools));
    EXPECT_TRUE(pads().empty());
    ListHead* hits = nc_path_locs(tool->path);
    ASSERT_NE(nullptr, hits);
    EXPECT_EQ(1, hits->count);
    EXPECT_EQ(1, log.error_count());
    nc_path_list_release(nullptr, &drill, &paths);
    nc_tbl_free(&table);
}
