// Renames and the object frame's other changes: reference designators kept
// unique, net renames that ask to merge (also when the cut name matches),
// refused net names, the name dialog's refusals; Update Part Pins with
// mirrored padstacks; the Cap editor's width, end cap and polarity changes
// through LINE_DLG and the Line Style dialog's posts; the Symbol editor's
// drill edits recorded, taken back and played again.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "checks/net_records.h"
#include "design/footprint.h"
#include "display/display.h"
#include "display/symbols/symbols.h"
#include "edit/change/chg_common.h"
#include "frame/dialogs.h"

#include "edit_change_fixture.h"

namespace {

using edit_add_test::kMil;

// Builds small parts, nets, lines and drills with undo recording off, then selects one and runs
// the change by macro command, by dialog or by a pick, and compares the object before, after and
// after undo. The tests add the object to the shared selection again before each change, since the
// commands empty it. Expected boxes and dialogs are queued before the call that opens them,
// because TearDown fails on an unexpected report. Helpers that switch recording off keep setup out
// of the undo history under test.
class EditChangeNames : public edit_change_test::Fixture {
protected:
    // Every part is created from this one footprint and its pin list, so both have to stay in
    // place until the components are deleted.
    FootprintDef footprint{};
    ListHead fp_pins{};

    void SetUp() override
    {
        edit_change_test::Fixture::SetUp();
        std::strcpy(footprint.name, "SO8");
        footprint.pins = &fp_pins;
    }
    // The order matters: the selection refers to components and the components refer to the
    // footprint, so each goes before what it points at. The base TearDown comes last because the
    // calls above still use the design.
    void TearDown() override
    {
        edit_sel_clear(state, 1);
        cmp_list_delete_all(state, dsn_component_list(state), 0);
        // Deleting the first pin moves the list head on, which is what ends the loop.
        while (fp_pins.first)
            pin_delete(nullptr, &fp_pins, static_cast<CompPin*>(fp_pins.first));
        edit_change_test::Fixture::TearDown();
    }
    // Makes a part with pin "1" at the origin, carrying the given padstack, and pin "2" 100 mils
    // to the right with no padstack. The two kinds of pin are what the Update Part Pins test tells
    // apart.
    Component* part(const char* refdes, int mirror = 0, Padstack* padstack = nullptr)
    {
        ListHead pins{};
        pin_create(state, &pins, padstack, 0, 0, 2, -1, 0, "1");
        pin_create(state, &pins, nullptr, 100 * kMil, 0, 1, 3, 0, "2");
        undo_push_recording(0);
        Component* c = cmp_create(state, dsn_component_list(state), &footprint, 0, 0, 0.0, mirror, &pins, nullptr);
        undo_pop_recording();
        // The local pins served as a template; the component is read through its own list from
        // here on, so these are deleted before the list head goes out of scope.
        while (pins.first)
            pin_delete(nullptr, &pins, static_cast<CompPin*>(pins.first));
        cmp_set_refdes(c, refdes);
        return c;
    }
    // Gives null for an unknown name. Callers use the result directly, so they may ask for "1" and
    // "2" alone.
    CompPin* pin(Component* c, const char* name)
    {
        for (auto* p = static_cast<CompPin*>(cmp_pins(c)->first); p; p = p->next)
            if (std::strcmp(p->name, name) == 0)
                return p;
        return nullptr;
    }
    // An existing net of that name is returned instead of a second one, and making it leaves no
    // undo step.
    NetRec* net(const char* name)
    {
        undo_push_recording(0);
        NetRec* n = net_find_or_create(state, name);
        undo_pop_recording();
        return n;
    }
};

TEST_F(EditChangeNames, ReferenceDesignatorsStayUnique)
{
    Component* u1 = part("U1");
    part("U2");
    // The rows build on each other: "u2" clashes with U2 regardless of case and leaves "U1", "u1"
    // is the part's own name and is accepted, and the empty text then clears it.
    struct Case {
        const char* text;
        bool box;
        const char* after;
    } cases[] = {{"u2", true, "U1"}, {"u1", false, "u1"}, {"", false, ""}};
    for (const Case& k : cases) {
        edit_sel_add(state, ref_make_component(u1));
        if (k.box)
            plat::expect_box("\"u2\"  Already Exists. NO Change.", plat::IDOK);
        cmd_macro_exec(state, 10073, 0, 0, 0, 0, 0, k.text);
        EXPECT_STREQ(cmp_refdes(u1), k.after) << k.text;
        // The command empties the selection whether it renamed or refused, hence the edit_sel_add
        // at the top of each round.
        EXPECT_EQ(selection.first, nullptr) << k.text;
    }
    // in playback the refusal is silent
    state->command->macro_running = 1;
    // No box is queued here, so one that did appear would be reported in TearDown. The designator
    // is still empty from the last row and has to stay so.
    edit_sel_add(state, ref_make_component(u1));
    cmd_macro_exec(state, 10073, 0, 0, 0, 0, 0, "U2");
    state->command->macro_running = 0;
    EXPECT_STREQ(cmp_refdes(u1), "");
}

// Renames undo as one step: the component's own string with its text items.
TEST_F(EditChangeNames, ComponentRenamesUndoAndRedo)
{
    Component* u1 = part("U1");
    cmp_set_device_name(u1, "7400");
    // The history starts after the part has its first names, leaving the two renames as the steps
    // to replay.
    undo_init(state);
    edit_sel_add(state, ref_make_component(u1));
    cmd_macro_exec(state, 10073, 0, 0, 0, 0, 0, "U9");
    edit_sel_add(state, ref_make_component(u1));
    cmd_macro_exec(state, 10074, 0, 0, 0, 0, 0, "74HC00");
    EXPECT_STREQ(cmp_refdes(u1), "U9");
    EXPECT_STREQ(cmp_device_name(u1), "74HC00");
    // Steps come back newest first: the first call restores the device name and must leave "U9"
    // alone, the second restores "U1".
    undo_replay_back(state);
    EXPECT_STREQ(cmp_device_name(u1), "7400");
    EXPECT_STREQ(cmp_refdes(u1), "U9");
    undo_replay_back(state);
    EXPECT_STREQ(cmp_refdes(u1), "U1");
    undo_replay_forward(state);
    undo_replay_forward(state);
    EXPECT_STREQ(cmp_refdes(u1), "U9");
    EXPECT_STREQ(cmp_device_name(u1), "74HC00");
}

TEST_F(EditChangeNames, NetRenamesMergeRefuseOrApply)
{
    // Names are cut to 15 characters before they are compared. "ABCDEFGHIJKLMNOPQ" has 17 and
    // becomes "ABCDEFGHIJKLMNO", the third net's name, so the merge question appears;
    // "P123456789012345678" becomes "P12345678901234", which is free and is applied without a
    // question.
    struct Case {
        const char* name;
        const char* text;
        int answer;        // to the merge question, 0 when none is asked
        const char* kept;  // the selected net's name afterwards, null when merged away
        bool undo_step;
    } cases[] = {
        {"other net in other case, No", "gnd", plat::IDNO, "VCC", false},
        {"matches in 15 characters", "ABCDEFGHIJKLMNOPQ", plat::IDNO, "VCC", false},
        {"own name in other case", "vcc", 0, "VCC", false},
        {"blank inside", "V CC", 0, "VCC", false},
        {"empty", "", 0, "VCC", false},
        {"plain rename", "POWER", 0, "POWER", true},
        {"cut to 15", "P123456789012345678", 0, "P12345678901234", true},
        {"merge", "GND", plat::IDYES, nullptr, true},
    };
    for (const Case& k : cases) {
        NetRec* vcc = net("VCC");
        NetRec* gnd = net("GND");
        net("ABCDEFGHIJKLMNO");
        // Creating the nets must not count as history, or undo_can_undo below would say nothing
        // about the rename.
        undo_init(state);
        edit_sel_add(state, ref_make_net(vcc));
        if (k.answer)
            plat::expect_box("Change Net Name", k.answer);
        cmd_macro_exec(state, 10075, 0, 0, 0, 0, 0, k.text);
        // After a merge the vcc pointer is not read again; the net is looked up by name instead.
        if (k.kept)
            EXPECT_STREQ(vcc->name, k.kept) << k.name;
        else
            EXPECT_EQ(net_find(state, "VCC"), nullptr) << k.name;
        EXPECT_EQ(net_find(state, "GND"), gnd) << k.name;
        EXPECT_EQ(undo_can_undo(state) != 0, k.undo_step) << k.name;
        if (k.kept && k.undo_step) {
            undo_take_back(state);
            EXPECT_STREQ(vcc->name, "VCC") << k.name;
        }
        undo_push_recording(0);
        // Each row starts from fresh nets, because a rename or a merge would otherwise carry over
        // into the next one.
        net_remove_all(state, net_list(state), 0);
        undo_pop_recording();
    }
}

// A net renamed to a namesake and merged into it, as one step: undo gives
// the renamed net back in its place with its own pins and pads, redo merges
// them again; the pin's reference made in the step before comes out of its
// own net's list when that step is undone next.
TEST_F(EditChangeNames, MergeIntoANamesakeUndoesAndRedoesWithTheMembers)
{
    Component* u1 = part("U1");
    CompPin* p1 = pin(u1, "1");
    CompPin* p2 = pin(u1, "2");
    NetRec* vcc = net("VCC");
    NetRec* gnd = net("GND");
    undo_push_recording(0);
    // Each net starts with one pad, and GND also has pin 2. Those are the members that must find
    // their way back when the merge is undone.
    PadNode* vcc_pad = pad_create(state, net_pads(vcc), 0, 0, top, 0, vcc, 1);
    PadNode* gnd_pad = pad_create(state, net_pads(gnd), 100 * kMil, 0, top, 0, gnd, 1);
    pin_set_net(p2, gnd);
    ref_list_add_node(state, net_pin_refs(gnd), u1, p2);
    undo_pop_recording();
    undo_init(state);
    // Pin 1 joins VCC in a recorded step of its own. The merge becomes the step after it, so undo
    // has to pass through the merge first.
    undo_begin_step(state);
    pin_set_net(p1, vcc);
    ref_list_add_node(state, net_pin_refs(vcc), u1, p1);
    edit_sel_add(state, ref_make_net(vcc));
    plat::expect_box("Change Net Name", plat::IDYES);
    cmd_macro_exec(state, 10075, 0, 0, 0, 0, 0, "GND");
    // Writes a net's members as text, for example "pad pad 2 1 2/2": two pads, pins 2 and 1, then
    // the pad and pin reference counts held by the lists. A member whose own net pointer names
    // another net is marked "stray", so a list that was moved without its back pointers shows up.
    auto members = [](NetRec* n) {
        std::string out;
        for (auto* p = static_cast<PadNode*>(net_pads(n)->first); p; p = p->next)
            out += std::string(pad_net(p) == n ? "pad " : "stray pad ");
        for (void* r = net_pin_ref_first(n); r; r = net_pin_ref_next(r))
            out += std::string(pin_net(net_pin_ref_pin(r)) == n ? "" : "stray ") + net_pin_ref_pin(r)->name + " ";
        return out + std::to_string(net_pads(n)->count) + "/" + std::to_string(net_pin_refs(n)->count);
    };
    EXPECT_EQ(net_first(state), gnd);
    // The members of the merged net follow GND's own, hence pin 2 before pin 1.
    EXPECT_EQ(members(gnd), "pad pad 2 1 2/2");
    // The second round shows that a redo leaves the history fit to be undone again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        undo_replay_back(state);
        // The same record has to return, not a copy, and at the head of the net list where it
        // stood before the merge.
        EXPECT_EQ(net_first(state), vcc);
        EXPECT_EQ(net_find(state, "VCC"), vcc);
        EXPECT_EQ(members(vcc), "pad 1 1/1");
        EXPECT_EQ(members(gnd), "pad 2 1/1");
        // The pads are compared by address too: each net gets back its own pad, not merely the
        // right number of them.
        EXPECT_EQ(net_pads(vcc)->first, vcc_pad);
        EXPECT_EQ(net_pads(gnd)->first, gnd_pad);
        undo_replay_forward(state);
        EXPECT_EQ(net_find(state, "VCC"), nullptr);
        EXPECT_EQ(members(gnd), "pad pad 2 1 2/2");
    }
    // The first call undoes the merge, the second the step that put pin 1 into VCC. VCC then has
    // its pad but no pin references, "pad 1/0", and pin 1 has no net.
    undo_replay_back(state);
    undo_replay_back(state);
    EXPECT_EQ(members(vcc), "pad 1/0");
    EXPECT_EQ(members(gnd), "pad 2 1/1");
    EXPECT_EQ(pin_net(p1), nullptr);
    undo_push_recording(0);
    net_remove_all(state, net_list(state), 1);
    undo_pop_recording();
}

TEST_F(EditChangeNames, NameDialogRefusesBlanksAndPostsTheName)
{
    Component* u1 = part("U1");
    edit_sel_add(state, ref_make_component(u1));
    std::string current;
    // The log length is taken beforehand so that posted() returns what this dialog posts and
    // nothing earlier.
    const std::size_t from = plat::ui_log().size();
    // The actions run in order within one dialog. The first OK is refused because of the blank and
    // leaves the dialog open, so the second name can be typed and accepted.
    plat::expect_dialog("CHGNAME_DLG", {plat::ui::call([&](plat::HWND dlg) {
                                            char text[40] = "";
                                            plat::GetDlgItemText(dlg, 1002, text, sizeof text);
                                            current = text;
                                        }),
                                        plat::ui::type(1004, "U 3"), plat::ui::click(1998),
                                        plat::ui::type(1004, "U3"), plat::ui::click(1998)});
    plat::expect_box("Spaces are Illegal", plat::IDOK);
    EXPECT_EQ(chg_name_dialog(state, 0), 1);
    EXPECT_EQ(current, "U1");
    // OK was pressed twice, yet a single command is posted: the refused name never reaches the
    // macro.
    EXPECT_EQ(posted(from), std::vector<std::string>{"edit_refdes@ U3"});
    EXPECT_STREQ(cmp_refdes(u1), "U3");
    // a net name may not be empty; a component is not a net
    edit_sel_add(state, ref_make_component(u1));
    // Argument 2 asks for a net name. With a component selected no dialog is queued, and the call
    // gives a box and returns 0.
    plat::expect_box("The selection holds nothing that can be renamed.", plat::IDOK);
    EXPECT_EQ(chg_name_dialog(state, 2), 0);
    edit_sel_clear(state, 1);
    edit_sel_add(state, ref_make_net(net("VCC")));
    // The empty name is refused and the dialog stays open, so the cancel click is needed to end
    // it; the call then returns 0.
    plat::expect_dialog("CHGNAME_DLG", {plat::ui::type(1004, ""), plat::ui::click(1998), plat::ui::click(1999)});
    plat::expect_box("Blank Net Names are Illegal", plat::IDOK);
    EXPECT_EQ(chg_name_dialog(state, 2), 0);
}

TEST_F(EditChangeNames, PartPinsFromABottomPartMirrorForTopInstances)
{
    LayerRec* bottom = lyr_find(state->current_list, 1);
    ASSERT_NE(bottom, nullptr);
    lyr_put_type(bottom, 3);
    // Top and bottom are made each other's partner for the mirroring, and the former partners are
    // kept to be put back at the end.
    LayerRec* partners[2] = {top->partner, bottom->partner};
    top->partner = bottom;
    bottom->partner = top;
    ASSERT_EQ(apt_table_set_from_params(state->apertures, 20, 1, 20 * kMil, 0, 0.0, nullptr, nullptr), 20);
    ASSERT_EQ(apt_table_set_from_params(state->apertures, 21, 1, 30 * kMil, 0, 0.0, nullptr, nullptr), 21);
    Padstack* old_stack = pst_list_append_new(state->padstack_tables[0]);
    Padstack* new_stack = pst_list_append_new(state->padstack_tables[0]);
    pst_set_layer_dcode(old_stack, top, 20);
    pst_set_layer_dcode(new_stack, top, 21);
    // The footprint gets a pin "1" but no pin "2". It plays no part in the first update and is the
    // source of the second.
    pin_create(state, &fp_pins, old_stack, 0, 0, 2, -1, 0, "1");
    // The source is a bottom part whose pin 1 uses D-code index 21 on the top layer, while both
    // targets start with index 20. A changed padstack can thus be told by its number.
    Component* source = part("U1", 1, new_stack);
    Component* top_part = part("U2", 0, old_stack);
    Component* bottom_part = part("U3", 1, old_stack);
    // Pin 2 has no padstack and is described by this value instead, so it tests the other kind of
    // pin.
    pin(source, "2")->smt_dcode = 7;
    // a target pin of the other kind keeps what it has
    pin_set_padstack(pin(bottom_part, "2"), old_stack);

    edit_sel_add(state, ref_make_component(source));
    cmd_macro_exec(state, 10998, 0, 0, 0, 0, 0, nullptr);
    Padstack* mirrored = pin(top_part, "1")->padstack;
    ASSERT_NE(mirrored, nullptr);
    // The top part lies on the other side from the source and gets a swapped padstack: 21 moves
    // from the top layer to the bottom one, and the top layer has none (-1).
    EXPECT_EQ(pst_dcode_of_layer(mirrored, bottom), 21);
    EXPECT_EQ(pst_dcode_of_layer(mirrored, top), -1);
    // This part is mirrored like the source, so it takes the very same padstack without a swap.
    EXPECT_EQ(pin(bottom_part, "1")->padstack, new_stack);
    EXPECT_EQ(pin(top_part, "2")->smt_dcode, 7);
    EXPECT_EQ(pin(bottom_part, "2")->padstack, old_stack);
    EXPECT_EQ(pin(source, "1")->padstack, new_stack);
    // One undo has to restore both parts, although they were given different padstacks.
    undo_take_back(state);
    EXPECT_EQ(pin(top_part, "1")->padstack, old_stack);
    EXPECT_EQ(pin(bottom_part, "1")->padstack, old_stack);

    // from the footprint: it counts as top, so bottom parts get it mirrored
    edit_sel_add(state, ref_make_component(top_part));
    // With 1 as the first argument the pins come from the footprint instead of the selected part.
    cmd_macro_exec(state, 10998, 1, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(pin(top_part, "1")->padstack, old_stack);
    EXPECT_EQ(pst_dcode_of_layer(pin(bottom_part, "1")->padstack, bottom), 20);
    // In this mode the part that was the source before is a target as well: its 21 gives way to
    // the footprint's 20, mirrored to the bottom.
    EXPECT_EQ(pst_dcode_of_layer(pin(source, "1")->padstack, bottom), 20);
    // The layers' former partners are put back before the fixture takes the design down.
    top->partner = partners[0];
    bottom->partner = partners[1];
}

TEST_F(EditChangeNames, CapLineChangesThroughLineDialog)
{
    state->current_editor = kEditorCap;
    state->attr->width = 4 * kMil;
    state->attr->flags = 0x80;
    Item* items[2];
    for (int i = 0; i < 2; ++i) {
        ListHead* v = vtx_list_new();
        vtx_append(v, 0, i * 50 * kMil, 0);
        vtx_append(v, 100 * kMil, i * 50 * kMil, 0);
        // The lines are 1 and 2 mils wide, so a change that should leave widths alone can be
        // checked for each line separately.
        DrawAttr attr{top, -1, 0x80, (i + 1) * kMil};
        undo_push_recording(0);
        items[i] = itm_add_line(state, dsn_item_list(state), v, &attr, nullptr, 1);
        undo_pop_recording();
    }
    // A width of -1 stands for "each line keeps its own". The flags start at 0x80: removing the
    // cap clears that bit to 0x00, and negative polarity adds 0x02 to give 0x82.
    struct Case {
        const char* name;
        int mode;
        std::vector<plat::UiAction> actions;
        std::int32_t width;
        int flags;
    } cases[] = {
        {"width typed", 1, {plat::ui::type(2500, "6"), plat::ui::click(1998)}, 6 * kMil, 0x80},
        {"width emptied: the current one", 1, {plat::ui::type(2500, ""), plat::ui::click(1998)}, 4 * kMil, 0x80},
        {"no cap", 2, {plat::ui::click(2502), plat::ui::click(1998)}, -1, 0x00},
        {"negative", 3, {plat::ui::click(2501), plat::ui::click(1998)}, -1, 0x82},
    };
    for (const Case& k : cases) {
        // The dialog can leave its choices in the drawing attributes, so they are reset for each
        // row. The emptied width field relies on this to yield 4 mils.
        state->attr->width = 4 * kMil;
        state->attr->flags = 0x80;
        std::int32_t before[2] = {items[0]->width, items[1]->width};
        for (Item* i : items)
            edit_sel_add(state, ref_make_item(dsn_item_list(state), i));
        plat::expect_dialog("LINE_DLG", k.actions);
        // The dialog only gathers the choice; the lines change when the macro command runs with
        // the same mode.
        ASSERT_EQ(chg_line_dialog(state, k.mode), 1) << k.name;
        cmd_macro_exec(state, 10282, k.mode, 0, 0, 0, 0, nullptr);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(items[i]->width, k.width < 0 ? before[i] : k.width) << k.name;
            EXPECT_EQ(items[i]->flags, k.flags) << k.name;
        }
        // The undo is checked and also prepares the next row, which needs the 1 and 2 mil widths
        // and flags of 0x80 again.
        undo_take_back(state);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(items[i]->width, before[i]) << k.name;
            EXPECT_EQ(items[i]->flags, 0x80) << k.name;
        }
    }
    EXPECT_EQ(state->attr->flags & 0x02, 0x02);  // Polarity leaves the drawing negative

    // Line Style: setwidth@ always, the others only on a change
    state->attr->flags = 0x80;
    std::size_t from = plat::ui_log().size();
    plat::expect_dialog("LINE_DLG", {plat::ui::click(1998)});
    line_style_dialog(state);
    std::vector<std::string> got = posted(from);
    ASSERT_EQ(got.size(), 1u);
    // A search limited to position 0 tests that the text starts with the command name; the width
    // after it is left open.
    EXPECT_EQ(got[0].rfind("setwidth@ ", 0), 0u) << got[0];
    from = plat::ui_log().size();
    plat::expect_dialog("LINE_DLG", {plat::ui::click(2501), plat::ui::click(2502), plat::ui::click(1998)});
    line_style_dialog(state);
    got = posted(from);
    // The width post still comes first, followed by polarity and end cap.
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[1], "setpolarity@ 2");
    EXPECT_EQ(got[2], "setendcap@ 0");
    state->current_editor = kEditorCam;
}

TEST_F(EditChangeNames, DrillEditRecordLoadsAndReplays)
{
    // The drill list is local to the test, so its hits are removed at the end before the list head
    // goes out of scope.
    ListHead hits{};
    const DrillSpec spec{3, 20 * kMil, 0, 0, 0, 0};
    undo_push_recording(0);
    SymDrillHit* hit = sym_hit_add(state, &hits, 0, 0, &spec, 2);
    undo_pop_recording();
    ASSERT_NE(hit, nullptr);
    // The drill settings are shared by the whole design and are overwritten by the load, so a copy
    // is kept to restore.
    const SymDrillSettings saved = *state->sym_drill;
    // the pick loads the record; the dialog's (or the macro's) setters change it
    edit_sel_add(state, ref_make_drill_hit(&hits, hit));
    ASSERT_EQ(drill_edit_load(state), 1);
    EXPECT_EQ(state->sym_drill->general.size, 20 * kMil);
    EXPECT_EQ(state->sym_drill->drill_type, 2);
    state->command->macro_running = 1;
    // The setters write to the settings record, not to the drill. The hit changes when the apply
    // command 11093 copies the record into it.
    cmd_macro_exec(state, 11069, 0, 0, 0, 0, 0, nullptr);  // unplated
    state->sym_drill->general.size = 35 * kMil;
    cmd_macro_exec(state, 11093, 0, 0, 0, 0, 0, nullptr);  // SymDrillEditDo@
    state->command->macro_running = 0;
    EXPECT_EQ(hit->spec.size, 35 * kMil);
    EXPECT_EQ(hit->plated, 3);
    EXPECT_EQ(selection.first, nullptr);
    undo_take_back(state);
    EXPECT_EQ(hit->spec.size, 20 * kMil);
    EXPECT_EQ(hit->plated, 2);
    // a sequence's record: its two specs, plating and hit count
    SymDrillSeq seq{};
    // The two specs differ in kind and tool, so a conversion that mixed up first and last would
    // show.
    seq.first_spec = spec;
    seq.last_spec = DrillSpec{4, 0, 7, 0, 0, 0};
    seq.plated = 3;
    seq.hits = 5;
    SymDrillSettings record{};
    ASSERT_EQ(drill_seq_to_record(&seq, &record), 1);
    SymDrillSeq back{};
    ASSERT_EQ(drill_record_to_seq(&record, &back), 1);
    EXPECT_EQ(back.last_spec.tool, 7);
    EXPECT_EQ(back.first_spec.size, 20 * kMil);
    EXPECT_EQ(back.plated, 3);
    EXPECT_EQ(back.hits, 5);
    *state->sym_drill = saved;
    // The remaining hit is removed without recording, so no undo step refers to the local list.
    undo_push_recording(0);
    sym_hit_remove_all(state, &hits);
    undo_pop_recording();
}

// The Symbol editor's drill edits recorded as a person makes them (command,
// pick, the drill dialog's setters, the apply command), taken back, then the
// recorded file played: the pick loads the record from the restored drill and
// the replayed setters give it the recorded values again.
TEST_F(EditChangeNames, RecordedDrillEditsReplayAfterTheyAreTakenBack)
{
    // the Symbol editor entered as the program enters it, in a window of
    // some size (the recording starts by switching to it again, which lays
    // out the drawing area and needs the symbol library's folder)
    panel_lib_path_set(dir.path().c_str());
    // The real client size is kept because the recording needs a window with an area to lay out.
    const std::int32_t client[2] = {state->session->client_w, state->session->client_h};
    state->session->client_w = 800;
    state->session->client_h = 600;
    ASSERT_EQ(ed_switch_symbol(state), 1);
    ASSERT_EQ(state->current_editor, kEditorSymbol);
    state->settings->snap_distance[kEditorSymbol] = 5000;
    const SymDrillSettings saved = *state->sym_drill;
    ListHead* hits = sym_doc_drill_hits(state);
    ListHead* seqs = sym_doc_drill_seqs(state);
    ASSERT_TRUE(hits && seqs);
    // the second smallest tool; the kept word is not set by the dialog
    const DrillSpec smallest{1, 0, 0, 1, 0, 7};
    // Both drills start from this spec, whose last word is 7. The expected texts below still end
    // in 7, which shows that the dialog leaves that word untouched.
    undo_push_recording(0);
    SymDrillHit* hit = sym_hit_add(state, hits, 100 * kMil, 0, &smallest, 2);
    SymDrillSeq* seq =
        sym_drill_seq_add(state, seqs, 0, 300 * kMil, 200 * kMil, 300 * kMil, &smallest, &smallest, 2, 5);
    undo_pop_recording();
    ASSERT_TRUE(hit && seq);
    // what a drill edit changes, as one text
    auto spec_text = [](const DrillSpec& d) {
        return std::to_string(d.kind) + "/" + std::to_string(d.size) + "/" + std::to_string(d.tool) + "/" +
               std::to_string(d.rank) + "/" + std::to_string(d.threshold) + "/" + std::to_string(d.extra);
    };
    // The lambdas capture by reference and read the drill anew at each call, so the same function
    // gives the text before, after, undone and replayed.
    auto hit_text = [&] { return spec_text(hit->spec) + " p" + std::to_string(hit->plated); };
    auto seq_text = [&] {
        return spec_text(seq->first_spec) + " " + spec_text(seq->last_spec) + " p" + std::to_string(seq->plated) +
               " h" + std::to_string(seq->hits);
    };
    // Each row picks its drill where it lies: the hit at (100,0), the sequence halfway along its
    // run from (0,300) to (200,300). Sizes are in stored units of 12700 to the mil, so 35 mils
    // reads 444500 and 30 mils 381000. Editing the sequence also takes its hit count from 5 to 0.
    struct Row {
        const char* name;
        int command;
        std::int32_t x, y;  // the pick
        const char* dialog;
        std::vector<plat::UiAction> actions;
        std::function<std::string()> text;
        const char* edited;  // the text after the edit
    } rows[] = {
        {"single drill: 35 mil, unplated", 384, 100 * kMil, 0, "SYM_DRILL_SIZE_DLG",
         {plat::ui::click(1003), plat::ui::type(1013, "35"), plat::ui::click(1061), plat::ui::click(1998)}, hit_text,
         "3/444500/0/1/0/7 p3"},
        {"sequence: 30 mil to the second largest", 383, 100 * kMil, 300 * kMil, "DRILL_SEQ_SIZE_DLG",
         {plat::ui::click(1023), plat::ui::type(1033, "30"), plat::ui::click(1041), plat::ui::select(1051, 1),
          plat::ui::click(1998)},
         seq_text, "3/381000/0/1/0/7 2/0/0/1/715000000/7 p2 h0"},
    };
    for (const Row& r : rows) {
        const std::string before = r.text();
        const std::string script = dir.file("drill.mac");
        ASSERT_EQ(mac_record_start(state, script.c_str()), 1) << r.name;
        cmd_start(state, r.command);
        plat::expect_dialog(r.dialog, r.actions);
        click(r.x, r.y, kEventPoint);
        // The command is ended while recording still runs, so that its end is recorded too.
        cmd_event(state, 0, 0, kEventEnd);
        ASSERT_EQ(mac_record_stop(state), 1) << r.name;
        const std::string edited = r.text();
        EXPECT_EQ(edited, r.edited) << r.name;
        // The drill must be back at its old values before playback; otherwise the final comparison
        // would hold even if the replay did nothing.
        undo_take_back(state);
        EXPECT_EQ(r.text(), before) << r.name;
        const std::string recorded = frame_test::read_file(script);
        EXPECT_NE(recorded.find(r.command == 384 ? "SymDrillEditDo@" : "DrillSeqEditDo@"), std::string::npos)
            << recorded;
        // playback starts from another record: the pick must load the drill's own
        symdrill_reset(state->sym_drill);
        // No dialog is queued for the playback: the recorded setters take its place.
        mac_run_file(state, script.c_str(), 0, 0, 0, 0);
        EXPECT_EQ(r.text(), edited) << r.name << "\n" << recorded;
        EXPECT_EQ(selection.first, nullptr) << r.name;
    }
    *state->sym_drill = saved;
    // Hits and sequences are deleted while the Symbol editor's document is still current, before
    // the switch back to CAM.
    undo_push_recording(0);
    sym_hit_remove_all(state, hits);
    sym_drill_seq_delete_all(state, seqs);
    undo_pop_recording();
    panel_lib_path_set("");
    ed_switch_cam(state);
    // The layout is computed from the client size, so the old size goes back before view_relayout.
    state->session->client_w = client[0];
    state->session->client_h = client[1];
    view_relayout(state);
}

TEST_F(EditChangeNames, ObjectFramePicksAComponentAndOpensTheNameDialog)
{
    state->settings->snap_distance[kEditorCam] = 5000;
    Component* u1 = part("U1");
    cmd_start(state, 310);
    const std::size_t from = plat::ui_log().size();
    plat::expect_dialog("CHGNAME_DLG", {plat::ui::type(1004, "U7"), plat::ui::click(1998)});
    // The click falls midway between the part's pins at 0 and 100 mils.
    click(50 * kMil, 0, kEventPoint);
    EXPECT_EQ(posted(from), std::vector<std::string>{"edit_refdes@ U7"});
    EXPECT_STREQ(cmp_refdes(u1), "U7");
    // The command stays active after a rename, ready for the next pick, which the cancelled dialog
    // below uses.
    EXPECT_FALSE(state->command->done);
    // cancelled: the selection is cleared and nothing posted
    plat::expect_dialog("CHGNAME_DLG", {plat::ui::click(1999)});
    click(50 * kMil, 0, kEventPoint);
    EXPECT_EQ(selection.first, nullptr);
    click(0, 0, kEventBack);
    EXPECT_TRUE(state->command->done);
}

}  // namespace
