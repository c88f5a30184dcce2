// Setup Preferences: only changed values are posted, in a fixed order; an
// interval of 1440 switches auto backup off; a missing editor keeps the
// dialog open; Enter moves on and Escape cancels; the explode mode defaults
// to intrinsics.
#include "frame_ui_fixture.h"

#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using plat::ui::call;
using plat::ui::check;
using plat::ui::click;
using plat::ui::key;
using plat::ui::type;

// Each test queues a script for Setup Preferences, runs ui_pref_dialog and then compares the
// commands recorded here with the settings left behind. SetUp puts the settings into a known state
// first, since only differences from it are posted. The posted commands have taken effect by the
// time the dialog call returns, so settings can be read straight afterwards.
std::vector<std::string> g_prefdlg_posts;

// Text is added only when there is some, so most entries read "10179 25" while an editor change
// reads "10401 0 " and the path.
void prefdlg_trace(AppState*, int id, int a1, const char* text)
{
    std::string s = std::to_string(id) + " " + std::to_string(a1);
    if (text && *text)
        s += std::string(" ") + text;
    g_prefdlg_posts.push_back(s);
}

class FramePrefDialog : public frame_ui::Fixture {
protected:
    void SetUp() override
    {
        frame_ui::Fixture::SetUp();
        // The editor has to be a real file, because OK is refused when it cannot be found; without
        // it every test that clicks 1998 would stop at that message.
        editor = home.file("myedit");
        frame_test::write_file(editor, "#!/bin/sh\n");
        chmod(editor.c_str(), 0755);
        pref_set_editor(state, editor.c_str());
        st()->autosave_on = 0;
        st()->autosave_minutes = 10;
        st()->undo_on = 1;
        // Cleared and hooked up last, so nothing done while preparing the settings is recorded.
        g_prefdlg_posts.clear();
        cmd_macro_set_trace(prefdlg_trace);
    }
    void TearDown() override
    {
        cmd_macro_set_trace(nullptr);
        frame_ui::Fixture::TearDown();
    }
    Settings* st() const { return state->settings; }
    std::string editor;
};

TEST_F(FramePrefDialog, UnchangedDialogPostsNothingAndExplodeDefaultsToIntrinsics)
{
    bool intrinsics = false;
    std::string shown;
    // The controls are read from inside the script, while the window still exists; after
    // ui_pref_dialog returns they are gone.
    plat::expect_dialog("Setup Preferences", {call([&](plat::HWND dlg) {
                                                  intrinsics = plat::IsDlgButtonChecked(dlg, 1027) != 0;
                                                  shown = frame_ui::item_text(dlg, 1014);
                                              }),
                                              click(1998)});
    ui_pref_dialog(state);
    EXPECT_TRUE(intrinsics);
    EXPECT_EQ(shown, editor);
    EXPECT_TRUE(g_prefdlg_posts.empty());
    EXPECT_EQ(st()->explode_customs, 1);
    // The command counts as done after OK here and after Escape further down, so either way out
    // ends it.
    EXPECT_EQ(state->command->done, 1);
}

TEST_F(FramePrefDialog, ChangesArePostedInOrder)
{
    plat::expect_dialog("Setup Preferences", {check(1013, true), check(1002, false), check(1001, true),
                                              type(1000, "25"), check(1026, true), click(1998)});
    ui_pref_dialog(state);
    // The auto backup switch (10178) goes out before its interval (10179), and both before 10175,
    // although 1002 was changed earlier in the script than 1001 and 1000.
    EXPECT_EQ(g_prefdlg_posts, (std::vector<std::string>{"10178 1", "10179 25", "10175 0", "10376 1"}));
    EXPECT_EQ(st()->autosave_on, 1);
    EXPECT_EQ(st()->autosave_minutes, 25);
    char value[8];
    ini_read("Preferences", "ExplodeCustomsMode", "", value, sizeof value);
    EXPECT_STREQ(value, "0");
    // The explode mode must agree in the preferences file and in the running settings; an
    // unchanged dialog leaves 1 here.
    EXPECT_EQ(st()->explode_customs, 0);
}

TEST_F(FramePrefDialog, IntervalOf1440TurnsAutoBackupOff)
{
    st()->autosave_on = 1;
    // Only the interval is typed and the switch is left alone. 1440 minutes is a full day, and it
    // is posted as 0 together with the switch going to 0, so 1440 itself is never stored.
    plat::expect_dialog("Setup Preferences", {type(1000, "1440"), click(1998)});
    ui_pref_dialog(state);
    EXPECT_EQ(g_prefdlg_posts, (std::vector<std::string>{"10178 0", "10179 0"}));
    EXPECT_EQ(st()->autosave_on, 0);
    EXPECT_EQ(st()->autosave_minutes, 0);
}

TEST_F(FramePrefDialog, MissingEditorKeepsTheDialogAndEnterMovesOn)
{
    bool open = false;
    // Enter comes first: if it closed the dialog, the steps after it would have no window to act
    // on. 1998 then raises the message, the window is seen to be still there, and 1999 leaves it.
    plat::expect_dialog("Setup Preferences",
                        {key(plat::VK_RETURN), type(1014, home.file("nosuch.exe")), click(1998),
                         call([&](plat::HWND dlg) { open = plat::IsWindow(dlg) != 0; }), click(1999)});
    plat::expect_box("Cannot find Editor!", plat::IDOK);
    ui_pref_dialog(state);
    EXPECT_TRUE(open);
    EXPECT_TRUE(g_prefdlg_posts.empty());
}

TEST_F(FramePrefDialog, EscapeClosesItWithoutChanges)
{
    // A real change is made before Escape, so the empty list and undo_on still at 1 show that it
    // was dropped.
    plat::expect_dialog("Setup Preferences", {check(1002, false), key(plat::VK_ESCAPE)});
    ui_pref_dialog(state);
    EXPECT_TRUE(g_prefdlg_posts.empty());
    EXPECT_EQ(st()->undo_on, 1);
    EXPECT_EQ(state->command->done, 1);
}

TEST_F(FramePrefDialog, NewEditorIsPosted)
{
    std::string other = home.file("other");
    // The second editor must exist as well, or OK would end in the missing editor message instead
    // of a post.
    frame_test::write_file(other, "#!/bin/sh\n");
    chmod(other.c_str(), 0755);
    plat::expect_dialog("Setup Preferences", {type(1014, other), click(1998)});
    ui_pref_dialog(state);
    EXPECT_EQ(g_prefdlg_posts, (std::vector<std::string>{"10401 0 " + other}));
    EXPECT_STREQ(pref_editor(), other.c_str());
}

}  // namespace
