// The attribute editor driven headless: the dialog's edits become exactly the
// attribute macro commands, replaying them gives the edited list, the pair
// text survives backquotes, and the macro commands find their target list
// from the running command.
#include "frame_ui_fixture.h"
#include "model/model.h"

#include <string>
#include <utility>
#include <vector>

namespace {

using plat::ui::call;
using plat::ui::click;
using plat::ui::select;
using plat::ui::type;

constexpr int kAttEdBoardTable = 711;

using AttEdTriple = std::vector<std::string>;

// Flattens the list into category, key and value triples in list order, so one EXPECT_EQ checks
// texts, count and order together. A null text becomes "<null>", which keeps it apart from an
// empty one.
std::vector<AttEdTriple> att_ed_contents(ListHead* list)
{
    std::vector<AttEdTriple> out;
    for (AttrRec* a = att_first(list); a; a = att_next(a))
        out.push_back({att_category(a) ? att_category(a) : "<null>", att_key(a) ? att_key(a) : "<null>",
                       att_value(a) ? att_value(a) : "<null>"});
    return out;
}

// Takes the macro lines out of the whole UI log in log order. Nothing is cleared here, so a caller
// must read the log before running anything else that might post.
std::vector<std::string> att_ed_posted()
{
    std::vector<std::string> out;
    for (const plat::UiLogEntry& e : plat::ui_log())
        if (e.kind == "macro")
            out.push_back(e.text);
    return out;
}

// Runs one logged line through its macro command, as playback does.
void att_ed_replay(AppState* state, const std::string& line)
{
    // Only the first space separates the command from its text: "Edit_Attribute@ Package`Type"
    // gives "Edit_Attribute@" and "Package`Type", and later spaces stay in the text. With no
    // space, substr takes the whole line as the command and the text is empty.
    auto space = line.find(' ');
    std::string token = line.substr(0, space);
    std::string text = space == std::string::npos ? "" : line.substr(space + 1);
    // The lines depend on their order. Change_Attribute_Value@ names no pair; it works on the
    // attribute that the Add or Edit line before it made current.
    if (token == "Add_Attribute@")
        mc_Add_Attribute(state, text.c_str());
    else if (token == "Delete_Attribute@")
        mc_Delete_Attribute(state, text.c_str());
    else if (token == "Edit_Attribute@")
        mc_Edit_Attribute(state, text.c_str());
    else if (token == "Change_Attribute_Value@")
        mc_Change_Attribute_Value(state, text.c_str());
    else
        ADD_FAILURE() << "unexpected command " << line;
}

class ModelAttEdit : public frame_ui::Fixture {
protected:
    void SetUp() override
    {
        // The base fixture goes first, because the lines below already use state.
        frame_ui::Fixture::SetUp();
        app_editor_docs_create(state);
        state->design = app_design();
        board = dsn_attr_list(state, kDsnBoardAttributes);
        ASSERT_NE(board, nullptr);
        // The list belongs to the design, so it is emptied before the two known records go in. The
        // tests rely on this order: row 0 is Package/Type, row 1 is Net/Class.
        att_list_clear(board);
        att_add(board, "Package", "Type", "SMD");
        att_add(board, "Net", "Class", "Power");
        // The attribute commands find the list they edit through this id; with no command running,
        // mc_Add_Attribute returns 0.
        state->command->id = kAttEdBoardTable;
    }
    void TearDown() override
    {
        att_list_clear(board);
        state->command->id = 0;
        frame_ui::Fixture::TearDown();
    }
    // The board table edited by the script; then the edited list is replayed
    // from the log on a copy of the original and must come out the same.
    void edit_and_replay(std::vector<plat::UiAction> actions)
    {
        // The copy is taken before the dialog runs, since the command changes board itself.
        ListHead original{};
        att_list_copy_into(&original, board);
        // The script has to be queued before the command starts, because the dialog runs inside
        // the cmd_attribute_table call.
        plat::expect_dialog("ATTRIBUTEDLG", std::move(actions));
        cmd_attribute_table(state, "Board");
        edited = att_ed_contents(board);
        // Read before the replay, so that nothing the replay may log can mix with what the dialog
        // posted.
        posted = att_ed_posted();
        att_list_clear(board);
        // Appending moves the records over and leaves original empty, so original needs no
        // clearing afterwards.
        att_list_append_list(board, &original);
        for (const std::string& line : posted)
            att_ed_replay(state, line);
        EXPECT_EQ(att_ed_contents(board), edited);
    }
    ListHead* board = nullptr;
    std::vector<AttEdTriple> edited;
    std::vector<std::string> posted;
};

TEST_F(ModelAttEdit, ValueEditPostsEditAndChangeOnly)
{
    std::string title;
    // The title is read from within the script because the window exists only while the dialog is
    // open.
    edit_and_replay({call([&](plat::HWND dlg) {
                         char text[80] = {};
                         plat::GetWindowText(dlg, text, sizeof text);
                         title = text;
                     }),
                     type(kAttDlgValue, "  THT "), click(plat::IDOK)});
    EXPECT_EQ(title, "Edit Board Attributes");
    // The pair is unchanged, so it is only named by Edit before the new value follows. The typed "
    // THT " is posted without its outer spaces.
    EXPECT_EQ(posted, (std::vector<std::string>{"Edit_Attribute@ Package`Type", "Change_Attribute_Value@ THT"}));
    EXPECT_EQ(edited, (std::vector<AttEdTriple>{{"Package", "Type", "THT"}, {"Net", "Class", "Power"}}));
    EXPECT_EQ(state->command->done, 1);
}

TEST_F(ModelAttEdit, RenamedKeyPostsDeleteAddAndChange)
{
    // Row 1 is Net/Class. The new attribute starts with an empty value, so the old value "Power"
    // has to be posted again although nobody edited it. Delete and add put the record at the end
    // of the list; it was the last one already, so the replayed order still matches the edited
    // list.
    edit_and_replay({select(kAttDlgList, 1), type(kAttDlgKey, "Kind"), click(plat::IDOK)});
    EXPECT_EQ(posted, (std::vector<std::string>{"Delete_Attribute@ Net`Class", "Add_Attribute@ Net`Kind",
                                                "Change_Attribute_Value@ Power"}));
    EXPECT_EQ(edited, (std::vector<AttEdTriple>{{"Package", "Type", "SMD"}, {"Net", "Kind", "Power"}}));
}

TEST_F(ModelAttEdit, BackquotesInANewPairRoundTrip)
{
    // Queued first although it opens second, from the Add button of the attribute dialog: scripts
    // are matched by dialog name, not by their place in the queue.
    plat::expect_dialog("ADDATTRIBDLG",
                        {type(kAttDlgCategory, "A`B"), type(kAttDlgKey, "k`e``y"), type(kAttDlgValue, "v`"),
                         click(plat::IDOK)});
    edit_and_replay({click(kAttDlgAdd), click(plat::IDOK)});
    // Each backquote inside a part is doubled and a single one separates the parts: A`B becomes
    // A``B, then comes the separator, then k`e``y becomes k``e````y. The value stands alone on its
    // line, so v` is posted as it is.
    EXPECT_EQ(posted, (std::vector<std::string>{"Add_Attribute@ A``B`k``e````y", "Change_Attribute_Value@ v`"}));
    ASSERT_EQ(edited.size(), 3u);
    EXPECT_EQ(edited[2], (AttEdTriple{"A`B", "k`e``y", "v`"}));
}

TEST_F(ModelAttEdit, DeletePostsDeleteOnly)
{
    // Nothing is selected by the script, so Delete acts on the first row, which the dialog has
    // current when it opens.
    edit_and_replay({click(kAttDlgDelete), click(plat::IDOK)});
    EXPECT_EQ(posted, (std::vector<std::string>{"Delete_Attribute@ Package`Type"}));
    EXPECT_EQ(edited, (std::vector<AttEdTriple>{{"Net", "Class", "Power"}}));
}

TEST_F(ModelAttEdit, CancelKeepsTheListAndPostsNothing)
{
    // A deletion made in the dialog reaches the list only through OK; after Cancel both records
    // are still there.
    plat::expect_dialog("ATTRIBUTEDLG", {click(kAttDlgDelete), click(plat::IDCANCEL)});
    cmd_attribute_table(state, "Board");
    EXPECT_TRUE(att_ed_posted().empty());
    EXPECT_EQ(att_ed_contents(board).size(), 2u);
}

TEST_F(ModelAttEdit, RefusedFieldsKeepTheDialogOpen)
{
    plat::expect_box("Value is required", plat::IDOK);
    plat::expect_box("Category-Key combination <net>-<class> is already defined.", plat::IDOK);
    // Both refused OK clicks must leave the dialog open, or the actions after them would have no
    // window. The blank value is refused first; then net/class meets the second record, Net/Class,
    // ignoring case, and the box shows the pair as typed. The accepted-looking "BGA" must not
    // reach the list either.
    plat::expect_dialog("ATTRIBUTEDLG", {type(kAttDlgValue, " "), click(plat::IDOK), type(kAttDlgValue, "BGA"),
                                         type(kAttDlgCategory, "net"), type(kAttDlgKey, "class"),
                                         click(plat::IDOK), click(plat::IDCANCEL)});
    cmd_attribute_table(state, "Board");
    EXPECT_TRUE(att_ed_posted().empty());
    EXPECT_EQ(att_ed_contents(board), (std::vector<AttEdTriple>{{"Package", "Type", "SMD"}, {"Net", "Class", "Power"}}));
}

TEST_F(ModelAttEdit, NewAttributeRefusesABlankValueAndADuplicatePair)
{
    plat::expect_box("Value is required", plat::IDOK);
    plat::expect_box("Category-Key combination <PACKAGE>-<type> is already defined.", plat::IDOK);
    // At the first OK the value is blank and the pair is a duplicate as well, yet only the value
    // box is expected: the value is checked before the pair. Once "x" is typed, the second OK gets
    // as far as the duplicate.
    plat::expect_dialog("ADDATTRIBDLG", {type(kAttDlgCategory, "PACKAGE"), type(kAttDlgKey, "type"),
                                         click(plat::IDOK), type(kAttDlgValue, "x"), click(plat::IDOK),
                                         click(plat::IDCANCEL)});
    plat::expect_dialog("ATTRIBUTEDLG", {click(kAttDlgAdd), click(plat::IDCANCEL)});
    cmd_attribute_table(state, "Board");
    EXPECT_EQ(att_ed_contents(board).size(), 2u);
}

// ---- the macro commands alone ----------------------------------------------------------

TEST(ModelAttPair, EncodingDoublesBackquotesAndDecodingCutsAt79)
{
    struct Case {
        const char* name;
        const char* category;
        const char* key;
        const char* text;
    };
    // In the third case a` is doubled to a`` and the separator follows, giving three backquotes in
    // a row. Decoding from the left takes the first two as one literal backquote and the third as
    // the separator. An empty key is valid here, as long as the separator is present.
    const Case cases[] = {
        {"plain", "Pkg", "Type", "Pkg`Type"},
        {"quote inside", "a`b", "c", "a``b`c"},
        {"quote at the end of the category", "a`", "k", "a```k"},
        {"empty key", "cat", "", "cat`"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char text[kAttPairText];
        ASSERT_EQ(att_pair_encode(c.category, c.key, text, sizeof text), 1);
        EXPECT_STREQ(text, c.text);
        char category[kAttPairPart + 1], key[kAttPairPart + 1];
        EXPECT_EQ(att_pair_decode(text, category, key), 1);
        EXPECT_STREQ(category, c.category);
        EXPECT_STREQ(key, c.key);
    }
    // Cutting the category at 79 must not stop the scan: the remaining 21 letters are skipped up
    // to the separator, and the key is then cut on its own from 90 to 79.
    std::string long_text = std::string(100, 'c') + "`" + std::string(90, 'k');
    char category[kAttPairPart + 1], key[kAttPairPart + 1];
    EXPECT_EQ(att_pair_decode(long_text.c_str(), category, key), 1);
    EXPECT_EQ(std::string(category), std::string(79, 'c'));
    EXPECT_EQ(std::string(key), std::string(79, 'k'));
    EXPECT_EQ(att_pair_decode("no separator", category, key), 0);
}

class ModelAttMacro : public frame_ui::Fixture {
protected:
    // Leaves the command id alone, unlike the dialog fixture, so that a test can begin without a
    // target list.
    void SetUp() override
    {
        frame_ui::Fixture::SetUp();
        app_editor_docs_create(state);
        state->design = app_design();
        board = dsn_attr_list(state, kDsnBoardAttributes);
        att_list_clear(board);
        att_add(board, "Package", "Type", "SMD");
    }
    void TearDown() override
    {
        att_list_clear(board);
        state->command->id = 0;
        frame_ui::Fixture::TearDown();
    }
    ListHead* board = nullptr;
};

TEST_F(ModelAttMacro, CommandsNeedTheirTargetAndACurrentAttribute)
{
    // no command running: no target
    EXPECT_EQ(mc_Add_Attribute(state, "New`Pair"), 0);
    EXPECT_EQ(att_ed_contents(board).size(), 1u);

    state->command->id = kAttEdBoardTable;
    // a pair differing only in case names the existing attribute
    EXPECT_EQ(mc_Add_Attribute(state, "PACKAGE`type"), 1);
    // The Add above found the existing record, so it returned 1 and made that record current. Its
    // stored spelling "Package", "Type" is kept, and no second record appears.
    EXPECT_EQ(mc_Change_Attribute_Value(state, "BGA"), 1);
    EXPECT_EQ(att_ed_contents(board), (std::vector<AttEdTriple>{{"Package", "Type", "BGA"}}));
    // an empty key does nothing and leaves no current attribute
    mc_Edit_Attribute(state, "Package`");
    EXPECT_EQ(mc_Change_Attribute_Value(state, "QFN"), 0);
    // deleting leaves none current
    mc_Edit_Attribute(state, "Package`Type");
    mc_Delete_Attribute(state, "Package`Type");
    EXPECT_EQ(mc_Change_Attribute_Value(state, "QFN"), 0);
    EXPECT_TRUE(att_ed_contents(board).empty());
    // an absent pair is added with an empty value
    mc_Add_Attribute(state, "Pad`Shape");
    EXPECT_EQ(att_ed_contents(board), (std::vector<AttEdTriple>{{"Pad", "Shape", ""}}));
}

TEST_F(ModelAttMacro, PadstackCommandsEditTheListOfTheIndexedPadstack)
{
    // The commands below get the same index 2, so they must edit this padstack's list. The value
    // commands take no index and follow the attribute that the last Add or Edit made current.
    Padstack* p = pst_nth(state->padstack_tables[0], 2);
    ASSERT_NE(p, nullptr);
    ListHead* list = pst_attributes(p);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(mc_Add_Padstack_Attr(state, 2, "Drill`Finish"), 1);
    EXPECT_EQ(mc_Change_Padstack_Attr_Value(state, "HASL"), 1);
    EXPECT_EQ(att_ed_contents(list), (std::vector<AttEdTriple>{{"Drill", "Finish", "HASL"}}));
    EXPECT_EQ(mc_Edit_Padstack_Attr(state, 2, "drill`FINISH"), 1);
    EXPECT_EQ(mc_Change_Padstack_Attr_Value(state, "ENIG"), 1);
    EXPECT_EQ(mc_Delete_Padstack_Attr(state, 2, "Drill`Finish"), 1);
    // The delete above left no current attribute, so there is nothing to change.
    EXPECT_EQ(mc_Change_Padstack_Attr_Value(state, "x"), 0);
    EXPECT_TRUE(att_ed_contents(list).empty());
    EXPECT_EQ(mc_Add_Padstack_Attr(state, -1, "a`b"), 0);
}

// ---- graphics-off switch -------------------------------------------------------------

TEST_F(ModelAttMacro, GraphicsOffBoxFollowsTheSwitch)
{
    ASSERT_EQ(state->settings->graphics_off, 0);
    view_set_graphics_off(state, 0);
    EXPECT_EQ(state->window->graphics_off, nullptr);
    view_set_graphics_off(state, 1);
    plat::HWND box = state->window->graphics_off;
    ASSERT_NE(box, nullptr);
    view_set_graphics_off(state, 1);
    // Switching on twice must keep the same window; a second box would leave the first one without
    // an owner.
    EXPECT_EQ(state->window->graphics_off, box);
    EXPECT_EQ(state->settings->graphics_off, 1);
    view_toggle_graphics_off(state);
    EXPECT_EQ(state->settings->graphics_off, 0);
    EXPECT_EQ(state->window->graphics_off, nullptr);
    EXPECT_EQ(state->command->done, 1);
    view_toggle_graphics_off(state);
    EXPECT_NE(state->window->graphics_off, nullptr);
    // The switch is on at this point, and a value other than 0 or 1 ends with it off and the box
    // gone.
    view_set_graphics_off(state, 5);
    EXPECT_EQ(state->settings->graphics_off, 0);
    EXPECT_EQ(state->window->graphics_off, nullptr);
}

}  // namespace
