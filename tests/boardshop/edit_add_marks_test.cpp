// The reference-point commands: the anchor of the design and of the part
// being edited (asking first when the part is on the board), alignment pins
// (three per side), the mill and drill tooling origins (one of each, with the
// park question), the one-up border drawn point by point, and the Symbol
// editor's drill sequences.
#include <vector>

#include "design/design.h"
#include "design/footprint.h"
#include "display/display.h"
#include "display/symbols/symbols.h"
#include "nced/nced.h"
#include "testfix/testfix.h"

#include "edit_add_fixture.h"

namespace {

using edit_add_test::kMil;
using edit_add_test::Mils;

// The fixture's start() hands these ids straight to cmd_start, and they must match the ids the
// program gives its commands.
constexpr int kCmdAnchor = 253, kCmdMillOrigin = 255, kCmdDrillOrigin = 256, kCmdAlignPins = 1168;
constexpr int kCmdBorder = 267, kCmdDrillSequence = 229;

// A test starts a command with start(), feeds it points with click() and other events with
// cmd_event(), then reads the records left in the design. A box a command opens has to be
// announced with plat::expect_box before the call that opens it.
class EditAddMarks : public edit_add_test::Fixture {
protected:
    void TearDown() override
    {
        // A test that stops at a failed assertion can leave its command open. It is ended here,
        // before the editor is switched, so that it ends in the editor it ran in; the base class
        // makes the same check only after the switch.
        if (state->command->id && !state->command->done)
            cmd_event(state, 0, 0, kEventEnd);
        // Some tests work in the Part or Symbol editor, while the base class sets up and takes
        // down in the CAM editor.
        state->current_editor = kEditorCam;
        edit_add_test::Fixture::TearDown();
    }
    // started by hand, so that boxes show
    void start(int id)
    {
        cmd_start(state, id);
    }
    // Collects the pins in list order, which the tests read as the order of creation. The pointers
    // are the design's own records, so a vector taken before an undo must not be read after it. A
    // missing list counts as an empty one.
    std::vector<AlignPin*> pins()
    {
        std::vector<AlignPin*> out;
        ListHead* list = tf_align_pin_list(state);
        for (auto* p = list ? static_cast<AlignPin*>(list->first) : nullptr; p; p = p->next)
            out.push_back(p);
        return out;
    }
    void nc_layer()
    {
        // Makes layer 5 an NC data layer (type 21). The status of 1 gives the origin test a value
        // it can see change. A failed assertion here leaves only this helper; the calling test
        // goes on.
        LayerRec* nc = lyr_find(state->current_list, 5);
        ASSERT_NE(nc, nullptr);
        lyr_put_type(nc, 21);
        nc->status = 1;
    }
};

TEST_F(EditAddMarks, TheDesignAnchorIsSetAtEachClickUntilTheRightButton)
{
    start(kCmdAnchor);
    click(100 * kMil, 200 * kMil, kEventPoint);
    click(300 * kMil, 400 * kMil, kEventPoint);
    EXPECT_EQ(state->design->anchor_set, 1);
    // The second click replaces the first: the anchor holds 300, 400 mils and nothing of 100, 200.
    EXPECT_EQ(state->design->anchor_x, 300 * kMil);
    EXPECT_EQ(state->design->anchor_y, 400 * kMil);
    EXPECT_EQ(state->command->done, 0);  // stays for corrections
    EXPECT_EQ(app_is_modified(state, kEditorCam), 1);
    cmd_event(state, 0, 0, kEventBack);
    EXPECT_EQ(state->command->done, 1);
}

// The part's anchor while the part is on the board: Cancel leaves it, OK
// moves it.
TEST_F(EditAddMarks, ThePartAnchorOfAPlacedPartAsksFirst)
{
    state->current_editor = kEditorPart;
    FootprintDef* doc = dsn_part_footprint(state);
    ASSERT_NE(doc, nullptr);
    // The edited part and the placed footprint are separate records that share only the name RES,
    // which is what ties the part to the component on the board.
    ASSERT_EQ(lib_fp_set_name(doc, "RES"), 1);
    ASSERT_EQ(lib_fp_set_anchor(doc, 5 * kMil, 6 * kMil), 1);
    FootprintDef placed{};
    str_copy_n(placed.name, "RES", sizeof placed.name);
    ListHead* comps = dsn_component_list(state);
    Component* on_board = cmp_create(state, comps, &placed, 0, 0, 0.0, 0, nullptr, nullptr);
    ASSERT_NE(on_board, nullptr);
    const char* question = "This part has been placed on the PCB.  Changing the anchor will\n"
                           "change the part's position(s) on the PCB if this change is saved.\n\n"
                           "To change the anchor without affecting the position(s) of the part(s)\n"
                           "in use, use 'Save Part As ...' to change the part name.\n\nChange the anchor?";
    plat::expect_box(question, plat::IDCANCEL);
    start(kCmdAnchor);
    EXPECT_EQ(state->command->done, 1);
    click(50 * kMil, 60 * kMil, kEventPoint);
    // After Cancel the command is already done, so the click that follows must leave the anchor at
    // 5 mils.
    EXPECT_EQ(lib_fp_anchor(doc).x, 5 * kMil);

    plat::expect_box(question, plat::IDOK);
    start(kCmdAnchor);
    EXPECT_EQ(state->command->done, 0);
    EXPECT_EQ(state->command->p1x, 5 * kMil);  // the cross starts at the old anchor
    click(50 * kMil, 60 * kMil, kEventPoint);
    EXPECT_EQ(lib_fp_anchor(doc).x, 50 * kMil);
    EXPECT_EQ(lib_fp_anchor(doc).y, 60 * kMil);
    EXPECT_TRUE(plat::unused_expectations().empty());
    cmd_event(state, 0, 0, kEventEnd);
    cmp_delete(state, comps, on_board, 1);
}

TEST_F(EditAddMarks, ThreeAlignmentPinsPerSideTheFourthRefused)
{
    start(kCmdAlignPins);
    ASSERT_EQ(state->command->done, 0);
    for (int side : {1, 2}) {
        // The side changes while the same command keeps running, so the limit of three is counted
        // for each side and not for each command.
        align_point_side_set(side);
        // Side 1 gets its pins at x = 100, 110 and 120 mils, side 2 at 200, 210 and 220.
        for (int i = 0; i < 3; ++i)
            click((100 * side + 10 * i) * kMil, 0, kEventPoint);
        plat::expect_box("Exceed the maximum number allowed.", plat::kDefaultButton);
        click(900 * kMil, 0, kEventPoint);
        EXPECT_TRUE(plat::unused_expectations().empty());
    }
    EXPECT_EQ(state->command->done, 0);
    const std::vector<AlignPin*> made = pins();
    ASSERT_EQ(made.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(made[i]->kind, 1);
        EXPECT_EQ(made[i]->side, i < 3 ? 1 : 2);
        // Numbers start again at 1 on each side: index 4 is on side 2 and has number 4 % 3 + 1 =
        // 2.
        EXPECT_EQ(made[i]->number, i % 3 + 1);
    }
    cmd_event(state, 0, 0, kEventBack);
    EXPECT_EQ(state->command->done, 1);
    // one undo step per pin
    undo_take_back(state);
    EXPECT_EQ(pins().size(), 5u);
}

TEST_F(EditAddMarks, AToolingOriginNeedsAnNcDataLayer)
{
    plat::expect_box("No NC Data layers!", plat::kDefaultButton);
    // nc_layer() is not called in this test, so the command finds no layer of type 21 and ends at
    // its start, before any click.
    start(kCmdDrillOrigin);
    EXPECT_TRUE(plat::unused_expectations().empty());
    EXPECT_EQ(state->command->done, 1);
    EXPECT_TRUE(pins().empty());
}

// A drill origin beside a mill origin is allowed; a second drill origin is
// refused at the start. Each origin clears its machine offset and asks about
// the park points.
TEST_F(EditAddMarks, OneMillAndOneDrillOrigin)
{
    nc_layer();
    app_machine_offset_kind_set(state, 1, 1);
    // The offset starts at 7, 8 so that the zeros checked below show it was cleared.
    app_machine_offset_set(state, 1, 7, 8);
    start(kCmdMillOrigin);
    ASSERT_EQ(state->command->done, 0);
    // Starting the command is enough to take the layer's status from 1 to 0; no point has been
    // given yet.
    EXPECT_EQ(lyr_first_of_type(state->current_list, 21)->status, 0);
    plat::expect_box("Should the mill machine start and end park locations be set to the Mill Origin?", plat::IDNO);
    click(100 * kMil, 100 * kMil, kEventPoint);
    EXPECT_EQ(state->command->done, 1);  // one point only

    start(kCmdDrillOrigin);
    ASSERT_EQ(state->command->done, 0);
    plat::expect_box("Should the drill machine start and end park locations be set to the Drill Origin?",
                     plat::IDYES);
    click(1000 * kMil, 1000 * kMil, kEventPoint);
    EXPECT_EQ(state->command->done, 1);
    EXPECT_TRUE(plat::unused_expectations().empty());
    const std::vector<AlignPin*> made = pins();
    ASSERT_EQ(made.size(), 2u);
    // Tooling origins share the list with alignment pins and differ by kind: 1 is an alignment
    // pin, 2 the mill origin, 3 the drill origin.
    EXPECT_EQ(made[0]->kind, 2);
    EXPECT_EQ(made[1]->kind, 3);
    EXPECT_EQ(made[1]->x, 1000 * kMil);
    EXPECT_EQ(app_machine_offset_kind(state, 1), 0);
    // Starting from -1 shows that the zeros come from the call.
    std::int32_t ox = -1, oy = -1;
    app_machine_offset(state, 1, &ox, &oy);
    EXPECT_EQ(ox, 0);
    EXPECT_EQ(oy, 0);

    plat::expect_box("Only one drill tooling origin is permitted,\nuse Edit->Move to change drill origin.",
                     plat::kDefaultButton);
    start(kCmdDrillOrigin);
    EXPECT_TRUE(plat::unused_expectations().empty());
    EXPECT_EQ(state->command->done, 1);
    EXPECT_EQ(pins().size(), 2u);
}

// A zoom in the middle (a suspension) keeps the points; the attributes after
// the command are those from before it.
TEST_F(EditAddMarks, ABorderDrawnAcrossASuspension)
{
    state->attr->layer = top;
    // Values unlike the command's own -1 and 0, so that the checks at the end can tell restored
    // attributes from leftover ones.
    state->attr->dcode = 12;
    state->attr->width = 3 * kMil;
    start(kCmdBorder);
    EXPECT_EQ(state->attr->dcode, -1);
    EXPECT_EQ(state->attr->width, 0);
    click(0, 0, kEventPoint);
    click(100 * kMil, 0, kEventPoint);
    cmd_event(state, 0, 0, kEventSuspend);
    cmd_event(state, 0, 0, kEventResume);
    EXPECT_EQ(state->attr->dcode, -1);
    click(100 * kMil, 100 * kMil, kEventPoint);
    click(0, 100 * kMil, kEventPoint);
    cmd_event(state, 0, 0, kEventBack);
    EXPECT_EQ(state->command->done, 1);
    // Four clicks give five vertices, because ending the command closes the outline by repeating
    // the first point.
    EXPECT_EQ(mils(dsn_border_outline(state)), (Mils{{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}));
    EXPECT_EQ(state->attr->dcode, 12);
    EXPECT_EQ(state->attr->width, 3 * kMil);
    EXPECT_EQ(app_is_modified(state, kEditorCam), 1);
}

TEST_F(EditAddMarks, TheRightButtonAfterTwoBorderPointsKeepsTheOldBorder)
{
    play("add_border@\naxy@ 0, 0\naxy@ 50, 0\naxy@ 50, 50\nback@\n");
    // A copy in mils, not a pointer, since the outline itself is taken away during the suspension.
    // Three points make four vertices with the closing one.
    const Mils old = mils(dsn_border_outline(state));
    ASSERT_EQ(old.size(), 4u);
    start(kCmdBorder);
    click(0, 0, kEventPoint);
    click(500 * kMil, 0, kEventPoint);
    // the border is set aside while the view changes and back afterwards
    cmd_event(state, 0, 0, kEventSuspend);
    EXPECT_EQ(dsn_border_outline(state), nullptr);
    cmd_event(state, 0, 0, kEventResume);
    cmd_event(state, 0, 0, kEventBack);
    EXPECT_EQ(state->command->done, 1);
    EXPECT_EQ(mils(dsn_border_outline(state)), old);
}

TEST_F(EditAddMarks, ADrillSequenceFromFirstToLastWithTheDrillSettings)
{
    state->current_editor = kEditorSymbol;
    SymDrillSettings* s = state->sym_drill;
    ASSERT_NE(s, nullptr);
    // The two kinds differ so that a swap of the first and last settings would show.
    s->first.kind = 3;
    s->last.kind = 1;
    s->drill_type = 2;
    s->hits = 5;
    start(kCmdDrillSequence);
    click(0, 0, kEventPoint);
    EXPECT_EQ(state->command->sub_state, 1);
    // the right button steps back to the first location
    cmd_event(state, 0, 0, kEventBack);
    EXPECT_EQ(state->command->sub_state, 0);
    EXPECT_EQ(state->command->done, 0);
    // The earlier point at 0, 0 was dropped by the step back, so this click is the first location
    // and x1 must be 10 mils, not 0.
    click(10 * kMil, 0, kEventPoint);
    click(110 * kMil, 0, kEventPoint);
    // With the second location the sequence is stored and the command waits for the first location
    // of another. In this state the right button ends the command instead of stepping back.
    EXPECT_EQ(state->command->sub_state, 0);
    ListHead* list = sym_doc_drill_seqs(state);
    ASSERT_NE(list, nullptr);
    auto* seq = static_cast<SymDrillSeq*>(list->first);
    ASSERT_NE(seq, nullptr);
    EXPECT_EQ(seq->next, nullptr);
    EXPECT_EQ(seq->x1, 10 * kMil);
    EXPECT_EQ(seq->x2, 110 * kMil);
    EXPECT_EQ(seq->first_spec.kind, 3);
    EXPECT_EQ(seq->last_spec.kind, 1);
    EXPECT_EQ(seq->plated, 2);
    EXPECT_EQ(seq->hits, 5);
    cmd_event(state, 0, 0, kEventBack);
    EXPECT_EQ(state->command->done, 1);
    undo_take_back(state);
    // The undo empties the list but the list itself stays, so only list is read here and seq no
    // longer.
    EXPECT_EQ(list->first, nullptr);
}

}  // namespace
