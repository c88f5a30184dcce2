// Netlist Extract's dialog scripted: the technology report of each kind of
// board, the switches it opens with and what OK posts; and the questions of
// Assign Single Pt Nets.
#include <string>
#include <vector>

#include "checks/checks.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/records.h"
#include "nc/nc.h"
#include "plat/dialog.h"
#include "plat/msgbox.h"
#include "plat/testdriver.h"
#include "plat/window.h"

#include "design_fixture.h"

namespace {

// Collects the text of the "macro" entries in the UI log, in the order they were logged. The log
// is only read, so a test that runs two commands compares the macros of both.
std::vector<std::string> xd_posted()
{
    std::vector<std::string> out;
    for (const plat::UiLogEntry& e : plat::ui_log())
        if (e.kind == "macro")
            out.push_back(e.text);
    return out;
}

// Reads a control's text while the dialog is still open. The buffer starts empty and holds 127
// characters plus the terminator, which bounds the report texts that can be compared here.
std::string xd_text(plat::HWND dlg, int id)
{
    char buf[128] = "";
    plat::GetDlgItemText(dlg, id, buf, sizeof buf);
    return buf;
}

// A started design cut down to four layers that matter: top (number 0), bottom (1) and two NC data
// layers (2 and 3, type 21), the first of which is also the assigned through-drill layer.
class ChkNetExtractDialog : public design_test::StartedDesign {
protected:
    LayerRec* top = nullptr;
    LayerRec* bottom = nullptr;
    LayerRec* drill = nullptr;
    LayerRec* drill2 = nullptr;

    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        // Off while the fixture edits the design, so that its layers, paths and nets are not
        // journalled; TearDown switches it on again only after its own deletions.
        undo_set_recording(0);
        // Every layer becomes type 5 first, so that only the layers given a type below can count
        // as electrical or NC data.
        for (LayerRec* l = lyr_first(state->current_list); l; l = lyr_next(l))
            l->type = 5;
        top = layer(0, 0);
        bottom = layer(1, 3);
        drill = lyr_put_type(lyr_find(state->current_list, 2), 21);
        drill2 = lyr_put_type(lyr_find(state->current_list, 3), 21);
        // One drill path (kind 2) with a single hit at the origin gives the through-drill layer
        // real drill data.
        NcPath* p = nc_path_new(state, 2, 1, 0, 0, 0, 0, 0);
        nc_path_append(state, lyr_nc_paths(drill), p);
        nc_drill_add_hit(state, p, 0, 0);
        dsn_layer_sets(state)->thru_drill = drill;
    }
    void TearDown() override
    {
        // The sets and the through-drill pointer are dropped before the base class tears the
        // design down, so neither still refers to its layers.
        lyr_set_clear_list(dsn_layer_sets(state));
        dsn_layer_sets(state)->thru_drill = nullptr;
        net_remove_all(state, net_list(state), 1);
        nc_path_delete_all(state, drill, lyr_nc_paths(drill));
        undo_set_recording(1);
        design_test::StartedDesign::TearDown();
    }
    // Finds a layer by number and overwrites its type. The number must exist in the current list,
    // as the result is used without a check.
    LayerRec* layer(int number, int type)
    {
        LayerRec* l = lyr_find(state->current_list, number);
        l->type = type;
        return l;
    }
    // Fills layer set `number`, with slots counted from 1: {top, bottom} puts top in slot 1 and
    // bottom in slot 2.
    void set_of(int number, int type, std::vector<LayerRec*> members)
    {
        LayerSet* s = lyr_set_get(dsn_layer_sets(state), number);
        s->type = type;
        int slot = 1;
        for (LayerRec* l : members)
            lyr_set_put_member(s, slot++, l);
    }
};

// The report for each technology, with the through-drill layer found.
TEST_F(ChkNetExtractDialog, TechnologyReport)
{
    // With both layers at type 21 the status would be the "Multiple NC Data Layers" text that the
    // next test expects.
    drill2->type = 5;  // one NC data layer
    struct Row {
        const char* name;
        // Otherwise the set's type: 0 is reported as MCM, 1 as Blind and Buried.
        int set_type;        // -1 no layer set
        bool all_in_set;
        const char* technology, *status, *action;
        bool drill_label;    // else "Not Applicable"
    };
    const Row rows[] = {
        {"through hole", -1, false, " Through Hole", "Data is OK", "Proceed", true},
        {"mcm, complete", 0, true, " MCM", "Each Electrical Layer is in a Layer Set", "Proceed", false},
        {"mcm, bottom missing", 0, false, " MCM", "Some Electrical Layer(s) not in Layer Set",
         "Go to Tables | Layer Sets then extract", false},
        {"blind, bottom missing", 1, false, " Blind and Buried", "Some Electrical Layer(s) not in Layer Set",
         "Proceed", true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The rows share one design, so each starts from no sets and the same through-drill layer.
        lyr_set_clear_list(dsn_layer_sets(state));
        dsn_layer_sets(state)->thru_drill = drill;
        if (r.set_type >= 0)
            set_of(1, r.set_type, r.all_in_set ? std::vector<LayerRec*>{top, bottom} : std::vector<LayerRec*>{top});
        ChkExtractReport rep{};
        chk_extract_technology(state, pst_through_drill_layer(state), &rep);
        EXPECT_STREQ(rep.technology, r.technology);
        EXPECT_STREQ(rep.status, r.status);
        EXPECT_STREQ(rep.action, r.action);
        // Where a drill label applies, the report leaves this field empty; the dialog fills in the
        // layer's label itself, as the next test shows.
        EXPECT_STREQ(rep.drill, r.drill_label ? "" : "Not Applicable");
    }
    // blind and buried without a through-drill layer: the sets come first
    drill->type = 5;
    // The last row's set is still in place: type 1, holding top alone. That board answered
    // "Proceed" while it had a through-drill layer, so the missing drill layer alone changes the
    // action.
    dsn_layer_sets(state)->thru_drill = nullptr;
    ChkExtractReport rep{};
    chk_extract_technology(state, nullptr, &rep);
    EXPECT_STREQ(rep.action, "Go to Tables | Layer Sets then extract");
}

// A second NC data layer after the through-drill layer asks to check the
// drill data; the dialog shows the report and the drill layer's label.
TEST_F(ChkNetExtractDialog, SecondNcLayerAsksToCheckTheDrills)
{
    // Captured by reference from inside the script, because the controls can be read only while
    // the dialog is open; the checks follow once the command has returned.
    std::string technology, status, drill_text;
    plat::expect_dialog("NETL_EXTRACT_DLG", {plat::ui::call([&](plat::HWND dlg) {
                                                 technology = xd_text(dlg, kNetExtractDlgTechnology);
                                                 status = xd_text(dlg, kNetExtractDlgStatus);
                                                 drill_text = xd_text(dlg, kNetExtractDlgDrillStatus);
                                             }),
                                             plat::ui::click(plat::IDCANCEL)});
    cmd_utilities_netlist_extract(state);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(technology, " Through Hole");
    EXPECT_EQ(status, "Multiple NC Data Layers, check Drill Data");
    char label[64];
    lyr_label(drill, label);
    // The dialog puts one space after the label.
    EXPECT_EQ(drill_text, std::string(label) + " ");
    EXPECT_TRUE(xd_posted().empty()) << "Cancel posts nothing";
}

// Without nets the treatments are disabled and the run is mode 2; "Single
// Point Net" always opens off, "Allow nets without pads" as last saved.
TEST_F(ChkNetExtractDialog, OkPostsTheExtractionAndKeepsTheAllowSwitch)
{
    plat::expect_dialog("NETL_EXTRACT_DLG",
                        {plat::ui::call([](plat::HWND dlg) {
                             for (int id : {kNetExtractDlgAugment, kNetExtractDlgExplodeKeepPlanes,
                                            kNetExtractDlgExplode})
                                 EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(dlg, id))) << id;
                             // Explode stays ticked although it is disabled, and that is where the
                             // mode 2 in the posted macro comes from.
                             EXPECT_EQ(plat::IsDlgButtonChecked(dlg, kNetExtractDlgExplode), plat::BST_CHECKED);
                         }),
                         plat::ui::check(kNetExtractDlgAllow), plat::ui::check(kNetExtractDlgSingle),
                         plat::ui::click(plat::IDOK)});
    // the design holds no data: the run stops at once
    plat::expect_box("Invalid Database Extents!", plat::IDOK);
    cmd_utilities_netlist_extract(state);
    EXPECT_EQ(plat::unexpected_report(), "");
    // The through-drill layer is posted before the run that needs it. The numbers follow the order
    // of net_extract's arguments: 0, allow 1, single 1, mode 2, planes as single net 0.
    EXPECT_EQ(xd_posted(), (std::vector<std::string>{"layerset_setThruDrill@ " + std::to_string(drill->number),
                                                     "netextract4@ 0 1 1 2 0"}));

    // One net is enough to enable the treatments.
    net_create(state, net_list(state), "GND");
    plat::expect_dialog("NETL_EXTRACT_DLG",
                        {plat::ui::call([](plat::HWND dlg) {
                             // Both switches were ticked when OK was pressed above, yet only Allow
                             // comes back ticked.
                             EXPECT_EQ(plat::IsDlgButtonChecked(dlg, kNetExtractDlgAllow), plat::BST_CHECKED);
                             EXPECT_EQ(plat::IsDlgButtonChecked(dlg, kNetExtractDlgSingle), plat::BST_UNCHECKED);
                             EXPECT_TRUE(plat::IsWindowEnabled(plat::GetDlgItem(dlg, kNetExtractDlgAugment)));
                         }),
                         plat::ui::check(kNetExtractDlgAllow, false), plat::ui::click(plat::IDCANCEL)});
    cmd_utilities_netlist_extract(state);
    EXPECT_EQ(plat::unexpected_report(), "");
}

// Assign Single Pt Nets on a design without nets: Cancel at the first
// question changes nothing; OK at both runs singlenetextract@.
TEST_F(ChkNetExtractDialog, AssignSinglePointNetsAsksFirst)
{
    plat::expect_box("It is recommended that netlist extract is run first.\nOk to continue, Cancel to exit.",
                     plat::IDCANCEL);
    cmd_utilities_assign_single_pt_nets(state);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_TRUE(xd_posted().empty());

    // A loose via, with neither padstack nor net, gives the command something to assign.
    Via* v = via_create(state, dsn_via_list(state), 0, 0, nullptr, nullptr);
    plat::expect_box("It is recommended that netlist extract is run first.\nOk to continue, Cancel to exit.",
                     plat::IDOK);
    plat::expect_box("Assign Single Pt Net", plat::IDOK);
    cmd_utilities_assign_single_pt_nets(state);
    EXPECT_EQ(plat::unexpected_report(), "");
    // Exactly one entry for both runs, so the cancelled one posted nothing.
    EXPECT_EQ(xd_posted(), (std::vector<std::string>{"singlenetextract@"}));
    // The macro has already run by the time the command returns, so the via's net can be checked
    // at once.
    EXPECT_NE(v->net, nullptr);
}

}  // namespace
