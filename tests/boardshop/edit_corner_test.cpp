// Chamfer and fillet: the corner test by angle and leg length, a chamfer cut
// and a fillet arc at a right-angle track corner, the pad check writing its
// log and opening it in the editor, lines joined at a picked end, and one
// undo step per apply, through the commands' events.
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "aperture/aperture.h"
#include "edit/corner/corner.h"
#include "nc/nc.h"
#include "nc/nc_records.h"

#include "edit_change_fixture.h"

namespace {

using edit_add_test::kMil;
using edit_add_test::Mils;

// Gives each test a design whose file lies in a folder of its own, below the working folder, so
// that a log written to the wrong place can be told from one written beside the design. A small
// shell script stands in for the editor and records the files it is asked to open. Tests draw with
// recording off, select a corner or click through a command, then compare vertices, the undo count
// and the log. The working folder, the design's name, the editor preference and the corner
// settings outlast a single call, so SetUp sets them and TearDown puts back the first three.
class EditCorner : public edit_change_test::Fixture {
protected:
    // The working folder belongs to the whole process, so the one found at the start is kept and
    // restored in TearDown.
    std::filesystem::path cwd;
    std::string editor_log;
    // The design's file name as the base fixture left it, put back before the base class tears
    // down.
    char saved_name[kPathSize] = "";
    // a log's place beside the design
    std::string log_file(const std::string& name) { return dir.file("board/" + name); }

    void SetUp() override
    {
        // The base class goes first, because the steps after it use state and dir.
        edit_change_test::Fixture::SetUp();
        cwd = std::filesystem::current_path();
        // A log opened by its bare name would land here and not in board, which the window test
        // checks for.
        std::filesystem::current_path(dir.path());
        // the design in a folder of its own, apart from the working folder
        std::filesystem::create_directory(dir.file("board"));
        // The name must be saved before the next line overwrites it.
        str_copy_n(saved_name, state->file_names[kEditorCam], kPathSize);
        str_copy_n(state->file_names[kEditorCam], dir.file("board/design.pcb").c_str(), kPathSize);
        // the "editor" appends the file name it was given to a log beside it
        const std::string script = dir.file("ed.sh");
        // Must name the same file as the script's redirection, which writes "edited" in the
        // script's own folder.
        editor_log = dir.file("edited");
        // The script appends a line per start and does not overwrite, so a file opened twice would
        // show as two lines.
        frame_test::write_file(script, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"$(dirname \"$0\")/edited\"\n");
        // The script is started by its path, which needs the execute bit.
        frame_test::run("chmod +x '" + script + "'");
        pref_set_editor(nullptr, script.c_str());
        // D-code 0: round 10 mil (tracks), 1: round 60 mil (pads)
        ASSERT_EQ(apt_table_set_from_params(state->apertures, 0, 1, 10 * kMil, 0, 0.0, nullptr, nullptr), 0);
        // The table returns the slot it filled. A different number would leave the items drawn
        // below with the wrong D-code, so the test stops here.
        ASSERT_EQ(apt_table_set_from_params(state->apertures, 1, 1, 60 * kMil, 0, 0.0, nullptr, nullptr), 1);
        // The settings are shared between tests and read by corner_apply without being passed to
        // it. With the defaults a corner is chamfered at 100 mil, which tests that set nothing
        // rely on.
        corner_settings() = CornerSettings{};
        ASSERT_NE(state->attr, nullptr);
        state->attr->layer = top;  // the current drawing layer
    }
    void TearDown() override
    {
        // Done before the base class's teardown, so that the process no longer stands inside the
        // test's folder by then.
        std::filesystem::current_path(cwd);
        str_copy_n(state->file_names[kEditorCam], saved_name, kPathSize);
        // "true" is the Unix command that does nothing and succeeds, so later tests do not start
        // this test's script.
        pref_set_editor(nullptr, "true");
        edit_change_test::Fixture::TearDown();
    }
    // Adds an open or closed line on the top layer from points in mils and returns the item. A
    // line is closed by repeating its first point at the end.
    Item* line(std::vector<std::pair<std::int32_t, std::int32_t>> points_mils)
    {
        ListHead* v = vtx_list_new();
        for (auto [x, y] : points_mils)
            vtx_append(v, x * kMil, y * kMil, 0);
        const DrawAttr a{top, 0, 0x80, -1};
        // Recording is off while the line is added, so the undo counts taken by the tests hold the
        // corner work alone. The push needs its matching pop.
        undo_push_recording(0);
        Item* i = itm_add_line(state, dsn_item_list(state), v, &a, nullptr, 1);
        undo_pop_recording();
        return i;
    }
    // the corner from (0, 300) down to (0, 0) and on to (500, 0) mils
    Item* right_corner() { return line({{0, 300}, {0, 0}, {500, 0}}); }
    // the selection holds the line's vertex at (x, y) mils, marked
    void select_vertex(Item* item, int x_mils, int y_mils)
    {
        // The first match ends the search. The closed square has (0, 0) as both its first and its
        // last vertex, and the first is the one marked.
        for (VertexNode* v = vtx_first(itm_vertices(item)); v; v = vtx_next(v))
            if (v->x == x_mils * kMil && v->y == y_mils * kMil) {
                // The vertex is both marked and referred to from the selection; the NC tests
                // prepare their locations in the same two steps.
                vtx_mark(v, 1);
                ref_make_vertex_to(state->selection, dsn_item_list(state), item, v);
                return;
            }
        ADD_FAILURE() << "no vertex at " << x_mils << "," << y_mils;
    }
    // Keeps the order of items(), so the fillet test can tell the two halves of a split line apart
    // by index.
    std::vector<Item*> of_kind(int kind)
    {
        std::vector<Item*> out;
        for (Item* i : items())
            if (itm_kind(i) == kind)
                out.push_back(i);
        return out;
    }
    // The editor runs as a process of its own and may write late, so its file is polled up to 100
    // times, 20 ms apart, about two seconds. If nothing arrives the result is empty, and the
    // caller's comparison fails.
    std::string edited()
    {
        std::string got;
        for (int i = 0; i < 100 && got.empty(); ++i) {
            got = frame_test::read_file(editor_log);
            if (got.empty())
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return got;
    }
};

// Calls corner_check directly on three loose vertices, without an item or a selection.
TEST_F(EditCorner, CornerTestTakesAnglesAndLegLengths)
{
    struct Case {
        const char* name;
        int chamfer;
        // At 180 degrees the legs would run straight on, so small values are sharp corners and
        // large ones flat.
        double angle_deg;         // between the legs
        double prev_mils, next_mils;
        // Set when the vertex before is a selected corner too. Both corners then cut into the same
        // leg: 100 + 100 mil do not fit into 150, while a single cut of 100 does.
        bool prev_marked;
        int min_angle, max_angle;
        // Otherwise how far from the corner each leg is cut back, in database units. A chamfer
        // takes the distance as set; a fillet takes radius / tan(angle / 2), which at 100 degrees
        // is 1,270,000 / 1.19175, cut to 1,065,656 units or about 83.9 mil. A leg must be longer
        // than this, as one of exactly 100 mil is refused.
        std::int32_t want;        // -1 refused
    } cases[] = {
        {"90 degrees chamfer", 1, 90, 300, 500, false, 75, 105, 100 * kMil},
        {"90 degrees fillet: radius / tan 45", 0, 90, 300, 500, false, 75, 105, 100 * kMil},
        {"both limits inclusive", 1, 90, 300, 500, false, 90, 90, 100 * kMil},
        {"just above the minimum", 1, 75.1, 300, 500, false, 75, 105, 100 * kMil},
        {"just below the minimum", 1, 74.9, 300, 500, false, 75, 105, -1},
        {"just below the maximum", 1, 104.9, 300, 500, false, 75, 105, 100 * kMil},
        {"just above the maximum", 1, 105.1, 300, 500, false, 75, 105, -1},
        {"30 degrees is too sharp", 1, 30, 300, 500, false, 75, 105, -1},
        {"150 degrees is too flat", 1, 150, 300, 500, false, 75, 105, -1},
        {"next leg exactly the distance", 1, 90, 300, 100, false, 75, 105, -1},
        {"previous leg exactly the distance", 1, 90, 100, 300, false, 75, 105, -1},
        {"previous leg of 150 shared with a selected corner", 1, 90, 150, 500, true, 75, 105, -1},
        {"previous leg of 150 unshared", 1, 90, 150, 500, false, 75, 105, 100 * kMil},
        {"fillet at 100 degrees: 1,270,000 / tan 50", 0, 100, 300, 500, false, 75, 105,
         std::int32_t(std::trunc(1270000 / std::tan(50 * M_PI / 180)))},
    };
    for (const Case& k : cases) {
        corner_settings().chamfer = k.chamfer;
        corner_settings().min_angle = k.min_angle;
        corner_settings().max_angle = k.max_angle;
        const double a = k.angle_deg * M_PI / 180;
        // V at the origin, P along +x, N turned counter-clockwise by the angle
        ListHead* pts = vtx_list_new();
        VertexNode* p = vtx_append(pts, std::int32_t(std::lround(k.prev_mils * kMil)), 0, 0);
        VertexNode* v = vtx_append(pts, 0, 0, 0);
        // For 90 degrees the cosine comes out near 6e-17, not 0. Rounding puts N exactly on the y
        // axis, so the row with both limits at 90 tests a true right angle.
        VertexNode* n = vtx_append(pts, std::int32_t(std::lround(k.next_mils * kMil * std::cos(a))),
                                   std::int32_t(std::lround(k.next_mils * kMil * std::sin(a))), 0);
        EXPECT_EQ(corner_check(p, v, n, k.prev_marked), k.want) << k.name;
        // The vertices belong to no item, so each row frees its own list.
        vtx_list_free(pts, 1);
    }
}

TEST_F(EditCorner, ChamferCutsTheCornerInOneUndoStep)
{
    Item* l = right_corner();
    select_vertex(l, 0, 0);
    // Counted after the line is drawn and the vertex selected, so the difference is what
    // corner_apply adds.
    const int steps = undo_count(state);
    ASSERT_EQ(corner_apply(state, state->selection, 0), 1);
    // The corner vertex gives way to two, the first 100 mil back on the incoming leg and the
    // second 100 mil out on the outgoing one. The item stays the same, so l can still be read here
    // and after the undo.
    EXPECT_EQ(mils(itm_vertices(l)), (Mils{{0, 300}, {0, 100}, {100, 0}, {500, 0}}));
    VertexNode* a = vtx_next(vtx_first(itm_vertices(l)));
    VertexNode* b = vtx_next(a);
    // Checked in database units as well, 12,700 to the mil.
    EXPECT_EQ(a->y, 100 * kMil);
    EXPECT_EQ(b->x, 100 * kMil);
    // The cut is the diagonal of a 100 mil square, 100 times the square root of 2.
    EXPECT_NEAR(geo_distance_f(a->x, a->y, b->x, b->y) / kMil, 141.42, 0.005);
    EXPECT_EQ(undo_count(state), steps + 1);
    EXPECT_FALSE(frame_test::exists(log_file("chamfer.err")));
    undo_take_back(state);
    EXPECT_EQ(mils(itm_vertices(l)), (Mils{{0, 300}, {0, 0}, {500, 0}}));
}

TEST_F(EditCorner, FilletPutsATangentArcInOneUndoStep)
{
    corner_settings().chamfer = 0;
    Item* l = right_corner();
    select_vertex(l, 0, 0);
    const int steps = undo_count(state);
    ASSERT_EQ(corner_apply(state, state->selection, 0), 1);
    // Unlike a chamfer, a fillet splits the line: one part up to the arc, the arc, and one part
    // after it.
    const std::vector<Item*> lines = of_kind(kItemLine), arcs = of_kind(kItemArc);
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_EQ(mils(itm_vertices(lines[0])), (Mils{{0, 300}, {0, 100}}));
    EXPECT_EQ(mils(itm_vertices(lines[1])), (Mils{{100, 0}, {500, 0}}));
    const ItemArc& arc = arcs[0]->u.arc;
    // The centre is one radius from both legs, at (100, 100), which makes the arc tangent to them
    // at (0, 100) and (100, 0).
    EXPECT_EQ(arc.cx, 100 * kMil);
    EXPECT_EQ(arc.cy, 100 * kMil);
    EXPECT_EQ(arc.r, 100 * kMil);
    // counter-clockwise the short way: from (0, 100) round to (100, 0)
    EXPECT_EQ(std::make_pair(arc.sx, arc.sy), std::make_pair(0, 100 * kMil));
    EXPECT_EQ(std::make_pair(arc.ex, arc.ey), std::make_pair(100 * kMil, 0));
    // Both line parts and the new arc must carry the D-code of the line they came from.
    for (Item* i : items())
        EXPECT_EQ(i->aperture, 0);
    EXPECT_EQ(undo_count(state), steps + 1);
    undo_take_back(state);
    ASSERT_EQ(of_kind(kItemArc).size(), 0u);
    ASSERT_EQ(of_kind(kItemLine).size(), 1u);
    // The line is looked up again and not read through l, since the fillet had put three items in
    // its place.
    EXPECT_EQ(mils(itm_vertices(of_kind(kItemLine)[0])), (Mils{{0, 300}, {0, 0}, {500, 0}}));
}

// Each leg is given by its tangent point and its far end. The centre is where the perpendiculars
// raised at the two tangent points cross, and it is taken if its distance from them is near enough
// to the radius.
TEST_F(EditCorner, FilletCentreNeedsOneCrossingNearTheRadius)
{
    const std::int32_t r = 100 * kMil;
    DbPoint c{};
    ASSERT_TRUE(corner_fillet_centre({100 * kMil, 0}, {500 * kMil, 0}, {0, 100 * kMil}, {0, 300 * kMil}, r, &c));
    EXPECT_EQ(c.x, 100 * kMil);
    EXPECT_EQ(c.y, 100 * kMil);
    // half a mil out: the centre is 0.5 mil off the radius, taken
    const std::int32_t half = 100 * kMil + kMil / 2;
    ASSERT_TRUE(corner_fillet_centre({half, 0}, {500 * kMil, 0}, {0, half}, {0, 300 * kMil}, r, &c));
    // The crossing is returned as found, 100.5 mil, and not moved to fit the radius.
    EXPECT_EQ(c.x, half);
    // one mil out: the perpendiculars meet at their ends, 1 mil off, refused
    EXPECT_FALSE(corner_fillet_centre({101 * kMil, 0}, {500 * kMil, 0}, {0, 101 * kMil}, {0, 300 * kMil}, r, &c));
    // tangent points 2 mil too far out: the perpendiculars do not reach
    EXPECT_FALSE(corner_fillet_centre({102 * kMil, 0}, {500 * kMil, 0}, {0, 102 * kMil}, {0, 300 * kMil}, r, &c));
    // parallel legs: the perpendiculars never cross
    EXPECT_FALSE(corner_fillet_centre({100 * kMil, 0}, {500 * kMil, 0}, {100 * kMil, 50 * kMil},
                                      {500 * kMil, 50 * kMil}, r, &c));
}

// Every row must leave the line as it was and return 0. The far points follow from the angle: 500
// cos 30 is 433 and 500 sin 30 is 250. The first vertex of an open line has a single leg and so no
// angle to test.
TEST_F(EditCorner, UnqualifiedCornersAreLeftAndSaidSoInSinglePicking)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::int32_t, std::int32_t>> points;
        int vx, vy;
    } cases[] = {
        // 30 degrees at the origin
        {"30 degrees", {{500, 0}, {0, 0}, {433, 250}}, 0, 0},
        // 150 degrees
        {"150 degrees", {{500, 0}, {0, 0}, {-433, 250}}, 0, 0},
        {"first vertex of an open line", {{0, 0}, {500, 0}, {500, 500}}, 0, 0},
    };
    for (const Case& k : cases) {
        // Removes the line of the row before, so each row works on one item.
        itm_list_delete_all(state, dsn_item_list(state), 1);
        Item* l = line(k.points);
        const Mils before = mils(itm_vertices(l));
        select_vertex(l, k.vx, k.vy);
        // The box opens inside corner_apply, so its text and answer have to be queued before the
        // call.
        plat::expect_box(
            "Can not chamfer the selected vertex because it does not meet the backoff and/or angle requirements!",
            plat::IDOK);
        EXPECT_EQ(corner_apply(state, state->selection, 0), 0) << k.name;
        EXPECT_EQ(mils(itm_vertices(l)), before) << k.name;
        // The selection still refers to a vertex that the next row deletes, so it is emptied
        // first.
        edit_sel_clear(state, 1);
    }
}

TEST_F(EditCorner, ClosedLineIsChamferedAtItsSharedFirstVertex)
{
    Item* l = line({{0, 0}, {500, 0}, {500, 500}, {0, 500}, {0, 0}});
    select_vertex(l, 0, 0);
    ASSERT_EQ(corner_apply(state, state->selection, 0), 1);
    // The line stays closed: its first and last vertex both move to (100, 0), and the cut from (0,
    // 100) becomes the last segment.
    EXPECT_EQ(mils(itm_vertices(l)), (Mils{{100, 0}, {500, 0}, {500, 500}, {0, 500}, {0, 100}, {100, 0}}));
}

// Two separate lines share the end (0, 0), and neither has a corner there by itself. The pick must
// first make one line of them, which then has a corner to cut.
TEST_F(EditCorner, LinesMeetingAtAPickedEndAreJoinedAndWorked)
{
    line({{0, 300}, {0, 0}});
    line({{0, 0}, {500, 0}});
    cmd_start(state, 1271);
    click(0, 0, kEventPoint);
    const std::vector<Item*> lines = of_kind(kItemLine);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(mils(itm_vertices(lines[0])), (Mils{{0, 300}, {0, 100}, {100, 0}, {500, 0}}));
}

TEST_F(EditCorner, WindowOverAPadTouchingCornerWritesTheLogAndOpensIt)
{
    struct Case {
        const char* name;
        int command;
        bool pad;
        const char* log;
    } cases[] = {
        {"chamfer with a pad", 1271, true, "chamfer.err"},
        {"fillet with a pad", 1272, true, "fillet.err"},
        {"chamfer, clean", 1271, false, "chamfer.err"},
    };
    for (const Case& k : cases) {
        itm_list_delete_all(state, dsn_item_list(state), 1);
        // The record is cleared for each row, so edited() waits for what this row's editor writes.
        std::filesystem::remove(editor_log);
        Item* l = right_corner();
        PadNode* pad = k.pad ? pad_create(state, dsn_pad_list(state), 0, 0, top, 1, nullptr, 1) : nullptr;
        // This bit makes the clicks span a window. It is cleared again after the last click, as
        // the session keeps it.
        state->session->select_mode |= 0x80;
        cmd_start(state, k.command);
        // The window reaches 50 mil to each side of the corner, so the far ends at (0, 300) and
        // (500, 0) stay outside.
        click(-50 * kMil, -50 * kMil, kEventPoint);
        click(50 * kMil, 50 * kMil, kEventPoint);
        click(0, 0, kEventBack);
        state->session->select_mode &= std::uint8_t(~0x80);
        if (k.pad) {
            // A corner that touches a pad is left uncut and reported in the log; no box is
            // expected here, unlike with a single pick.
            EXPECT_EQ(mils(itm_vertices(l)), (Mils{{0, 300}, {0, 0}, {500, 0}})) << k.name;
            const std::string verb = k.command == 1271 ? "chamfered" : "filleted";
            EXPECT_FALSE(frame_test::exists(dir.file(k.log))) << k.name << ": in the working folder";
            EXPECT_EQ(frame_test::log_body(frame_test::read_file(log_file(k.log)),
                                           k.command == 1271 ? "Chamfer" : "Fillet"),
                      "Vertices at the following locations on layer 1 could not be " + verb +
                          "\nbecause they touch a pad:\n\n0:0\n\n")
                << k.name;
            // The editor gets the full path of the log beside the design. The single line shows
            // that it was started once.
            EXPECT_EQ(edited(), log_file(k.log) + "\n") << k.name;
        } else {
            EXPECT_EQ(mils(itm_vertices(l)), (Mils{{0, 300}, {0, 100}, {100, 0}, {500, 0}})) << k.name;
            EXPECT_FALSE(frame_test::exists(log_file(k.log))) << k.name;
            // An editor started by mistake would need a moment to write, so its file being absent
            // at once would prove little.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            EXPECT_FALSE(frame_test::exists(editor_log)) << k.name;
        }
        // Ends the command if it is still running, so the next row starts from none.
        if (state->command->id && !state->command->done)
            cmd_event(state, 0, 0, kEventEnd);
        // The clearing at the top of the loop empties the item list, not the pad list. A pad left
        // here would also block the row without one.
        if (pad)
            pad_delete(state, dsn_pad_list(state), pad, 1);
        // The first and third rows use the same log name, and the third requires that the file
        // does not exist. Removing a file that is absent is no error.
        std::filesystem::remove(log_file(k.log));
    }
}

TEST_F(EditCorner, SinglePickOnAPadAsksAndNoKeepsTheCorner)
{
    Item* l = right_corner();
    pad_create(state, dsn_pad_list(state), 0, 0, top, 1, nullptr, 1);
    cmd_start(state, 1271);
    // Boxes are expected in the order they open. After No the corner counts as one that can not be
    // worked, so the second message follows.
    plat::expect_box("The selected vertex touches a pad, chamfer the vertex anyway?", plat::IDNO);
    plat::expect_box(
        "Can not chamfer the selected vertex because it does not meet the backoff and/or angle requirements!",
        plat::IDOK);
    click(0, 0, kEventPoint);
    EXPECT_EQ(mils(itm_vertices(l)), (Mils{{0, 300}, {0, 0}, {500, 0}}));
    // The command is still running after the refusal, so another click is enough. With Yes the pad
    // is ignored and no second box opens.
    plat::expect_box("The selected vertex touches a pad, chamfer the vertex anyway?", plat::IDYES);
    click(0, 0, kEventPoint);
    EXPECT_EQ(mils(itm_vertices(l)), (Mils{{0, 300}, {0, 100}, {100, 0}, {500, 0}}));
    EXPECT_FALSE(frame_test::exists(log_file("chamfer.err")));
}

// Multiple picking gathers the picked corners and works them all, in one
// undo step, when a pick adds nothing.
TEST_F(EditCorner, MultiplePicksAreWorkedTogetherByAnEmptyPick)
{
    // Both corners cut into the 500 mil leg between them: 100 from each end leaves 300, from (100,
    // 0) to (400, 0).
    Item* l = line({{0, 300}, {0, 0}, {500, 0}, {500, 300}});
    const Mils before{{0, 300}, {0, 0}, {500, 0}, {500, 300}};
    // This bit selects multiple picking, where a click on a corner gathers it without working it.
    state->session->select_mode |= 0x40;
    cmd_start(state, 1271);
    click(0, 0, kEventPoint);
    click(500 * kMil, 0, kEventPoint);
    // Two picks so far, and the line is still untouched.
    EXPECT_EQ(mils(itm_vertices(l)), before);
    const int steps = undo_count(state);
    // Lies inside the U, 200 mil from the nearest leg, so it picks nothing and sets off the work.
    click(250 * kMil, 200 * kMil, kEventPoint);
    EXPECT_EQ(mils(itm_vertices(l)), (Mils{{0, 300}, {0, 100}, {100, 0}, {400, 0}, {500, 100}, {500, 300}}));
    EXPECT_EQ(undo_count(state), steps + 1);
    EXPECT_FALSE(frame_test::exists(log_file("chamfer.err")));
    if (state->command->id && !state->command->done)
        cmd_event(state, 0, 0, kEventEnd);
    state->session->select_mode &= std::uint8_t(~0x40);
    undo_take_back(state);
    // One undo brings back both corners, as they were worked in a single step.
    EXPECT_EQ(mils(itm_vertices(l)), before);
}

// The same corner as in the line tests, but as locations of a route. One location holds the
// corner, and the chamfer or fillet puts two in its place.
TEST_F(EditCorner, MillPathCornerIsChamferedOrFilletedInOneUndoStep)
{
    struct Loc {
        // In the lists below 5 is the plunge, 0 a point, 2 an arc and 4 the extract. An arc is
        // listed by the location where it ends.
        int kind;
        int x, y;  // mils
        // Lets EXPECT_EQ compare whole vectors of locations.
        bool operator==(const Loc&) const = default;
    };
    struct Case {
        const char* name;
        int chamfer;
        std::vector<Loc> want;
    } cases[] = {
        {"chamfer", 1, {{5, 0, 300}, {0, 0, 100}, {0, 100, 0}, {0, 500, 0}, {4, 500, 0}}},
        {"fillet", 0, {{5, 0, 300}, {0, 0, 100}, {2, 100, 0}, {0, 500, 0}, {4, 500, 0}}},
    };
    for (const Case& k : cases) {
        ListHead* paths = lyr_nc_paths(top);
        NcPath* route = nc_path_new(state, 1, 1, 0, 0, 0, 0, 0);
        ASSERT_NE(route, nullptr);
        // The route is built with recording off, so that taking back one step later undoes the
        // corner and not the route.
        undo_push_recording(0);
        nc_path_append(state, paths, route);
        ListHead* drawn = nc_mill_drawn_locs(route);
        nc_loc_append_plunge(state, drawn, 0, 300 * kMil);
        NcLoc* corner = nc_loc_append_point(state, drawn, 0, 0);
        nc_loc_append_point(state, drawn, 500 * kMil, 0);
        nc_loc_append_extract(state, drawn, 500 * kMil, 0);
        undo_pop_recording();
        // Walks the live list at each call, so the same lambda serves before, after and once
        // undone. The division drops fractions of a mil; the arc's data is compared in full units
        // further down.
        auto locs = [&] {
            std::vector<Loc> out;
            for (auto* l = static_cast<NcLoc*>(drawn->first); l; l = l->next)
                out.push_back({l->kind, l->x / kMil, l->y / kMil});
            return out;
        };
        const std::vector<Loc> before = locs();
        corner_settings() = CornerSettings{};
        // Picks the settings' NC side, needed here because the selection holds a route location
        // and not a line vertex.
        corner_settings().nc = 1;
        corner_settings().chamfer = k.chamfer;
        corner->mark = 1;
        ref_append_new(state->selection, ref_make_nc_vertex(top, route, corner));
        const int steps = undo_count(state);
        ASSERT_EQ(corner_apply(state, state->selection, 0), 1) << k.name;
        EXPECT_EQ(locs(), k.want) << k.name;
        if (!k.chamfer) {
            // The third location: the plunge, the end of the shortened first leg, then the arc.
            NcLoc* arc = static_cast<NcLoc*>(drawn->first)->next->next;
            ASSERT_EQ(arc->kind, 2);
            const NcArcData* data = nc_arc_data(arc);
            EXPECT_EQ(data->cx, 100 * kMil);
            EXPECT_EQ(data->cy, 100 * kMil);
            EXPECT_EQ(data->radius, 100 * kMil);
            EXPECT_EQ(data->direction, 0);  // counter-clockwise from (0, 100) to (100, 0)
        }
        EXPECT_EQ(undo_count(state), steps + 1) << k.name;
        undo_take_back(state);
        EXPECT_EQ(locs(), before) << k.name;
        // The route is released with recording off, and the next row builds a new one.
        undo_push_recording(0);
        nc_data_release(state);
        undo_pop_recording();
    }
}

// A closed route's plunge at its closing location: the corner between the
// last leg and the first; the route then starts and ends at B, the cut or
// arc coming in from A.
TEST_F(EditCorner, ClosingPlungeOfAClosedRouteIsWorkedWithBothEnds)
{
    struct Loc {
        int kind;
        int x, y;  // mils
        bool operator==(const Loc&) const = default;
    };
    struct Case {
        const char* name;
        int chamfer;
        std::vector<Loc> want;
    } cases[] = {
        {"chamfer", 1, {{5, 100, 0}, {0, 500, 0}, {0, 500, 500}, {0, 0, 500}, {0, 0, 100}, {0, 100, 0}, {4, 100, 0}}},
        {"fillet", 0, {{5, 100, 0}, {0, 500, 0}, {0, 500, 500}, {0, 0, 500}, {0, 0, 100}, {2, 100, 0}, {4, 100, 0}}},
    };
    for (const Case& k : cases) {
        ListHead* paths = lyr_nc_paths(top);
        NcPath* route = nc_path_new(state, 1, 1, 0, 0, 0, 0, 0);
        ASSERT_NE(route, nullptr);
        undo_push_recording(0);
        nc_path_append(state, paths, route);
        ListHead* drawn = nc_mill_drawn_locs(route);
        // The plunge, the last point and the extract all lie at (0, 0), which is what closes the
        // route.
        NcLoc* plunge = nc_loc_append_plunge(state, drawn, 0, 0);
        nc_loc_append_point(state, drawn, 500 * kMil, 0);
        nc_loc_append_point(state, drawn, 500 * kMil, 500 * kMil);
        nc_loc_append_point(state, drawn, 0, 500 * kMil);
        nc_loc_append_point(state, drawn, 0, 0);
        nc_loc_append_extract(state, drawn, 0, 0);
        undo_pop_recording();
        auto locs = [&] {
            std::vector<Loc> out;
            for (auto* l = static_cast<NcLoc*>(drawn->first); l; l = l->next)
                out.push_back({l->kind, l->x / kMil, l->y / kMil});
            return out;
        };
        const std::vector<Loc> before = locs();
        corner_settings() = CornerSettings{};
        corner_settings().nc = 1;
        corner_settings().chamfer = k.chamfer;
        // The plunge alone is marked, yet the extract must move with it. Here A is (0, 100) on the
        // last leg and B is (100, 0) on the first.
        plunge->mark = 1;
        ref_append_new(state->selection, ref_make_nc_vertex(top, route, plunge));
        const int steps = undo_count(state);
        ASSERT_EQ(corner_apply(state, state->selection, 0), 1) << k.name;
        EXPECT_EQ(locs(), k.want) << k.name;
        if (!k.chamfer) {
            // The arc comes just before the extract, so it is reached from the end of the list.
            NcLoc* arc = static_cast<NcLoc*>(drawn->last)->prev;
            ASSERT_EQ(arc->kind, 2);
            EXPECT_EQ(nc_arc_data(arc)->cx, 100 * kMil);
            EXPECT_EQ(nc_arc_data(arc)->cy, 100 * kMil);
        }
        EXPECT_EQ(undo_count(state), steps + 1) << k.name;
        undo_take_back(state);
        EXPECT_EQ(locs(), before) << k.name;
        undo_push_recording(0);
        nc_data_release(state);
        undo_pop_recording();
    }
}

}  // namespace
