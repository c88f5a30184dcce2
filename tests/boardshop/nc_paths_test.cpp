// NC paths and locations: insertion in tool order, copies with transforms and
// scales, extents, the arc rule, a route's marked ends and closure, derived
// holes, and deletion through the undo journal.
#include <random>
#include <string>
#include <vector>

#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"

#include "model_journal_util.h"

#include <gtest/gtest.h>

namespace {

// A journalling state whose top layer holds the paths under test; the layer's
// list is emptied and the journal cleared at the end.
class NcPaths : public ::testing::Test {
  protected:
    void SetUp() override
    {
        s = model_test::journal_state("NcPaths");
        layer = lyr_find(s->current_list, 0);
        ASSERT_NE(layer, nullptr);
        paths = lyr_nc_paths(layer);
        undo_clear_all(s);
        undo_pop_recording();
        undo_set_recording(0);
    }
    void TearDown() override
    {
        undo_clear_all(s);
        undo_set_recording(0);
        nc_path_list_release(s, layer, paths);
        lyr_put_tool_table(layer, nullptr);
        if (table)
            nc_tbl_free(&table);
    }
    NcPath* add(int kind, int tool, int sequence = 0)
    {
        NcPath* p = nc_path_new(s, kind, tool, 0, 0, 0, sequence, 0);
        nc_path_insert_sorted(s, paths, p);
        return p;
    }
    // the layer gets a table whose tool 1 has that size
    void tool_of_size(std::int32_t size)
    {
        table = nc_tbl_add(s, &tables, 1, 1, "T");
        ASSERT_NE(table, nullptr);
        nc_list_unlink(&tables, table);
        nc_tool_set_size(nc_tool_find_or_add_ref(table, 1), size);
        lyr_put_tool_table(layer, table);
    }
    std::string order(int (*field)(NcPath*)) const
    {
        std::string out;
        for (auto* p = static_cast<NcPath*>(paths->first); p; p = p->next)
            out += std::to_string(field(p)) + ";";
        return out;
    }
    AppState* s = nullptr;
    LayerRec* layer = nullptr;
    ListHead* paths = nullptr;
    NcToolTable* table = nullptr;
    ListHead tables{nullptr, nullptr, 0};
};

int ncpt_sequence(NcPath* p) { return p->sequence; }
int ncpt_tool(NcPath* p) { return p->tool; }

std::string ncpt_xy(ListHead* list)
{
    std::string out;
    for (auto* l = static_cast<NcLoc*>(list->first); l; l = l->next)
        out += std::to_string(l->kind) + "@" + std::to_string(l->x) + "," + std::to_string(l->y) + ";";
    return out;
}

TEST_F(NcPaths, InsertionKeepsToolsTogetherInSequenceOrder)
{
    add(1, 3, 5);
    add(1, 3, 3);
    add(1, 3, 4);
    EXPECT_EQ(order(ncpt_sequence), "5;4;3;");
    nc_path_list_release(s, layer, paths);
    add(2, 1);
    add(2, 2);
    NcPath* last = nc_path_new(s, 2, 1, 0, 0, 0, 0, 0);
    nc_path_append(s, paths, last);
    NcPath* fresh = add(2, 1);
    EXPECT_EQ(order(ncpt_tool), "1;1;2;1;");
    EXPECT_EQ(static_cast<NcPath*>(paths->first)->next, fresh);
    EXPECT_EQ(fresh->prev, paths->first);
    EXPECT_EQ(paths->last, last);
    EXPECT_EQ(paths->count, 4);
    // tool 100 is stored as none; find-or-add finds by kind, tool and panel
    NcPath* hundred = nc_path_new(s, 2, 100, 0, 0, 0, 0, 0);
    EXPECT_EQ(hundred->tool, 0);
    nc_path_free(s, nullptr, &hundred);
    EXPECT_EQ(hundred, nullptr);
    EXPECT_EQ(nc_path_find_or_add(s, paths, 2, 2, 0), static_cast<NcPath*>(paths->first)->next->next);
    NcPath* panel = nc_path_find_or_add(s, paths, 2, 2, 1);
    EXPECT_EQ(panel->panel, 1);
    EXPECT_EQ(paths->count, 5);
    EXPECT_EQ(nc_path_next_panel(paths, nullptr), panel);
    EXPECT_EQ(nc_path_next_pcb(paths, panel), last);
}

TEST_F(NcPaths, CopiesTransformPointsAndFlipCircleDirections)
{
    NcPath* circle = nc_path_new(s, 7, 1, 0, 0, 0, 0, 0);
    nc_path_set_circle(circle, 100, 50, 3, 1, 0);
    struct Case {
        const char* name;
        int mx, my, swap;
        DbPoint centre;
        int direction;
    } cases[] = {
        {"plain move", 0, 0, 0, {110, 70}, 0},
        {"mirror x", 1, 0, 0, {-90, 70}, 1},
        {"mirror x and swap", 1, 0, 1, {60, -80}, 0},
        {"all three", 1, 1, 1, {-40, -80}, 1},
    };
    for (const Case& c : cases) {
        NcPath* copy = nc_path_copy(s, circle, 0, 0, 10, 20, c.mx, c.my, c.swap);
        ASSERT_NE(copy, nullptr) << c.name;
        DbPoint centre{};
        std::int32_t radius = 0;
        int outside = 0, direction = 0;
        nc_path_circle(copy, &centre, &radius);
        nc_path_circle_flags(copy, &outside, &direction);
        EXPECT_EQ(centre.x, c.centre.x) << c.name;
        EXPECT_EQ(centre.y, c.centre.y) << c.name;
        EXPECT_EQ(radius, 3) << c.name;
        EXPECT_EQ(outside, 1) << c.name;
        EXPECT_EQ(direction, c.direction) << c.name;
        nc_path_free(s, nullptr, &copy);
    }
    NcPath* half = nc_path_copy_scaled(s, circle, 0.5, 0.5, 0, 0);
    std::int32_t radius = 0;
    nc_path_circle(half, nullptr, &radius);
    EXPECT_EQ(radius, 2);  // 1.5 away from zero
    nc_path_free(s, nullptr, &half);
    nc_path_free(s, nullptr, &circle);

    // a text-less drilled text cannot be copied; a route copies its drawn
    // list without the derived holes
    NcPath* text = nc_path_new(s, 4, 1, 0, 0, 0, 0, 0);
    EXPECT_EQ(nc_path_copy(s, text, 0, 0, 0, 0, 0, 0, 0), nullptr);
    nc_path_set_text(text, " AB ");
    NcPath* text_copy = nc_path_copy(s, text, 0, 0, 5, 5, 0, 0, 0);
    ASSERT_NE(text_copy, nullptr);
    EXPECT_STREQ(nc_path_text(text_copy), "AB");
    nc_path_free(s, nullptr, &text_copy);
    nc_path_free(s, nullptr, &text);
    NcPath* route = add(1, 1);
    ListHead* drawn = nc_mill_drawn_locs(route);
    NcLoc* plunge = nc_loc_append_plunge(s, drawn, 0, 0);
    nc_loc_append_arc(s, drawn, 100, 0, 200, 0, 100, 0);
    nc_loc_append_extract(s, drawn, 300, 0);
    NcPath* hits = add(2, 2);
    nc_loc_append_pilot(s, nc_path_locs(hits), plunge);
    NcPath* copy = nc_path_copy_into(s, paths, route, 0, 0, 0, 0, 1, 0, 0);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(ncpt_xy(nc_mill_drawn_locs(copy)), "5@0,0;2@-100,0;4@-300,0;");
    NcLoc* arc = static_cast<NcLoc*>(nc_mill_drawn_locs(copy)->first)->next;
    EXPECT_EQ(nc_arc_dir(arc), 1);
    EXPECT_EQ(static_cast<NcLoc*>(nc_mill_drawn_locs(copy)->first)->link, nullptr);
    EXPECT_EQ(order(ncpt_tool), "1;1;2;");
}

TEST_F(NcPaths, ExtentsByKind)
{
    tool_of_size(254000);
    NcPath* inside = add(7, 1);
    nc_path_set_circle(inside, 0, 0, 1000000, 0, 0);
    NcPath* text = add(4, 1);
    nc_path_set_text(text, "AB");
    NcPath* vertical = add(4, 1);
    nc_path_set_text(vertical, "AB");
    nc_path_set_vertical(vertical, 1);
    NcPath* slot = add(6, 1);
    nc_path_set_slot(slot, 0, 0, 1000, 2000);
    NcPath* outside = add(8, 1);
    nc_path_set_circle(outside, 0, 0, 1000, 1, 0);
    s->settings->formats.type[1] = 6;
    struct Case {
        const char* name;
        NcPath* path;
        int centre_only;
        Box box;
    } cases[] = {
        {"inside circle", inside, 0, {-1000000, 1000000, 1000000, -1000000}},
        {"inside circle, centre", inside, 1, {-873000, 873000, 873000, -873000}},
        // pitch trunc(6 x 254,000 x 1.2) = 1,828,800, height 1,828,799
        {"text, centre", text, 1, {0, 1828799, 3657600, 0}},
        {"text", text, 0, {-127000, 1955799, 3784600, -127000}},
        {"vertical text, centre", vertical, 1, {-1828799, 3657600, 0, 0}},
        {"drilled slot", slot, 0, {-127000, 129000, 128000, -127000}},
        {"outside circle", outside, 0, {-255000, 255000, 255000, -255000}},
        {"outside circle, centre", outside, 1, {-128000, 128000, 128000, -128000}},
    };
    for (const Case& c : cases) {
        Box b{};
        nc_path_extents(&b, s, layer, c.path, c.centre_only);
        EXPECT_EQ(b.minx, c.box.minx) << c.name;
        EXPECT_EQ(b.maxy, c.box.maxy) << c.name;
        EXPECT_EQ(b.maxx, c.box.maxx) << c.name;
        EXPECT_EQ(b.miny, c.box.miny) << c.name;
    }
    // Excellon's narrower glyphs: pitch 5 x 254,000 x 1.2
    s->settings->formats.type[1] = 5;
    Box b{};
    nc_path_extents(&b, s, layer, text, 1);
    EXPECT_EQ(b.maxx, 3048000);
    NcPath* none = nullptr;
    nc_path_extents(&b, s, layer, none, 0);
    EXPECT_EQ(b.minx, 715000000);
    EXPECT_EQ(b.maxx, -715000000);
}

TEST_F(NcPaths, ArcRuleFixesRadiusCentreOrEnds)
{
    NcPath* route = add(1, 1);
    ListHead* drawn = nc_mill_drawn_locs(route);
    // start and end 500 from the centre: the radius follows
    NcLoc* arc = nc_loc_append_arc(s, drawn, 0, 0, 500, 0, 400, 0);
    nc_loc_append_point(s, drawn, 1000, 0);
    EXPECT_EQ(nc_arc_radius(arc), 500);
    // 10 and 14 from the centre, the circles of radius 100 about them cross
    // far from it: both ends move onto the stored circle
    nc_loc_delete_list(s, paths, drawn);
    arc = nc_loc_append_arc(s, drawn, 10, 0, 0, 0, 100, 0);
    NcLoc* tab = nc_loc_append_tab(s, drawn, 5, 5, nullptr);
    NcLoc* end = nc_loc_append_point(s, drawn, 0, 14);
    EXPECT_EQ(ncpt_xy(drawn), "2@100,0;3@5,5;0@0,100;");
    EXPECT_EQ(nc_loc_next_real(arc), end);
    EXPECT_EQ(nc_loc_prev_real(end), arc);
    EXPECT_EQ(nc_loc_next_real(tab), end);
    // the crossing near the centre: the centre moves there, the radius is the mean
    nc_loc_delete_list(s, paths, drawn);
    arc = nc_loc_append_arc(s, drawn, 10, 0, 0, 0, 12, 0);
    nc_loc_append_point(s, drawn, 0, 14);
    DbPoint c{};
    nc_arc_center(arc, &c);
    EXPECT_NE(c.x, 0);
    EXPECT_EQ(nc_arc_radius(arc), 12);
    EXPECT_LT(geo_distance(c.x, c.y, 0, 0), 4);
}

TEST_F(NcPaths, MarkedEndsMergeALeadingPointIntoItsArc)
{
    NcPath* route = add(1, 1);
    NcPath* drill = add(2, 2);
    ListHead* drawn = nc_mill_drawn_locs(route);
    NcLoc* point = nc_loc_append_point(s, drawn, 0, 0);
    NcLoc* tab = nc_loc_append_tab(s, drawn, 0, 0, nullptr);
    NcLoc* arc = nc_loc_append_arc(s, drawn, 0, 0, 100, 0, 100, 0);
    nc_loc_append_point(s, drawn, 200, 0);
    NcLoc* pilot = nc_loc_append_pilot(s, nc_path_locs(drill), point);
    ASSERT_EQ(nc_mill_mark_ends(s, route), 1);
    EXPECT_EQ(drawn->first, arc);
    EXPECT_EQ(arc->kind, 6);
    EXPECT_EQ(arc->next, tab);
    EXPECT_EQ(arc->link, pilot);
    EXPECT_EQ(pilot->link, arc);
    EXPECT_EQ(static_cast<NcLoc*>(drawn->last)->kind, 4);
    EXPECT_EQ(drawn->count, 3);
    DbPoint at{};
    nc_loc_pos(pilot, &at);
    EXPECT_EQ(at.x, 0);

    struct Case {
        const char* name;
        int first_kind;
        std::string after;
    } cases[] = {
        {"point becomes a plunge", 0, "5@1,1;4@9,9;"},
        {"arc becomes a plunge-and-arc", 2, "6@1,1;4@9,9;"},
        {"a hit gets a plunge before it", 1, "5@1,1;1@1,1;4@9,9;"},
    };
    for (const Case& c : cases) {
        nc_loc_delete_list(s, paths, drawn);
        if (c.first_kind == 2)
            nc_loc_append_arc(s, drawn, 1, 1, 5, 5, 6, 0);
        else
            nc_loc_insert_after(s, drawn, nullptr, c.first_kind, 1, 1);
        nc_loc_append_point_plain(s, drawn, 9, 9);
        nc_mill_mark_ends(s, route);
        EXPECT_EQ(ncpt_xy(drawn), c.after) << c.name;
    }
}

TEST_F(NcPaths, ClosureClasses)
{
    struct Case {
        const char* name;
        std::vector<DbPoint> route;
        int expected;
    } cases[] = {
        {"closed square", {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}, 1},
        {"end near start, segments cross near both", {{0, 0}, {100, 0}, {100, 100}, {5, 5}}, 1},
        {"end near start, crossing too far", {{0, 0}, {100, 0}, {100, 100}, {8, -8}}, 0},
        {"start on the last element", {{0, 0}, {100, 0}, {100, 100}, {-66, 27}, {14, -3}}, 2},
        {"end on the first element", {{14, -3}, {-66, 27}, {-66, 60}, {-100, 0}, {0, 0}}, 3},
        {"open", {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, 0},
        {"too short", {{0, 0}, {0, 0}}, 0},
    };
    NcPath* route = add(1, 1);
    ListHead* drawn = nc_mill_drawn_locs(route);
    for (const Case& c : cases) {
        nc_loc_delete_list(s, paths, drawn);
        for (DbPoint p : c.route)
            nc_loc_append_point(s, drawn, p.x, p.y);
        EXPECT_EQ(nc_mill_closure(route, 10), c.expected) << c.name;
    }
    // three locations: a circle whose end lies near its start, then a lead
    // that crosses the circle near both ends (at about (0.5, 7.3)); a lead
    // running away along the x axis meets it only far from the end
    nc_loc_delete_list(s, paths, drawn);
    nc_loc_append_arc(s, drawn, 0, 0, 50, 0, 50, 0);
    nc_loc_append_point_plain(s, drawn, 2, 0);
    NcLoc* end = nc_loc_append_point_plain(s, drawn, 1, 5);
    EXPECT_EQ(nc_mill_closure(route, 10), 2);
    nc_loc_set_xy(end, 300, 0);
    EXPECT_EQ(nc_mill_closure(route, 10), 0);
}

TEST_F(NcPaths, DerivedHolesFollowAndLeaveWithTheirSource)
{
    NcPath* route = add(1, 1);
    NcPath* drill = add(2, 2);
    ListHead* drawn = nc_mill_drawn_locs(route);
    ListHead* hits = nc_path_locs(drill);
    NcLoc* plunge = nc_loc_append_plunge(s, drawn, 40, 50);
    NcLoc* pilot = nc_loc_append_pilot(s, hits, plunge);
    NcLoc* perforation = nc_loc_append_perforation(s, nc_mill_expanded(route), 70, 80, nullptr);
    NcLoc* tab_hole = nc_loc_append_tab_perf(s, hits, perforation);
    DbPoint at{};
    nc_loc_pos(tab_hole, &at);
    EXPECT_EQ(at.x, 70);
    nc_loc_set_xy(perforation, 71, 81);
    nc_loc_pos(tab_hole, &at);
    EXPECT_EQ(at.y, 81);
    EXPECT_EQ(nc_loc_link_of(plunge), pilot);
    // deleting the pilot hole alone leaves the plunge without a link
    nc_loc_delete(s, layer, hits, &pilot);
    EXPECT_EQ(pilot, nullptr);
    EXPECT_EQ(plunge->link, nullptr);
    // deleting a plunge with recording off takes its pilot hole from the drill path
    pilot = nc_loc_append_pilot(s, hits, plunge);
    EXPECT_EQ(hits->count, 2);
    nc_loc_delete(s, layer, drawn, &plunge);
    EXPECT_EQ(hits->count, 1);
    EXPECT_EQ(hits->first, tab_hole);
    EXPECT_EQ(route->changed, 1);
    // the route is freed with its perforation hole's twin
    nc_path_delete(s, layer, paths, &route);
    EXPECT_EQ(hits->count, 0);
    EXPECT_EQ(paths->count, 1);
}

TEST_F(NcPaths, UndoAndRedoPutDeletedPathsAndLocationsBackInPlace)
{
    NcPath* a = add(1, 1);
    NcPath* b = add(2, 2);
    NcPath* c = add(2, 3);
    ListHead* drawn = nc_mill_drawn_locs(a);
    nc_loc_append_plunge(s, drawn, 0, 0);
    NcLoc* middle = nc_loc_append_point(s, drawn, 10, 0);
    nc_loc_append_extract(s, drawn, 20, 0);
    undo_set_recording(1);
    undo_begin_step(s);
    NcPath* gone = b;
    ASSERT_EQ(nc_path_delete(s, layer, paths, &gone), 1);
    NcLoc* vertex = middle;
    ASSERT_EQ(nc_loc_delete(s, layer, drawn, &vertex), 1);
    EXPECT_EQ(order(ncpt_tool), "1;3;");
    EXPECT_EQ(ncpt_xy(drawn), "5@0,0;4@20,0;");
    for (int round = 0; round < 2; ++round) {
        a->changed = 0;
        undo_replay_back(s);
        EXPECT_EQ(order(ncpt_tool), "1;2;3;") << round;
        EXPECT_EQ(a->next, b);
        EXPECT_EQ(c->prev, b);
        EXPECT_EQ(ncpt_xy(drawn), "5@0,0;0@10,0;4@20,0;") << round;
        // the restored paths were flagged and the replay expanded them again
        EXPECT_EQ(a->changed, 0);
        EXPECT_EQ(b->changed, 0);
        EXPECT_EQ(ncpt_xy(nc_mill_expanded(a)), "5@0,0;0@10,0;4@20,0;") << round;
        undo_replay_forward(s);
        EXPECT_EQ(order(ncpt_tool), "1;3;") << round;
        EXPECT_EQ(ncpt_xy(drawn), "5@0,0;4@20,0;") << round;
    }
    // creation undone and redone
    undo_begin_step(s);
    NcPath* made = nc_path_new(s, 9, 0, 0, 0, 0, 0, 0);
    nc_path_append(s, paths, made);
    NcLoc* hit = nc_drill_add_hit(s, c, 5, 5);
    undo_replay_back(s);
    EXPECT_EQ(order(ncpt_tool), "1;3;");
    EXPECT_EQ(nc_path_locs(c)->count, 0);
    undo_replay_forward(s);
    EXPECT_EQ(order(ncpt_tool), "1;3;0;");
    EXPECT_EQ(nc_path_locs(c)->first, hit);
    // the journal frees what it holds
    undo_clear_all(s);
}

// A location whose recorded neighbours changed goes after the previous one
// while that is in the list, else before the next one, else at the end.
// Inserting, linking, moving and unlinking check that the location named is
// in its list: against a walk of the list, with locations of two lists and
// unlinked ones named at random (each list's last among them often), the
// lists growing at their ends and losing locations anywhere.
TEST_F(NcPaths, ListMembershipAgreesWithAWalk)
{
    std::mt19937 rng(907);
    ListHead lists[2] = {{nullptr, nullptr, 0}, {nullptr, nullptr, 0}};
    std::vector<NcLoc*> all;  // every location made, linked or not
    auto walk = [](const ListHead& list, const NcLoc* loc) {
        for (auto* l = static_cast<const NcLoc*>(list.first); l; l = l->next)
            if (l == loc)
                return true;
        return false;
    };
    auto pick = [&]() -> NcLoc* {
        const unsigned r = rng() % 8;
        if (r == 0)
            return nullptr;
        if (r <= 3)
            return static_cast<NcLoc*>(lists[r % 2].last);
        return all.empty() ? nullptr : all[rng() % all.size()];
    };
    for (int step = 0; step < 3000; ++step) {
        ListHead& to = lists[rng() % 2];
        ListHead& other = &to == &lists[0] ? lists[1] : lists[0];
        NcLoc* after = pick();
        const bool after_ok = !after || walk(to, after);
        switch (rng() % 4) {
        case 0: {
            NcLoc* made = nc_loc_insert_after(s, &to, after, 1, step, 0);
            ASSERT_EQ(made != nullptr, after_ok) << "step " << step;
            if (made)
                all.push_back(made);
            break;
        }
        case 1: {
            NcLoc* loose = nc_loc_new(1, step, 1);
            ASSERT_NE(loose, nullptr);
            all.push_back(loose);
            ASSERT_EQ(nc_loc_link_after(s, &to, after, loose), after_ok ? 1 : 0) << "step " << step;
            break;
        }
        case 2: {
            NcLoc* loc = pick();
            const bool ok = loc && walk(other, loc) && after_ok && after != loc;
            if (loc && after == loc)
                break;  // a location is not moved after itself
            ASSERT_EQ(nc_loc_move_after(s, &other, &to, after, loc), ok ? 1 : 0) << "step " << step;
            break;
        }
        default: {
            NcLoc* loc = pick();
            const bool ok = loc && walk(to, loc);
            ASSERT_EQ(nc_loc_unlink(&to, loc), ok ? 1 : 0) << "step " << step;
            break;
        }
        }
    }
    for (ListHead& list : lists)
        while (list.first)
            nc_loc_unlink(&list, static_cast<NcLoc*>(list.first));
    for (NcLoc* loc : all)
        nc_loc_free(s, nullptr, &loc);
}

TEST_F(NcPaths, RestoreRelinksAfterChangedNeighbours)
{
    NcPath* route = add(1, 1);
    ListHead* drawn = nc_mill_drawn_locs(route);
    NcLoc* p = nc_loc_append_point_plain(s, drawn, 1, 0);
    NcLoc* x = nc_loc_append_point_plain(s, drawn, 2, 0);
    NcLoc* n = nc_loc_append_point_plain(s, drawn, 3, 0);
    NcLoc* outsider = nc_loc_new(0, 9, 9);
    struct Case {
        const char* name;
        NcLoc* remove_also;   // taken out before the restore
        NcLoc* insert_after;  // a new location put behind p
        NcLoc* prev;
        NcLoc* next;
        std::string after;
    } cases[] = {
        {"neighbours kept", nullptr, nullptr, p, n, "0@1,0;0@2,0;0@3,0;"},
        {"a location came between", nullptr, p, p, n, "0@1,0;0@2,0;0@7,7;0@3,0;"},
        {"previous gone", p, nullptr, p, n, "0@2,0;0@3,0;"},
        {"both gone", p, n, p, outsider, ""},
    };
    for (const Case& c : cases) {
        nc_loc_unlink(drawn, x);
        NcLoc* extra = nullptr;
        if (c.remove_also)
            nc_loc_unlink(drawn, c.remove_also);
        if (c.insert_after == p)
            extra = nc_loc_insert_after(s, drawn, p, 0, 7, 7);
        if (c.insert_after == n)
            nc_loc_unlink(drawn, n);
        ASSERT_EQ(nc_loc_restore(drawn, c.prev, x, c.next), 1) << c.name;
        if (c.after.empty())
            EXPECT_EQ(ncpt_xy(drawn), "0@2,0;") << c.name;
        else
            EXPECT_EQ(ncpt_xy(drawn), c.after) << c.name;
        // back to p, x, n
        if (extra)
            nc_loc_delete(s, layer, drawn, &extra);
        nc_loc_unlink(drawn, x);
        for (NcLoc* l : {p, n})
            nc_loc_unlink(drawn, l);
        nc_loc_link_after(s, drawn, nullptr, n);
        nc_loc_link_after(s, drawn, nullptr, x);
        nc_loc_link_after(s, drawn, nullptr, p);
        ASSERT_EQ(ncpt_xy(drawn), "0@1,0;0@2,0;0@3,0;") << c.name;
    }
    nc_loc_free(s, nullptr, &outsider);
}


// The first layer holding a path of a kind (the macro language's drill and
// mill layer queries).
TEST_F(NcPaths, FirstLayerWithAKind)
{
    EXPECT_EQ(nc_first_layer_with_kind(s, 2), -1);
    add(3, 1);
    add(1, 2);
    EXPECT_EQ(nc_first_layer_with_kind(s, 2), -1);
    add(2, 1);
    EXPECT_EQ(nc_first_layer_with_kind(s, 2), lyr_number(layer));
    EXPECT_EQ(nc_first_layer_with_kind(s, 3), lyr_number(layer));
    EXPECT_EQ(nc_first_layer_with_kind(s, 1), lyr_number(layer));
    EXPECT_EQ(nc_first_layer_with_kind(s, 7), -1);
    EXPECT_EQ(nc_first_layer_with_kind(nullptr, 2), -1);
}

// The through-drill layer without a layer set is the first layer holding a
// plated drill path; board and panel paths share the layer's list, which
// gives a path back only when it holds it.
TEST_F(NcPaths, DrillLayerPanelListAndRemoval)
{
    EXPECT_EQ(nc_drill_layer_find(s, 2), -1);
    EXPECT_EQ(pst_through_drill_layer(s), nullptr);
    add(3, 1);
    EXPECT_EQ(nc_drill_layer_find(s, 2), -1);
    EXPECT_EQ(nc_drill_layer_find(s, 3), lyr_number(layer));
    NcPath* plated = add(2, 1);
    EXPECT_EQ(nc_drill_layer_find(s, 2), lyr_number(layer));
    EXPECT_EQ(pst_through_drill_layer(s), layer);

    NcPath* panel = nc_path_new(s, 2, 1, 0, 0, 0, 0, 1);
    nc_path_append(s, paths, panel);
    ASSERT_EQ(nc_panel_paths(s, layer), paths);
    EXPECT_EQ(nc_path_next_panel(nc_panel_paths(s, layer), nullptr), panel);
    EXPECT_EQ(nc_path_next_panel(nc_panel_paths(s, layer), panel), nullptr);

    ListHead other{nullptr, nullptr, 0};
    EXPECT_EQ(nc_path_list_remove(&other, plated), 0) << "not in that list";
    ASSERT_EQ(nc_path_list_remove(paths, plated), 1);
    EXPECT_EQ(paths->count, 2);
    EXPECT_EQ(order(ncpt_tool), "1;1;");
    EXPECT_EQ(nc_path_list_remove(paths, plated), 0) << "already out";
    nc_path_free(s, layer, &plated);
}

TEST_F(NcPaths, WrapWalksCopiesAndNames)
{
    NcPath* route = add(1, 1);
    ListHead* drawn = nc_mill_drawn_locs(route);
    NcLoc* a = nc_loc_append_point(s, drawn, 0, 0);
    NcLoc* b = nc_loc_append_point(s, drawn, 5, 0);
    NcLoc* c = nc_loc_append_point(s, drawn, 5, 5);
    NcLoc* d = nc_loc_append_point(s, drawn, 0, 0);
    // backwards round a route whose last location repeats its first
    EXPECT_EQ(nc_loc_prev_wrap(drawn, a), c);
    EXPECT_EQ(nc_loc_prev_wrap(drawn, b), a);
    // forwards: never the last location; from one standing on the first, the first
    EXPECT_EQ(nc_loc_next_wrap(drawn, a), b);
    EXPECT_EQ(nc_loc_next_wrap(drawn, c), nullptr);
    nc_loc_set_xy(c, 0, 0);
    EXPECT_EQ(nc_loc_next_wrap(drawn, c), a);
    nc_loc_set_xy(d, 1, 0);
    EXPECT_EQ(nc_loc_prev_wrap(drawn, a), nullptr);

    // a list copy stops at a derived hole, keeping what it appended; a
    // duplicate of such a list is not made
    NcPath* drill = add(2, 2);
    ListHead* hits = nc_path_locs(drill);
    nc_loc_append_hit(s, hits, 1, 1);
    nc_loc_append_pilot(s, hits, a);
    nc_loc_append_hit(s, hits, 2, 2);
    ListHead target{nullptr, nullptr, 0};
    EXPECT_EQ(nc_loc_list_copy_into(s, &target, hits), 0);
    EXPECT_EQ(ncpt_xy(&target), "1@1,1;");
    EXPECT_EQ(nc_loc_list_dup(s, hits), nullptr);
    ListHead* copy = nc_loc_list_dup(s, drawn);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(ncpt_xy(copy), ncpt_xy(drawn));
    // concatenation moves everything and empties the source
    nc_loc_list_concat(&target, copy);
    EXPECT_EQ(target.count, 5);
    EXPECT_EQ(copy->count, 0);
    EXPECT_EQ(copy->first, nullptr);
    nc_loc_list_free(s, nullptr, &copy);
    nc_loc_delete_list(s, nullptr, &target);

    // a symbol-drill copy detached: a plain hit where it stood
    NcLoc* symbol = nc_loc_append_symbol_drill(s, drawn, 10, 20, nullptr);
    NcLoc* twin = nc_loc_append_copy(s, hits, symbol);
    ASSERT_EQ(nc_loc_detach_copy(twin), 1);
    EXPECT_EQ(twin->kind, 1);
    EXPECT_EQ(twin->x, 10);
    EXPECT_EQ(twin->y, 20);
    EXPECT_EQ(symbol->link, nullptr);

    // names by kind and by the layer's NC subtype (0 primary, 1 secondary)
    const int saved_type = lyr_type(layer);
    lyr_put_type(layer, 21);
    struct Name {
        int subtype, path_kind, loc_kind;
        const char *path_name, *loc_name;
    } names[] = {
        {0, 1, 0, "Mill Path", "Mill Vertex"},
        {0, 2, 1, "Plated Drill Path", "Plated Drill Hole"},
        {0, 3, 1, "Tented Drill Path", "Tented Drill Hole"},
        {1, 3, 0, "Unplated Drill Path", "Unplated Drill Hole"},
        {1, 1, 6, "Mill Path", "Plunge/Mill Arc"},
        {0, 2, 9, "Plated Drill Path", "Tab Perforation Hole"},
    };
    NcLoc* probe = nc_loc_new(0, 0, 0);
    for (const Name& n : names) {
        lyr_put_nc_subtype(layer, n.subtype);
        NcPath* p = nc_path_new(s, n.path_kind, 1, 0, 0, 0, 0, 0);
        probe->kind = n.loc_kind;
        EXPECT_STREQ(nc_path_kind_name(layer, p), n.path_name);
        EXPECT_STREQ(nc_loc_kind_name(layer, probe, n.path_kind), n.loc_name);
        nc_path_free(s, nullptr, &p);
    }
    probe->kind = 12;
    EXPECT_EQ(nc_loc_kind_name(layer, probe, 1), nullptr);
    nc_loc_free(s, nullptr, &probe);
    lyr_put_nc_subtype(layer, 0);
    lyr_put_type(layer, saved_type);
}

}  // namespace
