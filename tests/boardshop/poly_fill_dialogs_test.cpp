// The Area Fill Settings dialog: an entered resolution raised to 1 mil and
// stored directly, unchanged values posting nothing, changed ones posting
// the fill macro commands that replay them.
#include <string>

#include "frame/cmd.h"
#include "poly/fill_settings.h"

#include "poly_test_util.h"

namespace {

std::vector<std::pair<int, std::string>>& pfd_posted()
{
    static std::vector<std::pair<int, std::string>> posted;
    return posted;
}

void pfd_trace(AppState*, int id, int a1, const char* text)
{
    pfd_posted().push_back({id, text ? text : std::to_string(a1)});
}

class PolyFillDialogs : public poly_test::Fixture {
protected:
    void SetUp() override
    {
        poly_test::Fixture::SetUp();
        state->settings->unit_system = 0;  // mils
        fill_settings_defaults(&poly_fill_state()->current, kFillVector, 1);
        pfd_posted().clear();
        cmd_macro_set_trace(pfd_trace);
    }
    void TearDown() override
    {
        cmd_macro_set_trace(nullptr);
        poly_test::Fixture::TearDown();
    }
};

TEST_F(PolyFillDialogs, EnteredResolutionIsRaisedToOneMilAndStoredWithoutAMacro)
{
    plat::expect_dialog("AFSettingsDlg",
                        {plat::ui::check(1009), plat::ui::type(1010, "0.5"), plat::ui::click(1998)});
    EXPECT_EQ(fill_area_settings_dialog(state), 1);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(poly_fill_state()->area_fill_resolution, 12700);
    EXPECT_TRUE(pfd_posted().empty()) << pfd_posted().front().first;
}

TEST_F(PolyFillDialogs, ChangedValuesPostTheirMacroCommands)
{
    plat::expect_dialog("AFSettingsDlg", {plat::ui::type(1006, "12"), plat::ui::type(1012, "3"),
                                          plat::ui::check(1029), plat::ui::click(1033), plat::ui::check(1007),
                                          plat::ui::click(1998)});
    EXPECT_EQ(fill_area_settings_dialog(state), 1);
    EXPECT_EQ(plat::unexpected_report(), "");
    const std::vector<std::pair<int, std::string>> expected = {
        {10098, std::to_string(12 * poly_test::kMil)}, {10096, "2"}, {10622, "Yes"}, {10721, "Yes"}};
    EXPECT_EQ(pfd_posted(), expected);
    EXPECT_EQ(poly_fill_state()->area_fill_resolution, -1);
    // the macro commands did the changes
    EXPECT_EQ(poly_fill_state()->current.word[kFwClearance], 12 * poly_test::kMil);
    EXPECT_EQ(poly_fill_state()->current.word[kFwLayer], 2);
    EXPECT_EQ(poly_fill_state()->fill_to_border, 1);
    EXPECT_EQ(poly_fill_state()->delete_islands, 1);
    // Cancel changes nothing
    plat::expect_dialog("AFSettingsDlg", {plat::ui::type(1006, "30"), plat::ui::click(1999)});
    pfd_posted().clear();
    EXPECT_EQ(fill_area_settings_dialog(state), 0);
    EXPECT_TRUE(pfd_posted().empty());
}

}  // namespace
