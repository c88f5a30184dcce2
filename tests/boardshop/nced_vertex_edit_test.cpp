// Vertex and segment edits of mill paths through their commands: deleting
// a plunge, the vertex after an arc and a middle segment; the refusal of a
// one-segment path; moving a rectangle's corner with the tab proportions
// kept, a short edge losing its tab with one message, a vertex held on its
// circle, a slot's end moved in one undo step; adding vertices and the two
// refusals; clicks on arcs and last segments; the view toggles.
#include <cmath>
#include <string>
#include <vector>

#include "nced_change_fixture.h"

namespace {

using nced_change_test::kNccMil;
constexpr std::int32_t kVeM = 100 * kNccMil;

class NcedVertexEdit : public nced_change_test::Fixture {
protected:
    void SetUp() override
    {
        nced_change_test::Fixture::SetUp();
        tabs = nc_tab_list(state);
        tab = nc_tab_add(state, tabs);
        ASSERT_NE(tab, nullptr);
        tab->style = 2;
        tab->cutter_size = 127000;
        tab->hole_count = 2;
        tab->web = 254000;
        z = nc_tab_width(tab);
        ASSERT_GT(z, 0);
        ASSERT_LT(z, kVeM);
        state->session->ortho_mode = 2;
    }
    void TearDown() override
    {
        nced_change_test::Fixture::TearDown();
        nc_tab_list_clear(tabs);
        state->session->ortho_mode = 0;
    }
    // a mill path through the locations given as {kind, x, y}
    NcPath* path_of(std::vector<std::vector<std::int32_t>> rows)
    {
        NcPath* p = add(1, 1);
        undo_push_recording(0);
        ListHead* d = nc_mill_drawn_locs(p);
        for (const auto& r : rows) {
            auto* last = static_cast<NcLoc*>(d->last);
            if (r[0] == 2 || r[0] == 6)
                nc_loc_insert_arc(state, d, last, r[0], r[1], r[2], r[3], r[4], r[5], r[6], 0);
            else if (r[0] == 3)
                nc_loc_insert_data(state, d, last, 3, r[1], r[2], tab, 0);
            else
                nc_loc_insert_after(state, d, last, r[0], r[1], r[2]);
        }
        undo_pop_recording();
        nc_path_expand(state, layer, p);
        return p;
    }
    std::vector<std::string> drawn(NcPath* p) { return locs(nc_mill_drawn_locs(p)); }
    std::size_t box_count(std::size_t from) { return boxes_since(from).size(); }
    void back() { cmd_event(state, 0, 0, kEventBack); }

    ListHead* tabs = nullptr;
    MillTab* tab = nullptr;
    std::int32_t z = 0;
};

TEST_F(NcedVertexEdit, DeleteVertexCases)
{
    struct Case {
        const char* name;
        std::vector<std::vector<std::int32_t>> rows;
        DbPoint pick;
        std::vector<std::string> result;
    };
    const Case cases[] = {
        {"the plunge, with the first segment's tab",
         {{5, 0, 0}, {3, kVeM / 2, 0}, {0, kVeM, 0}, {0, kVeM, kVeM}, {4, 2 * kVeM, kVeM}},
         {0, 0},
         {"5:1270000,0", "0:1270000,1270000", "4:2540000,1270000"}},
        {"the vertex after an arc",
         {{6, 0, 0, kVeM, 0, kVeM, 1}, {0, 2 * kVeM, 0}, {0, 3 * kVeM, 0}, {4, 3 * kVeM, kVeM}},
         {2 * kVeM, 0},
         {"5:0,0", "0:3810000,0", "4:3810000,1270000"}},
        {"the extraction", {{5, 0, 0}, {0, kVeM, 0}, {4, kVeM, kVeM}}, {kVeM, kVeM}, {"5:0,0", "4:1270000,0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NcPath* p = path_of(c.rows);
        const std::vector<std::string> before = drawn(p);
        cmd_start(state, 1252);
        click(c.pick.x, c.pick.y);
        cmd_event(state, 0, 0, kEventEnd);
        EXPECT_EQ(drawn(p), c.result);
        undo_take_back(state);
        EXPECT_EQ(drawn(p), before);
        undo_set_recording(0);
        nc_path_delete_all(state, layer, paths);
        undo_clear_all(state);
        undo_set_recording(1);
    }
}

TEST_F(NcedVertexEdit, DeleteSegmentSplitsAndRefusesTheLastOne)
{
    NcPath* p = path_of({{5, 0, 0}, {0, kVeM, 0}, {0, 2 * kVeM, 0}, {0, 3 * kVeM, 0}, {4, 4 * kVeM, 0}});
    cmd_start(state, 1255);
    click(2 * kVeM + kVeM / 2, 0);
    cmd_event(state, 0, 0, kEventEnd);
    ASSERT_EQ(paths->count, 2);
    EXPECT_EQ(drawn(p), (std::vector<std::string>{"5:0,0", "0:1270000,0", "4:2540000,0"}));
    NcPath* other = all_paths()[0] == p ? all_paths()[1] : all_paths()[0];
    EXPECT_EQ(drawn(other), (std::vector<std::string>{"5:3810000,0", "4:5080000,0"}));
    EXPECT_EQ(other->tool, 1);
    undo_take_back(state);
    ASSERT_EQ(paths->count, 1);
    EXPECT_EQ(drawn(p).size(), 5u);

    // the second path, a single segment now gone again: a one-segment path
    NcPath* single = path_of({{5, 0, 2 * kVeM}, {4, kVeM, 2 * kVeM}});
    cmd_start(state, 1255);
    const std::size_t from = plat::ui_log().size();
    plat::expect_box("NC Delete Segment", plat::IDOK);
    click(kVeM / 2, 2 * kVeM);
    EXPECT_EQ(box_count(from), 1u);
    cmd_event(state, 0, 0, kEventEnd);
    EXPECT_EQ(drawn(single).size(), 2u);
    // likewise Delete Vertex on it
    cmd_start(state, 1252);
    plat::expect_box("NC Delete Vertex", plat::IDOK);
    click(0, 2 * kVeM);
    cmd_event(state, 0, 0, kEventEnd);
    EXPECT_EQ(drawn(single).size(), 2u);
}

// A corner of a rectangle moved away: the tab on the lengthened edge keeps
// its share of the edge from the far end; one undo puts everything back.
// Moved close to the edge's other end instead, the tab goes with a message.
TEST_F(NcedVertexEdit, MovingACornerReplacesItsTabs)
{
    NcPath* p = path_of({{5, 0, 0}, {0, kVeM, 0}, {3, kVeM, kVeM / 2}, {0, kVeM, kVeM}, {0, 0, kVeM}, {4, 0, 0}});
    const std::vector<std::string> before = drawn(p);
    cmd_start(state, 1253);
    click(kVeM, kVeM);
    click(kVeM, 2 * kVeM);
    cmd_event(state, 0, 0, kEventEnd);
    EXPECT_EQ(drawn(p), (std::vector<std::string>{"5:0,0", "0:1270000,0", "3:1270000,1270000", "0:1270000,2540000",
                                                  "0:0,1270000", "4:0,0"}));
    undo_take_back(state);
    EXPECT_EQ(drawn(p), before);

    cmd_start(state, 1253);
    const std::size_t from = plat::ui_log().size();
    plat::expect_box("NC Move Vertex", plat::IDOK);
    click(kVeM, kVeM);
    click(kVeM, 100000);
    EXPECT_EQ(box_count(from), 1u);
    cmd_event(state, 0, 0, kEventEnd);
    EXPECT_EQ(drawn(p), (std::vector<std::string>{"5:0,0", "0:1270000,0", "0:1270000,100000", "0:0,1270000",
                                                  "4:0,0"}));
}

// Between two arcs of one circle a vertex moves along that circle; a
// slot's end moves and one undo brings the old slot back.
TEST_F(NcedVertexEdit, ArcVerticesStayOnTheirCircleAndSlotEndsMove)
{
    NcPath* p = path_of({{6, 0, 0, kVeM, 0, kVeM, 0}, {2, kVeM, -kVeM, kVeM, 0, kVeM, 0}, {4, 2 * kVeM, 0}});
    cmd_start(state, 1253);
    click(kVeM, -kVeM);
    click(kVeM + kVeM / 2, -2 * kVeM);
    cmd_event(state, 0, 0, kEventEnd);
    auto* v = static_cast<NcLoc*>(nc_mill_drawn_locs(p)->first)->next;
    ASSERT_EQ(v->kind, 2);
    EXPECT_NEAR(std::hypot(double(v->x) - kVeM, double(v->y)), double(kVeM), 1.5);
    EXPECT_GT(v->x, kVeM);

    NcPath* s = slot(5, 1, 0, 3 * kVeM, kVeM, 3 * kVeM);
    cmd_start(state, 1253);
    click(kVeM, 3 * kVeM);
    click(2 * kVeM, 3 * kVeM);
    cmd_event(state, 0, 0, kEventEnd);
    NcPath* moved = nullptr;
    for (NcPath* q : all_paths())
        if (q->kind == 5)
            moved = q;
    ASSERT_NE(moved, nullptr);
    DbPoint a{}, b{};
    nc_path_slot(moved, &a, &b);
    EXPECT_EQ(a.x, 0);
    EXPECT_EQ(b.x, 2 * kVeM);
    undo_take_back(state);
    int slots = 0;
    for (NcPath* q : all_paths())
        if (q->kind == 5) {
            ++slots;
            EXPECT_EQ(q, s);
        }
    EXPECT_EQ(slots, 1);
}

// A new vertex splits a line where clicked (after the tab before it); a
// click on a vertex or inside a tab is refused.
TEST_F(NcedVertexEdit, AddVertexSplitsAndRefuses)
{
    NcPath* p = path_of({{5, 0, 0}, {3, kVeM / 2, 0}, {0, 2 * kVeM, 0}, {4, 2 * kVeM, kVeM}});
    cmd_start(state, 1254);
    const std::size_t from = plat::ui_log().size();
    plat::expect_box("NC Add Vertex", plat::IDOK);
    click(2 * kVeM, 0);
    plat::expect_box("NC Add Vertex", plat::IDOK);
    click(kVeM / 2 + 1000, 0);
    EXPECT_EQ(box_count(from), 2u);
    EXPECT_EQ(drawn(p).size(), 4u);
    click(kVeM + kVeM / 2, 0);  // inserted after the tab, then attached
    back();
    ListHead* d = nc_mill_drawn_locs(p);
    auto* l = static_cast<NcLoc*>(d->first)->next->next;
    EXPECT_EQ(l->kind, 0);
    EXPECT_EQ(l->x, kVeM + kVeM / 2);
}

// A click finds arcs and a route's last segment: an arc splits into two
// arcs of its circle, a last segment (into the extraction) takes a point.
TEST_F(NcedVertexEdit, AddVertexOnArcsAndLastSegments)
{
    struct Case {
        const char* name;
        std::vector<std::vector<std::int32_t>> rows;
        DbPoint pick;
        std::vector<std::string> result;
    };
    const Case cases[] = {
        // clockwise about (2M, 2M) from (2M, M) to (2M, 3M), split at its middle
        {"an arc into the extraction",
         {{5, 0, 0}, {0, 2 * kVeM, 0}, {2, 2 * kVeM, kVeM, 2 * kVeM, 2 * kVeM, kVeM, 1}, {4, 2 * kVeM, 3 * kVeM}},
         {kVeM, 2 * kVeM},
         {"5:0,0", "0:2540000,0", "2:2540000,1270000", "2:1270000,2540000", "4:2540000,3810000"}},
        {"an arc between two lines",
         {{5, 0, 0}, {2, kVeM, 0, kVeM, kVeM, kVeM, 1}, {0, kVeM, 2 * kVeM}, {4, 2 * kVeM, 2 * kVeM}},
         {0, kVeM},
         {"5:0,0", "2:1270000,0", "2:0,1270000", "0:1270000,2540000", "4:2540000,2540000"}},
        {"a last straight segment",
         {{5, 0, 0}, {0, kVeM, 0}, {4, kVeM, 2 * kVeM}},
         {kVeM, kVeM},
         {"5:0,0", "0:1270000,0", "0:1270000,1270000", "4:1270000,2540000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NcPath* p = path_of(c.rows);
        cmd_start(state, 1254);
        click(c.pick.x, c.pick.y);
        back();
        cmd_event(state, 0, 0, kEventEnd);
        EXPECT_EQ(drawn(p), c.result);
        for (NcLoc* l = static_cast<NcLoc*>(nc_mill_drawn_locs(p)->first); l; l = l->next)
            if (l->kind == 2)
                EXPECT_EQ(nc_arc_radius(l), kVeM);
        undo_set_recording(0);
        nc_path_delete_all(state, layer, paths);
        undo_clear_all(state);
        undo_set_recording(1);
    }
}

TEST_F(NcedVertexEdit, ViewTogglesFlipTheirSettings)
{
    const int comp = app_nc_compensation(state);
    nc_toggle_compensation_view(state);
    EXPECT_EQ(app_nc_compensation(state), comp ? 0 : 1);
    EXPECT_EQ(int(nc->hide_compensation), comp ? 1 : 0);
    nc_toggle_compensation_view(state);
    EXPECT_EQ(app_nc_compensation(state), comp);
    const int dir = app_nc_annotate_mill(state);
    cmd_nc_view_path_direction(state);
    EXPECT_EQ(app_nc_annotate_mill(state), dir ? 0 : 1);
    cmd_nc_view_path_direction(state);
    EXPECT_EQ(nc_compensation_data_flag(), 1);
}

}  // namespace
