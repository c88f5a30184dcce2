// Pads->Padstack: Top and Bottom pads within 2 mils become one via at their
// midpoint on the 0.01 mil grid, pads at one place a via at that very place; the pad choice prefers through-hole shapes,
// then the lower shape rank (a later, larger pad replaces the best all the
// same); a design with a negative plane needs a pad there; a full padstack
// table keeps the pads; drill hits gather the pads around them or make a
// bare via unless one of the span is already there.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "tools/tools.h"

#include "design_fixture.h"

namespace {

constexpr std::int32_t kPtvMil = 12700;

class ToolsPadToVia : public design_test::StartedDesign {
protected:
    std::vector<std::pair<LayerRec*, int>> saved_types;
    LayerRec* top = nullptr;
    LayerRec* bottom = nullptr;
    LayerRec* plane = nullptr;
    int round10 = -1, round20 = -1, square30 = -1, octagon30 = -1;
    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        undo_set_recording(0);
        // every layer a graphic one but the two (or three) the cases use
        for (LayerRec* l = lyr_first(state->current_list); l; l = lyr_next(l)) {
            saved_types.emplace_back(l, l->type);
            l->type = 4;
        }
        top = lyr_find(state->current_list, 0);
        bottom = lyr_find(state->current_list, 1);
        plane = lyr_find(state->current_list, 2);
        ASSERT_TRUE(top && bottom && plane);
        top->type = 0;
        bottom->type = 3;
        round10 = apt_index_of_dcode(10);
        round20 = apt_index_of_dcode(11);
        square30 = apt_index_of_dcode(12);
        octagon30 = apt_index_of_dcode(13);
        ASSERT_EQ(apt_table_define(state->apertures, round10, 1, 10 * kPtvMil, 10 * kPtvMil, 0.0, 0, nullptr, nullptr), 1);
        ASSERT_EQ(apt_table_define(state->apertures, round20, 1, 20 * kPtvMil, 20 * kPtvMil, 0.0, 0, nullptr, nullptr), 1);
        ASSERT_EQ(apt_table_define(state->apertures, square30, 2, 30 * kPtvMil, 30 * kPtvMil, 0.0, 0, nullptr, nullptr), 1);
        ASSERT_EQ(apt_table_define(state->apertures, octagon30, 8, 30 * kPtvMil, 30 * kPtvMil, 0.0, 0, nullptr, nullptr),
                  1);
    }
    void TearDown() override
    {
        via_list_delete_all(state, dsn_via_list(state));
        pad_list_delete_all(state, dsn_pad_list(state), 1);
        pst_reset_all(state->padstack_tables[0]);
        apt_table_reset(state->apertures);
        for (auto& [l, t] : saved_types)
            l->type = t;
        undo_set_recording(1);
        design_test::StartedDesign::TearDown();
    }
    PadNode* pad(LayerRec* l, std::int32_t x, std::int32_t y, int dcode)
    {
        return pad_create(state, dsn_pad_list(state), x, y, l, dcode, nullptr, 1);
    }
    int pads() const { return dsn_pad_list(state)->count; }
    Via* only_via() const
    {
        ListHead* v = dsn_via_list(state);
        return v->count == 1 ? static_cast<Via*>(v->first) : nullptr;
    }
};

TEST_F(ToolsPadToVia, TopAndBottomPadsWithinTwoMilsBecomeOneVia)
{
    const std::int32_t x = 1000 * kPtvMil + 3, y = 500 * kPtvMil;
    const struct {
        const char* name;
        std::int32_t dx, dy;
        bool via;
    } rows[] = {
        {"two mils on each axis", 2 * kPtvMil, 2 * kPtvMil, true},
        {"two mils and one unit across", 2 * kPtvMil + 1, 0, false},
        {"two mils and one unit up", 0, -2 * kPtvMil - 1, false},
        {"same place off the grid stays there", 0, 0, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        via_list_delete_all(state, dsn_via_list(state));
        pad_list_delete_all(state, dsn_pad_list(state), 1);
        pad(top, x, y, round10);
        pad(bottom, x + row.dx, y + row.dy, round20);
        EXPECT_EQ(cln_pad_to_via(state, 0), 0);
        if (!row.via) {
            EXPECT_EQ(dsn_via_list(state)->count, 0);
            EXPECT_EQ(pads(), 2);
            continue;
        }
        Via* v = only_via();
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(pads(), 0) << "the pads are gone";
        // the midpoint rounded to the nearest 127 units, half away from zero;
        // pads at one place keep it (x is 3 units off the grid)
        const std::int64_t mx = (2 * std::int64_t(x) + row.dx) / 2, my = (2 * std::int64_t(y) + row.dy) / 2;
        const bool aligned = row.dx == 0 && row.dy == 0;
        EXPECT_EQ(v->x, aligned ? x : std::int32_t((mx + 63) / 127 * 127));
        EXPECT_EQ(v->y, aligned ? y : std::int32_t((my + 63) / 127 * 127));
        EXPECT_EQ(pst_dcode_of_layer(v->padstack, top), round10);
        EXPECT_EQ(pst_dcode_of_layer(v->padstack, bottom), round20);
        EXPECT_EQ(pst_is_used(v->padstack), 1);
    }
}

TEST_F(ToolsPadToVia, PadChoicePrefersThroughHoleShapesThenRankThenSize)
{
    const struct {
        const char* name;
        int first, second;  // two bottom pads in the window
        int chosen;
    } rows[] = {
        {"round beats a larger square", square30, round10, round10},
        {"round beats square listed second", round10, square30, round10},
        {"round outranks a larger octagon", octagon30, round10, round10},
        {"a larger octagon listed second replaces the round", round10, octagon30, octagon30},
        {"of two rounds the larger", round10, round20, round20},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        via_list_delete_all(state, dsn_via_list(state));
        pad_list_delete_all(state, dsn_pad_list(state), 1);
        pst_reset_all(state->padstack_tables[0]);
        pad(top, 0, 0, round10);
        pad(bottom, kPtvMil, 0, row.first);
        pad(bottom, 0, kPtvMil, row.second);
        EXPECT_EQ(cln_pad_to_via(state, 0), 0);
        Via* v = only_via();
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(pst_dcode_of_layer(v->padstack, bottom), row.chosen);
        EXPECT_EQ(pads(), 1) << "the other bottom pad stays";
    }
}

TEST_F(ToolsPadToVia, NegativePlaneNeedsAPadThere)
{
    plane->type = 2;
    pad(top, 0, 0, round10);
    pad(bottom, 0, 0, round10);
    EXPECT_EQ(cln_pad_to_via(state, 0), 0);
    EXPECT_EQ(dsn_via_list(state)->count, 0);
    pad(plane, 0, 0, round20);
    EXPECT_EQ(cln_pad_to_via(state, 0), 0);
    ASSERT_NE(only_via(), nullptr);
    EXPECT_EQ(pst_dcode_of_layer(only_via()->padstack, plane), round20);
}

TEST_F(ToolsPadToVia, FullPadstackTableKeepsThePads)
{
    // every padstack in use: none free for the stack
    PadstackTable* table = state->padstack_tables[0];
    for (Padstack* p = pst_nth(table, 0); p; p = pst_next(p))
        p->in_use = 1;
    pad(top, 0, 0, round10);
    pad(bottom, 0, 0, round10);
    const std::size_t mark = plat::ui_log().size();
    plat::expect_box("Pad to Via", plat::kDefaultButton);
    EXPECT_EQ(cln_pad_to_via(state, 0), 0);
    EXPECT_NO_UNEXPECTED_UI();
    EXPECT_EQ(dsn_via_list(state)->count, 0);
    EXPECT_EQ(pads(), 2) << "the pads are kept";
    bool said = false;
    for (std::size_t i = mark; i < plat::ui_log().size(); ++i)
        said = said || (plat::ui_log()[i].kind == "box" &&
                        plat::ui_log()[i].text == "1 pad stacks kept as pads: the padstack table is full.");
    EXPECT_TRUE(said) << plat::ui_log_text();
}

TEST_F(ToolsPadToVia, DrillHitsGatherPadsOrMakeBareVias)
{
    LayerRec* drill = lyr_find(state->current_list, 3);
    ASSERT_NE(drill, nullptr);
    ListHead tables{nullptr, nullptr, 0};
    NcToolTable* tools = nc_tbl_add(state, &tables, 1, 1, "T");
    ASSERT_NE(tools, nullptr);
    nc_list_unlink(&tables, tools);
    NcTool* t1 = nc_tool_find_or_add_ref(tools, 1);
    nc_tool_set_size(t1, 8 * kPtvMil);
    ListHead paths{nullptr, nullptr, 0};
    NcToolTable* saved_table = drill->tool_table;
    ListHead* saved_paths = drill->nc_paths;
    drill->tool_table = tools;
    drill->nc_paths = &paths;
    drill->type = 21;
    NcPath* path = nc_path_new(state, 2, 1, 0, 0, 0, 0, 0);
    nc_path_append(state, &paths, path);
    // a hit with pads one mil off, a bare hit, a bare hit beside a through via
    nc_loc_append_hit(state, nc_path_locs(path), 0, 0);
    nc_loc_append_hit(state, nc_path_locs(path), 300 * kPtvMil, 0);
    nc_loc_append_hit(state, nc_path_locs(path), 600 * kPtvMil, 0);
    pad(top, kPtvMil, 0, round10);
    pad(bottom, kPtvMil, 0, round20);
    Padstack* through = pst_nth(state->padstack_tables[0], 5);
    pst_set_layer_dcode(through, top, round10);
    through->in_use = 1;
    via_create(state, dsn_via_list(state), 600 * kPtvMil + kPtvMil, 0, through, nullptr);

    LayerSet* set = lyr_set_make_through(state, drill);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(lyr_set_member_count(set), 2);
    EXPECT_EQ(cln_p2v_by_drills(state, set), 0);
    lyr_set_free_through(set);

    ASSERT_EQ(dsn_via_list(state)->count, 3) << "the existing via and two new ones";
    EXPECT_EQ(pads(), 0);
    std::vector<Via*> vias;
    for (auto* v = static_cast<Via*>(dsn_via_list(state)->first); v; v = v->next)
        vias.push_back(v);
    Via* gathered = vias[1];
    Via* bare = vias[2];
    EXPECT_EQ(gathered->x, kPtvMil);
    EXPECT_EQ(pst_dcode_of_layer(gathered->padstack, bottom), round20);
    EXPECT_EQ(pst_drill_tool(gathered->padstack), 1);
    EXPECT_EQ(bare->x, 300 * kPtvMil);
    EXPECT_EQ(pst_is_undefined(bare->padstack), 1) << "the drill only";
    EXPECT_EQ(pst_drill_tool(bare->padstack), 1);
    auto* first_hit = static_cast<NcLoc*>(nc_path_locs(path)->first);
    EXPECT_EQ(first_hit->x, kPtvMil) << "the hit moves to the via";

    nc_path_list_release(state, nullptr, &paths);
    drill->tool_table = saved_table;
    drill->nc_paths = saved_paths;
    nc_tbl_free(&tools);
}

}  // namespace
