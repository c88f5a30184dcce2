// The attribute change commands: the frame's prompts and picks with the
// dialog posting its apply command (D-code through DCODE_DLG, destination
// through CHGDESLYR_DLG, cancel), and the apply handlers: D-code on lines,
// arcs, pads and vias (padstacks derived, found equal, the full table's box
// with Abort, Ignore, and Retry freeing one or nothing), padstack, refused
// D-codes, and one undo step per change.
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "edit/change/chg_common.h"
#include "frame/cmd.h"
#include "testfix/testfix.h"

#include "edit_change_fixture.h"

namespace {

using edit_add_test::kMil;
// aperture-table indices: D12, D30 round, D31 square, D100 round
const int kCvD12 = apt_index_of_dcode(12), kCvRound = apt_index_of_dcode(30), kCvSquare = apt_index_of_dcode(31),
          kCvD100 = apt_index_of_dcode(100);

// Fills the aperture table with four entries and builds items that bypass the undo record, so one
// take-back in a test reverts the change command and not the item's creation. Tests pass D-codes
// to the commands but compare items against table indices such as kCvD12, because an item stores
// the index.
class EditChangeValues : public edit_change_test::Fixture {
protected:
    void SetUp() override
    {
        edit_change_test::Fixture::SetUp();
        ApertureTable* t = state->apertures;
        // The setter returns the index it filled, so each assertion checks both success and place.
        // A fatal failure here keeps the test body from running. The D-code chooser lists these
        // entries in ascending order: row 0 is D12 and row 1 is D30.
        ASSERT_EQ(apt_table_set_from_params(t, kCvD12, 1, 12 * kMil, 0, 0.0, nullptr, nullptr), kCvD12);
        ASSERT_EQ(apt_table_set_from_params(t, kCvRound, 1, 30 * kMil, 0, 0.0, nullptr, nullptr), kCvRound);
        ASSERT_EQ(apt_table_set_from_params(t, kCvSquare, 2, 31 * kMil, 31 * kMil, 0.0, nullptr, nullptr), kCvSquare);
        ASSERT_EQ(apt_table_set_from_params(t, kCvD100, 1, 40 * kMil, 0, 0.0, nullptr, nullptr), kCvD100);
    }
    // Makes a horizontal line from x 0 to 100 mil at the given height. Tests that pick by clicking
    // use x = 50 mil, its middle, and separate heights so that one click meets one line.
    Item* line(int y_mil, int aperture = kCvD12)
    {
        ListHead* v = vtx_list_new();
        vtx_append(v, 0, y_mil * kMil, 0);
        vtx_append(v, 100 * kMil, y_mil * kMil, 0);
        DrawAttr attr{top, aperture, 0x80, -1};
        // Recording is off only around the creation. Were it on, undo_take_back could remove the
        // line itself, and the later checks would read an item no longer in the design.
        undo_push_recording(0);
        Item* i = itm_add_line(state, dsn_item_list(state), v, &attr, nullptr, 1);
        undo_pop_recording();
        return i;
    }
    Item* arc()
    {
        DrawAttr attr{top, kCvD12, 0x80, -1};
        undo_push_recording(0);
        Item* i = itm_add_arc(state, dsn_item_list(state), 0, 0, 50 * kMil, 50 * kMil, 0, 0, 50 * kMil, &attr,
                              nullptr, 1);
        undo_pop_recording();
        return i;
    }
    void select(ItemRef* ref) { edit_sel_add(state, ref); }
    // Walks the linked references of the selection. Zero after a command shows that the command
    // consumed the selection.
    int count_selected()
    {
        int n = 0;
        for (auto* r = static_cast<ItemRef*>(selection.first); r; r = r->next)
            ++n;
        return n;
    }
};

TEST_F(EditChangeValues, DcodeDialogSelectsByTypedPrefixAndMouse)
{
    // "1" finds D12 first, "10" then D100; a mouse selection ends at once
    plat::expect_dialog("DCODE_DLG", {plat::ui::type(2100, "1"),
                                      plat::ui::call([](plat::HWND dlg) {
                                          // D12 is the lowest entry starting with "1", so row 0 is
                                          // current before the second digit is typed.
                                          EXPECT_EQ(plat::SendDlgItemMessage(dlg, 1997, plat::LB_GETCURSEL, 0, 0), 0);
                                      }),
                                      plat::ui::type(2100, "10"), plat::ui::click(1998)});
    EXPECT_EQ(chg_value_dialog(state, 315), 100);
    plat::expect_dialog("DCODE_DLG", {plat::ui::select(1997, 1)});
    EXPECT_EQ(chg_value_dialog(state, 315), 30);
    // with D10 in the table, typing 1 then 0 stays on D10 (not D100)
    const int d10 = apt_index_of_dcode(10);
    // D10 is now an exact match for "10", where the same typing reached D100 before. The entry is
    // cleared after this step so that the table is back to its four entries.
    ASSERT_EQ(apt_table_set_from_params(state->apertures, d10, 1, 10 * kMil, 0, 0.0, nullptr, nullptr), d10);
    plat::expect_dialog("DCODE_DLG", {plat::ui::type(2100, "10"), plat::ui::click(1998)});
    EXPECT_EQ(chg_value_dialog(state, 315), 10);
    apt_table_clear(state->apertures, d10);
    plat::expect_dialog("DCODE_DLG", {plat::ui::click(1999)});
    // Cancel returns -1, which cannot be confused with a chosen D-code or a 1-based padstack
    // number.
    EXPECT_EQ(chg_value_dialog(state, 315), -1);
    // the padstack list: numbers shown 1-based, unnamed ones "[Undefined]"
    Padstack* p = pst_list_append_new(state->padstack_tables[0]);
    pst_set_layer_dcode(p, top, kCvRound);
    pst_set_name(p, "VIA30");
    // The dialog script is only queued by expect_dialog and runs inside chg_value_dialog. The
    // strings are captured by reference, so they must still exist at that call.
    std::string caption, first;
    plat::expect_dialog("DCODE_DLG", {plat::ui::call([&](plat::HWND dlg) {
                                                 char text[80] = "";
                                                 plat::GetWindowText(dlg, text, sizeof text);
                                                 caption = text;
                                                 plat::SendDlgItemMessage(dlg, 1997, plat::LB_GETTEXT, 0,
                                                                          reinterpret_cast<plat::LPARAM>(text));
                                                 first = text;
                                             }),
                                             plat::ui::select(1997, 0)});
    // The result is the padstack's number plus one, the same 1-based form that command 10076
    // takes.
    EXPECT_EQ(chg_value_dialog(state, 313), pst_number(p) + 1);
    EXPECT_EQ(caption, "Change Pad Stack");
    EXPECT_EQ(first, std::to_string(pst_number(p) + 1) + ": VIA30");
}

// The dialog opens with the focus in "Enter Dcode #": the digits typed at
// once select the line, and Return chooses it.
TEST_F(EditChangeValues, DcodeDialogTakesTypedDigitsAtOnce)
{
    int focus = 0;
    // The focus is read before the first key. Typing "3" can match D30 or D31, and "30" leaves
    // only D30, which Return then accepts.
    plat::expect_dialog("DCODE_DLG", {plat::ui::call([&](plat::HWND) { focus = plat::GetDlgCtrlID(plat::GetFocus()); }),
                                      plat::ui::key('3'), plat::ui::key('0'), plat::ui::key(plat::VK_RETURN)});
    EXPECT_EQ(chg_value_dialog(state, 315), 30);
    EXPECT_EQ(focus, 2100);
}

TEST_F(EditChangeValues, MixedSelectionToSquareKeepsArcsInOneUndoStep)
{
    struct Case {
        const char* name;
        int dcode, index;
        bool box;
    } cases[] = {{"square", 31, kCvSquare, true}, {"round", 30, kCvRound, false}};
    // Each pass creates its own line, arc and pad. Those of the first pass stay in the design but
    // are no longer selected, so they do not affect the second.
    for (const Case& k : cases) {
        Item* l = line(10);
        Item* a = arc();
        PadNode* pad = pad_new_unjournalled(dsn_pad_list(state), 0, 0, top, kCvD12);
        select(ref_make_item(dsn_item_list(state), l));
        select(ref_make_item(dsn_item_list(state), a));
        select(ref_make_pad(pad));
        if (k.box)
            plat::expect_box("Did not change dcode of Arcs or Circles", plat::IDOK);
        cmd_macro_exec(state, 10077, k.dcode, 0, 0, 0, 0, nullptr);
        EXPECT_EQ(l->aperture, k.index) << k.name;
        // With the square D31 the arc keeps D12 while the line and pad change, and the box reports
        // it. With the round D30 all three change and no box is expected.
        EXPECT_EQ(a->aperture, k.box ? kCvD12 : k.index) << k.name;
        EXPECT_EQ(pad_dcode(state, pad), k.index) << k.name;
        EXPECT_EQ(count_selected(), 0) << k.name;
        // One take-back must restore line, arc and pad together. If the command opened a step per
        // item, at least one of them would still have the new aperture here.
        undo_take_back(state);
        EXPECT_EQ(l->aperture, kCvD12) << k.name;
        EXPECT_EQ(a->aperture, kCvD12) << k.name;
        EXPECT_EQ(pad_dcode(state, pad), kCvD12) << k.name;
    }
}

TEST_F(EditChangeValues, DcodesWithoutTableIndexAreRefused)
{
    Item* l = line(10);
    for (int dcode : {5, 0, 10000}) {
        // The line is selected again on each pass because a refused D-code also clears the
        // selection.
        select(ref_make_item(dsn_item_list(state), l));
        // The handler is called directly rather than through cmd_macro_exec, so its return value
        // of 0 for a refusal can be checked.
        EXPECT_EQ(mc_edit_chgdcode(state, dcode), 0) << dcode;
        EXPECT_EQ(l->aperture, kCvD12) << dcode;
        EXPECT_EQ(count_selected(), 0) << dcode;
    }
}

TEST_F(EditChangeValues, ViasSharingAPadstackGetOneDerivedPadstack)
{
    Padstack* p = pst_list_append_new(state->padstack_tables[0]);
    pst_set_layer_dcode(p, top, kCvD12);
    undo_push_recording(0);
    Via* v1 = via_create(state, dsn_via_list(state), 0, 0, p, nullptr);
    Via* v2 = via_create(state, dsn_via_list(state), 200 * kMil, 0, p, nullptr);
    undo_pop_recording();
    ASSERT_TRUE(v1 && v2);
    // These references name the via on one layer, so the change concerns the padstack's D-code on
    // the top layer.
    select(ref_make_via_on_layer(dsn_via_list(state), v1, top));
    select(ref_make_via_on_layer(dsn_via_list(state), v2, top));
    cmd_macro_exec(state, 10077, 30, 0, 0, 0, 0, nullptr);
    // The vias move to another padstack and p is left alone, since changing p in place would alter
    // every via that shares it.
    ASSERT_NE(v1->padstack, p);
    EXPECT_EQ(v1->padstack, v2->padstack);
    EXPECT_EQ(pst_dcode_of_layer(v1->padstack, top), kCvRound);
    EXPECT_EQ(pst_dcode_of_layer(p, top), kCvD12);
    // a second change to the same D-code finds the derived one again
    Padstack* derived = v1->padstack;
    // Taking the change back returns the vias to p but leaves the derived padstack in the table.
    // That is why the next change can find it, and comparing pointers proves that no second copy
    // was made.
    undo_take_back(state);
    EXPECT_EQ(v1->padstack, p);
    EXPECT_EQ(v2->padstack, p);
    select(ref_make_via_on_layer(dsn_via_list(state), v1, top));
    cmd_macro_exec(state, 10077, 30, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(v1->padstack, derived);
}

TEST_F(EditChangeValues, FullPadstackTableAsksAbortIgnoreRetry)
{
    // a table of two padstacks, both used by vias: nothing can be freed
    PadstackTable* saved = state->padstack_tables[0];
    PadstackTable* small = pst_table_new(0);
    state->padstack_tables[0] = small;
    Padstack* a = pst_list_append_new(small);
    Padstack* b = pst_list_append_new(small);
    ASSERT_TRUE(a && b);
    pst_set_layer_dcode(a, top, kCvD12);
    pst_set_layer_dcode(b, top, kCvD100);
    undo_push_recording(0);
    Via* va = via_create(state, dsn_via_list(state), 0, 0, a, nullptr);
    Via* vb = via_create(state, dsn_via_list(state), 300 * kMil, 0, b, nullptr);
    undo_pop_recording();
    Item* l = line(10);
    PadNode* pad = pad_new_unjournalled(dsn_pad_list(state), 0, 0, top, kCvD12);
    struct Case {
        const char* name;
        int spare;       // a further padstack nothing uses: 1 with a D-code (Retry clears
                         // it), 2 a drill tool alone (undefined: Retry leaves it)
        int button;      // pressed in the box
        bool retry_enabled;
        bool via_changed, line_changed;  // line_changed: the pad's too
    } cases[] = {
        {"ignore", 0, 1992, false, false, true},
        {"abort", 0, 1998, false, false, false},
        {"retry with nothing to free gives up", 2, 1999, true, false, false},
        {"retry frees the unused one", 1, 1999, true, true, true},
    };
    // The order of the cases matters. A spare padstack stays in the table after its case, so the
    // two cases that expect Retry to be disabled must run before any spare exists. The via, line
    // and pad are shared, and the undo at the end of each pass returns them to their starting
    // values.
    for (const Case& k : cases) {
        Padstack* spare = nullptr;
        if (k.spare) {
            spare = pst_list_append_new(small);
            ASSERT_NE(spare, nullptr);
            if (k.spare == 1)
                pst_set_layer_dcode(spare, top, kCvSquare);
            else
                spare->drill_tool = 3;
        }
        select(ref_make_via_on_layer(dsn_via_list(state), va, top));
        select(ref_make_item(dsn_item_list(state), l));
        select(ref_make_pad(pad));
        // Starts as the opposite of the expected value, so the check fails if the dialog never
        // opens and the callback never runs. The focus starts at 0 for the same reason.
        bool retry = !k.retry_enabled;
        int focus = 0;
        plat::expect_dialog("DEV_OKIGNORECANCEL_DLG",
                            {plat::ui::call([&](plat::HWND dlg) {
                                 retry = plat::IsWindowEnabled(plat::GetDlgItem(dlg, 1999)) != 0;
                                 focus = plat::GetDlgCtrlID(plat::GetFocus());
                             }),
                             plat::ui::click(k.button)});
        cmd_macro_exec(state, 10077, 30, 0, 0, 0, 0, nullptr);
        EXPECT_EQ(retry, k.retry_enabled) << k.name;
        EXPECT_EQ(focus, k.retry_enabled ? 1999 : 1992) << k.name;  // Retry, else Ignore
        if (k.spare == 2)
            EXPECT_EQ(spare->drill_tool, 3) << k.name;
        // Ignore skips just the via that needs a new padstack and still changes the line and pad.
        // Abort changes nothing, and so does a Retry that finds nothing to free.
        EXPECT_EQ(va->padstack != a, k.via_changed) << k.name;
        EXPECT_EQ(vb->padstack, b) << k.name;
        EXPECT_EQ(l->aperture == kCvRound, k.line_changed) << k.name;
        EXPECT_EQ(pad_dcode(state, pad) == kCvRound, k.line_changed) << k.name;
        // The freed padstack is reused for the derived one, so the via ends up on the very object
        // that was the spare.
        if (k.via_changed)
            EXPECT_EQ(va->padstack, spare) << k.name;
        undo_take_back(state);
        EXPECT_EQ(va->padstack, a) << k.name;
        EXPECT_EQ(l->aperture, kCvD12) << k.name;
        EXPECT_EQ(pad_dcode(state, pad), kCvD12) << k.name;
    }
    // The vias point at padstacks in the small table, so they go first. The saved table is then
    // put back before the small one is freed, so the state never holds a freed table.
    via_delete(state, dsn_via_list(state), va);
    via_delete(state, dsn_via_list(state), vb);
    state->padstack_tables[0] = saved;
    pst_table_free(small);
}

TEST_F(EditChangeValues, PadstackChangeOfViasAndUnknownNumbers)
{
    Padstack* p = pst_list_append_new(state->padstack_tables[0]);
    Padstack* q = pst_list_append_new(state->padstack_tables[0]);
    pst_set_layer_dcode(p, top, kCvD12);
    pst_set_layer_dcode(q, top, kCvRound);
    undo_push_recording(0);
    Via* v = via_create(state, dsn_via_list(state), 0, 0, p, nullptr);
    undo_pop_recording();
    Padstack* before = v->padstack;
    select(ref_make_via(dsn_via_list(state), v));
    // Numbers are 1-based here, so 0 lies below the range and 20000 is beyond the padstacks
    // present.
    for (int number : {0, 20000}) {
        cmd_macro_exec(state, 10076, number, 0, 0, 0, 0, nullptr);
        EXPECT_EQ(v->padstack, before) << number;
        EXPECT_EQ(count_selected(), 1) << number;  // no such padstack: the selection stays
    }
    // No new selection is needed, because the refused numbers left the via selected. A successful
    // change then clears it.
    cmd_macro_exec(state, 10076, pst_number(q) + 1, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(v->padstack, q);
    EXPECT_EQ(count_selected(), 0);
    undo_take_back(state);
    EXPECT_EQ(v->padstack, before);
}

TEST_F(EditChangeValues, PromptsByCommandModeAndState)
{
    struct Case {
        int command;
        std::uint8_t mode;
        const char* expected;
    } cases[] = {
        {315, 0x01, "[CHANGE Dcode: Single] Select item..Rt.Btn to Change..'W'=Group"},
        {313, 0x41, "[CHANGE Padstack: Multiple] Select item..Rt.Btn to Change..'W'=Group"},
        {315, 0x81, "[CHANGE Dcode: Window] Enter first corner..Rt.Btn to Change"},
    };
    for (const Case& k : cases) {
        // The mode must be set before cmd_start, which shows the prompt for it. In these cases
        // 0x01 gives Single, 0x41 Multiple and 0x81 Window.
        state->session->select_mode = k.mode;
        cmd_start(state, k.command);
        EXPECT_EQ(status(), k.expected) << k.command;
        cmd_event(state, 0, 0, kEventEnd);
    }
    state->session->select_mode = 0x81;
    cmd_start(state, 315);
    click(0, 0, kEventPoint);
    EXPECT_EQ(status(), "[CHANGE Dcode: Window] Enter second corner..Rt.Btn to Cancel");
    click(0, 0, kEventBack);  // abandons the window only
    // State 2 is the wait for a first corner, so the abandoned window leads back to the start of
    // picking and not out of the command.
    EXPECT_EQ(state->command->sub_state, 2);
    EXPECT_FALSE(state->command->done);
    click(0, 0, kEventBack);  // nothing selected: the command ends
    EXPECT_TRUE(state->command->done);
}

TEST_F(EditChangeValues, PickAndRightButtonPostTheChosenDcode)
{
    Item* l = line(10);
    Item* other = line(40);
    cmd_start(state, 315);
    click(50 * kMil, 10 * kMil, kEventPoint);
    ASSERT_EQ(count_selected(), 1);
    // single mode: the next pick replaces the selection
    click(50 * kMil, 40 * kMil, kEventPoint);
    ASSERT_EQ(count_selected(), 1);
    EXPECT_EQ(ref_item(static_cast<ItemRef*>(selection.first)), other);
    // Marks the log's end before the step, so posted(from) returns only what this right click
    // causes. The dialog script must also be queued before the click, which opens the dialog.
    const std::size_t from = plat::ui_log().size();
    plat::expect_dialog("DCODE_DLG", {plat::ui::type(2100, "30"), plat::ui::click(1998)});
    click(0, 0, kEventBack);
    // The posted text carries D-code 30, while the line below ends up with its table index. The
    // change is already applied when the click returns.
    EXPECT_EQ(posted(from), std::vector<std::string>{"edit_chgdcode@ 30"});
    EXPECT_EQ(other->aperture, kCvRound);
    EXPECT_EQ(l->aperture, kCvD12);
    EXPECT_FALSE(state->command->done);
    // cancelled: only the cancel command, which clears the selection
    click(50 * kMil, 10 * kMil, kEventPoint);
    const std::size_t from2 = plat::ui_log().size();
    plat::expect_dialog("DCODE_DLG", {plat::ui::key(plat::VK_ESCAPE)});
    click(0, 0, kEventBack);
    EXPECT_EQ(posted(from2).size(), 1u);
    EXPECT_EQ(l->aperture, kCvD12);
    EXPECT_EQ(count_selected(), 0);
}

TEST_F(EditChangeValues, DestinationDialogPreselectsTheLowestScope)
{
    state->current_editor = kEditorSymbol;
    Item* a = line(10);
    Item* b = line(40);
    a->scope = 3;
    b->scope = 2;
    PadNode* pad = pad_new_unjournalled(dsn_pad_list(state), 0, 0, top, kCvD12);
    pad_set_scope(pad, 4, 7);
    select(ref_make_item(dsn_item_list(state), a));
    select(ref_make_item(dsn_item_list(state), b));
    select(ref_make_pad(pad));
    // The scopes in the selection are 3, 2 and 4, with the pad counted among them, so the lowest
    // is 2.
    EXPECT_EQ(chg_destlayer_preselect(state), 2);
    std::string shown;
    const std::size_t from = plat::ui_log().size();
    plat::expect_dialog("CHGDESLYR_DLG", {plat::ui::call([&](plat::HWND dlg) {
                                              char text[64] = "";
                                              plat::GetDlgItemText(dlg, 1070, text, sizeof text);
                                              shown = text;
                                          }),
                                          plat::ui::select(1070, 0), plat::ui::click(1998)});
    chg_destlayer_dialog(state, chg_destlayer_preselect(state));
    // The text is read before the script selects another row, so it shows the preselected
    // destination 2. Row 0 then posts destination 1.
    EXPECT_EQ(shown, "All Electrical Layers");
    EXPECT_EQ(posted(from), std::vector<std::string>{"edit_chgdestlyr@ 1"});
    EXPECT_EQ(a->scope, 1);
    EXPECT_EQ(b->scope, 1);
    EXPECT_EQ(pad->scope, 1);
    // The change is replayed back and then forward, which checks that the record holds both the
    // old and the new destination. The pad's scope_type stays 7 throughout, since only its scope
    // changes.
    undo_replay_back(state);
    EXPECT_EQ(a->scope, 3);
    EXPECT_EQ(b->scope, 2);
    EXPECT_EQ(pad->scope, 4);  // the pad's destination comes back too
    EXPECT_EQ(pad->scope_type, 7);
    undo_replay_forward(state);
    EXPECT_EQ(pad->scope, 1);
    EXPECT_EQ(pad->scope_type, 7);
    state->current_editor = kEditorCam;
}

TEST_F(EditChangeValues, ProbeDefinitionChangeKnowsOnlyListedIdsAndUndoes)
{
    ListHead* defs = tf_rule_probe_defs(dsn_test_point_record(state));
    ASSERT_NE(defs, nullptr);
    // Two definitions are listed, id 1 with a 10 mil shaft and id 2 with 20 mil.
    for (int id : {1, 2}) {
        ProbeDef* d = tf_pindef_new();
        d->id = id;
        d->shaftdia = id * 10 * kMil;
        tf_pindef_append(defs, d);
    }
    ::Fixture* top_fixture = tf_top_fixture(state);
    ProbePin* pin = tf_pin_new();
    pin->id = 1;
    pin->side = 1;
    pin->pindef_id = 1;
    undo_push_recording(0);
    tf_pin_append(state, tf_fixture_probes(top_fixture), pin);
    undo_pop_recording();
    struct Case {
        // Id 9 is not listed, so the pin keeps definition 1. Id 2 is listed and is taken.
        int id, expected;
    } cases[] = {{9, 1}, {2, 2}};
    for (const Case& k : cases) {
        // A new reference is made for each pass, because the command empties the selection whether
        // or not it accepts the id.
        select(ref_new(39, pin, top_fixture, nullptr, nullptr));
        cmd_macro_exec(state, 10640, k.id, 0, 0, 0, 0, nullptr);
        EXPECT_EQ(pin->pindef_id, k.expected) << k.id;
        EXPECT_EQ(count_selected(), 0) << k.id;
    }
    undo_take_back(state);
    EXPECT_EQ(pin->pindef_id, 1);
    // The pins are removed before the definitions they name by id, and with recording off so that
    // the cleanup adds no undo step.
    undo_push_recording(0);
    tf_fixture_clear(state, top_fixture);
    undo_pop_recording();
    tf_pindefs_clear(defs);
}

}  // namespace
