// Gerber Plotter Setup: the setters the macro executor runs and the dialog,
// which posts only the changed values, in a fixed order.
#include "frame_ui_fixture.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using plat::ui::call;
using plat::ui::check;
using plat::ui::click;
using plat::ui::type;

// The tests reach the plotter settings in two ways: straight through cmd_macro_exec, and through
// the setup dialog driven by a script. Dialog steps and message box answers are queued first, then
// ui_plotter_setup_dialog runs and plays them. SetUp hooks plt_trace into the macro executor, so a
// run can be judged by the strings in this list as well as by the return value. The list is global
// because the trace is a plain function without user data, and SetUp empties it for each test.
std::vector<std::string> g_plt_posts;

// Only the id and the first number are kept, so an end-of-block change appears as "10323 0": the
// slot is there, the character is not.
void plt_trace(AppState*, int id, int a1, const char*)
{
    g_plt_posts.push_back(std::to_string(id) + " " + std::to_string(a1));
}

class FramePlotter : public frame_ui::Fixture {
protected:
    void SetUp() override
    {
        frame_ui::Fixture::SetUp();
        g_plt_posts.clear();
        cmd_macro_set_trace(plt_trace);
    }
    void TearDown() override
    {
        // Unhooked before the base class tears down, so commands run after this point no longer
        // reach the list.
        cmd_macro_set_trace(nullptr);
        frame_ui::Fixture::TearDown();
    }
    Settings* st() const { return state->settings; }
};

TEST_F(FramePlotter, SettersStoreAndIgnoreBadSlots)
{
    cmd_macro_exec(state, 10323, 2, '$', 0, 0, 0, "");
    cmd_macro_exec(state, 10324, 1, '%', 0, 0, 0, "");
    cmd_macro_exec(state, 10318, 1, 0, 0, 0, 0, "");
    cmd_macro_exec(state, 10319, 2, 0, 0, 0, 0, "");
    EXPECT_EQ(st()->import_eob[2], '$');
    EXPECT_EQ(st()->export_eob[1], '%');
    EXPECT_EQ(st()->import_modal[1], 0);
    EXPECT_EQ(st()->export_modal[2], 0);
    Settings before = *st();
    // Slots 0 to 2 are in use, so -1 and 3 are the nearest bad values on either side. Comparing
    // the whole record also catches a write that lands in a neighbouring field.
    for (int bad : {-1, 3, 100000}) {
        cmd_macro_exec(state, 10323, bad, '!', 0, 0, 0, "");
        cmd_macro_exec(state, 10324, bad, '!', 0, 0, 0, "");
        cmd_macro_exec(state, 10318, bad, 7, 0, 0, 0, "");
        cmd_macro_exec(state, 10319, bad, 7, 0, 0, 0, "");
    }
    EXPECT_EQ(std::memcmp(&before, st(), sizeof before), 0);
    // These commands take the value itself as first number, with no slot before it. Six flags set
    // to 1 add up to 6.
    cmd_macro_exec(state, 10316, 1, 0, 0, 0, 0, "");
    cmd_macro_exec(state, 10317, 1, 0, 0, 0, 0, "");
    cmd_macro_exec(state, 10320, 1, 0, 0, 0, 0, "");
    cmd_macro_exec(state, 10321, 1, 0, 0, 0, 0, "");
    cmd_macro_exec(state, 10322, 1, 0, 0, 0, 0, "");
    cmd_macro_exec(state, 10453, 1, 0, 0, 0, 0, "");
    EXPECT_EQ(st()->import_photo_expose + st()->export_photo_expose + st()->import_arc_360 +
                  st()->import_ignore_arcs + st()->export_cr + st()->export_hdr_comments,
              6);
}

TEST_F(FramePlotter, UnchangedDialogPostsNothing)
{
    std::string eob;
    plat::expect_dialog("Gerber Plotter Setup",
                        {call([&](plat::HWND dlg) { eob = frame_ui::item_text(dlg, 1000); }), click(1998)});
    plat::expect_box("Save Defaults?", plat::IDNO);
    EXPECT_EQ(ui_plotter_setup_dialog(state, main), 1);
    EXPECT_EQ(eob, "*");
    EXPECT_TRUE(g_plt_posts.empty());
    // 1999 cancels: the result is 0, the ticked 1013 is not posted, and no question about defaults
    // is queued because none is asked.
    plat::expect_dialog("Gerber Plotter Setup", {check(1013, true), click(1999)});
    EXPECT_EQ(ui_plotter_setup_dialog(state, main), 0);
    EXPECT_TRUE(g_plt_posts.empty());
}

TEST_F(FramePlotter, ChangesArePostedInOrderAndDefaultsSaved)
{
    // Starts at 1 because choosing 1007 while 0 is stored posts nothing, as the polarity test
    // below shows.
    st()->formats.import_polarity = 1;
    plat::expect_dialog("Gerber Plotter Setup",
                        {check(1007, true), check(1001, true), check(1016, true), check(1013, true),
                         type(1010, "$"), check(1004, true), click(1998)});
    plat::expect_box("Save Defaults?", plat::IDYES);
    EXPECT_EQ(ui_plotter_setup_dialog(state, main), 1);
    // The order is the dialog's own, not that of the clicks: the text in 1010 is typed fifth, yet
    // "10324 0" comes first. "10191 0" does not appear in the runs that answer No to saving
    // defaults.
    EXPECT_EQ(g_plt_posts, (std::vector<std::string>{"10324 0", "10317 1", "10320 1", "10307 1", "10318 0",
                                                      "10536 -1", "10191 0"}));
}

TEST_F(FramePlotter, UnusualEndOfBlockAsksAndNoKeepsTheDialog)
{
    bool open_after_no = false;
    // After No the script goes on in the same window, so the second "#" and 1998 need no new
    // dialog. The refused attempt posts nothing, which leaves a single "10323 0" at the end.
    plat::expect_dialog("Gerber Plotter Setup",
                        {type(1000, "#"), click(1998),
                         call([&](plat::HWND dlg) { open_after_no = plat::IsWindow(dlg) != 0; }),
                         type(1000, "#"), click(1998)});
    plat::expect_box("Do you want #?", plat::IDNO);
    plat::expect_box("Do you want #?", plat::IDYES);
    plat::expect_box("Save Defaults?", plat::IDNO);
    EXPECT_EQ(ui_plotter_setup_dialog(state, main), 1);
    EXPECT_TRUE(open_after_no);
    EXPECT_EQ(g_plt_posts, (std::vector<std::string>{"10323 0"}));
}

TEST_F(FramePlotter, PolarityZeroShowsDarkAndClearPostsNothing)
{
    st()->formats.import_polarity = 0;
    bool dark = false;
    plat::expect_dialog("Gerber Plotter Setup",
                        {call([&](plat::HWND dlg) { dark = plat::IsDlgButtonChecked(dlg, 1008) != 0; }),
                         check(1007, true), click(1998)});
    plat::expect_box("Save Defaults?", plat::IDNO);
    ui_plotter_setup_dialog(state, main);
    EXPECT_TRUE(dark);
    EXPECT_TRUE(g_plt_posts.empty());
}

}  // namespace
