// Layer copy and scale: points mapped with halves away from zero and the
// offset added after, pads losing their net, items keeping D-code, flags
// and width, circles and arcs scaled with equal factors and strung (once
// reported) with unequal ones, the stroked copy's line strings, NC paths
// and the layer's NC type carried over, nothing left to undo; refusals (same layer, results outside the
// database area); edit_scale@ and the Scale Layer dialog's checks and post.
#include <algorithm>
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "design/design.h"
#include "design/footprint.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "photoplot/photoplot.h"

#include "edit_add_fixture.h"
#include "gerbv_util.h"

namespace {

using edit_add_test::kMil;

// Source data is built on top and copied to target. The helpers add it outside the journal.
class EditLayerScale : public edit_add_test::Fixture {
protected:
    void SetUp() override
    {
        edit_add_test::Fixture::SetUp();
        ASSERT_EQ(apt_table_set_from_params(state->apertures, 0, 1, 10 * kMil, 0, 0.0, nullptr, nullptr), 0);
        target = lyr_new_last(state->current_list);
        ASSERT_NE(target, nullptr);
        lyr_put_type(target, 1);
        // A non-zero status to start from, so that a copy setting it to 0 can be seen.
        target->status = 1;
    }
    void TearDown() override
    {
        // A message that no test announced fails the test here, before the base class takes the
        // design down.
        EXPECT_EQ(plat::unexpected_report(), "");
        edit_add_test::Fixture::TearDown();
    }
    Item* line(LayerRec* layer, std::vector<DbPoint> pts, std::int32_t width, std::uint8_t flags)
    {
        ListHead* v = vtx_list_new();
        for (DbPoint p : pts)
            vtx_append(v, p.x, p.y, 0);
        DrawAttr attr{layer, 0, flags, width};
        // Recording is off only between push and pop, so a step opened by the test stays as it
        // was.
        undo_push_recording(0);
        Item* i = itm_add_line(state, dsn_item_list(state), v, &attr, nullptr, 1);
        undo_pop_recording();
        return i;
    }
    Item* circle(LayerRec* layer, std::int32_t cx, std::int32_t cy, std::int32_t r)
    {
        DrawAttr attr{layer, 0, 0, 5 * kMil};
        undo_push_recording(0);
        Item* i = itm_add_circle(state, dsn_item_list(state), cx, cy, r, &attr, nullptr, 1);
        undo_pop_recording();
        return i;
    }
    Item* arc(LayerRec* layer)
    {
        // a quarter counter-clockwise from (1000, 0) to (0, 1000) about the origin
        DrawAttr attr{layer, 0, 0, 5 * kMil};
        undo_push_recording(0);
        // The numbers are centre (0, 0), radius 1000, start (1000, 0) and end (0, 1000).
        Item* i = itm_add_arc(state, dsn_item_list(state), 0, 0, 1000, 1000, 0, 0, 1000, &attr, nullptr, 1);
        undo_pop_recording();
        return i;
    }
    PadNode* pad(LayerRec* layer, std::int32_t x, std::int32_t y)
    {
        undo_push_recording(0);
        PadNode* p = pad_create(state, dsn_pad_list(state), x, y, layer, 0, nullptr, 1);
        undo_pop_recording();
        return p;
    }
    // Reads the layer's own index and not the design's item list, so it also shows that copied
    // items were entered in the index of the new layer. Nodes that hold no item are skipped.
    std::vector<Item*> items_on(LayerRec* layer)
    {
        std::vector<Item*> out;
        for (LayerIndexNode* n = itm_index_first(layer->item_index); n; n = itm_index_next(n))
            if (Item* it = itm_index_item(n))
                out.push_back(it);
        return out;
    }
    std::vector<PadNode*> pads_on(LayerRec* layer)
    {
        std::vector<PadNode*> out;
        for (PadNode* p = pad_first_on_layer(dsn_pad_list(state), layer); p; p = pad_next_on_layer(p, layer))
            out.push_back(p);
        return out;
    }
    // Takes in all macro posts after the given log position, not just one command, so a stray
    // extra post makes the comparison fail.
    std::vector<std::string> posted(std::size_t from)
    {
        std::vector<std::string> out;
        const auto& log = plat::ui_log();
        for (std::size_t i = from; i < log.size(); ++i)
            if (log[i].kind == "macro")
                out.push_back(log[i].text);
        return out;
    }
    LayerRec* target = nullptr;
};

TEST_F(EditLayerScale, PointsAreMappedWithHalvesAwayFromZeroThenMoved)
{
    struct Case {
        DbPoint from;
        double sx, sy;
        std::int32_t ox, oy;
        DbPoint to;
    };
    // -3 * 0.5 = -1.5 becomes -2, and 5 * 0.5 = 2.5 becomes 3. With the offset 100, -100 these
    // give 98 and -97. Adding the offset before rounding would give 98.5 and -97.5, hence 99 and
    // -98, so the third case settles the order.
    const Case cases[] = {
        {{-3, 5}, 0.5, 0.5, 0, 0, {-2, 3}},
        {{3, -5}, 0.5, 0.5, 0, 0, {2, -3}},
        {{-3, 5}, 0.5, 0.5, 100, -100, {98, -97}},
        {{1000, 1000}, 2.0, 1.0, 0, 0, {2000, 1000}},
    };
    for (const Case& c : cases) {
        pad(top, c.from.x, c.from.y);
        ASSERT_EQ(lyr_copy_scaled(state, top->number, target->number, c.sx, c.sy, c.ox, c.oy), 1);
        const std::vector<PadNode*> made = pads_on(target);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0]->x, c.to.x) << c.from.x << "," << c.from.y;
        EXPECT_EQ(made[0]->y, c.to.y) << c.from.x << "," << c.from.y;
        // Both layers are emptied so that the next case again starts with one source pad and finds
        // one copy.
        undo_push_recording(0);
        pad_delete_on_layer(state, dsn_pad_list(state), target);
        pad_delete_on_layer(state, dsn_pad_list(state), top);
        undo_pop_recording();
    }
}

TEST_F(EditLayerScale, AUnitCopyKeepsAttributesPadsLoseTheirNetAndNothingIsUndoable)
{
    // Three corners, a width and flags unlike the helpers' other values, so a copy that fell back
    // to defaults would differ.
    Item* src = line(top, {{0, 0}, {100 * kMil, 0}, {100 * kMil, 50 * kMil}}, 7 * kMil, 0x82);
    circle(top, 10 * kMil, 10 * kMil, 4 * kMil);
    PadNode* p = pad(top, 20 * kMil, 30 * kMil);
    undo_push_recording(0);
    // The net is given to the source pad, so the null found on the copy is the work of the copy
    // and not of the setup.
    p->net = net_find_or_create(state, "GND");
    undo_pop_recording();
    ASSERT_NE(p->net, nullptr);
    undo_begin_step(state);
    line(top, {{0, 0}, {1, 1}}, 1, 0);
    ASSERT_EQ(lyr_copy_scaled(state, top->number, target->number, 1.0, 1.0, 0, 0), 1);
    EXPECT_EQ(undo_can_undo(state), 0);
    // SetUp left this at 1, so the copy itself has reset it.
    EXPECT_EQ(target->status, 0);
    const std::vector<Item*> made = items_on(target);
    // Fatal on a mismatch, because the checks below index into the result. They also rely on the
    // copy keeping the source's order: the line first, then the circle.
    ASSERT_EQ(made.size(), items_on(top).size());
    EXPECT_EQ(made[0]->aperture, src->aperture);
    EXPECT_EQ(made[0]->flags, src->flags);
    EXPECT_EQ(made[0]->width, src->width);
    EXPECT_EQ(made[0]->layer, target);
    std::vector<std::int32_t> pts;
    // Coordinates are flattened to x, y, x, y, so one comparison covers the values, the order and
    // the number of vertices.
    for (VertexNode* v = vtx_first(itm_vertices(made[0])); v; v = vtx_next(v))
        pts.insert(pts.end(), {v->x, v->y});
    EXPECT_EQ(pts, (std::vector<std::int32_t>{0, 0, 100 * kMil, 0, 100 * kMil, 50 * kMil}));
    EXPECT_EQ(itm_kind(made[1]), kItemCircle);
    EXPECT_EQ(made[1]->u.circle.r, 4 * kMil);
    const std::vector<PadNode*> pads = pads_on(target);
    ASSERT_EQ(pads.size(), 1u);
    EXPECT_EQ(pads[0]->net, nullptr);
    EXPECT_EQ(pads[0]->dcode, p->dcode);
}

TEST_F(EditLayerScale, EqualScalesScaleRadiiUnequalOnesStringCirclesAndArcsOnce)
{
    circle(top, 1000, 0, 500);
    arc(top);
    // With both factors 2 the shapes stay a circle and an arc: centre 1000 to 2000, radius 500 to
    // 1000, arc radius 1000 to 2000 and its end (0, 1000) to (0, 2000).
    ASSERT_EQ(lyr_copy_scaled(state, top->number, target->number, 2.0, 2.0, 0, 0), 1);
    std::vector<Item*> made = items_on(target);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0]->u.circle.cx, 2000);
    EXPECT_EQ(made[0]->u.circle.r, 1000);
    EXPECT_EQ(made[1]->u.arc.r, 2000);
    EXPECT_EQ(made[1]->u.arc.ex, 0);
    EXPECT_EQ(made[1]->u.arc.ey, 2000);

    // A fresh layer, so that the items of the first copy do not mix with the strung ones.
    LayerRec* strung = lyr_new_last(state->current_list);
    // One message is announced although two items, a circle and an arc, have to be strung.
    plat::expect_dialog("tMessageBox", {plat::ui::key(plat::VK_RETURN)});
    ASSERT_EQ(lyr_copy_scaled(state, top->number, strung->number, 2.0, 1.0, 0, 0), 1);
    made = items_on(strung);
    ASSERT_EQ(made.size(), 2u);
    for (Item* it : made)
        EXPECT_EQ(itm_kind(it), kItemLine);
    // the circle from (cx - r, cy) around and back, x doubled
    VertexNode* first = vtx_first(itm_vertices(made[0]));
    // Centre (1000, 0) and radius 500 put the leftmost point at x = 500, doubled to 1000. The
    // rightmost, 1500, becomes 3000, while y keeps its 500 because its factor is 1.
    EXPECT_EQ(first->x, 1000);
    EXPECT_EQ(first->y, 0);
    std::int32_t max_x = 0, max_y = 0;
    VertexNode* last = first;
    for (VertexNode* v = first; v; v = vtx_next(v)) {
        max_x = std::max(max_x, v->x);
        max_y = std::max(max_y, v->y);
        last = v;
    }
    EXPECT_EQ(max_x, 3000);
    EXPECT_EQ(max_y, 500);
    // The string has to end where it began, or the circle would plot with a gap.
    EXPECT_EQ(last->x, 1000);
    EXPECT_EQ(last->y, 0);
    // the arc from its mapped start to its mapped end
    VertexNode* a0 = vtx_first(itm_vertices(made[1]));
    VertexNode* a1 = a0;
    for (VertexNode* v = a0; v; v = vtx_next(v))
        a1 = v;
    // The ends are mapped exactly: (1000, 0) to (2000, 0), and (0, 1000) stays where it is because
    // x is 0 and the y factor is 1.
    EXPECT_EQ(a0->x, 2000);
    EXPECT_EQ(a0->y, 0);
    EXPECT_EQ(a1->x, 0);
    EXPECT_EQ(a1->y, 1000);
}

TEST_F(EditLayerScale, NcDataAndTheNcTypeAreCarriedOver)
{
    // The target was given type 1 in SetUp, so finding 21 on it afterwards shows that the copy
    // changed it.
    lyr_put_type(top, 21);
    NcToolTable* table = nc_tbl_add(state, nc_tbl_list(state), 31, 1, "Drill");
    ASSERT_NE(table, nullptr);
    lyr_put_tool_table(top, table);
    NcPath* drill = nc_path_new(state, 2, 1, 0, 0, 0, 0, 0);
    ASSERT_EQ(nc_path_append(state, lyr_nc_paths(top), drill), 1);
    nc_drill_add_hit(state, drill, 1000, -3000);
    // This path differs from the drill path in the last argument. The copy takes over just the
    // path made with 0, so the count below is 1 and not 2.
    NcPath* panel = nc_path_new(state, 2, 1, 0, 0, 0, 0, 1);
    ASSERT_EQ(nc_path_append(state, lyr_nc_paths(top), panel), 1);
    nc_drill_add_hit(state, panel, 5, 5);
    ASSERT_EQ(lyr_copy_scaled(state, top->number, target->number, 0.5, 2.0, 10, 0), 1);
    EXPECT_EQ(target->type, 21);
    EXPECT_EQ(lyr_tool_table(target), table);
    ListHead* paths = lyr_nc_paths(target);
    ASSERT_EQ(paths->count, 1);
    auto* hit = static_cast<NcLoc*>(nc_path_locs(static_cast<NcPath*>(paths->first))->first);
    // x is 1000 * 0.5 + 10 = 510, y is -3000 * 2 = -6000. Unequal factors are accepted for drill
    // hits, which are single points.
    EXPECT_EQ(hit->x, 510);
    EXPECT_EQ(hit->y, -6000);
    nc_path_delete_all(state, target, paths);
    nc_path_delete_all(state, top, lyr_nc_paths(top));
    // Both layers let go of the table before the tables are deleted, so that neither is left
    // pointing at a deleted one.
    lyr_put_tool_table(top, nullptr);
    lyr_put_tool_table(target, nullptr);
    nc_tbl_delete_all(state);
    lyr_put_type(top, 0);
}

// A placed symbol definition's NC data for the source layer arrives placed
// as each component is (turned, mirrored, moved), then scaled; the
// definition keeps its own data.
TEST_F(EditLayerScale, PlacedSymbolsBringTheirNcDataAsPlaced)
{
    lyr_put_type(top, 21);
    NcToolTable* table = nc_tbl_add(state, nc_tbl_list(state), 31, 1, "Drill");
    ASSERT_NE(table, nullptr);
    lyr_put_tool_table(top, table);
    LibList* library = lib_fp_list_new("symbols");
    FootprintDef* sym = lib_fp_create(library, "SYM");
    ASSERT_NE(sym, nullptr);
    sym->shared = 1;
    // The anchor is not at the origin, so a copy that forgot to subtract it would be off by 100
    // before scaling. The hit at 1100 lies 1000 to its right.
    sym->anchor_x = 100;
    sym->anchor_y = 0;
    NcPath* drill = nc_path_new(state, 2, 1, 0, 0, 0, 0, 0);
    // The path goes into the definition's data for the top layer, not onto the layer itself.
    // Whatever arrives on the target has come through the components.
    ASSERT_EQ(nc_path_append(state, nc_data_layer_entry(sym->nc_data, top), drill), 1);
    nc_drill_add_hit(state, drill, 1100, 0);
    undo_push_recording(0);
    // One symbol placed three times: turned by 90 degrees, as it is, and with mirror value 2. The
    // turn and the mirror each send the hit in another direction.
    cmp_create(state, dsn_component_list(state), sym, 50000, 0, 90.0, 0, nullptr, nullptr);
    cmp_create(state, dsn_component_list(state), sym, 0, 70000, 0.0, 0, nullptr, nullptr);
    cmp_create(state, dsn_component_list(state), sym, -50000, 0, 0.0, 2, nullptr, nullptr);
    undo_pop_recording();

    ASSERT_EQ(lyr_copy_scaled(state, top->number, target->number, 2.0, 2.0, 10, 0), 1);
    std::vector<std::string> hits;
    ListHead* paths = lyr_nc_paths(target);
    for (auto* p = static_cast<NcPath*>(paths->first); p; p = p->next)
        for (auto* h = static_cast<NcLoc*>(nc_path_locs(p)->first); h; h = h->next)
            hits.push_back(std::to_string(h->x) + "," + std::to_string(h->y));
    // Sorted so that the order in which components are visited does not matter. These are strings,
    // so "100010" comes before "2010".
    std::sort(hits.begin(), hits.end());
    // 1,000 from the anchor: up from (50000, 0), right of (0, 70000), left of (-50000, 0)
    EXPECT_EQ(hits, (std::vector<std::string>{"-101990,0", "100010,2000", "2010,140000"}));
    // The placing and scaling must work on copies: the definition is shared by three components,
    // and a change to it would show in all of them.
    auto* own = static_cast<NcLoc*>(nc_path_locs(drill)->first);
    EXPECT_EQ(own->x, 1100);
    EXPECT_EQ(own->y, 0);

    nc_path_delete_all(state, target, paths);
    undo_push_recording(0);
    // The components go before the library, since they were made from its definition.
    cmp_list_delete_all(state, dsn_component_list(state), 0);
    undo_pop_recording();
    lib_fp_list_free(state, library);
    lyr_put_tool_table(top, nullptr);
    lyr_put_tool_table(target, nullptr);
    nc_tbl_delete_all(state);
    lyr_put_type(top, 0);
}

// A 100 %/100 % copy plots as its source does: gerbv's pictures of the two
// layers' RS-274-X files agree pixel for pixel.
TEST_F(EditLayerScale, AUnitCopyPlotsAsItsSourceInGerbv)
{
    // The test needs outside programs, so without them it is skipped and not failed.
    if (!gerbv_test::available())
        GTEST_SKIP() << "gerbv or ImageMagick missing";
    line(top, {{200 * kMil, 200 * kMil}, {2000 * kMil, 500 * kMil}, {2000 * kMil, 1200 * kMil}}, 40 * kMil, 0);
    circle(top, 1000 * kMil, 1500 * kMil, 300 * kMil);
    pad(top, 1800 * kMil, 1800 * kMil);
    ASSERT_EQ(lyr_copy_scaled(state, top->number, target->number, 1.0, 1.0, 0, 0), 1);
    const std::string from = dir.file("from.gbr"), to = dir.file("to.gbr");
    ASSERT_EQ(gbr_export_sr274x(state, top->number, -1, from.c_str(), 0), 0);
    ASSERT_EQ(gbr_export_sr274x(state, target->number, -1, to.c_str(), 0), 0);
    const std::string a = gerbv_test::picture(from), b = gerbv_test::picture(to);
    // The mean difference is multiplied by the picture's size, so a few differing pixels do not
    // round away to 0. Error output is joined to the result, so a command that fails with a
    // message does not pass as "0".
    const std::string cmd = std::string(KORVEL_MAGICK) + " '" + a + "' '" + b +
                            "' -compose difference -composite -format '%[fx:round(mean*w*h*3)]' info: 2>&1";
    std::string out;
    if (std::FILE* p = popen(cmd.c_str(), "r")) {
        char buf[64];
        while (std::fgets(buf, sizeof buf, p))
            out += buf;
        pclose(p);
    }
    EXPECT_EQ(out, "0");
    // Two blank pictures would agree as well, so one point is checked to be drawn: 2.0, 0.8 lies
    // on the upright stretch at x = 2000 mil between 500 and 1200. The next point is the circle's
    // centre, which stays dark because only the outline is drawn.
    EXPECT_EQ(gerbv_test::lit(a, 2.0, 0.8), 1);  // on the line
    EXPECT_EQ(gerbv_test::lit(a, 1.0, 1.5), 0);  // inside it
}

TEST_F(EditLayerScale, AStrokedCopyTurnsCirclesAndArcsIntoLineStrings)
{
    circle(top, 1000, 0, 500);
    arc(top);
    line(top, {{0, 0}, {10, 0}}, 1, 0);
    // No factors and no message here: this call strings circles and arcs by design, where the
    // scaled copy does so only for unequal factors.
    ASSERT_EQ(lyr_copy_stroked(state, top->number, target->number), 1);
    const std::vector<Item*> made = items_on(target);
    ASSERT_EQ(made.size(), 3u);
    int lines = 0;
    for (Item* it : made)
        lines += itm_kind(it) == kItemLine;
    EXPECT_EQ(lines, 3);
    // The source keeps its circle and arc; stringing happens on the copies.
    EXPECT_EQ(items_on(top).size(), 3u);
    // the circle's string starts at (cx + r, cy)
    bool found = false;
    // All strings are searched, so the test does not depend on their order. The start is 1000 +
    // 500 = 1500, the right-hand side, while the scaled copy starts its string on the left.
    for (Item* it : made) {
        VertexNode* v = vtx_first(itm_vertices(it));
        found |= v->x == 1500 && v->y == 0;
    }
    EXPECT_TRUE(found);
}

TEST_F(EditLayerScale, RefusalsCopyNothing)
{
    // One pad is enough to count: a refusal has to leave the number of pads on both layers as it
    // was.
    pad(top, 1000 * kMil, 0);
    plat::expect_box("Target Layer cannot be same as Template Layer", plat::IDOK);
    EXPECT_EQ(lyr_copy_scaled(state, top->number, top->number, 2.0, 2.0, 0, 0), 0);
    EXPECT_EQ(pads_on(top).size(), 1u);
    // 1,000 mil = 12,700,000 units; a factor of 60 passes 715,000,000
    plat::expect_box("outside the database area", plat::IDOK);
    EXPECT_EQ(lyr_copy_scaled(state, top->number, target->number, 60.0, 1.0, 0, 0), 0);
    EXPECT_TRUE(pads_on(target).empty());
    // 12,700,000 * 50 = 635,000,000 lies inside the limit, while 60 gives 762,000,000. The same
    // call with the smaller factor shows that the limit, and not the layers, caused the refusal.
    EXPECT_EQ(lyr_copy_scaled(state, top->number, target->number, 50.0, 1.0, 0, 0), 1);
    EXPECT_EQ(pads_on(target).size(), 1u);
}

TEST_F(EditLayerScale, TheMacroCommandDropsSignsAndTheDialogChecksBeforePosting)
{
    pad(top, -3, 5);
    // 50000000 stands for 50 percent, a factor of 0.5. Had the minus sign counted, -3 would have
    // come out as 2 and not as -2.
    EXPECT_EQ(mc_edit_scale(state, top->number, target->number, -50000000, 50000000), 1);
    ASSERT_EQ(pads_on(target).size(), 1u);
    EXPECT_EQ(pads_on(target)[0]->x, -2);
    EXPECT_EQ(pads_on(target)[0]->y, 3);

    // the dialog: the template is the current layer, the target a new
    // layer after the highest (no empty "Layer_" layer exists); the
    // percentages shown are those last used
    state->attr->layer = top;
    // Worked out before the command runs, since the post has to name a layer number that is not
    // yet in use.
    const int next = lyr_max_number(state->current_list) + 1;
    // Makes a script step that compares a field's text. It captures by value because the step runs
    // later, inside the dialog, when this call's arguments are gone.
    auto shows = [](int id, const char* want) {
        return plat::ui::call([id, want](plat::HWND dlg) {
            char text[64] = "";
            plat::GetDlgItemText(dlg, id, text, sizeof text);
            EXPECT_STREQ(text, want);
        });
    };
    // Only the y field is typed into. x keeps the 100 shown, so the post carries 100000000 and
    // 50000000.
    plat::expect_dialog("LAYERSCALE_DLG",
                        {shows(1004, "100.000000"), shows(1001, "L1:Layer_1"), plat::ui::type(1005, "50"),
                         plat::ui::click(1998)});
    std::size_t from = plat::ui_log().size();
    cmd_start(state, 327);
    EXPECT_EQ(posted(from), (std::vector<std::string>{"edit_scale@ " + std::to_string(top->number) + " " +
                                                      std::to_string(next) + " 100000000 50000000"}));
    // a template holding mill paths is refused unequal factors; the dialog
    // stays until Cancel, which posts nothing
    undo_push_recording(0);
    // Clears the pad that the macro command put on the target earlier in this test.
    pad_delete_on_layer(state, dsn_pad_list(state), target);
    undo_pop_recording();
    lyr_put_type(top, 21);
    // The second argument is 1 for a mill path, where the drill paths above use 2.
    NcPath* mill = nc_path_new(state, 1, 1, 0, 0, 0, 0, 0);
    ASSERT_EQ(nc_path_append(state, lyr_nc_paths(top), mill), 1);
    plat::expect_box("Source Layer cannot contain Mill data\nwhen x and y scale factors differ", plat::IDOK);
    // The y field opens with the 50 typed last time, so the factors already differ and OK (1998)
    // is refused without any typing. The dialog must still be open for the second click, 1999.
    plat::expect_dialog("LAYERSCALE_DLG", {shows(1005, "50.000000"), plat::ui::click(1998), plat::ui::click(1999)});
    from = plat::ui_log().size();
    cmd_start(state, 327);
    EXPECT_TRUE(posted(from).empty());
    // The mill path is removed before the layer goes back to its plain type, so no NC data stays
    // behind on it.
    nc_path_delete_all(state, top, lyr_nc_paths(top));
    lyr_put_type(top, 0);
}

}  // namespace
