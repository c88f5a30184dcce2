// The Reorder Layers dialog driven headless: picking and dropping entries,
// changing a number, the auto-scroll timer on the test clock and its delay
// dialog, and the macro commands OK records.
#include "model_layer_ui_util.h"

#include <string>
#include <vector>

namespace {

using plat::ui::advance;
using plat::ui::call;
using plat::ui::click;
using plat::ui::type;

// A left (or right) button press on a row of the list, or at a dialog
// point given in rows from the list's top (negative: above it).
plat::UiAction lshft_press(int row, plat::UINT msg = plat::WM_LBUTTONDOWN)
{
    return call([row, msg](plat::HWND dlg) {
        int x = 0, y = 0;
        const int h = lyr_reorder_row_point(dlg, 0, &x, &y);
        plat::SendMessage(dlg, msg, 0, plat::MAKELPARAM(plat::WORD(x), plat::WORD(y + row * h)));
    });
}

plat::UiAction lshft_move(int row)
{
    return lshft_press(row, plat::WM_MOUSEMOVE);
}

class ModelLayerReorderDlg : public model_layer_ui::Fixture {
protected:
    void SetUp() override
    {
        model_layer_ui::Fixture::SetUp();
        make_layers(4);
    }
};

TEST_F(ModelLayerReorderDlg, DraggingTheLastEntryToTheTopRecordsTheNewOrder)
{
    plat::expect_dialog("LYRSHFLDLG", {lshft_press(3), lshft_press(0), click(plat::IDOK)});
    const std::size_t from = plat::ui_log().size();
    EXPECT_EQ(lyr_reorder_command(state), 1);
    EXPECT_EQ(model_layer_ui::posted(from),
              (std::vector<std::string>{"init_layer_reorder@", "change_layer_position@ 0 3 0",
                                        "change_layer_position@ 1 0 1", "change_layer_position@ 2 1 2",
                                        "change_layer_position@ 3 2 3", "apply_layer_order@"}));
    EXPECT_EQ(model_layer_ui::numbers_and_names(state->current_list),
              "0:Layer_4 1:Layer_1 2:Layer_2 3:Layer_3 ");
}

TEST_F(ModelLayerReorderDlg, ButtonsFollowThePickAndCancelRecordsNothing)
{
    std::vector<int> enabled;
    auto look = [&]() {
        return call([&](plat::HWND dlg) {
            for (int id : {kLshfChangeNumber, kLshfRenumber, plat::IDOK})
                enabled.push_back(plat::IsWindowEnabled(plat::GetDlgItem(dlg, id)) ? 1 : 0);
        });
    };
    plat::expect_dialog("LYRSHFLDLG", {look(), lshft_press(1), look(),
                                       lshft_press(2, plat::WM_RBUTTONDOWN), look(), click(plat::IDCANCEL)});
    const std::size_t from = plat::ui_log().size();
    lyr_reorder_command(state);
    EXPECT_EQ(enabled, (std::vector<int>{0, 1, 1, 1, 0, 0, 0, 1, 1}));
    EXPECT_TRUE(model_layer_ui::posted(from).empty());
    EXPECT_EQ(model_layer_ui::numbers_and_names(state->current_list),
              "0:Layer_1 1:Layer_2 2:Layer_3 3:Layer_4 ");
}

TEST_F(ModelLayerReorderDlg, ChangingToATakenNumberIsRefusedAndAFreeOneMovesTheEntry)
{
    // the refused change keeps the pick
    plat::expect_dialog("LYRSHFLDLG", {lshft_press(0), click(kLshfChangeNumber), click(kLshfChangeNumber),
                                       click(plat::IDOK)});
    std::string old_shown;
    plat::expect_dialog("CHGNUMBERDLG", {call([&](plat::HWND dlg) { old_shown = frame_ui::item_text(dlg, kLshfOldNumber); }),
                                         type(kLshfNewNumber, "2"), click(plat::IDOK)});
    plat::expect_box("You have selected an invalid number", plat::IDOK);
    // a text below 1 keeps the dialog open
    plat::expect_dialog("CHGNUMBERDLG", {type(kLshfNewNumber, "0"), click(plat::IDOK), type(kLshfNewNumber, "10"),
                                         click(plat::IDOK)});
    const std::size_t from = plat::ui_log().size();
    lyr_reorder_command(state);
    EXPECT_EQ(old_shown, "1");
    const std::vector<std::string> p = model_layer_ui::posted(from);
    ASSERT_EQ(p.size(), 6u) << plat::ui_log_text();
    EXPECT_EQ(p[1], "change_layer_position@ 0 1 1");
    EXPECT_EQ(p[4], "change_layer_position@ 3 0 9");
    EXPECT_EQ(model_layer_ui::numbers_and_names(state->current_list),
              "1:Layer_2 2:Layer_3 3:Layer_4 9:Layer_1 ");
}

TEST_F(ModelLayerReorderDlg, RenumberGivesConsecutiveNumbersInDialogOrder)
{
    lyr_set_number(layer(3), 7);
    lyr_set_number(layer(2), 5);
    plat::expect_dialog("LYRSHFLDLG", {click(kLshfRenumber), click(plat::IDOK)});
    const std::size_t from = plat::ui_log().size();
    lyr_reorder_command(state);
    const std::vector<std::string> p = model_layer_ui::posted(from);
    ASSERT_EQ(p.size(), 6u);
    EXPECT_EQ(p[3], "change_layer_position@ 2 5 2");
    EXPECT_EQ(p[4], "change_layer_position@ 3 7 3");
    EXPECT_EQ(model_layer_ui::numbers_and_names(state->current_list),
              "0:Layer_1 1:Layer_2 2:Layer_3 3:Layer_4 ");
}

TEST_F(ModelLayerReorderDlg, AutoScrollWaitsTheDelayThenStepsEveryEightTicks)
{
    make_layers(40);
    std::vector<int> pos;
    auto look = [&]() {
        return call([&](plat::HWND dlg) { pos.push_back(plat::GetScrollPos(plat::GetDlgItem(dlg, kLshfScroll), plat::SB_CTL)); });
    };
    std::vector<plat::UiAction> script{lshft_press(0), lshft_move(kLshfRows + 1)};
    for (int i = 0; i < 17; ++i)
        script.push_back(advance(25));
    script.push_back(look());  // the start delay: nothing yet
    for (int i = 0; i < 8; ++i)
        script.push_back(advance(25));
    script.push_back(look());  // one row
    for (int i = 0; i < 8 * 9; ++i)
        script.push_back(advance(25));
    script.push_back(look());  // ten rows
    for (int i = 0; i < 4; ++i)
        script.push_back(advance(25));
    script.push_back(look());  // then every fourth tick
    script.push_back(lshft_move(3));  // back over the list: the timer stops
    for (int i = 0; i < 20; ++i)
        script.push_back(advance(25));
    script.push_back(look());
    script.push_back(lshft_press(2, plat::WM_RBUTTONDOWN));
    script.push_back(click(plat::IDCANCEL));
    plat::expect_dialog("LYRSHFLDLG", script);
    lyr_reorder_command(state);
    EXPECT_EQ(pos, (std::vector<int>{0, 1, 10, 11, 11}));
}

TEST_F(ModelLayerReorderDlg, ScrollDelayIsShownInSecondsAndSavedInTicksSaturated)
{
    std::string shown;
    plat::expect_dialog("LYRSHFLDLG", {lshft_press(-2, plat::WM_RBUTTONDOWN), lshft_press(-2, plat::WM_RBUTTONDOWN),
                                       click(plat::IDCANCEL)});
    plat::expect_dialog("LYRSCROLLDLG", {call([&](plat::HWND dlg) { shown = frame_ui::item_text(dlg, kLshfDelayText); }),
                                         type(kLshfDelayText, "0.5"), click(plat::IDOK)});
    plat::expect_dialog("LYRSCROLLDLG", {type(kLshfDelayText, "1e12"), click(plat::IDOK)});
    char first[32] = {};
    lyr_reorder_command(state);
    EXPECT_EQ(shown, "0.4250");
    ini_read("Preferences", "LayerReorderScrollDelay", "", first, sizeof first);
    EXPECT_STREQ(first, "2147483647");
    ini_write("Preferences", "LayerReorderScrollDelay", "20");
    plat::expect_dialog("LYRSHFLDLG", {lshft_press(-2, plat::WM_RBUTTONDOWN), click(plat::IDCANCEL)});
    plat::expect_dialog("LYRSCROLLDLG", {call([&](plat::HWND dlg) { shown = frame_ui::item_text(dlg, kLshfDelayText); }),
                                         click(plat::IDCANCEL)});
    lyr_reorder_command(state);
    EXPECT_EQ(shown, "0.5000");
}

}  // namespace
