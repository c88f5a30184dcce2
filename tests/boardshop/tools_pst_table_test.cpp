// Tables > Padstacks driven headless: what the list and the layer rows show,
// the edits made on the working table, the macro commands OK posts (and
// nothing on Cancel), and a recorded session replayed onto the old table.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "aperture/aperture.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "macro/macro.h"
#include "model/model.h"
#include "model/records.h"
#include "tools/tools.h"

#include "design_fixture.h"
#include "frame_test_util.h"

namespace {

using plat::ui::call;
using plat::ui::click;
using plat::ui::key;
using plat::ui::scroll;
using plat::ui::select;
using plat::ui::type;

// Factor from mils to stored sizes: the 40 mil aperture below is 40 * 12700 = 508000.
constexpr std::int32_t kPstMil = 12700;
constexpr int kPstCommand = 701;
constexpr int kPstList = 4016, kPstName = 4017, kPstDelete = 4018, kPstAdd = 4020, kPstUnused = 4021;
// The control after kPstLayerSet, 4024, is the layer set's label; the layer set test reaches it as
// kPstLayerSet + 1.
constexpr int kPstId = 4022, kPstLayerSet = 4023, kPstAttr = 4025, kPstScroll = 2002;
// First ids of three runs of ten controls, one per layer row: row i uses 2601 + i, 2630 + i and
// 4000 + i.
constexpr int kPstLayerName = 2601, kPstButton = 2630, kPstAperture = 4000;
constexpr int kPstOk = 1998, kPstCancel = 1999;
// These ids belong to the D-code chooser. Its OK has the same number, 1998, as the padstack
// dialog's OK, but the two are clicked in different dialogs.
constexpr int kPstChooserEdit = 2100, kPstChooserList = 1997, kPstChooserOk = 1998;
// With twelve layers a page down can move the rows by two at most, so row 0 then shows layer 2 and
// row 9 shows layer 11.
constexpr int kPstLayers = 12;  // more than the ten rows
constexpr int kPstNcLayer = 11;

// Reads the list box line by line, in the order shown. LB_GETTEXT is given no buffer size, so the
// 80 characters must hold the longest line.
std::vector<std::string> pst_list_lines(plat::HWND dlg)
{
    std::vector<std::string> out;
    const int count = int(plat::SendDlgItemMessage(dlg, kPstList, plat::LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char text[80] = "";
        plat::SendDlgItemMessage(dlg, kPstList, plat::LB_GETTEXT, plat::WPARAM(i), reinterpret_cast<plat::LPARAM>(text));
        out.push_back(text);
    }
    return out;
}

// The macro commands logged from entry `from` on.
std::vector<std::string> pst_posted(std::size_t from = 0)
{
    // The log keeps growing through a test. A test with several dialog runs notes the log size
    // before a run and passes it as from, so commands of earlier runs are left out.
    std::vector<std::string> out;
    const std::vector<plat::UiLogEntry>& log = plat::ui_log();
    for (std::size_t i = from; i < log.size(); ++i)
        if (log[i].kind == "macro")
            out.push_back(log[i].text);
    return out;
}

// The D-code chooser answering with a typed D-code.
void pst_choose(const char* dcode)
{
    // Must be queued before the run that opens the chooser, since the answer has to be waiting
    // when the dialog comes up.
    plat::expect_dialog("DCODE_DLG", {type(kPstChooserEdit, dcode), click(kPstChooserOk)});
}

// One padstack as text: name, per-layer D-code indices, drills, attributes.
std::string pst_text(AppState* s, Padstack* p, bool with_name = true)
{
    // Flattens what the tests compare into one string, so that two padstacks can be checked with a
    // single EXPECT_EQ. Layers appear in list order, and one whose aperture was removed reads -1.
    // Leaving out the name serves the macro replay, which cannot restore names.
    std::string t = std::string(with_name ? p->name : "") + "|";
    for (LayerRec* l = lyr_first(s->current_list); l; l = lyr_next(l))
        t += std::to_string(pst_dcode_of_layer(p, l)) + ",";
    t += "|" + std::to_string(p->drill_tool) + "," + std::to_string(p->drill_tool_alt) + "|";
    for (AttrRec* a = att_first(p->attributes); a; a = att_next(a))
        t += std::string(att_category(a)) + "." + att_key(a) + "=" + att_value(a) + ";";
    return t;
}

// Works on table 0 of padstack_tables, the design's own; the dialog edits a copy in table 1 and
// changes the design through the commands posted on OK. The five padstacks of build_table cover
// the mixes of used, unused, named and undefined that the list treats differently.
class ToolsPstTable : public design_test::StartedDesign {
protected:
    // Aperture table indices of D10 and D11, not the D-codes themselves. Padstack layers and
    // edit_padstack@ hold the index, while the chooser is given the D-code.
    int d10 = -1, d11 = -1;
    // Pointers to the first five records of table 0, fetched once. build_table refills these same
    // records, so the pointers and the vias' references stay good across rebuilds.
    Padstack* design[5] = {};
    // The two vias are what make padstacks 0 and 4 count as in use.
    Via* via0 = nullptr;
    Via* via4 = nullptr;

    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        state->current_editor = kEditorCam;
        state->settings->unit_system = 0;
        for (int i = 0; i < kPstLayers; ++i)
            lyr_put_type(lyr_find(state->current_list, i), i == kPstNcLayer ? 21 : 0);
        d10 = apt_index_of_dcode(10);
        d11 = apt_index_of_dcode(11);
        ASSERT_EQ(apt_table_define(state->apertures, d10, 1, 40 * kPstMil, 40 * kPstMil, 0.0, 0, nullptr, nullptr), 1);
        ASSERT_EQ(apt_table_define(state->apertures, d11, 1, 60 * kPstMil, 60 * kPstMil, 0.0, 0, nullptr, nullptr), 1);
        // Must come before build_table, which fills the records through these pointers.
        for (int i = 0; i < 5; ++i)
            design[i] = pst_nth(state->padstack_tables[0], i);
        build_table();
        via0 = via_create(state, dsn_via_list(state), 0, 0, design[0], nullptr);
        // Padstack 4 gets no layers in build_table, so this via makes it the one that is undefined
        // and yet in use.
        via4 = via_create(state, dsn_via_list(state), 100, 0, design[4], nullptr);
        // Without a current padstack the dialog chooses for itself which one to open on; tests
        // that need a certain one set it.
        state->session->current_padstack = nullptr;
    }
    void TearDown() override
    {
        // The vias go first because they point at records of the table reset next.
        via_list_delete_all(state, dsn_via_list(state));
        pst_reset_all(state->padstack_tables[0]);
        design_test::StartedDesign::TearDown();
    }
    // 0 "VIA" in use on layers 1 and 2; 1 unnamed and unused; 2 named but
    // undefined and unused; 3 "OLD" unused; 4 undefined but in use
    void build_table()
    {
        // Starts from a clean table so that tests can call this again between cases and get the
        // same five padstacks each time.
        pst_reset_all(state->padstack_tables[0]);
        layer_dcode(design[0], 0, d10);
        layer_dcode(design[0], 1, d10);
        pst_set_name(design[0], "VIA");
        design[0]->drill_tool = 3;
        att_add(design[0]->attributes, "Fab", "Finish", "ENIG");
        layer_dcode(design[1], 0, d11);
        pst_set_name(design[2], "GHOST");
        layer_dcode(design[3], 0, d11);
        pst_set_name(design[3], "OLD");
    }
    void layer_dcode(Padstack* p, int layer, int index)
    {
        pst_set_layer_dcode(p, lyr_find(state->current_list, layer), index);
    }
    // Both numbers count from 0, as in the posted commands; the dialog shows padstacks and layers
    // counted from 1.
    int dcode_on(int padstack, int layer)
    {
        return pst_dcode_of_layer(design[padstack], lyr_find(state->current_list, layer));
    }
    std::vector<std::string> table(bool with_names = true)
    {
        std::vector<std::string> out;
        for (Padstack* p : design)
            out.push_back(pst_text(state, p, with_names));
        return out;
    }
    // The dialog run through command 701 with these actions.
    void run(std::vector<plat::UiAction> actions)
    {
        // The dialog's actions are queued before the command starts. cmd_start returns after the
        // dialog has closed, and the tests then check the design at once, with the posted commands
        // already carried out.
        plat::expect_dialog("PADSTACK_EDIT_DLG", std::move(actions));
        cmd_start(state, kPstCommand);
    }
    // "%-4d %s" of a D-code as the rows show it.
    std::string aperture_text(int index)
    {
        char description[256] = "";
        apt_describe(apt_table_get(state->apertures, index), description, 0, state->settings->resolution);
        char text[300];
        std::snprintf(text, sizeof text, "%-4d %s", apt_dcode_of_index(index), description);
        return text;
    }
    // Finds the name the program makes up for an unnamed padstack. It works on a scratch copy, so
    // the padstack in the design stays unnamed; the copy has to be released after its name is
    // taken.
    std::string made_name(Padstack* p)
    {
        Padstack scratch{};
        pst_init(&scratch);
        pst_copy(&scratch, p);
        pst_name_from_dcode(state, &scratch);
        std::string name = scratch.name;
        pst_release(&scratch);
        return name;
    }
};

TEST_F(ToolsPstTable, TheListShowsUsedDefinedAndCurrentPadstacksAndTheRowsTheirLayers)
{
    // One case per current padstack: lines is the whole list, id the text for the padstack the
    // dialog opens on.
    struct Row {
        const char* name;
        int current;  // the session's current padstack, -1 none
        std::vector<std::string> lines;
        std::string id;
    };
    // A list line is a star for a padstack in use or a blank, then the number from 1, then the
    // name. An unnamed padstack shows its made-up name here, though its record has none.
    const std::string unnamed = "  2: " + made_name(design[1]);
    // With an empty made-up name the expected line would prove nothing about the naming.
    ASSERT_NE(made_name(design[1]), "");
    // GHOST, number 2, is neither used nor defined, so it is listed only while it is the current
    // padstack. In the first case the list therefore goes from 2 to 4.
    const std::vector<Row> rows = {
        {"no current padstack", -1, {"* 1: VIA", unnamed, "  4: OLD", "* 5: [Undefined]"}, "Padstack Id: 1 "},
        {"an undefined unused current one is listed",
         2,
         {"* 1: VIA", unnamed, "  3: GHOST", "  4: OLD", "* 5: [Undefined]"},
         "Padstack Id: 3 "},
    };
    for (const Row& r : rows) {
        state->session->current_padstack = r.current < 0 ? nullptr : design[r.current];
        std::vector<std::string> lines, names, buttons, apertures;
        std::string id, name_edit;
        bool nc_enabled = true, layer_set_shown = true;
        int selected = -1;
        // The first call runs before any other action and so sees the dialog as it opened. The
        // select after it moves to VIA, so the layer rows read next are the same in both cases.
        run({call([&](plat::HWND dlg) {
                 lines = pst_list_lines(dlg);
                 selected = int(plat::SendDlgItemMessage(dlg, kPstList, plat::LB_GETCURSEL, 0, 0));
                 id = frame_ui::item_text(dlg, kPstId);
                 name_edit = frame_ui::item_text(dlg, kPstName);
                 layer_set_shown = (plat::GetWindowLongPtr(plat::GetDlgItem(dlg, kPstLayerSet), plat::GWL_STYLE) & plat::WS_VISIBLE) != 0;
             }),
             select(kPstList, 0),
             call([&](plat::HWND dlg) {
                 for (int i = 0; i < 10; ++i) {
                     names.push_back(frame_ui::item_text(dlg, kPstLayerName + i));
                     buttons.push_back(frame_ui::item_text(dlg, kPstButton + i));
                     apertures.push_back(frame_ui::item_text(dlg, kPstAperture + i));
                 }
             }),
             scroll(kPstScroll, plat::SB_PAGEDOWN),
             call([&](plat::HWND dlg) {
                 // Row 9 now stands for layer 11, the one set to type 21, and its aperture button
                 // is expected to be disabled.
                 nc_enabled = plat::IsWindowEnabled(plat::GetDlgItem(dlg, kPstButton + 9));
                 buttons.push_back(frame_ui::item_text(dlg, kPstButton + 9));
             }),
             click(kPstCancel)});
        EXPECT_EQ(lines, r.lines) << r.name;
        EXPECT_EQ(id, r.id) << r.name;
        EXPECT_EQ(selected, r.current == 2 ? 2 : 0) << r.name;
        EXPECT_EQ(name_edit, r.current == 2 ? "GHOST" : "VIA") << r.name;
        EXPECT_FALSE(layer_set_shown) << "no layer sets in the design";
        // Ten buttons from the first view and one after the page down. A fatal check, because the
        // lines below index up to 10.
        ASSERT_EQ(buttons.size(), 11u);
        EXPECT_EQ(names[0], lyr_name(lyr_find(state->current_list, 0)));
        EXPECT_EQ(buttons[0], "1");
        EXPECT_EQ(buttons[9], "10");
        EXPECT_EQ(apertures[0], aperture_text(d10));
        EXPECT_EQ(apertures[1], aperture_text(d10));
        EXPECT_EQ(apertures[2], "[None]");
        // a page down shows the last ten of twelve layers, the NC one last
        EXPECT_EQ(buttons[10], "12");
        EXPECT_FALSE(nc_enabled);
    }
    // Selecting and scrolling alone post nothing when the dialog is cancelled.
    EXPECT_EQ(pst_posted(), std::vector<std::string>{});
    EXPECT_EQ(state->padstack_tables[1]->first->layers_first, nullptr) << "the working table is cleared";
}

TEST_F(ToolsPstTable, RenameAndApertureChangePostLayersFirstThenTheName)
{
    const std::vector<std::string> before = table();
    pst_choose("10");
    run({select(kPstList, 1), type(kPstName, "PAD60-WITH-A-LONG-NAME"), click(kPstButton + 1),
         call([&](plat::HWND dlg) { EXPECT_EQ(frame_ui::item_text(dlg, kPstAperture + 1), aperture_text(d10)); }),
         click(kPstOk)});
    const std::string index = std::to_string(d10);
    // edit_padstack@ takes the padstack, the layer and the aperture index, the first two counted
    // from 0. The rename goes out by command number, 10026, followed by the name.
    EXPECT_EQ(pst_posted(), (std::vector<std::string>{"edit_padstack@ 1 1 " + index, "10026 PAD60-WITH-A-LO"}));
    EXPECT_STREQ(design[1]->name, "PAD60-WITH-A-LO");
    EXPECT_EQ(dcode_on(1, 1), d10);
    EXPECT_EQ(dcode_on(1, 0), d11);
    std::vector<std::string> after = table();
    // Puts the old text back for the one padstack meant to change, so the comparison covers the
    // other four.
    after[1] = before[1];
    EXPECT_EQ(after, before) << "nothing else changed";
}

TEST_F(ToolsPstTable, CancelAfterChangesPostsNothing)
{
    const std::vector<std::string> before = table();
    pst_choose("11");
    // Padstack 0 is in use by a via, so the delete further on asks first; answering Yes lets the
    // change really happen in the working table.
    plat::expect_box("Padstack is Used. Delete Anyway?", plat::IDYES);
    // Goes through a rename, an aperture change, both kinds of delete and an add, so that Cancel
    // has every one of these to throw away.
    run({type(kPstName, "X"), click(kPstButton + 2), click(kPstUnused), select(kPstList, 0), click(kPstDelete),
         click(kPstAdd), click(kPstCancel)});
    EXPECT_EQ(pst_posted(), std::vector<std::string>{});
    EXPECT_EQ(table(), before);
}

TEST_F(ToolsPstTable, DeleteUnusedKeepsUsedAndUndefinedPadstacks)
{
    std::vector<std::string> lines;
    int selected = -1;
    run({select(kPstList, 2), click(kPstUnused), call([&](plat::HWND dlg) {
             lines = pst_list_lines(dlg);
             selected = int(plat::SendDlgItemMessage(dlg, kPstList, plat::LB_GETCURSEL, 0, 0));
         }),
         click(kPstOk)});
    // OLD (current) went: the first padstack in use becomes current
    EXPECT_EQ(lines, (std::vector<std::string>{"* 1: VIA", "* 5: [Undefined]"}));
    EXPECT_EQ(selected, 0);
    // An index of -1 removes the layer's aperture. The last command has an empty name and clears
    // "OLD"; padstack 1 never had a name, so it needs no such command.
    EXPECT_EQ(pst_posted(), (std::vector<std::string>{"edit_padstack@ 1 0 -1", "edit_padstack@ 3 0 -1", "10026 "}));
    EXPECT_EQ(dcode_on(0, 0), d10);
    EXPECT_EQ(design[1]->layers_first, nullptr);
    EXPECT_EQ(design[3]->layers_first, nullptr);
    EXPECT_STREQ(design[3]->name, "");
    // Delete Unused passes over GHOST, which has no layers, so it keeps its name.
    EXPECT_STREQ(design[2]->name, "GHOST");
}

TEST_F(ToolsPstTable, DeletingAsksForAUsedPadstackAndMovesOnFromAnUnusedOne)
{
    // Each case deletes one list line and states which padstack the dialog shows next and what OK
    // posts.
    struct Row {
        const char* name;
        bool via4_elsewhere;  // padstack 5 (number 4) not in use, no current one
        int pick;             // list line
        int answer;           // to the question, 0 none asked
        std::string id_after;
        std::vector<std::string> posted;
    };
    // Start of the commands that clear padstack 0; layer and index are added per command.
    const std::string all0 = "edit_padstack@ 0 ";
    // In the third case padstack 1 goes and the dialog moves up to 3, shown as "4". In the last,
    // padstack 4 is unused and unlisted, so nothing follows 3 and it falls back to 1, shown as
    // "2". setpadstack@ is posted in the three cases where the session started with padstack 4
    // current, and not in the one where it had none.
    const std::vector<Row> rows = {
        {"used, No", false, 0, plat::IDNO, "Padstack Id: 1 ", {"setpadstack@ 0"}},
        {"used, Yes: cleared, stays current",
         false,
         0,
         plat::IDYES,
         "Padstack Id: 1 ",
         {"setpadstack@ 0", all0 + "0 -1", all0 + "1 -1", "drill_assign@ 0 0 0", "10026 ",
          "Delete_Padstack_Attr@ 0 Fab`Finish"}},
        {"unused: the next listed above", false, 1, 0, "Padstack Id: 4 ",
         {"setpadstack@ 3", "edit_padstack@ 1 0 -1"}},
        {"unused, none above: the nearest below", true, 2, 0, "Padstack Id: 2 ", {"edit_padstack@ 3 0 -1", "10026 "}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The case before has changed the design's table through its posted commands, so each case
        // starts from a rebuilt one.
        build_table();
        // Moving this via to padstack 0 leaves padstack 4 both undefined and unused, which takes
        // it off the list.
        via4->padstack = r.via4_elsewhere ? design[0] : design[4];
        state->session->current_padstack = r.via4_elsewhere ? nullptr : design[4];
        const std::size_t from = plat::ui_log().size();
        // The question comes up for a padstack in use only, so an answer is queued just for those
        // cases.
        if (r.answer)
            plat::expect_box("Padstack is Used. Delete Anyway?", r.answer);
        std::string id;
        run({select(kPstList, r.pick), click(kPstDelete),
             call([&](plat::HWND dlg) { id = frame_ui::item_text(dlg, kPstId); }), click(kPstOk)});
        EXPECT_EQ(id, r.id_after);
        EXPECT_EQ(pst_posted(from), r.posted);
    }
    via4->padstack = design[4];
    // the via keeps its padstack record
    EXPECT_EQ(via0->padstack, design[0]);
}

TEST_F(ToolsPstTable, AddTakesTheLowestUnlistedNumberAndSaysWhenNoneIsLeft)
{
    std::string id;
    pst_choose("11");
    // Padstacks 0, 1, 3 and 4 are listed, so the lowest free number is 2, shown as "3".
    run({click(kPstAdd), call([&](plat::HWND dlg) { id = frame_ui::item_text(dlg, kPstId); }), click(kPstButton + 0),
         click(kPstOk)});
    EXPECT_EQ(id, "Padstack Id: 3 ");
    EXPECT_EQ(pst_posted(), (std::vector<std::string>{"edit_padstack@ 2 0 " + std::to_string(d11)}));
    EXPECT_EQ(dcode_on(2, 0), d11);
    // Adding reuses the record of GHOST and leaves its old name in place.
    EXPECT_STREQ(design[2]->name, "GHOST");

    // Gives every undefined padstack a layer, so that all of them are listed and no number remains
    // for Add.
    for (Padstack* p = state->padstack_tables[0]->first; p; p = p->next)
        if (pst_is_undefined(p))
            layer_dcode(p, 0, d10);
    plat::expect_box("Cannot Get A New Padstack", plat::IDOK);
    run({click(kPstAdd), call([&](plat::HWND dlg) { id = frame_ui::item_text(dlg, kPstId); }), click(kPstCancel)});
    // A failed add leaves the dialog on the padstack it was showing.
    EXPECT_EQ(id, "Padstack Id: 1 ");
}

TEST_F(ToolsPstTable, AttributeEditsPostTheAttributeCommands)
{
    // Changes just the value, leaving category and key as they are, and checks on the way that the
    // shared attribute dialog carries the padstack title.
    plat::expect_dialog("ATTRIBUTEDLG", {call([](plat::HWND dlg) {
                                             char title[80] = "";
                                             plat::GetWindowText(dlg, title, sizeof title);
                                             EXPECT_STREQ(title, "Edit Padstack Attributes");
                                         }),
                                         type(kAttDlgValue, "HASL"), click(plat::IDOK)});
    run({click(kPstAttr), click(kPstOk)});
    // Category and key travel as one word joined by a backtick. A value change takes two commands:
    // the first picks the attribute, the second brings the new value.
    EXPECT_EQ(pst_posted(),
              (std::vector<std::string>{"Edit_Padstack_Attr@ 0 Fab`Finish", "Change_Padstack_Attr_Value@ HASL"}));
    EXPECT_STREQ(att_value(att_find(design[0]->attributes, "Fab", "Finish")), "HASL");

    const std::size_t from = plat::ui_log().size();
    // This one is opened by the Add button inside the attribute dialog, so it too must be queued
    // before the run.
    plat::expect_dialog("ADDATTRIBDLG",
                        {type(kAttDlgCategory, "Test"), type(kAttDlgKey, "Probe"), type(kAttDlgValue, "yes"),
                         click(plat::IDOK)});
    plat::expect_dialog("ATTRIBUTEDLG", {click(kAttDlgDelete), click(kAttDlgAdd), click(plat::IDOK)});
    run({select(kPstList, 0), click(kPstAttr), click(kPstOk)});
    // The new attribute is added without a value and gets "yes" from the command after it, so the
    // order of these two matters.
    EXPECT_EQ(pst_posted(from), (std::vector<std::string>{"Delete_Padstack_Attr@ 0 Fab`Finish",
                                                      "Add_Padstack_Attr@ 0 Test`Probe",
                                                      "Change_Padstack_Attr_Value@ yes"}));
    EXPECT_EQ(att_find(design[0]->attributes, "Fab", "Finish"), nullptr);
    EXPECT_STREQ(att_value(att_find(design[0]->attributes, "Test", "Probe")), "yes");
}

// Calls the dialog function directly, and not through command 701, because the result to check is
// its return value: 1 for a change to the padstacks, 0 for none or for attribute edits alone.
TEST_F(ToolsPstTable, TheDialogAsksForARepaintOnlyAfterPadstackChanges)
{
    struct Row {
        const char* name;
        std::vector<plat::UiAction> actions;
        int result;
        std::vector<std::string> posted;
    };
    const std::vector<Row> rows = {
        {"nothing changed", {click(kPstOk)}, 0, {}},
        {"an attribute value only", {click(kPstAttr), click(kPstOk)}, 0,
         {"Edit_Padstack_Attr@ 0 Fab`Finish", "Change_Padstack_Attr_Value@ HASL"}},
        {"a rename", {type(kPstName, "V2"), click(kPstOk)}, 1, {"10026 V2"}},
        {"a layer's aperture removed", {click(kPstButton + 0), click(kPstOk)}, 1, {"edit_padstack@ 0 0 -1"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        build_table();
        const std::size_t from = plat::ui_log().size();
        // The attribute case is the one that posts two commands, which is how the loop knows to
        // queue the attribute dialog.
        if (r.posted.size() == 2)
            plat::expect_dialog("ATTRIBUTEDLG", {type(kAttDlgValue, "HASL"), click(plat::IDOK)});
        // Testing the result first keeps posted[0] from being read in the first case, where the
        // list is empty. The prefix then tells the aperture case from the rename.
        if (r.result && r.posted[0].rfind("edit_padstack@", 0) == 0)
            plat::expect_dialog("DCODE_DLG", {select(kPstChooserList, 0)});  // "[None]"
        plat::expect_dialog("PADSTACK_EDIT_DLG", r.actions);
        EXPECT_EQ(pst_table_dialog(state), r.result);
        EXPECT_EQ(pst_posted(from), r.posted);
    }
    // State after the last case: layer 0 lost its aperture and layer 1 kept its own.
    EXPECT_EQ(dcode_on(0, 0), -1);
    EXPECT_EQ(dcode_on(0, 1), d10);
}

TEST_F(ToolsPstTable, TheLayerSetShowsWhenTheDesignHasLayerSets)
{
    ASSERT_EQ(mc_layerset_add(dsn_layer_sets(state), 1, 1, "BB"), 1);
    design[0]->layer_set = 1;
    bool shown = false, label_shown = false;
    std::string set;
    run({call([&](plat::HWND dlg) {
             auto visible = [&](int id) {
                 // Tests the control's own style bit, which does not depend on whether the dialog
                 // around it is visible.
                 return (plat::GetWindowLongPtr(plat::GetDlgItem(dlg, id), plat::GWL_STYLE) & plat::WS_VISIBLE) != 0;
             };
             shown = visible(kPstLayerSet);
             label_shown = visible(kPstLayerSet + 1);
             set = frame_ui::item_text(dlg, kPstLayerSet);
         }),
         click(kPstCancel)});
    // The set is removed before the checks, so it is gone whatever they find.
    lyr_set_delete(dsn_layer_sets(state), 1);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(label_shown);
    EXPECT_EQ(set, "1");
}

TEST_F(ToolsPstTable, EnterMovesOnWithoutClosing)
{
    std::string name;
    // The call after the Enter key still finds the dialog and the typed text, which shows that
    // Enter did not close it; the rename is posted by the later OK.
    run({type(kPstName, "NEW"), key(plat::VK_RETURN), call([&](plat::HWND dlg) { name = frame_ui::item_text(dlg, kPstName); }),
         click(kPstOk)});
    EXPECT_EQ(name, "NEW");
    EXPECT_EQ(pst_posted(), std::vector<std::string>{"10026 NEW"});
    EXPECT_STREQ(design[0]->name, "NEW");
}

TEST_F(ToolsPstTable, ARecordedSessionReplaysOntoTheOldTable)
{
    frame_test::TempDir dir;
    const std::string script = dir.file("pst.mac");
    const std::vector<std::string> before = table();
    ASSERT_EQ(mac_record_start(state, script.c_str()), 1);
    pst_choose("11");
    plat::expect_dialog("ATTRIBUTEDLG", {type(kAttDlgValue, "HASL"), click(plat::IDOK)});
    run({click(kPstAttr), scroll(kPstScroll, plat::SB_PAGEDOWN), click(kPstButton + 0), type(kPstName, "VIA2"),
         select(kPstList, 1), click(kPstUnused), click(kPstOk)});
    ASSERT_EQ(mac_record_stop(state), 1);
    // the name command (10026) has no macro name: a recording keeps no
    // renames, so the replay is compared without names
    const std::vector<std::string> edited = table(false);
    const std::string recorded = frame_test::read_file(script);
    EXPECT_NE(recorded.find("' padstack_remunused@"), std::string::npos) << recorded;
    EXPECT_EQ(dcode_on(0, 2), d11) << "the page down showed layers 3 to 12";
    EXPECT_STREQ(design[0]->name, "VIA2");
    // Padstack 3 was removed by Delete Unused, so the replay has a deletion to repeat as well.
    EXPECT_EQ(design[3]->layers_first, nullptr);

    build_table();
    // Makes sure the replay starts from the old table; on the edited one the comparison below
    // would hold without the macro doing anything.
    ASSERT_EQ(table(), before);
    mac_run_file(state, script.c_str(), 0, 0, 0, 0);
    EXPECT_EQ(table(false), edited) << recorded;
}

}  // namespace
