// The error control panel driven as a person would: the empty-list message,
// the owner it preselects, the buttons of the overview and stepping states,
// deleting and restoring a finding, purging on a change of owner, wrapping
// steps and closing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edit/edit.h"
#include "fabrules/fabrules.h"
#include "frame/frame.h"
#include "model/model.h"

#include "fabrules_err_fixture.h"
#include "frame_ui_fixture.h"

namespace {

using plat::ui::call;
using plat::ui::click;
using plat::ui::select;

// The index of the list whose panel speaks of acid traps; the composite test uses list 1, the
// slivers.
constexpr int kAcid = 0;

// The tests put findings straight into the lists and open the panel with err_show_panel, which
// returns 1 while the panel stays open. What a person would do is queued beforehand with
// plat::expect_dialog and runs as messages are pumped, so a test stores what it sees in local
// variables and checks them after pump. Control 2001 is the list of owners and 2007 the list of
// findings, whose item 0 is the "All" line.
class ErrPanel : public fabrules_test::ErrFixture {
protected:
    // Makes the given list current, since err_add works on that one. The box is 1000 wide and 1000
    // high from x, so findings of one owner at 0 and 5000 do not contain each other and stay
    // separate.
    void finding(int list, void* owner, std::int32_t x)
    {
        err_set_list(list);
        err_add(state, owner, 0, 0, 0, x, 1000, x + 1000, 0, 0, 0, -1);
    }
    // pumps until the script's actions for the panel have run
    void pump(int looks)
    {
        // The tests ask for more rounds than their script has actions, for example 10 for a script
        // of nine.
        for (int i = 0; i < looks; ++i)
            ui_pump_messages(state);
    }
    static std::string combo_text(plat::HWND dlg, int id, int at)
    {
        // CB_GETLBTEXT is given no buffer size, so a line must fit in 128 characters with its
        // ending null.
        char text[128] = {};
        plat::SendDlgItemMessage(dlg, id, plat::CB_GETLBTEXT, plat::WPARAM(at), reinterpret_cast<plat::LPARAM>(text));
        return text;
    }
    static int combo_selected(plat::HWND dlg, int id)
    {
        return int(plat::SendDlgItemMessage(dlg, id, plat::CB_GETCURSEL, 0, 0));
    }
    static int combo_count(plat::HWND dlg, int id)
    {
        return int(plat::SendDlgItemMessage(dlg, id, plat::CB_GETCOUNT, 0, 0));
    }
    // "v" visible and enabled, "d" visible and disabled, "-" hidden
    static std::string buttons(plat::HWND dlg, std::vector<int> ids)
    {
        std::string out;
        for (int id : ids) {
            plat::HWND b = plat::GetDlgItem(dlg, id);
            // Visibility is asked first, because a hidden button may still be enabled and must
            // show as "-".
            out += !plat::IsWindowVisible(b) ? '-' : plat::IsWindowEnabled(b) ? 'v' : 'd';
        }
        return out;
    }

};

TEST_F(ErrPanel, EmptyListShowsItsMessageEachTime)
{
    const char* text = "No Acid Traps on any layer!  Has Acid Trap Detection been run?";
    // One box is announced for each of the two calls below, so a message shown only the first time
    // would leave one over.
    plat::expect_box(text, plat::IDOK);
    plat::expect_box(text, plat::IDOK);
    EXPECT_EQ(err_show_panel(state, kAcid), 0);
    EXPECT_EQ(err_panel_window(kAcid), nullptr);
    EXPECT_EQ(err_show_panel(state, kAcid), 0);
    std::string log = plat::ui_log_text();
    EXPECT_NE(log.find("Acid Trap Warning"), std::string::npos) << log;
    // a deleted finding is no finding
    finding(kAcid, l0, 0);
    // The record is still in the list, so the panel has to go by live entries to show the message
    // again.
    err_list_head(kAcid)->first->deleted = 1;
    plat::expect_box(text, plat::IDOK);
    EXPECT_EQ(err_show_panel(state, kAcid), 0);
}

TEST_F(ErrPanel, CompositesOnlyPreselectTheFirstComposite)
{
    Composite* c1 = comp_get_or_create(comp_list(state), 1);
    Composite* c2 = comp_get_or_create(comp_list(state), 2);
    // The higher composite goes in first, so picking composite 1 shows that the order is by number
    // and not by time of adding.
    finding(1, c2, 0);
    finding(1, c1, 0);
    // No composite with this number is made here, so the 1 found later must come from the panel.
    state->settings->composite_id = 5;
    ASSERT_EQ(err_show_panel(state, 1), 1);
    auto dlg = static_cast<plat::HWND>(err_panel_window(1));
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(combo_count(dlg, 2001), 2);
    EXPECT_EQ(combo_selected(dlg, 2001), 0);
    // The label counts from 1 while comp_number counts from 0: composite 1 reads C2.
    EXPECT_EQ(combo_text(dlg, 2001, 0), "C2: Composite_2");
    EXPECT_EQ(state->settings->composite_view, 1);
    EXPECT_EQ(state->settings->composite_id, 1);
    EXPECT_EQ(err_list_head(1)->shown_owner, static_cast<void*>(c1));
    EXPECT_EQ(combo_text(dlg, 2007, 0), "All Slivers");
}

TEST_F(ErrPanel, OneFindingStepsWithNextAndPrevDisabled)
{
    finding(kAcid, l0, 0);
    std::string overview, stepping;
    // The order of these ids is the order of the characters in the two strings below. In the
    // overview 2002, 2006 and 2012 can be used and 2003 is disabled, as one finding needs no Last.
    // Once stepping, 2004 and 2005 appear but are disabled, and 2011 takes the place of 2012.
    const std::vector<int> ids = {2002, 2003, 2004, 2005, 2006, 2008, 2009, 2010, 2011, 2012, 2013, 2014};
    plat::expect_dialog("ERRORCONTROLPANEL", {call([&](plat::HWND dlg) { overview = buttons(dlg, ids); }),
                                              click(2002),
                                              call([&](plat::HWND dlg) { stepping = buttons(dlg, ids); })});
    ASSERT_EQ(err_show_panel(state, kAcid), 1);
    pump(4);
    // First, Last, Next, Prev, All, three fix buttons, four delete buttons
    EXPECT_EQ(overview, "vd--v----v--");
    EXPECT_EQ(stepping, "--ddv---v---");
    EXPECT_EQ(err_list_head(kAcid)->current, err_list_head(kAcid)->first);
}

TEST_F(ErrPanel, DeleteThenUndeleteCurrentRestoresTheLineAndNumber)
{
    finding(kAcid, l0, 0);
    finding(kAcid, l0, 5000);
    std::string line, deleted_line, restored, button;
    plat::expect_dialog("ERRORCONTROLPANEL",
                        {select(2007, 2), call([&](plat::HWND dlg) { line = combo_text(dlg, 2007, 2); }),
                         click(2011), call([&](plat::HWND dlg) {
                             // Reads whichever line is selected after the deletion and does not
                             // assume that it is still item 2.
                             deleted_line = combo_text(dlg, 2007, combo_selected(dlg, 2007));
                             // Only 2013 is left of the four delete buttons while the current
                             // finding is deleted, and the script clicks it next to restore the
                             // finding.
                             button = buttons(dlg, {2011, 2012, 2013, 2014});
                         }),
                         click(2013), call([&](plat::HWND dlg) { restored = combo_text(dlg, 2007, 2); })});
    ASSERT_EQ(err_show_panel(state, kAcid), 1);
    pump(8);
    // Searching backwards from position 0 makes this a test of how the line begins: the finding's
    // number, a colon and a space.
    EXPECT_EQ(line.rfind("2: ", 0), 0u) << line;
    EXPECT_EQ(deleted_line, "Deleted");
    EXPECT_EQ(button, "--v-");
    EXPECT_EQ(restored, line);
    ErrorRec* second = err_list_head(kAcid)->first->next;
    EXPECT_EQ(second->number, 2);
    EXPECT_EQ(second->deleted, 0);
}

TEST_F(ErrPanel, AnotherOwnerPurgesTheDeletedFindings)
{
    finding(kAcid, l0, 0);
    finding(kAcid, l0, 5000);
    finding(kAcid, l1, 0);
    finding(kAcid, l1, 5000);
    int lines_back = 0;
    // Picks the first owner, steps to its first finding and deletes it, then goes to the second
    // owner and back. The change of owner is what purges, so three of the four records remain.
    plat::expect_dialog("ERRORCONTROLPANEL", {select(2001, 0), click(2002), click(2011), select(2001, 1),
                                              select(2001, 0),
                                              call([&](plat::HWND d) { lines_back = combo_count(d, 2007); })});
    ASSERT_EQ(err_show_panel(state, kAcid), 1);
    pump(8);
    EXPECT_EQ(err_count_all_records(kAcid), 3);
    EXPECT_EQ(lines_back, 2);  // "All" and the owner's one finding left
}

TEST_F(ErrPanel, NextFromTheLastFindingWrapsToTheFirst)
{
    finding(kAcid, l0, 0);
    finding(kAcid, l1, 2000);
    // The finding of l1 lies between those of l0 in the ring, so stepping has to pass over it.
    finding(kAcid, l0, 5000);
    finding(kAcid, l0, 9000);
    lyr_change_status(l1, 1);
    std::vector<std::string> stood;
    // Two characters are enough to tell the lines apart: a number with its colon, or "Al" for the
    // line of all findings.
    auto look = [&](plat::HWND d) { stood.push_back(combo_text(d, 2007, combo_selected(d, 2007)).substr(0, 2)); };
    plat::expect_dialog("ERRORCONTROLPANEL", {select(2001, 0), click(2003), call(look), click(2004), call(look),
                                              click(2005), call(look), click(2006), call(look)});
    ASSERT_EQ(err_show_panel(state, kAcid), 1);
    pump(10);
    EXPECT_EQ(stood, (std::vector<std::string>{"3:", "1:", "3:", "Al"}));
}

// Showing a layer's findings switches that layer on and every other layer
// off; choosing another owner turns the two round.
TEST_F(ErrPanel, ShowingALayersFindingsSwitchesTheOtherLayersOff)
{
    // This layer gets no finding but must be switched off like the others.
    LayerRec* l2 = lyr_find(state->lists[0], 2);
    ASSERT_NE(l2, nullptr);
    finding(kAcid, l0, 0);
    finding(kAcid, l1, 2000);
    // All three start switched on, so an off status seen later is the panel's doing.
    for (LayerRec* l : {l0, l1, l2})
        lyr_change_status(l, 0);
    std::vector<int> first, second;
    // The action keeps a reference to the vector it fills, so first and second must live until the
    // pumping is over.
    auto statuses = [&](std::vector<int>& out) {
        return [&out, this, l2](plat::HWND) { out = {lyr_status(l0), lyr_status(l1), lyr_status(l2)}; };
    };
    // The first look comes before any choice is made and so shows the layers as the preselected
    // owner l0 left them.
    plat::expect_dialog("ERRORCONTROLPANEL", {call(statuses(first)), select(2001, 1), call(statuses(second))});
    ASSERT_EQ(err_show_panel(state, kAcid), 1);
    pump(4);
    const void* shown = err_list_head(kAcid)->shown_owner;
    ASSERT_TRUE(shown == l1) << "the second owner chosen";
    // 0 on, 1 off
    EXPECT_EQ(first, (std::vector<int>{0, 1, 1}));
    EXPECT_EQ(second, (std::vector<int>{1, 0, 1}));
}

TEST_F(ErrPanel, CloseEndsThePanelAndAnotherRequestOpensOne)
{
    finding(kAcid, l0, 0);
    finding(kAcid, l0, 5000);
    // Steps to the first finding, deletes it and closes the panel with 2015 without choosing
    // another owner, so the purge checked below comes from closing.
    plat::expect_dialog("ERRORCONTROLPANEL", {click(2002), click(2011), click(2015)});
    ASSERT_EQ(err_show_panel(state, kAcid), 1);
    EXPECT_EQ(err_show_panel(state, kAcid), 0);  // one panel per list
    pump(5);
    EXPECT_EQ(err_panel_window(kAcid), nullptr);
    EXPECT_EQ(err_count_all_records(kAcid), 1);  // the deleted finding went with the close
    EXPECT_EQ(err_list_head(kAcid)->shown, 0);
    // Closing by the button keeps the list current, whereas err_close_panel below leaves no
    // current list (-1).
    EXPECT_EQ(err_current_index(), kAcid);
    ASSERT_EQ(err_show_panel(state, kAcid), 1);
    EXPECT_EQ(err_close_panel(state), 1);
    EXPECT_EQ(err_current_index(), -1);
    // while a macro runs the panel does not open
    state->command->macro_running = 1;
    EXPECT_EQ(err_show_panel(state, kAcid), 0);
    state->command->macro_running = 0;
}

}  // namespace
