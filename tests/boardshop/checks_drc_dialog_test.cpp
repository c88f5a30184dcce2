// The DRC dialog driven as a person would: what Cancel, Save and Run post,
// values and filters as typed, a pass repaired for the design with one
// message, adding, switching and deleting passes, layers to test, and rules
// files loaded and saved.
#include <string>
#include <vector>

#include "checks/checks.h"
#include "macro/macro.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "plat/controls.h"
#include "plat/dialog.h"
#include "plat/msgbox.h"
#include "plat/testdriver.h"
#include "plat/window.h"

#include "checks_drc_util.h"

namespace {

using namespace plat::ui;
using drc_test::kMil;

constexpr const char* kDlgInvalid = "The pass being displayed had invalid settings for the current database.";

// the macro commands posted since the log held `from` entries
std::vector<std::string> dlg_posted(std::size_t from = 0)
{
    std::vector<std::string> out;
    const std::vector<plat::UiLogEntry>& log = plat::ui_log();
    for (std::size_t i = from; i < log.size(); ++i)
        if (log[i].kind == "macro")
            out.push_back(log[i].text);
    return out;
}

bool dlg_enabled(plat::HWND dlg, int id) { return plat::IsWindowEnabled(plat::GetDlgItem(dlg, id)) != 0; }
bool dlg_checked(plat::HWND dlg, int id) { return plat::IsDlgButtonChecked(dlg, id) == plat::BST_CHECKED; }

std::string dlg_combo_text(plat::HWND dlg, int id)
{
    const auto at = plat::SendDlgItemMessage(dlg, id, plat::CB_GETCURSEL, 0, 0);
    char text[128] = "";
    if (at >= 0)
        plat::SendDlgItemMessage(dlg, id, plat::CB_GETLBTEXT, plat::WPARAM(at), reinterpret_cast<plat::LPARAM>(text));
    return text;
}

std::vector<std::string> dlg_list(plat::HWND dlg, int id, bool combo = false)
{
    std::vector<std::string> out;
    const auto n = plat::SendDlgItemMessage(dlg, id, combo ? plat::CB_GETCOUNT : plat::LB_GETCOUNT, 0, 0);
    for (int i = 0; i < n; ++i) {
        char text[128] = "";
        plat::SendDlgItemMessage(dlg, id, combo ? plat::CB_GETLBTEXT : plat::LB_GETTEXT, plat::WPARAM(i),
                                 reinterpret_cast<plat::LPARAM>(text));
        out.push_back(text);
    }
    return out;
}

class ChkDrcDialog : public drc_test::DrcDesign {
  protected:
    LayerRec* nc = nullptr;

    void SetUp() override
    {
        drc_test::DrcDesign::SetUp();
        // every other layer of the design out of the way: Temporary
        for (LayerRec* l = lyr_first(state->current_list); l; l = lyr_next(l))
            if (l != top && l != inner && l != bottom) {
                l->type = 13;
                l->status = 0;
            }
    }
    void TearDown() override
    {
        if (nc)
            nc_path_list_release(state, nc, lyr_nc_paths(nc));
        drc_test::DrcDesign::TearDown();
    }
    // a pass testing the Top layer
    DrcPass* pass(const char* name)
    {
        DrcPass* p = drc_pass_new();
        drc_text_set(p->name, name);
        drc_pass_append(state, p);
        DrcLayerSel* s = drc_layer_sel_new();
        drc_layer_sel_set_layer(s, top);
        drc_pass_add_layer_sel(p, s);
        p->checks = DRCF_TRKTRK;
        p->trk2trk = 5 * kMil;
        return p;
    }
    // an NC data layer holding a drill path
    void drills(int number)
    {
        nc = layer(number, 21);
        nc_path_append(state, lyr_nc_paths(nc), nc_path_new(state, 2, 1, 0, 0, 0, 0, 0));
    }
    static std::string label(LayerRec* l)
    {
        char text[64] = "";
        lyr_label(l, text);
        return text;
    }
};

// Cancel leaves the pass and posts nothing; Save posts one command per
// changed field, the filter without its blanks.
TEST_F(ChkDrcDialog, CancelPostsNothingAndSaveOneCommandPerChangedField)
{
    DrcPass* p = pass("DEFAULT");
    p->checks = DRCF_TRKTRK;
    const std::vector<plat::UiAction> edits = {type(1203, "7"), key(plat::VK_TAB), type(1204, "1 2"),
                                               key(plat::VK_TAB)};
    std::vector<plat::UiAction> cancel = edits, save = edits;
    cancel.push_back(click(1903));
    save.push_back(click(1902));
    plat::expect_dialog("DRC_DLG", cancel);
    EXPECT_EQ(drc_dialog_open(state), 0);
    EXPECT_TRUE(dlg_posted().empty());
    EXPECT_EQ(p->trk2trk, 5 * kMil);
    plat::expect_dialog("DRC_DLG", save);
    EXPECT_EQ(drc_dialog_open(state), 0);
    EXPECT_EQ(dlg_posted(), (std::vector<std::string>{"drc_Set_Trk2Trk_Val@ 0 88900", "drc_Set_Trk2Trk_Dcode@ 0 12"}));
    EXPECT_EQ(p->trk2trk, 7 * kMil);
    EXPECT_STREQ(p->t2t_filter, "12");
    EXPECT_EQ(plat::unexpected_report(), "");
}

// An emptied value edit keeps the value; a non-number is refused and the
// value shown again (it never becomes 0).
TEST_F(ChkDrcDialog, ValueEditKeepsItsValueWhenEmptiedOrNotANumber)
{
    DrcPass* p = pass("DEFAULT");
    p->checks = DRCF_TRKTRK;
    std::string emptied, refused;
    plat::expect_dialog("DRC_DLG", {type(1203, ""), key(plat::VK_TAB), type(1203, "abc"), key(plat::VK_TAB),
                                    call([&](plat::HWND d) { refused = frame_ui::item_text(d, 1203); }),
                                    click(1902)});
    plat::expect_box("Please enter a number.", plat::kDefaultButton);
    drc_dialog_open(state);
    EXPECT_EQ(refused, "5.0");
    EXPECT_TRUE(dlg_posted().empty());
    EXPECT_EQ(p->trk2trk, 5 * kMil);
    EXPECT_EQ(plat::unexpected_report(), "");
}

// A Drill-Mask check whose mask selector names a type the design lacks is
// switched off and its combo takes the default mask layer; an empty
// Drill-Pad pad selector takes the first electrical layer that is On; one
// message says so.
TEST_F(ChkDrcDialog, InvalidSettingsAreRepairedAndReportedOnce)
{
    LayerRec* mask = layer(11, 11);
    drills(10);
    DrcPass* p = pass("DEFAULT");
    p->ring_checks = DRCF_DRILLMASK;
    drc_layer_sel_set_layer(&p->drill2mask_drill_lyr, nc);
    drc_layer_sel_set_type(&p->drill2mask_mask_lyr, 12, 0);  // no Mask bot layer
    drc_layer_sel_set_layer(&p->drill2pad_drill_lyr, nc);
    top->status = 1;  // Off: the pad default is the next electrical layer
    bool drill_mask_on = true, drill_mask_enabled = false;
    std::string mask_combo, pad_combo;
    std::vector<std::string> pads;
    plat::expect_dialog("DRC_DLG", {call([&](plat::HWND d) {
                                        drill_mask_on = dlg_checked(d, 1501);
                                        drill_mask_enabled = dlg_enabled(d, 1501);
                                        mask_combo = dlg_combo_text(d, 1504);
                                        pad_combo = dlg_combo_text(d, 1604);
                                        pads = dlg_list(d, 1604, true);
                                    }),
                                    click(1902)});
    plat::expect_box(kDlgInvalid, plat::kDefaultButton);
    drc_dialog_open(state);
    EXPECT_EQ(plat::unexpected_report(), "") << "the message comes once";
    EXPECT_FALSE(drill_mask_on);
    EXPECT_TRUE(drill_mask_enabled);
    EXPECT_EQ(mask_combo, label(mask));
    EXPECT_EQ(pad_combo, label(inner));
    EXPECT_EQ(pads, (std::vector<std::string>{label(top), label(inner), label(bottom), "[All Electrical]",
                                              "[Outer Electrical]", "[Inner Electrical]", "[Inner Pos Electrical]",
                                              "[Inner Neg Electrical]", "[Top]", "[Internal]", "[Bottom]",
                                              "[Pos Plane]", "[Neg Plane]"}));
    EXPECT_EQ(p->ring_checks, 0u);
    EXPECT_EQ(p->drill2mask_mask_lyr.layer, mask);
    EXPECT_EQ(p->drill2pad_pad_lyr.layer, inner);
}

// A pass that leaves the layers of checks that are off empty is no fault:
// on first use the dialog shows their defaults without the invalid-settings
// box, a rules file loads without asking to save changes nobody made, and
// the pass list then names the pass as the file does.
TEST_F(ChkDrcDialog, FirstUseAsksNothingAndALoadedPassShowsItsName)
{
    layer(11, 11);
    drills(10);
    DrcPass* demo = drc_pass_new();
    drc_text_set(demo->name, "Demo Rules");
    demo->checks = DRCF_TRKTRK;
    demo->trk2trk = 7 * kMil;
    const std::string rules = home.file("demo.drc");
    ASSERT_EQ(drc_rules_write(state, rules.c_str(), demo), 0);
    drc_pass_free(demo);
    ASSERT_EQ(drc_pass_first(state), nullptr) << "a design without passes";
    std::vector<std::string> before, after;
    plat::expect_dialog("DRC_DLG", {call([&](plat::HWND d) { before = dlg_list(d, 1003); }), click(1001),
                                    call([&](plat::HWND d) { after = dlg_list(d, 1003); }), click(1903)});
    plat::expect_file("open", {rules});
    drc_dialog_open(state);
    EXPECT_EQ(plat::unexpected_report(), "") << "no box on first use or on loading";
    EXPECT_EQ(before, (std::vector<std::string>{"DEFAULT"}));
    EXPECT_EQ(after, (std::vector<std::string>{"Demo Rules"}));
}

// Without a Border layer "Outline" is disabled and a pass's outline check
// goes silently; with one it stays.
TEST_F(ChkDrcDialog, OutlineNeedsABorderLayer)
{
    struct Case {
        const char* name;
        bool border;
    };
    for (const Case c : {Case{"no border", false}, Case{"border", true}}) {
        SCOPED_TRACE(c.name);
        if (c.border)
            layer(7, 6);
        drc_state_init(state);
        const std::size_t mark = plat::ui_log().size();
        DrcPass* p = pass("DEFAULT");
        p->checks = DRCF_OUTLINE | DRCF_TRKTRK;
        bool enabled = !c.border, checked = !c.border;
        plat::expect_dialog("DRC_DLG", {call([&](plat::HWND d) {
                                            enabled = dlg_enabled(d, 1211);
                                            checked = dlg_checked(d, 1211);
                                        }),
                                        click(1902)});
        drc_dialog_open(state);
        EXPECT_EQ(plat::unexpected_report(), "") << "no message";
        EXPECT_EQ(enabled, c.border);
        EXPECT_EQ(checked, c.border);
        EXPECT_EQ(dlg_posted(mark),
                  c.border ? std::vector<std::string>{} : std::vector<std::string>{"drc_Set_Outline_Test@ 0 0"});
    }
}

// Adding a pass of a known name selects it and posts nothing; a new name is
// posted and shown; switching away from a changed copy asks, and Yes posts
// the changes under the old pass's number.
TEST_F(ChkDrcDialog, AddingAndSwitchingPasses)
{
    pass("DEFAULT");
    DrcPass* other = pass("OTHER");
    other->trk2trk = 9 * kMil;
    bool delete_enabled = false;
    std::string shown_other, list_after;
    plat::expect_dialog("DRC_DLG",
                        {call([&](plat::HWND d) { delete_enabled = dlg_enabled(d, 1005); }), click(1004),
                         call([&](plat::HWND d) { shown_other = frame_ui::item_text(d, 1203); }), type(1203, "6"),
                         key(plat::VK_TAB), click(1004),
                         call([&](plat::HWND d) {
                             const auto at = plat::SendDlgItemMessage(d, 1003, plat::LB_GETCURSEL, 0, 0);
                             list_after = dlg_list(d, 1003)[std::size_t(at)];
                         }),
                         click(1903)});
    plat::expect_dialog("DRC_ADDPASS_DLG", {type(2001, "OTHER"), click(2002)});
    plat::expect_dialog("DRC_ADDPASS_DLG", {type(2001, "THIRD"), click(2002)});
    plat::expect_box("Save changes?", plat::IDYES);
    drc_dialog_open(state);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_TRUE(delete_enabled);
    EXPECT_EQ(shown_other, "9.0");
    EXPECT_EQ(list_after, "THIRD");
    EXPECT_EQ(dlg_posted(), (std::vector<std::string>{"drc_Add_PassName@ THIRD", "drc_Set_Trk2Trk_Val@ 1 76200"}));
    EXPECT_EQ(other->trk2trk, 6 * kMil);
    ASSERT_NE(drc_pass_find_by_name(state, "THIRD"), nullptr);
}

// Deleting passes before the edited one posts a delete per pass, highest
// first, and the copy's changes then go to its pass's new number; deleting
// the edited pass drops the copy. DEFAULT is never offered; one pass
// leaves Delete disabled.
TEST_F(ChkDrcDialog, DeletedPassesArePostedAndTheCopyFollowsItsPass)
{
    pass("DEFAULT");
    pass("A");
    pass("B");
    DrcPass* c = pass("C");
    std::vector<std::string> offered;
    plat::expect_dialog("DRC_DLG", {select(1003, 3), type(1203, "8"), key(plat::VK_TAB), click(1005), click(1902)});
    plat::expect_dialog("DRC_LYR_DLG", {call([&](plat::HWND d) { offered = dlg_list(d, 3001); }),
                                        select_many(3001, {0, 1}), click(3002)});
    drc_dialog_open(state);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(offered, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(dlg_posted(), (std::vector<std::string>{"drc_Delete_Pass@ 2", "drc_Delete_Pass@ 1",
                                                      "drc_Set_Trk2Trk_Val@ 1 101600"}));
    EXPECT_EQ(c->pass_id, 1);
    EXPECT_EQ(c->trk2trk, 8 * kMil);
    EXPECT_EQ(drc_pass_find(state, 0)->trk2trk, 5 * kMil);

    // the edited pass itself goes: the dialog shows DEFAULT and Save posts
    // nothing more
    const std::size_t mark = plat::ui_log().size();
    bool delete_enabled = true;
    std::string shown;
    plat::expect_dialog("DRC_DLG", {select(1003, 1), type(1203, "3"), key(plat::VK_TAB), click(1005),
                                    call([&](plat::HWND d) {
                                        shown = frame_ui::item_text(d, 1203);
                                        delete_enabled = dlg_enabled(d, 1005);
                                    }),
                                    click(1902)});
    plat::expect_dialog("DRC_LYR_DLG", {select_many(3001, {0}), click(3002)});
    drc_dialog_open(state);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(dlg_posted(mark), (std::vector<std::string>{"drc_Delete_Pass@ 1"}));
    EXPECT_EQ(shown, "5.0");
    EXPECT_FALSE(delete_enabled);
    EXPECT_EQ(drc_pass_find(state, 1), nullptr);
}

// Layers to test: added from the design's labels and the groups, an equal
// entry not twice; deleted by name; Save posts the delete before the add.
TEST_F(ChkDrcDialog, LayersToTestAreAddedAndDeleted)
{
    DrcPass* p = pass("DEFAULT");
    std::vector<std::string> shown;
    std::vector<std::string> offered;
    plat::expect_dialog("DRC_DLG", {click(1302), click(1303), call([&](plat::HWND d) { shown = dlg_list(d, 1301); }),
                                    click(1902)});
    plat::expect_dialog("DRC_LYR_DLG", {call([&](plat::HWND d) { offered = dlg_list(d, 3001); }),
                                        select_text(3001, label(top)), select_text(3001, "[Inner Electrical]"),
                                        call([&](plat::HWND d) {
                                            // both stay chosen
                                            plat::SendDlgItemMessage(d, 3001, plat::LB_SETSEL, 1, 0);
                                        }),
                                        click(3002)});
    plat::expect_dialog("DRC_LYR_DLG", {select_text(3001, label(top)), click(3002)});
    drc_dialog_open(state);
    EXPECT_EQ(plat::unexpected_report(), "");
    ASSERT_GE(offered.size(), 10u);
    EXPECT_EQ(offered.front(), label(lyr_first(state->current_list)));
    EXPECT_EQ(offered.back(), "[Neg Plane]");
    EXPECT_EQ(shown, (std::vector<std::string>{"[Inner Electrical]"}));
    ASSERT_NE(p->layers.first, nullptr);
    EXPECT_EQ(p->layers.first->type, 34);
    EXPECT_EQ(p->layers.first->next, nullptr);
    const std::vector<std::string> posted = dlg_posted();
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].rfind("drc_Delete_Drc_Lyr@", 0), 0u) << posted[0];
    EXPECT_EQ(posted[1].rfind("drc_Add_Drc_Lyr_To_Pass@", 0), 0u) << posted[1];
}

// Run: the error file and its deletion posted, the copy's changes, then the
// negative-plane refresh; "Delete Old Violations" stored.
TEST_F(ChkDrcDialog, RunPostsTheErrorFileTheChangesAndTheRefresh)
{
    drills(10);
    LayerRec* plane = layer(3, 2);
    DrcPass* p = pass("DEFAULT");
    p->special_checks = DRCF_PLDRILLCOP;
    drc_layer_sel_set_layer(&p->spchk_drill_lyr, nc);
    drc_layer_sel_set_layer(&p->spchk_copper_lyr, plane);
    drc_layer_sel_set_layer(&p->drill2pad_drill_lyr, nc);
    drc_layer_sel_set_layer(&p->drill2pad_pad_lyr, top);
    *drc_delete_old(state) = 0;
    std::string error_file;
    bool refresh_enabled = false;
    plat::expect_dialog("DRC_DLG", {call([&](plat::HWND d) {
                                        error_file = frame_ui::item_text(d, 1103);
                                        refresh_enabled = dlg_enabled(d, 1809);
                                    }),
                                    check(1101), check(1102), check(1809), type(1103, "out.drc"), type(1804, "12"),
                                    key(plat::VK_TAB), click(1901)});
    EXPECT_EQ(drc_dialog_open(state), 1);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_NE(error_file.find("/errors.drc"), std::string::npos) << error_file;
    EXPECT_EQ(error_file.front(), '/');
    EXPECT_TRUE(refresh_enabled);
    EXPECT_EQ(*drc_delete_old(state), 1);
    EXPECT_EQ(dlg_posted(), (std::vector<std::string>{"drc_seterrorfile@ out.drc", "drc_deletefile@ out.drc",
                                                      "drc_Set_PlatedDrill2Cop_Val@ 0 152400", "drc_refreshnegplanes@"}));
    EXPECT_EQ(p->drills2copper, 12 * kMil);
}

// A rules file saved from the dialog and loaded back into a changed copy
// brings the saved value back; a missing file is named.
TEST_F(ChkDrcDialog, RulesFilesSavedAndLoaded)
{
    DrcPass* p = pass("DEFAULT");
    p->checks = DRCF_TRKTRK;
    const std::string rules = home.file("pass.drc"), missing = home.file("none.drc");
    std::string after_load;
    plat::expect_dialog("DRC_DLG", {type(1203, "4"), key(plat::VK_TAB), click(1002), type(1203, "9"),
                                    key(plat::VK_TAB), click(1001), click(1001),
                                    call([&](plat::HWND d) { after_load = frame_ui::item_text(d, 1203); }),
                                    click(1903)});
    plat::expect_file("save", {rules});
    plat::expect_box("Wrote DRC Rules to: " + rules, plat::kDefaultButton);
    plat::expect_box("Save changes?", plat::IDNO);
    plat::expect_file("open", {missing});
    plat::expect_box("Cannot Find : " + missing, plat::kDefaultButton);
    plat::expect_box("Save changes?", plat::IDNO);
    plat::expect_file("open", {rules});
    drc_dialog_open(state);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(after_load, "4.0");
    EXPECT_EQ(dlg_posted(), (std::vector<std::string>{"drc_Set_Trk2Trk_Val@ 0 50800"}));
    EXPECT_EQ(p->trk2trk, 4 * kMil);
}

// A damaged rules file: "Problem Reading DRC Rules" with the file, the line
// and what was wrong, and the dialog's pass as it was.
TEST_F(ChkDrcDialog, ADamagedRulesFileIsNamedWithItsLineAndChangesNothing)
{
    DrcPass* p = pass("DEFAULT");
    p->checks = DRCF_TRKTRK;
    p->trk2trk = 4 * kMil;
    const std::string rules = home.file("bad.drc");
    frame_test::write_file(rules, "DRC_Rules_File_V2\nPass_Name DEFAULT\nData_Format English\n"
                                  "Track_To_Track 1 1e300\n");
    std::string after_load;
    plat::expect_dialog("DRC_DLG", {click(1001), call([&](plat::HWND d) { after_load = frame_ui::item_text(d, 1203); }),
                                    click(1903)});
    plat::expect_file("open", {rules});
    plat::expect_box("Problem Reading DRC Rules", plat::kDefaultButton);
    const std::size_t from = plat::ui_log().size();
    drc_dialog_open(state);
    EXPECT_EQ(plat::unexpected_report(), "");
    std::string shown;
    for (std::size_t i = from; i < plat::ui_log().size(); ++i)
        if (plat::ui_log()[i].kind == "box")
            shown = plat::ui_log()[i].text;
    EXPECT_EQ(shown, "Problem Reading DRC Rules\n" + rules +
                         ", line 4: Track_To_Track record: field 3 (value) \"1e300\" is beyond the database limit "
                         "of 715000000 units");
    EXPECT_EQ(after_load, "4.0");
    EXPECT_EQ(p->trk2trk, 4 * kMil);
}

// Browse names the error file (a cancelled choice keeps the name) and posts
// nothing; a save and a load of a rules file are written into the macro
// being recorded as comment lines, the save with the pass's number.
TEST_F(ChkDrcDialog, BrowseAndRulesFilesInARecording)
{
    pass("DEFAULT");
    pass("SECOND");
    const std::string script = home.file("rec.mac"), rules = home.file("second.drc"),
                      errors = home.file("checked.drc");
    ASSERT_EQ(mac_record_start(state, script.c_str()), 1);
    std::string after_cancel, after_browse;
    plat::expect_dialog("DRC_DLG", {select(1003, 1), click(1104),
                                    call([&](plat::HWND d) { after_cancel = frame_ui::item_text(d, 1103); }),
                                    click(1104),
                                    call([&](plat::HWND d) { after_browse = frame_ui::item_text(d, 1103); }),
                                    click(1002), click(1001), click(1903)});
    plat::expect_cancel("save");
    plat::expect_file("save", {errors});
    plat::expect_file("save", {rules});
    plat::expect_box("Wrote DRC Rules to: " + rules, plat::kDefaultButton);
    plat::expect_file("open", {rules});
    const std::size_t from = plat::ui_log().size();
    drc_dialog_open(state);
    ASSERT_EQ(mac_record_stop(state), 1);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_NE(after_cancel.find("/errors.drc"), std::string::npos) << after_cancel;
    EXPECT_EQ(after_browse, errors);
    EXPECT_TRUE(dlg_posted(from).empty());
    const std::string text = frame_test::read_file(script);
    const std::string lines = "' drc_SavePass@ 1,\"" + rules + "\"\n' drc_LoadPass@ \"" + rules + "\"\n";
    EXPECT_NE(text.find(lines), std::string::npos) << text;
}

// The dialog opens with the focus on Track-Track; Enter moves it on to the
// next control and Escape cancels, posting nothing.
TEST_F(ChkDrcDialog, EnterMovesTheFocusOnAndEscapeCancels)
{
    pass("DEFAULT");
    int first = 0, next = 0, after_enter = 0;
    plat::expect_dialog("DRC_DLG", {call([&](plat::HWND d) {
                                        first = plat::GetDlgCtrlID(plat::GetFocus());
                                        next = plat::GetDlgCtrlID(plat::GetNextDlgTabItem(d, plat::GetFocus(), 0));
                                    }),
                                    key(plat::VK_RETURN),
                                    call([&](plat::HWND) { after_enter = plat::GetDlgCtrlID(plat::GetFocus()); }),
                                    key(plat::VK_ESCAPE)});
    drc_dialog_open(state);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(first, 1202);
    EXPECT_NE(next, first);
    EXPECT_EQ(after_enter, next);
    EXPECT_TRUE(dlg_posted().empty());
}

// A design of graphic and NC data layers only: the mask and pad combos list
// the graphic layers and Drill-Mask and Drill-Pad can be used. The dialog
// opens on the first pass though another one is current.
TEST_F(ChkDrcDialog, GraphicDesignAndTheFirstPass)
{
    for (LayerRec* l : {top, inner, bottom})
        l->type = 4;
    drills(10);
    DrcPass* p = pass("DEFAULT");
    pass("SECOND");
    drc_state(state)->current_pass = 1;
    drc_layer_sel_set_layer(&p->drill2mask_drill_lyr, nc);
    drc_layer_sel_set_layer(&p->drill2mask_mask_lyr, inner);
    drc_layer_sel_set_layer(&p->drill2pad_drill_lyr, nc);
    drc_layer_sel_set_layer(&p->drill2pad_pad_lyr, bottom);
    drc_layer_sel_set_layer(&p->spchk_drill_lyr, nc);
    drc_layer_sel_set_layer(&p->spchk_copper_lyr, top);
    std::vector<std::string> masks, pads, drills_listed;
    bool drill_mask = false, drill_pad = false, top_mask = true;
    int pass_shown = -1;
    std::string mask_combo;
    plat::expect_dialog("DRC_DLG", {call([&](plat::HWND d) {
                                        masks = dlg_list(d, 1504, true);
                                        pads = dlg_list(d, 1604, true);
                                        drills_listed = dlg_list(d, 1503, true);
                                        drill_mask = dlg_enabled(d, 1501);
                                        drill_pad = dlg_enabled(d, 1601);
                                        top_mask = dlg_enabled(d, 1402);
                                        mask_combo = dlg_combo_text(d, 1504);
                                        pass_shown = int(plat::SendDlgItemMessage(d, 1003, plat::LB_GETCURSEL, 0, 0));
                                    }),
                                    click(1903)});
    drc_dialog_open(state);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(masks, (std::vector<std::string>{label(top), label(inner), label(bottom), "[All Mask]", "[Mask top]",
                                               "[Mask bot]"}));
    ASSERT_GE(pads.size(), 3u);
    EXPECT_EQ(pads[2], label(bottom));
    EXPECT_EQ(drills_listed, (std::vector<std::string>{label(nc), "[NC Primary]", "[NC Secondary]"}));
    EXPECT_TRUE(drill_mask);
    EXPECT_TRUE(drill_pad);
    EXPECT_FALSE(top_mask);
    EXPECT_EQ(mask_combo, label(inner));
    EXPECT_EQ(pass_shown, 0);
}

}  // namespace
