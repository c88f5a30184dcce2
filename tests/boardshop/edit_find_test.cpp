// The find commands' searches on a small design: parts by designator and by
// device name (blank ones as NOREFDES and NODEVNAME), an unknown net that
// keeps the last result, a net found, and the view moved onto the matches;
// the D-code search; the Find Parts chooser and the Find command around it.
#include <cstring>
#include <string>
#include <vector>

#include "checks/checks.h"
#include "design/footprint.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "model/records.h"
#include "tools/tools.h"
#include "plat/plat.h"

#include "design_fixture.h"

#include <gtest/gtest.h>

namespace {

class EditFind : public design_test::StartedDesign {
protected:
    FootprintDef footprint{};
    Padstack* thru = nullptr;
    ListHead selection{};
    ListHead* saved_selection = nullptr;

    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        saved_selection = state->selection;
        state->selection = &selection;
        undo_set_recording(0);
        thru = pst_nth(state->padstack_tables[0], 0);
        std::strcpy(footprint.name, "R");
    }
    void TearDown() override
    {
        edit_sel_clear(state, 1);
        state->selection = saved_selection;
        undo_set_recording(1);
        design_test::StartedDesign::TearDown();
    }
    Component* part(std::int32_t x, const char* refdes, const char* device)
    {
        ListHead pins{};
        pin_create(state, &pins, thru, 0, 0, 2, -1, 0, "1");
        Component* c = cmp_create(state, dsn_component_list(state), &footprint, x, 0, 0.0, 0, &pins, nullptr);
        while (pins.first)
            pin_delete(state, &pins, static_cast<CompPin*>(pins.first));
        cmp_set_refdes(c, refdes);
        cmp_set_device_name(c, device);
        return c;
    }
    std::vector<void*> selected()
    {
        std::vector<void*> out;
        for (auto* r = static_cast<ItemRef*>(state->selection->first); r; r = r->next)
            out.push_back(r->w1);
        return out;
    }
};

TEST_F(EditFind, PartsByDesignatorAndDeviceName)
{
    Component* r1 = part(0, "R1", "10k");
    Component* r2 = part(12700000, "r2", "10K");
    Component* n1 = part(25400000, "", "");
    Component* n2 = part(38100000, "", "22k");
    Component* n3 = part(50800000, "", "");
    struct Case {
        const char* name;
        int by_refdes;
        const char* text;
        std::vector<void*> found;
    } cases[] = {
        {"designator, case ignored", 1, "R2", {r2}},
        {"device name matches several", 0, "10k", {r1, r2}},
        {"blank designators read NOREFDES", 1, "norefdes", {n1, n2, n3}},
        {"blank device names read NODEVNAME", 0, "NODEVNAME", {n1, n3}},
        {"no match empties the result", 1, "C9", {}},
    };
    for (const Case& k : cases) {
        cmd_macro_exec(state, 10106, k.by_refdes, 0, 0, 0, 0, k.text);  // findpart@
        EXPECT_EQ(selected(), k.found) << k.name;
        for (auto* r = static_cast<ItemRef*>(state->selection->first); r; r = r->next)
            EXPECT_EQ(r->kind, 4) << k.name;
    }
}

TEST_F(EditFind, ViewCoversEveryMatch)
{
    part(0, "U1", "ic");
    part(127000000, "U2", "ic");
    EditorView& v = state->session->views[state->current_editor];
    v.width = 1270000;
    v.height = 1270000;
    cmd_macro_exec(state, 10106, 0, 0, 0, 0, 0, "IC");
    ASSERT_EQ(selected().size(), 2u);
    Box box{};
    ASSERT_EQ(sel_selection_extents(state, &box), 1);
    EXPECT_GE(v.width, box.maxx - box.minx);
    EXPECT_EQ(v.cx, (box.minx + box.maxx) / 2);
    EXPECT_EQ(v.cy, (box.miny + box.maxy) / 2);
    // already in sight: nothing changes
    EXPECT_EQ(edit_find_show_selection(state), 0);
}

TEST_F(EditFind, UnknownNetKeepsTheLastResult)
{
    NetRec* gnd = net_create(state, net_list(state), "GND");
    NetRec* vcc = net_create(state, net_list(state), "VCC");
    ASSERT_NE(gnd, nullptr);
    struct Case {
        const char* text;
        std::vector<void*> found;
    } cases[] = {
        {"gnd", {gnd}},
        {"NONE", {gnd}},
        {"Vcc", {vcc}},
    };
    for (const Case& k : cases) {
        cmd_macro_exec(state, 10107, 0, 0, 0, 0, 0, k.text);  // findnet@
        EXPECT_EQ(selected(), k.found) << k.text;
    }
}

TEST_F(EditFind, DcodeFindsItsUsersOrSaysItIsUnused)
{
    LayerRec* top = lyr_find(state->current_list, 0);
    top->status = 0;
    ListHead* v = vtx_list_new();
    vtx_append(v, 0, 0, 0);
    vtx_append(v, 1270000, 0, 0);
    DrawAttr attr{top, 3, 0, -1};
    Item* line = itm_add_line(state, dsn_item_list(state), v, &attr, nullptr, 1);
    ASSERT_NE(line, nullptr);
    line->aperture = 3;
    struct Case {
        const char* name;
        int dcode, layer_status;
        std::size_t found;
    } cases[] = {
        {"used", 3, 0, 1},
        {"unused", 4, 0, 0},
        {"only on a layer that is off", 3, 1, 0},
    };
    for (const Case& k : cases) {
        state->attr->dcode = k.dcode;
        top->status = std::uint8_t(k.layer_status);
        if (!k.found)
            plat::expect_box("Dcode not used!", plat::IDOK);
        edit_find_dcode(state, 1);
        EXPECT_EQ(selected().size(), k.found) << k.name;
    }
    top->status = 0;
}

std::string efd_entry(plat::HWND dialog, int at)
{
    char text[64] = "";
    plat::SendDlgItemMessage(dialog, 1995, plat::CB_GETLBTEXT, plat::WPARAM(at), reinterpret_cast<plat::LPARAM>(text));
    return text;
}

TEST_F(EditFind, FindPartsListsBlankDesignatorsOnceAndRefusesUnknownOnes)
{
    part(0, "", "cap");
    part(12700000, "R7", "Cap");
    part(25400000, "", "res");
    part(38100000, "", "cap");
    cmd_start(state, 510);
    ASSERT_EQ(state->command->id, 510);
    plat::HWND dialog = plat::FindWindow(nullptr, "Find Parts");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(plat::SendDlgItemMessage(dialog, 1995, plat::CB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(efd_entry(dialog, 0), "NOREFDES");
    EXPECT_EQ(efd_entry(dialog, 1), "R7");
    // by device name: names differing in case once
    plat::CheckRadioButton(dialog, 1993, 1994, 1994);
    plat::SendMessage(dialog, plat::WM_COMMAND, plat::MAKEWPARAM(1994, plat::BN_CLICKED), 0);
    EXPECT_EQ(plat::SendDlgItemMessage(dialog, 1995, plat::CB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(efd_entry(dialog, 0), "cap");
    EXPECT_EQ(efd_entry(dialog, 1), "res");
    plat::CheckRadioButton(dialog, 1993, 1994, 1993);
    plat::SendMessage(dialog, plat::WM_COMMAND, plat::MAKEWPARAM(1993, plat::BN_CLICKED), 0);
    // a typed designator that exists: findpart@ posted, all three blank ones found
    plat::SetDlgItemText(dialog, 1995, "norefdes");
    plat::SendMessage(dialog, plat::WM_COMMAND, plat::MAKEWPARAM(1998, plat::BN_CLICKED), 0);
    ui_pump_messages(state);
    EXPECT_EQ(selected().size(), 3u);
    // one that does not: the message, the dialog stays
    plat::expect_box("Reference designator X9 does not exist.", plat::IDOK);
    plat::SetDlgItemText(dialog, 1995, "X9");
    plat::SendMessage(dialog, plat::WM_COMMAND, plat::MAKEWPARAM(1998, plat::BN_CLICKED), 0);
    EXPECT_TRUE(plat::IsWindow(dialog));
    EXPECT_EQ(selected().size(), 3u);
    // Close ends the command, which closes the dialog and drops the result
    plat::SendMessage(dialog, plat::WM_COMMAND, plat::MAKEWPARAM(1999, plat::BN_CLICKED), 0);
    ui_pump_messages(state);
    EXPECT_FALSE(plat::IsWindow(dialog));
    EXPECT_TRUE(selected().empty());
    EXPECT_EQ(state->command->done, 1);
}

TEST_F(EditFind, FindPartsWithoutPartsEndsTheCommand)
{
    plat::expect_box("No Parts in this PCB!", plat::IDOK);
    cmd_start(state, 510);
    EXPECT_EQ(state->command->done, 1);
}

// Find Net from the menu: the chooser opens, a chosen net is found and the
// chooser stays; Close ends the command and drops the result.
TEST_F(EditFind, FindNetOpensTheChooserAndFindsTheChosenNet)
{
    net_create(state, net_list(state), "GND");
    NetRec* vcc = net_create(state, net_list(state), "VCC");
    cmd_start(state, 511);
    ASSERT_EQ(state->command->id, 511);
    plat::HWND dialog = plat::FindWindow(nullptr, "Find Net");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(plat::SendDlgItemMessage(dialog, kNetFindDlgName, plat::CB_GETCOUNT, 0, 0), 2);
    plat::SetDlgItemText(dialog, kNetFindDlgName, "vcc");
    plat::SendMessage(dialog, plat::WM_COMMAND, plat::MAKEWPARAM(kNetFindDlgName, plat::CBN_EDITCHANGE),
                      reinterpret_cast<plat::LPARAM>(plat::GetDlgItem(dialog, kNetFindDlgName)));
    plat::SendMessage(dialog, plat::WM_COMMAND, plat::MAKEWPARAM(kNetFindDlgOk, plat::BN_CLICKED), 0);
    ui_pump_messages(state);
    EXPECT_EQ(selected(), std::vector<void*>{vcc});
    EXPECT_TRUE(plat::IsWindow(dialog));
    plat::SendMessage(dialog, plat::WM_COMMAND, plat::MAKEWPARAM(kNetFindDlgClose, plat::BN_CLICKED), 0);
    ui_pump_messages(state);
    EXPECT_FALSE(plat::IsWindow(dialog));
    EXPECT_TRUE(selected().empty());
    EXPECT_EQ(state->command->done, 1);
    EXPECT_EQ(plat::unexpected_report(), "");
}

}  // namespace
