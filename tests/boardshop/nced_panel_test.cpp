// Panel symbol drills: the tools chosen for each drill specification from
// the tools in use on the NC layer, the rows of holes a sequence places,
// the status flags, and the linked copies on the NC layer that follow the
// instance's placement and go when it is rebuilt or stripped.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "display/display.h"
#include "design/dsn_load.h"
#include "display/symbols/symbols.h"
#include "nced_fixture.h"
#include "poly/panel_records.h"
#include "poly/poly.h"

namespace {

constexpr std::int32_t kNcpTestMil = 12700;

class NcedPanel : public nced_test::Fixture {
protected:
    void SetUp() override
    {
        nced_test::Fixture::SetUp();
        table = nc_tbl_add(state, tables, 4, 3, "Drills");
        const std::int32_t sizes[] = {35, 20, 50};  // table order differs from size order
        for (int i = 0; i < 3; ++i) {
            NcTool* t = tool(table, i + 1, 3, sizes[i] * kNcpTestMil);
            NcPath* used = nc_path_new(state, 2, t->reference, 0, 0, 0, 0, 0);
            nc_path_append(state, lyr_nc_paths(layer), used);
            nc_drill_add_hit(state, used, -5000000, 0);
        }
        tool(table, 7, 2, 62 * kNcpTestMil);  // a mill tool of number 7, not in use
        nc_layer_with(table);
        symbol = sym_new("Fiducials", 0, 0);
        ASSERT_NE(symbol, nullptr);
        instance = sym_inst_new(symbol, 1000000, 2000000, 0, lst_new());
        ASSERT_NE(instance, nullptr);
    }
    void TearDown() override
    {
        nced_strip_symbol_drills(state, instance, nullptr, 0);
        sym_inst_free(state, &instance);
        sym_delete(state, &symbol);
        nced_test::Fixture::TearDown();
    }
    DrillSpec smallest(std::int32_t minimum, int offset)
    {
        DrillSpec s{};
        drill_spec_smallest(&s, minimum > 0, minimum, offset);
        return s;
    }
    DrillSpec largest(std::int32_t maximum, int offset)
    {
        DrillSpec s{};
        drill_spec_largest(&s, maximum > 0, maximum, offset);
        return s;
    }
    // the instance's own holes on the layer: (x, y, tool size) in order
    struct Hole {
        std::int32_t x, y, size;
        int kind;
    };
    std::vector<Hole> holes(SymbolInst* of = nullptr)
    {
        std::vector<Hole> out;
        ListHead* paths = nc_data_entry_paths(nc_data_entry_find((of ? of : instance)->nc_data, layer));
        for (auto* p = paths ? static_cast<NcPath*>(paths->first) : nullptr; p; p = p->next)
            for (auto* l = static_cast<NcLoc*>(nc_path_locs(p)->first); l; l = l->next) {
                EXPECT_EQ(l->kind, 10);
                EXPECT_EQ(p->panel, 1);
                out.push_back({l->x, l->y, nc_layer_tool_size(layer, p->tool), p->kind});
            }
        return out;
    }
    // the layer's panel-level copies
    std::vector<NcLoc*> copies()
    {
        std::vector<NcLoc*> out;
        for (auto* p = static_cast<NcPath*>(lyr_nc_paths(layer)->first); p; p = p->next)
            for (auto* l = static_cast<NcLoc*>(nc_path_locs(p)->first); p->panel && l; l = l->next)
                out.push_back(l);
        return out;
    }
    NcToolTable* table = nullptr;
    SymbolDef* symbol = nullptr;
    SymbolInst* instance = nullptr;
};

TEST_F(NcedPanel, SingleHitsTakeTheToolTheirSpecificationChooses)
{
    struct Case {
        const char* name;
        DrillSpec spec;
        int plated;
        int status;
        std::int32_t size;  // of the tool placed, 0 for none
    };
    DrillSpec by_size{}, by_number{}, by_mill_number{};
    drill_spec_size(&by_size, 27 * kNcpTestMil);
    drill_spec_tool(&by_number, 2);
    drill_spec_tool(&by_mill_number, 7);
    const Case cases[] = {
        {"smallest", smallest(0, 0), 2, 0, 20},
        {"smallest offset 1", smallest(0, 1), 2, 0, 35},
        {"smallest offset 5", smallest(0, 5), 2, 2, 0},
        {"smallest at least 30 mil", smallest(30 * kNcpTestMil, 0), 2, 0, 35},
        {"smallest at least 60 mil", smallest(60 * kNcpTestMil, 0), 2, 2, 0},
        {"largest", largest(0, 0), 2, 0, 50},
        {"largest below 40 mil offset 1", largest(40 * kNcpTestMil, 1), 2, 0, 20},
        {"largest offset 3", largest(0, 3), 2, 2, 0},
        {"size added", by_size, 3, 0, 27},
        {"tool number", by_number, 2, 0, 20},
        {"mill tool number", by_mill_number, 2, 1, 0},
        {"unplated class has no tools", smallest(0, 0), 3, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nced_strip_symbol_drills(state, instance, nullptr, 0);
        sym_hit_remove_all(state, &symbol->drills);
        sym_hit_add(state, &symbol->drills, 100, 200, &c.spec, c.plated);
        EXPECT_EQ(nced_symbol_drills_build(state, layer, instance), c.status);
        std::vector<Hole> got = holes();
        ASSERT_EQ(got.size(), c.size ? 1u : 0u);
        if (c.size) {
            EXPECT_EQ(got[0].size, c.size * kNcpTestMil);
            EXPECT_EQ(got[0].kind, c.plated == 3 ? 3 : 2);
            EXPECT_EQ(got[0].x, 100);
            EXPECT_EQ(got[0].y, 200);
        }
    }
}

// N = 1 runs through the tools in use from one end's tool to the other's
// with equal edge-to-edge gaps; N > 1 places equal holes; too short a
// distance places nothing.
TEST_F(NcedPanel, SequencesPlaceRowsWithEqualGaps)
{
    const DrillSpec small = smallest(0, 0), large = largest(0, 0);
    sym_drill_seq_add(state, &symbol->drill_seqs, 0, 0, 1000000, 0, &small, &large, 2, 1);
    EXPECT_EQ(nced_symbol_drills_build(state, layer, instance), 0);
    std::vector<Hole> row = holes();
    ASSERT_EQ(row.size(), 3u);
    std::sort(row.begin(), row.end(), [](const Hole& a, const Hole& b) { return a.x < b.x; });
    const std::int32_t want[] = {20, 35, 50};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(row[std::size_t(i)].size, want[i] * kNcpTestMil);
    const double gap1 = (row[1].x - row[1].size / 2.0) - (row[0].x + row[0].size / 2.0);
    const double gap2 = (row[2].x - row[2].size / 2.0) - (row[1].x + row[1].size / 2.0);
    EXPECT_EQ(row[0].x, 0);
    EXPECT_EQ(row[2].x, 1000000);
    EXPECT_NEAR(gap1, 55500, 1);
    EXPECT_NEAR(gap2, 55500, 1);

    // the ends given the other way round make the same row
    nced_strip_symbol_drills(state, instance, nullptr, 0);
    sym_drill_seq_delete_all(state, &symbol->drill_seqs);
    sym_drill_seq_add(state, &symbol->drill_seqs, 1000000, 0, 0, 0, &large, &small, 2, 1);
    EXPECT_EQ(nced_symbol_drills_build(state, layer, instance), 0);
    EXPECT_EQ(holes().size(), 3u);

    struct Case {
        const char* name;
        std::int32_t length;
        int hits;
        int status;
        std::size_t placed;
    };
    const Case cases[] = {
        {"four equal holes", 3000000, 4, 0, 4},
        {"too close for four", 500000, 4, 4, 0},
        {"two ends only", 400000, 2, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nced_strip_symbol_drills(state, instance, nullptr, 0);
        sym_drill_seq_delete_all(state, &symbol->drill_seqs);
        sym_drill_seq_add(state, &symbol->drill_seqs, 0, 0, 0, c.length, &small, &small, 2, c.hits);
        EXPECT_EQ(nced_symbol_drills_build(state, layer, instance), c.status);
        std::vector<Hole> got = holes();
        ASSERT_EQ(got.size(), c.placed);
        for (std::size_t i = 0; i + 1 < got.size(); ++i) {
            EXPECT_EQ(got[i].x, 0);
            EXPECT_NEAR(got[i + 1].y - got[i].y, double(c.length) / double(c.hits - 1), 1.0);
        }
    }
    // a row whose in-between holes do not fit keeps its ends
    nced_strip_symbol_drills(state, instance, nullptr, 0);
    sym_drill_seq_delete_all(state, &symbol->drill_seqs);
    sym_drill_seq_add(state, &symbol->drill_seqs, 0, 0, 600000, 0, &small, &large, 2, 0);
    EXPECT_EQ(nced_symbol_drills_build(state, layer, instance), 4);
    EXPECT_EQ(holes().size(), 2u);
}

// Copies on the layer follow the placement; rebuilding replaces them, taking
// the copies off keeps the instance's own drills, stripping removes both;
// nothing of it is journalled.
TEST_F(NcedPanel, CopiesFollowThePlacementAndGoWithTheirSources)
{
    state->settings->undo_on = 1;
    undo_init(state);
    undo_set_recording(1);
    const int steps = undo_count(state);
    const DrillSpec small = smallest(0, 0), large = largest(0, 0);
    sym_hit_add(state, &symbol->drills, 100, 200, &small, 2);
    sym_hit_add(state, &symbol->drills, 300, 400, &large, 2);
    nced_symbol_drills_build(state, layer, instance);
    EXPECT_TRUE(copies().empty());
    EXPECT_EQ(nced_add_symbol_drills(state, instance), 1);
    std::vector<NcLoc*> placed = copies();
    ASSERT_EQ(placed.size(), 2u);
    for (NcLoc* c : placed) {
        EXPECT_EQ(c->kind, 11);
        DbPoint at{};
        nc_loc_pos(c, &at);
        NcLoc* source = nc_loc_link_of(c);
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(at.x, source->x + 1000000);
        EXPECT_EQ(at.y, source->y + 2000000);
    }
    nced_add_symbol_drills(state, instance);
    EXPECT_EQ(copies().size(), 2u) << "copies are not made twice";

    // a fourth tool in use changes what "largest" means on a rebuild
    NcTool* big = tool(table, 9, 3, 80 * kNcpTestMil);
    NcPath* used = nc_path_new(state, 2, big->reference, 0, 0, 0, 0, 0);
    nc_path_append(state, lyr_nc_paths(layer), used);
    EXPECT_EQ(nced_rebuild_symbol_drills(state, instance), 0);
    placed = copies();
    ASSERT_EQ(placed.size(), 2u) << "the old copies are gone";
    bool uses_big = false;
    for (const Hole& h : holes())
        uses_big = uses_big || h.size == 80 * kNcpTestMil;
    EXPECT_TRUE(uses_big);

    EXPECT_EQ(nced_remove_symbol_drills(state, instance), 1);
    EXPECT_TRUE(copies().empty());
    EXPECT_EQ(holes().size(), 2u);
    nced_add_symbol_drills(state, instance);
    LayerRec* layers[4] = {};
    EXPECT_EQ(nced_strip_symbol_drills(state, instance, layers, 4), 1);
    EXPECT_EQ(layers[0], layer);
    EXPECT_TRUE(copies().empty());
    EXPECT_TRUE(holes().empty());
    EXPECT_EQ(instance->nc_data->count, 0);
    EXPECT_EQ(undo_count(state), steps);
}


// Copies are not saved: a panel path holding only copies writes nothing, and
// reading the design adds the copies of every placed instance once (a second
// read, as a merge does, makes none twice); stripping all instances takes
// their holes and copies away.
TEST_F(NcedPanel, ReadingTheDesignAddsTheUnsavedCopiesOnce)
{
    ListHead placed{};
    placed.first = placed.last = instance;
    placed.count = 1;
    PanelModel panel{};
    panel.symbol_insts = &placed;
    PanelModel* saved_panel = state->panel;
    state->panel = &panel;
    const DrillSpec small = smallest(0, 0), large = largest(0, 0);
    sym_hit_add(state, &symbol->drills, 100, 200, &small, 2);
    sym_hit_add(state, &symbol->drills, 300, 400, &large, 2);
    nced_symbol_drills_build(state, layer, instance);
    ASSERT_TRUE(copies().empty());
    std::FILE* stream = std::tmpfile();
    ASSERT_NE(stream, nullptr);
    // the fixture's table has no export order yet: the read says so once
    std::string told;
    plat::expect_dialog("tMessageBox", {plat::ui::call([&](plat::HWND d) {
                                            char text[300] = {};
                                            plat::GetDlgItemText(d, 1001, text, int(sizeof text));
                                            told = text;
                                        }),
                                        plat::ui::click(1002)});
    dsn_read_post_nc(state, stream);
    EXPECT_EQ(told, "Invalid Tool Export Order found and reset!");
    EXPECT_EQ(copies().size(), 2u);
    for (auto* p = static_cast<NcPath*>(lyr_nc_paths(layer)->first); p; p = p->next)
        if (p->panel) {
            EXPECT_EQ(nc_sect_write_path(state, stream, 1, p), 0);
            EXPECT_EQ(std::ftell(stream), 0) << "a path of copies only is not written";
        }
    dsn_read_post_nc(state, stream);
    EXPECT_EQ(copies().size(), 2u);
    std::fclose(stream);
    nced_strip_all_symbol_drills(state);
    EXPECT_TRUE(copies().empty());
    EXPECT_TRUE(holes().empty());
    state->panel = saved_panel;
}

// The instances placed on the panel: entering the Panel editor brings their
// drills up to date with the tools now in use, and a design reset takes
// their drills and copies away while the NC layers they lie on still exist.
TEST_F(NcedPanel, EnteringThePanelEditorRebuildsAndAResetStripsThePlacedInstances)
{
    const DrillSpec large = largest(0, 0);
    sym_hit_add(state, &symbol->drills, 300, 400, &large, 2);
    ListHead* placed = pnl_symbol_inst_list(state->panel);
    ASSERT_NE(placed, nullptr);
    ASSERT_EQ(placed->count, 0);
    SymbolInst* on_panel = sym_inst_add(state, placed, symbol, 1000000, 0, 0, lst_new());
    ASSERT_NE(on_panel, nullptr);
    nced_symbol_drills_build(state, layer, on_panel);
    nced_add_symbol_drills(state, on_panel);
    ASSERT_EQ(holes(on_panel).size(), 1u);
    EXPECT_EQ(holes(on_panel)[0].size, 50 * kNcpTestMil);
    // the copy's drill path on the layer
    auto copy_tool_size = [&] {
        for (auto* p = static_cast<NcPath*>(lyr_nc_paths(layer)->first); p; p = p->next)
            if (p->panel && nc_path_locs(p)->count)
                return nc_layer_tool_size(layer, p->tool);
        return 0;
    };
    EXPECT_EQ(copy_tool_size(), 50 * kNcpTestMil);

    // an 80 mil tool comes into use: the drill goes stale until the Panel editor is entered
    NcTool* big = tool(table, 9, 3, 80 * kNcpTestMil);
    NcPath* used = nc_path_new(state, 2, big->reference, 0, 0, 0, 0, 0);
    nc_path_append(state, lyr_nc_paths(layer), used);
    nc_drill_add_hit(state, used, -6000000, 0);
    EXPECT_EQ(holes(on_panel)[0].size, 50 * kNcpTestMil);
    // the symbol library has no folder yet: its question is cancelled
    plat::expect_box("Before completing this operation, you need to choose", plat::IDCANCEL);
    ASSERT_EQ(ed_switch_panel(state), 1);
    ASSERT_EQ(holes(on_panel).size(), 1u);
    EXPECT_EQ(holes(on_panel)[0].size, 80 * kNcpTestMil);
    const std::vector<NcLoc*> now = copies();
    ASSERT_EQ(now.size(), 1u) << "the old copy went, the new one came";
    EXPECT_EQ(nc_loc_link_of(now[0])->link, now[0]);
    EXPECT_EQ(copy_tool_size(), 80 * kNcpTestMil);

    ASSERT_EQ(ed_switch_cam(state), 1);
    app_job_reset(state);
    EXPECT_EQ(placed->count, 0);
}

}  // namespace
