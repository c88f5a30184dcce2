// Mirror partners (default pairing, set, by type), the Layer Map Table
// driven headless, and the import mapping tables with their dialogs.
#include "model_layer_ui_util.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using plat::ui::call;
using plat::ui::check;
using plat::ui::click;
using plat::ui::select;

class ModelLayerMap : public model_layer_ui::Fixture {
protected:
    void SetUp() override
    {
        model_layer_ui::Fixture::SetUp();
        make_layers(5);
    }
    int partner_of(int n) { return lyr_number(lyr_partner(layer(n))); }
    void types(std::vector<int> t)
    {
        for (std::size_t i = 0; i < t.size(); ++i)
            lyr_put_type(layer(int(i)), t[i]);
    }
};

TEST_F(ModelLayerMap, DefaultsPairCounterpartsBothWaysAndLeaveGraphicAlone)
{
    types({0, 3, 7, 8, 4});
    lyr_map_defaults(state->current_list, 0);
    EXPECT_EQ(partner_of(0), 1);
    EXPECT_EQ(partner_of(1), 0);
    EXPECT_EQ(partner_of(2), 3);
    EXPECT_EQ(partner_of(3), 2);
    EXPECT_EQ(partner_of(4), 4);
    EXPECT_EQ(lyr_type_has_mirror(6), 1);
    EXPECT_EQ(lyr_type_has_mirror(4), 0);
    EXPECT_EQ(lyr_type_has_mirror(20), 1);
}

TEST_F(ModelLayerMap, WithoutForceAPartnerSetByHandStays)
{
    types({0, 3, 3, 4, 4});
    lyr_put_partner(layer(0), layer(2));
    lyr_map_defaults(state->current_list, 0);
    EXPECT_EQ(partner_of(0), 2);
    lyr_map_defaults(state->current_list, 1);
    EXPECT_EQ(partner_of(0), 1);
}

TEST_F(ModelLayerMap, SetReachesPartnersAndCreatesMissingLayers)
{
    EXPECT_EQ(lyr_map_set(state, 1, 3), 1);
    EXPECT_EQ(partner_of(1), 3);
    EXPECT_EQ(lyr_map_set(state, 1, -1), 1);
    EXPECT_EQ(partner_of(1), 1);
    EXPECT_EQ(lyr_map_set(state, 2, 9), 1);
    ASSERT_NE(layer(9), nullptr);
    EXPECT_EQ(partner_of(2), 9);
    EXPECT_EQ(lyr_map_set(state, -1, 2), 0);
    EXPECT_EQ(lyr_map_set(state, 2, -2), 0);
    lyr_map_reset(state);
    EXPECT_EQ(partner_of(2), 2);
    lyr_delete(state, state->current_list, layer(9));
}

TEST_F(ModelLayerMap, ByTypeFollowsTheOtherList)
{
    types({0, 3, 4, 7, 4});
    ListHead* other = lyr_list_copy(state->current_list);
    ASSERT_NE(other, nullptr);
    lyr_put_type(lyr_find_existing(other, 0), 4);
    lyr_map_by_type(state->current_list, other);
    EXPECT_EQ(partner_of(0), 0);  // no Top in the other list
    EXPECT_EQ(lyr_partner(layer(1)), lyr_find_existing(other, 1));
    EXPECT_EQ(lyr_partner(layer(3)), lyr_find_existing(other, 3));
    EXPECT_EQ(partner_of(2), 2);
    lyr_map_reset(state);
    lyr_list_clear(state, other);
    lyr_list_free_head(other);
}

TEST_F(ModelLayerMap, TableRefusesTwoTopsOnOneBottomUntilARowChanges)
{
    types({0, 0, 3, 4, 4});
    lyr_map_defaults(state->current_list, 0);
    ASSERT_EQ(partner_of(0), 2);
    ASSERT_EQ(partner_of(1), 2);
    ASSERT_EQ(partner_of(2), 0);
    std::string title;
    plat::expect_dialog("LMAP_DLG", {call([&](plat::HWND dlg) {
                                         char t[96] = {};
                                         plat::GetWindowText(dlg, t, sizeof t);
                                         title = t;
                                     }),
                                     click(plat::IDOK), select(kLmapTarget + 1, 0), click(plat::IDOK)});
    plat::expect_box("Layers 2 and 1 both map to 3", plat::IDOK);
    const std::size_t from = plat::ui_log().size();
    EXPECT_EQ(lyr_map_dialog(state, main), 1);
    EXPECT_EQ(title, "Layer Mapping for Mirrored Parts");
    EXPECT_EQ(model_layer_ui::posted(from), (std::vector<std::string>{"edit_lmap@ 1 1"}));
    EXPECT_EQ(partner_of(1), 1);
    EXPECT_EQ(partner_of(0), 2);
}

TEST_F(ModelLayerMap, NcRowsMapOnlyToNcDataLayers)
{
    types({9, 9, 21, 4, 4});
    // combo entries: [Map To Self], then the layers in list order
    std::vector<int> shown;
    auto look = [&]() {
        return call([&](plat::HWND dlg) {
            for (int row : {0, 3})
                shown.push_back(int(plat::SendDlgItemMessage(dlg, kLmapTarget + row, plat::CB_GETCURSEL, 0, 0)));
        });
    };
    plat::expect_dialog("LMAP_DLG", {select(kLmapTarget + 0, 3), look(), select(kLmapTarget + 0, 2), look(),
                                     select(kLmapTarget + 3, 3), look(), click(plat::IDCANCEL)});
    plat::expect_box("NC Data layers can only be mapped", plat::IDOK);
    plat::expect_box("NC Data layers can only be mapped", plat::IDOK);
    EXPECT_EQ(lyr_map_dialog(state, main), 0);
    // the Drill Pl row took the NC data layer and kept it when refused;
    // the Graphic row could not take an NC data layer either
    EXPECT_EQ(shown, (std::vector<int>{3, 0, 3, 0, 3, 0}));
}

TEST_F(ModelLayerMap, CancelRecordsNothingAndDefaultForcesThePairs)
{
    types({0, 3, 4, 4, 4});
    plat::expect_dialog("LMAP_DLG", {click(kLmapDefault), click(plat::IDCANCEL)});
    const std::size_t from = plat::ui_log().size();
    EXPECT_EQ(lyr_map_dialog(state, main), 0);
    EXPECT_TRUE(model_layer_ui::posted(from).empty());
    EXPECT_EQ(partner_of(0), 0);
    plat::expect_dialog("LMAP_DLG", {click(kLmapDefault), click(plat::IDOK)});
    EXPECT_EQ(lyr_map_dialog(state, main), 1);
    EXPECT_EQ(model_layer_ui::posted(from), (std::vector<std::string>{"edit_lmap@ 0 1", "edit_lmap@ 1 0"}));
}

TEST_F(ModelLayerMap, ImportEntriesTakeOneOrManyTargets)
{
    ImportLayerMap* e = lyr_import_map_new(3);
    ASSERT_NE(e, nullptr);
    lyr_import_map_put_name(&e[0], "TOPCOPPER_WITH_A_NAME_FAR_TOO_LONG_FOR_THE_FIELD");
    EXPECT_EQ(std::strlen(e[0].name), sizeof e[0].name - 1);
    lyr_import_map_put_name(&e[1], "SILK");
    e[0].present = e[1].present = 1;
    std::vector<std::string> shown;
    std::string head;
    // " >" on row 0 picks layer 3 (chooser: the "all" entry, then layers);
    // ">>>" on row 1 checks layers 1 and 4
    plat::expect_dialog("LYRMAP_DLG", {click(kLmapImpOne + 0), click(kLmapImpMany + 1),
                                       call([&](plat::HWND dlg) {
                                           for (int r = 0; r < 3; ++r)
                                               shown.push_back(frame_ui::item_text(dlg, kLmapImpTarget + r));
                                           shown.push_back(plat::IsWindowEnabled(plat::GetDlgItem(dlg, kLmapImpOne + 1))
                                                               ? "one on"
                                                               : "one off");
                                           shown.push_back(plat::IsWindowEnabled(plat::GetDlgItem(dlg, kLmapImpMany + 2))
                                                               ? "many on"
                                                               : "many off");
                                       }),
                                       click(plat::IDOK)});
    plat::expect_dialog("LAYERSELECT_DLG", {select(kLyrPickList, 3)});
    plat::expect_dialog("MLYRMAP_DLG", {call([&](plat::HWND dlg) { head = frame_ui::item_text(dlg, kLmapSelHead); }),
                                        check(kLmapSelCheck + 1), check(kLmapSelCheck + 4), click(plat::IDOK)});
    EXPECT_EQ(lyr_import_map_dialog(state, "Gerber", e, 3), e);
    EXPECT_EQ(head, "For Gerber Layer: SILK");
    ASSERT_EQ(e[0].count, 1);
    EXPECT_EQ(e[0].targets->layer, layer(2));
    ASSERT_EQ(e[1].count, 2);
    EXPECT_EQ(e[1].targets->layer, layer(4));  // newest first
    EXPECT_EQ(e[1].targets->next->layer, layer(1));
    ASSERT_EQ(shown.size(), 5u);
    char label[64];
    lyr_label_with_type(layer(2), label);
    EXPECT_EQ(shown[0], label);
    EXPECT_EQ(shown[1], "<Multiple>");
    EXPECT_EQ(shown[2], "");
    EXPECT_EQ(shown[3], "one off");
    EXPECT_EQ(shown[4], "many off");

    // the chooser's first entry removes every target; Cancel gives null
    plat::expect_dialog("LYRMAP_DLG", {click(kLmapImpOne + 0), click(plat::IDCANCEL)});
    plat::expect_dialog("LAYERSELECT_DLG", {select(kLyrPickList, 0)});
    EXPECT_EQ(lyr_import_map_dialog(state, "Gerber", e, 3), nullptr);
    EXPECT_EQ(e[0].count, 0);
    lyr_import_map_free(e, 3);
}

}  // namespace
