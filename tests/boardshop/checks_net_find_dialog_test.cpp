// The Find Net chooser driven by hand: picking from the list, typing the
// beginning of a name, a name that matches nothing, and a design without
// nets.
#include <string>
#include <vector>

#include "checks/checks.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "plat/controls.h"
#include "plat/dialog.h"
#include "plat/msgbox.h"
#include "plat/testdriver.h"
#include "plat/window.h"

#include "design_fixture.h"

namespace {

// Plays the user of the Find Net dialog: a test sets the combo box, sends the matching
// notification and then checks the chosen index and the commands posted. Those commands are read
// from the platform's UI log, where only the "macro" entries are kept, in log order. The fixture
// gives the commands a selection of their own and closes whatever dialog a test leaves open.
std::vector<std::string> nf_posted()
{
    std::vector<std::string> out;
    for (const plat::UiLogEntry& e : plat::ui_log())
        if (e.kind == "macro")
            out.push_back(e.text);
    return out;
}

class ChkNetFindDialog : public design_test::StartedDesign {
protected:
    plat::HWND dlg = nullptr;
    ListHead selection{};
    ListHead* saved_selection = nullptr;

    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        // findnet@ selects into a selection of the test's own
        saved_selection = state->selection;
        state->selection = &selection;
        undo_set_recording(0);
    }
    void TearDown() override
    {
        // A test may have closed the dialog itself or never got one, so both the handle and the
        // window are checked.
        if (dlg && plat::IsWindow(dlg))
            ui_modeless_close(state, dlg);
        // Waiting messages are handled while the test's selection and nets still exist. The
        // selection is then cleared before the saved one returns, so the clearing touches only the
        // test's own list, and the nets go last.
        ui_pump_messages(state);
        edit_sel_clear(state, 1);
        state->selection = saved_selection;
        net_remove_all(state, net_list(state), 1);
        undo_set_recording(1);
        design_test::StartedDesign::TearDown();
    }
    void nets(std::vector<const char*> names)
    {
        for (const char* n : names)
            net_create(state, net_list(state), n);
    }
    void command(int id, int code)
    {
        // A WM_COMMAND as a control sends it: the id in the low word, the notification code in the
        // high word and the control's handle in lParam.
        plat::SendMessage(dlg, plat::WM_COMMAND, plat::MAKEWPARAM(id, code),
                          reinterpret_cast<plat::LPARAM>(plat::GetDlgItem(dlg, id)));
    }
    void type(const char* text)
    {
        plat::SetDlgItemText(dlg, kNetFindDlgName, text);
        command(kNetFindDlgName, plat::CBN_EDITCHANGE);
    }
};

// Typing gn with nets GND and GNDA picks GND, and OK finds it; picking the
// second entry of the list finds GNDA at once.
TEST_F(ChkNetFindDialog, TypedBeginningPicksTheFirstNet)
{
    nets({"GND", "GNDA", "VCC"});
    dlg = net_find_dialog_open(state);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(plat::SendDlgItemMessage(dlg, kNetFindDlgName, plat::CB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(net_find_dialog_chosen(), 0);
    // CB_SETCURSEL raises no CBN_SELCHANGE by itself, so the notification is sent by hand.
    plat::SendDlgItemMessage(dlg, kNetFindDlgName, plat::CB_SETCURSEL, 2, 0);
    command(kNetFindDlgName, plat::CBN_SELCHANGE);
    EXPECT_EQ(net_find_dialog_chosen(), 2);
    // Both GND and GNDA begin with gn when case is ignored; the first in the list wins, so the
    // choice moves from 2 to 0.
    type("gn");
    EXPECT_EQ(net_find_dialog_chosen(), 0);
    command(kNetFindDlgOk, plat::BN_CLICKED);
    plat::SendDlgItemMessage(dlg, kNetFindDlgName, plat::CB_SETCURSEL, 1, 0);
    command(kNetFindDlgName, plat::CBN_SELCHANGE);
    EXPECT_EQ(net_find_dialog_chosen(), 1);
    // Picking from the list posts at once, while typing posts nothing until OK: three commands,
    // with a single findnet@ GND.
    EXPECT_EQ(nf_posted(), (std::vector<std::string>{"findnet@ VCC", "findnet@ GND", "findnet@ GNDA"}));
    EXPECT_TRUE(plat::IsWindow(dlg)) << "the dialog stays open for the next choice";
    EXPECT_EQ(plat::unexpected_report(), "");
}

TEST_F(ChkNetFindDialog, UnknownNameIsReported)
{
    nets({"GND"});
    dlg = net_find_dialog_open(state);
    ASSERT_NE(dlg, nullptr);
    type("VCC");
    EXPECT_EQ(net_find_dialog_chosen(), -1);
    // The box has to be announced before the click that raises it, or it would count as
    // unexpected.
    plat::expect_box("Net VCC does not exist!", plat::IDOK);
    command(kNetFindDlgOk, plat::BN_CLICKED);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_TRUE(nf_posted().empty());
    command(kNetFindDlgClose, plat::BN_CLICKED);
    // Messages are pumped first, so a close that passes through the queue is done before the
    // window is checked.
    ui_pump_messages(state);
    EXPECT_FALSE(plat::IsWindow(dlg));
}

TEST_F(ChkNetFindDialog, NoNetsLeavesNoDialog)
{
    plat::expect_box("No Net in this PCB!", plat::IDOK);
    // dlg stays null here, so TearDown has no window to close.
    EXPECT_EQ(net_find_dialog_open(state), nullptr);
    EXPECT_EQ(plat::unexpected_report(), "");
}

}  // namespace
