// Pad removal: the redundant removal keeps the first flash at a place (pins
// before vias before pads), reports coincident pins and vias in
// "padremov.err", follows the tolerance and the D-code filter; its dialog
// takes tolerances up to 10 mils; the isolated removal keeps selected pads
// that touch a line, a polygon or each other and removes the rest.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "design/footprint.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "model/records.h"
#include "tools/tools.h"

#include "design_fixture.h"
#include "frame_test_util.h"

namespace {

// Database units in one mil; ten mils typed in the dialog are posted as 127000.
constexpr std::int32_t kPrtMil = 12700;

// Works inside its own temporary directory, because the report is written to the current
// directory, and swaps in a private selection list. SetUp and TearDown mirror each other, so no
// state carries over to the next test.
class ToolsPadRemoval : public design_test::StartedDesign {
protected:
    frame_test::TempDir dir;
    std::filesystem::path cwd;
    LayerRec* top = nullptr;
    LayerRec* inner = nullptr;
    // Stands in for the design's own selection while a test runs; it is a member, so state must
    // stop pointing at it before the fixture dies.
    ListHead selection{};
    ListHead* saved_selection = nullptr;
    FootprintDef smt_fp{};
    // Aperture table indexes, not D-codes: pads, pins, padstacks and draw attributes all take the
    // index, while the filter text takes the D-code number.
    int d10 = -1, d11 = -1, d20 = -1;
    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        // Taken before the switch, so TearDown can return to it.
        cwd = std::filesystem::current_path();
        std::filesystem::current_path(dir.path());
        // Reports with warnings are handed to the editor; "true" is a command that exits at once,
        // so nothing waits for a user.
        pref_set_editor(nullptr, "true");
        saved_selection = state->selection;
        state->selection = &selection;
        undo_set_recording(0);
        state->current_editor = kEditorCam;
        state->ready = 1;
        top = lyr_find(state->current_list, 0);
        inner = lyr_find(state->current_list, 1);
        ASSERT_TRUE(top && inner);
        top->type = 0;
        inner->type = 1;
        d10 = apt_index_of_dcode(10);
        d11 = apt_index_of_dcode(11);
        d20 = apt_index_of_dcode(20);
        // round 10 mil pads, square 10 mil pads, a round 4 mil line aperture
        ASSERT_EQ(apt_table_define(state->apertures, d10, 1, 10 * kPrtMil, 10 * kPrtMil, 0.0, 0, nullptr, nullptr), 1);
        ASSERT_EQ(apt_table_define(state->apertures, d11, 2, 10 * kPrtMil, 10 * kPrtMil, 0.0, 0, nullptr, nullptr), 1);
        ASSERT_EQ(apt_table_define(state->apertures, d20, 1, 4 * kPrtMil, 4 * kPrtMil, 0.0, 0, nullptr, nullptr), 1);
        std::snprintf(smt_fp.name, sizeof smt_fp.name, "SMT");
        // The only pin sits at the footprint's origin, so it lands exactly on the point where a
        // part is placed.
        smt_fp.pins = pin_list_new();
        pin_create(nullptr, smt_fp.pins, nullptr, 0, 0, 1, d10, 0, "1");
    }
    // Users go before what they use: components before the footprint's pins, vias before the
    // padstacks, and everything drawn before the aperture table.
    void TearDown() override
    {
        state->command->macro_running = 0;
        // Has to run while state still points at the fixture's list, otherwise the saved selection
        // would be cleared.
        edit_sel_clear(state, 1);
        state->selection = saved_selection;
        cmp_list_delete_all(state, dsn_component_list(state), 0);
        // Takes the head each time, because deleting a pin changes the list under any iterator;
        // the loop ends when the list is empty.
        while (smt_fp.pins->first)
            pin_delete(nullptr, smt_fp.pins, static_cast<CompPin*>(smt_fp.pins->first));
        lst_free_head(smt_fp.pins);
        via_list_delete_all(state, dsn_via_list(state));
        pad_list_delete_all(state, dsn_pad_list(state), 1);
        itm_list_delete_all(state, dsn_item_list(state), 1);
        pst_reset_all(state->padstack_tables[0]);
        apt_table_reset(state->apertures);
        // Leaves the temporary directory before the dir member is destroyed.
        std::filesystem::current_path(cwd);
        undo_set_recording(1);
        design_test::StartedDesign::TearDown();
    }
    // dcode is an aperture index despite its name; a null layer means top.
    PadNode* pad(std::int32_t x, std::int32_t y, int dcode, LayerRec* layer = nullptr)
    {
        return pad_create(state, dsn_pad_list(state), x, y, layer ? layer : top, dcode, nullptr, 1);
    }
    // a padstack of the design's table with a pad on each given layer
    Padstack* stack(int number, std::initializer_list<LayerRec*> layers, int dcode)
    {
        // The number picks a slot in the table, so two calls with the same number would edit the
        // same padstack; tests that need different ones use different numbers.
        Padstack* p = pst_nth(state->padstack_tables[0], number);
        for (LayerRec* l : layers)
            pst_set_layer_dcode(p, l, dcode);
        pst_set_name(p, "P");
        p->in_use = 1;
        return p;
    }
    Via* via(std::int32_t x, std::int32_t y, Padstack* p) { return via_create(state, dsn_via_list(state), x, y, p, nullptr); }
    Component* smt_part(std::int32_t x, std::int32_t y)
    {
        return cmp_create(state, dsn_component_list(state), &smt_fp, x, y, 0.0, 0, smt_fp.pins, nullptr);
    }
    // Counts free pads only; pins of parts and pads of vias are in other lists and do not show up
    // here.
    int pads_on(LayerRec* layer) const
    {
        int n = 0;
        for (auto* p = static_cast<PadNode*>(dsn_pad_list(state)->first); p; p = p->next)
            n += p->layer == layer ? 1 : 0;
        return n;
    }
    int vias() const { return dsn_via_list(state)->count; }
    // the log entries of one kind since the mark
    std::size_t mark = 0;
    void start() { mark = plat::ui_log().size(); }
    std::vector<std::string> logged(const char* kind) const
    {
        std::vector<std::string> out;
        for (std::size_t i = mark; i < plat::ui_log().size(); ++i)
            if (plat::ui_log()[i].kind == kind)
                out.push_back(plat::ui_log()[i].text);
        return out;
    }
    bool report_exists() const { return frame_test::exists(dir.file("padremov.err")); }
    std::string report() const
    {
        return frame_test::log_body(frame_test::read_file(dir.file("padremov.err")), "Redundant Pad Removal");
    }
};

TEST_F(ToolsPadRemoval, RedundantRemovalKeepsTheFirstFlashAtAPlace)
{
    const struct {
        const char* name;
        int second_dcode;
        std::int32_t dx;   // the second pad's offset from the first
        std::int32_t tol;
        const char* filter;
        int pads_left;
    } rows[] = {
        {"same D-code, same place", 10, 0, 0, "", 1},
        {"other D-code, same place", 11, 0, 0, "", 2},
        {"one unit apart, no tolerance", 10, 1, 0, "", 2},
        {"tolerance 2, two apart", 10, 2, 2, "", 1},
        {"tolerance 2, three apart", 10, 3, 2, "", 2},
        {"D10 filtered out", 10, 0, 0, "11", 2},
        {"D10 in the filter", 10, 0, 0, "10", 1},
    };
    // All rows share one design, so the pads of the previous row have to go first.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        pad_list_delete_all(state, dsn_pad_list(state), 1);
        pad(1000, 1000, d10);
        // Distances equal to the tolerance still match: with tolerance 2 a pad at 1002 is removed
        // and one at 1003 stays.
        pad(1000 + row.dx, 1000, apt_index_of_dcode(row.second_dcode));
        // The result is 0 whether or not a pad was removed, so the pad count is what tells the
        // rows apart.
        EXPECT_EQ(cln_pad_removal_redundant(state, row.tol, row.filter, 1), 0);
        EXPECT_EQ(pads_on(top), row.pads_left);
        // Holds for the rows that lose a pad too: removing a plain duplicate pad is no warning.
        EXPECT_FALSE(report_exists()) << "no warning, no report";
    }
}

TEST_F(ToolsPadRemoval, PinsStayViasLoseTheirPadAndCoincidentPinsAreReported)
{
    const std::int32_t x = 100 * kPrtMil, y = 50 * kPrtMil;
    // Two parts on one point give two coincident pins, which can only be reported, since pins are
    // not removed.
    smt_part(x, y);
    smt_part(x, y);
    pad(x, y, d10);
    // a via with pads on both layers keeps its inner pad; one with a top pad
    // only goes
    Padstack* both = stack(1, {top, inner}, d10);
    Padstack* top_only = stack(2, {top}, d10);
    Via* kept = via(x, y, both);
    via(x, y, top_only);
    // A null filter lets every D-code through, as the empty string does in the rows above.
    EXPECT_EQ(cln_pad_removal_redundant(state, 0, nullptr, 1), 0);
    EXPECT_EQ(pads_on(top), 0) << "the pad under the pins goes";
    ASSERT_EQ(vias(), 1);
    EXPECT_EQ(static_cast<Via*>(dsn_via_list(state)->first), kept);
    // -1 means no pad on that layer. The via itself survives because its padstack still has the
    // inner pad.
    EXPECT_EQ(pst_dcode_of_layer(kept->padstack, top), -1);
    EXPECT_EQ(pst_dcode_of_layer(kept->padstack, inner), d10);
    EXPECT_EQ(cmp_first(state) != nullptr && cmp_next(cmp_first(state)) != nullptr, true) << "pins are never removed";
    ASSERT_TRUE(report_exists()) << "warnings keep the report for the editor";
    // Built with the program's own formatter, so the report is compared in the current units; the
    // literal check at the end of the test pins down what that text looks like.
    const std::string at = std::string(" at ") + unit_format_xy_cur_trimmed(state, x, y) + " on layer " + lyr_name(top);
    // The pins come first, then one line for each of the two vias, whether it lost a pad or went
    // altogether. The free pad under them leaves no line.
    EXPECT_EQ(report(), "Two coincident pins; No pad removed" + at + "\n" +
                            "Coincident via and pin/via; Via pad removed" + at + "\n" +
                            "Coincident via and pin/via; Via pad removed" + at + "\n");
    EXPECT_EQ(std::string(unit_format_xy_cur_trimmed(state, x, y)), "100.0:50.0") << "the location in mils";
}

TEST_F(ToolsPadRemoval, SummaryBoxAndMacroCommandsKeepTheirSettings)
{
    // Two duplicate pairs on one spot; with D10 alone in the filter just one pad of the first pair
    // goes, leaving 4 - 1 = 3.
    pad(0, 0, d10);
    pad(0, 0, d10);
    pad(0, 0, d11);
    pad(0, 0, d11);
    start();
    // Expectations are queued before the command runs, since the box opens inside the call.
    plat::expect_box("Redundant Pad Removal Complete", plat::kDefaultButton);
    // the text is cut to the field's 79 characters
    const std::string long_filter = "10" + std::string(100, ' ');
    cmd_macro_exec(state, 10541, 0, 0, 0, 0, 0, long_filter.c_str());
    EXPECT_NO_UNEXPECTED_UI();
    EXPECT_EQ(logged("box"), std::vector<std::string>{"1 pads removed 0 warnings found"});
    EXPECT_EQ(pads_on(top), 3) << "only D10 is in the filter";
    // the dialog shows what the macro stored
    std::string shown;
    plat::expect_dialog("PAD_REMOVE_DLG", {plat::ui::call([&](plat::HWND d) {
                                                // Larger than the 79 characters expected, so that
                                                // any cut seen is the program's and not this
                                                // buffer's.
                                                char text[100] = "";
                                                plat::GetDlgItemText(d, 104, text, sizeof text);
                                                shown = text;
                                            }),
                                            plat::ui::click(103)});
    // The handler is called directly here, so the command id is set by hand.
    state->command->id = 644;
    cln_redundant_pads_command(state, 0, 0, kEventStart);
    EXPECT_NO_UNEXPECTED_UI();
    EXPECT_EQ(shown, long_filter.substr(0, 79));
}

TEST_F(ToolsPadRemoval, DialogTakesTolerancesUpToTenMils)
{
    const struct {
        const char* name;
        const char* tolerance;  // mils
        bool accepted;
        // Database units: 10 mils * 12700 = 127000. A rejected row posts nothing, so its 0 is not
        // looked at.
        std::int32_t posted;
    } rows[] = {
        {"ten mils", "10", true, 127000},
        {"zero", "0", true, 0},
        {"above ten mils", "10.001", false, 0},
        {"negative", "-1", false, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Moves the mark for each row, or the macro posted by an earlier row would be counted
        // again.
        start();
        std::string field_after;
        std::vector<plat::UiAction> actions = {plat::ui::type(104, "10"), plat::ui::type(100, row.tolerance),
                                               plat::ui::click(102)};
        // A rejected tolerance leaves the dialog open after the message box, so the script goes
        // on: it reads the field back and then closes the dialog with button 103.
        if (!row.accepted) {
            plat::expect_box("Invalid Input", plat::kDefaultButton);
            actions.push_back(plat::ui::call([&](plat::HWND d) {
                char text[40] = "";
                plat::GetDlgItemText(d, 100, text, sizeof text);
                field_after = text;
            }));
            actions.push_back(plat::ui::click(103));
        }
        plat::expect_dialog("Redundant Pad Removal", actions);
        state->command->id = 644;
        // Cleared so that the check at the end of the row proves this run set it.
        state->command->done = 0;
        cln_redundant_pads_command(state, 0, 0, kEventStart);
        EXPECT_NO_UNEXPECTED_UI();
        // The counterpart of the check before it: that one catches boxes nobody expected, this one
        // a box or dialog that never came up.
        EXPECT_TRUE(plat::unused_expectations().empty());
        const std::vector<std::string> posted = logged("macro");
        if (row.accepted) {
            // The tolerance is posted in database units, the filter as typed: "padrem_redund2@
            // 127000 10".
            EXPECT_EQ(posted, std::vector<std::string>{"padrem_redund2@ " + std::to_string(row.posted) + " 10"});
        } else {
            EXPECT_TRUE(posted.empty());
            EXPECT_EQ(field_after, "0");
        }
        // Set on both ways out, after accepting and after closing with 103.
        EXPECT_EQ(state->command->done, 1);
    }
}

// The Remove Isolated Pads command run through its window and right button,
// which plays "padremoval@" on the selection.
class ToolsIsolatedPads : public ToolsPadRemoval {
protected:
    // answer_top goes to the single question expected; a second question for another layer would
    // fail the run as unexpected UI.
    void run(int answer_top)
    {
        start();
        plat::expect_box("Remove isolated pads on this layer?", answer_top);
        state->command->id = 643;
        ASSERT_EQ(cln_isolated_pads_command(state, 0, 0, kEventStart), 0);
        // The two corners span -1000 to 1000 mils, which takes in all the data the tests place.
        cln_isolated_pads_command(state, -1000 * kPrtMil, -1000 * kPrtMil, kEventPoint);
        cln_isolated_pads_command(state, 1000 * kPrtMil, 1000 * kPrtMil, kEventPoint);
        cln_isolated_pads_command(state, 0, 0, kEventBack);
        EXPECT_NO_UNEXPECTED_UI();
        EXPECT_TRUE(plat::unused_expectations().empty());
    }
    // Compares exact coordinates and ignores the layer, so a test with pads on two layers at one
    // spot also needs pads_on().
    bool has_pad_at(std::int32_t x, std::int32_t y) const
    {
        for (auto* p = static_cast<PadNode*>(dsn_pad_list(state)->first); p; p = p->next)
            if (p->x == x && p->y == y)
                return true;
        return false;
    }
};

TEST_F(ToolsIsolatedPads, PadsTouchingDataOrEachOtherStay)
{
    // The line is drawn with the 4 mil aperture, so its copper reaches 2 mils beyond the centre
    // line and the ends.
    const DrawAttr line_attr{top, d20, 0, -1};
    // a line from (0, 0) to (100, 0) mils drawn 4 mils wide
    ListHead* v = vtx_list_new();
    vtx_append(v, 0, 0, 0);
    vtx_append(v, 100 * kPrtMil, 0, 0);
    itm_add_line(state, dsn_item_list(state), v, &line_attr, nullptr, 1);
    // a solid square polygon around (300, 300) mils
    ListHead* ring = vtx_list_new();
    // The first corner is repeated at the end to close the ring.
    const int corners[][2] = {{280, 280}, {320, 280}, {320, 320}, {280, 320}, {280, 280}};
    for (const auto& c : corners)
        vtx_append(ring, c[0] * kPrtMil, c[1] * kPrtMil, 0);
    const DrawAttr poly_attr{top, -1, 0, -1};
    itm_add_poly(state, dsn_item_list(state), ring, &poly_attr, 1, 0, nullptr, 1);

    const struct {
        const char* name;
        // Exact contact counts as touching: the pad at 325 with radius 5 reaches just to the
        // polygon's edge at 320. The neighbours are 9 mils apart, less than the 10 of two radii,
        // so each keeps the other.
        std::int32_t x, y;  // mils
        bool stays;
    } rows[] = {
        {"on the line's end cap", 106, 0, true},      // pad 5 + line 2 mils reach 107
        {"one mil clear of the line", 50, 8, false},  // 5 + 2 = 7 < 8
        {"inside the polygon", 300, 300, true},
        {"touching the polygon's edge", 325, 300, true},
        {"clear of everything", 500, 500, false},
        {"touching its neighbour", 700, 700, true},
        {"the neighbour", 709, 700, true},
    };
    for (const auto& row : rows)
        pad(row.x * kPrtMil, row.y * kPrtMil, d10);
    run(plat::IDYES);
    // Looks pads up by place instead of keeping the pointers from pad(), because the removed ones
    // no longer exist.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(has_pad_at(row.x * kPrtMil, row.y * kPrtMil), row.stays);
    }
    EXPECT_EQ(selection.first, nullptr) << "the selection is emptied";
}

TEST_F(ToolsIsolatedPads, AnsweringNoKeepsTheLayerAndViasLoseIsolatedPads)
{
    // Same spot on two layers: the inner pad still counts as isolated, so a pad on another layer
    // does not hold it.
    pad(500 * kPrtMil, 500 * kPrtMil, d10);
    pad(500 * kPrtMil, 500 * kPrtMil, d10, inner);
    Padstack* both = stack(1, {top, inner}, d10);
    // Far from both pads, so nothing touches the via's pads on either layer.
    Via* v = via(0, 0, both);
    run(plat::IDNO);
    EXPECT_TRUE(has_pad_at(500 * kPrtMil, 500 * kPrtMil)) << "the Top pad stays";
    EXPECT_EQ(pads_on(inner), 0) << "the inner layer asks nothing";
    ASSERT_EQ(vias(), 1);
    // The answer for the top layer protects via pads as well as free pads.
    EXPECT_EQ(pst_dcode_of_layer(v->padstack, top), d10);
    EXPECT_EQ(pst_dcode_of_layer(v->padstack, inner), -1) << "the via loses its isolated inner pad";
}

}  // namespace
