// The NC side of the selection edits: paths of every kind moved, turned and
// mirrored with the session's transform (arcs with their centres and
// directions, tabs given the other side's definition), drilled text turned
// by quarter turns and by other angles, copies in tool order, deletion, and
// single drill hits moved, copied and deleted; NC data copied and moved
// onto another NC layer with its tools mapped by size, and the refusals.
#include <string>
#include <vector>

#include "edit/edit.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "nced/nced.h"
#include "tools/tools.h"
#include "nced_test_util.h"

namespace {

// Fixture and tests that build NC paths on the fixture's layer, set the session's edit transform
// with move(), run one edit by operation code and compare the result as text from locs() and
// tools(). The transform stays in the session until the next move(), so several edits in a row may
// share it. In the direct edits, codes 2, 5, 6 and 7 change data in place, 3 makes a transformed
// copy and 4 deletes. The derived fixture further down adds a second layer with its own tool table
// for copies and moves between layers.
class NcedSelect : public nced_test::NcLayerFixture {
protected:
    NcedSelect() : NcLayerFixture(9200) {}
    void SetUp() override
    {
        NcLayerFixture::SetUp();
        tabs = nc_tab_list(state);
        ASSERT_NE(tabs, nullptr);
        nc_tab_list_clear(tabs);
        // The transform lives in the session, so a test that sets none starts from one that
        // changes nothing.
        move(0, 0, 0, 0, 0.0, 0);
    }
    void TearDown() override
    {
        // Paths go before the tab list because tab locations point at definitions in that list;
        // the base teardown comes last.
        nc_path_delete_all(state, layer, paths);
        nc_tab_list_clear(tabs);
        NcLayerFixture::TearDown();
    }
    // The turn, in degrees, is made about (cx, cy) and the shift is added after it. With (0, 100,
    // 1000, 0, 180) the point (0, 0) turns to (2000, 0) and ends at (2000, 100).
    void move(int dx, int dy, int cx, int cy, double angle, int mirror)
    {
        state->session->edit_transform = EditTransform{dx, dy, cx, cy, angle, mirror};
    }
    // Appends the path to the end of the layer's list whatever its tool number, so a test decides
    // the order itself. The list owns the path and TearDown deletes it.
    NcPath* path(int kind, int tool)
    {
        NcPath* p = nc_path_new(state, kind, tool, 0, 0, 0, 0, 0);
        EXPECT_EQ(nc_path_append(state, paths, p), 1);
        return p;
    }
    // Writes a location as "kind@x,y " and adds "c" with the centre and "d" with the direction for
    // an arc. The blank after the last entry is part of the expected strings; a null list gives an
    // empty string. The kinds seen here are 1 hit, 2 arc, 3 tab, 4 extract and 5 plunge.
    static std::string locs(ListHead* list)
    {
        std::string out;
        for (NcLoc* l = list ? static_cast<NcLoc*>(list->first) : nullptr; l; l = l->next) {
            out += std::to_string(l->kind) + "@" + std::to_string(l->x) + "," + std::to_string(l->y);
            if (NcArcData* a = nc_arc_data(l))
                out += "c" + std::to_string(a->cx) + "," + std::to_string(a->cy) + "d" + std::to_string(a->direction);
            out += " ";
        }
        return out;
    }
    // Tool numbers in list order, so both the place of a copy and a missing path show up in one
    // string.
    std::string tools() const
    {
        std::string out;
        for (NcPath* p = nc_layer_first_path(layer); p; p = p->next)
            out += std::to_string(p->tool) + " ";
        return out;
    }

    ListHead* tabs = nullptr;
};

TEST_F(NcedSelect, EveryKindFollowsTheTransform)
{
    NcPath* mill = path(1, 1);
    ListHead* drawn = nc_mill_drawn_locs(mill);
    nc_loc_append_plunge(state, drawn, 0, 0);
    // The arc is at (1000, 0) with its centre at (1500, 0).
    nc_loc_append_arc(state, drawn, 1000, 0, 1500, 0, 500, 0);
    nc_loc_append_extract(state, drawn, 2000, 0);
    NcPath* drill = path(2, 1);
    nc_drill_add_hit(state, drill, 100, 200);
    NcPath* slot = path(5, 1);
    nc_path_set_slot(slot, 0, 0, 300, 0);
    NcPath* circle = path(7, 1);
    nc_path_set_circle(circle, 400, 500, 50, 0, 1);
    NcPath* stop = path(9, 0);
    nc_path_set_xy(stop, -10, 20);

    // about (1000, 0): a half turn, then up by 100
    move(0, 100, 1000, 0, 180.0, 0);
    // The transform takes (x, y) to (2000 - x, 100 - y). The hit (100, 200) becomes (1900, -100)
    // and the slot's end (300, 0) becomes (1700, 100). An edit in place hands back the same path.
    for (NcPath* p : {mill, drill, slot, circle, stop})
        EXPECT_EQ(nced_path_edit(state, layer, p, 5), p);
    // The arc's own point sits on the turning centre and just rises by 100, while its centre goes
    // from 1500 to 500. A turn keeps the direction at 0.
    EXPECT_EQ(locs(drawn), "5@2000,100 2@1000,100c500,100d0 4@0,100 ");
    EXPECT_EQ(locs(nc_path_locs(drill)), "1@1900,-100 ");
    DbPoint s{}, e{}, c{};
    std::int32_t radius = 0;
    nc_path_slot(slot, &s, &e);
    EXPECT_EQ(s.x, 2000);
    EXPECT_EQ(s.y, 100);
    EXPECT_EQ(e.x, 1700);
    nc_path_circle(circle, &c, &radius);
    EXPECT_EQ(c.x, 1600);
    EXPECT_EQ(c.y, -400);
    // A turn and a shift move the centre but leave the radius as it was.
    EXPECT_EQ(radius, 50);
    DbPoint m{};
    nc_path_text_xy(stop, &m);
    EXPECT_EQ(m.x, 2010);
    EXPECT_EQ(m.y, 80);

    // a mirror toggles the arc's direction
    move(0, 0, 0, 0, 0.0, 2);
    // Mirror 2 negates x here and keeps y. The points change sides, so the arc has to run the
    // other way round to keep its shape: direction 0 becomes 1.
    nced_path_edit(state, layer, mill, 2);
    EXPECT_EQ(locs(drawn), "5@-2000,100 2@-1000,100c-500,100d1 4@0,100 ");
    // other operations leave the path alone
    EXPECT_EQ(nced_path_edit(state, layer, mill, 9), nullptr);
    // A null result alone doesn't prove that nothing happened, since a deletion returns null too;
    // the locations are compared as well.
    EXPECT_EQ(locs(drawn), "5@-2000,100 2@-1000,100c-500,100d1 4@0,100 ");
}

TEST_F(NcedSelect, DrilledTextTurnsByQuarterTurnsKeepTheirBox)
{
    struct Case {
        double angle;
        int vertical;
        std::int32_t x, y;
    };
    // text at (500, 200) whose hits span (100..1100, 100..300)
    const Case cases[] = {
        {90.0, 1, -100, 100},   // corners (-100, 100), (-300, 1100): rightmost of the lowest
        {-270.0, 1, -100, 100},
        {180.0, 0, -1100, -300},
        {270.0, 1, 300, -1100},
        {360.0, 0, 100, 100},
        {90.0004, 1, -100, 100},
        {45.0, 0, 212, 494},    // only the reference point turns
    };
    for (const Case& k : cases) {
        NcPath* text = path(4, 1);
        nc_path_set_xy(text, 500, 200);
        nc_path_set_text(text, "AB");
        auto* ext = static_cast<NcTextExt*>(text->ext);
        // Two opposite corners are enough to fix the box, so the expected points can be worked out
        // by hand.
        nc_loc_append_hit(state, &ext->hits, 100, 100);
        nc_loc_append_hit(state, &ext->hits, 1100, 300);
        move(0, 0, 0, 0, k.angle, 0);
        nced_path_edit(state, layer, text, 6);
        EXPECT_EQ(nc_path_vertical(text), k.vertical) << k.angle;
        DbPoint at{};
        nc_path_text_xy(text, &at);
        EXPECT_EQ(at.x, k.x) << k.angle;
        EXPECT_EQ(at.y, k.y) << k.angle;
        // The next case starts from a fresh text, as this one has already been turned.
        nc_path_delete_all(state, layer, paths);
    }
}

TEST_F(NcedSelect, MirroredTabsTakeTheOtherSide)
{
    // A tab definition with a side, here 0, for which mirroring needs a counterpart on side 1.
    MillTab* left = nc_tab_add(state, tabs);
    ASSERT_NE(left, nullptr);
    left->style = 2;
    left->side = 0;
    left->cutter_size = 100000;
    left->hole_count = 3;
    left->hole_size = 25000;
    nc_tab_set_name(left, "Edge");
    // This definition of style 1 serves as the contrast: mirroring leaves its tab pointing at it.
    MillTab* brk = nc_tab_add(state, tabs);
    brk->style = 1;
    nc_tab_set_name(brk, "Break");

    NcPath* mill = path(1, 1);
    ListHead* drawn = nc_mill_drawn_locs(mill);
    nc_loc_append_plunge(state, drawn, 0, 0);
    NcLoc* t1 = nc_loc_append_tab(state, drawn, 500, 0, left);
    NcLoc* t2 = nc_loc_append_tab(state, drawn, 700, 0, brk);
    nc_loc_append_extract(state, drawn, 1000, 0);

    move(0, 0, 0, 0, 0.0, 1);
    nced_path_edit(state, layer, mill, 2);
    // The edit swaps the definition the location points at; the old definition itself isn't
    // altered, since other tabs may share it.
    MillTab* right = nc_loc_tab_ref(t1);
    ASSERT_NE(right, left);
    EXPECT_EQ(right->side, 1);
    EXPECT_STREQ(right->name, "Edge_OppSide");
    EXPECT_EQ(nc_loc_tab_ref(t2), brk);
    // Two definitions were made by hand and the mirror added one.
    EXPECT_EQ(tabs->count, 3);

    // back again: the left definition; a second mirror finds the right one
    nced_path_edit(state, layer, mill, 2);
    EXPECT_EQ(nc_loc_tab_ref(t1), left);
    nced_path_edit(state, layer, mill, 2);
    EXPECT_EQ(nc_loc_tab_ref(t1), right);
    EXPECT_EQ(tabs->count, 3);
    // a move alone keeps the definition
    move(10, 0, 0, 0, 0.0, 0);
    nced_path_edit(state, layer, mill, 5);
    EXPECT_EQ(nc_loc_tab_ref(t1), right);
}

TEST_F(NcedSelect, CopiesGoInToolOrderAndDeletionTakesThePath)
{
    path(1, 1);
    NcPath* three = path(2, 3);
    nc_drill_add_hit(state, three, 0, 0);
    NcPath* two = path(2, 2);
    nc_drill_add_hit(state, two, 50, 50);
    // The paths stand in the order they were appended, not sorted by tool.
    EXPECT_EQ(tools(), "1 3 2 ");
    move(1000, 0, 0, 0, 0.0, 0);
    NcPath* copy = nced_path_edit(state, layer, three, 3);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, three);
    // The copy goes directly behind the path of the same tool, not to the end of the list.
    EXPECT_EQ(tools(), "1 3 3 2 ");
    EXPECT_EQ(copy->prev, three);
    EXPECT_EQ(locs(nc_path_locs(copy)), "1@1000,0 ");
    // The shift of 1000 is applied to the copy; the source stays at (0, 0).
    EXPECT_EQ(locs(nc_path_locs(three)), "1@0,0 ");

    EXPECT_EQ(nced_path_edit(state, layer, three, 4), nullptr);
    EXPECT_EQ(tools(), "1 3 2 ");
    // The tool string can't tell the copy from its source, so the pointer shows which of the two
    // was deleted. The variable "three" must not be used from here on.
    EXPECT_EQ(nc_layer_first_path(layer)->next, copy);
}

TEST_F(NcedSelect, SingleHitsMoveCopyAndDelete)
{
    NcPath* drill = path(3, 1);
    NcLoc* a = nc_drill_add_hit(state, drill, 100, 0);
    NcLoc* b = nc_drill_add_hit(state, drill, 200, 0);
    move(0, 0, 0, 0, 90.0, 0);
    // A turn by 90 degrees takes (100, 0) to (0, 100). The hit keeps its record and its place in
    // the drill order.
    EXPECT_EQ(nced_loc_edit(state, layer, drill, a, 7), a);
    EXPECT_EQ(locs(nc_path_locs(drill)), "1@0,100 1@200,0 ");
    // The copy of (200, 0) lands at (0, 200) and joins the end of the same path.
    NcLoc* copy = nced_loc_edit(state, layer, drill, b, 3);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(locs(nc_path_locs(drill)), "1@0,100 1@200,0 1@0,200 ");
    EXPECT_EQ(nced_loc_edit(state, layer, drill, a, 4), nullptr);
    EXPECT_EQ(locs(nc_path_locs(drill)), "1@200,0 1@0,200 ");

    // a location of another kind is left alone
    NcPath* mill = path(1, 1);
    NcLoc* p = nc_loc_append_plunge(state, nc_mill_drawn_locs(mill), 5, 5);
    EXPECT_EQ(nced_loc_edit(state, layer, mill, p, 5), nullptr);
    EXPECT_EQ(p->x, 5);
}

// Through the selection edit engine: a path and a single hit moved as one
// step that one undo puts back and a redo repeats; a selected tab deleted
// leaves its route.
TEST_F(NcedSelect, TheEngineMovesPathsAndHitsUndoablyAndDeletesTabs)
{
    ListHead selection{};
    ListHead* saved_selection = state->selection;
    // The engine works on the state's selection. It is pointed at a local list here, so the old
    // pointer must be put back before the test returns.
    state->selection = &selection;
    state->settings->undo_on = 1;
    undo_init(state);
    undo_set_recording(1);
    NcPath* drill = path(2, 1);
    nc_drill_add_hit(state, drill, 100, 200);
    NcLoc* second = nc_drill_add_hit(state, drill, 300, 400);
    NcPath* slot = path(5, 1);
    nc_path_set_slot(slot, 0, 0, 300, 0);
    auto slot_text = [&] {
        DbPoint a{}, b{};
        nc_path_slot(slot, &a, &b);
        return std::to_string(a.x) + "," + std::to_string(a.y) + "-" + std::to_string(b.x) + "," + std::to_string(b.y);
    };
    // Drops what building the paths recorded, so that the single undo below takes back the move
    // and not the setup.
    undo_journals_clear(state);
    edit_sel_add(state, ref_make_nc_path(layer, slot));
    // One hit of the path is selected, so the other must stay at (100, 200).
    edit_sel_add(state, ref_make_nc_vertex(layer, drill, second));
    move(1000, 2000, 0, 0, 0.0, 0);
    sel_apply_current(state, 0, 2);
    EXPECT_EQ(slot_text(), "1000,2000-1300,2000");
    EXPECT_EQ(locs(nc_path_locs(drill)), "1@100,200 1@1300,2400 ");
    // One step back has to restore both the slot and the hit.
    undo_replay_back(state);
    EXPECT_EQ(slot_text(), "0,0-300,0");
    EXPECT_EQ(locs(nc_path_locs(drill)), "1@100,200 1@300,400 ");
    undo_replay_forward(state);
    EXPECT_EQ(slot_text(), "1000,2000-1300,2000");
    EXPECT_EQ(locs(nc_path_locs(drill)), "1@100,200 1@1300,2400 ");
    // The second half must act on the tab alone.
    edit_sel_clear(state, 0);

    MillTab* tab = nc_tab_add(state, tabs);
    NcPath* mill = path(1, 1);
    ListHead* drawn = nc_mill_drawn_locs(mill);
    nc_loc_append_plunge(state, drawn, 0, 0);
    // Inserted behind the plunge, the last location so far; the extract follows it.
    NcLoc* t = nc_loc_insert_data(state, drawn, static_cast<NcLoc*>(drawn->last), 3, 1000, 0, tab, 0);
    nc_loc_append_extract(state, drawn, 2000, 0);
    edit_sel_add(state, ref_make_nc_vertex(layer, mill, t));
    sel_apply_current(state, 6, 4);
    edit_sel_clear(state, 0);
    EXPECT_EQ(locs(drawn), "5@0,0 4@2000,0 ");
    undo_replay_back(state);
    EXPECT_EQ(locs(drawn), "5@0,0 3@1000,0 4@2000,0 ");
    // Recording stops and the journals are emptied before TearDown deletes the paths and tabs.
    undo_set_recording(0);
    undo_clear_all(state);
    state->selection = saved_selection;
}

// Two NC layers with different tool tables, for copies and moves between them. Tests fill
// "selection" with references themselves, and "made" collects references to the copies.
class NcedSelectToLayer : public NcedSelect {
protected:
    void SetUp() override
    {
        NcedSelect::SetUp();
        nc_tbl_delete_all(state);
        source_table = nc_tbl_add(state, nc_tbl_list(state), 1, 1, "Source");
        target_table = nc_tbl_add(state, nc_tbl_list(state), 2, 1, "Target");
        tool(source_table, 1, 3, 300000);
        tool(source_table, 2, 2, 500000);
        // Has the number of the source's tool 1 but another size, so a copy that kept the number
        // without comparing sizes would show up as 100000.
        tool(target_table, 1, 3, 100000);
        lyr_put_tool_table(layer, source_table);
        target = lyr_find(state->lists[0], 9201);
        ASSERT_NE(target, nullptr);
        lyr_put_type(target, 21);
        lyr_put_tool_table(target, target_table);
    }
    void TearDown() override
    {
        // References are released while the paths they name still exist.
        ref_release_list(&selection);
        ref_release_list(&made);
        nc_path_delete_all(state, target, lyr_nc_paths(target));
        // Layers hold pointers to the tables, so they are detached before the tables are deleted.
        for (LayerRec* l = lyr_first(state->lists[0]); l; l = lyr_next(l))
            lyr_put_tool_table(l, nullptr);
        nc_tbl_delete_all(state);
        NcedSelect::TearDown();
    }
    static void tool(NcToolTable* table, int ref, int type, std::int32_t size)
    {
        nced_test::add_tool(table, ref, ref, type, size);
    }
    // Writes a path as "kind:tool(size)" with its locations and a semicolon. Sizes are looked up
    // in target_table, which must therefore be the table the target layer uses; a tool number not
    // found there shows as -1.
    std::string target_paths()
    {
        std::string out;
        for (NcPath* p = nc_layer_first_path(target); p; p = p->next) {
            NcTool* t = nc_tool_find(target_table, p->tool);
            // A path with no location, such as a stop, ends right after its tool size.
            out += std::to_string(p->kind) + ":" + std::to_string(p->tool) + "(" +
                   std::to_string(t ? t->size : -1) + ")" + locs(nc_path_first_loc(p) ? nc_path_locs(p) : nullptr) +
                   ";";
        }
        return out;
    }
    std::vector<plat::UiLogEntry> boxes() const
    {
        std::vector<plat::UiLogEntry> out;
        for (const plat::UiLogEntry& e : plat::ui_log())
            if (e.kind == "box")
                out.push_back(e);
        return out;
    }

    NcToolTable* source_table = nullptr;
    NcToolTable* target_table = nullptr;
    LayerRec* target = nullptr;
    ListHead selection{};
    ListHead made{};
};

TEST_F(NcedSelectToLayer, CopiedHitsAndPathsTakeTargetToolsOfTheirSize)
{
    NcPath* drill = path(2, 1);
    NcLoc* hit = nc_drill_add_hit(state, drill, 100, 200);
    nc_drill_add_hit(state, drill, 300, 400);
    NcPath* slot = path(5, 2);
    nc_path_set_slot(slot, 0, 0, 1000, 0);
    // Refers to one hit and not to the whole drill path, so the hit at (300, 400) must not arrive
    // on the target.
    ref_make_nc_vertex_to(&selection, layer, drill, hit);
    ref_make_nc_path_to(&selection, layer, slot);
    ASSERT_EQ(nced_copy_to_nc_layer(state, &selection, &made, target), 2);
    // a drill tool of 300000 and a mill tool of 500000 were added; the
    // copied slot is expanded on its new layer
    EXPECT_EQ(target_paths(), "2:2(300000)1@100,200 ;5:3(500000)5@0,0 4@1000,0 ;");
    EXPECT_EQ(target_table->tools.count, 3);
    EXPECT_EQ(ref_list_count(&made), 2);
    // the source keeps its data
    EXPECT_EQ(locs(nc_path_locs(drill)), "1@100,200 1@300,400 ");
    EXPECT_EQ(tools(), "1 2 ");
    // a second copy finds the tools and the drill path
    ASSERT_EQ(nced_copy_to_nc_layer(state, &selection, nullptr, target), 2);
    EXPECT_EQ(target_table->tools.count, 3);
    EXPECT_EQ(lyr_nc_paths(target)->count, 3);
}

TEST_F(NcedSelectToLayer, MovesTakeTheDataOffItsLayer)
{
    NcPath* drill = path(3, 1);
    NcLoc* hit = nc_drill_add_hit(state, drill, 100, 200);
    nc_drill_add_hit(state, drill, 300, 400);
    NcPath* stop = path(9, 1);
    nc_path_set_xy(stop, 7, 8);
    ref_make_nc_vertex_to(&selection, layer, drill, hit);
    ref_make_nc_path_to(&selection, layer, stop);
    // one table for both layers: the references stay
    lyr_put_tool_table(target, source_table);
    // target_paths() reads sizes through this member, so it has to follow the layer's new table.
    target_table = source_table;
    ASSERT_EQ(nced_move_to_nc_layer(state, &selection, target), 2);
    EXPECT_EQ(target_paths(), "3:1(300000)1@100,200 ;9:1(300000);");
    EXPECT_EQ(locs(nc_path_locs(drill)), "1@300,400 ");
    EXPECT_EQ(tools(), "1 ");  // the drill path keeps its other hit
}

TEST_F(NcedSelectToLayer, RefusalsAndTheQuestion)
{
    NcPath* drill = path(2, 1);
    nc_drill_add_hit(state, drill, 100, 200);
    // A reference that isn't NC data; alone in the selection, it leaves nothing to copy.
    ref_make_item_to(&selection, dsn_item_list(state), nullptr);
    char label[64] = "";
    lyr_label_with_type(target, label);
    // The answer is queued before the call that opens the box.
    plat::expect_box("NC Copy", plat::kDefaultButton);
    EXPECT_EQ(nced_copy_to_nc_layer(state, &selection, &made, target), 0);
    EXPECT_EQ(lyr_nc_paths(target)->count, 0);

    ref_make_nc_path_to(&selection, layer, drill);
    // With both sorts of data selected the user is asked first, and Cancel leaves both layers as
    // they were.
    plat::expect_box("NC Copy", plat::IDCANCEL);
    EXPECT_EQ(nced_move_to_nc_layer(state, &selection, target), 0);
    EXPECT_EQ(lyr_nc_paths(target)->count, 0);
    EXPECT_EQ(tools(), "1 ");
    plat::expect_box("NC Copy", plat::IDOK);
    EXPECT_EQ(nced_copy_to_nc_layer(state, &selection, &made, target), 1);
    EXPECT_EQ(lyr_nc_paths(target)->count, 1);

    // a layer without a tool table takes nothing
    lyr_put_tool_table(target, nullptr);
    lyr_label_with_type(target, label);
    plat::expect_box("NC Copy", plat::kDefaultButton);
    EXPECT_EQ(nced_copy_to_nc_layer(state, &selection, &made, target), 0);
    const std::vector<plat::UiLogEntry> shown = boxes();
    // Stops the test on another count, since the loop below indexes four texts by the boxes shown.
    ASSERT_EQ(shown.size(), 4u);
    // In the order of the calls: nothing to copy, the question for a move, the question for a
    // copy, no tool table. The wording changes between "moved" and "copied", but the caption is
    // the same.
    const std::string texts[] = {
        "There is no NC Data selected, therefore there is nothing to copy to layer " + std::string(label) + "!\n",
        "There is both NC Data and non-NC Data selected,\nonly NC Data will be moved to layer " + std::string(label) +
            "!\n",
        "There is both NC Data and non-NC Data selected,\nonly NC Data will be copied to layer " + std::string(label) +
            "!\n",
        "Layer " + std::string(label) + " has no NC tool table, so NC Data cannot be copied to it!\n",
    };
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].caption, "NC Copy");
        EXPECT_EQ(shown[i].text, texts[i]);
    }
    // Still the one path from the confirmed copy.
    EXPECT_EQ(lyr_nc_paths(target)->count, 1);
}

}  // namespace
