// Query rows of NC data, table-driven: a compensated mill path with its
// feed rate, plunge and extraction, drill paths and drilled text with their
// hits, slots and circles, stops and messages; vertex rows of a mill path
// (point, arc, tab), a slot's vertex standing for its slot; the layer and
// tool made current. Test points, step images, panel symbols, and symbol
// drill sequences and hits with their drill specifications (which become
// the Symbol editor's drill settings).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "checks/checks.h"
#include "checks/net_records.h"
#include "display/symbols/symbols.h"
#include "frame/frame.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "nced/nced.h"
#include "poly/panel_records.h"
#include "testfix/testfix.h"
#include "aperture/aperture.h"
#include "tools/tools.h"

#include "design_fixture.h"
#include "frame_ui_fixture.h"

namespace {

// Database units per mil: with the units SetUp chooses, 12700 shows as "1.00" in a row and 100 *
// kQnMil as "100.00". Products are 32-bit, so a coordinate stays in range up to about 169,000
// mils.
constexpr std::int32_t kQnMil = 12700;
using QnRowList = std::vector<std::pair<std::string, std::string>>;

// Each test builds a record, lets a row function fill the query dialog's label and value controls,
// and compares the texts read back with a list of label/value pairs. The row functions take the id
// of the first label to fill and return the id after the last one, which shown() and rows_until()
// use as the end of the range. The members hold the NC layer, its tool table and the dialog shared
// by the helpers.
class ToolsQueryNc : public design_test::StartedDesign {
protected:
    LayerRec* drills = nullptr;
    NcToolTable* table = nullptr;
    plat::HWND dialog = nullptr;
    std::string nc_type;
    // The table has to be on the layer and hold its tools before a path is made, because paths
    // name tools by reference only. The dialog is opened last, once layer, table and units are in
    // place.
    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        // Recording is off while the tests edit the design; TearDown turns it on again, so the
        // setting does not leak into other tests.
        undo_set_recording(0);
        state->current_editor = kEditorCam;
        state->settings->unit_system = 0;
        state->settings->resolution = 100;
        // Id 3 is shown one higher, which is why head() expects "L4:NCD" for this layer.
        drills = lyr_find(state->current_list, 3);
        ASSERT_NE(drills, nullptr);
        lyr_change_name(drills, "NCD");
        table = nc_tbl_add(state, nc_tbl_list(state), 1, 1, "Tools");
        ASSERT_NE(table, nullptr);
        lyr_put_tool_table(drills, table);
        // The numbers 11 and 12 differ from the references 1 and 2 on purpose of the checks on
        // nced_current_tool_ref: those expect a reference, and a tool number could not match by
        // chance. A feed rate of 0 here ends up as "Tool Default" in the rows.
        tool(1, 11, 20 * kQnMil, 0);
        // The rate is in database units a second: 1270000 / 12700 is 100 mils, or 0.1 inch, and
        // times 60 gives the 6 inches a minute.
        tool(2, 12, 50 * kQnMil, 1270000);  // 6 inches a minute
        nc_type = lyr_type_name(lyr_type(drills), drills->nc_subtype);
        dialog = query_open_dialog(state);
        ASSERT_NE(dialog, nullptr);
    }
    // The order matters: the dialog goes first, then the paths that name the table's tools, then
    // the layer's link to the table, and last the tables. Deleting the tables earlier would leave
    // the layer holding a pointer to a deleted one.
    void TearDown() override
    {
        query_close_dialog(state);
        nc_path_list_release(state, drills, lyr_nc_paths(drills));
        lyr_put_tool_table(drills, nullptr);
        nc_tbl_delete_all(state);
        undo_set_recording(1);
        design_test::StartedDesign::TearDown();
    }
    // Finds or adds the tool by reference, so a second call with the same reference overwrites
    // that tool instead of adding another. A failed ASSERT leaves only this helper, not the
    // calling SetUp.
    void tool(int reference, int number, std::int32_t size, std::int32_t feed)
    {
        NcTool* t = nc_tool_find_or_add_ref(table, reference);
        ASSERT_NE(t, nullptr);
        t->number = number;
        t->size = size;
        t->feed_rate = feed;
    }
    // The expected tool text comes from nc_tool_label itself, so the tests check that the right
    // tool is shown and not how its label is spelled.
    std::string label(int reference)
    {
        char text[96] = "";
        nc_tool_label(state, table, reference, text);
        return text;
    }
    // Appends the new path at the end of the layer's list, which TearDown releases; tests must not
    // free it. Some expectations below fetch the path again as the list's last entry and depend on
    // this. EXPECT is used since an ASSERT cannot return from a function with a result.
    NcPath* path(int kind, int tool_ref)
    {
        NcPath* p = nc_path_new(state, kind, tool_ref, 0, 0, 0, 0, 0);
        EXPECT_NE(p, nullptr);
        nc_path_append(state, lyr_nc_paths(drills), p);
        return p;
    }
    // For row functions that leave finishing to their caller. The rows were already filled when
    // the argument was evaluated; next is the id after the last of them, so it serves both to
    // finish the dialog and to end the reading.
    QnRowList shown(int next)
    {
        query_finish(state, dialog, next);
        return rows_until(next);
    }
    // the rows as they stand, unfinished
    QnRowList rows_until(int next)
    {
        QnRowList out;
        for (int id = kQryFirstLabel; id < next; ++id) {
            // A value control sits at a fixed id distance from its label. A hidden one is read as
            // an empty string, so text left in it by an earlier query does not count as shown.
            const bool value_shown = plat::IsWindowVisible(plat::GetDlgItem(dialog, id + kQryValueOffset)) != 0;
            out.emplace_back(frame_ui::item_text(dialog, id),
                             value_shown ? frame_ui::item_text(dialog, id + kQryValueOffset) : std::string());
        }
        return out;
    }
    // The four rows that open every path with a tool. Messages and stops are expected without a
    // "Tool:" row and so write out their own head.
    QnRowList head(const char* type, int tool_ref)
    {
        return {{"Type:", type}, {"Layer:", "L4:NCD"}, {"Layer Type:", nc_type}, {"Tool:", label(tool_ref)}};
    }
    static QnRowList join(QnRowList a, const QnRowList& b)
    {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
};

// Each case has two functions because the expected rows can depend on the path: make runs first
// and appends it, then expect may ask that path for a length or a hit count.
TEST_F(ToolsQueryNc, PathRowsByKind)
{
    const std::int32_t m = kQnMil;
    struct Case {
        const char* name;
        std::function<NcPath*()> make;
        std::function<QnRowList()> expect;
    };
    const Case cases[] = {
        {"mill path compensated left, tool's feed rate",
         [&] {
             NcPath* p = path(1, 2);
             // Side 1 shows as "Left". The table's comp values are off here, so the expected
             // offset is half the tool's size: 50 mils gives 25.00.
             p->comp_side = 1;
             nc_loc_append_point(state, nc_mill_drawn_locs(p), 0, 0);
             nc_loc_append_point(state, nc_mill_drawn_locs(p), 100 * m, 0);
             nc_path_expand(state, drills, p);
             return p;
         },
         [&] {
             return join(head("Mill Path", 2), {{"Feedrate:", "6.000 Inch/Min"},
                                                {"Compensate:", "Left"},
                                                {"Comp Offset:", "25.00"},
                                                {"Pilot Holes:", "No"},
                                                {"Plunge:", "0.00:0.00"},
                                                {"Extract:", "100.00:0.00"},
                                                {"Path Length:", "100.00"}});
         }},
        {"mill path with comp values and pilot holes, no feed rate",
         [&] {
             // Switches the offset from half the tool's size to the table's comp value and brings
             // in the "Comp Index:" row. The loop clears the flag before each case, so it does not
             // reach the later ones.
             table->use_comp = 1;
             NcPath* p = path(1, 1);
             p->comp_side = 2;
             p->comp_index = 7;
             // A pilot tool turns "Pilot Holes:" to "Yes" and adds a second "Tool:" row below it,
             // for tool 2, while the head still names tool 1.
             nc_path_set_pilot_tool(p, 2);
             nc_loc_append_point(state, nc_mill_drawn_locs(p), 0, 0);
             nc_loc_append_point(state, nc_mill_drawn_locs(p), 0, 10 * m);
             nc_path_expand(state, drills, p);
             return p;
         },
         [&] {
             QnRowList r = join(head("Mill Path", 1), {{"Feedrate:", "Tool Default"}, {"Compensate:", "Right"},
                                                      {"Comp Index:", "07"}});
             // The offset is looked up for tool 1 and index 7 through nc_comp_offset, so the case
             // checks which entry is shown and not a fixed number.
             r.emplace_back("Comp Offset:", unit_format_db_cur_trimmed(state, nc_comp_offset(table, 1, 7)));
             return join(r, {{"Pilot Holes:", "Yes"}, {"Tool:", label(2)}, {"Plunge:", "0.00:0.00"},
                             {"Extract:", "0.00:10.00"}, {"Path Length:", "10.00"}});
         }},
        {"mill path not compensated",
         [&] {
             NcPath* p = path(1, 1);
             // The path's own rate is shown although tool 1 has none: 2540000 units a second is
             // 200 mils, times 60 makes 12 inches a minute.
             p->feed_rate = 2540000;
             nc_loc_append_point(state, nc_mill_drawn_locs(p), 0, 0);
             // A 30-40-50 triangle, so the length must come out as exactly 50.00 and differs from
             // both coordinates.
             nc_loc_append_point(state, nc_mill_drawn_locs(p), 30 * m, 40 * m);
             nc_path_expand(state, drills, p);
             return p;
         },
         [&] {
             return join(head("Mill Path", 1), {{"Feedrate:", "12.000 Inch/Min"},
                                                {"Compensate:", "No"},
                                                {"Pilot Holes:", "No"},
                                                {"Plunge:", "0.00:0.00"},
                                                {"Extract:", "30.00:40.00"},
                                                {"Path Length:", "50.00"}});
         }},
        {"plated drill path",
         [&] {
             NcPath* p = path(2, 1);
             nc_drill_add_hit(state, p, 0, 0);
             nc_drill_add_hit(state, p, 100 * m, 0);
             // The corner makes the two ways of measuring differ: the legs add up to 200.00, while
             // the straight line from first to last hit would be about 141.42.
             nc_drill_add_hit(state, p, 100 * m, 100 * m);
             return p;
         },
         [&] {
             return join(head("Plated Drill Path", 1), {{"Start:", "0.00:0.00"},
                                                        {"End:", "100.00:100.00"},
                                                        {"Path Length:", "200.00"},
                                                        {"Drill Hits:", "3"}});
         }},
        {"drilled slot",
         [&] {
             NcPath* p = path(6, 1);
             nc_path_set_slot(p, 0, 0, 0, 60 * m);
             nc_path_expand(state, drills, p);
             return p;
         },
         [&] {
             NcPath* p = static_cast<NcPath*>(lyr_nc_paths(drills)->last);
             // The number of hits depends on how the slot was expanded into holes, so it is taken
             // from the path and not written as a constant.
             return join(head("Drilled Slot", 1), {{"Start:", "0.00:0.00"},
                                                   {"End:", "0.00:60.00"},
                                                   {"Path Length:", "60.00"},
                                                   {"Drill Hits:", std::to_string(nc_path_hole_count(p))}});
         }},
        {"milled slot",
         [&] {
             NcPath* p = path(5, 2);
             // The start, end and length rows are expected from the slot's two ends alone; this
             // path is not expanded.
             nc_path_set_slot(p, 0, 0, 80 * m, 0);
             return p;
         },
         [&] {
             return join(head("Milled Slot", 2), {{"Feedrate:", "6.000 Inch/Min"},
                                                  {"Pilot Holes:", "No"},
                                                  {"Start:", "0.00:0.00"},
                                                  {"End:", "80.00:0.00"},
                                                  {"Path Length:", "80.00"}});
         }},
        {"milled circle outside, clockwise",
         [&] {
             NcPath* p = path(7, 2);
             // Center, then radius, then the two flags that show as "Outside" and "Clockwise".
             nc_path_set_circle(p, 10 * m, 20 * m, 100 * m, 1, 1);
             return p;
         },
         [&] {
             NcPath* p = static_cast<NcPath*>(lyr_nc_paths(drills)->last);
             char length[64];
             // Copies the formatted length into a local buffer, bounded by its size, before the
             // row list is built from it.
             std::snprintf(length, sizeof length, "%s",
                           unit_format_db_cur_trimmed(state, std::int32_t(nc_path_length(state, drills, p))));
             return join(head("Milled Circle", 2), {{"Feedrate:", "6.000 Inch/Min"},
                                                    {"Pilot Holes:", "No"},
                                                    {"Center:", "10.00:20.00"},
                                                    {"Radius:", "100.00"},
                                                    {"Path Length:", length},
                                                    {"Side:", "Outside"},
                                                    {"Direction:", "Clockwise"}});
         }},
        {"operator message",
         [&] {
             // The path is given tool 1 like the others, yet no tool row is expected for a
             // message.
             NcPath* p = path(10, 1);
             nc_path_set_xy(p, 5 * m, 6 * m);
             nc_path_set_text(p, "Turn the board");
             return p;
         },
         [&] {
             return QnRowList{{"Type:", "Operator Message"}, {"Layer:", "L4:NCD"}, {"Layer Type:", nc_type},
                              {"Message At:", "5.00:6.00"},  {"Message:", "Turn the board"}};
         }},
        {"optional stop",
         [&] {
             NcPath* p = path(9, 1);
             nc_path_set_xy(p, 7 * m, 8 * m);
             return p;
         },
         [&] {
             return QnRowList{{"Type:", "Optional Stop"}, {"Layer:", "L4:NCD"}, {"Layer Type:", nc_type},
                              {"Stop At:", "7.00:8.00"}};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The table is shared by all cases, so the flag set by the comp value case has to be
        // cleared before the next path is made.
        table->use_comp = 0;
        NcPath* p = c.make();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(shown(qry_nc_path_rows(state, dialog, kQryFirstLabel, drills, p)), c.expect());
    }
}

TEST_F(ToolsQueryNc, VertexRowsOfAMillPathAndASlotsVertexStandsForItsSlot)
{
    const std::int32_t m = kQnMil;
    // Another layer is made current first; otherwise the later check that the query made the NC
    // layer current could pass without the query doing anything.
    lyr_make_current(state, 0);
    NcPath* route = path(1, 2);
    ListHead* drawn = nc_mill_drawn_locs(route);
    NcLoc* start = nc_loc_append_point(state, drawn, 0, 0);
    // An arc vertex holds its start, center, radius and direction but not its end. From (100,0)
    // around (100,50) with radius 50 this is a half circle.
    NcLoc* arc = nc_loc_append_arc(state, drawn, 100 * m, 0, 100 * m, 50 * m, 50 * m, 1);
    // This next vertex supplies the arc's "End:" row, 100.00:100.00.
    nc_loc_append_point(state, drawn, 100 * m, 100 * m);
    ASSERT_NE(arc, nullptr);
    const QnRowList vhead{{"Layer:", "L4:NCD"}, {"Layer Type:", nc_type}, {"Tool:", label(2)}};
    QnRowList point{{"Type:", nc_loc_kind_name(drills, start, 1)}};
    point = join(join(point, vhead), {{"At:", "0.00:0.00"}});
    EXPECT_EQ(shown(qry_nc_vertex_rows(state, dialog, kQryFirstLabel, drills, route, start)), point);
    EXPECT_EQ(lyr_current_id(state), drills) << "the NC layer became current";
    EXPECT_EQ(nced_current_tool_ref(state), 2) << "and the path's tool";
    QnRowList arc_rows{{"Type:", nc_loc_kind_name(drills, arc, 1)}};
    arc_rows = join(join(arc_rows, vhead), {{"Start:", "100.00:0.00"},
                                            {"End:", "100.00:100.00"},
                                            {"Center:", "100.00:50.00"},
                                            {"Radius:", "50.00"},
                                            {"Direction:", "Clockwise"}});
    EXPECT_EQ(shown(qry_nc_vertex_rows(state, dialog, kQryFirstLabel, drills, route, arc)), arc_rows);
    // a slot's vertex shows the slot
    NcPath* slot = path(6, 1);
    nc_path_set_slot(slot, 0, 0, 0, 60 * m);
    nc_path_expand(state, drills, slot);
    // The slot's vertices are looked up only after the expansion, and the ASSERT guards the use of
    // the first one below.
    ListHead* locs = nc_path_locs(slot);
    ASSERT_TRUE(locs && locs->first);
    // The rows of the slot as a path serve as the expectation for the query by vertex. The check
    // of "Drilled Slot" further down makes sure the two lists do not merely agree on wrong rows.
    const QnRowList slot_rows = shown(qry_nc_path_rows(state, dialog, kQryFirstLabel, drills, slot));
    EXPECT_EQ(shown(qry_nc_vertex_rows(state, dialog, kQryFirstLabel, drills, slot, static_cast<NcLoc*>(locs->first))),
              slot_rows);
    EXPECT_EQ(slot_rows.front().second, "Drilled Slot");
    // The current tool was 2 after the mill path, so finding 1 shows that the slot queries changed
    // it.
    EXPECT_EQ(nced_current_tool_ref(state), 1);
}

TEST_F(ToolsQueryNc, TestPointAndStepImageRows)
{
    NetRec* net = net_create(state, net_list(state), "GND");
    // The test point stores the aperture's index, which the rows turn back into the code "D10".
    const int d10 = apt_index_of_dcode(10);
    TestPoint tp{};
    tp.x = 10 * kQnMil;
    tp.y = 20 * kQnMil;
    tp.side = 2;
    tp.aperture = d10;
    // Set for both cases, but a "Probed:" row is expected only in the bed of nails editor.
    tp.probed = 3;
    tp.end_point = 1;
    tp.net = net;
    struct Case {
        const char* name;
        int editor;
        NetRec* net;
        int side;
        int aperture;
        QnRowList expect;
    };
    const Case cases[] = {
        {"bottom, in the CAM editor", kEditorCam, net, 2, d10,
         {{"Type:", "Test Point"}, {"At:", "10.00:20.00"}, {"Side:", "Bottom"}, {"Net:", "GND"}, {"Dcode:", "D10"},
          {"Position:", "End Point"}}},
        {"no net, no aperture, on the bed of nails", kEditorNails, nullptr, 7, -1,
         {{"Type:", "Test Point"}, {"At:", "10.00:20.00"}, {"Side:", "Unknown"}, {"Net:", "Single pad net"},
          {"Dcode:", "Unknown"}, {"Probed:", "Yes"}, {"Position:", "End Point"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state->current_editor = c.editor;
        // One record is reused, so every field that varies is set in each round; probed, end point
        // and position stay as set above.
        tp.net = c.net;
        tp.side = c.side;
        tp.aperture = c.aperture;
        EXPECT_EQ(shown(qry_test_point_rows(state, dialog, kQryFirstLabel, &tp)), c.expect);
    }
    state->current_editor = kEditorCam;
    StepImage image{};
    image.id = 4;
    image.loc_x = 1000 * kQnMil;
    // A negative coordinate checks that the sign is kept in the text.
    image.loc_y = -50 * kQnMil;
    image.angle = 90;
    const QnRowList expect{{"Type:", "Step Image"}, {"Id:", "4"}, {"At:", "1000.00:-50.00"}, {"Angle:", "90.00"}};
    EXPECT_EQ(shown(qry_step_image_rows(state, dialog, kQryFirstLabel, &image)), expect);
}

// A fixture probe of the top fixture and a stiffener of no fixture: ends,
// side, definition id and size; one combo line per plate hole with the
// drill the oversize rule picks from the fixture drill tools (25 mils for a
// 20-mil hole with 3..6 mils over), else Undefined.
TEST_F(ToolsQueryNc, FixtureProbeAndStiffenerRowsWithTheirHoleDrills)
{
    ::Fixture* fixture = tf_top_fixture(state);
    ASSERT_NE(fixture, nullptr);
    FixtureRule* rule = tf_rule_of(state);
    ASSERT_NE(rule, nullptr);
    // The drill must exceed the hole by 3 to 6 mils. The 20-mil hole accepts 23 to 26, so the
    // 25-mil tool fits; the 40-mil hole would need 43 to 46, which the table does not have.
    tf_rule_set_min_oversize(rule, 3 * kQnMil);
    tf_rule_set_max_oversize(rule, 6 * kQnMil);
    ProbeDef* def = tf_pindef_new();
    def->id = 7;
    def->shaftdia = 40 * kQnMil;
    tf_pindef_append(tf_rule_probe_defs(rule), def);
    // This local table hides the fixture member of the same name, which is the layer that TearDown
    // still uses. The rows get no table as an argument, so the name is what identifies it.
    NcToolTable* drills = nc_tbl_find_or_add(state, nc_tbl_list(state), "Test Fixture Drill Tools");
    ASSERT_NE(drills, nullptr);
    nc_tool_find_or_add(drills, 25 * kQnMil, 3);
    ProbePin* probe = tf_pin_new();
    // The probe refers to its definition by id; the "Size:" of 40.00 is the shaft diameter of
    // definition 7.
    probe->pindef_id = 7;
    probe->tip_x = 10 * kQnMil;
    probe->tip_y = 20 * kQnMil;
    probe->top_x = 12 * kQnMil;
    probe->top_y = 22 * kQnMil;
    for (auto [plate, diameter] : {std::pair<int, int>{1, 20}, std::pair<int, int>{2, 40}}) {
        PinHole* hole = tf_pinhole_new();
        hole->plate_id = plate;
        hole->diameter = diameter * kQnMil;
        tf_pinhole_append(probe->holes, hole);
    }
    // Nothing else set here ties the probe to the top fixture, and the "Side:" row expects "Top
    // Fixture".
    tf_pin_append(state, &fixture->probes, probe);
    const QnRowList expect{{"Type:", "Fixture Probe"}, {"Tip At:", "10.00:20.00"}, {"Top At:", "12.00:22.00"},
                           {"Side:", "Top Fixture"},  {"Probe ID:", "7"},          {"Size:", "40.00"}};
    EXPECT_EQ(shown(qry_fixture_pin_rows(state, dialog, kQryFirstLabel, probe, 0)), expect);
    std::vector<std::string> lines;
    const int n = int(plat::SendDlgItemMessage(dialog, kQryCombo, plat::CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        char text[400] = "";
        plat::SendDlgItemMessage(dialog, kQryCombo, plat::CB_GETLBTEXT, i, reinterpret_cast<plat::LPARAM>(text));
        lines.emplace_back(text);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"Plate:1T-Hole:20.00-Drill:25.00", "Plate:2T-Hole:40.00-Drill:Undefined"}));
    EXPECT_EQ(plat::SendDlgItemMessage(dialog, kQryCombo, plat::CB_GETCURSEL, 0, 0), 0);

    // No definition has the id 99 and the pin is in no fixture and has no holes; the expected rows
    // have neither "Side:" nor "Size:". The last argument, 1 instead of 0, asks for a stiffener.
    ProbePin loose{};
    loose.pindef_id = 99;
    const QnRowList stiffener{
        {"Type:", "Fixture Stiffener"}, {"Tip At:", "0.00:0.00"}, {"Top At:", "0.00:0.00"}, {"Probe ID:", "99"}};
    EXPECT_EQ(shown(qry_fixture_pin_rows(state, dialog, kQryFirstLabel, &loose, 1)), stiffener);
    // Empties the fixture's probe list so the probe does not outlast the test; the loose pin is a
    // local and was not in it.
    tf_pins_clear(state, &fixture->probes);
}

TEST_F(ToolsQueryNc, PanelSymbolRows)
{
    SymbolDef* def = sym_new("FID1", 0, 0);
    ASSERT_NE(def, nullptr);
    // Type 3 is what makes the first row read "Fiducial".
    def->type = 3;
    SymInst* inst = sym_inst_new(def, 100 * kQnMil, 200 * kQnMil, 45.5, nullptr);
    ASSERT_NE(inst, nullptr);
    const QnRowList expect{{"Type:", "Fiducial"}, {"At:", "100.00:200.00"}, {"Name:", "FID1"},
                           {"Angle:", "45.50"},  {"Drill Data:", "None"}};
    EXPECT_EQ(shown(qry_panel_symbol_rows(state, dialog, kQryFirstLabel, inst)), expect);
    // The instance was made from the definition, so it is freed first.
    sym_inst_free(state, &inst);
    sym_delete(state, &def);
}

TEST_F(ToolsQueryNc, SymbolDrillRowsAndTheDrillSettingsTheyGive)
{
    const std::int32_t m = kQnMil;
    ASSERT_NE(state->sym_drill, nullptr);
    struct Case {
        const char* name;
        DrillSpec spec;
        // These rows are expected between the point row and the closing "Type" row, so an empty
        // list leaves just those two.
        QnRowList rows;  // after the group's point row
    };
    const Case cases[] = {
        {"smallest", {1, 0, 0, 0, 0, 0}, {{"  Type", "Smallest"}}},
        {"smallest + 2 larger than 10", {1, 0, 0, 2, 10 * m, 0}, {{"  Type", "Smallest + 2"}, {"  Larger than", "10.00"}}},
        {"largest without limit", {2, 0, 0, 0, 715000000, 0}, {{"  Type", "Largest"}}},
        {"largest - 1 smaller than 40", {2, 0, 0, 1, 40 * m, 0}, {{"  Type", "Largest - 1"}, {"  Smaller than", "40.00"}}},
        {"tool size", {3, 25 * m, 0, 0, 0, 0}, {{"  Type", "Tool Size"}, {"  Tool Size", "25.00"}}},
        {"tool number", {4, 0, 7, 0, 0, 0}, {{"  Type", "Tool Number"}, {"  Tool Num", "7"}}},
        {"unknown kind", {9, 0, 0, 0, 0, 0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SymDrillHit hit{};
        hit.x = 5 * m;
        hit.y = 6 * m;
        hit.spec = c.spec;
        hit.plated = 3;
        QnRowList expect{{"Drill Hit", "5.00:6.00"}};
        expect.insert(expect.end(), c.rows.begin(), c.rows.end());
        expect.emplace_back("Type", "UnPlated");
        EXPECT_EQ(shown(qry_drill_hit_rows(state, dialog, kQryFirstLabel, &hit)), expect);
        // The query also writes the hit's spec and plating into the Symbol editor's drill
        // settings, so these checks must come after it.
        EXPECT_EQ(state->sym_drill->general.kind, c.spec.kind);
        EXPECT_EQ(state->sym_drill->drill_type, 3);
    }
    SymDrillSeq seq{};
    seq.x1 = 0;
    seq.y1 = 0;
    seq.x2 = 100 * m;
    seq.y2 = 0;
    // The two ends get different kinds of spec, so swapping them would show in the rows and in the
    // settings.
    seq.first_spec = DrillSpec{3, 25 * m, 0, 0, 0, 0};
    seq.last_spec = DrillSpec{4, 0, 7, 0, 0, 0};
    seq.plated = 2;
    // Zero hits is shown as "N/A"; the second query below, with 5, shows the number.
    seq.hits = 0;
    const QnRowList expect{{"First Drill", "0.00:0.00"}, {"  Type", "Tool Size"}, {"  Tool Size", "25.00"},
                           {"Last Drill", "100.00:0.00"}, {"  Type", "Tool Number"}, {"  Tool Num", "7"},
                           {"Type", "Plated"},            {"Num Hits:", "N/A"}};
    EXPECT_EQ(shown(qry_drill_seq_rows(state, dialog, kQryFirstLabel, &seq)), expect);
    EXPECT_EQ(state->sym_drill->first.kind, 3);
    EXPECT_EQ(state->sym_drill->last.tool, 7);
    EXPECT_EQ(state->sym_drill->drill_type, 2);
    seq.hits = 5;
    EXPECT_EQ(shown(qry_drill_seq_rows(state, dialog, kQryFirstLabel, &seq)).back(), (std::pair<std::string, std::string>{"Num Hits:", "5"}));
    EXPECT_EQ(state->sym_drill->hits, 5);
}

// The queried reference of Settings chooses the rows by its kind; the
// rows are finished (the dialog keeps no row of an earlier query).
TEST_F(ToolsQueryNc, QueriedReferenceChoosesTheRows)
{
    // cln_query_item_text gets only the state, so the dialog read by this test must be the one the
    // window holds.
    ASSERT_EQ(state->window->query1, dialog);
    NcPath* route = path(1, 2);
    NcLoc* at = nc_loc_append_point(state, nc_mill_drawn_locs(route), 0, 0);
    nc_loc_append_point(state, nc_mill_drawn_locs(route), 10 * kQnMil, 0);
    StepImage image{};
    image.id = 2;
    AlignPin origin{2, 0, 0, 5 * kQnMil, 6 * kQnMil, nullptr};
    SymDrillHit hit{};
    hit.plated = 2;
    TestPoint tp{};
    // Zero could be taken as an aperture index; -1 says there is none.
    tp.aperture = -1;
    Padstack* stack = pst_new();
    const int d10 = apt_index_of_dcode(10);
    ASSERT_EQ(apt_table_define(state->apertures, d10, 1, 10 * kQnMil, 10 * kQnMil, 0.0, 0, nullptr, nullptr), 1);
    LayerRec* top = lyr_find(state->current_list, 0);
    top->status = 0;
    char top_label[64];
    lyr_label(top, top_label);
    pst_set_layer_dcode(stack, top, d10);
    Via via{};
    via.padstack = stack;
    via.x = 7 * kQnMil;
    ListHead* none = lst_new_counted();
    struct Case {
        const char* name;
        ItemRef* ref;
        QnRowList first;  // the rows expected first
    };
    ItemRef* via_ref = ref_make_via_on_layer(none, &via, top);
    // The reference is made as a plain via on a layer and then given another kind, so that the
    // choice by kind is tested for a via of a D-code query.
    via_ref->kind = 22;
    const Case cases[] = {
        {"NC path", ref_make_nc_path(drills, route), {{"Type:", "Mill Path"}}},
        {"NC vertex", ref_make_nc_vertex(drills, route, at), {{"Type:", nc_loc_kind_name(drills, at, 1)}}},
        {"step image", ref_make_step_image(none, &image), {{"Type:", "Step Image"}, {"Id:", "2"}}},
        {"mill origin", ref_make_align_pin(&origin), {{"Type:", "Mill Origin"}, {"At:", "5.00:6.00"}}},
        {"drill hit", ref_make_drill_hit(none, &hit), {{"Drill Hit", "0.00:0.00"}}},
        {"test point", ref_make_test_point(&tp, nullptr), {{"Type:", "Test Point"}}},
        {"via of a D-code query", via_ref, {{"Type:", "Via"}, {"Layer:", top_label}}},
        {"nothing", nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state->settings->queried_ref = c.ref;
        const int next = cln_query_item_text(state);
        // Read with rows_until and not shown(), which would finish the dialog itself and so hide a
        // missing finish.
        const QnRowList rows = rows_until(next);
        // Guards the next line, which copies that many rows and would run past the end of a
        // shorter list. Only the leading rows are compared.
        ASSERT_GE(rows.size(), c.first.size());
        EXPECT_EQ(QnRowList(rows.begin(), rows.begin() + std::ptrdiff_t(c.first.size())), c.first);
        EXPECT_FALSE(plat::IsWindowVisible(plat::GetDlgItem(dialog, next))) << "the rows after the last are hidden";
    }
    state->settings->queried_ref = via_ref;
    EXPECT_EQ(shown(cln_query_item_text(state)).back(), (std::pair<std::string, std::string>{"At:", "7.00:0.00"}));
    EXPECT_EQ(apt_current_dcode(state), d10) << "the via's D-code became current";
    // a drawn line: a "Net:" row in the CAM editor, none in the Part editor
    ListHead* items = lst_new_counted();
    ListHead* v = vtx_list_new();
    vtx_append(v, 0, 0, 0);
    vtx_append(v, 10 * kQnMil, 0, 0);
    const DrawAttr attr{top, d10, 0x80, -1};
    Item* line = itm_add_line(state, items, v, &attr, nullptr, 0);
    ItemRef* line_ref = ref_make_item(items, line);
    state->settings->queried_ref = line_ref;
    // The same line is queried twice, so the editor is the only difference that can add or drop
    // the "Net:" row.
    for (int editor : {kEditorCam, kEditorPart}) {
        state->current_editor = editor;
        const QnRowList rows = shown(cln_query_item_text(state));
        EXPECT_EQ(rows.front(), (std::pair<std::string, std::string>{"Type:", "Line"}));
        const bool net_row = std::any_of(rows.begin(), rows.end(), [](const auto& r) { return r.first == "Net:"; });
        EXPECT_EQ(net_row, editor == kEditorCam) << editor;
    }
    state->current_editor = kEditorCap;
    const QnRowList cap_rows = shown(cln_query_item_text(state));
    ASSERT_GE(cap_rows.size(), 3u);
    EXPECT_EQ(cap_rows[2].first, "Seg:") << "the Cap editor's own rows";
    state->current_editor = kEditorCam;
    // Cleared before the references are released, so the settings do not keep a pointer to a
    // released one.
    state->settings->queried_ref = nullptr;
    // The reference goes before the line it refers to, and the list is emptied before its head is
    // freed.
    ref_release(line_ref);
    itm_list_delete_all(state, items, 0);
    lst_free_head(items);
    // This also releases via_ref, which is one of the cases and was still needed after the loop
    // above. The entry for "nothing" is null and is skipped.
    for (const Case& c : cases)
        if (c.ref)
            ref_release(c.ref);
    lst_free_head(none);
    pst_free(stack);
}

}  // namespace
