// Sectorize: a circle becomes one closed line string from (cx + r, cy), an
// arc ends exactly on its circle, undo brings the arcs back, other objects a
// macro selected stay, and the command puts the settings back at its end.
#include <cmath>
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "tools/tools.h"

#include "edit_change_fixture.h"

namespace {

using edit_add_test::kMil;

// Puts circles and arcs into the design with undo recording off, turns them into line strings by
// macro command or by a pick through the dialog, and checks the vertices against the circle they
// came from. SetUp fixes the sector angle at 10 degrees, on which the expected vertex count rests.
// Items and vertices are copied into vectors first, so counts, first and last points can be
// compared directly.
class EditChangeSector : public edit_change_test::Fixture {
protected:
    void SetUp() override
    {
        edit_change_test::Fixture::SetUp();
        state->settings->output.sect_angle = 10.0;
        ASSERT_EQ(apt_table_set_from_params(state->apertures, 0, 1, 5 * kMil, 0, 0.0, nullptr, nullptr), 0);
    }
    DrawAttr attr() { return DrawAttr{top, 0, 0x80, -1}; }
    // Takes its centre and radius in mils and scales them to stored units, and leaves no undo step
    // behind.
    Item* circle(int cx, int cy, int r)
    {
        const DrawAttr a = attr();
        undo_push_recording(0);
        Item* i = itm_add_circle(state, dsn_item_list(state), cx * kMil, cy * kMil, r * kMil, &a, nullptr, 1);
        undo_pop_recording();
        return i;
    }
    std::vector<Item*> of_kind(int kind)
    {
        std::vector<Item*> out;
        for (Item* i = itm_first(dsn_item_list(state)); i; i = itm_next(i))
            if (itm_kind(i) == kind)
                out.push_back(i);
        return out;
    }
    std::vector<VertexNode*> vertices(Item* line)
    {
        std::vector<VertexNode*> out;
        for (VertexNode* v = vtx_first(itm_vertices(line)); v; v = vtx_next(v))
            out.push_back(v);
        return out;
    }
};

TEST_F(EditChangeSector, CircleBecomesAClosedStringAndUndoBringsItBack)
{
    Item* c = circle(100, 50, 40);
    edit_sel_add(state, ref_make_item(dsn_item_list(state), c));
    cmd_macro_exec(state, 10080, 0, 0, 0, 0, 0, nullptr);
    EXPECT_TRUE(of_kind(kItemCircle).empty());
    const std::vector<Item*> lines = of_kind(kItemLine);
    ASSERT_EQ(lines.size(), 1u);
    const std::vector<VertexNode*> v = vertices(lines[0]);
    // 360 degrees in steps of 10 makes 36 sectors, so a full turn cannot have fewer points.
    ASSERT_GE(v.size(), 36u);
    // The string starts at cx + r = 100 + 40 = 140 mils, level with the centre, and the last
    // vertex repeats that point to close it.
    EXPECT_EQ(v.front()->x, 140 * kMil);
    EXPECT_EQ(v.front()->y, 50 * kMil);
    EXPECT_EQ(v.back()->x, 140 * kMil);
    EXPECT_EQ(v.back()->y, 50 * kMil);
    // Vertices are whole numbers, so each may miss the exact radius slightly through rounding; 2
    // units are allowed.
    for (VertexNode* p : v)
        EXPECT_NEAR(std::hypot(p->x - 100.0 * kMil, p->y - 50.0 * kMil), 40.0 * kMil, 2.0);
    EXPECT_EQ(lines[0]->aperture, 0);
    EXPECT_EQ(lines[0]->layer, top);
    EXPECT_EQ(selection.first, nullptr);
    undo_take_back(state);
    // The pointer is compared: undo brings back the same item, not a new circle of equal size.
    EXPECT_EQ(of_kind(kItemCircle), std::vector<Item*>{c});
    EXPECT_TRUE(of_kind(kItemLine).empty());
}

TEST_F(EditChangeSector, ArcEndsOnItsCircleAndOtherObjectsStay)
{
    const DrawAttr a = attr();
    undo_push_recording(0);
    // the stored end lies 3 units outside the circle of radius 20 mils
    Item* arc = itm_add_arc(state, dsn_item_list(state), 0, 0, 20 * kMil, 20 * kMil, 0, 0, 20 * kMil + 3, &a,
                            nullptr, 1);
    ListHead* v = vtx_list_new();
    vtx_append(v, 0, -50 * kMil, 0);
    vtx_append(v, 50 * kMil, -50 * kMil, 0);
    Item* line = itm_add_line(state, dsn_item_list(state), v, &a, nullptr, 1);
    undo_pop_recording();
    // The radius is read from the stored arc, as this is the value the last vertex has to land on.
    const std::int32_t r = arc->u.arc.r;
    // If the stored end already lay on the circle, the check at the bottom would prove nothing.
    ASSERT_NE(arc->u.arc.ey, r);
    edit_sel_add(state, ref_make_item(dsn_item_list(state), arc));
    edit_sel_add(state, ref_make_item(dsn_item_list(state), line));
    cmd_macro_exec(state, 10080, 0, 0, 0, 0, 0, nullptr);
    EXPECT_TRUE(of_kind(kItemArc).empty());
    std::vector<Item*> lines = of_kind(kItemLine);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0] == line || lines[1] == line);
    // The place of the new line in the list is not assumed; it is whichever of the two is not the
    // line drawn above.
    Item* made = lines[0] == line ? lines[1] : lines[0];
    const std::vector<VertexNode*> p = vertices(made);
    ASSERT_GE(p.size(), 2u);
    EXPECT_EQ(p.front()->x, 20 * kMil);
    EXPECT_EQ(p.front()->y, 0);
    EXPECT_EQ(p.back()->x, 0);
    // The end is pulled in to (0, r), 3 units short of the stored end point.
    EXPECT_EQ(p.back()->y, r);
}

TEST_F(EditChangeSector, PickOpensTheDialogAndTheEndRestoresTheSettings)
{
    circle(100, 50, 40);
    // Both settings get known values before the command starts, because these are what it has to
    // put back.
    state->settings->output.sectorize = 0;
    state->settings->output.sect_angle = 10.0;
    cmd_start(state, 320);
    EXPECT_EQ(frame_ui::item_text(state->window->status_bar, 1106), "SECTORIZE [Single] Select Circle/Arc...");
    plat::expect_dialog("SECTORIZE_DLG", {plat::ui::type(1003, "45"), plat::ui::click(1998)});
    // (140,50) is on the circle itself, at its rightmost point, not at its centre.
    click(140 * kMil, 50 * kMil, kEventPoint);
    EXPECT_TRUE(of_kind(kItemCircle).empty());
    const std::vector<Item*> lines = of_kind(kItemLine);
    ASSERT_EQ(lines.size(), 1u);
    // 360 / 45 gives 8 sectors, and the repeated starting point makes 9 vertices.
    EXPECT_EQ(vertices(lines[0]).size(), 9u);  // 45 degree steps, closed
    // The typed angle stays in the settings while the command runs; the end event is what brings
    // 10 back.
    EXPECT_DOUBLE_EQ(state->settings->output.sect_angle, 45.0);
    cmd_event(state, 0, 0, kEventEnd);
    EXPECT_DOUBLE_EQ(state->settings->output.sect_angle, 10.0);
    EXPECT_EQ(state->settings->output.sectorize, 0);
}

}  // namespace
