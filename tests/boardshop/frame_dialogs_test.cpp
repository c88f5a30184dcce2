// The dialog class, the show-again and timed message boxes, the dialog
// utilities (centring, placing, field readers) and the scroll-bar registry,
// driven headless through the scripted dialogs and the virtual clock.
#include "frame_ui_fixture.h"
#include "model/model.h"

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

namespace {

using frame_ui::item_text;
using plat::ui::advance;
using plat::ui::call;
using plat::ui::click;
using plat::ui::key;

// Drives each dialog helper through a script: a test queues the actions a dialog is to receive,
// calls the function that opens it, then checks the answer and what the queued actions saw while
// it was open. The queueing has to come first, because a modal call returns only after its dialog
// has closed. One small template, with edit field 100 and scroll bar 200, serves the field
// readers, the scroll-bar list and the dialog class. Actions that look at controls write into
// locals of the test, so the checks can run after the window is gone.
class FrameDialogs : public frame_ui::Fixture {
protected:
    void SetUp() override
    {
        // The base set-up goes first, and the template is then registered again before each test
        // of this class.
        frame_ui::Fixture::SetUp();
        plat::DialogTemplate t;
        t.name = "TEST_UTIL_DLG";
        t.caption = "Util";
        t.cx = 200;
        t.cy = 100;
        plat::DialogItem edit;
        edit.id = 100;
        edit.cls = "EDIT";
        edit.x = 5;
        edit.y = 5;
        edit.cx = 100;
        edit.cy = 12;
        edit.style = plat::WS_BORDER | plat::WS_TABSTOP;
        plat::DialogItem bar;
        bar.id = 200;
        bar.cls = "SCROLLBAR";
        bar.x = 5;
        bar.y = 30;
        bar.cx = 150;
        bar.cy = 10;
        t.items = {edit, bar};
        plat::register_dialog_template(t);
    }

    // A modeless dialog from the test template, its field set to text.
    plat::HWND util_dialog(const char* text = "")
    {
        // The text is set after creation, so it replaces anything the initialisation left in the
        // field. The caller owns the window and destroys it.
        plat::HWND dlg = plat::CreateDialogParam(nullptr, "TEST_UTIL_DLG", main, plain_proc, 0);
        plat::SetDlgItemText(dlg, 100, text);
        return dlg;
    }
    static plat::LRESULT plain_proc(plat::HWND, plat::UINT msg, plat::WPARAM, plat::LPARAM)
    {
        // Nonzero for WM_INITDIALOG lets the dialog manager place the focus itself; 0 for other
        // messages leaves them to its default handling.
        return msg == plat::WM_INITDIALOG ? 1 : 0;
    }
};

// ---- show-again box --------------------------------------------------------------------------

struct ButtonSet {
    unsigned type;
    // Button texts from left to right, as the user sees them; the count of entries is also the
    // number of buttons.
    std::vector<std::string> labels;
    // Runs parallel to labels: results[i] is the answer for labels[i]. The last entry doubles as
    // the answer expected for Escape, so the order matters.
    std::vector<int> results;
};

// The results are the platform's button ids written as numbers: 1 OK, 2 Cancel, 3 Abort, 4 Retry,
// 5 Ignore, 6 Yes, 7 No.
const ButtonSet kSets[] = {
    {plat::MB_OK, {"OK"}, {1}},
    {plat::MB_OKCANCEL, {"OK", "Cancel"}, {1, 2}},
    {plat::MB_ABORTRETRYIGNORE, {"Abort", "Retry", "Ignore"}, {3, 4, 5}},
    {plat::MB_YESNOCANCEL, {"Yes", "No", "Cancel"}, {6, 7, 2}},
    {plat::MB_YESNO, {"Yes", "No"}, {6, 7}},
    {plat::MB_RETRYCANCEL, {"Retry", "Cancel"}, {4, 2}},
};

// Controls of the buttons, left to right: 1002 carries the default button.
std::vector<int> expected_controls(unsigned def, int n)
{
    // A default beyond the last button falls back to the first. With Yes and No, MB_DEFBUTTON2
    // gives 1003 for Yes and 1002 for No, while MB_DEFBUTTON3 falls through to the plain order.
    // With fewer than three buttons the trailing ids are never indexed.
    if (def == plat::MB_DEFBUTTON2 && n > 1)
        return {1003, 1002, 1004};
    if (def == plat::MB_DEFBUTTON3 && n == 3)
        return {1003, 1004, 1002};
    return {1002, 1003, 1004};
}

// The visible buttons' labels in left-to-right order.
std::vector<std::string> shown_row(plat::HWND dlg)
{
    // Pairs the left edge with the label, so that an ordinary sort puts the buttons in screen
    // order whatever their ids are.
    std::vector<std::pair<int, std::string>> row;
    for (int id = 1002; id <= 1004; ++id) {
        plat::HWND b = plat::GetDlgItem(dlg, id);
        // Buttons the set does not use are hidden, not absent, and must not be counted in the row.
        if (!plat::IsWindowVisible(b))
            continue;
        plat::RECT r{};
        plat::GetWindowRect(b, &r);
        row.push_back({r.left, item_text(dlg, id)});
    }
    std::sort(row.begin(), row.end());
    std::vector<std::string> out;
    for (auto& p : row)
        out.push_back(p.second);
    return out;
}

// The sets have 13 buttons between them; with one Escape for each set and three defaults that
// makes (13 + 6) * 3 = 57 boxes.
TEST_F(FrameDialogs, ShowAgainBoxButtonsDefaultsAndAnswers)
{
    const unsigned defs[] = {plat::MB_DEFBUTTON1, plat::MB_DEFBUTTON2, plat::MB_DEFBUTTON3};
    for (const ButtonSet& set : kSets) {
        int n = int(set.labels.size());
        for (unsigned def : defs) {
            std::vector<int> controls = expected_controls(def, n);
            // The presses stop at n - 1, so a control id is taken only for a button that the set
            // really has.
            for (int press = -1; press < n; ++press) {  // -1: Escape
                SCOPED_TRACE("type " + std::to_string(set.type | def) + " press " + std::to_string(press));
                std::vector<std::string> row;
                // The first action reads the row while the dialog exists; the second closes it and
                // so must come last.
                plat::expect_dialog("ZemMessageBox",
                                    {call([&](plat::HWND dlg) { row = shown_row(dlg); }),
                                     press < 0 ? key(plat::VK_ESCAPE) : click(controls[press])});
                // Starts at a value the box would not give back, so the 1 checked below proves
                // that the flag was written.
                int flag = -1;
                int r = ui_message_box_checked(main, "Text", "Caption", set.type | def, &flag);
                EXPECT_EQ(row, set.labels);
                // Escape answers with the set's last button and not with its default: 2 for
                // Yes/No/Cancel, but 5 for Abort/Retry/Ignore and 7 for Yes/No.
                EXPECT_EQ(r, press < 0 ? set.results.back() : set.results[press]);
                EXPECT_EQ(flag, 1);
            }
        }
    }
}

TEST_F(FrameDialogs, ShowAgainCheckBoxAndPlainBox)
{
    plat::expect_dialog("ZemMessageBox", {call([](plat::HWND dlg) {
                                              // The box opens with its check mark set, so the
                                              // single click on 1001 clears it and the flag comes
                                              // back as 0.
                                              EXPECT_EQ(plat::IsDlgButtonChecked(dlg, 1001), plat::BST_CHECKED);
                                              EXPECT_EQ(item_text(dlg, 1000), "Line one\nline two");
                                              char caption[32];
                                              plat::GetWindowText(dlg, caption, sizeof caption);
                                              EXPECT_STREQ(caption, "Cap");
                                          }),
                                          click(1001), click(1002)});
    int flag = 1;
    EXPECT_EQ(ui_message_box_checked(main, "Line one\nline two", "Cap", plat::MB_OK, &flag), plat::IDOK);
    EXPECT_EQ(flag, 0);
    // Without a flag it is the platform's own box: no check box at all.
    plat::expect_box("Cap", plat::IDNO);
    // The null flag is what selects the plain box, which is why this one is scripted with
    // expect_box and its answer is given directly.
    EXPECT_EQ(ui_message_box_checked(main, "Plain", "Cap", plat::MB_YESNO, nullptr), plat::IDNO);
}

// ---- timed box --------------------------------------------------------------------------------

TEST_F(FrameDialogs, TimedBoxCountsDownAndClosesWithTheDefaultButton)
{
    std::vector<std::string> shown;
    std::vector<plat::UiAction> actions;
    auto look = [&](plat::HWND dlg) { shown.push_back(item_text(dlg, 1005)); };
    actions.push_back(call(look));
    // The first look sees "10"; nine rounds of one second and a look then see "9" down to "1".
    for (int i = 0; i < 9; ++i) {
        actions.push_back(advance(1000));
        actions.push_back(call(look));
    }
    // The tenth second closes the box, so no look may follow it: there would be no dialog left to
    // read.
    actions.push_back(advance(1000));
    plat::expect_dialog("tMessageBox", actions);
    // Read after the script is built but before it runs, so the difference holds just the ten
    // advances of 1000 ms.
    std::uint64_t before = plat::clock_now();
    int r = tmsgbox_run(main, "Done", "Timed", plat::MB_YESNO | plat::MB_DEFBUTTON2, 10);
    // With Yes and No and the second button as default, running out of time answers No.
    EXPECT_EQ(r, plat::IDNO);
    EXPECT_EQ(shown, (std::vector<std::string>{"10", "9", "8", "7", "6", "5", "4", "3", "2", "1"}));
    EXPECT_EQ(plat::clock_now() - before, 10000u);
}

TEST_F(FrameDialogs, TimedBoxButtonsEscapeAndZeroSeconds)
{
    struct Case {
        const char* name;
        unsigned type;
        plat::UiAction act;
        int expected;
    };
    // Escape here gives the default button, unlike in the show-again box: No is expected although
    // the set has a Cancel. The control ids follow the same scheme as there, so with the second
    // button as default, Yes sits on 1003 and No on 1002.
    const Case cases[] = {
        {"escape gives the default", plat::MB_YESNOCANCEL | plat::MB_DEFBUTTON2, key(plat::VK_ESCAPE), plat::IDNO},
        {"first button", plat::MB_YESNOCANCEL | plat::MB_DEFBUTTON2, click(1003), plat::IDYES},
        {"third button", plat::MB_YESNOCANCEL, click(1004), plat::IDCANCEL},
        {"ok", plat::MB_OK, click(1002), plat::IDOK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plat::expect_dialog("tMessageBox", {c.act});
        EXPECT_EQ(tmsgbox_run(main, "t", "Timed", c.type, 5), c.expected);
    }
    // No script is queued for the two calls below. An unchanged log length shows that zero or
    // negative seconds answer with the default button without opening a box.
    std::size_t logged = plat::ui_log().size();
    EXPECT_EQ(tmsgbox_run(main, "t", "Timed", plat::MB_YESNO | plat::MB_DEFBUTTON2, 0), plat::IDNO);
    EXPECT_EQ(tmsgbox_run(main, "t", "Timed", plat::MB_OK, -3), plat::IDOK);
    EXPECT_EQ(plat::ui_log().size(), logged);  // never shown
    // No timer is pending, so neither the boxes closed early by a button nor the ones that were
    // not opened leave a countdown behind.
    EXPECT_EQ(plat::clock_next_timer(), -1);
}

// ---- the dialog class -----------------------------------------------------------------------

class ProbeDialog final : public DialogWindow {
public:
    // Binding records the owner and the template name; the window member stays null until the
    // dialog is being initialised.
    ProbeDialog(plat::HWND owner) { dialog_window_bind(this, owner, "TEST_UTIL_DLG"); }
    // Bit 0 of flags chooses between keeping the object, which is then returned, and destroying
    // and freeing it, which returns null.
    DialogWindow* dialog_window_delete(unsigned flags) override
    {
        if (!(flags & 1))
            return this;
        // The destructor and the release of the memory are separate steps here, in that order. The
        // size passed must be that of this class, not of the base, and no member may be touched
        // afterwards.
        this->~ProbeDialog();
        DialogWindow::operator delete(this, sizeof(ProbeDialog));
        return nullptr;
    }
    plat::LRESULT on_init(plat::HWND, plat::WPARAM, plat::LPARAM) override
    {
        inits++;
        // Works only because the window is already bound when on_init runs; the script later finds
        // this text in the field.
        set_item_text(100, "hello");
        return 1;
    }
    plat::LRESULT on_command(plat::HWND w, int id, plat::HWND, int) override
    {
        // Escape reaches a dialog as IDCANCEL, so both ways of closing end here. The value differs
        // from the button ids, which lets the test see that run_modal hands back what EndDialog
        // was given.
        if (id == plat::IDOK || id == plat::IDCANCEL)
            plat::EndDialog(w, 77);
        return 0;
    }
    plat::LRESULT on_hscroll(plat::HWND, plat::HWND, int code, int position) override
    {
        // Keeps the code and position as they were handed over, after the message has been
        // unpacked, so the test can check the sign of the position.
        scrolls.push_back({code, position});
        return 0;
    }
    int inits = 0;
    std::vector<std::pair<int, int>> scrolls;
    std::string text_at_close;
};

TEST_F(FrameDialogs, DialogWindowBindsOnInitAndDispatches)
{
    // Taken before the object is allocated and compared after it is freed, so a lost or wrongly
    // counted block shows up.
    long before = mem_data_bytes();
    auto* probe = new ProbeDialog(main);
    EXPECT_EQ(probe->window, nullptr);
    EXPECT_STREQ(probe->template_name, "TEST_UTIL_DLG");
    plat::expect_dialog("Util", {call([&](plat::HWND dlg) {
                                     EXPECT_EQ(probe->window, dlg);
                                     EXPECT_EQ(item_text(dlg, 100), "hello");
                                     // Helpers given an id that is not in the template return null
                                     // and do not fail, which the next two calls check as well.
                                     EXPECT_EQ(probe->enable_item(999, 0), nullptr);
                                     EXPECT_EQ(probe->show_item(999, 0), nullptr);
                                     plat::RECT r{};
                                     EXPECT_EQ(probe->item_window_rect(999, r), nullptr);
                                     EXPECT_EQ(probe->item_rect_in_client(100, r), 1);
                                     plat::RECT mine{};
                                     // The class method and the free function must agree on the
                                     // item's rectangle in client coordinates.
                                     ui_dlg_item_rect(dlg, 100, &mine);
                                     EXPECT_TRUE(plat::EqualRect(&r, &mine));
                                     // Thumb positions above 32767 arrive negative.
                                     plat::SendMessage(dlg, plat::WM_HSCROLL,
                                                       plat::MAKEWPARAM(plat::SB_THUMBTRACK, 40000), 0);
                                 }),
                                 key(plat::VK_ESCAPE)});
    EXPECT_EQ(probe->run_modal(), 77);
    EXPECT_EQ(probe->inits, 1);
    ASSERT_EQ(probe->scrolls.size(), 1u);
    // The position travels in the high 16 bits of the message and is read as signed: 40000 becomes
    // 40000 - 65536 = -25536.
    EXPECT_EQ(probe->scrolls[0], std::make_pair(int(plat::SB_THUMBTRACK), 40000 - 65536));
    // The keeping call has to come before the freeing one, since the object is gone after that.
    EXPECT_EQ(probe->dialog_window_delete(0), probe);  // kept
    EXPECT_EQ(probe->dialog_window_delete(1), nullptr);
    EXPECT_EQ(mem_data_bytes(), before);

    // A message before WM_INITDIALOG finds no object.
    plat::HWND plain = util_dialog();
    // This dialog runs on plain_proc and was never bound to an object, so the class procedure has
    // nothing to dispatch to and answers 0.
    EXPECT_EQ(dialog_window_proc(plain, plat::WM_COMMAND, plat::IDOK, 0), 0);
    plat::DestroyWindow(plain);
}

// ---- utilities -------------------------------------------------------------------------------

TEST_F(FrameDialogs, WindowCentreRoundsXDownToEight)
{
    struct Case {
        int screen_w, screen_h, w, h, x, y;
    };
    // Only x is rounded, to a multiple of 8 after adding 4. In the third row 723 / 2 = 361, plus 4
    // is 365, which goes down to 360, while y is just 567 / 2 = 283. A window larger than the
    // screen gets negative corners and is not pushed back inside.
    const Case cases[] = {
        {1024, 768, 300, 200, 360, 284},  // 724 / 2 + 4 = 366 -> 360
        {1024, 768, 1024, 768, 0, 0},
        {1024, 768, 301, 201, 360, 283},
        {800, 600, 1000, 700, -96, -50},  // (-200 / 2 + 4) = -96
    };
    for (const Case& c : cases) {
        plat::set_screen_size(c.screen_w, c.screen_h);
        plat::HWND w = plat::CreateWindow("FrameServicesTest", "", plat::WS_POPUP, 5, 5, c.w, c.h, nullptr, nullptr,
                                          nullptr, nullptr);
        ui_window_center(w);
        plat::RECT r{};
        plat::GetWindowRect(w, &r);
        EXPECT_EQ(r.left, c.x) << c.w;
        EXPECT_EQ(r.top, c.y) << c.w;
        EXPECT_EQ(r.right - r.left, c.w);
        plat::DestroyWindow(w);
    }
    // Puts the usual size back, since the last row left the screen at 800 by 600.
    plat::set_screen_size(1024, 768);
}

TEST_F(FrameDialogs, ReadIntIsStrictAndNeverOverflows)
{
    struct Case {
        const char* text;
        int code;
        std::int32_t value;
    };
    // Blanks around the number are skipped, but a sign needs a digit after it. Code 1 marks bad
    // text or a value outside 32 bits, and 13 an empty field; a field of blanks alone is accepted
    // as 0.
    const Case cases[] = {
        {" - 42 ", 0, -42},
        {"42", 0, 42},
        {"+7", 0, 7},
        {"12a", 1, 0},
        {"+", 1, 0},
        {"- ", 1, 0},
        {"", 13, 0},
        {"   ", 0, 0},
        {"2147483647", 0, INT_MAX},
        {"-2147483648", 0, INT_MIN},
        {"2147483648", 1, 0},
        {"-2147483649", 1, 0},
        {"99999999999999999999", 1, 0},
    };
    plat::HWND dlg = util_dialog();
    for (const Case& c : cases) {
        plat::SetDlgItemText(dlg, 100, c.text);
        // A refusal overwrites the value with 0, so this starting number must not survive in any
        // row.
        std::int32_t value = 12345;
        EXPECT_EQ(ui_dlg_read_int(dlg, 100, &value), c.code) << '"' << c.text << '"';
        EXPECT_EQ(value, c.value) << '"' << c.text << '"';
    }
    plat::DestroyWindow(dlg);
}

TEST_F(FrameDialogs, ReadRealAndCoordRefusals)
{
    plat::HWND dlg = util_dialog("abc");
    // A refused text leaves this number alone, unlike the integer reader, which stores 0.
    double real = 5;
    plat::expect_box("zero or more", plat::IDOK);
    EXPECT_EQ(ui_dlg_read_real(dlg, 100, &real), 13);
    EXPECT_EQ(real, 5);
    plat::SetDlgItemText(dlg, 100, "-1.5");
    plat::expect_box("zero or more", plat::IDOK);
    // A negative number has its own code, 1 against 13 for text that is no number, and the focus
    // is moved to the field so it can be corrected.
    EXPECT_EQ(ui_dlg_read_real(dlg, 100, &real), 1);
    EXPECT_EQ(plat::GetFocus(), plat::GetDlgItem(dlg, 100));
    plat::SetDlgItemText(dlg, 100, "2.25");
    EXPECT_EQ(ui_dlg_read_real(dlg, 100, &real), 0);
    EXPECT_EQ(real, 2.25);

    // Must still be 9 after the refusal below.
    std::int32_t coord = 9;
    plat::SetDlgItemText(dlg, 100, "x1");
    plat::expect_box("Please enter a number", plat::IDOK);
    EXPECT_EQ(ui_dlg_read_coord(dlg, 100, 1, &coord), 13);
    EXPECT_EQ(coord, 9);
    plat::DestroyWindow(dlg);
}

TEST_F(FrameDialogs, ReadCoordRefusesBeyondTheDatabaseLimit)
{
    struct Case {
        const char* text;  // millimetres, 500,000 units each
        int code;
        std::int32_t value;
    };
    // The limit itself is allowed: 1430 * 500,000 = 715,000,000 units passes, one unit more is
    // refused, and the same bound holds below zero. Refused rows keep the starting 9.
    const Case cases[] = {
        {"1430.000002", 1, 9},     // 715,000,001 units
        {"1430", 0, 715000000},
        {"-1430.000002", 1, 9},
        {"0.5", 0, 250000},
    };
    plat::HWND dlg = util_dialog();
    for (const Case& c : cases) {
        plat::SetDlgItemText(dlg, 100, c.text);
        std::int32_t value = 9;
        EXPECT_EQ(ui_dlg_read_coord(dlg, 100, 1, &value), c.code) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
    plat::DestroyWindow(dlg);
}

TEST_F(FrameDialogs, ScrollRegistryCodes)
{
    plat::HWND dlg = util_dialog();
    ScrollBarList list{nullptr, nullptr};
    std::vector<int> seen;
    // The callback is handed over as a plain function, so its lambda cannot capture; it reaches
    // the local vector through this static pointer, which must be set before registering.
    static std::vector<int>* g_seen;
    g_seen = &seen;
    auto cb = [](plat::HWND, void*, int, int position, int) { g_seen->push_back(position); };
    // A total of 10 fits in the page of 20, so the bar gets the range 0 to 0 and is disabled.
    // Registering also calls back once with position 0.
    ASSERT_EQ(ui_scroll_register(&list, dlg, 200, 2, 0, 20, 10, nullptr, cb), 1);
    plat::HWND bar = plat::GetDlgItem(dlg, 200);
    int lo = -1, hi = -1;
    plat::GetScrollRange(bar, plat::SB_CTL, &lo, &hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 0);
    EXPECT_FALSE(plat::IsWindowEnabled(bar));
    EXPECT_EQ(seen, std::vector<int>{0});

    ui_scroll_grow(&list, 200, 90);  // total 100, page 20
    EXPECT_TRUE(plat::IsWindowEnabled(bar));
    plat::GetScrollRange(bar, plat::SB_CTL, &lo, &hi);
    // The last position is the total less one page: 100 - 20 = 80.
    EXPECT_EQ(hi, 80);
    struct Step {
        int from, code, thumb, moved, to;
    };
    // Paging from 70 would reach 90 and stops at 80. A bar already at 90 stays there without a
    // move, and a dragged thumb is taken as it is, so 95 goes past the limit of 80.
    const Step steps[] = {
        {90, plat::SB_PAGEDOWN, 0, 0, 90}, {70, plat::SB_PAGEDOWN, 0, 1, 80}, {0, plat::SB_LINEUP, 0, 0, 0},
        {10, plat::SB_PAGEUP, 0, 1, 0},    {79, plat::SB_LINEDOWN, 0, 1, 80}, {80, plat::SB_LINEDOWN, 0, 0, 80},
        {5, plat::SB_THUMBTRACK, 95, 1, 95}, {5, plat::SB_THUMBPOSITION, 5, 0, 5}, {5, plat::SB_ENDSCROLL, 0, 0, 5},
    };
    for (const Step& s : steps) {
        // Written straight into the entry, because ui_scroll_set_pos would clamp a start such as
        // 90 to 80.
        list.first->position = s.from;
        seen.clear();
        int moved = ui_scroll_message(&list, dlg, plat::WM_HSCROLL, plat::MAKEWPARAM(s.code, s.thumb),
                                      reinterpret_cast<plat::LPARAM>(bar));
        EXPECT_EQ(moved, s.moved) << s.from << " code " << s.code;
        EXPECT_EQ(ui_scroll_pos(&list, 200), s.to) << s.from << " code " << s.code;
        // One callback for a step that moves and none for one that does not, so owners are not
        // asked to redraw for nothing.
        EXPECT_EQ(seen.size(), std::size_t(s.moved));
    }
    // The return value is the position asked for, while the stored one is clamped to 0 to 80.
    EXPECT_EQ(ui_scroll_set_pos(&list, 200, 95), 95);
    EXPECT_EQ(ui_scroll_pos(&list, 200), 80);
    EXPECT_EQ(ui_scroll_set_pos(&list, 200, -4), -4);
    EXPECT_EQ(ui_scroll_pos(&list, 200), 0);
    // An id that is not in the list gives -1, which cannot be mistaken for a clamped position.
    EXPECT_EQ(ui_scroll_pos(&list, 201), -1);
    // Taking 500 from a total of 100 stops at 0 and does not go negative; the bar is disabled
    // again.
    ui_scroll_shrink(&list, 200, 500);
    EXPECT_EQ(list.first->total, 0);
    EXPECT_FALSE(plat::IsWindowEnabled(bar));
    ui_scroll_free_all(&list);
    EXPECT_EQ(list.first, nullptr);
    EXPECT_EQ(list.last, nullptr);
    plat::DestroyWindow(dlg);
}

TEST_F(FrameDialogs, PlacementKeepsInsideTheDrawingArea)
{
    plat::HWND wide = plat::CreateWindow("FrameServicesTest", "", plat::WS_CHILD, 0, 0, 2000, 50, main, nullptr,
                                         nullptr, nullptr);
    // Aligning a window this wide by its right edge would put its left edge outside the area; the
    // left and top edges win.
    ui_place_top_right(state, wide);
    plat::RECT area{}, r{};
    ui_drawing_area(state, &area);
    plat::GetWindowRect(wide, &r);
    plat::POINT p{r.left, r.top};
    // GetWindowRect gives screen coordinates, while the drawing area is in those of the main
    // window's client area.
    plat::ScreenToClient(main, &p);
    EXPECT_EQ(p.x, area.left);
    EXPECT_EQ(p.y, area.top);
    plat::DestroyWindow(wide);
}

TEST_F(FrameDialogs, CommandTableDispatch)
{
    // Static so that the handler below, a lambda without captures, can store into it.
    static int got_id = 0;
    // The second field tells which of the three handler forms the row uses: window alone, window
    // and id, or those with the two message values added. The other two pointers stay null, and a
    // row with id 0 ends the table.
    const DialogCommandRow table[] = {
        {5, 0, [](plat::HWND) -> plat::LRESULT { return 50; }, nullptr, nullptr},
        {6, 1, nullptr, [](plat::HWND, int id) -> plat::LRESULT { got_id = id; return 60; }, nullptr},
        {7, 2, nullptr, nullptr, [](plat::HWND, int, plat::LPARAM lp, int code) -> plat::LRESULT {
             return lp + code;
         }},
        {0, 0, nullptr, nullptr, nullptr},
    };
    EXPECT_EQ(ui_dialog_command_dispatch(table, main, 5, 0, 0), 50);
    EXPECT_EQ(ui_dialog_command_dispatch(table, main, 6, 0, 0), 60);
    EXPECT_EQ(got_id, 6);
    EXPECT_EQ(ui_dialog_command_dispatch(table, main, 7, 30, 12), 42);
    // The search stops at the closing row, and an id without a row answers 0.
    EXPECT_EQ(ui_dialog_command_dispatch(table, main, 8, 0, 0), 0);
}

}  // namespace
