// NC Path Properties: the ten setting macro commands on the properties path
// (tool changes that leave derived holes with the old tool, kind changes and
// the replacements by a mill path, values that change nothing, the feed rate
// that redraws nothing) and the pick that opens the dialog of the path's kind.
#include <string>
#include <vector>

#include "nced_change_fixture.h"
#include "nced/nced_change.h"

namespace {


using nced_change_test::kNccMil;

class NcedPathProps : public nced_change_test::Fixture {
protected:
    int exec(int id, int a1, int a2 = 0, const char* text = nullptr)
    {
        cmd_macro_exec(state, id, a1, a2, 0, 0, 0, text);
        LayerRec* l = nullptr;
        NcPath* p = nullptr;
        nced_props_path(state, &l, &p);
        current = p;
        return p ? p->kind : 0;
    }
    NcPath* current = nullptr;
};

// The drill path's own hit moves to the new tool; the pilot hole of the
// mill path it carried stays with the old tool in a path of its own.
TEST_F(NcedPathProps, DrillToolChangeLeavesPilotHolesWithTheOldTool)
{
    NcPath* holes = pilot_holes_and_hit();
    ASSERT_NE(holes, nullptr);
    ASSERT_EQ(locs(nc_path_locs(holes)), (std::vector<std::string>{"7:0,0", "1:6350000,0"}));
    nced_props_set(layer, holes);
    exec(10757, 5);
    EXPECT_EQ(holes->tool, 5);
    EXPECT_EQ(locs(nc_path_locs(holes)), (std::vector<std::string>{"1:6350000,0"}));
    NcPath* old_tool = nullptr;
    for (NcPath* p : all_paths())
        if (p->kind == 3 && p->tool == 3)
            old_tool = p;
    ASSERT_NE(old_tool, nullptr);
    EXPECT_EQ(locs(nc_path_locs(old_tool)), (std::vector<std::string>{"7:0,0"}));
    EXPECT_TRUE(app_is_modified(state, kEditorNc));
}

TEST_F(NcedPathProps, KindChangesByTheTable)
{
    struct Case {
        const char* name;
        int kind;
        int to;
        int result;  // the properties path's kind afterwards
        bool replaced;
    };
    const Case cases[] = {
        {"plated to unplated", 2, 3, 3, false},
        {"unplated to plated", 3, 2, 2, false},
        {"plated to mill path does nothing", 2, 1, 2, false},
        {"milled slot to drilled", 5, 6, 6, false},
        {"drilled slot to milled", 6, 5, 5, false},
        {"milled circle to drilled", 7, 8, 8, false},
        {"drilled circle to milled", 8, 7, 7, false},
        {"drilled slot to mill path", 6, 1, 1, true},
        {"milled circle to mill path", 7, 1, 1, true},
        {"text stays", 4, 1, 4, false},
        {"mill path stays", 1, 2, 1, false},
        {"slot to a drill path does nothing", 5, 2, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nc_path_delete_all(state, layer, paths);
        NcPath* p = nullptr;
        if (c.kind == 2 || c.kind == 3)
            p = drill(c.kind, 2, {{0, 0}});
        else if (c.kind == 5 || c.kind == 6)
            p = slot(c.kind, 1, 0, 0, 100 * kNccMil, 0);
        else if (c.kind == 7 || c.kind == 8)
            p = circle(c.kind, 1, 0, 0, 100 * kNccMil, 0);
        else if (c.kind == 1)
            p = route(1, 0, 0, 100 * kNccMil);
        else
            p = add(c.kind, 2);
        nced_props_set(layer, p);
        EXPECT_EQ(exec(10761, c.to), c.result);
        EXPECT_EQ(current == p, !c.replaced);
        EXPECT_EQ(all_paths().size(), 1u);
    }
}

// A drilled circle of radius 1,000,000 cut outside by a 200,000 tool becomes
// one full circle of 1,100,000 round the same centre, in the circle's place;
// one undo brings the circle back.
TEST_F(NcedPathProps, DrilledCircleBecomesAFullCircleMillPath)
{
    NcPath* before = drill(2, 2, {{0, 0}});
    NcPath* c = circle(8, 1, 3000000, 2000000, 1000000, 1);
    NcPath* after = drill(3, 2, {{0, 0}});
    c->feed_rate = 777;
    nced_props_set(layer, c);
    undo_begin_step(state);
    ASSERT_EQ(exec(10761, 1), 1);
    NcPath* mill = current;
    ASSERT_NE(mill, c);
    EXPECT_EQ(all_paths(), (std::vector<NcPath*>{before, mill, after}));
    EXPECT_EQ(locs(nc_mill_drawn_locs(mill)),
              (std::vector<std::string>{"5:1900000,2000000", "2:1900000,2000000", "4:1900000,2000000"}));
    NcLoc* arc = static_cast<NcLoc*>(nc_mill_drawn_locs(mill)->first)->next;
    DbPoint centre{};
    ASSERT_EQ(nc_arc_center(arc, &centre), 1);
    EXPECT_EQ(centre.x, 3000000);
    EXPECT_EQ(centre.y, 2000000);
    EXPECT_EQ(nc_arc_radius(arc), 1100000);
    EXPECT_EQ(nc_arc_dir(arc), 0);
    EXPECT_EQ(mill->tool, 1);
    EXPECT_EQ(mill->feed_rate, 777);
    EXPECT_EQ(mill->comp_side, 0);
    undo_take_back(state);
    EXPECT_EQ(all_paths(), (std::vector<NcPath*>{before, c, after}));
}

// A milled circle's route is its tool path for its tool, without the pilot
// holes: the circle keeps its own pilot flag for an undo.
TEST_F(NcedPathProps, MilledCircleBecomesItsToolPath)
{
    NcPath* c = circle(7, 1, 0, 0, 1000000, 0);
    nc_path_set_pilot_tool(c, 2);
    nc_path_expand(state, layer, c);
    std::vector<std::string> route_locs;
    for (const std::string& l : locs(nc_path_locs(c)))
        if (l[0] != '7')
            route_locs.push_back(l);
    nced_props_set(layer, c);
    ASSERT_EQ(exec(10761, 1), 1);
    EXPECT_EQ(locs(nc_mill_drawn_locs(current)), route_locs);
    EXPECT_EQ(current->pilot_tool, 2);
    EXPECT_EQ(c->pilot_holes, 1);
}

// Values equal to the stored ones change nothing; the feed rate is stored
// without re-expanding (or drawing) the path, the other fields re-expand it.
TEST_F(NcedPathProps, EqualValuesChangeNothingAndTheFeedRateRedrawsNothing)
{
    NcPath* p = route(1, 0, 0, 100 * kNccMil);
    NcPath* t = add(4, 2);
    nc_path_set_text(t, "AB");
    nc_path_set_xy(t, 0, 0);
    NcPath* m = add(10, 0);
    nc_path_set_text(m, "Turn the board");
    struct Case {
        const char* name;
        NcPath* path;
        int id, a1, a2;
        const char* text;
        int answer;
        bool expanded;
    };
    const Case cases[] = {
        {"feed rate", p, 10760, 500, 0, nullptr, 1, false},
        {"same feed rate", p, 10760, 500, 0, nullptr, 0, false},
        {"pilot tool", p, 10758, 2, 0, nullptr, 1, true},
        {"same pilot tool", p, 10758, 2, 0, nullptr, 0, false},
        {"compensation", p, 10759, 1, 7, nullptr, 1, true},
        {"same compensation", p, 10759, 1, 7, nullptr, 0, false},
        {"none clears the index", p, 10759, 0, 7, nullptr, 1, true},
        {"same text", t, 10764, 0, 0, "AB", 0, false},
        {"longer text", t, 10764, 0, 0, "ABC", 1, true},
        {"vertical", t, 10765, 1, 0, nullptr, 1, true},
        {"same message", m, 10825, 0, 0, "Turn the board", 0, false},
        {"message", m, 10825, 0, 0, "Turn the board over", 1, true},
        {"message text on drilled text", t, 10825, 0, 0, "X", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nced_props_set(layer, c.path);
        c.path->changed = 1;
        app_clear_modified_all(state);
        cmd_macro_exec(state, c.id, c.a1, c.a2, 0, 0, 0, c.text);
        EXPECT_EQ(app_is_modified(state, kEditorNc), c.answer == 1);
        EXPECT_EQ(c.path->changed == 0, c.expanded);
    }
    EXPECT_EQ(p->feed_rate, 500);
    EXPECT_EQ(p->pilot_tool, 2);
    EXPECT_EQ(p->pilot_holes, 1);
    EXPECT_EQ(p->comp_side, 0);
    EXPECT_EQ(p->comp_index, 0);
    EXPECT_STREQ(nc_path_text(t), "ABC");
    EXPECT_EQ(nc_path_vertical(t), 1);
    EXPECT_STREQ(nc_path_text(m), "Turn the board over");
}

TEST_F(NcedPathProps, CircleRadiusAndSideChangeOnlyCircles)
{
    NcPath* c = circle(7, 1, 0, 0, 1000000, 0);
    NcPath* s = slot(5, 1, 0, 0, 100 * kNccMil, 0);
    nced_props_set(layer, c);
    exec(10762, 1200000);
    exec(10763, 1);
    DbPoint centre{};
    std::int32_t radius = 0;
    int outside = 0, direction = 0;
    nc_path_circle(c, &centre, &radius);
    nc_path_circle_flags(c, &outside, &direction);
    EXPECT_EQ(radius, 1200000);
    EXPECT_EQ(outside, 1);
    nced_props_set(layer, s);
    app_clear_modified_all(state);
    exec(10762, 5);
    exec(10763, 1);
    EXPECT_FALSE(app_is_modified(state, kEditorNc));
}

// Without a properties path (none picked, or the path deleted since) the
// commands do nothing.
TEST_F(NcedPathProps, NoPathNoChange)
{
    NcPath* p = route(1, 0, 0, 100 * kNccMil);
    nced_props_set(layer, p);
    undo_push_recording(0);
    nc_path_delete(state, layer, paths, &p);
    undo_pop_recording();
    app_clear_modified_all(state);
    for (int id : {10757, 10758, 10759, 10760, 10761, 10762, 10763, 10765})
        cmd_macro_exec(state, id, 3, 1, 0, 0, 0, nullptr);
    EXPECT_FALSE(app_is_modified(state, kEditorNc));
    EXPECT_EQ(nced_props_path(state, nullptr, nullptr), 0);
}

// A pick opens the dialog of the path's kind (cancelled here); an optional
// stop only says that it has nothing to change; a drill path holding only
// derived holes is not picked; nothing opens while a macro plays.
TEST_F(NcedPathProps, PickOpensTheDialogOfTheKind)
{
    route(1, 0, 0, 100 * kNccMil);
    drill(2, 2, {{300 * kNccMil, 0}});
    drill(3, 2, {{400 * kNccMil, 0}});
    NcPath* text = add(4, 2);
    nc_path_set_text(text, "A");
    nc_path_set_xy(text, 500 * kNccMil, 0);
    nc_path_expand(state, layer, text);
    slot(6, 2, 600 * kNccMil, 0, 650 * kNccMil, 0);
    circle(8, 2, 800 * kNccMil, 0, 20 * kNccMil, 0);
    NcPath* stop = add(9, 0);
    nc_path_set_xy(stop, 900 * kNccMil, 0);
    NcPath* message = add(10, 0);
    nc_path_set_text(message, "Hello");
    nc_path_set_xy(message, 1000 * kNccMil, 0);
    struct Case {
        const char* name;
        DbPoint at;
        const char* dialog;  // null: the stop's message
        int kind;
    };
    const Case cases[] = {
        {"mill path", {50 * kNccMil, 0}, "NC_MILL_PATH_PROP_DLG", 1},
        {"plated drill", {300 * kNccMil, 0}, "NC_DRILL_PATH_PROP_DLG", 2},
        {"unplated drill", {400 * kNccMil, 0}, "NC_DRILL_PATH_PROP_DLG", 3},
        {"drilled text", {500 * kNccMil, 0}, "NC_TEXT_PATH_PROP_DLG", 4},
        {"drilled slot", {620 * kNccMil, 0}, "NC_SLOT_PATH_PROP_DLG", 6},
        {"drilled circle", {780 * kNccMil, 0}, "NC_CIRCLE_PATH_PROP_DLG", 8},
        {"optional stop", {900 * kNccMil, 0}, nullptr, 9},
        {"operator message", {1000 * kNccMil, 0}, "NC_OPMSG_PATH_PROP_DLG", 10},
    };
    cmd_start(state, 1202);
    EXPECT_EQ(frame_ui::item_text(state->window->status_bar, 1106), "NC Path Properties - Select a path...");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.dialog)
            plat::expect_dialog(c.dialog, {plat::ui::click(1022)});
        else
            plat::expect_box("The optional stop has no properties that can be changed!", plat::IDOK);
        click(c.at.x, c.at.y);
        EXPECT_EQ(plat::unexpected_report(), "");
        LayerRec* l = nullptr;
        NcPath* p = nullptr;
        ASSERT_EQ(nced_props_path(state, &l, &p), 1);
        EXPECT_EQ(p->kind, c.kind);
    }
    state->command->macro_running = 1;
    click(50 * kNccMil, 0);
    state->command->macro_running = 0;
    cmd_event(state, 0, 0, kEventEnd);
    EXPECT_EQ(state->session->kind_masks[0], 511);
}

TEST_F(NcedPathProps, ADrillPathOfDerivedHolesOnlyIsNotPicked)
{
    NcPath* mill = route(1, 0, 0, 100 * kNccMil);
    nc_path_set_pilot_tool(mill, 3);
    nc_path_expand(state, layer, mill);
    // the only thing at the far corner is the pilot hole's drill path... and
    // the route's start: take the route out of the pick
    state->session->kind_masks[1] = 0x3FF & ~kNcPathMill;
    nced_props_set(nullptr, nullptr);
    cmd_start(state, 1202);
    state->session->kind_masks[1] = 0x3FF & ~kNcPathMill;
    click(0, 0);
    EXPECT_EQ(nced_props_path(state, nullptr, nullptr), 0);
    cmd_event(state, 0, 0, kEventEnd);
}

}  // namespace
