// The layer chooser and the Set/Kill Layer dialogs driven headless: the
// entries offered and the results, the number text's ranges and separators,
// and the layer macro commands the dialogs post.
#include "frame_ui_fixture.h"
#include "model/model.h"

#include <cstddef>
#include <string>
#include <vector>

namespace {

using plat::ui::call;
using plat::ui::click;
using plat::ui::select;
using plat::ui::select_many;
using plat::ui::type;

// The macro commands logged from entry `from` of the log on.
std::vector<std::string> lpick_posted(std::size_t from = 0)
{
    std::vector<std::string> out;
    const auto& log = plat::ui_log();
    for (std::size_t i = from; i < log.size(); ++i)
        if (log[i].kind == "macro")
            out.push_back(log[i].text);
    return out;
}

std::vector<std::string> lpick_entries(plat::HWND dlg)
{
    std::vector<std::string> out;
    int n = int(plat::SendDlgItemMessage(dlg, kLyrPickList, plat::LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        char text[128] = {};
        plat::SendDlgItemMessage(dlg, kLyrPickList, plat::LB_GETTEXT, plat::WPARAM(i),
                                 reinterpret_cast<plat::LPARAM>(text));
        out.push_back(text);
    }
    return out;
}

class ModelLayerPick : public frame_ui::Fixture {
protected:
    void SetUp() override
    {
        frame_ui::Fixture::SetUp();
        app_editor_docs_create(state);
        state->design = app_design();
        lyr_set_clear_list(dsn_layer_sets(state));
        for (int i = 0; i < 6; ++i)
            lyr_find(state->current_list, i);
        lyr_put_type(layer(4), 21);
        lyr_make_current(state, 1);
    }
    void TearDown() override
    {
        lyr_set_clear_list(dsn_layer_sets(state));
        frame_ui::Fixture::TearDown();
    }
    LayerRec* layer(int n) { return lyr_find_existing(state->current_list, n); }
    std::vector<int> parse(const char* text, int* first = nullptr, int* missing = nullptr)
    {
        int out[16];
        int n = lyr_on_off_parse(state->current_list, text, out, 16, first, missing);
        return std::vector<int>(out, out + n);
    }
};

TEST_F(ModelLayerPick, ChooserOffersAllNoneAndTheCurrentLayerSelected)
{
    std::vector<std::string> seen;
    int selected = -9;
    plat::expect_dialog("LAYERSELECT_DLG", {call([&](plat::HWND dlg) {
                                                seen = lpick_entries(dlg);
                                                selected = int(plat::SendDlgItemMessage(
                                                    dlg, kLyrPickList, plat::LB_GETCURSEL, 0, 0));
                                            }),
                                            select(kLyrPickList, 5)});
    EXPECT_EQ(lyr_select_dialog(state, main, 1, 1), 4);  // entry 5 is layer 4 (number 3)
    ASSERT_EQ(seen.size(), 8u);
    EXPECT_EQ(seen[0], "All Layers");
    EXPECT_EQ(seen[1], "No Layer");
    EXPECT_EQ(seen[2].rfind("L1:Layer_1", 0), 0u) << seen[2];
    EXPECT_EQ(selected, 3);  // the current layer, number 1
    plat::expect_dialog("LAYERSELECT_DLG", {select(kLyrPickList, 0)});
    EXPECT_EQ(lyr_select_dialog(state, main, 1, 1), -1);
    plat::expect_dialog("LAYERSELECT_DLG", {select(kLyrPickList, 1)});
    EXPECT_EQ(lyr_select_dialog(state, main, 1, 1), 0);
    plat::expect_dialog("LAYERSELECT_DLG", {click(plat::IDCANCEL)});
    EXPECT_EQ(lyr_select_one(state, main), -2);
}

TEST_F(ModelLayerPick, NcChooserAndMultiSelect)
{
    std::vector<std::string> seen;
    plat::expect_dialog("LAYERSELECT_DLG", {call([&](plat::HWND dlg) { seen = lpick_entries(dlg); }),
                                            select(kLyrPickList, 0)});
    EXPECT_EQ(lyr_pick_nc_layer(state), layer(4));
    ASSERT_EQ(seen.size(), 1u);

    lyr_mark_all(state->current_list, 0);
    lyr_put_marked(layer(2), 1);
    lyr_put_marked(layer(5), 1);
    LayerPickParams p{};
    p.multi = 1;
    p.with_none = 1;
    p.preselect = -1;
    plat::expect_dialog("LAYERSELECT_MULTI_DLG", {select_many(kLyrPickList, {0, 2}), click(plat::IDOK)});
    EXPECT_EQ(lyr_pick_dialog(state, &p), 0);
    ASSERT_EQ(p.count, 2);
    EXPECT_EQ(p.results[0], 0);
    EXPECT_EQ(p.results[1], 6);
    lyr_pick_release(&p);
    EXPECT_EQ(p.results, nullptr);
    plat::expect_dialog("LAYERSELECT_MULTI_DLG", {click(plat::IDOK)});
    EXPECT_EQ(lyr_pick_dialog(state, &p), -2);
}

TEST_F(ModelLayerPick, LayerSetChooserListsSetsWithMembers)
{
    LayerSetList* sets = dsn_layer_sets(state);
    lyr_set_get(sets, 1);  // no members: not listed
    lyr_set_put_member(lyr_set_get(sets, 3), 1, layer(2));
    std::vector<std::string> seen;
    plat::expect_dialog("Layer Set List", {call([&](plat::HWND dlg) { seen = lpick_entries(dlg); }),
                                           select(kLyrPickList, 0)});
    EXPECT_EQ(lyr_set_pick_dialog(state, main), 3);
    EXPECT_EQ(seen, (std::vector<std::string>{"LS3: LyrSet_3"}));
}

TEST_F(ModelLayerPick, NumberTextRangesAndSeparators)
{
    int first = -9;
    int missing = -9;
    EXPECT_EQ(parse("3-5", &first, &missing), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(first, 2);
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(parse("1, 2"), (std::vector<int>{0, 1}));
    EXPECT_EQ(parse("  6:4,x2"), (std::vector<int>{1}));  // a reversed range names nothing
    EXPECT_EQ(parse("0", &first), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(parse("5 2", &first), (std::vector<int>{1, 4}));
    EXPECT_EQ(first, 4);
    EXPECT_EQ(parse("- , 4a"), (std::vector<int>{3}));
    EXPECT_EQ(parse("9", &first, &missing), (std::vector<int>{}));
    EXPECT_EQ(missing, 9);
    // digit runs past the int range saturate instead of wrapping
    EXPECT_EQ(parse("99999999999999999999", nullptr, &missing), (std::vector<int>{}));
    EXPECT_EQ(missing, 2147483647);
    EXPECT_EQ(parse("2-99999999999999999999"), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(parse("4294967298"), (std::vector<int>{}));
}

TEST_F(ModelLayerPick, SetLayerPostsEditAndCurrent)
{
    for (int n = 0; n < 6; ++n)
        lyr_change_status(layer(n), n == 1 ? 0 : 1);
    plat::expect_dialog("SETLAYER_DLG", {type(kLyrOnOffText, "3-5"), click(plat::IDOK)});
    mc_layer_set(state);
    EXPECT_EQ(lpick_posted(),
              (std::vector<std::string>{"edit_layer@ 2 -2 -2 -2 0", "edit_layer@ 3 -2 -2 -2 0",
                                        "edit_layer@ 4 -2 -2 -2 0", "setlayer@ 2"}));
    EXPECT_EQ(lyr_current_number(state), 2);
    for (int n = 0; n < 6; ++n)
        EXPECT_EQ(lyr_status(layer(n)), n >= 1 && n <= 4 ? 0 : 1) << n;

    std::size_t mark = plat::ui_log().size();
    plat::expect_dialog("Set Layer", {type(kLyrOnOffText, "1, 2"), click(plat::IDOK)});
    mc_layer_set(state);
    EXPECT_EQ(lpick_posted(mark),
              (std::vector<std::string>{"edit_layer@ 0 -2 -2 -2 0", "edit_layer@ 1 -2 -2 -2 0", "setlayer@ 0"}));

    mark = plat::ui_log().size();
    plat::expect_dialog("SETLAYER_DLG", {type(kLyrOnOffText, "12"), click(plat::IDOK)});
    plat::expect_box("Non-existent Layer : 12", plat::IDOK);
    mc_layer_set(state);
    EXPECT_EQ(lpick_posted(mark), (std::vector<std::string>{}));
}

TEST_F(ModelLayerPick, KillLayerKeepsTheCurrentLayerOn)
{
    plat::expect_dialog("KILLLAYER_DLG", {type(kLyrOnOffText, "1-3, 40"), click(plat::IDOK)});
    mc_layer_kill(state);
    EXPECT_EQ(lpick_posted(), (std::vector<std::string>{"edit_layer@ 0 -2 -2 -2 1", "edit_layer@ 1 -2 -2 -2 1",
                                                        "edit_layer@ 2 -2 -2 -2 1"}));
    EXPECT_EQ(lyr_status(layer(0)), 1);
    EXPECT_EQ(lyr_status(layer(1)), 0);  // current
    EXPECT_EQ(lyr_status(layer(2)), 1);
    std::size_t mark = plat::ui_log().size();
    plat::expect_dialog("KILLLAYER_DLG", {click(plat::IDCANCEL)});
    mc_layer_kill(state);
    EXPECT_EQ(lpick_posted(mark), (std::vector<std::string>{}));
}

}  // namespace
