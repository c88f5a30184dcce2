// Panel symbols: where a rule puts its symbol, placing (once, moved, the NC
// layer a rank asks for), linking read rules to their instances, and the
// "*PE_SYMBOLS" section.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "display/display.h"
#include "display/symbols/symbols.h"
#include "model/records.h"

#include "panel_fixture.h"

namespace {

using panel_test::kInch;

TEST(PanelSymbolPlace, TheRulePutsItsSymbolOnThePanelBox)
{
    // Box takes left, top, right, bottom, so this panel is 10 in wide and 8 in high with its
    // lower-left corner at 0,0.
    const Box box{0, 8 * kInch, 10 * kInch, 0};
    struct Case {
        const char* name;
        int absolute, horz, vert;
        std::int32_t ox, oy, x, y;
    };
    // Mode 2 measures inward from the far edge, mode 1 centres and ignores the offset, and other
    // values measure from the left or bottom. With offset 1/2 in from the right edge, x is 10 -
    // 1/2 = 9.5 in, written 19 * kInch / 2. The absolute row keeps both modes at 2 to show that
    // the flag overrides them: the offsets come back unchanged, even a negative one.
    const Case cases[] = {
        {"from the right edge", 0, 2, 0, kInch / 2, kInch, 19 * kInch / 2, kInch},
        {"centred across whatever the offset", 0, 1, 0, 3 * kInch, 0, 5 * kInch, 0},
        {"from the top edge", 0, 0, 2, kInch, kInch / 4, kInch, 8 * kInch - kInch / 4},
        {"centred down", 0, 0, 1, 0, 7 * kInch, 0, 4 * kInch},
        {"an unknown mode counts as from the left", 0, 7, 9, kInch, 2 * kInch, kInch, 2 * kInch},
        {"absolute", 1, 2, 2, -kInch, 3, -kInch, 3},
    };
    for (const Case& c : cases) {
        PanelSymbol s{};
        s.absolute = std::uint8_t(c.absolute);
        s.horz_mode = c.horz;
        s.vert_mode = c.vert;
        s.offset_x = c.ox;
        s.offset_y = c.oy;
        const DbPoint at = pnl_symbol_location(&s, &box);
        EXPECT_EQ(at.x, c.x) << c.name;
        EXPECT_EQ(at.y, c.y) << c.name;
    }
    // a centred panel halves toward zero
    const Box odd{-5, 3, 4, -4};
    // Both pairs of edges sum to -1 (-5 + 4 across, 3 - 4 down). Integer division makes that 0,
    // where rounding down would give -1 and shift the symbol by a unit.
    PanelSymbol s{};
    s.horz_mode = s.vert_mode = 1;
    EXPECT_EQ(pnl_symbol_location(&s, &odd).x, 0);
    EXPECT_EQ(pnl_symbol_location(&s, &odd).y, 0);
}

TEST(PanelSymbolList, IdsFollowTheListsNextId)
{
    PanelSymbolList list{nullptr, nullptr, 0, 1};
    // An id of 0 asks for the list's next id, and a given id is kept and pushes the next id past
    // it: 0 becomes 1, 7 stays and moves the next id to 8, and the last 0 becomes 8.
    const std::int32_t given[] = {0, 7, 0};
    for (std::int32_t id : given) {
        PanelSymbol* s = pnl_symbol_new();
        // The id has to be set before the append, because the append is where a 0 is replaced and
        // next_id moves on.
        s->id = id;
        pnl_symbols_append(&list, s);
    }
    std::string ids;
    for (PanelSymbol* s = list.first; s; s = s->next)
        ids += std::to_string(s->id) + " ";
    EXPECT_EQ(ids, "1 7 8 ");
    EXPECT_EQ(pnl_symbols_find(&list, 7), list.first->next);
    EXPECT_EQ(pnl_symbols_find_by_name(&list, ""), list.first);  // no definition: the empty name
    pnl_symbols_clear(&list);
    EXPECT_EQ(list.count, 0);
    // Clearing also starts the numbering again, so the next rule appended would get id 1 and not
    // 9.
    EXPECT_EQ(list.next_id, 1);
}

// Fixture with a 10 by 8 in panel and one symbol definition, "Fid", a tenth of an inch square. The
// tests place rules for that definition and count the resulting instances on the panel.
class PanelSymbols : public panel_test::PanelFixture {
protected:
    void SetUp() override
    {
        panel_test::PanelFixture::SetUp();
        panel_size(10 * kInch, 8 * kInch);
        fid_ = sym_append_new(app_symbol_list(state, 0), "Fid");
        ASSERT_NE(fid_, nullptr);
        const Box box{0, kInch / 10, kInch / 10, 0};
        sym_box_set(fid_, &box);
    }
    void TearDown() override
    {
        // The panel is emptied before the definition is removed, since its rules and instances
        // still refer to fid_.
        pnl_model_reset(panel);
        sym_remove(state, app_symbol_list(state, 0), fid_);
        panel_test::PanelFixture::TearDown();
    }
    // Appends an unplaced rule for fid_, 1 in up from the bottom edge, and returns the list's own
    // node. A test can therefore change the rule afterwards and the next placing sees the change.
    PanelSymbol* rule(int horz, std::int32_t ox)
    {
        PanelSymbol* s = pnl_symbol_new_def(fid_);
        s->horz_mode = horz;
        s->offset_x = ox;
        s->offset_y = kInch;
        pnl_symbols_append(&panel->symbols, s);
        return s;
    }
    int instances() { return pnl_symbol_inst_count(panel); }
    SymbolDef* fid_ = nullptr;
};

TEST_F(PanelSymbols, PlacingTwiceMakesNoSecondInstanceAndAMovedRuleMovesIt)
{
    PanelSymbol* s = rule(2, kInch / 2);
    ASSERT_EQ(pnl_place_symbols(state), 1);
    ASSERT_EQ(instances(), 1);
    ASSERT_NE(s->instance, nullptr);
    // After placing, the flag, the instance and the stored location have to agree: 10 - 1/2 = 9.5
    // in across for both the instance and loc_x.
    EXPECT_EQ(s->placed, 1);
    EXPECT_EQ(s->instance->x, 19 * kInch / 2);
    EXPECT_EQ(s->loc_x, 19 * kInch / 2);
    pnl_place_symbols(state);
    EXPECT_EQ(instances(), 1);
    // changed but not marked moved: the instance stays
    s->offset_x = kInch;
    // The rule now works out to 10 - 1 = 9 in, but a placed rule without the moved mark is passed
    // over, so the instance keeps its 9.5 in.
    pnl_place_symbols(state);
    EXPECT_EQ(s->instance->x, 19 * kInch / 2);
    // The mark makes the next placing carry location and angle over to the existing instance.
    // Placing then clears it, so one change is applied once.
    s->moved = 1;
    s->angle = 90.0;
    pnl_place_symbols(state);
    EXPECT_EQ(instances(), 1);
    EXPECT_EQ(s->instance->x, 9 * kInch);
    EXPECT_EQ(s->instance->angle, 90.0);
    EXPECT_EQ(s->moved, 0);
    EXPECT_EQ(pnl_symbol_ref_find(panel, s->instance), s);
    // the journal's hook clears the link when the instance goes
    pnl_element_set_symbol(s, nullptr);
    // The placed flag falls together with the link, so a rule without an instance does not claim
    // to be placed.
    EXPECT_EQ(s->placed, 0);
}

// Rules are not journalled: a rule deleted after its instance was deleted
// leaves the journal nothing to relink, and undo gives the instance back
// alone and redo takes it out again (one rule deleted by its command, the
// others with the whole list).
TEST_F(PanelSymbols, UndoingAnInstanceDeletionAfterItsRuleWentTouchesNoRule)
{
    for (int whole_list = 0; whole_list < 2; ++whole_list) {
        PanelSymbol* s = rule(0, kInch);
        // This second rule's instance is never deleted by the test. It is why the counts below are
        // 2 after the undo and 1 after the redo, and they hold even when its rule goes with the
        // whole list.
        rule(2, kInch);
        ASSERT_EQ(pnl_place_symbols(state), 1);
        // The pointer is kept apart from the rule, because deleting the instance unlinks it from
        // the rule and the rule itself is deleted next.
        SymInst* inst = s->instance;
        ASSERT_NE(inst, nullptr);
        // Recording starts after the placing, so the step holds the deletion and not the creation
        // of the instances.
        undo_set_recording(1);
        undo_begin_step(state);
        sym_inst_delete(state, panel->symbol_insts, inst);
        EXPECT_EQ(s->placed, 0);
        if (whole_list)
            EXPECT_EQ(mc_del_all_panel_symbols(state), 1);
        else
            EXPECT_EQ(mc_del_panel_symbol(state, s->id), 1);
        EXPECT_EQ(undo_replay_back(state), 1);
        EXPECT_EQ(instances(), 2) << whole_list;
        // The undo restores the instance at the same address, and looking up its rule must find
        // nothing, not the deleted rule.
        EXPECT_EQ(pnl_symbol_ref_find(panel, inst), nullptr) << whole_list;
        EXPECT_EQ(undo_replay_forward(state), 1);
        // Recording goes off before the reset below, so that emptying the panel for the next round
        // is not journalled.
        undo_set_recording(0);
        EXPECT_EQ(instances(), 1) << whole_list;
        pnl_model_reset(panel);
    }
}

TEST_F(PanelSymbols, TwoRulesOfRankOneShareOneNewSecondaryNcLayer)
{
    // The layer list ends with its highest number, so a layer made on demand is expected to get
    // one more than this.
    const int highest = lyr_number(static_cast<LayerRec*>(state->lists[0]->last));
    PanelSymbol* a = rule(0, kInch);
    PanelSymbol* b = rule(0, 2 * kInch);
    a->nc_rank = b->nc_rank = 1;
    pnl_place_symbols(state);
    ASSERT_NE(a->nc_layer, nullptr);
    // The first rule of rank 1 makes the layer and the second finds it again. Without the lookup
    // each rule would add a layer of its own.
    EXPECT_EQ(a->nc_layer, b->nc_layer);
    EXPECT_EQ(lyr_number(a->nc_layer), highest + 1);
    EXPECT_EQ(lyr_type(a->nc_layer), 21);
    EXPECT_EQ(lyr_nc_subtype(a->nc_layer), 1);
    EXPECT_NE(lyr_tool_table(a->nc_layer), nullptr);
}

TEST_F(PanelSymbols, ReadRulesAreLinkedToInstancesOfTheSameAngleOnly)
{
    // The location matches in both cases, so the angle alone decides, and it is compared without a
    // tolerance as wide as 0.0001 degree.
    const struct {
        const char* name;
        double instance_angle;
        int linked;
    } cases[] = {{"same angle", 30.0, 1}, {"a ten-thousandth of a degree off", 30.0001, 0}};
    for (const auto& c : cases) {
        ListHead* insts = panel->symbol_insts;
        SymInst* inst = sym_inst_new(fid_, 100, 200, c.instance_angle, nullptr);
        sym_inst_append(insts, inst);
        PanelSymbol* s = rule(0, 0);
        // This is the state of a rule just read from a file: marked placed, with its location and
        // angle stored, but with no pointer to an instance yet.
        s->placed = 1;
        s->loc_x = 100;
        s->loc_y = 200;
        s->angle = 30.0;
        pnl_symbols_link_instances(&panel->symbols, insts);
        EXPECT_EQ(s->instance == inst, c.linked == 1) << c.name;
        // A rule that finds no instance loses its placed flag, which keeps flag and pointer
        // consistent after linking.
        EXPECT_EQ(s->placed, c.linked) << c.name;
        pnl_model_reset(panel);
    }
}

TEST_F(PanelSymbols, TheSectionReadsBackAndDropsUnknownSymbols)
{
    PanelSymbol* s = rule(2, kInch / 2);
    s->angle = 12.5;
    s->nc_rank = 1;
    s->nc_layer = lyr_find(state->lists[0], 3);
    // The stored location 5, 6 is not what the rule works out to (9.5 in, 1 in), so the text shows
    // that the saved location is written and not a recalculated one.
    s->placed = 1;
    s->loc_x = 5;
    s->loc_y = 6;
    std::FILE* f = std::tmpfile();
    ASSERT_EQ(pnl_symbols_write(&panel->symbols, f), 0);
    const std::string first = panel_test::stream_text(f);
    std::fclose(f);
    EXPECT_EQ(first,
              "*PE_SYMBOLS\n*PE_SYMBOL 1\nPE_SYMBOLNAME Fid\nPE_SYMBOLANGLE 12.500000\nPE_SYMBOLABSOLUTELOC 0\n"
              "PE_SYMBOLHORZOFFSET 2\nPE_SYMBOLVERTOFFSET 0\nPE_SYMBOLOFFSET 6350000 12700000\n"
              "PE_SYMBOLNCLYR_RANK 1\nPE_SYMBOLNCLYRID 3\nPE_SYMBOLPLACED 1\nPE_SYMBOLLOC 5 6\n"
              "*END_PE_SYMBOL\n\n*END_PE_SYMBOLS\n\n");
    // an unknown symbol and an over-long name drop their blocks (the name
    // cut to the read buffer would find this symbol)
    SymbolDef* cut = sym_append_new(app_symbol_list(state, 0), std::string(263, 'F').c_str());
    ASSERT_NE(cut, nullptr);
    // The 17 characters cut off are "*END_PE_SYMBOLS" and its two newlines. The two bad blocks go
    // in their place and the end marker is put back after them.
    const std::string text = first.substr(0, first.size() - 17) + "*PE_SYMBOL 4\nPE_SYMBOLNAME Nowhere\n*END_PE_SYMBOL\n" +
                             "*PE_SYMBOL 5\nPE_SYMBOLNAME " + std::string(300, 'F') + "\n*END_PE_SYMBOL\n" +
                             "*END_PE_SYMBOLS\n";
    PanelSymbolList read{nullptr, nullptr, 0, 1};
    std::FILE* in = panel_test::text_stream(text);
    char word[32] = "";
    // The section reader starts after the opening word, so "*PE_SYMBOLS" is consumed here first.
    ASSERT_EQ(std::fscanf(in, "%31s", word), 1);
    ASSERT_EQ(pnl_symbols_read_section(state, in, &read), 1);
    std::fclose(in);
    ASSERT_EQ(read.count, 1);
    std::FILE* again = std::tmpfile();
    ASSERT_EQ(pnl_symbols_write(&read, again), 0);
    // Writing the list read back gives the same bytes, so the id, the definition's name, the layer
    // id and the stored location all survive, and the dropped blocks leave no trace.
    EXPECT_EQ(panel_test::stream_text(again), first);
    std::fclose(again);
    pnl_symbols_clear(&read);
    // The fixture removes fid_ alone, so this extra definition has to be taken out here.
    sym_remove(state, app_symbol_list(state, 0), cut);
}

}  // namespace
