// The modify commands' select and snap filters, filled per editor from the
// operation, the edit-class and NC path masks and the session's range texts.
#include <cstring>
#include <set>
#include <string>

#include "edit/edit.h"
#include "frame/cmd.h"
#include "model/records.h"

#include "design_fixture.h"

#include <gtest/gtest.h>

namespace {

// Lists the kinds from 1 to 70 that are switched on; entry 0 is not read. A std::set lets a test
// compare a whole filter with EXPECT_EQ or probe single kinds.
std::set<int> emf_kinds(const SelectionFilter* f)
{
    std::set<int> out;
    for (int k = 1; k <= 70; ++k)
        if (f->kinds[k])
            out.insert(k);
    return out;
}

bool emf_has(const std::set<int>& set, std::initializer_list<int> kinds)
{
    for (int k : kinds)
        if (!set.count(k))
            return false;
    return true;
}

bool emf_lacks(const std::set<int>& set, std::initializer_list<int> kinds)
{
    for (int k : kinds)
        if (set.count(k))
            return false;
    return true;
}

// Gives each test two fresh filters and puts back the editor and command id that run() overwrites.
// The session's masks, select mode and range texts are not restored here, so a test that writes a
// text clears it itself.
class EditModFilters : public design_test::StartedDesign {
protected:
    SelectionFilter* select = nullptr;
    SelectionFilter* snap = nullptr;
    int saved_editor = 0;

    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        saved_editor = state->current_editor;
        select = edit_filter_new(state);
        snap = edit_filter_new(state);
    }
    void TearDown() override
    {
        // The filters are freed through state, so this comes before the base class's TearDown.
        edit_filter_free(state, select);
        edit_filter_free(state, snap);
        state->current_editor = saved_editor;
        state->command->id = 0;
        design_test::StartedDesign::TearDown();
    }
    // Writes the setup's inputs into the shared state, fills both filters and returns the kinds of
    // the select filter only. The snap filter is refilled by the same call, so emf_kinds(snap)
    // read afterwards belongs to the latest run. The second mask is fixed at 0x3FF; `mask` goes
    // into the first.
    std::set<int> run(int editor, int op, int mask, int mode = 0, int command = 0)
    {
        state->current_editor = editor;
        state->command->id = command;
        state->session->kind_masks[0] = mask;
        state->session->kind_masks[1] = 0x3FF;
        state->session->select_mode = std::uint8_t(mode);
        EXPECT_EQ(edit_modify_filters_setup(state, select, snap, op), 1);
        return emf_kinds(select);
    }
};

constexpr int kAllButVias = 0x1FF & ~kEditClassVias;

TEST_F(EditModFilters, DesignPresetByOperationAndSwitches)
{
    // `on` and `off` are partial lists: a kind named in neither is not checked, and an empty list
    // checks nothing. The panel mirror row, for instance, only requires that 67 to 70 are off.
    struct Case {
        const char* name;
        int editor, op, mask, mode;
        std::set<int> on, off;
    } cases[] = {
        {"delete without the via switch", kEditorCam, 4, kAllButVias, 0, {11, 12, 22}, {13, 33, 27, 28, 23}},
        {"delete with the via switch", kEditorCam, 4, 0x1FF, 0, {13, 33}, {}},
        {"rotate picks whole parts only", kEditorCam, 5, 0x1FF, 0, {22, 27, 28}, {23, 24, 25, 29, 30, 36, 38, 39}},
        {"rotate in window mode", kEditorCam, 5, 0x1FF, 0x80, {22}, {27, 28}},
        {"move keeps texts", kEditorCam, 2, 0x1FF, 0, {27, 28, 38, 39}, {23, 29, 30, 67, 68}},
        {"copy", kEditorCam, 3, 0x1FF, 0, {11, 22}, {27, 28, 38, 39}},
        {"panel move picks step images", kEditorPanel, 2, 0x1FF, 0, {67, 68}, {69, 70, 63, 65}},
        {"panel mirror", kEditorPanel, 6, 0x1FF, 0, {}, {67, 68, 69, 70}},
        {"panel rotate keeps symbol instances", kEditorPanel, 5, 0x1FF, 0, {68}, {67}},
        {"draws off", kEditorCam, 2, 0x1FF & ~kEditClassDraws, 0, {12}, {1, 5, 11, 27, 29, 35}},
        {"flashes off", kEditorCam, 2, 0x1FF & ~kEditClassFlashes, 0, {11}, {12, 13, 14, 32, 33, 34}},
        {"components off", kEditorCam, 2, 0x1FF & ~kEditClassComponents, 0, {}, {22}},
        {"raster and stroked text off", kEditorCam, 2, 0x1FF & ~(kEditClassPolyRaster | kEditClassTextStroked), 0,
         {9, 10, 6}, {8, 5}},
        {"drill editing picks hits", kEditorCam, 2, 0x1FF | kEditClassDrill, 0, {56, 66, 51}, {49, 50, 57}},
        {"no drill or mill editing", kEditorCam, 2, 0x1FF, 0, {45, 66}, {46, 47, 48, 49, 53}},
        {"never nets, vertices or fixture kinds", kEditorCam, 0, 0x7FF, 0, {11}, {31, 15, 16, 18, 21, 37, 44, 69}},
    };
    // The same two filter objects serve every row, so the setup also has to switch off what an
    // earlier row switched on: 27 and 28 are on after the plain rotate row and must be off in the
    // window mode row that follows.
    for (const Case& c : cases) {
        std::set<int> got = run(c.editor, c.op, c.mask, c.mode);
        for (int k : c.on)
            EXPECT_TRUE(got.count(k)) << c.name << ": " << k << " off";
        for (int k : c.off)
            EXPECT_FALSE(got.count(k)) << c.name << ": " << k << " on";
    }
}

TEST_F(EditModFilters, VertexOperationsHaveTheirOwnKinds)
{
    // These sets are compared whole, so one extra kind fails the row. Kinds 19 and 21 are expected
    // in Cam and Panel rows but not for Part, Cap or Symbol: operation 10 gives {16, 20, 21} in
    // Cam and {16, 20} in Cap.
    struct Case {
        int editor, op;
        std::set<int> on;
    } cases[] = {
        {kEditorCam, 9, {15, 16, 18, 20, 19, 21}},   {kEditorPart, 9, {15, 16, 18, 20}},
        {kEditorCam, 10, {16, 20, 21}},              {kEditorCap, 10, {16, 20}},
        {kEditorPanel, 11, {15, 18, 19}},            {kEditorCam, 12, {16}},
        {kEditorSymbol, 11, {15, 18}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(run(c.editor, c.op, 0x1FF), c.on) << c.editor << " " << c.op;
}

TEST_F(EditModFilters, OtherEditorsPresets)
{
    std::set<int> nc = run(kEditorNc, 2, kEditClassDrill);
    EXPECT_TRUE(emf_has(nc, {39, 45, 51, 56, 66}));
    EXPECT_TRUE(emf_lacks(nc, {49, 50, 46, 47, 48, 38, 11, 12}));
    EXPECT_TRUE(emf_has(emf_kinds(snap), {56, 66}));
    nc = run(kEditorNc, 3, kEditClassMill);
    EXPECT_TRUE(emf_has(nc, {45, 46, 47, 48}));
    EXPECT_TRUE(emf_lacks(nc, {38, 39, 49, 53, 66}));
    // Operation 4, delete, takes 38, 54 and 55 along with the mill kinds 45 to 48, while the copy
    // above must leave 38 out under the same mask.
    EXPECT_EQ(run(kEditorNc, 4, kEditClassMill), (std::set<int>{38, 45, 46, 47, 48, 54, 55}));

    EXPECT_EQ(run(kEditorProbe, 2, 0x1FF), (std::set<int>{37, 40}));
    // In the Nails editor the command id decides the kind: with equal operation and mask, 1129
    // gives 44 and 1154 gives 40.
    EXPECT_EQ(run(kEditorNails, 0, 0x1FF, 0, 1129), (std::set<int>{44}));
    EXPECT_EQ(run(kEditorNails, 0, 0x1FF, 0, 1154), (std::set<int>{40}));
    EXPECT_EQ(emf_kinds(snap), std::set<int>{});
    EXPECT_EQ(run(kEditorSymbol, 2, 0x1FF), (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 27, 28, 69, 70}));
    // Called directly because run() expects a result of 1, and a null select filter has to be
    // refused with 0.
    EXPECT_EQ(edit_modify_filters_setup(state, nullptr, snap, 2), 0);
}

TEST_F(EditModFilters, SnapPresetAndTextsThatDoNotParseAreForgotten)
{
    run(kEditorCam, 2, 0x1FF);
    std::set<int> s = emf_kinds(snap);
    EXPECT_TRUE(emf_lacks(s, {14, 15, 16, 18, 19, 20, 21, 22, 24, 25, 31, 36, 37, 40, 41, 42, 43, 44, 69, 70}));
    EXPECT_TRUE(emf_has(s, {11, 12, 13, 23, 56, 66}));

    // `d10` and `d11` are the expected first two dcodes entries. "10" leaves only the first of
    // them on, and "-11" takes out just the second. "12a" does not parse, so the text is emptied
    // and both entries stay on, as without a restriction.
    struct Case {
        const char* text;
        const char* kept;
        int d10, d11;
    } cases[] = {{"10", "10", 1, 0}, {"12a", "", 1, 1}, {"-11", "-11", 1, 0}};
    for (const Case& c : cases) {
        std::strcpy(state->session->filter_texts[0], c.text);
        run(kEditorCam, 2, 0x1FF);
        EXPECT_STREQ(state->session->filter_texts[0], c.kept) << c.text;
        EXPECT_EQ(select->dcodes[0], c.d10) << c.text;
        EXPECT_EQ(select->dcodes[1], c.d11) << c.text;
    }
    // the Cap editor leaves the texts alone
    std::strcpy(state->session->filter_texts[1], "x");
    run(kEditorCap, 2, 0x1FF);
    EXPECT_STREQ(state->session->filter_texts[1], "x");
    // The loop leaves "-11" in the first text and the Cap run leaves "x" in the second. TearDown
    // does not touch them, so they are emptied here.
    state->session->filter_texts[1][0] = 0;
    state->session->filter_texts[0][0] = 0;
}

}  // namespace

namespace {

TEST_F(EditModFilters, SnapToOtherDataSkipsSelectedObjects)
{
    LayerRec* top = lyr_find(state->current_list, 0);
    top->status = 0;
    top->flash_visible = top->draw_visible = 1;
    PadNode* pad = pad_create(state, dsn_pad_list(state), 100000, 200000, top, -1, nullptr, 1);
    ASSERT_NE(pad, nullptr);
    state->current_editor = kEditorCam;
    state->command->id = 302;
    state->settings->snap_distance[kEditorCam] = 5000;
    state->session->cursor_x = state->session->cursor_y = 0;
    // The point lies 1000 away from the pad's centre in x and in y, within the snap distance of
    // 5000, so the cursor lands on the centre itself and not on the point passed in.
    EXPECT_EQ(edit_pick_snap_other(state, 101000, 199000), 1);
    EXPECT_EQ(state->session->cursor_x, 100000);
    EXPECT_EQ(state->session->cursor_y, 200000);
    // Zeroing the cursor again makes the check below meaningful: it would otherwise still hold
    // 100000 from the successful snap.
    state->session->cursor_x = state->session->cursor_y = 0;
    pad_highlight(pad);
    EXPECT_EQ(edit_pick_snap_other(state, 101000, 199000), 0);
    EXPECT_EQ(state->session->cursor_x, 0);
    // The mark has to go before the last call, or its 0 could come from the highlight instead of
    // the distance, which is now 20000 in x against a reach of 5000.
    pad_unhighlight(pad);
    EXPECT_EQ(edit_pick_snap_other(state, 120000, 199000), 0);  // out of reach
}

}  // namespace
