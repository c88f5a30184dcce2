// The selection edit engine on a small CAM design: every operation on lines,
// pads, vias, voids, components and nets undone to the saved design byte for byte
// and redone to the edited one; repeated copies at multiples of the offset;
// the meter's Cancel leaving the first objects changed with one undo step;
// bulk pad deletion; the drilled-text warnings; component copies' reference
// designators and mirrors; the offset of all data; move and copy to layer.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "aperture/aperture.h"
#include "aperture/table/apt_table.h"
#include "checks/checks.h"
#include "display/display.h"
#include "display/symbols/symbols.h"
#include "edit/edit.h"
#include "design/design.h"
#include "design/footprint.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "nced/nced.h"
#include "poly/panel_records.h"
#include "poly/poly.h"
#include "plat/testdriver.h"
#include "plat/timer.h"
#include "testfix/testfix.h"
#include "tools/tools.h"

#include "design_fixture.h"
#include "design_snapshot.h"

namespace {

using plat::ui::advance;
using plat::ui::click;

// Fixture that replaces the program's selection with a list of its own, turns the undo journal on
// and prepares two layers, a round aperture and a footprint. The tests fill `selection`, set the
// transform and run the engine on it.
class ToolsEngine : public design_test::StartedDesign {
protected:
    LayerRec* top = nullptr;
    LayerRec* bottom = nullptr;
    // The list head lives in the fixture, so `state->selection` must not keep pointing at it once
    // the test is over.
    ListHead selection{};
    ListHead* saved_selection = nullptr;
    FootprintDef* footprint = nullptr;
    // Index of the round aperture, 25400 across, in the design's aperture table; -1 means no
    // aperture.
    int round = -1;

    void SetUp() override
    {
        // The base fixture goes first, since the lines below already work on its `state`.
        design_test::StartedDesign::SetUp();
        saved_selection = state->selection;
        state->selection = &selection;
        state->current_editor = kEditorCam;
        state->settings->undo_on = 1;
        undo_init(state);
        undo_set_recording(1);
        top = lyr_find(state->current_list, 0);
        bottom = lyr_find(state->current_list, 1);
        lyr_put_type(top, 0);
        lyr_put_type(bottom, 0);
        // Status 0 is a layer switched on; a test that wants one off sets 1.
        top->status = bottom->status = 0;
        state->attr->layer = top;
        round = apt_table_find_or_add_shape(state->apertures, 1, 25400, 25400, 0.0, nullptr, nullptr);
        footprint = lib_fp_create(dsn_footprint_list(state, 0), "RES");
    }
    void TearDown() override
    {
        // The marks are taken off through the references, so this comes before they are released,
        // and both happen while the design's objects still exist.
        ref_list_unhighlight(&selection);
        ref_release_list(&selection);
        // The program's own selection is back in place before the base class tears the design
        // down.
        state->selection = saved_selection;
        undo_clear_current(state);
        undo_set_recording(1);
        design_test::StartedDesign::TearDown();
    }
    // The whole design as text. Comparing two of these catches any difference the snapshot
    // records, also in objects the operation should have left alone.
    std::string saved()
    {
        return design_test::data_snapshot(state);
    }
    // Without a list the line is loose in the design; given a net's item list it becomes a member
    // of that net. It is drawn with the aperture, hence width -1.
    Item* line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, ListHead* list = nullptr)
    {
        ListHead* v = vtx_list_new();
        vtx_append(v, x1, y1, 0);
        vtx_append(v, x2, y2, 0);
        DrawAttr attr{top, round, 0, -1};
        return itm_add_line(state, list ? list : dsn_item_list(state), v, &attr, nullptr, 1);
    }
    PadNode* pad(std::int32_t x, std::int32_t y, NetRec* net = nullptr)
    {
        // A pad of a net needs both: the net's own pad list to live in and the net passed to the
        // pad.
        return pad_create(state, net ? net_pads(net) : design_pads(state), x, y, top, round, net, 1);
    }
    Component* component(const char* refdes, std::int32_t x, std::int32_t y, double rotation = 0, int side = 0)
    {
        Component* c = cmp_create(state, dsn_component_list(state), footprint, x, y, rotation, side, nullptr, nullptr);
        cmp_set_refdes(c, refdes);
        return c;
    }
    void select_item(Item* item) { ref_make_item_on_layer_to(&selection, dsn_item_list(state), item, top); }
    void select_pad(PadNode* p) { ref_make_pad_on_layer_to(&selection, p, top); }
    // The engine takes its parameters from the session: offset, base point, angle and mirror code,
    // in that order. The operation codes used below are 2 move, 3 copy, 4 delete, 5 rotate, 6 and
    // 7 the two mirrors, 13 move to layer and 14 copy to layer.
    void set_transform(const EditTransform& t) { state->session->edit_transform = t; }
    // the data the test sets up is no part of the step under test
    template <class Fn>
    void unrecorded(Fn fn)
    {
        undo_push_recording(0);
        fn();
        undo_pop_recording();
    }
};

TEST_F(ToolsEngine, EveryOperationUndoesToTheSavedDesignAndRedoesTheEdit)
{
    NetRec* net = nullptr;
    Component* r1 = nullptr;
    unrecorded([&] {
        select_item(line(0, 0, 1270000, 0));
        select_pad(pad(2540000, 0));
        net = net_create(state, net_list(state), "GND");
        line(0, 500000, 500000, 500000, net_items(net));
        pad(500000, 500000, net);
        // The net is selected as one object, so its line and its pad are reached through it.
        ref_make_net_to(&selection, net);
        r1 = component("R1", 100000, 900000, 30.0, 0);
        ref_make_component_to(&selection, r1);
        // a loose via on a padstack that turns, and a void of a large polygon;
        // the turned aperture is in the table already (the table is no part
        // of the journal)
        apt_table_find_or_add_shape(state->apertures, 3, 50800, 25400, 90.0, nullptr, nullptr);
        Padstack* stack = pst_nth(state->padstack_tables[0], 0);
        pst_set_layer_dcode(stack, top, apt_table_find_or_add_shape(state->apertures, 3, 50800, 25400, 0.0, nullptr,
                                                                    nullptr));
        stack->in_use = 1;
        Via* via = via_create(state, dsn_via_list(state), 1500000, 300000, stack, nullptr);
        ref_make_via_to(&selection, dsn_via_list(state), via);
        ListHead* outline = vtx_list_new();
        // The last point repeats the first to close the ring. The void added below is a small
        // square well inside this one.
        for (DbPoint p : {DbPoint{-5000000, -5000000}, DbPoint{5000000, -5000000}, DbPoint{5000000, 5000000},
                          DbPoint{-5000000, 5000000}, DbPoint{-5000000, -5000000}})
            vtx_append(outline, p.x, p.y, 0);
        DrawAttr attr{top, round, 0, 0};
        Item* poly = itm_add_poly(state, dsn_item_list(state), outline, &attr, 1, 0, nullptr, 1);
        ListHead* ring = vtx_list_new();
        for (DbPoint p : {DbPoint{-300000, -200000}, DbPoint{-200000, -200000}, DbPoint{-200000, -100000},
                          DbPoint{-300000, -100000}, DbPoint{-300000, -200000}})
            vtx_append(ring, p.x, p.y, 0);
        Item* hole = itm_poly_append(itm_poly_void_list(poly), ring, &attr, -1, 0);
        // The reference names the polygon as well as the void, because a void lives in its
        // polygon's list and not in the design's.
        ref_make_void_whole_to(&selection, dsn_item_list(state), poly, hole);
    });
    const std::string before = saved();
    struct Case {
        const char* name;
        EditTransform t;
        int op;
    } cases[] = {
        {"move", {100000, -50000, 0, 0, 0.0, 0}, 2},
        {"rotate a quarter about a point", {0, 0, 254000, 127000, 90.0, 0}, 5},
        {"mirror code 1", {0, 0, 1000, 2000, 0.0, 1}, 6},
        {"mirror code 2", {0, 0, 1000, 2000, 0.0, 2}, 7},
        {"copy", {0, 2540000, 0, 0, 0.0, 0}, 3},
        {"delete", {0, 0, 0, 0, 0.0, 0}, 4},
    };
    // The cases share one design and one selection, so each has to leave both as it found them.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        set_transform(k.t);
        sel_apply_current(state, 15, k.op);
        const std::string edited = saved();
        // Without this an operation that did nothing would pass the undo checks for free.
        EXPECT_NE(edited, before);
        // One replay has to bring everything back, whatever number of objects of different kinds
        // the operation changed.
        EXPECT_EQ(undo_replay_back(state), 1);
        EXPECT_EQ(saved(), before);
        undo_replay_forward(state);
        EXPECT_EQ(saved(), edited);
        undo_replay_back(state);
        // Fatal, unlike the checks above: the next case would start from a wrong design and its
        // failures would mislead.
        ASSERT_EQ(saved(), before);
    }
}

// Footprint pins in the Part editor: every operation undone gives the pins
// their former places and pads back, redone the edited ones.
TEST_F(ToolsEngine, FootprintPinOperationsUndoToTheFormerPinsAndRedoTheEdit)
{
    Padstack* stack = pst_nth(state->padstack_tables[0], 0);
    CompPin* pin = nullptr;
    unrecorded([&] {
        pst_set_layer_dcode(stack, top, apt_table_find_or_add_shape(state->apertures, 3, 50800, 25400, 0.0, nullptr,
                                                                    nullptr));
        stack->in_use = 1;
        // One pin is drawn by a padstack, the other by a surface-mount D-code, so both ways of
        // holding a pad are in the footprint. The first alone is selected; the second must come
        // through unchanged.
        pin = pin_create(state, lib_fp_pins(footprint), stack, 100000, 50000, 2, -1, 0, "1");
        pin_create(state, lib_fp_pins(footprint), nullptr, -100000, 0, 1, round, 0, "2");
    });
    ASSERT_NE(pin, nullptr);
    state->current_editor = kEditorPart;
    ref_make_footprint_pin_to(&selection, footprint, pin);
    // Stands in for the design snapshot, as it lists the footprint's own pins. The text follows
    // the list order, so a pin put back in another place of the list shows as a difference too.
    const auto pins = [&] {
        std::string text;
        for (auto* p = static_cast<CompPin*>(lib_fp_pins(footprint)->first); p; p = p->next)
            text += std::string(p->name) + " " + std::to_string(p->x) + "," + std::to_string(p->y) + " " +
                    std::to_string(p->kind) + " " + std::to_string(p->padstack ? p->padstack->number : -1) + " " +
                    std::to_string(p->smt_dcode) + "\n";
        return text;
    };
    const std::string before = pins();
    struct Case {
        const char* name;
        EditTransform t;
        int op;
    } cases[] = {
        {"move", {100000, -50000, 0, 0, 0.0, 0}, 2},
        {"rotate a quarter about a point", {0, 0, 254000, 127000, 90.0, 0}, 5},
        {"mirror code 1", {0, 0, 1000, 2000, 0.0, 1}, 6},
        {"mirror code 2", {0, 0, 1000, 2000, 0.0, 2}, 7},
        {"copy", {0, 2540000, 0, 0, 0.0, 0}, 3},
        {"delete", {0, 0, 0, 0, 0.0, 0}, 4},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        set_transform(k.t);
        sel_apply_current(state, 15, k.op);
        const std::string edited = pins();
        EXPECT_NE(edited, before);
        EXPECT_EQ(undo_replay_back(state), 1);
        EXPECT_EQ(pins(), before);
        undo_replay_forward(state);
        EXPECT_EQ(pins(), edited);
        undo_replay_back(state);
        ASSERT_EQ(pins(), before);
    }
    // Back to the editor that SetUp chose, so that TearDown runs under it.
    state->current_editor = kEditorCam;
}

// A one-entry D-code table holding a rectangle, for turns that find no room.
struct FullApertureTable {
    AppState* state;
    ApertureTable* own;
    ApertureTable* small;
    int rect;
    // Members are initialised in the order they are declared, so `own` has taken the state's table
    // before the body replaces it.
    explicit FullApertureTable(AppState* s) : state(s), own(s->apertures), small(apt_table_new())
    {
        apt_table_init(small, 1);
        state->apertures = small;
        // The rectangle takes the single entry. As its sides differ, turning it by 30 degrees
        // needs another shape, for which there is no room.
        rect = apt_table_find_or_add_shape(small, 3, 127000, 381000, 0.0, nullptr, nullptr);
    }
    ~FullApertureTable()
    {
        // The design's table is put back before the small one is destroyed, so the state never
        // points to a dead table.
        state->apertures = own;
        apt_table_release(small);
        small->ops->destroy(small, 1);
    }
};

// A pad, an aperture-drawn line and a via turned while the D-code table is
// full keep the D-code and padstack they had: nothing stores "no aperture".
TEST_F(ToolsEngine, TurnsThatFindNoRoomKeepTheFormerApertureAndPadstack)
{
    FullApertureTable full(state);
    // Index 0 is a real entry, unlike -1 for none, so the comparisons below can tell a kept
    // aperture from a lost one.
    ASSERT_EQ(full.rect, 0);
    PadNode* p = nullptr;
    Item* l = nullptr;
    Via* via = nullptr;
    Padstack* stack = pst_nth(state->padstack_tables[0], 0);
    unrecorded([&] {
        p = pad_create(state, design_pads(state), 1000, 0, top, full.rect, nullptr, 1);
        ListHead* v = vtx_list_new();
        vtx_append(v, 0, 1000, 0);
        vtx_append(v, 5000, 1000, 0);
        DrawAttr attr{top, full.rect, 0, -1};
        l = itm_add_line(state, dsn_item_list(state), v, &attr, nullptr, 1);
        pst_set_layer_dcode(stack, top, full.rect);
        stack->in_use = 1;
        // The via reaches the rectangle through its padstack, so turning it would need a turned
        // padstack as well as a turned aperture.
        via = via_create(state, dsn_via_list(state), 2000, 0, stack, nullptr);
        select_pad(p);
        select_item(l);
        ref_make_via_to(&selection, dsn_via_list(state), via);
    });
    set_transform({0, 0, 0, 0, 30.0, 0});
    sel_apply_current(state, 15, 5);
    EXPECT_EQ(p->dcode, full.rect);
    // Turned by 30 degrees about the origin, x falls from 1000 to about 866. Failing to find an
    // aperture must not stop the move itself.
    EXPECT_NE(p->x, 1000) << "the pad still turned about the base point";
    EXPECT_EQ(l->aperture, full.rect);
    // Still -1: the line goes on being drawn by its aperture and has not fallen back to a width.
    EXPECT_EQ(l->width, -1);
    EXPECT_EQ(via->padstack, stack);
    // Done here and not left to TearDown, because `full` is destroyed when the test body ends,
    // before TearDown runs.
    ref_release_list(&selection);
}

TEST_F(ToolsEngine, RepeatedCopyPlacesTheKthCopyKTimesTheOffsetAway)
{
    Item* source = nullptr;
    PadNode* p = nullptr;
    unrecorded([&] {
        source = line(0, 0, 1000, 0);
        p = pad(5000, 5000);
        select_item(source);
        select_pad(p);
    });
    ListHead* out = lst_new_counted();
    // Without a list to report the copies in, the call is refused and copies nothing; the count of
    // 4 further down would show it otherwise.
    EXPECT_EQ(sel_copy_repeat(state, nullptr, 100, 0, 3), 0);
    ASSERT_EQ(sel_copy_repeat(state, out, 100, 0, 3), 1);
    std::vector<std::int32_t> item_x, pad_x;
    for (auto* r = static_cast<ItemRef*>(out->first); r; r = r->next) {
        // Kind 1 refers to an item, held in `w2`, and kind 6 to a pad. The output list mixes both,
        // so they are sorted apart before comparing.
        if (r->kind == 1)
            item_x.push_back(vtx_first(itm_vertices(static_cast<Item*>(r->w2)))->x);
        if (r->kind == 6)
            pad_x.push_back(ref_pad(r)->x);
    }
    EXPECT_EQ(item_x, (std::vector<std::int32_t>{100, 200, 300}));
    EXPECT_EQ(pad_x, (std::vector<std::int32_t>{5100, 5200, 5300}));
    // The session is left with the offset of the last copy, 3 * 100.
    EXPECT_EQ(state->session->edit_transform.dx, 300);
    // The source and its three copies.
    EXPECT_EQ(dsn_item_list(state)->count, 4);
    // one undo step takes every copy back
    undo_replay_back(state);
    EXPECT_EQ(dsn_item_list(state)->count, 1);
    EXPECT_EQ(pad_first(design_pads(state)), p);
    EXPECT_EQ(pad_next(p), nullptr);
    // The references go before the head that holds them.
    ref_release_list(out);
    lst_free_head(out);
    ref_release_list(&selection);
    EXPECT_EQ(sel_copy_repeat(state, out = lst_new_counted(), 100, 0, 3), 0) << "empty selection";
    lst_free_head(out);
}

TEST_F(ToolsEngine, EmptySelectionIsNotJournalled)
{
    // The length is compared instead of replaying an undo: a step with nothing in it would cost
    // the user an undo without effect.
    const int length = undo_journal_length(kEditorCam);
    sel_apply_current(state, 4, 2);
    EXPECT_EQ(undo_journal_length(kEditorCam), length);
}

// A rotation whose drilled-text warning keeps the user past the meter's
// delay: the meter opens on the first step and its Cancel stops the loop.
TEST_F(ToolsEngine, CancelledMeterLeavesTheFirstObjectsChangedInOneUndoStep)
{
    std::vector<Item*> lines;
    NcPath text{};
    text.kind = 4;
    unrecorded([&] {
        for (int i = 0; i < 30; ++i) {
            // Lines from x = 0 to 5000, so a half turn about the origin takes the far end to
            // -5000. That sign tells turned lines from untouched ones.
            lines.push_back(line(0, i * 10000, 5000, i * 10000));
            select_item(lines.back());
        }
    });
    ref_make_nc_path_to(&selection, top, &text);
    const std::string before = saved();
    set_transform({0, 0, 0, 0, 180.0, 0});
    ini_write("Show Messages", "NC_Edit_Rotate_Drilled_Text_Warning", "YES");
    // The clock moves on 6000 ms while the warning is open, more than the five seconds the meter
    // waits. It is therefore due as soon as the loop reports its first step.
    plat::expect_dialog("ZemMessageBox", {advance(6000), plat::ui::key(plat::VK_RETURN)});
    plat::expect_dialog("MeterDlgBox", {click(plat::IDCANCEL)});
    sel_apply_current(state, 15, 5);
    EXPECT_EQ(plat::unexpected_report(), "");
    int turned = 0;
    for (Item* l : lines)
        turned += vtx_first(itm_vertices(l))->x == 0 && vtx_last(itm_vertices(l))->x == -5000;
    // At least one line turned and at least one did not: the loop stopped midway and kept what it
    // had done.
    EXPECT_GE(turned, 1);
    EXPECT_LT(turned, 30);
    EXPECT_EQ(vtx_last(itm_vertices(lines.back()))->x, 5000) << "the last line was not reached";
    // A single undo takes back just the part that was done; the cancelled operation is still one
    // complete step.
    undo_replay_back(state);
    EXPECT_EQ(saved(), before);
    // the path lives on this stack: the selection goes before it does
    ref_list_unhighlight(&selection);
    ref_release_list(&selection);
}

TEST_F(ToolsEngine, TheMeterOpensOnlyAfterFiveSeconds)
{
    unrecorded([&] { select_item(line(0, 0, 100, 0)); });
    // The last argument is the phase: 0 starts the clock, 1 reports a step, 2 ends and closes the
    // meter. A step returns 1 to let the loop go on.
    sel_progress(state, &selection, 0);
    plat::clock_advance(5000);
    EXPECT_EQ(sel_progress(state, &selection, 1), 1);
    EXPECT_EQ(state->window->progress, nullptr) << "no meter within five seconds";
    // Exactly 5000 ms is not enough and 5001 is, so the limit itself still counts as within the
    // delay.
    plat::clock_advance(1);
    EXPECT_EQ(sel_progress(state, &selection, 1), 1);
    EXPECT_NE(state->window->progress, nullptr);
    sel_progress(state, &selection, 2);
    EXPECT_EQ(state->window->progress, nullptr);
    EXPECT_EQ(plat::unexpected_report(), "");
}

TEST_F(ToolsEngine, DrilledTextWarningsByAngleAndKey)
{
    NcPath text{};
    text.kind = 4;
    ref_make_nc_path_to(&selection, top, &text);
    struct Case {
        const char* name;
        const char* key_value;
        double angle;
        int op;
        const char* expected;  // text of the box, null: none
    } cases[] = {
        {"quarter turn", "YES", 90.0, 5,
         "Drilled text is always right reading, rotating drilled text will change\nlocation and orientation!"},
        {"minus 270", "YES", -270.0005, 5,
         "Drilled text is always right reading, rotating drilled text will change\nlocation and orientation!"},
        {"45 degrees", "YES", 45.0, 5,
         "Drilled text is always right reading, rotating drilled text will change\nlocation but NOT orientation!"},
        {"switched off", "NO", 90.0, 5, nullptr},
        {"any other value", "Yes", 90.0, 5, nullptr},
        {"mirror", "YES", 0.0, 6,
         "Drilled text is always right reading, mirroring will change location but not orientation!"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ini_write("Show Messages",
                  k.op == 5 ? "NC_Edit_Rotate_Drilled_Text_Warning" : "NC_Edit_Mirror_Drilled_Text_Warning",
                  k.key_value);
        set_transform({0, 0, 0, 0, k.angle, k.op == 6 ? 1 : 0});
        // Stays empty when no box opens, so the comparison after the operation covers both the
        // wording and the absence of a warning.
        std::string shown;
        if (k.expected)
            plat::expect_dialog("ZemMessageBox", {plat::ui::call([&](plat::HWND dlg) {
                                                      // The text is read while the dialog is still open;
                                                      // the Return key that follows closes it.
                                                      shown = frame_ui::item_text(dlg, 1000);
                                                  }),
                                                  plat::ui::key(plat::VK_RETURN)});
        sel_apply_current(state, 15, k.op);
        EXPECT_EQ(plat::unexpected_report(), "");
        EXPECT_EQ(shown, k.expected ? k.expected : "");
        undo_replay_back(state);
    }
    // a macro never shows it
    ini_write("Show Messages", "NC_Edit_Rotate_Drilled_Text_Warning", "YES");
    // No dialog is announced for this run, so a warning that still opened would turn up in the
    // unexpected report.
    state->command->macro_running = 1;
    set_transform({0, 0, 0, 0, 90.0, 0});
    sel_apply_current(state, 15, 5);
    state->command->macro_running = 0;
    EXPECT_EQ(plat::unexpected_report(), "");
    // the path lives on this stack: the selection goes before it does
    ref_list_unhighlight(&selection);
    ref_release_list(&selection);
}

// Pads deleted one by one take a net they leave empty with them; the bulk
// purge only unlinks them, so the net stays: that tells the two paths apart.
TEST_F(ToolsEngine, ManyPadsAreDeletedByFlagAndOnePurge)
{
    // The two cases sit on either side of the limit: 500 pads still go one by one, 501 go through
    // the purge.
    struct Case {
        const char* name;
        int pads;
        bool net_stays;
    } cases[] = {{"501 pads purged", 501, true}, {"500 pads one by one", 500, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        NetRec* net = nullptr;
        unrecorded([&] {
            net = net_create(state, net_list(state), "LONE");
            // The net's only pad, so deleting it leaves the net empty. The loop starts at 1
            // because this pad already counts.
            select_pad(pad(-1000, 0, net));
            for (int i = 1; i < k.pads; ++i)
                select_pad(pad(i * 1000, 0));
        });
        const std::string before = saved();
        sel_apply_current(state, 15, 4);
        EXPECT_EQ(pad_first(design_pads(state)), nullptr);
        EXPECT_EQ(design_pads(state)->count, 0);
        EXPECT_EQ(net_first(state) == net, k.net_stays);
        // The references outlive the deleted pads, and a mark left on one could affect the next
        // operation that uses this selection.
        for (auto* r = static_cast<ItemRef*>(selection.first); r; r = r->next)
            EXPECT_EQ(r->drop, 0) << "drop marks are cleared by the loop";
        undo_replay_back(state);
        EXPECT_EQ(saved(), before);
        // The references go first; after that the pads brought back by the undo can be deleted for
        // the next case.
        ref_release_list(&selection);
        unrecorded([&] {
            pad_list_delete_all(state, design_pads(state), 1);
            net_remove_all(state, net_list(state), 1);
        });
    }
}

TEST_F(ToolsEngine, ComponentCopiesTakeTheNextFreeDesignator)
{
    struct Case {
        const char* name;
        std::vector<const char*> existing;
        const char* expected;
    } cases[] = {
        {"R9", {"R9"}, "R10"},
        {"R9 with R10 taken", {"R9", "R10"}, "R11"},
        {"J1A", {"J1A"}, "J2A"},
        {"leading zero dropped", {"R09"}, "R10"},
        {"no digits", {"TP"}, "TP"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Component* source = nullptr;
        unrecorded([&] {
            // The first name becomes the component to copy, the others just occupy designators.
            // With R9 and R10 present the copy has to go on to R11.
            for (const char* name : k.existing)
                if (!source)
                    source = component(name, 0, 0);
                else
                    component(name, 1000, 0);
        });
        set_transform({254000, 0, 0, 0, 0.0, 0});
        Component* copy = sel_component_apply(state, nullptr, source, 3);
        ASSERT_NE(copy, nullptr);
        EXPECT_STREQ(cmp_refdes(copy), k.expected);
        EXPECT_EQ(copy->x, 254000);
        // Emptied between cases, as a designator left over would count as taken in the next one.
        unrecorded([&] { cmp_list_delete_all(state, dsn_component_list(state), 1); });
    }
}

TEST_F(ToolsEngine, ComponentMirrorsChangeSideAndRotation)
{
    Component* c = nullptr;
    unrecorded([&] { c = component("U1", 1000, 0, 30.0); });
    set_transform({0, 0, 0, 0, 0.0, 2});
    sel_component_apply(state, nullptr, c, 7);
    // The side changes and the rotation becomes 360 - 30 = 330, while x is mirrored from 1000 to
    // -1000. The same mirror again gives 360 - 330 = 30 and the former side.
    EXPECT_EQ(c->mirror, 2);
    EXPECT_NEAR(c->rotation, 330.0, 1e-9);
    EXPECT_EQ(c->x, -1000);
    sel_component_apply(state, nullptr, c, 7);
    EXPECT_EQ(c->mirror, 0);
    EXPECT_NEAR(c->rotation, 30.0, 1e-9);
    // flipped the other way: back to the top at 540 - rotation
    c->mirror = 1;
    sel_component_apply(state, nullptr, c, 7);
    EXPECT_EQ(c->mirror, 0);
    // 540 - 30 = 510, which is brought back into one turn as 510 - 360 = 150.
    EXPECT_NEAR(c->rotation, 150.0, 1e-9);
    // rotation normalised
    set_transform({0, 0, 0, 0, 300.0, 0});
    sel_component_apply(state, nullptr, c, 5);
    // 150 + 300 = 450, stored as 90.
    EXPECT_NEAR(c->rotation, 90.0, 1e-9);
}

TEST_F(ToolsEngine, SymbolInstancesMoveTurnCopyAndDeleteUndone)
{
    // The instance lives in a list of the test's own, so the reference has to carry the list along
    // with the instance for copy and delete to work on it.
    ListHead* placed = lst_new_counted();
    SymInst* inst = nullptr;
    unrecorded([&] { inst = sym_inst_add(state, placed, nullptr, 1000, 0, 350.0, nullptr); });
    ref_make_symbol_to(&selection, placed, inst);
    struct Case {
        const char* name;
        EditTransform t;
        int op;
        DbPoint at;
        double angle;
        int count;
    } cases[] = {
        {"move", {500, 700, 0, 0, 0.0, 0}, 2, {1500, 700}, 350.0, 1},
        {"turn by 20 about the origin: the angle wraps", {0, 0, 0, 0, 20.0, 0}, 5, {939, 342}, 10.0, 1},
        {"mirror leaves it", {0, 0, 0, 0, 0.0, 1}, 6, {1000, 0}, 350.0, 1},
        {"copy", {0, 5000, 0, 0, 0.0, 0}, 3, {1000, 0}, 350.0, 2},
        {"delete", {0, 0, 0, 0, 0.0, 0}, 4, {1000, 0}, 350.0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        set_transform(k.t);
        sel_apply_current(state, 15, k.op);
        // After the delete the list is empty, so the expected value is compared with itself and
        // the position check drops out for that case.
        EXPECT_EQ(placed->first ? inst->x : k.at.x, k.at.x);
        EXPECT_EQ(placed->first ? inst->y : k.at.y, k.at.y);
        EXPECT_NEAR(inst->angle, k.angle, 1e-9);
        int count = 0;
        for (auto* i = static_cast<SymInst*>(placed->first); i; i = i->next)
            ++count;
        EXPECT_EQ(count, k.count);
        if (k.op == 3) {
            // A copy is appended, so it is the last in the list and the source stays first.
            auto* copy = static_cast<SymInst*>(placed->last);
            EXPECT_EQ(copy->y, 5000);
        }
        // a turn is undone by the opposite turn: within one unit
        undo_replay_back(state);
        EXPECT_NEAR(inst->x, 1000, 1);
        EXPECT_NEAR(inst->y, 0, 1);
        EXPECT_NEAR(inst->angle, 350.0, 1e-9);
        // Turning (939, 342) back by 20 degrees gives about (999.3, 0.2), so the undo can miss the
        // old point by a unit. The exact values are set again, or the error would carry into the
        // next case.
        inst->x = 1000;
        inst->y = 0;
        // The same instance has to be back, not an equal one: the selection still points at it.
        EXPECT_EQ(placed->first, inst);
        EXPECT_EQ(inst->next, nullptr);
    }
    ref_release_list(&selection);
    unrecorded([&] { sym_inst_delete(state, placed, inst); });
    lst_free_head(placed);
}

TEST_F(ToolsEngine, LayerOperationReachesThatLayersPadsAndIndexedItemsOnly)
{
    Item* on_top = nullptr;
    Item* on_bottom = nullptr;
    PadNode* top_pad = nullptr;
    unrecorded([&] {
        // Nothing is selected in this test. The layer operation finds its objects by layer, and
        // the two lines differ in nothing else.
        on_top = line(0, 0, 1000, 0);
        ListHead* v = vtx_list_new();
        vtx_append(v, 0, 0, 0);
        vtx_append(v, 1000, 0, 0);
        DrawAttr attr{bottom, round, 0, -1};
        on_bottom = itm_add_line(state, dsn_item_list(state), v, &attr, nullptr, 1);
        top_pad = pad(3000, 0);
    });
    set_transform({500, 0, 0, 0, 0.0, 0});
    EXPECT_EQ(sel_apply_layer(state, top, 2), 0);
    EXPECT_EQ(vtx_first(itm_vertices(on_top))->x, 500);
    EXPECT_EQ(top_pad->x, 3500);
    EXPECT_EQ(vtx_first(itm_vertices(on_bottom))->x, 0);
    // other editors: nothing
    state->current_editor = kEditorPart;
    // In the Part editor the call must leave the layer alone; the pad staying at 3500, not 4000,
    // shows it.
    sel_apply_layer(state, top, 2);
    state->current_editor = kEditorCam;
    EXPECT_EQ(top_pad->x, 3500);
}

TEST_F(ToolsEngine, NetDeleteRemovesTheNetAndItsMembers)
{
    NetRec* net = nullptr;
    unrecorded([&] {
        net = net_create(state, net_list(state), "N1");
        // The line and the pad belong to the net alone, so deleting the net takes them along and
        // the undo has to rebuild all three.
        line(0, 0, 1000, 0, net_items(net));
        pad(0, 0, net);
        ref_make_net_to(&selection, net);
    });
    const std::string before = saved();
    sel_apply_current(state, 15, 4);
    EXPECT_EQ(net_first(state), nullptr);
    undo_replay_back(state);
    EXPECT_EQ(saved(), before);
}

TEST_F(ToolsEngine, OffsetOfAllDataMovesEveryObjectWithoutJournal)
{
    Item* l = nullptr;
    PadNode* p = nullptr;
    Component* c = nullptr;
    unrecorded([&] {
        l = line(0, 0, 1000, 0);
        p = pad(5000, 5000);
        c = component("R1", 7000, 7000);
    });
    ListHead* border = vtx_list_new();
    for (DbPoint v : {DbPoint{0, 0}, DbPoint{9000, 0}, DbPoint{9000, 9000}, DbPoint{0, 9000}})
        vtx_append(border, v.x, v.y, 0);
    dsn_border_replace(state, border);
    const int length = undo_journal_length(kEditorCam);
    ASSERT_EQ(sel_offset_all(state, -1000, -2000), 1);
    EXPECT_EQ(vtx_first(itm_vertices(l))->x, -1000);
    std::vector<std::int32_t> border_xy;
    VertexNode* v = vtx_first(dsn_border_outline(state));
    // Reads the four corners that were put in, in their order, so a border that was shifted but
    // reordered would fail too.
    for (int i = 0; i < 4; ++i, v = v->next) {
        border_xy.push_back(v->x);
        border_xy.push_back(v->y);
    }
    EXPECT_EQ(border_xy, (std::vector<std::int32_t>{-1000, -2000, 8000, -2000, 8000, 7000, -1000, 7000}))
        << "the one-up border follows";
    // Takes the border away again, so the rest of the test and the tear-down run without it.
    dsn_border_replace(state, nullptr);
    EXPECT_EQ(p->x, 4000);
    EXPECT_EQ(p->y, 3000);
    EXPECT_EQ(c->x, 6000);
    // The offset must not linger in the session, where a later operation would pick it up as its
    // own.
    EXPECT_EQ(state->session->edit_transform.dx, 0);
    // Undo cannot bring this offset back; the journal is as long as before the call.
    EXPECT_EQ(undo_journal_length(kEditorCam), length) << "nothing journalled";
    // other editors: nothing
    state->current_editor = kEditorPart;
    EXPECT_EQ(sel_offset_all(state, 5, 5), 0);
    state->current_editor = kEditorCam;
    EXPECT_EQ(p->x, 4000);
}

TEST_F(ToolsEngine, ToolingPointsFollowTheOffsetButMoveToTheCursor)
{
    AlignPin mill{2, 0, 0, 1000, 2000, nullptr};
    AlignPin drill{3, 0, 0, -5, 7, nullptr};
    mill.next = &drill;
    ListHead pins{&mill, &drill, 2};
    // A cursor far from both points, so that an offset wrongly taken from it would show at once.
    state->session->cursor_x = 99999;
    state->session->cursor_y = 88888;
    sel_tooling_list_offset(&pins, -1000, -2000);
    // (1000, 2000) shifted by (-1000, -2000) lands on the origin, which sets up the tooling move
    // below; (-5, 7) becomes (-1005, -1993).
    EXPECT_EQ(mill.x, 0);
    EXPECT_EQ(mill.y, 0);
    EXPECT_EQ(drill.x, -1005);
    EXPECT_EQ(drill.y, -1993);
    EXPECT_EQ(plat::unexpected_report(), "") << "no question asked";
    // the tooling move puts the point where the command picked; the machine
    // positions, still at the origin, stood on the mill origin
    nced_park_reset();
    plat::expect_box("Move Tooling Origin", plat::IDNO);
    sel_tooling_apply(state, &pins, &mill, 2);
    // The move goes to the cursor and not by the session's offset.
    EXPECT_EQ(mill.x, 99999);
    EXPECT_EQ(mill.y, 88888);
}

// A mill or drill origin moved to the cursor asks whether its machine's
// start and end positions that stood on it follow; only those that stood
// there move, on Yes. Other points, and a playing macro, ask nothing.
TEST_F(ToolsEngine, ToolingOriginMoveAsksAboutTheMachinePositionsOnIt)
{
    struct Row {
        const char* what;
        int kind;              // 2 mill, 3 drill origin
        bool start_on, end_on; // the positions standing on the old point
        const char* question;  // "" when none
        int answer;
        bool start_moves, end_moves;
    };
    const Row rows[] = {
        {"mill start only, Yes", 2, true, false,
         "The mill machine start position was the same as the mill origin.\nShould it be reset to the new mill "
         "origin?",
         plat::IDYES, true, false},
        {"mill start and end, No", 2, true, true,
         "The mill machine start and end position was the same as the mill origin.\nShould they be reset to the "
         "new mill origin?",
         plat::IDNO, false, false},
        {"drill start and end, Yes", 3, true, true,
         "The drill machine start and end position was the same as the drill origin.\nShould they be reset to "
         "the new drill origin?",
         plat::IDYES, true, true},
        {"drill end only, Yes", 3, false, true,
         "The drill machine end position was the same as the drill origin.\nShould it be reset to the new drill "
         "origin?",
         plat::IDYES, false, true},
        {"neither", 2, false, false, "", 0, false, false},
        {"alignment pin", 1, true, true, "", 0, false, false},
        {"under a macro", 3, true, true, "", -2, false, false},
    };
    // A position that matches neither the old nor the new point, so one moved by mistake cannot go
    // unnoticed.
    const ParkPoint elsewhere{-7, -9};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        nced_park_reset();
        AlignPin pin{row.kind, 0, 0, 1000, 2000, nullptr};
        ListHead pins{&pin, &pin, 1};
        // One array holds both machines, each as a start followed by an end: the drill's at 0 and
        // 1, the mill's at 2 and 3.
        ParkPoint* set = nced_park_current_set(state);
        const int machine = row.kind == 2 ? 2 : 0;
        set[machine] = row.start_on ? ParkPoint{1000, 2000} : elsewhere;
        set[machine + 1] = row.end_on ? ParkPoint{1000, 2000} : elsewhere;
        state->session->cursor_x = 5000;
        state->session->cursor_y = 6000;
        // The answer -2 is no reply to a box; it marks the row that runs as if under a macro.
        state->command->macro_running = row.answer == -2;
        if (*row.question)
            plat::expect_box(row.question, row.answer);
        sel_tooling_apply(state, &pins, &pin, 2);
        state->command->macro_running = 0;
        EXPECT_EQ(plat::unexpected_report(), "");
        if (*row.question) {
            ASSERT_FALSE(plat::ui_log().empty());
            EXPECT_EQ(plat::ui_log().back().caption, "Move Tooling Origin");
        }
        EXPECT_EQ(pin.x, 5000);
        EXPECT_EQ(pin.y, 6000);
        const ParkPoint start = set[machine], end = set[machine + 1];
        // Three outcomes: 5000 if it followed, 1000 if it stood on the origin and stayed, -7 if it
        // was never there.
        EXPECT_EQ(start.x, row.start_moves ? 5000 : row.start_on ? 1000 : -7);
        EXPECT_EQ(end.x, row.end_moves ? 5000 : row.end_on ? 1000 : -7);
        EXPECT_EQ(end.y, row.end_moves ? 6000 : row.end_on ? 2000 : -9);
    }
    nced_park_reset();
}

// Step images through the engine: moved, turned in place (the offset
// stays, the angle is not normalised), copied with a fresh id, deleted;
// mirrors leave them; each undone in one step.
TEST_F(ToolsEngine, StepImagesMoveTurnCopyAndDeleteUndone)
{
    PanelModel* panel = state->panel;
    ASSERT_NE(panel, nullptr);
    StepImage* image = nullptr;
    unrecorded([&] { image = pnl_image_add_at(state, 1000, 0, 350.0); });
    ASSERT_NE(image, nullptr);
    const std::int32_t id = image->id;
    ref_make_step_image_to(&selection, pnl_image_list(panel), image);
    struct Case {
        const char* name;
        EditTransform t;
        int op;
        DbPoint at;
        double angle;
        int count;
    } cases[] = {
        {"move", {500, 700, 0, 0, 0.0, 0}, 2, {1500, 700}, 350.0, 1},
        {"turn by 20: in place, not normalised", {0, 0, 0, 0, 20.0, 0}, 5, {1000, 0}, 370.0, 1},
        {"mirror leaves it", {0, 0, 0, 0, 0.0, 2}, 7, {1000, 0}, 350.0, 1},
        {"copy", {0, 5000, 0, 0, 0.0, 0}, 3, {1000, 0}, 350.0, 2},
        {"delete", {0, 0, 0, 0, 0.0, 0}, 4, {1000, 0}, 350.0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        set_transform(k.t);
        sel_apply_current(state, 15, k.op);
        EXPECT_EQ(pnl_image_count(panel), k.count);
        // After the delete there is no image in the panel to look at, so only the count is
        // checked.
        if (k.count) {
            EXPECT_EQ(image->loc_x, k.at.x);
            EXPECT_EQ(image->loc_y, k.at.y);
            EXPECT_NEAR(image->angle, k.angle, 1e-9);
        }
        if (k.op == 3) {
            auto* copy = static_cast<StepImage*>(pnl_image_list(panel)->last);
            EXPECT_EQ(copy->loc_x, 1000);
            EXPECT_EQ(copy->loc_y, 5000);
            // A copy with the source's id could not be told from it by id.
            EXPECT_NE(copy->id, id) << "a fresh id";
        }
        undo_replay_back(state);
        EXPECT_EQ(pnl_image_count(panel), 1);
        // The undo of the delete has to bring back the same object, since the selection still
        // refers to it.
        EXPECT_EQ(pnl_first_image(panel), image);
        EXPECT_EQ(image->loc_x, 1000);
        EXPECT_EQ(image->loc_y, 0);
        EXPECT_NEAR(image->angle, 350.0, 1e-9);
    }
    // The reference goes before the model reset that clears the images.
    ref_release_list(&selection);
    pnl_model_reset(panel);
}

// Test points move only onto their feature's flash (edges included); off
// it the move is refused with its message; they delete.
TEST_F(ToolsEngine, TestPointsMoveOnlyOntoTheirFeature)
{
    NetRec* net = nullptr;
    TestPoint* tp = nullptr;
    unrecorded([&] {
        net = net_create(state, net_list(state), "TP");
        tp = tp_new();
        // `obj_x` and `obj_y` hold the feature's place and `x` and `y` the test point's. The moves
        // are measured from the feature.
        tp->x = tp->obj_x = 10000;
        tp->y = tp->obj_y = 20000;
        tp->aperture = round;  // 25,400 across
        tp->side = 1;
        tp_add(state, net_test_points(net), tp);
    });
    ASSERT_EQ(net_test_points(net)->first, tp);
    ref_make_test_point_to(&selection, tp, net);
    // The flash has a radius of 25400 / 2 = 12700, so x = 10000 + 12700 = 22700 is on the edge and
    // allowed, and 22701 is not. In y the limits are 7300 and 32700.
    struct Row {
        std::int32_t x, y;
        bool moves;
    } rows[] = {{22700, 20000, true}, {10000, 7300, true}, {22701, 20000, false}, {10000, 32701, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.x);
        // Put back on the feature for each row, so that a refused move can be seen to leave the
        // point there.
        tp->x = 10000;
        tp->y = 20000;
        state->session->cursor_x = row.x;
        state->session->cursor_y = row.y;
        if (!row.moves)
            plat::expect_box("Test Point MUST touch associated feature.", plat::IDOK);
        sel_apply_current(state, 15, 2);
        EXPECT_EQ(plat::unexpected_report(), "");
        if (!row.moves) {
            ASSERT_FALSE(plat::ui_log().empty());
            EXPECT_EQ(plat::ui_log().back().caption, "Illegal Test Point Location");
        }
        EXPECT_EQ(tp->x, row.moves ? row.x : 10000);
        EXPECT_EQ(tp->y, row.moves ? row.y : 20000);
    }
    sel_apply_current(state, 15, 4);
    EXPECT_EQ(net_test_points(net)->first, nullptr);
    ref_release_list(&selection);
    undo_replay_back(state);
    // The pointer itself is compared: undo restores the deleted point and does not build a new
    // one.
    EXPECT_EQ(net_test_points(net)->first, tp) << "the delete undone";
}

// A moved tooling origin or test point goes back to its old point on undo
// and to the new one on redo, whatever the cursor says by then; the machine
// positions that followed a tooling origin follow it both ways, the others
// stay.
TEST_F(ToolsEngine, UndoPutsAMovedToolingOriginOrTestPointBack)
{
    struct Row {
        const char* what;
        int kind;      // 2 mill, 3 drill origin; 0 a test point
        int answer;    // to the machine-position question, 0 none asked
    } rows[] = {
        {"mill origin, positions follow", 2, plat::IDYES},
        {"drill origin, positions stay", 3, plat::IDNO},
        {"test point", 0, 0},
    };
    NetRec* net = nullptr;
    unrecorded([&] { net = net_create(state, net_list(state), "TP"); });
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        nced_park_reset();
        ParkPoint* set = nced_park_current_set(state);
        // These point into the record under test, so the checks below serve a tooling origin and a
        // test point alike. They also require that undo and redo change the record in place.
        std::int32_t* x = nullptr;
        std::int32_t* y = nullptr;
        unrecorded([&] {
            if (row.kind) {
                AlignPin* pin = align_pin_new(state, tf_align_pin_list(state), row.kind, 0, -1, 1000, 2000);
                ref_make_align_pin_to(&selection, pin);
                x = &pin->x;
                y = &pin->y;
                const int machine = row.kind == 2 ? 2 : 0;
                // Both positions start on the origin, so the move is bound to ask; the row's
                // answer decides whether they follow.
                set[machine] = set[machine + 1] = ParkPoint{1000, 2000};
            } else {
                TestPoint* tp = tp_new();
                tp->x = tp->obj_x = 1000;
                tp->y = tp->obj_y = 2000;
                tp->aperture = round;
                tp_add(state, net_test_points(net), tp);
                ref_make_test_point_to(&selection, tp, net);
                x = &tp->x;
                y = &tp->y;
            }
        });
        const int machine = row.kind == 2 ? 2 : 0;
        // A test point has no machine positions, so for that row there is nothing to check.
        const auto positions_at = [&](std::int32_t px, std::int32_t py) {
            if (!row.kind)
                return;
            EXPECT_EQ(set[machine].x, px);
            EXPECT_EQ(set[machine].y, py);
            EXPECT_EQ(set[machine + 1].x, px);
            EXPECT_EQ(set[machine + 1].y, py);
        };
        state->session->cursor_x = 5000;
        state->session->cursor_y = 6000;
        // One box is announced, for the move itself. A second question during the undo would show
        // up in the report checked after it.
        if (row.answer)
            plat::expect_box("Move Tooling Origin", row.answer);
        sel_apply_current(state, 15, 2);
        EXPECT_EQ(plat::unexpected_report(), "");
        EXPECT_EQ(*x, 5000);
        EXPECT_EQ(*y, 6000);
        const bool follow = row.answer == plat::IDYES;
        positions_at(follow ? 5000 : 1000, follow ? 6000 : 2000);
        // the cursor is elsewhere by the time the user undoes
        state->session->cursor_x = -777;
        state->session->cursor_y = -888;
        undo_replay_back(state);
        EXPECT_EQ(plat::unexpected_report(), "") << "no question on undo";
        EXPECT_EQ(*x, 1000);
        EXPECT_EQ(*y, 2000);
        positions_at(1000, 2000);
        undo_replay_forward(state);
        EXPECT_EQ(*x, 5000);
        EXPECT_EQ(*y, 6000);
        positions_at(follow ? 5000 : 1000, follow ? 6000 : 2000);
        // The next row selects its own object, so the selection must be empty by then.
        ref_release_list(&selection);
    }
    nced_park_reset();
}

// Fixture probe and tooling pins are deleted through the engine; a drilled
// fixture is marked as changed after it.
TEST_F(ToolsEngine, FixturePinsAreDeletedAndTheDrilledFixtureMarkedChanged)
{
    ::Fixture* fixture = tf_top_fixture(state);
    ASSERT_NE(fixture, nullptr);
    ProbePin* probe = tf_pin_new();
    ProbePin* stiffener = tf_pin_new();
    unrecorded([&] {
        probe->id = 1;
        probe->side = 1;
        tf_pin_append(state, &fixture->probes, probe);
        stiffener->id = 1;
        stiffener->side = 1;
        tf_pin_append(state, &fixture->stiffeners, stiffener);
    });
    // Drilled state: 2 is drilled, 1 drilled and then changed, 0 not drilled.
    fixture->drilled = 2;
    ref_list_append(&selection, ref_make_fixture_obj(probe, fixture));
    sel_apply_current(state, 15, 4);
    EXPECT_EQ(fixture->probes.first, nullptr);
    EXPECT_EQ(fixture->drilled, 1) << "drilled, then changed";
    ref_release_list(&selection);
    fixture->drilled = 0;
    // Probes and tooling pins share one record type but live in separate lists. The reference kind
    // tells the engine which list to search.
    ref_list_append(&selection, ref_make_fixture_obj2(stiffener, fixture));
    set_transform({100, 0, 0, 0, 0.0, 0});
    sel_apply_current(state, 15, 2);
    EXPECT_EQ(fixture->stiffeners.first, stiffener) << "a tooling pin does not move";
    sel_apply_current(state, 15, 4);
    EXPECT_EQ(fixture->stiffeners.first, nullptr);
    EXPECT_EQ(fixture->drilled, 0) << "an undrilled fixture stays undrilled";
    ref_release_list(&selection);
}

// What a command started from the engine saw: its id and the selection in
// force at its start event.
struct TeStarted {
    int id;
    ListHead* selection;
    int count;
};
// The command switch is a plain function pointer and cannot carry data, so what it saw is kept in
// a global that each case clears before its run.
std::vector<TeStarted> g_te_started;

int te_started_switch(AppState* s, int, int, int event)
{
    // Event 0 is the start of a command. The selection is noted here, while the command runs,
    // because the engine puts it back before returning.
    if (event == 0)
        g_te_started.push_back({s->command->id, s->selection, ref_list_count(s->selection)});
    // Marks the command as finished at once, so none stays active after the call.
    s->command->done = 1;
    return 1;
}

// Moving, copying, deleting or turning a step image or a placed symbol while
// the panel holds placed symbols starts the full redraw (400) with the
// selection detached, and leaves the selection as it was; mirrors and a
// panel without symbols start nothing.
TEST_F(ToolsEngine, ImageAndSymbolOperationsRedrawAPanelWithSymbolsKeepingTheSelection)
{
    PanelModel* panel = state->panel;
    ASSERT_NE(panel, nullptr);
    ListHead* on_panel = sym_inst_list_of_panel(state);
    ASSERT_NE(on_panel, nullptr);
    StepImage* image = nullptr;
    // The symbol under test is kept off the panel's list. That list then holds symbols only when a
    // case adds the bystander, and this is what decides about the redraw.
    ListHead* apart = lst_new_counted();
    SymInst* symbol = nullptr;
    unrecorded([&] {
        image = pnl_image_add_at(state, 1000, 0, 0.0);
        symbol = sym_inst_add(state, apart, nullptr, 1000, 0, 0.0, nullptr);
    });
    // the program's switches come back however the test ends
    struct SpySwitch {
        SpySwitch()
        {
            cmd_dispatch_reset();
            cmd_route_set_switches(te_started_switch, nullptr);
        }
        ~SpySwitch()
        {
            cmd_route_set_switches(nullptr, nullptr);
            cmd_dispatch_reset();
        }
    } spy;
    // No command is running, so a start seen later comes from the engine.
    state->command->id = 0;
    state->command->done = 1;
    struct Case {
        const char* name;
        bool of_symbol;
        bool symbols_on_panel;
        int op;
        bool redraw;
    } cases[] = {
        {"image moved, no symbols on the panel", false, false, 2, false},
        {"image moved", false, true, 2, true},
        {"image copied", false, true, 3, true},
        {"image turned", false, true, 5, true},
        {"image mirrored", false, true, 6, false},
        {"image deleted", false, true, 4, true},
        {"symbol moved, no symbols on the panel", true, false, 2, false},
        {"symbol moved", true, true, 2, true},
        {"symbol copied", true, true, 3, true},
        {"symbol turned", true, true, 5, true},
        {"symbol mirrored", true, true, 7, false},
        {"symbol deleted", true, true, 4, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SymInst* bystander = nullptr;
        if (k.symbols_on_panel)
            unrecorded([&] { bystander = sym_inst_add(state, on_panel, nullptr, 0, 0, 0.0, nullptr); });
        if (k.of_symbol)
            ref_make_symbol_to(&selection, apart, symbol);
        else
            ref_make_step_image_to(&selection, pnl_image_list(panel), image);
        g_te_started.clear();
        // One transform for all cases: the offset serves move and copy, the angle the turns.
        set_transform({100, 0, 0, 0, 90.0, 0});
        sel_apply_current(state, 15, k.op);
        if (k.redraw) {
            // Fatal, because the next lines read element 0.
            ASSERT_EQ(g_te_started.size(), 1u);
            EXPECT_EQ(g_te_started[0].id, 400);
            // The redraw must see an empty selection, and the fixture's own list must be in force
            // again, with its one reference, after the call.
            EXPECT_NE(g_te_started[0].selection, &selection);
            EXPECT_EQ(g_te_started[0].count, 0);
        } else {
            EXPECT_TRUE(g_te_started.empty());
        }
        EXPECT_EQ(state->selection, &selection);
        EXPECT_EQ(ref_list_count(&selection), 1);
        ref_release_list(&selection);
        undo_replay_back(state);
        EXPECT_EQ(pnl_image_count(panel), 1);
        EXPECT_EQ(apart->first, symbol);
        EXPECT_EQ(symbol->next, nullptr);
        // Removed after each case, so that the "no symbols on the panel" row really finds the list
        // empty.
        if (bystander)
            unrecorded([&] { sym_inst_delete(state, on_panel, bystander); });
    }
    unrecorded([&] { sym_inst_delete(state, apart, symbol); });
    lst_free_head(apart);
    pnl_model_reset(panel);
}

// A fixture probe moves only onto an object under the cursor that is not
// selected: its tip takes the cursor point, its plate holes and box follow
// and a drilled fixture is marked changed; onto nothing it stays.
TEST_F(ToolsEngine, FixtureProbeMovesOntoAnUnselectedObjectWithItsHoles)
{
    ::Fixture* fixture = tf_top_fixture(state);
    ASSERT_NE(fixture, nullptr);
    FixtureRule* rule = tf_rule_of(state);
    ASSERT_NE(rule, nullptr);
    constexpr std::int32_t mil = 12700;
    ProbeDef* def = tf_pindef_new();
    def->id = 7;
    def->shaftdia = 40 * mil;
    tf_pindef_append(tf_rule_probe_defs(rule), def);
    // one 100-mil board plate: the axis from tip to top crosses it whole
    FixturePlate* plate = tf_plate_new();
    plate->id = 1;
    plate->type = 1;
    plate->thick = 100 * mil;
    tf_plate_append(&fixture->plates, plate);
    ProbePin* probe = tf_pin_new();
    PadNode* target = nullptr;
    PadNode* picked = nullptr;
    unrecorded([&] {
        probe->id = 1;
        probe->side = 1;
        // The number links the pin to its definition, from which the shaft for the hole size
        // comes.
        probe->pindef_id = 7;
        tf_pin_append(state, &fixture->probes, probe);
        target = pad(500 * mil, 0);
        picked = pad(900 * mil, 0);
    });
    state->current_editor = kEditorNails;
    state->command->id = 302;
    ref_list_append(&selection, ref_make_fixture_obj(probe, fixture));
    select_pad(picked);
    // a probe has no highlight of its own: the pad is marked alone
    ref_highlight(static_cast<ItemRef*>(selection.last));
    struct Row {
        const char* name;
        DbPoint cursor;
        // The successful move comes last, so the refused rows can expect the tip still at 0 and no
        // holes.
        bool moves;
    } rows[] = {
        {"onto nothing", {300 * mil, 300 * mil}, false},
        {"onto the selected pad", {900 * mil, 0}, false},
        {"onto the unselected pad", {500 * mil, 0}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Set again for every row, as a successful move changes it to 1.
        fixture->drilled = 2;
        state->session->cursor_x = row.cursor.x;
        state->session->cursor_y = row.cursor.y;
        // Works on the probe's reference alone. The selected pad is there to be refused as a
        // target, not to be moved.
        sel_apply_ref(state, static_cast<ItemRef*>(selection.first), 2);
        EXPECT_EQ(probe->tip_x, row.moves ? row.cursor.x : 0);
        EXPECT_EQ(probe->tip_y, row.moves ? row.cursor.y : 0);
        EXPECT_EQ(fixture->drilled, row.moves ? 1 : 2);
        int holes = 0;
        for (auto* h = static_cast<PinHole*>(probe->holes->first); h; h = h->next)
            ++holes;
        EXPECT_EQ(holes, row.moves ? 1 : 0);
    }
    // the top stays at (0, 0): the hole spans the axis over the plate
    auto* hole = static_cast<PinHole*>(probe->holes->first);
    ASSERT_NE(hole, nullptr);
    EXPECT_EQ(hole->plate_id, 1);
    // From the tip at 500 mil to the top at 0 the axis is centred at 250. The hole spans 500 plus
    // the shaft's 40, so it is 540 across, and the box reaches 270 to either side: from -20 to 520
    // mil.
    EXPECT_EQ(hole->x, 250 * mil);
    EXPECT_EQ(hole->diameter, 500 * mil + 40 * mil);
    EXPECT_EQ(probe->bbox[0], 250 * mil - 270 * mil);
    EXPECT_EQ(probe->bbox[2], 250 * mil + 270 * mil);
    state->current_editor = kEditorCam;
    state->command->id = 0;
    ref_unhighlight(static_cast<ItemRef*>(selection.last));
    ref_release_list(&selection);
    // The pin goes before the plates and definitions its holes were made from.
    unrecorded([&] { tf_pins_clear(state, &fixture->probes); });
    tf_plates_clear(&fixture->plates);
    tf_pindefs_clear(tf_rule_probe_defs(rule));
    fixture->drilled = 0;
}

// Undoing a probe's move puts its tip back with the plate holes and box of
// that point, whatever the cursor says by then; redo moves it onto the
// object again. A drilled fixture stays marked changed both ways.
TEST_F(ToolsEngine, UndoPutsAMovedFixtureProbeBackWithItsHoles)
{
    ::Fixture* fixture = tf_top_fixture(state);
    ASSERT_NE(fixture, nullptr);
    FixtureRule* rule = tf_rule_of(state);
    ASSERT_NE(rule, nullptr);
    constexpr std::int32_t mil = 12700;
    ProbeDef* def = tf_pindef_new();
    def->id = 7;
    def->shaftdia = 40 * mil;
    tf_pindef_append(tf_rule_probe_defs(rule), def);
    FixturePlate* plate = tf_plate_new();
    plate->id = 1;
    plate->type = 1;
    plate->thick = 100 * mil;
    tf_plate_append(&fixture->plates, plate);
    ProbePin* probe = tf_pin_new();
    unrecorded([&] {
        probe->id = 1;
        probe->side = 1;
        probe->pindef_id = 7;
        probe->tip_x = 100 * mil;
        tf_pin_append(state, &fixture->probes, probe);
        // The holes and the box do not follow from setting the tip; they are made here so that
        // there is a former state for the undo to return to.
        tf_pin_plate_holes(tf_rule_probe_defs(rule), &fixture->plates, probe);
        tf_pin_calc_bbox(state, probe);
        pad(500 * mil, 0);
    });
    state->current_editor = kEditorNails;
    state->command->id = 302;
    ref_list_append(&selection, ref_make_fixture_obj(probe, fixture));
    // the top stays at (0, 0): the one hole spans the axis over the plate,
    // centred halfway between the tip and the top
    const auto at = [&](std::int32_t tip_x) {
        EXPECT_EQ(probe->tip_x, tip_x);
        EXPECT_EQ(probe->tip_y, 0);
        auto* hole = static_cast<PinHole*>(probe->holes->first);
        ASSERT_NE(hole, nullptr);
        EXPECT_EQ(hole->next, nullptr);
        EXPECT_EQ(hole->x, tip_x / 2);
        EXPECT_EQ(hole->diameter, tip_x + 40 * mil);
        EXPECT_EQ(probe->bbox[0], tip_x / 2 - (tip_x + 40 * mil) / 2);
        EXPECT_EQ(probe->bbox[2], tip_x / 2 + (tip_x + 40 * mil) / 2);
    };
    {
        SCOPED_TRACE("before");
        at(100 * mil);
    }
    fixture->drilled = 2;
    state->session->cursor_x = 500 * mil;
    state->session->cursor_y = 0;
    sel_apply_current(state, 15, 2);
    {
        SCOPED_TRACE("moved");
        at(500 * mil);
    }
    // the cursor is elsewhere by the time the user undoes
    state->session->cursor_x = 300 * mil;
    state->session->cursor_y = 300 * mil;
    // Set back to 2, so that the 1 checked afterwards comes from the undo itself and not from the
    // move before it.
    fixture->drilled = 2;
    undo_replay_back(state);
    {
        SCOPED_TRACE("undone");
        at(100 * mil);
    }
    EXPECT_EQ(fixture->drilled, 1);
    fixture->drilled = 2;
    undo_replay_forward(state);
    {
        SCOPED_TRACE("redone");
        at(500 * mil);
    }
    EXPECT_EQ(fixture->drilled, 1);
    state->current_editor = kEditorCam;
    state->command->id = 0;
    ref_release_list(&selection);
    // The journal still holds the move of this probe, so it is emptied before the pin is cleared.
    undo_clear_current(state);
    unrecorded([&] { tf_pins_clear(state, &fixture->probes); });
    tf_plates_clear(&fixture->plates);
    tf_pindefs_clear(tf_rule_probe_defs(rule));
    fixture->drilled = 0;
}

// A probe given another definition has its holes made again with that
// definition's shaft; undo and redo make them again for the definition the
// pin then has, from the list each state's holes came from: a tooling pin
// changed on the probe definitions (the probe command run on a selection
// holding stiffeners) goes back to its own list's definition on undo and to
// the probe definition on redo.
TEST_F(ToolsEngine, UndoOfAProbeDefinitionChangeRemakesTheHolesOfTheDefinitionInForce)
{
    ::Fixture* fixture = tf_top_fixture(state);
    ASSERT_NE(fixture, nullptr);
    FixtureRule* rule = tf_rule_of(state);
    ASSERT_NE(rule, nullptr);
    constexpr std::int32_t mil = 12700;
    const auto add_def = [](ListHead* defs, std::int32_t id, std::int32_t shaft) {
        ProbeDef* def = tf_pindef_new();
        def->id = id;
        def->shaftdia = shaft;
        tf_pindef_append(defs, def);
    };
    add_def(tf_rule_probe_defs(rule), 7, 40 * mil);
    add_def(tf_rule_probe_defs(rule), 8, 60 * mil);
    // Number 7 exists in both lists with different shafts, 40 and 30 mil, so the size of the hole
    // shows which list it was made from.
    add_def(tf_rule_stiffener_defs(rule), 7, 30 * mil);
    FixturePlate* plate = tf_plate_new();
    plate->id = 1;
    plate->type = 1;
    plate->thick = 100 * mil;
    tf_plate_append(&fixture->plates, plate);
    struct Case {
        const char* what;
        ListHead* pins;
        ListHead* own_defs;
        std::int32_t before;  // the shaft of definition 7 on the pin's own list
        ItemRef* (*ref)(void*, ::Fixture*);
    };
    const Case cases[] = {
        {"probe", &fixture->probes, tf_rule_probe_defs(rule), 40 * mil, ref_make_fixture_obj},
        {"tooling pin", &fixture->stiffeners, tf_rule_stiffener_defs(rule), 30 * mil, ref_make_fixture_obj2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProbePin* pin = tf_pin_new();
        unrecorded([&] {
            pin->id = 1;
            pin->side = 1;
            pin->pindef_id = 7;
            // Tip and top lie above each other, so the hole is just the shaft: there is no slant
            // to widen it as in the tests above.
            pin->tip_x = pin->top_x = 100 * mil;  // upright: one hole of the shaft's size
            tf_pin_append(state, c.pins, pin);
            tf_pin_plate_holes(c.own_defs, &fixture->plates, pin);
            tf_pin_calc_bbox(state, pin);
        });
        state->current_editor = kEditorNails;
        // Recording has to be on before the change below, or there would be nothing to undo.
        undo_set_recording(1);  // the last case's clearing stopped it
        ref_list_append(&selection, c.ref(pin, fixture));
        const auto holes_of = [&](int def, std::int32_t shaft) {
            // The definition number, the hole and the box are checked together; a step that
            // restored just the number would leave the drilling data of the other definition
            // behind.
            EXPECT_EQ(pin->pindef_id, def);
            auto* hole = static_cast<PinHole*>(pin->holes->first);
            ASSERT_NE(hole, nullptr);
            EXPECT_EQ(hole->next, nullptr);
            EXPECT_EQ(hole->x, 100 * mil);
            EXPECT_EQ(hole->diameter, shaft);
            EXPECT_EQ(pin->bbox[2] - pin->bbox[0], shaft);
        };
        holes_of(7, c.before);
        // The tooling pin is changed on the probe definitions as well. Its shaft goes from 30 to
        // 60 mil, back to 30 from its own list on undo, and to 60 again on redo.
        EXPECT_EQ(mc_bn_change_pin_def(state, tf_rule_probe_defs(rule), 8), 1);
        {
            SCOPED_TRACE("changed");
            holes_of(8, 60 * mil);
        }
        undo_replay_back(state);
        {
            SCOPED_TRACE("undone");
            holes_of(7, c.before);
        }
        undo_replay_forward(state);
        {
            SCOPED_TRACE("redone");
            holes_of(8, 60 * mil);
        }
        // The journal is emptied before the pin it refers to is cleared.
        undo_clear_current(state);
        state->current_editor = kEditorCam;
        ref_release_list(&selection);
        unrecorded([&] { tf_pins_clear(state, c.pins); });
    }
    tf_plates_clear(&fixture->plates);
    tf_pindefs_clear(tf_rule_probe_defs(rule));
    tf_pindefs_clear(tf_rule_stiffener_defs(rule));
}

// Adds a layer of type 21, which takes drill and mill paths, so that moves between graphical and
// NC layers can be tested.
class ToolsToLayer : public ToolsEngine {
protected:
    LayerRec* nc = nullptr;
    void SetUp() override
    {
        ToolsEngine::SetUp();
        nc = lyr_find(state->current_list, 5);
        lyr_put_type(nc, 21);
        nc->status = 0;
    }
};

TEST_F(ToolsToLayer, WideLineCopiesAsARoundApertureOnAnOffLayerSwitchedOn)
{
    Item* source = nullptr;
    unrecorded([&] {
        ListHead* v = vtx_list_new();
        vtx_append(v, 0, 0, 0);
        vtx_append(v, 10000, 0, 0);
        // Drawn by width: no aperture, the flag 0x80 and an explicit width.
        DrawAttr attr{top, -1, 0x80, 254000};  // 10 mil
        source = itm_add_line(state, dsn_item_list(state), v, &attr, nullptr, 1);
        select_item(source);
    });
    // Switched off beforehand, to show that copying onto a layer turns it on.
    bottom->status = 1;
    state->session->move_to_layer = bottom;
    sel_apply_current(state, 0, 14);
    EXPECT_EQ(bottom->status, 0) << "switched On";
    // The copy is appended, so it is the last item; the next check makes sure it is not the source
    // itself.
    auto* copy = static_cast<Item*>(dsn_item_list(state)->last);
    ASSERT_NE(copy, source);
    EXPECT_EQ(copy->layer, bottom);
    // The width has moved into the aperture: -1 here, the flag cleared, and a round entry of size
    // 254000 in the table.
    EXPECT_EQ(copy->width, -1);
    EXPECT_EQ(copy->flags & 0x80, 0);
    Aperture* a = apt_table_get(state->apertures, copy->aperture);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(apt_type(a), 1);
    EXPECT_EQ(apt_size_x(a), 254000);
    EXPECT_EQ(source->layer, top);
}

// With no room in the D-code table for the Round aperture of its width, a
// wide line's copy keeps the width it was drawn with.
TEST_F(ToolsToLayer, WideLineCopyKeepsItsWidthWhenTheTableIsFull)
{
    // The one entry is taken by a rectangle, so no round aperture can be added for the copy.
    FullApertureTable full(state);
    Item* source = nullptr;
    unrecorded([&] {
        ListHead* v = vtx_list_new();
        vtx_append(v, 0, 0, 0);
        vtx_append(v, 10000, 0, 0);
        DrawAttr attr{top, -1, 0x80, 254000};  // 10 mil
        source = itm_add_line(state, dsn_item_list(state), v, &attr, nullptr, 1);
        select_item(source);
    });
    state->session->move_to_layer = bottom;
    sel_apply_current(state, 0, 14);
    auto* copy = static_cast<Item*>(dsn_item_list(state)->last);
    ASSERT_NE(copy, source);
    EXPECT_EQ(copy->layer, bottom);
    // The width, the missing aperture and the flag go together. Losing one of them would leave the
    // copy with nothing to draw it.
    EXPECT_EQ(copy->width, 254000);
    EXPECT_EQ(copy->aperture, -1);
    EXPECT_EQ(copy->flags & 0x80, 0x80);
    ref_release_list(&selection);
}

TEST_F(ToolsToLayer, MovesItemsAndPadsAndPassesOverComponents)
{
    Item* l = nullptr;
    PadNode* p = nullptr;
    unrecorded([&] {
        l = line(0, 0, 1000, 0);
        select_item(l);
        p = pad(3000, 0);
        select_pad(p);
        ref_make_component_to(&selection, component("R1", 0, 0));
    });
    const std::string before = saved();
    state->session->move_to_layer = bottom;
    // Counts the selected objects the move passed over. It is cleared first, so the 1 found
    // afterwards is the component.
    state->session->not_affected = 0;
    sel_apply_current(state, 0, 13);
    EXPECT_EQ(state->session->not_affected, 1);
    auto* r = static_cast<ItemRef*>(selection.first);
    EXPECT_EQ(static_cast<Item*>(r->w2)->layer, bottom);
    // The item is made anew on the target layer, and the reference is changed to point to it, so
    // the selection stays usable after the move.
    EXPECT_NE(r->w2, l) << "re-created on the target";
    EXPECT_EQ(ref_pad(r->next)->layer, bottom);
    EXPECT_EQ(ref_pad(r->next)->x, 3000);
    undo_replay_back(state);
    EXPECT_EQ(saved(), before);
}

TEST_F(ToolsToLayer, LinesToAnNcLayerAreRefused)
{
    Item* l = nullptr;
    unrecorded([&] {
        l = line(0, 0, 1000, 0);
        select_item(l);
    });
    state->session->move_to_layer = nc;
    plat::expect_box("Some data can not be moved", plat::IDOK);
    sel_apply_current(state, 0, 13);
    EXPECT_EQ(plat::unexpected_report(), "");
    // Refused as a whole: the reference still names the original item, which is still on its
    // layer.
    EXPECT_EQ(static_cast<ItemRef*>(selection.first)->w2, l);
    EXPECT_EQ(l->layer, top);
    // no target: nothing at all
    state->session->move_to_layer = nullptr;
    // -1 means that there is no target layer, and the operation then ends without a message.
    EXPECT_EQ(sel_list_target_allowed(state, &selection), -1);
    sel_apply_current(state, 0, 13);
    EXPECT_EQ(l->layer, top);
}

// A hit that cannot become a flash (its tool has no table, so no aperture)
// stays in its path when moved to a graphical layer: the source goes only
// after its transfer succeeded.
TEST_F(ToolsToLayer, NcHitWhoseTransferFailsStaysInItsPath)
{
    NcPath* drill = nullptr;
    NcLoc* hit = nullptr;
    unrecorded([&] {
        drill = nc_path_new(state, 2, 1, 0, 0, 0, 0, 0);
        hit = nc_loc_append_hit(state, nc_path_locs(drill), 1000, 0);
        // A second hit, so that the path would live on even if the first one were wrongly taken
        // out of it.
        nc_loc_append_hit(state, nc_path_locs(drill), 2000, 0);
        nc_path_append(state, lyr_nc_paths(nc), drill);
    });
    ref_make_nc_vertex_to(&selection, nc, drill, hit);
    state->session->move_to_layer = bottom;
    // Marked as running under a macro, as this test announces no box for the conversion.
    state->command->macro_running = 1;
    sel_apply_current(state, 0, 13);
    state->command->macro_running = 0;
    EXPECT_EQ(nc_path_locs(drill)->count, 2) << "no flash made: the hit stays";
    // The very hit is still first in its path, so it was not removed and added again either.
    EXPECT_EQ(nc_path_first_loc(drill), hit);
    EXPECT_EQ(pad_first_on_layer(design_pads(state), bottom), nullptr);
    ref_list_unhighlight(&selection);
    ref_release_list(&selection);
    unrecorded([&] { nc_path_list_release(state, nc, lyr_nc_paths(nc)); });
}

TEST_F(ToolsToLayer, NcConversionIsAskedOnceAndCancelChangesNothing)
{
    NcPath drill{};
    drill.kind = 2;
    // The lines stand before the path in the selection. A cancel must keep them in place too, so
    // the question has to come before the first object is moved.
    unrecorded([&] {
        select_item(line(0, 0, 1000, 0));
        select_item(line(0, 5000, 1000, 5000));
    });
    ref_make_nc_path_to(&selection, nc, &drill);
    const std::string before = saved();
    state->session->move_to_layer = bottom;
    // One box is announced; asking again for another object would appear in the unexpected report.
    plat::expect_box("Move To Layer", plat::IDCANCEL);
    sel_apply_current(state, 0, 13);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(saved(), before);
    EXPECT_EQ(sel_ref_class(static_cast<ItemRef*>(selection.last)), 1);
    // the path lives on this frame: let its reference go before it does
    ref_list_unhighlight(&selection);
    ref_release_list(&selection);
}

}  // namespace
