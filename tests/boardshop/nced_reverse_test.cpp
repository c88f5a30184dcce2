// Reversing the cutting direction: a mill path's drawn list rebuilt back to
// front (arcs turn the other way about the same centre, plunge and
// extraction trade places, tabs stay on their segments), slots swap their
// ends, milled circles toggle their direction, other kinds stay, and
// "nc_reverse_path_direction@" works on the selection and empties it.
#include <cstdint>
#include <string>
#include <vector>

#include "nced_fixture.h"

namespace {

// One location as the tests compare it.
struct RevLoc {
    int kind;
    std::int32_t x, y;
    std::int32_t cx = 0, cy = 0, radius = 0, direction = -1;  // arcs only
    const void* tab = nullptr;                                 // tabs only
    bool operator==(const RevLoc& o) const
    {
        return kind == o.kind && x == o.x && y == o.y && cx == o.cx && cy == o.cy && radius == o.radius
               && direction == o.direction && tab == o.tab;
    }
};

std::string rev_describe(const std::vector<RevLoc>& locs)
{
    std::string s;
    for (const RevLoc& l : locs)
        s += std::to_string(l.kind) + "(" + std::to_string(l.x) + "," + std::to_string(l.y) + ")"
             + (l.direction >= 0 ? "d" + std::to_string(l.direction) : "") + " ";
    return s;
}

class NcedReverse : public nced_test::Fixture {
protected:
    void SetUp() override
    {
        nced_test::Fixture::SetUp();
        table = nc_tbl_add(state, tables, 7, 1, "Rev");
        tool(table, 1, 2, 127000);  // a 10 mil mill
        tool(table, 2, 3, 254000);  // a 20 mil drill
        nc_layer_with(table);
        tab.id = 1;
        tab.style = 1;
        tab.width = 127000;
        tab.cutter_size = 127000;
    }
    static std::vector<RevLoc> read(ListHead* list)
    {
        std::vector<RevLoc> out;
        for (auto* l = static_cast<NcLoc*>(list->first); l; l = l->next) {
            RevLoc r{l->kind, l->x, l->y};
            if (NcArcData* a = nc_arc_data(l)) {
                r.cx = a->cx;
                r.cy = a->cy;
                r.radius = a->radius;
                r.direction = a->direction;
            }
            if (l->kind == 3)
                r.tab = l->data;
            out.push_back(r);
        }
        return out;
    }
    // appends the locations to the list (arcs with their data)
    void fill(ListHead* list, const std::vector<RevLoc>& locs)
    {
        for (const RevLoc& r : locs) {
            NcLoc* last = static_cast<NcLoc*>(list->last);
            if (r.kind == 2 || r.kind == 6)
                nc_loc_insert_arc(state, list, last, r.kind, r.x, r.y, r.cx, r.cy, r.radius, r.direction, 0);
            else
                nc_loc_insert_data(state, list, last, r.kind, r.x, r.y, const_cast<void*>(r.tab), 0);
        }
    }
    NcPath* add_path(int kind, int tool_ref)
    {
        NcPath* p = nc_path_new(state, kind, tool_ref, 0, 0, 0, 0, 0);
        EXPECT_EQ(nc_path_append(state, lyr_nc_paths(layer), p), 1);
        return p;
    }
    NcToolTable* table = nullptr;
    MillTab tab{};
};

// The four-location example: plunge A, arc B (centre K, counter-clockwise),
// point C, extraction D becomes plunge D, arc C (centre K, clockwise), point
// B, extraction A.
TEST_F(NcedReverse, FourLocationsTurnAroundWithTheArcReversed)
{
    ListHead list{};
    const RevLoc a{5, 0, 0}, c{0, 1000000, 1000000}, d{4, 0, 1000000};
    RevLoc b{2, 1000000, 0};
    b.cx = 1000000, b.cy = 500000, b.radius = 500000, b.direction = 0;
    fill(&list, {a, b, c, d});
    ASSERT_EQ(nced_loc_reverse(state, &list), 1);
    RevLoc arc_c{2, 1000000, 1000000};
    arc_c.cx = 1000000, arc_c.cy = 500000, arc_c.radius = 500000, arc_c.direction = 1;
    const std::vector<RevLoc> want{{5, 0, 1000000}, arc_c, {0, 1000000, 0}, {4, 0, 0}};
    EXPECT_EQ(read(&list), want) << rev_describe(read(&list));
    nc_loc_delete_list(state, nullptr, &list);
}

// Routes reversed twice come back as they were: arcs in both directions
// (also an arc ending in the extraction, which becomes a plunge-and-arc
// once reversed), tabs on a line, on an arc and at the plunge of a closed
// route; derived holes are not carried over.
TEST_F(NcedReverse, ReversingTwiceRestoresArcsAndTabs)
{
    MillTab other{};
    other.id = 2;
    RevLoc arc_ccw{2, 1000000, 0};
    arc_ccw.cx = 1000000, arc_ccw.cy = 500000, arc_ccw.radius = 500000, arc_ccw.direction = 0;
    RevLoc arc_cw{2, 0, 1000000};
    arc_cw.cx = 0, arc_cw.cy = 500000, arc_cw.radius = 500000, arc_cw.direction = 1;
    RevLoc tab_at_plunge{3, 6000, 0}, tab_on_line{3, 500000, 1000000}, tab_on_arc{3, 1500000, 500000};
    tab_at_plunge.tab = &tab;
    tab_on_line.tab = &tab;
    tab_on_arc.tab = &other;
    struct Case {
        const char* name;
        std::vector<RevLoc> route;
        int start_tab;  // reversed once, the tab at the plunge stays second; -1 none
    };
    const Case cases[] = {
        {"closed, tab at the plunge",
         {{5, 0, 0}, tab_at_plunge, arc_ccw, tab_on_arc, {0, 1000000, 1000000}, tab_on_line, {0, 0, 1000000},
          {4, 0, 0}},
         1},
        {"open, ends in an arc", {{5, 1000000, 1000000}, tab_on_line, arc_cw, {4, 0, 0}}, -1},
        {"plunge-and-arc start", {{6, 0, 1000000, 0, 500000, 500000, 1}, {0, 0, 0}, {4, -1000000, 0}}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListHead list{};
        fill(&list, c.route);
        ASSERT_EQ(nced_loc_reverse(state, &list), 1);
        const std::vector<RevLoc> once = read(&list);
        EXPECT_NE(once, c.route);
        EXPECT_EQ(once.front().kind == 5 || once.front().kind == 6, true) << rev_describe(once);
        EXPECT_EQ(once.back().kind, 4) << rev_describe(once);
        if (c.start_tab >= 0) {
            EXPECT_EQ(once[std::size_t(c.start_tab)], tab_at_plunge) << rev_describe(once);
        }
        ASSERT_EQ(nced_loc_reverse(state, &list), 1);
        EXPECT_EQ(read(&list), c.route) << rev_describe(read(&list));
        nc_loc_delete_list(state, nullptr, &list);
    }
}

TEST_F(NcedReverse, DerivedHolesAreLeftToTheExpansion)
{
    ListHead list{};
    fill(&list, {{5, 0, 0}, {8, 10, 10}, {0, 500000, 0}, {4, 1000000, 0}});
    nced_loc_reverse(state, &list);
    const std::vector<RevLoc> want{{5, 1000000, 0}, {0, 500000, 0}, {4, 0, 0}};
    EXPECT_EQ(read(&list), want) << rev_describe(read(&list));
    nc_loc_delete_list(state, nullptr, &list);
}

// The macro command on a selection of every kind it treats differently:
// mill paths are reversed, milled slots swap their ends, milled circles turn
// the other way; drilled slots, drilled circles and drill paths stay. The
// selection is empty afterwards; undo of the step restores the route.
TEST_F(NcedReverse, MacroCommandReversesTheSelectedPaths)
{
    NcPath* mill = add_path(1, 1);
    fill(nc_mill_drawn_locs(mill), {{5, 0, 0}, {0, 1000000, 0}, {4, 1000000, 1000000}});
    NcPath* mslot = add_path(5, 1);
    nc_path_set_slot(mslot, 1, 2, 300000, 4);
    NcPath* dslot = add_path(6, 2);
    nc_path_set_slot(dslot, 1, 2, 300000, 4);
    NcPath* mcircle = add_path(7, 1);
    nc_path_set_circle(mcircle, 0, 0, 500000, 0, 1);
    NcPath* dcircle = add_path(8, 2);
    nc_path_set_circle(dcircle, 0, 0, 500000, 0, 1);
    NcPath* drill = add_path(2, 2);
    nc_drill_add_hit(state, drill, 10, 20);
    nc_drill_add_hit(state, drill, 30, 40);
    nc_expand_layer(state, layer);
    for (NcPath* p : {mill, mslot, dslot, mcircle, dcircle, drill})
        edit_sel_add(state, ref_make_nc_path(layer, p));
    const std::vector<RevLoc> route_before = read(nc_mill_drawn_locs(mill));
    const std::vector<RevLoc> hits_before = read(nc_path_locs(drill));

    state->settings->undo_on = 1;
    undo_init(state);
    undo_set_recording(1);
    undo_begin_step(state);
    EXPECT_EQ(mc_nc_reverse_path_direction(state), 6);
    const std::vector<RevLoc> route{{5, 1000000, 1000000}, {0, 1000000, 0}, {4, 0, 0}};
    EXPECT_EQ(read(nc_mill_drawn_locs(mill)), route) << rev_describe(read(nc_mill_drawn_locs(mill)));
    DbPoint s{}, e{};
    nc_path_slot(mslot, &s, &e);
    EXPECT_EQ(s.x, 300000);
    EXPECT_EQ(e.x, 1);
    nc_path_slot(dslot, &s, &e);
    EXPECT_EQ(s.x, 1);
    EXPECT_EQ(e.x, 300000);
    int outside = -1, direction = -1;
    nc_path_circle_flags(mcircle, &outside, &direction);
    EXPECT_EQ(direction, 0);
    nc_path_circle_flags(dcircle, &outside, &direction);
    EXPECT_EQ(direction, 1);
    EXPECT_EQ(read(nc_path_locs(drill)), hits_before);
    EXPECT_EQ(state->selection->count, 0);
    EXPECT_FALSE(mill->changed);  // expanded again

    undo_replay_back(state);
    EXPECT_EQ(read(nc_mill_drawn_locs(mill)), route_before) << rev_describe(read(nc_mill_drawn_locs(mill)));
    undo_clear_all(state);
    EXPECT_EQ(mc_nc_reverse_path_direction(state), 0);  // nothing selected
}

}  // namespace
