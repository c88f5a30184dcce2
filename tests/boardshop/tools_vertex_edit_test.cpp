// Vertex and segment edits on a line and a polygon with two voids, with the
// journal on: moves by the edit transform (whole degrees), deletions and
// segment splits undone through the journal, refused edits that leave the
// polygon and the journal as they were, void merges checked against
// Boost.Geometry's union, and the polygon checks against shapely.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "edit/edit.h"
#include "model/records.h"
#include "oracles/oracles.h"
#include "tools/tools.h"

#include "design_fixture.h"
#include "tools_journal_fixture.h"
#include "test_tools.h"

namespace {

using VteRing = std::vector<DbPoint>;

// Vertices as text in list order, the closing one included, so a ring that has come open or starts
// elsewhere shows up in a plain string comparison. Vertex types are left out.
std::string vte_ring(ListHead* ring)
{
    std::string out;
    for (VertexNode* v = vtx_first(ring); v; v = vtx_next(v))
        out += "(" + std::to_string(v->x) + "," + std::to_string(v->y) + ")";
    return out;
}

// With close set the first point is repeated at the end, so a ring of four corners has five
// vertices and indices 0 and 4 are the same corner. The tests that mark vertex 4 count on this. An
// empty ring gives an empty list.
ListHead* vte_list(const VteRing& ring, bool close)
{
    ListHead* list = vtx_list_new();
    for (const DbPoint& p : ring)
        vtx_append(list, p.x, p.y, 0);
    if (close && !ring.empty())
        vtx_append(list, ring.front().x, ring.front().y, 0);
    return list;
}

// Copies the list as it stands, so a closed vertex list gives a closed ring with no point to add.
oracle::Ring vte_oracle_ring(ListHead* ring)
{
    oracle::Ring r;
    for (VertexNode* v = vtx_first(ring); v; v = vtx_next(v))
        r.push_back({double(v->x), double(v->y)});
    return r;
}

const VteRing kVteOutline = {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}};
// The voids are 200 square and 200 apart both ways. Moving A by (300, 300) puts it at 400..600,
// over a 100 by 100 corner of B.
const VteRing kVteHoleA = {{100, 100}, {300, 100}, {300, 300}, {100, 300}};
const VteRing kVteHoleB = {{500, 500}, {700, 500}, {700, 700}, {500, 700}};

class ToolsVertexEdit : public tools_test::JournalledItems {
public:
    // These are public because the table of refused edits takes their addresses as pointers to
    // members, which a derived test class may not do with protected members named through this
    // class.
    Item* line = nullptr;
    Item* poly = nullptr;
    Item* hole_a = nullptr;
    Item* hole_b = nullptr;

protected:
    // The polygon has to exist before its voids, which go into its own void list and not into
    // items. So items holds two entries, the line first, and the void list holds A, then B; later
    // tests check both orders.
    void fill() override
    {
        DrawAttr a{nullptr, -1, 0, 5};
        line = itm_add_line(state, items, vte_list({{0, 0}, {10, 0}, {20, 0}, {30, 0}}, false), &a, nullptr, 0);
        poly = itm_poly_append(items, vte_list(kVteOutline, true), &a, 1, 0);
        hole_a = itm_poly_append(itm_poly_void_list(poly), vte_list(kVteHoleA, true), &a, -1, 0);
        hole_b = itm_poly_append(itm_poly_void_list(poly), vte_list(kVteHoleB, true), &a, -1, 0);
    }

public:
    // Counts from 0 and gives null past the end of the ring. The callers use the result without a
    // check, so their indices must exist.
    VertexNode* nth(Item* item, int n)
    {
        VertexNode* v = vtx_first(itm_vertices(item));
        while (v && n-- > 0)
            v = vtx_next(v);
        return v;
    }
    // Adds to the marks already set, so a test clears them between cases with unmark_all().
    void mark(Item* item, const std::vector<int>& indices)
    {
        for (int n : indices)
            vtx_mark(nth(item, n), 1);
    }
    // Walks all four items through the fixture's pointers, so it may run only while they are live,
    // after an undo has brought back anything the edit removed.
    void unmark_all()
    {
        for (Item* it : {line, poly, hole_a, hole_b})
            for (VertexNode* v = vtx_first(itm_vertices(it)); v; v = vtx_next(v))
                vtx_mark(v, 0);
    }
    void set_transform(std::int32_t dx, std::int32_t dy, std::int32_t cx, std::int32_t cy, double angle, int mirror)
    {
        state->session->edit_transform = EditTransform{dx, dy, cx, cy, angle, mirror};
    }
    // Gives the items themselves in list order, not copies, so a test can tell whether undo
    // brought back the same void or only an equal one.
    std::vector<Item*> voids()
    {
        std::vector<Item*> out;
        for (Item* v = static_cast<Item*>(itm_poly_voids(poly)->first); v; v = v->next)
            out.push_back(v);
        return out;
    }
};

TEST_F(ToolsVertexEdit, MarkedVerticesMoveByTheTransformInWholeDegrees)
{
    // The op code goes unchanged to the apply functions, and after is the full ring expected. The
    // mirror row shows the arithmetic: about x = 15 a vertex goes to 30 - x, so 0 and 30 change
    // places while the unmarked 10 and 20 stay.
    struct Case {
        const char* name;
        bool on_polygon;
        std::vector<int> marked;
        EditTransform t;
        int op;
        std::string after;
    } cases[] = {
        {"one line vertex by (10, 0)", false, {1}, {10, 0, 0, 0, 0, 0}, 10, "(0,0)(20,0)(20,0)(30,0)"},
        // 30 at 45 degrees: 21.21 both ways; at 45.9 it would be (20, 21)
        {"45.9 degrees turns by 45", false, {3}, {0, 0, 0, 0, 45.9, 0}, 5, "(0,0)(10,0)(20,0)(21,21)"},
        {"mirror code 2 about (15, 0)", false, {0, 3}, {0, 0, 15, 0, 0, 2}, 7, "(30,0)(10,0)(20,0)(0,0)"},
        {"first polygon vertex takes the closing one along, once", true, {0}, {-50, -20, 0, 0, 0, 0}, 2,
         "(-50,-20)(1000,0)(1000,1000)(0,1000)(-50,-20)"},
        {"both ends of the closing pair marked move once", true, {0, 4}, {-50, -20, 0, 0, 0, 0}, 2,
         "(-50,-20)(1000,0)(1000,1000)(0,1000)(-50,-20)"},
        {"the closing vertex alone takes the first along", true, {4}, {0, -30, 0, 0, 0, 0}, 10,
         "(0,-30)(1000,0)(1000,1000)(0,1000)(0,-30)"},
    };
    for (const Case& c : cases) {
        Item* target = c.on_polygon ? poly : line;
        const std::string before = vte_ring(itm_vertices(target));
        state->session->edit_transform = c.t;
        // the transform goes into the journal before and after the records,
        // as the edit engine puts it, for redo and for undo to find first
        undo_record_transform_params(state);
        mark(target, c.marked);
        // Read after the first transform record and again before the second, so the difference
        // counts vertex records alone.
        const int journal = undo_journal_length(2);
        const int done = c.on_polygon ? sel_poly_vertex_apply(state, items, poly, c.op)
                                      : sel_line_vertex_apply(state, items, line, c.op);
        const int records = undo_journal_length(2) - journal;
        undo_record_transform_params(state);
        EXPECT_EQ(done, 1) << c.name;
        EXPECT_EQ(vte_ring(itm_vertices(target)), c.after) << c.name;
        // one record per moved vertex; the closing pair counts once
        const int expected_records = int(c.marked.size()) - (c.marked.size() == 2 && c.marked[1] == 4 ? 1 : 0);
        EXPECT_EQ(records, expected_records) << c.name;
        // The box the item reports has to match one worked out afresh from its vertices; an edit
        // that moved vertices and left the old box behind would fail here.
        Box box = itm_box(target);
        Box fresh{};
        geo_vertex_list_extents(itm_vertices(target), &fresh);
        EXPECT_EQ(std::vector<int>({box.minx, box.maxy, box.maxx, box.miny}),
                  std::vector<int>({fresh.minx, fresh.maxy, fresh.maxx, fresh.miny}))
            << c.name;
        unmark_all();
        // The turned case is left out because rounding loses the way back: (21, 21) is 29.7 from
        // the origin, so turning it by -45 degrees does not give (30, 0) exactly.
        if (c.t.angle == 0) {
            // undo replays the records with the transform negated: the
            // data come back exactly, and redo gives the edit again
            undo_replay_back(state);
            EXPECT_EQ(vte_ring(itm_vertices(target)), before) << c.name;
            undo_replay_forward(state);
            EXPECT_EQ(vte_ring(itm_vertices(target)), c.after) << c.name;
        }
        // The journal is emptied before the vertices are put back by hand below. Otherwise its
        // records would describe coordinates that no longer match the data in the next case.
        undo_clear_editor(state, 2);
        undo_begin_step(state);
        // restore the fixture's line for the next case
        if (!c.on_polygon) {
            int i = 0;
            for (VertexNode* v = vtx_first(itm_vertices(line)); v; v = vtx_next(v), ++i)
                vtx_set(v, 10 * i, 0, v->type);
        } else {
            // Both ends of the closed ring are set, or the outline would be left open. The polygon
            // cases move no other corner.
            vtx_set(nth(poly, 0), 0, 0, 0);
            vtx_set(nth(poly, 4), 0, 0, 0);
        }
    }
}

TEST_F(ToolsVertexEdit, DeletionsAndSegmentSplitsAreUndoneExactly)
{
    // The marks for op 12 are the two ends of the segment to delete, and the vertices themselves
    // stay: without 10..20 the line falls into 0..10 and 20..30. Op 11 deletes the marked
    // vertices, and one left over is not enough for a line.
    struct Case {
        const char* name;
        std::vector<int> marked;
        int op;
        std::vector<std::string> lines_after;
    } cases[] = {
        {"middle segment gives two lines", {1, 2}, 12, {"(0,0)(10,0)", "(20,0)(30,0)"}},
        {"first segment shortens the line", {0, 1}, 12, {"(10,0)(20,0)(30,0)"}},
        {"last segment shortens the line", {2, 3}, 12, {"(0,0)(10,0)(20,0)"}},
        {"all but one vertex deletes the line", {0, 1, 3}, 11, {}},
        {"one inner vertex", {2}, 11, {"(0,0)(10,0)(30,0)"}},
    };
    for (const Case& c : cases) {
        mark(line, c.marked);
        const int done = c.op == 12 ? sel_line_segment_delete(state, items, line, c.op)
                                    : sel_line_vertex_apply(state, items, line, c.op);
        EXPECT_EQ(done, 1) << c.name;
        std::vector<std::string> lines;
        // The polygon is in the same list, so items are filtered by kind. Lines are collected in
        // list order, which fixes the order of the two halves in the table.
        for (Item* it = itm_first(items); it; it = itm_next(it))
            if (itm_kind(it) == kItemLine)
                lines.push_back(vte_ring(itm_vertices(it)));
        EXPECT_EQ(lines, c.lines_after) << c.name;
        undo_replay_back(state);
        // Both checks come before the line is touched again. Undo has to restore the very same
        // item, since the fixture's pointer is used for the marks and for the next case.
        ASSERT_EQ(items->count, 2) << c.name;
        EXPECT_EQ(itm_first(items), line) << c.name;
        unmark_all();
        EXPECT_EQ(vte_ring(itm_vertices(line)), "(0,0)(10,0)(20,0)(30,0)") << c.name;
        undo_clear_editor(state, 2);
        undo_begin_step(state);
    }
}

TEST_F(ToolsVertexEdit, InvalidResultsAreRefusedWithTheirMessage)
{
    // The item is named by a pointer to member and looked up on the fixture for each case, so one
    // table serves the outline and either void.
    struct Case {
        const char* name;
        Item* ToolsVertexEdit::*item;
        std::vector<int> marked;
        EditTransform t;
        int op;
        const char* box_text;  // the start of the message
    };
    std::vector<std::pair<int, int>> crossings;
    // The log keeps the entries of earlier cases, so each case reads on from where the last one
    // stopped. Without this a case that showed no box could pass on an older one.
    std::size_t log_seen = plat::ui_log().size();
    // Vertex 3 of the outline goes from (0, 1000) to (1500, 500), and that of void A from (100,
    // 300) to (400, 200). The third row marks all five vertices, so the whole void moves to x
    // 2100..2300, beyond the outline's 1000. The last two rows delete two of four corners.
    const Case cases[] = {
        {"outline bow-tie", &ToolsVertexEdit::poly, {3}, {1500, -500, 0, 0, 0, 0}, 10,
         "Polygon outline is invalid at "},
        {"void bow-tie", &ToolsVertexEdit::hole_a, {3}, {300, -100, 0, 0, 0, 0}, 10, "Void outline is invalid at "},
        {"void moved out of the outline", &ToolsVertexEdit::hole_a, {0, 1, 2, 3, 4}, {2000, 0, 0, 0, 0, 0}, 2,
         "A void must lie inside"},
        {"outline down to two corners", &ToolsVertexEdit::poly, {1, 2}, {0, 0, 0, 0, 0, 0}, 11,
         "The polygon outline needs"},
        {"void down to two corners", &ToolsVertexEdit::hole_b, {1, 2}, {0, 0, 0, 0, 0, 0}, 11, "A void needs"},
    };
    for (const Case& c : cases) {
        Item* target = this->*c.item;
        const std::string poly_before = vte_ring(itm_vertices(poly));
        const std::string target_before = vte_ring(itm_vertices(target));
        state->session->edit_transform = c.t;
        mark(target, c.marked);
        // The two points get different values, so that the check for (7, 8) in the second point
        // can pass only if the refusal has copied the first over it.
        state->command->p1x = 7;
        state->command->p1y = 8;
        state->command->p2x = 70;
        state->command->p2y = 80;
        const int journal = undo_journal_length(2);
        plat::expect_box("WARNING", plat::kDefaultButton);
        int done = 0;
        // The void call takes the polygon as well as the void, since a void is also judged by its
        // place inside the outline.
        if (target == poly)
            done = sel_poly_vertex_apply(state, items, poly, c.op);
        else
            done = sel_void_vertex_apply(state, items, poly, target, c.op);
        EXPECT_EQ(done, 0) << c.name;
        const plat::UiLogEntry* box = nullptr;
        const auto& log = plat::ui_log();
        for (std::size_t i = log_seen; i < log.size(); ++i)
            if (log[i].kind == "box")
                box = &log[i];
        log_seen = log.size();
        ASSERT_NE(box, nullptr) << c.name;
        // A search allowed to start only at position 0, which makes this a test of how the text
        // begins.
        EXPECT_EQ(box->text.rfind(c.box_text, 0), 0u) << c.name << ": " << box->text;
        // The messages about an invalid outline also give a place. Here the whole text is
        // compared, with the place formatted from the same state the edit has just filled.
        if (std::string(c.box_text).find("invalid at") != std::string::npos) {
            char at[96];
            EXPECT_EQ(box->text, std::string(c.box_text) + sel_point_text(state, at, sizeof at) + "\nOperation Cancelled")
                << c.name;
        }
        // Stored for every case to keep the indices in step with the table; only the first two
        // have a crossing to check.
        crossings.push_back({state->session->cross_x, state->session->cross_y});
        // A refusal leaves no trace: the journal is no longer than before, the outline and the
        // edited ring have their old vertices, and both voids are still there.
        EXPECT_EQ(undo_journal_length(2), journal) << c.name;
        EXPECT_EQ(vte_ring(itm_vertices(poly)), poly_before) << c.name;
        EXPECT_EQ(vte_ring(itm_vertices(target)), target_before) << c.name;
        EXPECT_EQ(voids().size(), 2u) << c.name;
        // the command's current point went back to its previous point
        EXPECT_EQ(state->command->p2x, 7) << c.name;
        EXPECT_EQ(state->command->p2y, 8) << c.name;
        unmark_all();
    }
    // the moved corner (1500, 500) makes the outline's edge to (0, 0) cross
    // x = 1000 at y = 333.3; the void's (400, 200) crosses x = 300 at 166.7
    ASSERT_GE(crossings.size(), 2u);
    // The fraction is dropped, not rounded: 333.3 gives 333, and 166.7 gives 166 where rounding
    // would give 167.
    EXPECT_EQ(crossings[0], std::make_pair(1000, 333));
    EXPECT_EQ(crossings[1], std::make_pair(300, 166));
}

TEST_F(ToolsVertexEdit, AVoidMovedOntoAnotherUnitesWithItAndUndoRestoresBoth)
{
    KORVEL_NEED_ORACLE(BoostGeometry, "libboost-dev");
    // First row: A lands on 400..600 and unites with B, leaving one void of 40000 + 40000 - 10000
    // = 70000. Second: the copy at (450..650, 550..750) unites with B while A stays, which makes
    // two. Third: A at (100..300, 600..800) ends 200 short of B, so nothing unites.
    struct Case {
        const char* name;
        int op;
        EditTransform t;
        std::size_t voids_after;
    } cases[] = {
        {"moved half onto the other", 2, {300, 300, 0, 0, 0, 0}, 1},
        {"copied onto the other", 3, {350, 450, 0, 0, 0, 0}, 2},
        {"moved beside the other", 2, {0, 500, 0, 0, 0, 0}, 2},
    };
    for (const Case& c : cases) {
        const std::string a_before = vte_ring(itm_vertices(hole_a));
        const std::string b_before = vte_ring(itm_vertices(hole_b));
        // the expected void: hole A moved, united with B by the oracle
        oracle::Polygon moved, other;
        // Only the shift is applied here. A row with an angle or a mirror code would need the same
        // turn in this loop, or the expected area would be wrong.
        for (const DbPoint& p : kVteHoleA)
            moved.outer.push_back({double(p.x + c.t.dx), double(p.y + c.t.dy)});
        // The constant holds four corners without the closing one, which is added here; B's ring
        // is read from its vertex list and is closed already.
        moved.outer.push_back(moved.outer.front());
        other.outer = vte_oracle_ring(itm_vertices(hole_b));
        oracle::Correct(moved);
        oracle::Correct(other);
        // Rings that merely touch also intersect, so an overlap with some area is required before
        // a merge is expected.
        const bool overlap = oracle::Intersects(moved, other) &&
                             oracle::OverlayArea(moved, other, oracle::Intersection) > 0;
        state->session->edit_transform = c.t;
        undo_record_transform_params(state);
        EXPECT_EQ(sel_void_apply(state, items, poly, hole_a, c.op), 1) << c.name;
        undo_record_transform_params(state);
        EXPECT_EQ(state->session->void_merged, overlap ? 1 : 0) << c.name;
        const std::vector<Item*> after = voids();
        ASSERT_EQ(after.size(), c.voids_after) << c.name;
        if (overlap) {
            oracle::Polygon united;
            // The united void is looked for at the end of the void list, in the copy case too,
            // where the untouched A comes before it.
            united.outer = vte_oracle_ring(itm_vertices(after.back()));
            oracle::Correct(united);
            EXPECT_TRUE(oracle::IsValid(united)) << c.name;
            EXPECT_NEAR(oracle::Area(united), oracle::OverlayArea(moved, other, oracle::Union), 1.0) << c.name;
        }
        // A negative code stands for voids that overlap each other, as the comparison with shapely
        // further down shows, so this fails if an edit leaves two voids over one another.
        EXPECT_GE(poly_check(state, poly), 0) << c.name;
        const std::string after_text = vte_ring(itm_vertices(after.back()));
        undo_replay_back(state);
        const std::vector<Item*> restored = voids();
        ASSERT_EQ(restored.size(), 2u) << c.name;
        // Undo has to give back the same two items in their old order, not just equal rings,
        // because the next case edits through hole_a and hole_b.
        EXPECT_EQ(restored[0], hole_a) << c.name;
        EXPECT_EQ(restored[1], hole_b) << c.name;
        EXPECT_EQ(vte_ring(itm_vertices(hole_b)), b_before) << c.name;
        EXPECT_EQ(vte_ring(itm_vertices(hole_a)), a_before) << c.name;
        // redo: the edit again, merged as before
        undo_replay_forward(state);
        ASSERT_EQ(voids().size(), c.voids_after) << c.name;
        EXPECT_EQ(vte_ring(itm_vertices(voids().back())), after_text) << c.name;
        // and undo once more: the fixture's voids for the next case
        undo_replay_back(state);
        ASSERT_EQ(voids().size(), 2u) << c.name;
        undo_clear_editor(state, 2);
        undo_begin_step(state);
    }
}

// A void moved onto a U-shaped void, across one arm and touching the other
// arm's corner with its own: their union closes on itself at that point and
// is not a valid void. Nothing is merged and no void is lost: the moved one
// stays where it went, the others as they were.
TEST_F(ToolsVertexEdit, AVoidWhoseUnionIsRefusedKeepsEveryVoid)
{
    DrawAttr a{nullptr, -1, 0, 5};
    // The third void is added with recording at 0, so the step back at the end undoes the move
    // alone and still finds three voids.
    undo_push_recording(0);
    Item* u = itm_poly_append(itm_poly_void_list(poly),
                              vte_list({{50, 400}, {350, 400}, {350, 600}, {300, 600}, {300, 450}, {150, 450},
                                        {150, 650}, {50, 650}},
                                       true),
                              &a, -1, 0);
    undo_pop_recording();
    ASSERT_NE(u, nullptr);
    const std::string u_before = vte_ring(itm_vertices(u));
    const std::string b_before = vte_ring(itm_vertices(hole_b));
    // hole A to (100..300, 600..800): over the left arm, its corner (300, 600)
    // on the right arm's
    state->session->edit_transform = EditTransform{0, 500, 0, 0, 0, 0};
    undo_record_transform_params(state);
    // The result is 1 although nothing merged: the move itself was carried out, and only
    // void_merged tells whether a union followed.
    EXPECT_EQ(sel_void_apply(state, items, poly, hole_a, 2), 1);
    undo_record_transform_params(state);
    EXPECT_EQ(state->session->void_merged, 0);
    const std::vector<Item*> after = voids();
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0], hole_a);
    EXPECT_EQ(after[1], hole_b);
    EXPECT_EQ(after[2], u);
    EXPECT_EQ(vte_ring(itm_vertices(hole_a)), "(100,600)(300,600)(300,800)(100,800)(100,600)");
    EXPECT_EQ(vte_ring(itm_vertices(u)), u_before);
    EXPECT_EQ(vte_ring(itm_vertices(hole_b)), b_before);
    undo_replay_back(state);
    EXPECT_EQ(vte_ring(itm_vertices(hole_a)), "(100,100)(300,100)(300,300)(100,300)(100,100)");
    ASSERT_EQ(voids().size(), 3u);
}

// Random polygons go through poly_check and through a shapely script that gives the same codes,
// and the two outputs are compared as text. Rows and names must therefore be written in the same
// form on both sides.
TEST_F(ToolsVertexEdit, ChecksAgreeWithShapely)
{
    KORVEL_NEED_PYTHON_MODULE("shapely", "python3-shapely");
    // A fixed seed makes a failure repeatable with the same standard library. The generator's
    // sequence is laid down by the standard, the way the distributions use it is not.
    std::mt19937 gen(107);
    std::uniform_int_distribution<int> coord(0, 8), count(3, 6), holes(0, 2);
    struct Shape {
        VteRing outline;
        std::vector<VteRing> voids;
    };
    // Corners fall on a coarse grid of 100, so crossing, touching and repeated points turn up
    // often. The ring is not closed here; vte_list closes it for the item.
    auto ring = [&](int lo, int hi) {
        std::uniform_int_distribution<int> c(lo, hi);
        VteRing r;
        const int n = count(gen);
        for (int i = 0; i < n; ++i)
            r.push_back({c(gen) * 100, c(gen) * 100});
        return r;
    };
    std::vector<Shape> shapes;
    std::string text;
    std::string expected;
    std::vector<Item*> made;
    DrawAttr a{nullptr, -1, 0, 5};
    while (shapes.size() < 300) {
        Shape s;
        // Every second outline is a plain square of 800. Voids are drawn from 100..700 and so lie
        // inside it, which lets their own faults show; with random outlines alone, a bad outline
        // would often decide the code first.
        s.outline = shapes.size() % 2 ? ring(0, 8) : VteRing{{0, 0}, {800, 0}, {800, 800}, {0, 800}};
        const int h = holes(gen);
        for (int i = 0; i < h; ++i)
            s.voids.push_back(ring(1, 7));
        Item* item = itm_poly_new(vte_list(s.outline, true), &a, 1, 0);
        for (const VteRing& v : s.voids)
            itm_list_append(itm_poly_void_list(item), itm_poly_new(vte_list(v, true), &a, -1, 0));
        // Stored before the test that may drop the shape, so the dropped polygons are freed at the
        // end too.
        made.push_back(item);
        const int code = poly_check(state, item);
        // 2 and 3 need repeated points, which the generator may give
        if (code == 2 || code == 3)
            continue;
        // Coordinates separated by blanks, without the closing point, since shapely closes its
        // rings itself.
        auto pts = [](const VteRing& r) {
            std::string out;
            for (const DbPoint& p : r)
                out += std::to_string(p.x) + " " + std::to_string(p.y) + " ";
            return out;
        };
        // One shape to a line: name, outline, then each void, parted by bars. The name counts kept
        // shapes only, so a dropped one leaves no gap in the numbers.
        text += "s" + std::to_string(shapes.size()) + "|" + pts(s.outline);
        for (const VteRing& v : s.voids)
            text += "|" + pts(v);
        text += "\n";
        expected += "s" + std::to_string(shapes.size()) + " " + std::to_string(code) + "\n";
        shapes.push_back(s);
    }
    // The order of the branches is part of the result: a bad outline hides a bad void, which hides
    // a void outside the outline, which hides overlapping voids. Fewer than three distinct points
    // is tested first, before a ring is built from them. Voids that only touch share no area and
    // give 0, and covers() accepts a void that touches the outline.
    const char* script = R"PY(
import sys
from shapely.geometry import LinearRing, Polygon
def ring(t):
    v = list(map(int, t.split()))
    return list(zip(v[0::2], v[1::2]))
for line in open(sys.argv[1]):
    parts = line.rstrip('\n').split('|')
    name, outline, holes = parts[0], ring(parts[1]), [ring(p) for p in parts[2:]]
    if len(set(outline)) < 3 or not LinearRing(outline).is_simple:
        code = 4
    elif any(len(set(h)) < 3 or not LinearRing(h).is_simple for h in holes):
        code = 5
    elif any(not Polygon(outline).covers(Polygon(h)) for h in holes):
        code = 6
    elif any(Polygon(a).intersection(Polygon(b)).area > 0
             for i, a in enumerate(holes) for b in holes[i + 1:]):
        code = -1
    else:
        code = 0
    print(name, code)
)PY";
    frame_test::TempDir dir;
    frame_test::write_file(dir.file("shapes.txt"), text);
    frame_test::write_file(dir.file("check.py"), script);
    const std::string out = apt_test::capture(std::string(KORVEL_PYTHON) + " '" + dir.file("check.py") + "' '" +
                                              dir.file("shapes.txt") + "'");
    EXPECT_EQ(out, expected);
    // These polygons were never put into the fixture's items, so the test has to free them itself.
    for (Item* it : made)
        itm_free(it);
    // the table covers every code
    for (const char* code : {" 0\n", " 4\n", " 5\n", " 6\n", " -1\n"})
        EXPECT_NE(expected.find(code), std::string::npos) << code;
}

}  // namespace
