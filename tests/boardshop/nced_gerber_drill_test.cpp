// Gerber to NC drill: the D-code filter, redundant flashes, one tool per
// drill size and display shape, plated and unplated paths sharing a tool, a
// new NC layer with a new drill table, the target layer's own pads kept, and
// the dialog posting the macro command.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "frame/cmd.h"
#include "nced_fixture.h"

namespace {

// Database units in one mil: 35 mils is 35 * 12700 = 444500, and the 1270 used as a flash offset
// below is 0.1 mil.
constexpr std::int32_t kNcg2dTestMil = 12700;

// Tests define apertures first, then flash them on source, then convert to a layer they have set
// to type 21. Pads of all layers share one list, so a pad's layer pointer alone tells source from
// target.
class NcedGerberDrill : public nced_test::Fixture {
protected:
    void SetUp() override
    {
        nced_test::Fixture::SetUp();
        // The base SetUp has already taken its layer count, so a layer added from here on is
        // deleted again by the base TearDown.
        source = lyr_find(state->lists[0], 9110);
        ASSERT_NE(source, nullptr);
        source->type = 1;
        pads = pad_list_of_editor(state, nullptr);
        ASSERT_NE(pads, nullptr);
    }
    void TearDown() override
    {
        // Pads go first: they point at their layers, which the base TearDown may delete, and they
        // use the apertures cleared next.
        for (LayerRec* l = lyr_first(state->lists[0]); l; l = l->next)
            pad_delete_on_layer(state, pads, l);
        for (int d : made)
            apt_table_clear(state->apertures, apt_index_of_dcode(d));
        nced_test::Fixture::TearDown();
    }
    // an aperture of the type and size at the D-code
    void aperture(int dcode, int type, std::int32_t size)
    {
        // The call returns the index it filled. A failed ASSERT leaves only this helper, before
        // the D-code is noted, so TearDown clears just the entries that were really set.
        ASSERT_EQ(apt_table_set_from_params(state->apertures, apt_index_of_dcode(dcode), type, size, size, 0, nullptr,
                                            nullptr),
                  apt_index_of_dcode(dcode));
        made.push_back(dcode);
    }
    void flash(LayerRec* on, int dcode, std::int32_t x, std::int32_t y)
    {
        // Pads hold the aperture's table index, not its D-code, hence the conversion.
        ASSERT_NE(pad_create(state, pads, x, y, on, apt_index_of_dcode(dcode), nullptr, 1), nullptr);
    }
    // (path kind, tool size, tool shape, hit count) of each path of the layer
    struct PathSum {
        int kind;
        std::int32_t size;
        int shape;
        int hits;
        bool operator<(const PathSum& o) const
        {
            return std::tie(kind, size, shape, hits) < std::tie(o.kind, o.size, o.shape, o.hits);
        }
        // Equal means neither sorts before the other, so it cannot disagree with operator<.
        // Comparing two multisets needs it.
        bool operator==(const PathSum& o) const { return !(*this < o) && !(o < *this); }
    };
    // A multiset makes the order of the paths irrelevant but still counts duplicates. A path whose
    // tool is not in the layer's table shows up with size and shape -1, which no expectation
    // contains.
    std::multiset<PathSum> paths_of(LayerRec* l)
    {
        std::multiset<PathSum> out;
        for (auto* p = static_cast<NcPath*>(lyr_nc_paths(l)->first); p; p = p->next) {
            NcTool* t = nc_tool_find(lyr_tool_table(l), p->tool);
            out.insert({p->kind, t ? t->size : -1, t ? t->shape : -1, int(nc_path_locs(p)->count)});
        }
        return out;
    }
    int pads_on(LayerRec* l)
    {
        int n = 0;
        for (auto* p = static_cast<PadNode*>(pads->first); p; p = p->next)
            n += p->layer == l ? 1 : 0;
        return n;
    }
    LayerRec* source = nullptr;
    ListHead* pads = nullptr;
    std::vector<int> made;
};

TEST_F(NcedGerberDrill, DcodeFilterSelectsTheFlashes)
{
    // Each size is the D-code plus 5 mils, so a tool size names its flash: D10 gives 15, D31 gives
    // 36.
    for (int d : {10, 20, 25, 30, 31})
        aperture(d, 1, (d + 5) * kNcg2dTestMil);
    // The flashes lie 100000 units or more apart, far beyond the 0.1 mil within which they would
    // count as redundant.
    for (int d : {10, 20, 25, 30, 31})
        flash(source, d, d * 100000, 0);
    struct Case {
        const char* filter;
        std::set<std::int32_t> sizes;  // tool sizes in mils
    };
    // An empty filter and "0" both take everything. "-20:30, 25" drops D20 to D30, then takes D25
    // back, leaving D10, D25 and D31. A list without a minus takes only what it names.
    const Case cases[] = {
        {"", {15, 25, 30, 35, 36}},
        {"0", {15, 25, 30, 35, 36}},
        {"-20:30, 25", {15, 30, 36}},
        {"20, 31", {25, 36}},
    };
    int number = 9120;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        // Each case gets its own target, so paths from the case before cannot mix in.
        LayerRec* target = lyr_find(state->lists[0], number++);
        target->type = 21;
        undo_set_recording(1);
        // After the two layer numbers come the table number, plated, remove redundant flashes, and
        // the filter. The result counts hits, which equals the number of sizes here because each
        // aperture is flashed once.
        EXPECT_EQ(nced_gerber_to_drill(state, source->number, target->number, 0, 1, 1, c.filter),
                  int(c.sizes.size()));
        EXPECT_EQ(undo_recording(), 1) << "recording is back on after the conversion";
        undo_set_recording(0);
        std::set<std::int32_t> got;
        for (const PathSum& p : paths_of(target)) {
            EXPECT_EQ(p.kind, 2);
            got.insert(p.size / kNcg2dTestMil);
        }
        EXPECT_EQ(got, c.sizes);
        EXPECT_EQ(pads_on(target), 0) << "the copied flashes are gone";
    }
    EXPECT_EQ(pads_on(source), 5) << "the source keeps its flashes";
}

TEST_F(NcedGerberDrill, RedundantFlashesShapesAndPlating)
{
    aperture(10, 1, 35 * kNcg2dTestMil);
    aperture(11, 4, 35 * kNcg2dTestMil);  // a Target of the same size
    flash(source, 10, 1000, 1000);
    flash(source, 10, 1000 + 1270, 1000);  // within 0.1 mil: redundant
    // Kept: it is 1271 units from the first flash in x, one over the limit, and 5000 away from
    // both in y.
    flash(source, 10, 1000 + 1271, 1000 + 5000);
    flash(source, 11, 50000, 0);
    LayerRec* target = lyr_find(state->lists[0], 9121);
    target->type = 21;
    NcToolTable* table = nc_tbl_add(state, tables, 6, 3, "Drills");
    lyr_put_tool_table(target, table);
    // the layer's own pad is kept and not converted
    flash(target, 11, -7000, -7000);

    // Three hits of D10 and one of D11 make 4. Table 99 is passed to show that a target's own
    // table wins.
    EXPECT_EQ(nced_gerber_to_drill(state, source->number, target->number, 99, 1, 0, ""), 4);
    EXPECT_EQ(paths_of(target), (std::multiset<PathSum>{{2, 35 * kNcg2dTestMil, 1, 3}, {2, 35 * kNcg2dTestMil, 4, 1}}))
        << "two hits at one point without the removal; a Target tool apart";
    EXPECT_EQ(lyr_tool_table(target), table) << "the layer's table, not the numbered one";
    EXPECT_EQ(table->tools.count, 2);
    EXPECT_EQ(pads_on(target), 1);

    // Clears the paths of the first run, so the sums below come from the next two calls alone.
    nc_path_delete_all(state, target, lyr_nc_paths(target));
    EXPECT_EQ(nced_gerber_to_drill(state, source->number, target->number, 0, 1, 1, ""), 3);
    // Adds to the layer instead of replacing: D10's two remaining hits become a second path of
    // kind 3 beside the plated one.
    EXPECT_EQ(nced_gerber_to_drill(state, source->number, target->number, 0, 0, 1, "10"), 2);
    EXPECT_EQ(paths_of(target), (std::multiset<PathSum>{{2, 35 * kNcg2dTestMil, 1, 2},
                                                        {2, 35 * kNcg2dTestMil, 4, 1},
                                                        {3, 35 * kNcg2dTestMil, 1, 2}}))
        << "plated and unplated paths share the tool";
    EXPECT_EQ(table->tools.count, 2);
    EXPECT_EQ(pads_on(target), 1);
}

TEST_F(NcedGerberDrill, NewLayerGetsANewDrillTable)
{
    aperture(10, 1, 20 * kNcg2dTestMil);
    flash(source, 10, 0, 0);
    const int layers = lyr_count(state->lists[0]);
    const int highest = lyr_max_number(state->lists[0]);
    state->settings->undo_on = 1;
    undo_init(state);
    undo_set_recording(1);
    undo_begin_step(state);
    // Puts something in the journal; without it the zero count after the conversion would prove
    // nothing.
    flash(source, 10, 5000, 0);
    ASSERT_GT(undo_count(state), 0);
    // Target -1 asks for a new layer, which gets the highest number plus one.
    EXPECT_EQ(nced_gerber_to_drill(state, source->number, -1, 0, 1, 1, ""), 2);
    EXPECT_EQ(undo_count(state), 0) << "the journals are cleared and nothing is recorded";
    ASSERT_EQ(lyr_count(state->lists[0]), layers + 1);
    LayerRec* made_layer = lyr_find_existing(state->lists[0], highest + 1);
    ASSERT_NE(made_layer, nullptr);
    EXPECT_EQ(made_layer->type, 21);
    NcToolTable* t = lyr_tool_table(made_layer);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->kind, 3);
    EXPECT_EQ(std::string(t->name).rfind("DrillTable_", 0), 0u);
    EXPECT_EQ(std::string(made_layer->file_name).rfind(made_layer->name, 0), 0u);
    EXPECT_NE(std::string(made_layer->file_name), made_layer->name) << "the drill file extension is added";

    // The target is -1 again, so the unchanged count also shows that no empty layer is left
    // behind.
    EXPECT_EQ(nced_gerber_to_drill(state, 4321, -1, 0, 1, 1, ""), 0);
    EXPECT_EQ(lyr_count(state->lists[0]), layers + 1) << "no source: nothing happens";
}

// The dialog lists the sources and targets, follows the target with the
// table list and posts the macro command on OK.
TEST_F(NcedGerberDrill, DialogPostsTheConversion)
{
    aperture(10, 1, 20 * kNcg2dTestMil);
    flash(source, 10, 0, 0);
    NcToolTable* table = nc_tbl_add(state, tables, 6, 3, "Drills");
    LayerRec* target = lyr_find(state->lists[0], 9122);
    target->type = 21;
    lyr_put_tool_table(target, table);
    state->attr->layer = source;
    char source_label[300], target_label[300];
    lyr_label(source, source_label);
    lyr_label(target, target_label);
    bool table_fixed = false;
    std::string table_shown;
    // The script is queued before the command runs. Its lambdas hold references to locals, which
    // must live until the command returns.
    plat::expect_dialog("GERBER_TO_NCDRILL",
                        {plat::ui::call([&](plat::HWND dlg) {
                             EXPECT_EQ(frame_ui::item_text(dlg, 1000), source_label);
                             EXPECT_EQ(frame_ui::item_text(dlg, 1001), "New Layer");
                             EXPECT_EQ(frame_ui::item_text(dlg, 1002), "New Table");
                             EXPECT_EQ(plat::IsDlgButtonChecked(dlg, 1005), plat::BST_CHECKED);
                             EXPECT_EQ(plat::IsDlgButtonChecked(dlg, 1011), plat::BST_CHECKED);
                         }),
                         plat::ui::select_text(1001, target_label),
                         plat::ui::call([&](plat::HWND dlg) {
                             // A target with its own table locks the table choice, matching the
                             // conversion, which ignores the table number then. The values are
                             // kept here and checked after the dialog closes.
                             table_fixed = !plat::IsWindowEnabled(plat::GetDlgItem(dlg, 1002));
                             table_shown = frame_ui::item_text(dlg, 1002);
                         }),
                         plat::ui::check(1012), plat::ui::select_text(1001, target_label),
                         plat::ui::type(1004, "10"), plat::ui::click(1020)});
    cmd_macro_set_trace(nced_test::trace);
    cmd_nced_utilities_gerber_to_drill(state);
    cmd_macro_set_trace(nullptr);
    EXPECT_TRUE(table_fixed);
    EXPECT_EQ(table_shown, "6: Drills");
    EXPECT_EQ(nced_test::posted().id, 10770);
    EXPECT_EQ(nced_test::posted().a1, source->number);
    EXPECT_EQ(nced_test::posted().text, "10");
    // The posted command was also carried out, not just traced: the one flash is now a hit of kind
    // 3.
    EXPECT_EQ(paths_of(target), (std::multiset<PathSum>{{3, 20 * kNcg2dTestMil, 1, 1}})) << "unplated, as chosen";

    // no layer to convert from
    for (LayerRec* l = lyr_first(state->lists[0]); l; l = l->next)
        pad_delete_on_layer(state, pads, l);
    // With the pads gone and the type changed, no layer qualifies as a source, so a message box
    // comes up instead of the dialog.
    source->type = 13;
    plat::expect_box("No valid source layers are available!", plat::kDefaultButton);
    cmd_nced_utilities_gerber_to_drill(state);
}

}  // namespace
