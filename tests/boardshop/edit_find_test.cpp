// The find commands' searches on a small design: parts by designator and by
// device name (blank ones as NOREFDES and NODEVNAME), an unknown net that
// keeps the last result, a net found, and the view moved onto the matches.
#include <cstring>
#include <string>
#include <vector>

#include "checks/checks.h"
#include "design/footprint.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "model/records.h"
#include "tools/tools.h"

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

}  // namespace
