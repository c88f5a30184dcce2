// The aperture table dialog driven through its controls: what OK records,
// the question when Enter was not pressed, clearing an entry, the refused
// values, Compress refused while a shapeless index is in use, the recorded
// commands replayed without the dialog, and sizes nobody retyped kept exactly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "aperture/apt_params.h"
#include "aperture_table_util.h"
#include "dcode_design_fixture.h"
#include "frame/cmd.h"
#include "frame_ui_fixture.h"
#include "edit/edit.h"
#include "frame/dialogs.h"
#include "model/records.h"

namespace {

using apt_tbl::put;

// One command as the trace hook saw it: its id, its first number and its text. The replay test
// feeds the same three values back to cmd_macro_exec. The text is a copy, so it outlives the
// pointer handed to the hook.
struct AptDlgCommand {
    int id;
    int a1;
    std::string text;
};
// Global because the hook is a plain function with no argument for the fixture. SetUp empties it,
// and so do the loops that open the dialog several times in one test, so each round counts its own
// commands.
std::vector<AptDlgCommand> g_aptdlg_test_commands;

void aptdlg_test_trace(AppState*, int id, int a1, const char* text)
{
    // A null text is stored as "", since building a std::string from a null pointer is undefined.
    g_aptdlg_test_commands.push_back({id, a1, text ? text : ""});
}

// The design of its own; its one item list on layer 1 decides which indices
// are used. The commands the dialog posts are recorded.
class AptTableDialog : public dcode_test::OwnDesign {
protected:
    // The base class builds the design first and the hook goes in last, so commands run while the
    // design is set up are not counted as the dialog's.
    void SetUp() override
    {
        dcode_test::OwnDesign::SetUp();
        g_aptdlg_test_commands.clear();
        cmd_macro_set_trace(aptdlg_test_trace);
    }
    // The hook comes off before the design is torn down, so nothing is recorded during teardown
    // and later tests in the process start without it.
    void TearDown() override
    {
        cmd_macro_set_trace(nullptr);
        dcode_test::OwnDesign::TearDown();
    }
    // a line drawn with the aperture at index
    void use(int index) { line(index); }
    // Gives the commands of one id in the order they were posted, each as number, one space, text.
    // The space stays when the text is empty, so the deletion of D15 reads "15 ".
    std::vector<std::string> recorded(int id)
    {
        std::vector<std::string> out;
        for (const AptDlgCommand& c : g_aptdlg_test_commands)
            if (c.id == id)
                out.push_back(std::to_string(c.a1) + " " + c.text);
        return out;
    }
    int count(int id) { return int(recorded(id).size()); }
};

// moves the focus on, as Tab does, so the field just typed is checked
plat::UiAction aptdlg_tab() { return plat::ui::key(plat::VK_TAB); }

// Index i is shown as D(i + 10) for the low indices used here: index 0 is D10 and index 2 is D12.
// The script must be queued before apt_table_edit_cmd, because the dialog opens, plays its actions
// and closes inside that call.
TEST_F(AptTableDialog, OkWithoutEditsRecordsOnlyTheBarUpdate)
{
    put(table, 0, apt_tbl::round(127000));
    put(table, 2, apt_tbl::square(254000));
    use(0);
    plat::expect_dialog("IDD_APDIALOG", {plat::ui::click(1010)});
    apt_table_edit_cmd(state);
    EXPECT_EQ(count(11005), 0);
    EXPECT_EQ(count(11006), 0);
    EXPECT_EQ(count(10061), 1);
    // The total is checked too, so that a command with some other id cannot slip past the three
    // counts above.
    EXPECT_EQ(g_aptdlg_test_commands.size(), 1u);
    EXPECT_EQ(plat::unexpected_report(), "");
}

TEST_F(AptTableDialog, OkWithoutEnterAsksAndNoKeepsTheEntry)
{
    put(table, 2, apt_tbl::square(254000));  // D12
    apt_set_current(state, 2);
    // No must come before Yes, as both rounds share one table. The No round leaves 254000 in place
    // for the next one; after Yes the entry is 381000 and the No round's check for 254000 could
    // not hold.
    for (int answer : {plat::IDNO, plat::IDYES}) {
        g_aptdlg_test_commands.clear();
        plat::expect_dialog("IDD_APDIALOG", {
                                                plat::ui::call([](plat::HWND dlg) {
                                                    EXPECT_EQ(frame_ui::item_text(dlg, 1008), "12");
                                                }),
                                                plat::ui::type(1101, "30"),
                                                aptdlg_tab(),
                                                plat::ui::click(1010),
                                            });
        plat::expect_box("Enter not pressed. OK to change Dcode 12 in table?", answer);
        apt_table_edit_cmd(state);
        EXPECT_EQ(plat::unexpected_report(), "");
        // Shows that the question really came up. In the No round a dialog that dropped the edit
        // silently would leave the same table and the same empty record.
        EXPECT_TRUE(plat::unused_expectations().empty()) << plat::ui_log_text();
        if (answer == plat::IDNO) {
            EXPECT_EQ(apt_size_x(apt_table_get(table, 2)), 254000);
            EXPECT_EQ(count(11005), 0);
        } else {
            // 254000 is 20 mil, so one mil is 12700 units and the typed 30 becomes 30 * 12700 =
            // 381000.
            EXPECT_EQ(apt_size_x(apt_table_get(table, 2)), 381000);
            ASSERT_EQ(count(11005), 1) << plat::ui_log_text();
            // The command carries the D-code, 12, and not the table index, 2. What follows the
            // number in the text is left open here; the replay test covers it by its effect.
            EXPECT_EQ(recorded(11005)[0].substr(0, 3), "12 ");
        }
    }
}

TEST_F(AptTableDialog, NoneOnD15RecordsItsDeletion)
{
    put(table, 0, apt_tbl::round(127000));
    put(table, 5, apt_tbl::round(254000));  // D15
    plat::expect_dialog("IDD_APDIALOG", {
                                            plat::ui::type(1008, "15"),
                                            aptdlg_tab(),
                                            plat::ui::select(1004, 0),
                                            plat::ui::click(1606),
                                            plat::ui::click(1010),
                                        });
    apt_table_edit_cmd(state);
    EXPECT_EQ(plat::unexpected_report(), "");
    // A cleared entry is recorded under 11006 with its D-code and an empty text, while a changed
    // one goes out under 11005. Comparing the whole list also shows that it was recorded once
    // only.
    EXPECT_EQ(recorded(11006), std::vector<std::string>{"15 "});
    EXPECT_EQ(count(11005), 0);
    EXPECT_TRUE(apt_table_is_undefined(apt_table_get(table, 5)));
    // D10 was defined as well and must survive, so the deletion went to the typed D-code and not
    // to the first entry.
    EXPECT_FALSE(apt_table_is_undefined(apt_table_get(table, 0)));
}

// The field index of a thermal's spoke count (an integer field).
int aptdlg_test_count_field()
{
    // A throwaway thermal, used only to fill the parameter list. It is not put in a table, so it
    // has to be deleted here.
    Aperture* thermal = apt_create(kAptThermalRound);
    ApertureParams p;
    adp_init(&p);
    apt_put_params(thermal, &p);
    // The loop stops at the first field of the count kind. The -1 stays if there is none, and the
    // caller checks for that before using the result.
    int field = -1;
    for (int i = 0; i < adp_field_count(&p) && field < 0; ++i)
        if (adp_field_kind(&p, i) == kAdpCount)
            field = i;
    apt_delete(thermal);
    return field;
}

// Each case opens the dialog anew on the same three entries: D10 a square, D11 a thermal, D12 a
// round. Leaving through 1011 drops what was typed, so no case may alter the table or record a
// command.
TEST_F(AptTableDialog, RefusedValues)
{
    put(table, 0, apt_tbl::square(254000));
    put(table, 1, apt_create(kAptThermalRound));
    put(table, 2, apt_tbl::round(254000));
    int spokes = aptdlg_test_count_field();
    // The field index is added to 1101 to get the control's id. With -1 the case would type into
    // control 1100 instead.
    ASSERT_GE(spokes, 0);
    struct Case {
        const char* what;
        std::vector<plat::UiAction> actions;
        const char* box;  // null: no refusal
    };
    // Cases that type straight into 1101 act on D10, the square; the others first go to D12 or D11
    // by number. Zero is refused for the square but accepted for the round, which is why those two
    // differ in their expected box. After the refused 2.5 the spoke field reads 2.
    std::vector<Case> cases = {
        {"D-code 9", {plat::ui::type(1008, "9"), aptdlg_tab()}, "Dcode must be 10 or greater"},
        {"D-code 10000 changes nothing", {plat::ui::type(1008, "10000"), aptdlg_tab()}, nullptr},
        {"a square of 0", {plat::ui::type(1101, "0"), aptdlg_tab()}, "Value must be greater than zero!"},
        {"a round of 0", {plat::ui::type(1008, "12"), aptdlg_tab(), plat::ui::type(1101, "0"), aptdlg_tab()},
         nullptr},
        {"spoke count 2.5",
         {plat::ui::type(1008, "11"), aptdlg_tab(), plat::ui::type(1101 + spokes, "2.5"), aptdlg_tab(),
          plat::ui::call([spokes](plat::HWND dlg) { EXPECT_EQ(frame_ui::item_text(dlg, 1101 + spokes), "2"); })},
         "Value must be an integer!"},
        {"a negative size", {plat::ui::type(1101, "-3"), aptdlg_tab()}, "Value must be a non-negative number"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_aptdlg_test_commands.clear();
        // Set back before every case, because the round and the thermal cases move to D12 and D11
        // while the square and negative-size cases rely on D10 being the entry shown.
        apt_set_current(state, 0);
        std::vector<plat::UiAction> actions = c.actions;
        // Added to a copy of the case's actions, so each script ends by closing the dialog without
        // OK.
        actions.push_back(plat::ui::click(1011));
        plat::expect_dialog("IDD_APDIALOG", actions);
        // A box is queued only where a refusal is due. An extra one then shows up in the
        // unexpected report, and a missing one as an unused expectation.
        if (c.box)
            plat::expect_box(c.box, plat::kDefaultButton);
        apt_table_edit_cmd(state);
        EXPECT_EQ(plat::unexpected_report(), "");
        EXPECT_TRUE(plat::unused_expectations().empty());
        EXPECT_TRUE(g_aptdlg_test_commands.empty());
        EXPECT_EQ(apt_size_x(apt_table_get(table, 0)), 254000);
        // Index 2 is the round whose size of 0 raised no box. The field took the value, but
        // leaving through 1011 kept it out of the table.
        EXPECT_EQ(apt_size_x(apt_table_get(table, 2)), 254000);
    }
}

// Indices 0 and 2 are in use and index 2 has no shape. Without the refusal the entry at 4 could
// have been dropped as unused, so the highest index and its size are both checked afterwards.
TEST_F(AptTableDialog, CompressRefusedWhileAShapelessIndexIsUsed)
{
    put(table, 0, apt_tbl::round(127000));
    put(table, 4, apt_tbl::round(254000));
    use(0);
    use(2);  // D12 has no shape
    plat::expect_dialog("IDD_APDIALOG", {plat::ui::click(1006), plat::ui::click(1011)});
    plat::expect_box("An aperture in use has no shape", plat::kDefaultButton);
    apt_table_edit_cmd(state);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_TRUE(g_aptdlg_test_commands.empty());
    EXPECT_EQ(apt_table_highest(table), 4);
    EXPECT_EQ(apt_size_x(apt_table_get(table, 4)), 254000);
}

// Index 0 stays, index 2 is dropped because no item uses it, and index 5 moves down to 1. The
// highest index therefore goes from 5 to 1, and the 381000 round is found at index 1.
TEST_F(AptTableDialog, CompressCommitsAndCompressesTheTable)
{
    put(table, 0, apt_tbl::round(127000));
    put(table, 2, apt_tbl::square(254000));  // used by nothing
    put(table, 5, apt_tbl::round(381000));
    use(0);
    use(5);
    apt_set_current(state, 5);
    // Filled by the lambda while the dialog is still up, since its controls can no longer be read
    // once apt_table_edit_cmd returns.
    std::string shown;
    plat::expect_dialog("IDD_APDIALOG", {
                                            plat::ui::click(1006),
                                            plat::ui::call([&](plat::HWND dlg) { shown = frame_ui::item_text(dlg, 1008); }),
                                            plat::ui::click(1011),
                                        });
    plat::expect_box("Compress commits table changes", plat::IDOK);
    apt_table_edit_cmd(state);
    EXPECT_EQ(plat::unexpected_report(), "");
    // The compress is recorded although the dialog is left through 1011 and not OK, which is what
    // the box about committing table changes announces.
    EXPECT_EQ(count(10413), 1);
    EXPECT_EQ(apt_table_highest(table), 1);
    EXPECT_EQ(apt_size_x(apt_table_get(table, 1)), 381000);
    EXPECT_EQ(shown, "11");  // the current aperture followed its move
}

// Index 0 is used but has a shape, so the search passes over it. Indices 2 and 7 are used without
// one: the first click stops at D12, the second at D17, and the third asks and then starts over at
// D12.
TEST_F(AptTableDialog, NextUndefinedFindsTheUsedShapelessEntries)
{
    put(table, 0, apt_tbl::round(127000));
    use(0);
    use(2);
    use(7);
    std::vector<std::string> shown;
    // One action value placed three times in the script. Each run appends what the D-code field
    // shows, so the order of the vector is the order of the clicks.
    auto look = plat::ui::call([&](plat::HWND dlg) { shown.push_back(frame_ui::item_text(dlg, 1008)); });
    plat::expect_dialog("IDD_APDIALOG", {
                                            plat::ui::click(1005), look,
                                            plat::ui::click(1005), look,
                                            plat::ui::click(1005), look,  // asks, OK: from the top
                                            plat::ui::click(1011),
                                        });
    plat::expect_box("Last Undefined is dcode 17.", plat::IDOK);
    apt_table_edit_cmd(state);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(shown, (std::vector<std::string>{"12", "17", "12"}));
}

// The first part has no custom in the table and gets only the box. The second puts one at index 6
// and searches twice, by a beginning that matches and by one that does not.
TEST_F(AptTableDialog, GoToCustomFindsACustomByName)
{
    put(table, 0, apt_tbl::round(127000));
    plat::expect_dialog("IDD_APDIALOG", {plat::ui::click(1007), plat::ui::click(1011)});
    plat::expect_box("No Customs in aperture table!", plat::kDefaultButton);
    apt_table_edit_cmd(state);
    EXPECT_EQ(plat::unexpected_report(), "");

    CapRec* cap = cap_new("PADX");
    Aperture* custom = apt_create(kAptCustom);
    // The aperture refers to the cap record made above, which decides the order of the cleanup at
    // the end.
    apt_set_cap(custom, cap);
    put(table, 6, custom);  // D16
    std::string shown;
    plat::expect_dialog("IDD_APDIALOG", {
                                            plat::ui::click(1007),
                                            plat::ui::call([&](plat::HWND dlg) { shown = frame_ui::item_text(dlg, 1008); }),
                                            plat::ui::click(1007),
                                            plat::ui::click(1011),
                                        });
    // The choosers are queued in the order the two clicks on 1007 open them. "PA" is enough to
    // find PADX.
    plat::expect_dialog("CUSTSEL_DLG", {plat::ui::type(1009, "PA"), plat::ui::click(1010)});
    // The name that is not found leaves the chooser open after its box, so this script needs the
    // extra click on 1011 to close it.
    plat::expect_dialog("CUSTSEL_DLG", {plat::ui::type(1009, "ZZ"), plat::ui::click(1010), plat::ui::click(1011)});
    plat::expect_box("Custom not referenced in aperture table!", plat::kDefaultButton);
    apt_table_edit_cmd(state);
    EXPECT_EQ(plat::unexpected_report(), "");
    // Read between the two searches: the custom at index 6 is D16.
    EXPECT_EQ(shown, "16");
    // The table goes first, because its custom aperture refers to the cap. Freeing the cap before
    // that would leave the entry pointing at a freed record.
    apt_table_reset(table);
    cap_free(state, cap);
}

// Rows by filter; Enter on the last defined entry makes the next index
// current with no shape.
TEST_F(AptTableDialog, FilterRowsAndEnterOnTheLastEntry)
{
    put(table, 0, apt_tbl::round(127000));
    put(table, 2, apt_tbl::square(254000));
    use(0);
    use(4);  // used, no shape
    apt_set_current(state, 2);
    auto rows = [](plat::HWND dlg) { return int(plat::SendDlgItemMessage(dlg, 1997, plat::LVM_GETITEMCOUNT, 0, 0)); };
    // Filled in the order of the radio buttons 1501, 1502, 1503. The last count is the whole range
    // of D-codes the dialog takes, 10 to 9999, which is 9999 - 10 + 1 = 9990 rows.
    std::vector<int> counts;
    std::string dcode;
    // Starts at -1 so that the 0 expected below, the line for no shape, can only come from the
    // combo box.
    int shape = -1;
    plat::expect_dialog("IDD_APDIALOG", {
                                            plat::ui::click(1501),
                                            plat::ui::call([&](plat::HWND dlg) { counts.push_back(rows(dlg)); }),
                                            plat::ui::click(1606),
                                            plat::ui::call([&](plat::HWND dlg) {
                                                dcode = frame_ui::item_text(dlg, 1008);
                                                shape = int(plat::SendDlgItemMessage(dlg, 1004, plat::CB_GETCURSEL, 0, 0));
                                            }),
                                            plat::ui::click(1502),
                                            plat::ui::call([&](plat::HWND dlg) { counts.push_back(rows(dlg)); }),
                                            plat::ui::click(1503),
                                            plat::ui::call([&](plat::HWND dlg) { counts.push_back(rows(dlg)); }),
                                            plat::ui::click(1501),
                                            plat::ui::click(1011),
                                        });
    apt_table_edit_cmd(state);
    EXPECT_EQ(plat::unexpected_report(), "");
    // D10, D12, D14 and the row after them; D10 and D14, the used ones (the
    // current index moved off the shapeless D13 to D10); every index
    EXPECT_EQ(counts, (std::vector<int>{4, 2, 9990}));
    // Index 2, D12, was current and is the last defined entry, so Enter goes on to index 3, shown
    // as D13.
    EXPECT_EQ(dcode, "13");
    EXPECT_EQ(shape, 0);
}

// The D-code column of each row after a header click.
std::vector<std::string> aptdlg_test_dcodes(plat::HWND dlg)
{
    // Asks the list row by row from the top, so the result is the order a person sees after a
    // sort, including the row for a new entry.
    std::vector<std::string> out;
    int rows = int(plat::SendDlgItemMessage(dlg, 1997, plat::LVM_GETITEMCOUNT, 0, 0));
    for (int r = 0; r < rows; ++r) {
        char text[64] = "";
        // The list writes the text through this structure: subitem 1 is the D-code column, and the
        // length keeps the copy inside the buffer. The address travels as the message's last
        // argument, so both must live until the call returns.
        plat::LVITEM it;
        it.iSubItem = 1;
        it.pszText = text;
        it.cchTextMax = int(sizeof text);
        plat::SendDlgItemMessage(dlg, 1997, plat::LVM_GETITEMTEXT, plat::WPARAM(r), reinterpret_cast<plat::LPARAM>(&it));
        out.push_back(text);
    }
    return out;
}

// The entries are chosen so that each sort gives a different order: D10 is turned by 90, D11 by 0
// and D12 by 45, and only D12 is used.
TEST_F(AptTableDialog, HeaderClicksSortAndUnitsSwitchTheShownSizes)
{
    Aperture* turned = apt_tbl::square(254000);
    apt_set_rotation(turned, 90.0);
    put(table, 0, turned);
    put(table, 1, apt_tbl::round(127000));
    Aperture* half = apt_tbl::rect(254000, 127000);
    apt_set_rotation(half, 45.0);
    put(table, 2, half);
    use(2);
    apt_set_current(state, 1);
    // Each click sorts the rows as the click before left them. From 11, 13, 12, 10 the used flag
    // moves only D12 to the end and gives 11, 13, 10, 12, so the second result depends on the
    // first.
    std::vector<std::vector<std::string>> orders;
    std::vector<std::string> sizes;
    auto order = plat::ui::call([&](plat::HWND dlg) { orders.push_back(aptdlg_test_dcodes(dlg)); });
    // Field 1101 shows the size of D11, the current entry, a round of 127000.
    auto size = plat::ui::call([&](plat::HWND dlg) { sizes.push_back(frame_ui::item_text(dlg, 1101)); });
    plat::expect_dialog("IDD_APDIALOG", {
                                            plat::ui::column_click(1997, 4), order,
                                            plat::ui::column_click(1997, 0), order,
                                            plat::ui::column_click(1997, 1), order,
                                            size, plat::ui::click(1002), size, plat::ui::click(1001), size,
                                            plat::ui::click(1011),
                                        });
    apt_table_edit_cmd(state);
    EXPECT_EQ(plat::unexpected_report(), "");
    using V = std::vector<std::string>;
    // by angle (the new-entry row D13 has none); by the used flag, keeping
    // the order among equals; by D-code
    EXPECT_EQ(orders, (std::vector<V>{V{"11", "13", "12", "10"}, V{"11", "13", "10", "12"},
                                      V{"10", "11", "12", "13"}}));
    int res = state->settings->resolution;
    // The second unit is shown with ten times the resolution of the first. The third text must
    // equal the first: switching there and back may not wear the size down.
    EXPECT_EQ(sizes, (V{unit_format_db(127000, 0, res), unit_format_db(127000, 1, res * 10),
                        unit_format_db(127000, 0, res)}));
}

// The preview: the frame black, the flash in the current layer's colour at
// its centre; none for an entry with no shape.
TEST_F(AptTableDialog, PreviewDrawsTheFlashInTheFrame)
{
    put(table, 0, apt_tbl::round(254000));
    // Checked before the pointer is used on the next lines.
    ASSERT_NE(state->attr, nullptr);
    // The preview takes its colour from the current layer, so the design's own layer is put there
    // for the time of the dialog and the old one kept for restoring.
    LayerRec* saved_layer = state->attr->layer;
    state->attr->layer = layer;
    std::vector<plat::COLORREF> seen;
    auto look = plat::ui::call([&](plat::HWND dlg) {
        plat::RECT r;
        // A failed ASSERT in here leaves only the lambda, not the test. The vector then stays
        // empty, and the size check after the dialog catches it.
        ASSERT_TRUE(ui_dlg_item_rect(dlg, 1605, &r));
        // Makes the dialog paint now; without it the pixels could be read before the preview is
        // drawn.
        plat::UpdateWindow(dlg);
        plat::HDC dc = plat::GetDC(dlg);
        // The first pixel is the middle of the frame, inside the flash. The second lies one pixel
        // in from the corner, outside the round, and gives the background.
        seen.push_back(plat::GetPixel(dc, (r.left + r.right) / 2, (r.top + r.bottom) / 2));
        seen.push_back(plat::GetPixel(dc, r.left + 1, r.top + 1));
        plat::ReleaseDC(dlg, dc);
    });
    plat::expect_dialog("IDD_APDIALOG", {look, plat::ui::click(1011)});
    apt_table_edit_cmd(state);
    EXPECT_EQ(plat::unexpected_report(), "");
    // Restored before the ASSERT below, which would leave the test at once and skip it.
    state->attr->layer = saved_layer;
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], plat::COLORREF(clr_palette_color(lyr_flash_color(layer))));
    EXPECT_EQ(seen[1], plat::COLORREF(0));
}

// Several edits through the dialog; the recorded commands run on the table
// as it was give the same table, and a size of 12.345 mil whose angle alone
// was changed keeps its exact size.
TEST_F(AptTableDialog, RecordedCommandsReplayToTheSameTable)
{
    // 12.345 * 12700 = 156781.5, rounded up. Read back from a text with two decimals, 12.35, it
    // would turn into 156845, so the exact value shows that the size was not taken from its field
    // again.
    std::int32_t odd = 156782;  // 12.345 mil
    put(table, 0, apt_tbl::rect(odd, 254000));
    put(table, 1, apt_tbl::round(127000));
    put(table, 2, apt_tbl::square(200000));
    use(0);
    apt_set_current(state, 0);
    // Each Enter (1606) stores the shown entry and moves to the next, so the script walks D10,
    // D11, D12 without typing a D-code. OK then finds nothing pending and asks no question.
    plat::expect_dialog("IDD_APDIALOG", {
                                            plat::ui::type(1604, "45"),
                                            aptdlg_tab(),
                                            plat::ui::click(1606),
                                            plat::ui::type(1101, "20"),  // D11, now current
                                            aptdlg_tab(),
                                            plat::ui::click(1606),
                                            plat::ui::select(1004, 0),  // D12 cleared
                                            plat::ui::click(1606),
                                            plat::ui::click(1010),
                                        });
    apt_table_edit_cmd(state);
    EXPECT_EQ(plat::unexpected_report(), "");
    // Two entries changed, D10 by its angle and D11 by its size, and D12 was deleted.
    EXPECT_EQ(count(11005), 2);
    EXPECT_EQ(count(11006), 1);
    Aperture* turned = apt_table_get(table, 0);
    EXPECT_EQ(apt_size_x(turned), odd);
    EXPECT_EQ(apt_size_y(turned), 254000);
    EXPECT_DOUBLE_EQ(apt_rotation(turned), 45.0);
    EXPECT_EQ(apt_size_x(apt_table_get(table, 1)), 254000);
    EXPECT_TRUE(apt_table_is_undefined(apt_table_get(table, 2)));

    // the table as it was, then the recorded commands without the dialog
    apt_tbl::Table edited;
    // The edited entries are kept as clones, because the reset below empties the table that holds
    // the originals.
    for (int i = 0; i <= apt_table_highest(table); ++i)
        if (!apt_table_is_undefined(apt_table_get(table, i)))
            put(edited.t, i, apt_clone(apt_table_get(table, i)));
    // A copy, since the hook is still installed: a replayed command that reached it would append
    // to the global vector and could invalidate the loop over it.
    std::vector<AptDlgCommand> commands = g_aptdlg_test_commands;
    apt_table_reset(table);
    put(table, 0, apt_tbl::rect(odd, 254000));
    put(table, 1, apt_tbl::round(127000));
    put(table, 2, apt_tbl::square(200000));
    // Order matters, so the commands run as they were posted. The numbers between the first one
    // and the text were not recorded and are passed as 0.
    for (const AptDlgCommand& c : commands)
        cmd_macro_exec(state, c.id, c.a1, 0, 0, 0, 0, c.text.c_str());
    // D12 was the top entry, so a deletion lost in the replay shows up here. Equal tops also mean
    // that the loop below covers both tables.
    ASSERT_EQ(apt_table_highest(table), apt_table_highest(edited.t));
    for (int i = 0; i <= apt_table_highest(table); ++i) {
        Aperture* a = apt_table_get(table, i);
        Aperture* b = apt_table_get(edited.t, i);
        EXPECT_EQ(apt_table_is_undefined(a), apt_table_is_undefined(b)) << i;
        // The shapes are compared only where both entries have one; a mismatch in that was already
        // reported by the line above.
        if (!apt_table_is_undefined(a) && !apt_table_is_undefined(b)) {
            EXPECT_TRUE(apt_equals(a, b)) << i;
        }
    }
}

}  // namespace
