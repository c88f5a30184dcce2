// The Setup Filmbox and Setup Photoplotter dialogs driven by script: the
// size shown in the dialog's unit, the macro commands recorded on OK, the
// film-size history's replacement turn, and the Barco format disabling the
// plotter options.
#include <string>

#include "frame/frame.h"
#include "frame_ui_fixture.h"
#include "photoplot/photoplot.h"

namespace {

using plat::ui::call;
using plat::ui::check;
using plat::ui::click;
using plat::ui::select;
using plat::ui::type;

constexpr std::int32_t kPsdInch = 12700000, kPsdMm = 500000;

class SetupDialogs : public frame_ui::Fixture {
protected:
    void SetUp() override
    {
        frame_ui::Fixture::SetUp();
        Settings* s = state->settings;
        s->filmbox_count = 0;
        s->output.filmbox_origin = 1;
        // 24 inches wide, 20 high
        s->film_box[0] = 0;
        s->film_box[1] = 20 * kPsdInch;
        s->film_box[2] = 24 * kPsdInch;
        s->film_box[3] = 0;
        filmbox_history_reset_turn();
    }
    static std::string text_of(plat::HWND dlg, int id)
    {
        char text[64] = "";
        plat::GetDlgItemText(dlg, id, text, int(sizeof text));
        return text;
    }
    bool logged(const std::string& line) { return plat::ui_log_text().find(line) != std::string::npos; }
};

TEST_F(SetupDialogs, FilmBoxShownInInchesWithItsHistory)
{
    state->settings->unit_system = 0;  // mils
    std::string size, unit;
    plat::expect_dialog("FilmboxDlg", {call([&](plat::HWND dlg) {
                                           size = text_of(dlg, 1004);
                                           unit = text_of(dlg, 1009);
                                       }),
                                       click(1999)});
    cmd_panel_file_setup_film_box(state);
    EXPECT_EQ(size, "24:20");
    EXPECT_EQ(unit, "inch");
    // the empty history took the current size
    EXPECT_EQ(state->settings->filmbox_count, 1);
    EXPECT_EQ(state->settings->filmbox_sizes[0][0], 24 * kPsdInch);
    EXPECT_EQ(state->command->done, 1);
    EXPECT_FALSE(logged("setfilmbox@"));
}

TEST_F(SetupDialogs, MetricSizeAndOriginAreRecorded)
{
    state->settings->unit_system = 1;  // millimetres
    plat::expect_dialog("FilmboxDlg", {type(1004, "610:508"), check(1015), click(1998)});
    cmd_panel_file_setup_film_box(state);
    EXPECT_TRUE(logged("setfilmbox@ 0 " + std::to_string(508 * kPsdMm) + " " + std::to_string(610 * kPsdMm) + " 0"))
        << plat::ui_log_text();
    // upper left
    EXPECT_TRUE(logged("setfilmboxorigin@ 2")) << plat::ui_log_text();
    // the new size with the chosen origin, after the current one
    ASSERT_EQ(state->settings->filmbox_count, 2);
    EXPECT_EQ(state->settings->filmbox_sizes[1][0], 610 * kPsdMm);
    EXPECT_EQ(state->settings->filmbox_sizes[1][1], 508 * kPsdMm);
    EXPECT_EQ(state->settings->filmbox_sizes[1][2], 2);
}

TEST_F(SetupDialogs, EmptySizeKeepsTheFilmBox)
{
    plat::expect_dialog("FilmboxDlg", {type(1004, ""), check(1019), click(1998)});
    cmd_panel_file_setup_film_box(state);
    EXPECT_FALSE(logged("setfilmbox@ ")) << plat::ui_log_text();
    EXPECT_TRUE(logged("setfilmboxorigin@ 5")) << plat::ui_log_text();
    EXPECT_EQ(state->settings->filmbox_count, 1);
}

TEST_F(SetupDialogs, HistoryReplacesInTurnAndKeepsListedSizes)
{
    for (int i = 1; i <= 5; ++i)
        filmbox_history_add(state, i, i, 1);
    // a listed size only takes the new origin
    filmbox_history_add(state, 3, 3, 4);
    EXPECT_EQ(state->settings->filmbox_count, 5);
    EXPECT_EQ(state->settings->filmbox_sizes[2][2], 4);
    // the sixth replaces the first, the seventh the second
    filmbox_history_add(state, 6, 6, 1);
    EXPECT_EQ(state->settings->filmbox_sizes[0][0], 6);
    filmbox_history_add(state, 7, 7, 1);
    EXPECT_EQ(state->settings->filmbox_sizes[1][0], 7);
    EXPECT_EQ(state->settings->filmbox_sizes[2][0], 3);
}

TEST_F(SetupDialogs, BarcoDisablesSetupOptions)
{
    state->settings->formats.type[0] = 1;
    bool barco_enabled = true, other_enabled = false;
    plat::expect_dialog("SetupPhotoplotterDlg",
                        {select(1006, 3), call([&](plat::HWND dlg) {
                             barco_enabled = plat::IsWindowEnabled(plat::GetDlgItem(dlg, 1012)) != 0;
                         }),
                         select(1006, 2), call([&](plat::HWND dlg) {
                             other_enabled = plat::IsWindowEnabled(plat::GetDlgItem(dlg, 1012)) != 0;
                         }),
                         click(1998)});
    cmd_file_setup_photoplotter(state);
    EXPECT_FALSE(barco_enabled);
    EXPECT_TRUE(other_enabled);
    EXPECT_TRUE(logged("setup_fmtype@ 0 2")) << plat::ui_log_text();
    EXPECT_EQ(state->settings->formats.type[0], 2);
}

}  // namespace
