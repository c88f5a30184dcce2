// Mill drawings of older design files: lines, arcs and circles of a graphic
// section on a Mill layer are read as NC paths (routes joined end to end,
// circles with their lead lines resolved), into a footprint's NC data where
// one is given, renumbered through a merge's tool map; custom-aperture
// geometry stays drawn; a saved design keeps them as NC paths.
#include "design/design.h"
#include "design/footprint.h"
#include "design_fixture.h"
#include "design_test_util.h"
#include "frame_test_util.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>

namespace {

constexpr int kMillcvMill = 5; // the Mill layer of the fixture
constexpr int kMillcvTop = 1;
constexpr int kMillcvMill2 = 6;  // a second Mill layer

// "x,y" of a location, with the arc it starts ("[c cx,cy r d]") and its kind
// in front: "0(0,0) 2(1000,0)[c1000,500 r500 d0] 4(1000,1000)".
std::string millcv_locs(ListHead* locs)
{
    std::string out;
    for (auto* l = locs ? static_cast<NcLoc*>(locs->first) : nullptr; l; l = l->next) {
        out += " " + std::to_string(l->kind) + "(" + std::to_string(l->x) + "," + std::to_string(l->y) + ")";
        if (NcArcData* a = nc_arc_data(l))
            out += "[c" + std::to_string(a->cx) + "," + std::to_string(a->cy) + " r" +
                   std::to_string(a->radius) + " d" + std::to_string(a->direction) + "]";
    }
    return out;
}

// Every path of a list: "kind/t tool/sr n:" and its route, or a circle's
// centre, radius and side; paths separated by " | ".
std::string millcv_paths(ListHead* paths)
{
    std::string out;
    for (auto* p = paths ? static_cast<NcPath*>(paths->first) : nullptr; p; p = p->next) {
        if (!out.empty())
            out += " | ";
        out += std::to_string(p->kind) + "/t" + std::to_string(p->tool) + "/sr" + std::to_string(p->sr) + ":";
        if (p->kind == 1) {
            out += millcv_locs(nc_mill_drawn_locs(p));
        } else if (p->kind == 7) {
            DbPoint c{};
            std::int32_t r = 0;
            int outside = 0, direction = 0;
            nc_path_circle(p, &c, &r);
            nc_path_circle_flags(p, &outside, &direction);
            out += " (" + std::to_string(c.x) + "," + std::to_string(c.y) + ") r" + std::to_string(r) +
                   (outside ? " outside" : " inside");
        }
    }
    return out;
}

class DesignMillConvert : public design_test::StartedDesign {
protected:
    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        undo_set_recording(0);
        layers = state->current_list ? state->current_list : state->lists[0];
        lyr_put_type(lyr_find(layers, 0), 4);
        lyr_put_type(lyr_find(layers, kMillcvTop), 0);
        lyr_put_type(lyr_find(layers, kMillcvMill), 10);
        lyr_put_type(lyr_find(layers, kMillcvMill2), 10);
        app_sr_add_offset(state, 2, 0, 0);
        dsn_item_reader_reset(state);
        dsn_item_writer_reset();
    }
    void TearDown() override
    {
        clear();
        dsn_free_load_maps(state);
        design_test::StartedDesign::TearDown();
    }
    LayerRec* layer(int n) { return lyr_find_existing(layers, n); }
    ListHead* paths(int n) { return lyr_nc_paths(layer(n)); }
    // the section's records read with the attributes "LAYER 5", "WIDTH 0",
    // "APERID -3" in front (tool 3); the reader's result, the items in `items`
    int read(const std::string& records, int mode = 0, int aperture_geometry = 0, ListHead* nc_data = nullptr)
    {
        const std::string text = "LAYER 5\nWIDTH 0\nAPERID -3\nFILL 128\n" + records + "*END_GRAPHIC\n";
        std::FILE* f = design_test::stream_of(text);
        const int r = dsn_read_graphic_section(state, &items, nullptr, f, mode, aperture_geometry, nc_data);
        std::fclose(f);
        return r;
    }
    // the items and every layer's NC paths gone, the reader as at a load's start
    void clear()
    {
        itm_list_delete_all(state, &items, 1);
        items = ListHead{};
        for (LayerRec* l = lyr_first(layers); l; l = l->next)
            nc_path_delete_all(state, l, lyr_nc_paths(l));
        dsn_item_reader_reset(state);
    }
    ListHead* layers = nullptr;
    ListHead items{};
};

// Routes: a record continues the last converted route where it ends (an arc
// joined at its end runs the other way), a one-arc route is turned round for
// a record starting at its start, and the route ends with the end mark and
// the last record's step-and-repeat number.
TEST_F(DesignMillConvert, LinesAndArcsJoinIntoRoutes)
{
    struct Case {
        const char* name;
        const char* records;
        const char* paths;  // on the first Mill layer
        int items;          // left as drawn items
        const char* mill2 = "";  // on the second
    };
    const Case cases[] = {
        {"two joined lines", "LINE 2 0 0 1000 0 0\nLINE 3 1000 0 1000 1000 0 1000 2\n",
         "1/t3/sr2: 0(0,0) 0(1000,0) 0(1000,1000) 4(0,1000)", 0},
        {"lines apart", "LINE 2 0 0 1000 0 0\nLINE 2 0 500 1000 500 0\n",
         "1/t3/sr0: 0(0,0) 4(1000,0) | 1/t3/sr0: 0(0,500) 4(1000,500)", 0},
        {"another tool at the joint", "LINE 2 0 0 1000 0 0\nAPERID -4\nLINE 2 1000 0 2000 0 0\n",
         "1/t3/sr0: 0(0,0) 4(1000,0) | 1/t4/sr0: 0(1000,0) 4(2000,0)", 0},
        {"another Mill layer at the joint", "LINE 2 0 0 1000 0 0\nLAYER 6\nLINE 2 1000 0 2000 0 0\n",
         "1/t3/sr0: 0(0,0) 4(1000,0)", 0, "1/t3/sr0: 0(1000,0) 4(2000,0)"},
        {"arc from the line's end", "LINE 2 0 0 1000 0 0\nARC 1000 500 1000 0 1000 1000 500 0\n",
         "1/t3/sr0: 0(0,0) 2(1000,0)[c1000,500 r500 d0] 4(1000,1000)", 0},
        {"arc joined at its end", "LINE 2 0 0 1000 1000 0\nARC 1000 500 1000 0 1000 1000 500 0\n",
         "1/t3/sr0: 0(0,0) 2(1000,1000)[c1000,500 r500 d1] 4(1000,0)", 0},
        {"line, arc, line",
         "LINE 2 0 0 1000 0 0\nARC 1000 500 1000 0 1000 1000 500 0\nLINE 2 1000 1000 0 1000 0\n",
         "1/t3/sr0: 0(0,0) 2(1000,0)[c1000,500 r500 d0] 0(1000,1000) 4(0,1000)", 0},
        {"single arc, line from its start", "ARC 0 0 1000 0 0 1000 1000 0\nLINE 2 1000 0 2000 0 0\n",
         "1/t3/sr0: 2(0,1000)[c0,0 r1000 d1] 0(1000,0) 4(2000,0)", 0},
        {"single arc, line from its end", "ARC 0 0 1000 0 0 1000 1000 0\nLINE 2 0 1000 0 2000 0\n",
         "1/t3/sr0: 2(1000,0)[c0,0 r1000 d0] 0(0,1000) 4(0,2000)", 0},
        {"single arc, arc from its start", "ARC 0 0 1000 0 0 1000 1000 0\nARC 2000 0 1000 0 3000 0 1000 0\n",
         "1/t3/sr0: 2(0,1000)[c0,0 r1000 d1] 2(1000,0)[c2000,0 r1000 d0] 4(3000,0)", 0},
        {"a drawn line between",
         "LINE 2 0 0 1000 0 0\nLAYER 1\nLINE 2 1000 0 5000 0 0\nLAYER 5\n"
         "LINE 2 1000 0 1000 1000 0\n",
         "1/t3/sr0: 0(0,0) 0(1000,0) 4(1000,1000)", 1},
        {"teardrop lines stay drawn", "LINETDROP 2 0 0 1000 0 0\n", "", 1},
        {"a polygon's fill lines stay with it",
         "POLYGON 4 0 0 1000 0 1000 1000 0 1000 0\nPOLYTYPE 1\nPOLYFILLS\nLINE 2 0 500 1000 500 0\nENDPOLYFILLS\n", "",
         1},
        {"a one-point line makes nothing", "LINE 1 0 0 0\n", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(read(c.records), 1);
        EXPECT_EQ(millcv_paths(paths(kMillcvMill)), c.paths);
        EXPECT_EQ(millcv_paths(paths(kMillcvMill2)), c.mill2);
        EXPECT_EQ(items.count, c.items);
        EXPECT_EQ(paths(kMillcvTop)->first, nullptr);
        clear();
    }
}

// Circles become mill circles cutting inside; a mill path of the same tool
// ending within 1 mil of the rim is a lead line, deleted, and one that comes
// from outside makes the circle cut outside.
TEST_F(DesignMillConvert, CirclesTakeTheirSideFromLeadLines)
{
    struct Case {
        const char* name;
        const char* records;
        const char* paths;
    };
    const Case cases[] = {
        {"no lead", "CIRC 0 0 100000 2\n", "7/t3/sr2: (0,0) r100000 inside"},
        {"lead from outside", "LINE 2 -300000 0 -100000 0 0\nCIRC 0 0 100000 0\n",
         "7/t3/sr0: (0,0) r100000 outside"},
        {"lead from outside after the circle", "CIRC 0 0 100000 0\nLINE 2 100000 0 300000 0 0\n",
         "7/t3/sr0: (0,0) r100000 outside"},
        {"lead from inside", "CIRC 0 0 100000 0\nLINE 2 0 0 0 100000 0\n", "7/t3/sr0: (0,0) r100000 inside"},
        {"lead ending 1 mil off the rim", "CIRC 0 0 100000 0\nLINE 2 -300000 0 -112700 0 0\n",
         "7/t3/sr0: (0,0) r100000 outside"},
        {"line ending beyond 1 mil", "CIRC 0 0 100000 0\nLINE 2 -300000 0 -112701 0 0\n",
         "7/t3/sr0: (0,0) r100000 inside | 1/t3/sr0: 0(-300000,0) 4(-112701,0)"},
        {"a circle ends the route", "LINE 2 0 0 1000 0 0\nCIRC 500000 0 1000 0\nLINE 2 1000 0 2000 0 0\n",
         "1/t3/sr0: 0(0,0) 4(1000,0) | 7/t3/sr0: (500000,0) r1000 inside | 1/t3/sr0: 0(1000,0) 4(2000,0)"},
        {"line of another tool", "CIRC 0 0 100000 0\nAPERID -4\nLINE 2 -300000 0 -100000 0 0\n",
         "7/t3/sr0: (0,0) r100000 inside | 1/t4/sr0: 0(-300000,0) 4(-100000,0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(read(c.records), 1);
        EXPECT_EQ(millcv_paths(paths(kMillcvMill)), c.paths);
        EXPECT_EQ(items.count, 0);
        clear();
    }
}

// Inside a footprint a line goes to the footprint's NC data for its layer;
// arcs and circles still go to the layer itself.
TEST_F(DesignMillConvert, FootprintLinesGoToItsNcData)
{
    ListHead nc_data{};
    ASSERT_EQ(read("LINE 2 0 0 1000 0 0\nLINE 2 1000 0 1000 1000 0\nCIRC 0 0 100000 0\n"
                   "ARC 0 0 1000 0 0 1000 1000 0\n",
                   1, 0, &nc_data),
              1);
    auto* entry = static_cast<NcSymbolNcEntry*>(nc_data.first);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->layer, layer(kMillcvMill));
    EXPECT_EQ(entry->next, nullptr);
    EXPECT_EQ(millcv_paths(entry->paths), "1/t3/sr0: 0(0,0) 0(1000,0) 4(1000,1000)");
    EXPECT_EQ(millcv_paths(paths(kMillcvMill)),
              "7/t3/sr0: (0,0) r100000 inside | 1/t3/sr0: 2(1000,0)[c0,0 r1000 d0] 4(0,1000)");
    EXPECT_EQ(items.count, 0);
    nc_sym_entries_free(state, &nc_data);
}

// Custom-aperture geometry is never converted: the circle is drawn with
// width 0 on the first layer of the list, and so is the line.
TEST_F(DesignMillConvert, CustomApertureGeometryStaysDrawn)
{
    ASSERT_EQ(read("WIDTH 500\nCIRC 0 0 100000 0\nLINE 2 0 0 1000 0 0\n", 1, 1), 1);
    EXPECT_EQ(paths(kMillcvMill)->first, nullptr);
    ASSERT_EQ(items.count, 2);
    Item* circle = itm_first(&items);
    EXPECT_EQ(itm_kind(circle), 4);
    EXPECT_EQ(itm_width(circle), 0);
    EXPECT_EQ(itm_layer(circle), lyr_first(layers));
    EXPECT_EQ(itm_layer(itm_next(circle)), lyr_first(layers));
}

// A design with mill drawings saves them as NC paths, not as graphics, and
// opens again with the same routes (the route's start now a plunge).
TEST_F(DesignMillConvert, SavedDesignKeepsTheRoutesAsNcPaths)
{
    const std::string text =
        "*STATUSB\nMODE Cam\nDATABASE mill.pcb\nVERSION 7.0\nDBVERSION 6.499900\n*END_STATUS\n\n"
        "*SETTINGS\nMODE Cam\n*END_SETTINGS\n\n"
        "*LAYERSWID4\n0 Top 0  2  2 0 0 0 0\n1 Mill 10  5  5 0 0 0 0\n*END_LAYERS\n\n"
        "*GRAPHIC\nLAYER 1\nWIDTH 0\nAPERID -2\nFILL 128\nGR_ID 0\n"
        "LINE 2 0 0 1000000 0 0\nARC 1000000 500000 1000000 0 1000000 1000000 500000 0\n"
        "CIRC 3000000 0 500000 0\nLAYER 0\nLINE 2 0 0 5000 5000 0\n*END_GRAPHIC\n\n";
    app_job_reset(state);
    std::FILE* f = design_test::stream_of(text);
    ASSERT_EQ(dsn_read(state, 0, f), 1);
    std::fclose(f);
    layers = state->current_list;
    const std::string route = "1/t2/sr0: 0(0,0) 2(1000000,0)[c1000000,500000 r500000 d0] 4(1000000,1000000)";
    const std::string circle = "7/t2/sr0: (3000000,0) r500000 inside";
    EXPECT_EQ(millcv_paths(paths(1)), route + " | " + circle);
    EXPECT_EQ(dsn_item_list(state)->count, 1);

    const std::string saved =
        design_test::written_by([&](std::FILE* g) { EXPECT_EQ(dsn_write(state, g, "mill.pcb"), 0); });
    EXPECT_NE(saved.find("*NC_PATHS\n"), std::string::npos);
    // the graphics hold the drawn line alone
    const std::size_t from = saved.find("*GRAPHIC\n");
    ASSERT_NE(from, std::string::npos);
    const std::string graphic = saved.substr(from, saved.find("*END_GRAPHIC", from) - from);
    EXPECT_NE(graphic.find("LINE 2 0 0 5000 5000 0\n"), std::string::npos);
    for (const char* gone : {"1000000", "ARC", "CIRC"})
        EXPECT_EQ(graphic.find(gone), std::string::npos) << gone;

    app_job_reset(state);
    std::FILE* g = design_test::stream_of(saved);
    ASSERT_EQ(dsn_read(state, 0, g), 1);
    std::fclose(g);
    layers = state->current_list;
    EXPECT_EQ(lyr_type(layer(1)), 21);
    EXPECT_EQ(millcv_paths(paths(1)),
              "1/t2/sr0: 5(0,0) 2(1000000,0)[c1000000,500000 r500000 d0] 4(1000000,1000000) | " + circle);
    EXPECT_EQ(dsn_item_list(state)->count, 1);
}

// Merged into a footprint, a mill drawing's tool is renumbered into the
// table of the layer its layer is mapped onto.
TEST_F(DesignMillConvert, MergedToolsFollowTheToolMap)
{
    ListHead* tables = nc_tbl_list(state);
    NcToolTable* table = nc_tbl_add(state, tables, 1, 2, "Design Mills");
    ASSERT_NE(table, nullptr);
    NcTool* own = nc_tool_find_or_add(table, 508000, 2);
    ASSERT_NE(own, nullptr);
    ASSERT_EQ(own->reference, 1);
    lyr_assign_tool_table(state, layer(kMillcvMill), table);

    frame_test::TempDir dir;
    const std::string path = dir.file("mills.pcb");
    frame_test::write_file(
        path, "*STATUSB\nMODE Cam\nDATABASE mills.pcb\nVERSION 7.0\nDBVERSION 6.499900\n*END_STATUS\n\n"
              "*SETTINGS\nMODE Cam\n*END_SETTINGS\n\n"
              "*NC_TOOL_TBLS\nNC_TOOL_TBL 1 2 0 Mill Tools\n"
              "NC_TOOL 1 1 2 254000 21166666 211666666 0 60000 2000 0 1 1 1 1 254000 \n"
              "END_NC_TOOL_TBL\n*END_NC_TOOL_TBLS\n"
              "*LAYERSWID4\n0 Top 0  2  2 0 0 0 0\n5 Mill 10  5  5 0 0 1 0\n*END_LAYERS\n\n"
              "*GRAPHIC\nLAYER 5\nWIDTH 0\nAPERID -1\nFILL 128\nGR_ID 0\n"
              "LINE 2 0 0 1000000 0 0\nCIRC 0 0 500000 0\n*END_GRAPHIC\n\n");
    ASSERT_EQ(mc_external_map_layer_start(state, path.c_str()), 0);
    ASSERT_EQ(mc_external_map_layer2layer(state, kMillcvMill, kMillcvMill), 0);
    LibList* library = dsn_footprint_list(state, 0);
    ASSERT_NE(library, nullptr);
    FootprintDef* fp = lib_fp_create(library, "MILLS");
    std::FILE* f = std::fopen(path.c_str(), "r");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(dsn_merge(state, "MILLS", f, fp), 0);
    std::fclose(f);

    NcTool* added = nc_tool_find_by_size(table, 254000, 2);
    ASSERT_NE(added, nullptr);
    ASSERT_EQ(added->reference, 2);
    auto* entry = static_cast<NcSymbolNcEntry*>(fp->nc_data->first);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->layer, layer(kMillcvMill));
    EXPECT_EQ(millcv_paths(entry->paths), "1/t2/sr0: 0(0,0) 4(1000000,0)");
    EXPECT_EQ(millcv_paths(paths(kMillcvMill)), "7/t2/sr0: (0,0) r500000 inside");
    EXPECT_EQ(fp->graphics->first, nullptr);
}

}  // namespace
