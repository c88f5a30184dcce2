// NC data to Gerber: drill hits as flashes of an aperture of the tool's size
// (added when missing), routes as lines and arcs along the cutter's path with
// the pilot flashes, a new Graphic layer for the command, and the export
// hooks that draw an NC layer onto itself and remove exactly that again.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "frame/cmd.h"
#include "nced_fixture.h"
#include "photoplot/photoplot.h"
#include "plat/profile.h"
#include "tools/tools.h"
#include "e2e_util.h"
#include "gbr_format_util.h"

namespace {

// The tests convert NC paths to Gerber data through the macro command, the dialog, the export
// hooks, single references and the selection loops, then count the flashes and items on the target
// layer. The fixture supplies an NC layer with three tools of different sizes, so an aperture
// found by size tells which tool a flash came from. Conversions add apertures to a table all tests
// share, so its state is noted before each test and restored after it. The last test compares
// rendered pictures and needs external programs.
constexpr std::int32_t kNc2gTestMil = 12700;

class NcedToGerber : public nced_test::Fixture {
protected:
    void SetUp() override
    {
        nced_test::Fixture::SetUp();
        table = nc_tbl_add(state, tables, 4, 1, "NC");
        // Tools 1, 2 and 3 measure 35, 62 and 20 mil. The tests use 1 and 3 for drill hits, 2 for
        // routes, and 3 also as the pilot.
        drill = tool(table, 1, 3, 35 * kNc2gTestMil);
        tool(table, 2, 2, 62 * kNc2gTestMil);
        tool(table, 3, 3, 20 * kNc2gTestMil);
        nc_layer_with(table);
        items = dsn_item_list(state);
        pads = dsn_pad_list(state);
        ASSERT_TRUE(items && pads);
        // The apertures defined at this point are noted by index, so that TearDown can tell them
        // from those a conversion adds.
        for (int i = 0; i < apt_table_capacity(state->apertures); ++i)
            if (apt_table_entry_defined(state->apertures, i))
                defined.push_back(i);
    }
    void TearDown() override
    {
        // Pads are removed from every layer of the design, since a conversion may have put them on
        // a new layer or on one picked by the test.
        for (LayerRec* l = lyr_first(state->lists[0]); l; l = l->next)
            pad_delete_on_layer(state, pads, l);
        for (Item* i = static_cast<Item*>(items->first); i;) {
            // The successor is read first, because the item must not be touched once it is
            // deleted.
            Item* next = i->next;
            itm_delete(state, items, i, 1);
            i = next;
        }
        // Only apertures that appeared during the test are cleared. One left behind would make a
        // later test find its size already present, and the check for a newly added aperture would
        // fail.
        for (int i = 0; i < apt_table_capacity(state->apertures); ++i)
            if (apt_table_entry_defined(state->apertures, i) &&
                std::find(defined.begin(), defined.end(), i) == defined.end())
                apt_table_clear(state->apertures, i);
        nced_test::Fixture::TearDown();
    }
    // The default -2 counts pads of any aperture; table indices start at 0, so it cannot be
    // mistaken for one.
    int count_pads(LayerRec* l, int aperture = -2)
    {
        int n = 0;
        for (auto* p = static_cast<PadNode*>(pads->first); p; p = p->next)
            n += p->layer == l && (aperture == -2 || p->dcode == aperture) ? 1 : 0;
        return n;
    }
    // The pointers are collected in list order and stay owned by the design's item list.
    std::vector<Item*> items_on(LayerRec* l)
    {
        std::vector<Item*> out;
        for (auto* i = static_cast<Item*>(items->first); i; i = i->next)
            if (i->layer == l)
                out.push_back(i);
        return out;
    }
    NcToolTable* table = nullptr;
    NcTool* drill = nullptr;
    ListHead* items = nullptr;
    ListHead* pads = nullptr;
    std::vector<int> defined;
};

TEST_F(NcedToGerber, HitsBecomeFlashesOfANewApertureOnANewLayer)
{
    NcPath* hits = nc_path_new(state, 2, 1, 0, 0, 0, 0, 0);
    nc_path_append(state, lyr_nc_paths(layer), hits);
    for (int i = 0; i < 3; ++i)
        nc_drill_add_hit(state, hits, i * 1000000, 0);
    // The size must be absent beforehand, otherwise finding it after the conversion would not
    // prove that the command added it.
    ASSERT_LT(apt_table_find_params(state->apertures, 1, 35 * kNc2gTestMil, 35 * kNc2gTestMil, 0, nullptr, nullptr),
              0);
    // Read before the command runs: the new layer is expected at the next number, and its name is
    // one higher still. With a highest number of 40 the layer gets 41 and is called Layer_42.
    const int highest = lyr_max_number(state->lists[0]);
    EXPECT_EQ(mc_nc_ncdata_to_gerber(state, layer->number, -1), 1);
    LayerRec* made = lyr_find_existing(state->lists[0], highest + 1);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->type, 4) << "a Graphic layer";
    EXPECT_EQ(made->status, 0);
    EXPECT_EQ(std::string(made->name), "Layer_" + std::to_string(highest + 2));
    const int aperture =
        apt_table_find_params(state->apertures, 1, 35 * kNc2gTestMil, 35 * kNc2gTestMil, 0, nullptr, nullptr);
    ASSERT_GE(aperture, 0) << "a 35 mil round aperture was added";
    EXPECT_EQ(count_pads(made, aperture), 3);
    // Equal counts with and without the aperture filter mean that no flash used another aperture.
    EXPECT_EQ(count_pads(made), 3);
    EXPECT_TRUE(items_on(made).empty());
    EXPECT_EQ(nc_path_locs(hits)->count, 3) << "the NC data stays";
}

// The cutter's path: lines between plunge and extraction, an arc item for an
// arc step, a flash of the pilot tool at each plunge.
TEST_F(NcedToGerber, RoutesBecomeLinesAndArcsWithPilotFlashes)
{
    NcPath* route = nc_path_new(state, 1, 2, 0, 0, 0, 0, 0);
    nc_path_append(state, lyr_nc_paths(layer), route);
    nc_path_set_pilot_tool(route, 3);
    // The points go straight into the expanded list, the cutter's path, so the result does not
    // depend on how a drawn route is expanded.
    ListHead* cut = nc_mill_expanded(route);
    nc_loc_append_plunge(state, cut, 0, 0);
    nc_loc_append_point(state, cut, 1000000, 0);
    nc_loc_append_arc(state, cut, 2000000, 1000000, 1000000, 1000000, 1000000, 0);
    nc_loc_append_extract(state, cut, 1000000, 2000000);
    LayerRec* target = lyr_find(state->lists[0], 9130);
    target->type = 1;
    // A nonzero status lets the test see that the conversion switches the target on by setting it
    // to 0.
    target->status = 1;
    EXPECT_EQ(nced_ncdata_to_gerber(state, layer->number, target->number), 1);
    EXPECT_EQ(target->status, 0) << "switched on";
    std::vector<Item*> drawn = items_on(target);
    // Four steps of the cutter give only two items: plunge and point are joined in one line, the
    // arc step stands alone, and the extraction adds no item.
    ASSERT_EQ(drawn.size(), 2u);
    const int route_aperture =
        apt_table_find_params(state->apertures, 1, 62 * kNc2gTestMil, 62 * kNc2gTestMil, 0, nullptr, nullptr);
    int lines = 0, arcs = 0;
    for (Item* i : drawn) {
        EXPECT_EQ(i->aperture, route_aperture);
        EXPECT_EQ(i->flags, 128);
        // An item of kind 1 with a vertex list counts as a line and everything else as an arc, so
        // a surplus item of any sort would upset one of the two totals.
        if (i->u.line.vertices && i->kind == 1) {
            ++lines;
            EXPECT_EQ(i->u.line.vertices->count, 3) << "plunge, point and the arc's start";
        } else {
            ++arcs;
        }
    }
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(arcs, 1);
    const int pilot =
        apt_table_find_params(state->apertures, 1, 20 * kNc2gTestMil, 20 * kNc2gTestMil, 0, nullptr, nullptr);
    EXPECT_EQ(count_pads(target, pilot), 1);
    // The route has one plunge and therefore one pilot flash; the total shows that the 62 mil
    // cutter itself leaves no flash.
    EXPECT_EQ(count_pads(target), 1);
}

// The export draws the NC layer onto itself and removes exactly that: the
// layer's own pad stays and the journal is untouched. The aperture warning
// shows once per export while its key is "YES".
TEST_F(NcedToGerber, ExportHooksLeaveTheLayerAndTheJournalAsTheyWere)
{
    NcPath* hits = nc_path_new(state, 2, 1, 0, 0, 0, 0, 0);
    nc_path_append(state, lyr_nc_paths(layer), hits);
    nc_drill_add_hit(state, hits, 0, 0);
    nc_drill_add_hit(state, hits, 500000, 0);
    // This pad stands for data the layer already held. It must survive a removal that takes away
    // the flashes drawn beside it.
    PadNode* own = pad_create(state, pads, 7000, 7000, layer, 0, nullptr, 1);
    ASSERT_NE(own, nullptr);
    state->settings->undo_on = 1;
    undo_init(state);
    undo_set_recording(1);
    // An open step with a real change gives the journal some content, so the count taken below is
    // a baseline that extra recorded steps would alter.
    undo_begin_step(state);
    pad_set_location(own, 7000, 7001);
    const int steps = undo_count(state);

    ini_write("Show Messages", "NC_Data_Export_Aperture_Creation_Warning", "YES");
    // The answers are queued before the call that opens the box. One dialog is scripted although
    // drawing and removing are two calls.
    plat::expect_dialog("ZemMessageBox", {plat::ui::click(1001), plat::ui::click(1002)});
    EXPECT_EQ(nc_layer_gerber_items(state, layer, 1), 1);
    // Two hits drawn next to the layer's own pad make three; the call with 0 brings the count back
    // to one.
    EXPECT_EQ(count_pads(layer), 3);
    EXPECT_EQ(nc_layer_gerber_items(state, layer, 0), 1);
    EXPECT_EQ(count_pads(layer), 1);
    // Comparing the pointer shows that the very same pad is left, not a new one in its place.
    EXPECT_EQ(static_cast<PadNode*>(pads->first), own);
    EXPECT_EQ(nc_path_locs(hits)->count, 2);
    EXPECT_EQ(undo_count(state), steps);
    char value[8] = {};
    // The default is "YES", so a key that was never written would read as "YES" and fail the
    // check.
    ini_read("Show Messages", "NC_Data_Export_Aperture_Creation_Warning", "YES", value, sizeof value);
    EXPECT_STREQ(value, "NO") << "the cleared check box is remembered";

    // with "NO" no warning; a layer that is not NC data is left alone
    EXPECT_EQ(nced_export_begin(state, layer, nullptr), 1);
    // Beginning and ending the export directly must also balance, leaving the one pad that was
    // there before.
    EXPECT_EQ(nced_export_end(state, layer), 1);
    EXPECT_EQ(count_pads(layer), 1);
    LayerRec* drawn = lyr_find(state->lists[0], 9131);
    drawn->type = 1;
    // The return value 0 tells the caller that the layer holds no NC data and nothing was drawn.
    EXPECT_EQ(nced_export_begin(state, drawn, nullptr), 0);
    EXPECT_EQ(nced_export_end(state, drawn), 0);
}

// The dialog offers the NC layers in use as sources and every other layer as
// a target; OK converts; without an NC layer in use it says so.
TEST_F(NcedToGerber, DialogConvertsTheChosenLayers)
{
    NcPath* hits = nc_path_new(state, 2, 1, 0, 0, 0, 0, 0);
    nc_path_append(state, lyr_nc_paths(layer), hits);
    nc_drill_add_hit(state, hits, 0, 0);
    LayerRec* target = lyr_find(state->lists[0], 9132);
    target->type = 1;
    char source_label[300], target_label[300];
    lyr_label(layer, source_label);
    lyr_label(target, target_label);
    std::string first_target;
    // The first action runs while the dialog is open and notes the target offered before any
    // choice is made; the next ones pick the real target and press OK. The lambda writes to
    // first_target by reference, so that string has to outlive the dialog call.
    plat::expect_dialog("NCDATA_TO_GERBER", {plat::ui::call([&](plat::HWND dlg) {
                                                 EXPECT_EQ(frame_ui::item_text(dlg, 1000), source_label);
                                                 first_target = frame_ui::item_text(dlg, 1001);
                                             }),
                                             plat::ui::select_text(1001, target_label), plat::ui::click(1020)});
    EXPECT_EQ(cmd_nced_utilities_nc_data_to_gerber(state), 1);
    EXPECT_EQ(first_target, "New Layer");
    EXPECT_EQ(count_pads(target), 1);

    // Table, paths and type are all taken away, so the layer no longer qualifies as a source and
    // the dialog has none to offer.
    lyr_put_tool_table(layer, nullptr);
    nc_path_delete_all(state, layer, lyr_nc_paths(layer));
    layer->type = 1;
    plat::expect_box("No valid source layers are available!", plat::kDefaultButton);
    EXPECT_EQ(cmd_nced_utilities_nc_data_to_gerber(state), 0);
}

// A referenced hit becomes one flash; a referenced path all of its data.
TEST_F(NcedToGerber, ReferencesToAHitAndToAPath)
{
    NcPath* hits = nc_path_new(state, 2, 1, 0, 0, 0, 0, 0);
    nc_path_append(state, lyr_nc_paths(layer), hits);
    nc_drill_add_hit(state, hits, 0, 0);
    NcLoc* second = nc_drill_add_hit(state, hits, 300000, 0);
    LayerRec* target = lyr_find(state->lists[0], 9133);
    target->type = 1;
    target->status = 1;
    // The same list is passed to both conversions and collects a reference for each flash made.
    ListHead* made = lst_new();
    ItemRef* vertex = ref_make_nc_vertex(layer, hits, second);
    EXPECT_EQ(nced_ref_to_gerber(state, made, vertex, target), 1);
    EXPECT_EQ(target->status, 0);
    EXPECT_EQ(count_pads(target), 1);
    EXPECT_EQ(made->count, 1);
    ItemRef* whole = ref_make_nc_path(layer, hits);
    EXPECT_EQ(nced_ref_to_gerber(state, made, whole, target), 1);
    // The whole path adds a flash for both hits, including the one already converted, so 1 + 2
    // gives 3: existing flashes are not looked up or replaced.
    EXPECT_EQ(count_pads(target), 3);
    EXPECT_EQ(made->count, 3);
    // The test made these two references and releases them itself; the ones in the list are
    // released before its head is freed.
    ref_release(vertex);
    ref_release(whole);
    ref_release_list(made);
    lst_free_head(made);
}

// Copy and move to a graphical layer through the selection engine's loops:
// a copied hit and path become flashes with their references in the out
// list and the NC data stays; a moved hit and path become flashes, the
// sources are deleted in the journal and their references leave the list;
// a mill vertex, which makes no flash, is neither converted nor deleted.
TEST_F(NcedToGerber, CopyAndMoveToAGraphicalLayerConvertTheSelection)
{
    NcPath* hits = nc_path_new(state, 2, 1, 0, 0, 0, 0, 0);
    nc_path_append(state, lyr_nc_paths(layer), hits);
    nc_drill_add_hit(state, hits, 0, 0);
    NcLoc* second = nc_drill_add_hit(state, hits, 300000, 0);
    NcPath* other = nc_path_new(state, 2, 3, 0, 0, 0, 0, 0);
    nc_path_append(state, lyr_nc_paths(layer), other);
    nc_drill_add_hit(state, other, 0, 500000);
    NcPath* route = nc_path_new(state, 1, 2, 0, 0, 0, 0, 0);
    nc_path_append(state, lyr_nc_paths(layer), route);
    // This route is entered in its drawn list, where the selected corner lives, and not in the
    // expanded one.
    NcLoc* corner = nc_loc_append_plunge(state, nc_mill_drawn_locs(route), 0, 0);
    nc_loc_append_extract(state, nc_mill_drawn_locs(route), 100000, 0);
    LayerRec* target = lyr_find(state->lists[0], 9133);
    target->type = 1;
    // The selection loops take no layer argument; they read their destination from the session.
    state->session->move_to_layer = target;
    ListHead* selection = lst_new();
    ref_list_append(selection, ref_make_nc_vertex(layer, hits, second));
    ref_list_append(selection, ref_make_nc_path(layer, other));
    ref_list_append(selection, ref_make_nc_vertex(layer, route, corner));

    ListHead* made = lst_new();
    EXPECT_EQ(sel_list_copy_to_layer(state, selection, made), 1);
    // The selected hit gives one flash and the path with its single hit another; the mill corner
    // adds nothing.
    EXPECT_EQ(count_pads(target), 2);
    EXPECT_EQ(made->count, 2);
    EXPECT_EQ(nc_path_locs(hits)->count, 2);
    EXPECT_EQ(selection->count, 3);

    // The journal starts only after the copy, so the replay further down undoes the move and
    // leaves the copied flashes out of it.
    state->settings->undo_on = 1;
    undo_init(state);
    undo_set_recording(1);
    undo_begin_step(state);
    EXPECT_EQ(sel_list_to_layer(state, selection), 1);
    // The move adds two flashes to the two copied ones. The first path keeps its unselected hit,
    // while the path selected as a whole is gone from the layer.
    EXPECT_EQ(count_pads(target), 4);
    EXPECT_EQ(nc_path_locs(hits)->count, 1);
    std::vector<NcPath*> left;
    for (auto* p = static_cast<NcPath*>(lyr_nc_paths(layer)->first); p; p = p->next)
        left.push_back(p);
    EXPECT_EQ(left, (std::vector<NcPath*>{hits, route}));
    ASSERT_EQ(selection->count, 1);
    // What stays selected is the mill corner, the one reference that could not be converted.
    EXPECT_EQ(static_cast<ItemRef*>(selection->first)->w3, corner);
    EXPECT_EQ(nc_mill_drawn_locs(route)->count, 2);
    // One replay brings back both the single hit and the whole deleted path, so both deletions
    // were recorded.
    undo_replay_back(state);
    EXPECT_EQ(nc_path_locs(hits)->count, 2);
    EXPECT_EQ(lyr_nc_paths(layer)->count, 3);
    undo_set_recording(0);
    undo_clear_all(state);
    // The session is shared, so the destination is cleared and cannot redirect a later operation.
    state->session->move_to_layer = nullptr;
    ref_release_list(selection);
    lst_free_head(selection);
    ref_release_list(made);
    lst_free_head(made);
}

// Round flashes made drill hits and drawn back as Gerber: gerbv draws the
// original layer, the converted one and the NC layer's own export alike, and
// the export leaves the NC layer as it was.
TEST_F(NcedToGerber, RoundFlashesThroughDrillsBackToGerberLookTheSame)
{
    if (!e2e_test::e2e_picture_tools_present())
        GTEST_SKIP() << "gerbv or ImageMagick missing";
    gbr_test::rs274x_format(state->settings, 1, 0);
    LayerRec* flashes = lyr_find(state->lists[0], 9140);
    flashes->type = 1;
    std::vector<int> dcodes;
    for (int d = 500; d < 502; ++d) {
        // The table is addressed by index and not by D-code, so the code is translated first; 500
        // gets 35 mil and 501 gets 62 mil.
        const int index = apt_index_of_dcode(d);
        ASSERT_EQ(apt_table_set_from_params(state->apertures, index, 1, (d == 500 ? 35 : 62) * kNc2gTestMil,
                                            (d == 500 ? 35 : 62) * kNc2gTestMil, 0, nullptr, nullptr),
                  index);
        dcodes.push_back(index);
    }
    const std::int32_t at[][2] = {{300, 300}, {1200, 400}, {600, 1500}, {2000, 2000}, {1700, 900}};
    // The two apertures alternate: flashes 0, 2 and 4 are 35 mil, 1 and 3 are 62 mil, so both
    // sizes have to survive the round trip.
    for (int i = 0; i < 5; ++i)
        ASSERT_NE(pad_create(state, pads, at[i][0] * 12700, at[i][1] * 12700, flashes, dcodes[std::size_t(i % 2)],
                             nullptr, 1),
                  nullptr);
    // Two layers are made from here on, the drills at highest + 1 and the converted flashes at
    // highest + 2, so the order of the two conversions matters.
    const int highest = lyr_max_number(state->lists[0]);
    ASSERT_EQ(nced_gerber_to_drill(state, flashes->number, -1, 0, 1, 1, ""), 5);
    LayerRec* drills = lyr_find_existing(state->lists[0], highest + 1);
    ASSERT_NE(drills, nullptr);
    // The way back goes through the posted command and not a direct call, so its dispatch is
    // covered as well.
    cmd_macro_post(state, 10772, drills->number, -1, 0, 0, 0, "");
    LayerRec* back = lyr_find_existing(state->lists[0], highest + 2);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(count_pads(back), 5);

    const int pads_before = count_pads(drills);
    // Exports one layer, has gerbv draw it and returns the picture's file name. The error file
    // must be empty, so a file gerbv complains about fails even when its picture looks right.
    auto picture = [&](LayerRec* l, const std::string& name) {
        const std::string gbr = home.file(name + ".gbr"), png = home.file(name + ".png");
        const std::string err = home.file(name + ".err");
        EXPECT_EQ(gbr_export_sr274x(state, lyr_number(l), -1, gbr.c_str(), 0), 0) << name;
        e2e_test::e2e_gerbv_png(gbr, png, err, 400, 0, 0, 2.5, 2.5);
        EXPECT_EQ(frame_test::read_file(err), "") << name;
        return png;
    };
    // Exporting the drill layer would otherwise open the aperture warning, for which this test has
    // no answer queued.
    ini_write("Show Messages", "NC_Data_Export_Aperture_Creation_Warning", "NO");
    const std::string original = picture(flashes, "flashes");
    for (LayerRec* l : {back, drills}) {
        e2e_test::E2ePictureDiff d =
            e2e_test::e2e_compare_pictures(original, picture(l, l == back ? "back" : "drills"));
        EXPECT_TRUE(d.read);
        // Two blank pictures would also show no difference, so a minimum of dark pixels is
        // required in the original.
        EXPECT_GT(d.first_dark, 1000) << "the flashes were drawn";
        EXPECT_EQ(d.differing, 0) << d.counts;
    }
    EXPECT_EQ(count_pads(drills), pads_before) << "the NC layer's export leaves no data behind";
}

}  // namespace
