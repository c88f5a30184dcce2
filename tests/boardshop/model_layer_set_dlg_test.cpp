// The layer-set editors driven headless: members moved between user sets,
// sets added, renamed and deleted, the refusals at opening, and the stackup
// with its question and its extra command.
#include "model_layer_ui_util.h"

#include <string>
#include <vector>

namespace {

using plat::ui::call;
using plat::ui::click;
using plat::ui::select;
using plat::ui::type;

class ModelLayerSetDlg : public model_layer_ui::Fixture {
protected:
    void SetUp() override
    {
        model_layer_ui::Fixture::SetUp();
        make_layers(5);
        sets = dsn_layer_sets(state);
    }
    // A set of the type with members in order 1, 2 ...
    void lsdt_set(int number, int type, std::vector<int> layers)
    {
        LayerSet* s = lyr_set_get(sets, number);
        lyr_set_put_type(s, type);
        int order = 1;
        for (int n : layers)
            lyr_set_put_member(s, order++, layer(n));
    }
    LayerSetList* sets = nullptr;
};

TEST_F(ModelLayerSetDlg, MovingALayerBetweenUserSetsRecordsOnlyTheChangedOrders)
{
    lsdt_set(1, 2, {0, 1});
    lsdt_set(2, 2, {2});
    std::vector<std::string> rows;
    // set 1 is selected first; its order 2 emptied by the chooser's first
    // entry, then set 2's order 2 given layer 2 (entries: first, layers
    // 1, 2, 4, 5 that set 2 does not hold)
    plat::expect_dialog("LSET_USER_DLG", {call([&](plat::HWND dlg) {
                                              rows.push_back(frame_ui::item_text(dlg, kLsetLayer + 1));
                                              rows.push_back(frame_ui::item_text(dlg, kLsetOrder + 9));
                                          }),
                                          click(kLsetOrder + 1), select(kLsetList, 1), click(kLsetOrder + 1),
                                          click(plat::IDOK)});
    // the chooser offers the layers the set does not hold yet
    std::vector<int> offered;
    auto count = [&]() {
        return call([&](plat::HWND dlg) {
            offered.push_back(int(plat::SendDlgItemMessage(dlg, kLyrPickList, plat::LB_GETCOUNT, 0, 0)));
        });
    };
    plat::expect_dialog("LAYERSELECT_DLG", {count(), select(kLyrPickList, 0)});
    plat::expect_dialog("LAYERSELECT_DLG", {count(), select(kLyrPickList, 2)});
    const std::size_t from = plat::ui_log().size();
    EXPECT_EQ(lyr_set_dialog(state, 2), 1);
    EXPECT_EQ(offered, (std::vector<int>{4, 5}));
    char label[64];
    lyr_label_with_type(layer(1), label);
    EXPECT_EQ(rows, (std::vector<std::string>{label, "10"}));
    EXPECT_EQ(model_layer_ui::posted(from),
              (std::vector<std::string>{"layerset_setlyr@ 1 2 -1", "layerset_setlyr@ 2 2 1"}));
    EXPECT_EQ(lyr_set_member_layer(lyr_set_member_of(lyr_set_find(sets, 2), 1)), layer(1));
    EXPECT_EQ(lyr_set_member_of(lyr_set_find(sets, 1), 1), nullptr);
}

TEST_F(ModelLayerSetDlg, AnUnchangedOkRecordsNothingAndCancelDiscards)
{
    lsdt_set(1, 2, {0, 1});
    plat::expect_dialog("LSET_USER_DLG", {click(plat::IDOK)});
    const std::size_t from = plat::ui_log().size();
    EXPECT_EQ(lyr_set_dialog(state, 2), 0);
    plat::expect_dialog("LSET_USER_DLG", {click(kLsetOrder + 0), click(plat::IDCANCEL)});
    plat::expect_dialog("LAYERSELECT_DLG", {select(kLyrPickList, 0)});
    EXPECT_EQ(lyr_set_dialog(state, 2), 0);
    EXPECT_TRUE(model_layer_ui::posted(from).empty());
    EXPECT_EQ(lyr_set_member_count(lyr_set_find(sets, 1)), 2);
}

TEST_F(ModelLayerSetDlg, AddRenameAndDeleteReachTheDesignByMacroCommands)
{
    lsdt_set(1, 2, {0});
    // Add on the new, still empty set does nothing
    plat::expect_dialog("LSET_USER_DLG", {click(kLsetAdd), type(kLsetName, "a b"), click(kLsetAdd), click(kLsetOrder + 0),
                                          type(kLsetName, "Outer"), click(kLsetOrder + 1),
                                          select(kLsetList, 0), click(kLsetDelete), click(plat::IDOK)});
    plat::expect_box("Name must not contain Spaces", plat::IDOK);
    plat::expect_dialog("LAYERSELECT_DLG", {select(kLyrPickList, 1)});
    plat::expect_dialog("LAYERSELECT_DLG", {select(kLyrPickList, 4)});
    plat::expect_box("Deleting Lyrset:  LS1: LyrSet_1", plat::IDOK);
    const std::size_t from = plat::ui_log().size();
    EXPECT_EQ(lyr_set_dialog(state, 2), 1);
    EXPECT_EQ(model_layer_ui::posted(from),
              (std::vector<std::string>{"layerset_delete@ 1", "layerset_add@ 2 2 Outer", "layerset_setdrill@ 2 -1",
                                        "layerset_setlyr@ 2 1 0", "layerset_setlyr@ 2 2 4"}));
    EXPECT_EQ(lyr_set_find(sets, 1), nullptr);
    LayerSet* s = lyr_set_find(sets, 2);
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(lyr_set_name(s), "Outer");
    EXPECT_EQ(lyr_set_member_count(s), 2);
}

TEST_F(ModelLayerSetDlg, McmAndBlindSetsExcludeEachOther)
{
    lsdt_set(1, 1, {0, 1});
    plat::expect_box("Cannot have MCM Layer Set", plat::IDOK);
    EXPECT_EQ(lyr_set_dialog(state, 0), 0);
    lyr_set_clear_list(sets);
    lsdt_set(1, 0, {0, 1});
    plat::expect_box("Cannot have blind and buried Layer Sets", plat::IDOK);
    EXPECT_EQ(lyr_set_dialog(state, 1), 0);
    EXPECT_EQ(plat::unexpected_report(), "");
}

TEST_F(ModelLayerSetDlg, BlindSetsTakeElectricalLayersAndOfferOnlyDrilledNcLayers)
{
    lyr_put_type(layer(3), 21);
    lyr_put_type(layer(4), 21);
    lyr_put_type(layer(0), 0);
    lyr_put_type(layer(1), 3);
    std::vector<int> offered;
    auto count = [&]() {
        return call([&](plat::HWND dlg) {
            offered.push_back(int(plat::SendDlgItemMessage(dlg, kLyrPickList, plat::LB_GETCOUNT, 0, 0)));
        });
    };
    // members: the electrical layers only; drills: NC data layers holding
    // drill hits (none here), so the choosers hold their first entry alone
    plat::expect_dialog("LSET_DRILL_DLG", {click(kLsetOrder + 0), click(kLsetOrder + 1), click(kLsetDrill),
                                           click(kLsetThru), click(plat::IDOK)});
    plat::expect_dialog("LAYERSELECT_DLG", {count(), select(kLyrPickList, 1)});
    plat::expect_dialog("LAYERSELECT_DLG", {count(), select(kLyrPickList, 1)});
    plat::expect_dialog("LAYERSELECT_DLG", {count(), select(kLyrPickList, 0)});
    plat::expect_dialog("LAYERSELECT_DLG", {count(), select(kLyrPickList, 0)});
    const std::size_t from = plat::ui_log().size();
    EXPECT_EQ(lyr_set_dialog(state, 1), 1);
    EXPECT_EQ(offered, (std::vector<int>{3, 2, 1, 1}));
    EXPECT_EQ(model_layer_ui::posted(from),
              (std::vector<std::string>{"layerset_add@ 1 1 LyrSet_1", "layerset_setdrill@ 1 -1",
                                        "layerset_setlyr@ 1 1 0", "layerset_setlyr@ 1 2 1"}));
    EXPECT_EQ(lyr_set_drill(lyr_set_find(sets, 1)), nullptr);
    EXPECT_EQ(sets->thru_drill, nullptr);
}

TEST_F(ModelLayerSetDlg, DefinedPadstacksWarnOnceAtTheFirstChangeOfAnExistingBlindSet)
{
    PadstackTable* table = state->padstack_tables[0];
    pst_reset_all(table);
    Padstack* stack = pst_list_append_new(table);
    pst_set_layer_dcode(stack, layer(0), 3);
    lyr_put_type(layer(0), 0);
    lyr_put_type(layer(1), 3);
    lsdt_set(1, 1, {0, 1});
    plat::expect_dialog("LSET_DRILL_DLG", {click(kLsetOrder + 1), click(kLsetOrder + 0), click(plat::IDCANCEL)});
    plat::expect_box("Existing Padstack and Net information may conflict with change.", plat::IDOK);
    plat::expect_dialog("LAYERSELECT_DLG", {select(kLyrPickList, 0)});
    plat::expect_dialog("LAYERSELECT_DLG", {select(kLyrPickList, 0)});
    EXPECT_EQ(lyr_set_dialog(state, 1), 0);
    EXPECT_EQ(plat::unexpected_report(), "");
    pst_reset_all(table);
}

TEST_F(ModelLayerSetDlg, TheStackupIsAskedForAndRecordsTheOrdinals)
{
    std::vector<int> check_shown;
    plat::expect_box("Layer Stackup is required for this operation", plat::IDYES);
    plat::expect_dialog("LSET_STACKUP_DLG", {call([&](plat::HWND dlg) {
                                                 check_shown.push_back(
                                                     plat::IsWindowVisible(plat::GetDlgItem(dlg, kLsetCheck)) ? 1 : 0);
                                             }),
                                             click(kLsetOrder + 0), click(plat::IDOK)});
    plat::expect_dialog("LAYERSELECT_DLG", {select(kLyrPickList, 1)});
    const std::size_t from = plat::ui_log().size();
    EXPECT_EQ(lyr_stackup_required(state), 1);
    EXPECT_EQ(check_shown, (std::vector<int>{0}));
    const std::vector<std::string> p = model_layer_ui::posted(from);
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(p.back(), "set_layer_ords@");
    plat::expect_box("Layer Stackup is required for this operation", plat::IDNO);
    lyr_set_clear_list(sets);
    EXPECT_EQ(lyr_stackup_required(state), 0);
}

}  // namespace
