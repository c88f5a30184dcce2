// Design merge: another design read into one footprint and flattened. Pins
// and vias become pads on the layers the map (or the layer numbers) give,
// bottom-side components on the mirror partners; apertures and padstacks
// join the design's tables; layers mapped to none stay empty; mill tabs and
// tools are renumbered into the design's; foreign files are refused.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "design/design.h"
#include "design/footprint.h"
#include "frame/file_cmds.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "plat/testdriver.h"

#include "design_fixture.h"
#include "frame_test_util.h"

namespace {

const char* const kMergeHead =
    "*STATUSB\nMODE Cam\nDATABASE other.pcb\nVERSION 7.0\nDBVERSION 6.499900\n"
    "DB_EXT -12700000 -12700000 12700000 12700000\n*END_STATUS\n\n"
    "*SETTINGS\nMODE Cam\n*END_SETTINGS\n\n";

// Layers 0 Top, 1 Inner, 2 Bottom, 3 Spare, 4 NC drill; Top and Bottom are
// mirror partners. D10 round 254000, D11 round 406400, D12 square 1600000.
// Padstack 0 flashes D10, D11, D12 on layers 0, 1, 2. The part has a
// padstack pin at its anchor and a surface pin (D12) at (500000, 0), and
// the component a line on Top; one line on the spare layer; one via of
// padstack 0; one mill tab; a drill path of tool 1 on the NC layer.
std::string merge_file_text(int flip)
{
    std::string s = kMergeHead;
    s += "*NC_TOOL_TBLS\nNC_TOOL_TBL 1 3 0 Drill Tools\n"
         "NC_TOOL 1 1 3 254000 21166666 211666666 0 60000 2000 0 1 1 1 1 254000 \n"
         "END_NC_TOOL_TBL\n*END_NC_TOOL_TBLS\n"
         "*LAYERSWID4\n0 Top 0  2  2 0 0 0 0\n1 Inner 1  3  3 0 0 0 0\n2 Bottom 3  4  4 0 0 0 0\n"
         "3 Spare 4  5  5 0 0 0 0\n4 NCDrill 21 13 13 0 0 1 0\n*END_LAYERS\n\n"
         "*LAYERMAPS\nFromTo 0 2 \nFromTo 1 1 \nFromTo 2 0 \nFromTo 3 3 \nFromTo 4 4 \n*END_LAYERMAPS\n\n"
         "*APERTURES2 3\n10  Round d:254000\n11  Round d:406400\n12  Square s:1600000 a:0.000000\n"
         "*END_APERTURES\n\n"
         "*PADSTKS\nPSTK_TOOLTBL 0\n*PADSTACK2 0 3 \"THREE\" 0\n0 0 1 1 2 2 \n*PSTKPARMS2 0 0 1 0 0 0\n"
         "*END_PADSTKS\n\n"
         "*GRAPHIC\nLAYER 3\nWIDTH 0\nAPERID 0\nFILL 128\nGR_ID 0\nLINE 2 0 0 1000000 0 0\n*END_GRAPHIC\n\n"
         "*MILL_TABS\nMILL_TAB 1 1 0 254000 1000000 0 0 0 0 0 0 BREAK\n*END_MILL_TABS\n"
         "*FP_LIBRARY Footprints\n*FP PART\nANCHOR 0 0\n*PINS3 2\n"
         "0 0 1 0 2 -1 0 0 ?\n500000 0 2 -1 1 2 0 0 ?\n*END_PINS\n\n*END_FP\n\n*END_FP_LIBRARY\n\n"
         "*CMP_LIST\n*CMP PART\nLOC 1000000 2000000\nANGLE 0.000000\nFLIP ";
    s += std::to_string(flip);
    s += "\nSTEP&REPEAT 0\n"
         "*GRAPHIC\nLAYER 0\nWIDTH 0\nAPERID 1\nFILL 128\nGR_ID 0\nLINE 2 0 0 100000 0 0\n*END_GRAPHIC\n\n"
         "*PINS3 2\n0 0 1 0 2 -1 0 0 ?\n500000 0 2 -1 1 2 0 0 ?\n*END_PINS\n\n"
         "*END_CMP\n\n*END_CMP_LIST\n\n"
         "*NC_PATHS\nPLATED_DRILL_PATH1 4 1 0 0 0 0 0 0 0 \nNC_LOCS\nNC_LOC HIT 100000 200000 \nEND_NC_LOCS\n"
         "*END_NC_PATHS\n\n"
         "*VIAS1 1\n3000000 0 0 0 0\n*END_VIAS\n\n";
    return s;
}

class DesignMerge : public design_test::StartedDesign {
protected:
    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        undo_set_recording(0);
        layers = state->lists[0];
        // the design: 0 Top, 1 Inner, 2 Bottom, 3 Graphic, 4 NC data;
        // Top and Bottom mirror each other
        const int types[] = {0, 1, 3, 4, 21};
        for (int n = 0; n < 5; ++n)
            lyr_put_type(lyr_find(layers, n), types[n]);
        layer(0)->partner = layer(2);
        layer(2)->partner = layer(0);
        // the design's own D10 is another round: the file's D10 must move
        apt_table_define(state->apertures, 0, apt_type_of_name("Round"), 500000, 500000, 0.0, 0, "",
                         cap_library(state, 0));
        library = dsn_footprint_list(state, 0);
        ASSERT_NE(library, nullptr);
    }
    void TearDown() override
    {
        dsn_free_load_maps(state);
        design_test::StartedDesign::TearDown();
    }
    LayerRec* layer(int n) { return lyr_find_existing(layers, n); }
    std::string write_merge(const std::string& name, const std::string& text)
    {
        const std::string path = dir.file(name);
        frame_test::write_file(path, text);
        return path;
    }
    // merges the file into a new footprint; the footprint, or null
    FootprintDef* merge(const std::string& path, const char* part = "MERGED")
    {
        FootprintDef* fp = lib_fp_create(library, part);
        std::FILE* f = std::fopen(path.c_str(), "r");
        EXPECT_NE(f, nullptr);
        if (!f)
            return nullptr;
        const int result = dsn_merge(state, part, f, fp);
        std::fclose(f);
        EXPECT_EQ(result, 0);
        return result == 0 ? fp : nullptr;
    }
    // "x,y@layer:size" of every pad, in list order
    std::string pads(FootprintDef* fp)
    {
        std::string out;
        for (auto* p = static_cast<PadNode*>(fp->pads->first); p; p = pad_next_raw(p)) {
            const DbPoint at = pad_location(p);
            out += std::to_string(at.x) + "," + std::to_string(at.y) + "@" + std::to_string(lyr_number(pad_layer(p)))
                   + ":" + std::to_string(apt_table_entry_size_x(state->apertures, pad_dcode_raw(p))) + " ";
        }
        return out;
    }
    // the footprint name File Merge gives a file
    static std::string part_name(const std::string& path)
    {
        char name[kPathSize];
        path_name_ext(path.c_str(), name);
        fp_name_cut(name);
        return name;
    }
    static int boxes(const char* caption)
    {
        int n = 0;
        for (const plat::UiLogEntry& e : plat::ui_log())
            n += e.kind == "box" && e.caption == caption;
        return n;
    }
    ListHead* layers = nullptr;
    LibList* library = nullptr;
    frame_test::TempDir dir;
};

// Without a mapping the file's layers are the design's of the same numbers;
// a bottom-side component's pads go to the design's mirror partners and its
// surface pin to the bottom. Pad D-codes are the design's indices of the
// file's apertures.
TEST_F(DesignMerge, WithoutMappingLayersGoByNumberAndBottomPinsToTheDesignsPartners)
{
    const std::string vias = "3000000,0@0:254000 3000000,0@1:406400 3000000,0@2:1600000 ";
    struct Case {
        int flip;
        const char* pins;  // the padstack pin's pads, then the surface pin's
    };
    const Case cases[] = {
        {0, "1000000,2000000@0:254000 1000000,2000000@1:406400 1000000,2000000@2:1600000 "
            "1500000,2000000@0:1600000 "},
        {2, "1000000,2000000@2:254000 1000000,2000000@1:406400 1000000,2000000@0:1600000 "
            "500000,2000000@2:1600000 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flip);
        const std::string path = write_merge("other" + std::to_string(c.flip) + ".pcb", merge_file_text(c.flip));
        FootprintDef* fp = merge(path, c.flip ? "BOT" : "TOP");
        ASSERT_NE(fp, nullptr);
        // vias are exploded first, then the component's pins
        EXPECT_EQ(pads(fp), vias + c.pins);
        // the line on layer 3 is the footprint's own, then the component's
        // line, on the partner for the bottom; the drill hit too
        std::string lines;
        for (Item* it = itm_first(fp->graphics); it; it = itm_next(it))
            lines += std::to_string(lyr_number(itm_layer(it))) + " ";
        EXPECT_EQ(lines, c.flip ? "3 2 " : "3 0 ");
        EXPECT_NE(fp->nc_data->first, nullptr);
        // the merge's own lists went: the design places nothing of the file
        EXPECT_EQ(dsn_component_list(state)->first, nullptr);
        EXPECT_EQ(dsn_via_list(state)->first, nullptr);
        EXPECT_EQ(lib_footprint_find(library, "PART"), nullptr);
    }
    // the design's own D10 stays
    EXPECT_EQ(apt_table_entry_size_x(state->apertures, 0), 500000);
    EXPECT_EQ(dsn_layermap_active(), 0);
}

// With a mapping the pads follow the map, a bottom component's through the
// merged file's own partners; the layer mapped to none holds nothing.
TEST_F(DesignMerge, MappedLayersTakeTheFilesMirrorPartnersAndNoneStaysEmpty)
{
    const std::string path = write_merge("mapped.pcb", merge_file_text(2));
    ASSERT_EQ(mc_external_map_layer_start(state, path.c_str()), 0);
    // file Top -> design Bottom, Inner -> Inner, Bottom -> Top, Spare -> none
    ASSERT_EQ(mc_external_map_layer2layer(state, 0, 2), 0);
    ASSERT_EQ(mc_external_map_layer2layer(state, 1, 1), 0);
    ASSERT_EQ(mc_external_map_layer2layer(state, 2, 0), 0);
    ASSERT_EQ(mc_external_map_layer2none(state, 3), 0);
    LayerRec* none = layer(5);
    ASSERT_NE(none, nullptr);
    FootprintDef* fp = merge(path);
    ASSERT_NE(fp, nullptr);
    const std::string vias = "3000000,0@2:254000 3000000,0@1:406400 3000000,0@0:1600000 ";
    // the bottom component: file Top's partner is file Bottom, which went to
    // design Top; the surface pin lies on what file Bottom maps to (Top)
    EXPECT_EQ(pads(fp), vias + "1000000,2000000@0:254000 1000000,2000000@1:406400 1000000,2000000@2:1600000 "
                               "500000,2000000@0:1600000 ");
    // only the component's line is left, mirrored from design Bottom to Top
    ASSERT_NE(fp->graphics->first, nullptr);
    EXPECT_EQ(itm_layer(itm_first(fp->graphics)), layer(0));
    EXPECT_EQ(fp->graphics->count, 1);
    EXPECT_EQ(dsn_layermap_active(), 0);
}

// A second merge of the same file finds the tab the first one added; with
// the ids used up a tab maps to none and the merge says so once.
TEST_F(DesignMerge, MillTabsAreReusedAndDroppedPastTheLastId)
{
    const std::string path = write_merge("tabs.pcb", merge_file_text(0));
    ListHead* tabs = nc_tab_list(state);
    ASSERT_NE(merge(path, "FIRST"), nullptr);
    ASSERT_EQ(tabs->count, 1);
    const int id = static_cast<MillTab*>(tabs->first)->id;
    ASSERT_NE(merge(path, "SECOND"), nullptr);
    EXPECT_EQ(tabs->count, 1);
    EXPECT_EQ(static_cast<MillTab*>(tabs->first)->id, id);
    EXPECT_EQ(boxes("File Merge"), 0);

    // 98 more tabs that differ from the file's: no id is left for it
    nc_tab_list_clear(tabs);
    for (int n = 1; n <= 99; ++n) {
        MillTab* t = nc_tab_add(state, tabs);
        ASSERT_NE(t, nullptr);
        t->width = 5000 + n;
    }
    plat::expect_box("File Merge", plat::kDefaultButton);
    ASSERT_NE(merge(path, "THIRD"), nullptr);
    EXPECT_EQ(tabs->count, 99);
    EXPECT_EQ(boxes("File Merge"), 1);
}

// A file NC layer mapped onto a design NC layer: its tools are renumbered
// into the layer's table (a tool of the size is added when missing).
TEST_F(DesignMerge, DrillToolsAreRenumberedIntoTheTargetLayersTable)
{
    ListHead* tables = nc_tbl_list(state);
    NcToolTable* table = nc_tbl_add(state, tables, 1, 3, "Design Drills");
    ASSERT_NE(table, nullptr);
    NcTool* own = nc_tool_find_or_add(table, 508000, 3);
    ASSERT_NE(own, nullptr);
    ASSERT_EQ(own->reference, 1);
    lyr_assign_tool_table(state, layer(4), table);

    const std::string path = write_merge("tools.pcb", merge_file_text(0));
    ASSERT_EQ(mc_external_map_layer_start(state, path.c_str()), 0);
    ASSERT_EQ(mc_external_map_layer2layer(state, 4, 4), 0);
    FootprintDef* fp = merge(path);
    ASSERT_NE(fp, nullptr);
    NcTool* added = nc_tool_find_by_size(table, 254000, 3);
    ASSERT_NE(added, nullptr);
    EXPECT_NE(added->reference, 1);
    auto* entry = static_cast<NcSymbolNcEntry*>(fp->nc_data->first);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->layer, layer(4));
    auto* drill = static_cast<NcPath*>(entry->paths->first);
    ASSERT_NE(drill, nullptr);
    EXPECT_EQ(drill->tool, added->reference);
}

// The merged file's DRC rules and violations are not the design's: both
// sections are passed over and the design's pass stays alone.
TEST_F(DesignMerge, DrcSectionsOfTheMergedFileArePassedOver)
{
    drc_state_init(state);
    DrcPass* mine = drc_pass_new();
    drc_text_set(mine->name, "Mine");
    drc_pass_append(state, mine);
    const std::string path =
        write_merge("drc.pcb", merge_file_text(0) +
                                   "*DRC_RULES1\nDRC_PASS \"Theirs\"\nDRC_TRK2TRK 1 5\nDRC_DELALL 1\n"
                                   "*END_DRC_RULES\n\n*DRC_ERRORS\n*DRC_ERROR\nDRC_TYPE 2048\n*DRC_ERROBJ\n"
                                   "DRC_OBJ_LYR 4\nDRC_OBJ_TYPE 46\n*DRC_ERROBJ_PTR1A\n*DRC_DRL\n"
                                   "DRC_DRL_LOC 1 2\n*END_DRC_DRL\n*END_DRC_ERROBJ_PTR1\n*END_DRC_ERROBJ\n"
                                   "*END_DRC_ERROR\n*END_DRC_ERRORS\n\n");
    ASSERT_NE(merge(path), nullptr);
    EXPECT_EQ(drc_pass_first(state), mine);
    EXPECT_STREQ(mine->name, "Mine");
    EXPECT_EQ(mine->checks, 0u);
    EXPECT_EQ(mine->next, nullptr);
    EXPECT_EQ(drc_violations_first(state), nullptr);
    EXPECT_EQ(drc_marker_drills()->first, nullptr);
    drc_state_init(state);
}

// Refusals: a part file merges nothing and leaves no part; a header that is
// no design's is reported under "Merge Aborted"; a panel file is refused by
// File Merge before reading.
TEST_F(DesignMerge, PartFilesForeignFilesAndPanelsAreRefused)
{
    std::string part = merge_file_text(0);
    part.replace(part.find("MODE Cam"), 8, "MODE Fp");
    part.replace(part.find("MODE Cam"), 8, "MODE Fp");
    const std::string fp_path = write_merge("part.pcb", part);
    plat::expect_box("File Merge", plat::kDefaultButton);
    EXPECT_EQ(file_merge(state, 0, 0, 11, fp_path.c_str()), 0);
    EXPECT_EQ(lib_footprint_find(library, part_name(fp_path).c_str()), nullptr);
    EXPECT_EQ(dsn_component_list(state)->first, nullptr);

    const std::string foreign = write_merge("foreign.pcb", "no design at all\n");
    plat::expect_box("Merge Aborted", plat::kDefaultButton);
    plat::expect_box("File Merge", plat::kDefaultButton);
    EXPECT_EQ(file_merge(state, 0, 0, 11, foreign.c_str()), 0);
    EXPECT_EQ(boxes("Merge Aborted"), 1);

    std::string panel = merge_file_text(0);
    panel += "*PE_IMAGES\n*END_PE_IMAGES\n";
    const std::string panel_path = write_merge("panel.pcb", panel);
    plat::expect_box("File Merge", plat::kDefaultButton);
    EXPECT_EQ(file_merge(state, 0, 0, 11, panel_path.c_str()), 0);
    EXPECT_EQ(lib_footprint_find(library, part_name(panel_path).c_str()), nullptr);
}

// File Merge places the merged footprint as one component.
TEST_F(DesignMerge, FileMergePlacesTheFlattenedPart)
{
    const std::string path = write_merge("board.pcb", merge_file_text(0));
    EXPECT_EQ(file_merge(state, 7000000, 0, 11, path.c_str()), 1);
    FootprintDef* fp = lib_footprint_find(library, part_name(path).c_str());
    ASSERT_NE(fp, nullptr);
    EXPECT_EQ(fp->pads->count, 7);
    auto* c = static_cast<Component*>(dsn_component_list(state)->first);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->footprint, fp);
    EXPECT_EQ(c->next, nullptr);
    // the placed part carries copies of the merged pads and graphics, which
    // the outputs draw
    ASSERT_NE(c->pads, nullptr);
    EXPECT_EQ(c->pads->count, 7);
    ASSERT_NE(c->graphics, nullptr);
    EXPECT_EQ(c->graphics->count, fp->graphics->count);
    EXPECT_GT(c->graphics->count, 0);
}

}  // namespace
