// Break at Vtx (command 342): a line cut at a picked inner vertex into two
// lines with its drawing attributes and net, refused at its ends, undone in
// one step, and limited to the D-codes of the range field.
#include <string>
#include <utility>
#include <vector>

#include "aperture/aperture.h"
#include "checks/checks.h"

#include "edit_change_fixture.h"

namespace {

using edit_add_test::kMil;
using edit_add_test::Mils;

// Draws multi-vertex lines straight into a design or net list, sends command 342 its clicks and
// compares the vertices of what the list then holds. SetUp defines the D-codes that the line
// helper names by index, so it has to run first. Expected message boxes are queued before the
// click that raises them, and results are read back from the lists because a split changes which
// items are in them.
class EditBreakVertex : public edit_change_test::Fixture {
protected:
    void SetUp() override
    {
        edit_change_test::Fixture::SetUp();
        // index 0 is D10, index 1 is D11
        ASSERT_EQ(apt_table_set_from_params(state->apertures, 0, 1, 10 * kMil, 0, 0.0, nullptr, nullptr), 0);
        ASSERT_EQ(apt_table_set_from_params(state->apertures, 1, 1, 11 * kMil, 0, 0.0, nullptr, nullptr), 1);
    }
    Item* line(Mils points, int index = 0, NetRec* net = nullptr)
    {
        ListHead* v = vtx_list_new();
        for (auto [x, y] : points)
            vtx_append(v, x * kMil, y * kMil, 0);
        const DrawAttr a{top, index, 0x80, 8 * kMil};
        // Recording is off while the test line is made, so a later undo_take_back undoes the split
        // and not this setup.
        undo_push_recording(0);
        // A line with a net goes into that net's item list, one without goes into the design's own
        // list; lines_of must be given the same list to find it.
        Item* i = itm_add_line(state, net ? net_items(net) : dsn_item_list(state), v, &a, net, 1);
        undo_pop_recording();
        return i;
    }
    std::vector<Item*> lines_of(ListHead* list)
    {
        std::vector<Item*> out;
        for (Item* i : items_of(list))
            if (itm_kind(i) == kItemLine)
                out.push_back(i);
        return out;
    }
};

TEST_F(EditBreakVertex, InnerVertexSplitsTheLineInItsNetAndUndoJoinsItAgain)
{
    NetRec* gnd = net_create(state, net_list(state), "GND");
    line({{0, 0}, {100, 0}, {100, 100}}, 0, gnd);
    cmd_start(state, 342);
    EXPECT_EQ(status(), "Pick a Vertex at which to split line");
    click(100 * kMil, 0, kEventPoint);
    const std::vector<Item*> parts = lines_of(net_items(gnd));
    ASSERT_EQ(parts.size(), 2u);
    // The picked vertex (100,0) ends one part and starts the other, so three vertices become two
    // lists of two.
    EXPECT_EQ(mils(itm_vertices(parts[0])), (Mils{{100, 0}, {100, 100}})) << "the part from the vertex first";
    EXPECT_EQ(mils(itm_vertices(parts[1])), (Mils{{0, 0}, {100, 0}}));
    for (Item* p : parts) {
        EXPECT_EQ(p->aperture, 0);
        EXPECT_EQ(p->width, 8 * kMil);
        EXPECT_EQ(p->flags, 0x80);
        EXPECT_EQ(p->layer, top);
        EXPECT_NE(p->index_prev, nullptr) << "indexed as the line was";
    }
    // Neither part may slip out of the net into the design's own list.
    EXPECT_TRUE(lines_of(dsn_item_list(state)).empty());
    click(0, 0, kEventBack);
    EXPECT_EQ(state->command->done, 1);
    EXPECT_STREQ(state->session->filter_texts[0], "");
    undo_take_back(state);
    const std::vector<Item*> back = lines_of(net_items(gnd));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(mils(itm_vertices(back[0])), (Mils{{0, 0}, {100, 0}, {100, 100}}));
}

TEST_F(EditBreakVertex, EndVerticesAndOtherDcodesAreRefused)
{
    Item* l = line({{0, 0}, {100, 0}, {200, 0}});
    Item* other = line({{0, 300}, {100, 300}, {200, 300}}, 1);
    cmd_start(state, 342);
    // x = 0 and x = 200 are the first and last vertices, where a cut would leave a part with a
    // single vertex.
    for (int x : {0, 200}) {
        plat::expect_box("Line cannot be split at that vertex", plat::IDOK);
        click(x * kMil, 0, kEventPoint);
    }
    EXPECT_EQ(lines_of(dsn_item_list(state)).size(), 2u);
    EXPECT_EQ(mils(itm_vertices(l)), (Mils{{0, 0}, {100, 0}, {200, 0}}));
    plat::expect_box("No line vertex found at that location", plat::IDOK);
    click(500 * kMil, 500 * kMil, kEventPoint);
    // with only D10 in the range field, D11's vertices cannot be picked
    str_copy_n(state->session->filter_texts[0], "10", sizeof state->session->filter_texts[0]);
    // The range text was written directly into the session, so the resume event comes before the
    // next pick.
    cmd_event(state, 0, 0, kEventResume);
    plat::expect_box("No line vertex found at that location", plat::IDOK);
    click(100 * kMil, 300 * kMil, kEventPoint);
    EXPECT_EQ(mils(itm_vertices(other)), (Mils{{0, 300}, {100, 300}, {200, 300}}));
    click(100 * kMil, 0, kEventPoint);
    // Two lines were drawn and the D10 one is now cut, giving 1 + 2 = 3.
    EXPECT_EQ(lines_of(dsn_item_list(state)).size(), 3u);
    click(0, 0, kEventEnd);
}

}  // namespace
