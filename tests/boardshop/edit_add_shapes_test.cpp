// The Add commands for lines, rectangles, circles and arcs, driven by macro
// (the command token, "axy@" points, "back@" and "end@") and by command
// events: the items they leave, their degenerate cases, the layer and
// aperture refusals, the prompts and taking back a point.
#include <cmath>
#include <string>
#include <vector>

#include "aperture/aperture.h"

#include "edit_add_fixture.h"

namespace {

using edit_add_test::kMil;
// Both apertures are 20 mils across and differ in shape alone, so a test that swaps them checks
// the effect of the shape.
constexpr int kShRoundIndex = 10, kShSquareIndex = 11;

// The shared setup for the shape commands: a 10-mil width on the top layer with no aperture
// chosen, and arcs kept as true arcs. Tests about apertures set the width to -1 so that the
// aperture index counts instead. Macro points are in mils, while event() takes database units.
class EditAddShapes : public edit_add_test::Fixture {
protected:
    void SetUp() override
    {
        edit_add_test::Fixture::SetUp();
        *state->attr = DrawAttr{top, -1, 0x80, 10 * kMil};
        // Sectorizing would turn circles and arcs into lines, and most of the checks here read
        // them back as circle and arc items.
        state->settings->output.sectorize = 0;
        state->settings->output.sect_angle = 30.0;
        ui_statbar_toggle(state, 0);
        state->settings->status_field_mode = 0;
        ASSERT_EQ(apt_table_set_from_params(state->apertures, kShRoundIndex, 1, 20 * kMil, 0, 0.0, nullptr, nullptr),
                  kShRoundIndex);
        ASSERT_EQ(apt_table_set_from_params(state->apertures, kShSquareIndex, 2, 20 * kMil, 0, 0.0, nullptr, nullptr),
                  kShSquareIndex);
    }
    // This overload hides the base class's mils(), so the base version has to be named to be
    // reached.
    edit_add_test::Mils mils(Item* line) { return Fixture::mils(itm_vertices(line)); }
    std::string status() { return frame_ui::item_text(state->window->status_bar, 1106); }
    // Unlike the pour tests' helper of the same name, this one does not scale, so callers multiply
    // by kMil themselves.
    void event(int x, int y, int ev) { click(x, y, ev); }
};

using Pts = edit_add_test::Mils;

TEST_F(EditAddShapes, PolylineKeepsOneVertexOfARepeatedPointAndBackStartsTheNext)
{
    // The second (100, 0) adds no vertex, leaving three from four points. "back@" finishes that
    // line without ending the command, so the next two points make a second line, which "end@"
    // completes.
    play("add_line@\naxy@ 0, 0\naxy@ 100, 0\naxy@ 100, 0\naxy@ 100, 50\nback@\n"
         "axy@ 200, 200\naxy@ 300, 200\nend@\n");
    std::vector<Item*> got = items();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(itm_kind(got[0]), kItemLine);
    EXPECT_EQ(mils(got[0]), (Pts{{0, 0}, {100, 0}, {100, 50}}));
    EXPECT_EQ(mils(got[1]), (Pts{{200, 200}, {300, 200}}));
    DrawAttr a{};
    itm_get_attr(got[0], &a);
    EXPECT_EQ(a.layer, top);
    EXPECT_EQ(a.width, 10 * kMil);
    // Ending the command must hand the pending line over to the design and leave no pointer to it
    // in the session.
    EXPECT_EQ(state->session->pending_item, nullptr);
    EXPECT_EQ(app_is_modified(state, kEditorCam), 1);
}

TEST_F(EditAddShapes, OnePointThenRightButtonOrEndMakesNothing)
{
    // With one point entered, the first right button drops the point and the second ends the
    // command, whereas "end@" does both at once. Neither may leave a line with a single vertex.
    for (const char* last : {"back@\nback@\n", "end@\n"}) {
        play(std::string("add_line@\naxy@ 5, 5\n") + last);
        EXPECT_TRUE(items().empty()) << last;
        EXPECT_EQ(state->command->done, 1) << last;
    }
}

TEST_F(EditAddShapes, RightButtonWithNothingPendingEndsEveryCommand)
{
    for (int id : {211, 212, 213, 214, 215, 216, 217}) {
        cmd_start(state, id);
        EXPECT_EQ(state->command->done, 0) << id;
        event(0, 0, kEventBack);
        EXPECT_EQ(state->command->done, 1) << id;
    }
}

TEST_F(EditAddShapes, RectangleIsAClosedOutlineAndInTheCapEditorOneWideLine)
{
    play("add_rectangle@\naxy@ 0, 0\naxy@ 100, 20\nend@\n");
    ASSERT_EQ(items().size(), 1u);
    // Two corners give five vertices, the first repeated at the end to close the outline.
    EXPECT_EQ(mils(items()[0]), (Pts{{0, 0}, {100, 0}, {100, 20}, {0, 20}, {0, 0}}));

    // the Cap editor: one line along the long axis, as wide as the short side
    ListHead* caps = itm_list_of_editor(state, nullptr);
    // The same call is made before and after switching the editor, and the lists must differ, or
    // the cap's line would be mixed with the CAM items.
    state->current_editor = kEditorCap;
    ListHead* cap_items = itm_list_of_editor(state, nullptr);
    ASSERT_NE(cap_items, nullptr);
    ASSERT_NE(cap_items, caps);
    cmd_start(state, 441);
    event(0, 0, kEventPoint);
    event(100 * kMil, 20 * kMil, kEventPoint);
    event(0, 0, kEventEnd);
    Item* line = itm_first(cap_items);
    ASSERT_NE(line, nullptr);
    // For a box of 100 by 20 the line runs along x at half the height, y = 10, and is 20 mils
    // wide. Its aperture is -1 because the width alone sizes it.
    EXPECT_EQ(mils(line), (Pts{{0, 10}, {100, 10}}));
    EXPECT_EQ(itm_width(line), 20 * kMil);
    EXPECT_EQ(itm_aperture(line), -1);
    // The cap's items are removed while its editor is current, since the base fixture's item list
    // is the CAM one.
    itm_list_delete_all(state, cap_items, 0);
    state->current_editor = kEditorCam;
}

TEST_F(EditAddShapes, CircleByCentreAndRadiusAndThreeCollinearPointsUseTheDiameter)
{
    // The first circle's radius is the distance to (30, 40), which is 50. The second's points lie
    // on one line and have no common circle, so the first two, 0 and 100, serve as a diameter:
    // centre 50, radius 50. The third point plays no part.
    play("add_circle@\naxy@ 0, 0\naxy@ 30, 40\nadd_circle3pts@\naxy@ 0, 0\naxy@ 100, 0\naxy@ 300, 0\nend@\n");
    std::vector<Item*> got = items();
    ASSERT_EQ(got.size(), 2u);
    DbPoint c{};
    std::int32_t r = 0;
    ASSERT_EQ(itm_kind(got[0]), kItemCircle);
    itm_circle_get(got[0], &c, &r);
    EXPECT_EQ(c.x, 0);
    EXPECT_EQ(r, 50 * kMil);
    ASSERT_EQ(itm_kind(got[1]), kItemCircle);
    itm_circle_get(got[1], &c, &r);
    EXPECT_EQ(c.x, 50 * kMil);
    EXPECT_EQ(c.y, 0);
    EXPECT_EQ(r, 50 * kMil);
}

TEST_F(EditAddShapes, ZeroRadiusCircleMakesNothingButMarksTheDesign)
{
    // Cleared first, so the flag seen afterwards can't be left over from the setup.
    app_clear_modified(state, kEditorCam);
    play("add_circle@\naxy@ 10, 10\naxy@ 10, 10\nend@\n");
    EXPECT_TRUE(items().empty());
    EXPECT_EQ(app_is_modified(state, kEditorCam), 1);
}

// Arcs: the command, the points (mils), and the arc expected (centre,
// radius, start, end in mils, counter-clockwise), or none.
struct ShArcCase {
    const char* name;
    const char* lines;
    // When this is false the loop stops after checking that no item was made, and the coordinates
    // that follow are not read.
    bool made;
    int cx, cy, r, sx, sy, ex, ey;
};

// In "centre and angles" the third point (0, 300) gives just a direction, so the arc ends at (0,
// 100) on the radius set by the second point. The three-point command takes start, end and then a
// point between them. A clockwise entry has its ends swapped, so both orders store the same arc.
// The tangent arc from (0, 0) to (10, 10) is likewise stored starting at (10, 10).
const ShArcCase kShArcCases[] = {
    {"centre and angles", "add_arc@\naxy@ 0, 0\naxy@ 100, 0\naxy@ 0, 300\n", true, 0, 0, 100, 100, 0, 0, 100},
    {"third point on the centre", "add_arc@\naxy@ 0, 0\naxy@ 100, 0\naxy@ 0, 0\n", false, 0, 0, 0, 0, 0, 0, 0},
    {"start point on the centre", "add_arc@\naxy@ 0, 0\naxy@ 0, 0\naxy@ 50, 50\n", false, 0, 0, 0, 0, 0, 0, 0},
    {"three points, counter-clockwise", "add_arc3pts@\naxy@ 100, 0\naxy@ -100, 0\naxy@ 0, 100\n", true, 0, 0, 100,
     100, 0, -100, 0},
    {"three points, clockwise swapped", "add_arc3pts@\naxy@ -100, 0\naxy@ 100, 0\naxy@ 0, 100\n", true, 0, 0, 100,
     100, 0, -100, 0},
    {"three points, all one", "add_arc3pts@\naxy@ 5, 5\naxy@ 5, 5\naxy@ 5, 5\n", false, 0, 0, 0, 0, 0, 0, 0},
    {"tangent, diagonal", "add_arctang@\naxy@ 0, 0\naxy@ 10, 10\n", true, 10, 0, 10, 10, 10, 0, 0},
};

TEST_F(EditAddShapes, ArcCasesMakeTheirArcOrNothing)
{
    for (const ShArcCase& k : kShArcCases) {
        // Each case starts with an empty list, so a count of one can't include an earlier case's
        // arc.
        itm_list_delete_all(state, dsn_item_list(state), 1);
        // The table's macros stop after their last point, and the ending is added here for every
        // case.
        play(std::string(k.lines) + "end@\n");
        std::vector<Item*> got = items();
        if (!k.made) {
            EXPECT_TRUE(got.empty()) << k.name;
            continue;
        }
        ASSERT_EQ(got.size(), 1u) << k.name;
        ASSERT_EQ(itm_kind(got[0]), kItemArc) << k.name;
        DbPoint c{}, s{}, e{};
        std::int32_t r = 0;
        itm_arc_get(got[0], &c, &r, &s, &e);
        EXPECT_EQ(c.x, k.cx * kMil) << k.name;
        EXPECT_EQ(c.y, k.cy * kMil) << k.name;
        EXPECT_EQ(r, k.r * kMil) << k.name;
        EXPECT_EQ(s.x, k.sx * kMil) << k.name;
        EXPECT_EQ(s.y, k.sy * kMil) << k.name;
        EXPECT_EQ(e.x, k.ex * kMil) << k.name;
        EXPECT_EQ(e.y, k.ey * kMil) << k.name;
        EXPECT_EQ(itm_flags(got[0]) & 1, 0) << k.name;
    }
}

TEST_F(EditAddShapes, TangentArcOnAnAxisIsAStraightLineAndOnItsStartIsNothing)
{
    // The points are used in pairs. The first pair shares its y, so the tangent arc flattens to a
    // line. The second pair is one point twice and makes nothing. If the second arc were chained
    // from (10, 0), there would be a second item.
    play("add_arctang@\naxy@ 0, 0\naxy@ 10, 0\naxy@ 20, 20\naxy@ 20, 20\nend@\n");
    std::vector<Item*> got = items();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(itm_kind(got[0]), kItemLine);
    EXPECT_EQ(mils(got[0]), (Pts{{0, 0}, {10, 0}}));
}

TEST_F(EditAddShapes, SectorizedCircleAndArcAreLinesOfShortSegments)
{
    state->settings->output.sectorize = 1;
    state->settings->output.sect_angle = 30.0;
    play("add_circle@\naxy@ 0, 0\naxy@ 100, 0\nadd_arc@\naxy@ 0, 0\naxy@ 100, 0\naxy@ 0, 100\nend@\n");
    std::vector<Item*> got = items();
    ASSERT_EQ(got.size(), 2u);
    for (Item* it : got)
        ASSERT_EQ(itm_kind(it), kItemLine);
    Pts circle = mils(got[0]);
    // 360 / 30 makes 12 segments, so 13 vertices with the first repeated. The quarter arc below
    // has 90 / 30 = 3 segments and 4 vertices.
    ASSERT_EQ(circle.size(), 13u);
    EXPECT_EQ(circle.front(), std::make_pair(100, 0));
    EXPECT_EQ(circle.back(), std::make_pair(100, 0));
    Pts arc = mils(got[1]);
    ASSERT_EQ(arc.size(), 4u);
    EXPECT_EQ(arc.front(), std::make_pair(100, 0));
    EXPECT_EQ(arc.back(), std::make_pair(0, 100));
    // Vertices are stored as whole database units, so each may miss the radius slightly. The 2 is
    // in those units, not in mils.
    for (VertexNode* v = vtx_first(itm_vertices(got[1])); v; v = vtx_next(v))
        EXPECT_NEAR(std::hypot(double(v->x), double(v->y)), 100.0 * kMil, 2.0);
}

TEST_F(EditAddShapes, ApertureChangeWhileSuspendedSplitsThePolyline)
{
    // A width of -1 makes the aperture index decide the line's size and shape, which is what this
    // test changes half way.
    state->attr->width = -1;
    state->attr->dcode = kShRoundIndex;
    cmd_start(state, 211);
    event(0, 0, kEventPoint);
    event(100 * kMil, 0, kEventPoint);
    event(100 * kMil, 100 * kMil, kEventPoint);
    cmd_event(state, 0, 0, kEventSuspend);
    state->attr->dcode = kShSquareIndex;
    // A line item carries one aperture, so on resuming the points so far stay with the round one.
    // The new line starts again at the last point, (100, 100), which keeps the two joined.
    cmd_event(state, 0, 0, kEventResume);
    event(0, 100 * kMil, kEventPoint);
    event(0, 0, kEventEnd);
    std::vector<Item*> got = items();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(mils(got[0]), (Pts{{0, 0}, {100, 0}, {100, 100}}));
    EXPECT_EQ(itm_aperture(got[0]), kShRoundIndex);
    EXPECT_EQ(mils(got[1]), (Pts{{100, 100}, {0, 100}}));
    EXPECT_EQ(itm_aperture(got[1]), kShSquareIndex);
}

TEST_F(EditAddShapes, TakingBackPointsReturnsToTheVertexBefore)
{
    cmd_start(state, 211);
    event(0, 0, kEventPoint);
    event(10 * kMil, 0, kEventPoint);
    event(20 * kMil, 0, kEventPoint);
    cmd_event(state, 0, 0, kEventUndoStep);
    EXPECT_EQ(state->command->p1x, 10 * kMil);
    // Three points less one leave two vertices, and the next segment would start from the second
    // point.
    EXPECT_EQ(vtx_count(itm_vertices(state->session->pending_item)), 2);
    cmd_event(state, 0, 0, kEventUndoStep);
    // Taking back the second point would leave a line of one vertex, so the pending item goes
    // altogether. The first point survives in the command's own state, with sub-state 1.
    EXPECT_EQ(state->session->pending_item, nullptr);
    EXPECT_EQ(state->command->sub_state, 1);
    EXPECT_EQ(state->command->p1x, 0);
    cmd_event(state, 0, 0, kEventUndoStep);
    EXPECT_EQ(state->command->sub_state, 0);
    // Drawing again from the start shows that none of the points taken back leaks into the new
    // line.
    event(5 * kMil, 5 * kMil, kEventPoint);
    event(5 * kMil, 50 * kMil, kEventPoint);
    event(0, 0, kEventEnd);
    ASSERT_EQ(items().size(), 1u);
    EXPECT_EQ(mils(items()[0]), (Pts{{5, 5}, {5, 50}}));
}

TEST_F(EditAddShapes, UndoTakesBackAWholePolyline)
{
    play("add_line@\naxy@ 0, 0\naxy@ 10, 0\naxy@ 10, 10\nend@\n");
    ASSERT_EQ(items().size(), 1u);
    // The line has two segments but was recorded as one step, so a single undo removes all of it.
    undo_take_back(state);
    EXPECT_TRUE(items().empty());
}

TEST_F(EditAddShapes, PointsOnReferenceAndNcLayersAreRefusedWithTheirMessages)
{
    top->status = 2;
    cmd_start(state, 211);
    plat::expect_box("reference layer", plat::kDefaultButton);
    event(0, 0, kEventPoint);
    // A refused point must not count as entered, so the command still waits for its first point.
    EXPECT_EQ(state->command->sub_state, 0);
    top->status = 0;
    // The same command is still running. The layer is checked at each point, not just when the
    // command starts.
    lyr_put_type(top, 21);
    plat::expect_box("cannot take drawn data", plat::kDefaultButton);
    event(0, 0, kEventPoint);
    EXPECT_EQ(state->command->sub_state, 0);
    event(0, 0, kEventEnd);
    // at the start: the NC layer's warning, and the command goes on
    plat::expect_box("holds NC data", plat::kDefaultButton);
    cmd_start(state, 212);
    EXPECT_EQ(state->command->done, 0);
    // An empty list shows that the announced warning did appear. Without this, a start that said
    // nothing would pass as well.
    EXPECT_TRUE(plat::unused_expectations().empty());
    event(0, 0, kEventEnd);
    lyr_put_type(top, 0);
    // under a macro the refusal is silent
    top->status = 2;
    // No box is announced here, as the macro must be refused without showing one.
    play("add_line@\naxy@ 0, 0\naxy@ 10, 0\nend@\n");
    EXPECT_TRUE(items().empty());
    top->status = 0;
}

TEST_F(EditAddShapes, NonRoundApertureEndsCircleCommandsAndOnlyWarnsLines)
{
    // With the width at -1 the square aperture is what a circle would be drawn with, and the
    // command ends before it takes a point.
    state->attr->width = -1;
    state->attr->dcode = kShSquareIndex;
    plat::expect_box("Circles must be drawn with round", plat::kDefaultButton);
    cmd_start(state, 213);
    EXPECT_EQ(state->command->done, 1);
    EXPECT_TRUE(plat::unused_expectations().empty());
    // a square is regular: lines take it without a word
    cmd_start(state, 211);
    EXPECT_EQ(state->command->done, 0);
    event(0, 0, kEventEnd);
    // silent under a macro
    play("add_arc@\naxy@ 0, 0\naxy@ 10, 0\naxy@ 0, 10\nend@\n");
    // No arc is made although all three points were given, so the aperture refusal holds for arcs
    // as it does for circles.
    EXPECT_TRUE(items().empty());
    // a width with the round end cap passes; without it a circle ends
    state->attr->width = 5 * kMil;
    state->attr->flags = 0;
    plat::expect_box("Circles must be drawn with round", plat::kDefaultButton);
    cmd_start(state, 214);
    EXPECT_EQ(state->command->done, 1);
    state->attr->flags = 0x80;
    cmd_start(state, 214);
    EXPECT_EQ(state->command->done, 0);
    event(0, 0, kEventEnd);
}

// The prompt of each command and sub-state.
struct ShPromptCase {
    int id;
    // How many points to enter before the prompt is read, which is also the sub-state the command
    // should have reached.
    int points;
    const char* prompt;
};

const ShPromptCase kShPrompts[] = {
    {211, 0, "LINE: Enter first point . . ."},      {211, 1, "LINE: Enter next point . . ."},
    {212, 1, "RECT: Enter second corner . . ."},    {213, 0, "CIRCLE: Enter center point . . ."},
    {213, 1, "CIRCLE: Enter point on circle . . ."}, {214, 2, "CIRCLE-3Pts: Enter third point . . ."},
    {215, 1, "ARC: Enter starting angle . . ."},    {215, 2, "ARC: Enter ending angle . . ."},
    {216, 1, "ARC-3Pts: Enter second point . . ."}, {217, 0, "ARC-Tang: Enter tangent point . . ."},
};

TEST_F(EditAddShapes, PromptsNameTheNextPoint)
{
    for (const ShPromptCase& k : kShPrompts) {
        cmd_start(state, k.id);
        // The first two points come out as (7, 10) and (14, 15) mils. They differ in both x and y,
        // so no shape is degenerate when its prompt is read.
        for (int i = 0; i < k.points; ++i)
            event((i + 1) * 7 * kMil, (i * i + 2) * 5 * kMil, kEventPoint);
        EXPECT_EQ(status(), k.prompt) << k.id << "/" << k.points;
        event(0, 0, kEventEnd);
    }
}

TEST_F(EditAddShapes, PromptsAreCutToTheirBuffer)
{
    const std::string long_text(120, 'x');
    // 79 characters and the terminator make 80 bytes. The long first part fills them, so the later
    // parts are dropped.
    EXPECT_EQ(std::string(add_prompt_join(long_text.c_str(), "a", "b", "c")).size(), 79u);
    EXPECT_STREQ(add_prompt_join5("A", "B", "C", "D", "E"), "ABCDE");
}

}  // namespace
