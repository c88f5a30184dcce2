// Before a symbol's drills are placed: the NC layer found for them (the only
// NC layer, one free layer for a single drill type, the chooser otherwise)
// and the stackup asked for when the design has none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/display.h"
#include "display/symbols/symbols.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "frame_ui_fixture.h"
#include "model/model.h"
#include "model/records.h"

namespace {

using plat::ui::click;

class SymbolDrillChecks : public frame_ui::Fixture {
protected:
    void SetUp() override
    {
        frame_ui::Fixture::SetUp();
        app_editor_docs_create(state);
        state->design = app_design();
        lyr_set_clear_list(dsn_layer_sets(state));
        for (int i = 0; i < 4; ++i)
            lyr_find(state->current_list, i);
        for (LayerRec* l = lyr_first(state->current_list); l; l = l->next)
            saved_types.push_back(l->type);
        symbol = SymbolDef{};
    }
    void TearDown() override
    {
        std::size_t i = 0;
        for (LayerRec* l = lyr_first(state->current_list); l && i < saved_types.size(); l = l->next)
            lyr_put_type(l, saved_types[i++]);
        lyr_set_clear_list(dsn_layer_sets(state));
        frame_ui::Fixture::TearDown();
    }
    LayerRec* layer(int n) { return lyr_find_existing(state->current_list, n); }
    void sdct_hits(int first_type, int second_type)
    {
        hits[0] = SymDrillHit{};
        hits[1] = SymDrillHit{};
        hits[0].plated = first_type;
        hits[1].plated = second_type;
        hits[0].next = &hits[1];
        symbol.drills.first = &hits[0];
        symbol.drills.last = &hits[1];
    }
    SymbolDef symbol{};
    SymDrillHit hits[2]{};
    std::vector<int> saved_types;
};

TEST_F(SymbolDrillChecks, TheOnlyFreeNcLayerTakesDrillsOfOneType)
{
    lyr_put_type(layer(2), 21);
    sdct_hits(2, 2);
    EXPECT_EQ(sym_drill_layer_find(state, &symbol), layer(2));
    // a plated drill and an unplated sequence: no layer
    SymDrillSeq seq{};
    seq.plated = 3;
    symbol.drill_seqs.first = symbol.drill_seqs.last = &seq;
    EXPECT_EQ(sym_drill_layer_find(state, &symbol), nullptr);
    seq.plated = 2;
    EXPECT_EQ(sym_drill_layer_find(state, &symbol), layer(2));
    // two free NC layers: neither is chosen
    lyr_put_type(layer(3), 21);
    EXPECT_EQ(sym_drill_layer_find(state, &symbol), nullptr);
    sdct_hits(3, 2);
    EXPECT_EQ(sym_drill_layer_find(state, &symbol), nullptr);
}

TEST_F(SymbolDrillChecks, TheLayerCheckEndsWithTheChooserWhenNothingDecides)
{
    sdct_hits(2, 2);
    lyr_put_type(layer(1), 21);
    EXPECT_EQ(sym_drill_layer_check(state, &symbol), layer(1));
    // two NC layers and no drills on either: the user chooses
    lyr_put_type(layer(3), 21);
    plat::expect_dialog("LAYERSELECT_DLG", {plat::ui::select(kLyrPickList, 1)});
    EXPECT_EQ(sym_drill_layer_check(state, &symbol), layer(3));
    plat::expect_dialog("LAYERSELECT_DLG", {click(plat::IDCANCEL)});
    EXPECT_EQ(sym_drill_layer_check(state, &symbol), nullptr);
}

TEST_F(SymbolDrillChecks, AStackupIsAskedForOnlyWhenMissing)
{
    const std::size_t from = plat::ui_log().size();
    plat::expect_box("Not ready to work with Symbols", plat::IDNO);
    EXPECT_EQ(sym_stackup_required(state), 0);
    bool asked = false;
    for (std::size_t i = from; i < plat::ui_log().size(); ++i)
        asked = asked || plat::ui_log()[i].text.find("Layer Stackup is required for this operation\nCreate it now?") !=
                             std::string::npos;
    EXPECT_TRUE(asked);
    LayerSet* stackup = lyr_set_get(dsn_layer_sets(state), 1);
    lyr_set_put_type(stackup, 3);
    lyr_set_put_member(stackup, 1, layer(0));
    const std::size_t before = plat::ui_log().size();
    EXPECT_EQ(sym_stackup_required(state), 1);
    EXPECT_EQ(plat::ui_log().size(), before);  // no question
}

}  // namespace
