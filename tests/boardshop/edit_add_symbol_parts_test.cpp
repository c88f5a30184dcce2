// Symbol > Add > Border and Symbol > Add > Drill: the border box of the
// symbol being edited set from two corners (the right button dropping a
// pending corner first), and single drill hits with the current drill
// specification and type, one undo step each.
#include <vector>

#include "display/display.h"
#include "display/symbols/symbols.h"

#include "edit_add_fixture.h"

namespace {

using edit_add_test::kMil;
constexpr int kCmdSymbolBorder = 231, kCmdSymbolDrill = 230;

// Puts the Symbol editor in charge after the base setup and goes back to CAM before the base
// teardown, so the base fixture works in the CAM editor both times.
class EditAddSymbolParts : public edit_add_test::Fixture {
protected:
    void SetUp() override
    {
        edit_add_test::Fixture::SetUp();
        state->current_editor = kEditorSymbol;
    }
    void TearDown() override
    {
        state->current_editor = kEditorCam;
        edit_add_test::Fixture::TearDown();
    }
    Box border()
    {
        Box b{};
        sym_box(symb_editor_symbol(state), &b);
        return b;
    }
};

TEST_F(EditAddSymbolParts, TheBorderBoxFromTwoCorners)
{
    cmd_start(state, kCmdSymbolBorder);
    click(100 * kMil, 50 * kMil, kEventPoint);
    EXPECT_EQ(state->command->sub_state, 1);
    EXPECT_EQ(state->session->feedback_kind, 2);
    // the right button drops the pending corner only
    cmd_event(state, 0, 0, kEventBack);
    // The first right button cancels (100, 50) and the command stays. If that corner had survived,
    // the next click would have completed a box with it.
    EXPECT_EQ(state->command->sub_state, 0);
    EXPECT_EQ(state->command->done, 0);
    click(200 * kMil, 100 * kMil, kEventPoint);
    // The second corner lies below and to the left of the first, so the box has to sort the
    // coordinates: x from -40 to 200, y from -60 to 100.
    click(-40 * kMil, -60 * kMil, kEventPoint);
    EXPECT_EQ(state->command->sub_state, 0);
    Box b = border();
    EXPECT_EQ(b.minx, -40 * kMil);
    EXPECT_EQ(b.maxy, 100 * kMil);
    EXPECT_EQ(b.maxx, 200 * kMil);
    EXPECT_EQ(b.miny, -60 * kMil);
    EXPECT_EQ(state->settings->modified[kEditorSymbol], 1);
    cmd_event(state, 0, 0, kEventBack);
    EXPECT_EQ(state->command->done, 1);
    // a new box replaces the old one
    play("add_symbol_border@\naxy@ 300, 0\naxy@ 0, 200\nback@\n");
    // A box merged with the old one would still start at -40. Getting 0 shows that it was
    // replaced.
    b = border();
    EXPECT_EQ(b.minx, 0);
    EXPECT_EQ(b.maxy, 200 * kMil);
    EXPECT_EQ(b.maxx, 300 * kMil);
    EXPECT_EQ(b.miny, 0);
    EXPECT_EQ(state->command->done, 1);
}

TEST_F(EditAddSymbolParts, DrillHitsWithTheCurrentSpecificationAndType)
{
    SymDrillSettings* s = state->sym_drill;
    ASSERT_NE(s, nullptr);
    s->general = DrillSpec{};
    s->general.kind = 4;
    s->general.tool = 7;
    // Different from the general kind of 4, so the kind read back from the hits shows which
    // specification was used.
    s->first.kind = 1;
    s->drill_type = 3;
    cmd_start(state, kCmdSymbolDrill);
    EXPECT_EQ(state->session->feedback_kind, 43);
    click(10 * kMil, 0, kEventPoint);
    click(60 * kMil, 20 * kMil, kEventPoint);
    cmd_event(state, 0, 0, kEventBack);
    EXPECT_EQ(state->command->done, 1);
    // The right button ended the first command, so this hit comes from a second one, using the
    // same settings.
    play("add_symbol_drill@\naxy@ 0, 100\nend@\n");
    ListHead* hits = sym_doc_drill_hits(state);
    ASSERT_NE(hits, nullptr);
    std::vector<SymDrillHit*> got;
    for (auto* h = static_cast<SymDrillHit*>(hits->first); h; h = h->next)
        got.push_back(h);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0]->x, 10 * kMil);
    EXPECT_EQ(got[1]->x, 60 * kMil);
    EXPECT_EQ(got[1]->y, 20 * kMil);
    EXPECT_EQ(got[2]->y, 100 * kMil);
    for (SymDrillHit* h : got) {
        EXPECT_EQ(h->spec.kind, 4);
        EXPECT_EQ(h->spec.tool, 7);
        EXPECT_EQ(h->plated, 3);
    }
    EXPECT_EQ(state->settings->modified[kEditorSymbol], 1);
    // Three hits are three steps. Two undos remove the macro's hit and then the second click's,
    // reaching back across the two commands, and the first hit stays as the same object.
    undo_take_back(state);
    undo_take_back(state);
    EXPECT_EQ(hits->first, got[0]);
    EXPECT_EQ(got[0]->next, nullptr);
}

}  // namespace
