// The test driver beyond dialogs and boxes: common dialogs, help and macro
// entries in the log, batch reporting, the exit status, and the automatic
// close of the main window once start-up is done.
#include <cstring>
#include <fstream>

#include "plat/plat.h"
#include "plat/testdriver_gtest.h"

namespace {

using namespace plat;

// The fixture adds nothing of its own to UiTest. The two DriverBatch tests further down use plain
// TEST instead and call batch_begin() and test_begin() themselves.
class DriverTest : public UiTest {};

TEST_F(DriverTest, OpenDialogReturnsScriptedFilesWithTheDefaultExtension)
{
    expect_file("Open Design", {"/data/board"});
    char file[260] = "";
    OPENFILENAME ofn;
    // Label and pattern alternate, each ended by a zero. The explicit last zero plus the literal's
    // own make the double zero that ends the list.
    ofn.lpstrFilter = "Designs (*.pcb)\0*.pcb\0All files\0*.*\0";
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrTitle = "Open Design";
    ofn.lpstrDefExt = "pcb";
    ASSERT_TRUE(GetOpenFileName(&ofn));
    EXPECT_STREQ(file, "/data/board.pcb");
    // Both offsets count characters from the start of "/data/board.pcb": the name starts at 6,
    // after "/data/", and the extension at 12, just after the dot at 11. The second is measured
    // with the added "pcb", which the scripted path lacks.
    EXPECT_EQ(ofn.nFileOffset, 6);
    EXPECT_EQ(ofn.nFileExtension, 12);
}

TEST_F(DriverTest, OneChosenFileNeedsRoomForItsPathAndOneZero)
{
    struct {
        DWORD room;
        bool ok;
    } rows[] = {{12, true}, {11, false}};  // "/data/a.pcb" is 11 characters
    for (auto r : rows) {
        expect_file("open", {"/data/a.pcb"});
        char file[16];
        // Filling the buffer with a known character makes a stray write visible. With room for 12,
        // indexes 0 to 10 hold the path, 11 the zero, and 12 must still be 'x'.
        std::memset(file, 'x', sizeof file);
        OPENFILENAME ofn;
        ofn.lpstrFile = file;
        ofn.nMaxFile = r.room;
        EXPECT_EQ(bool(GetOpenFileName(&ofn)), r.ok) << r.room;
        if (r.ok) {
            EXPECT_STREQ(file, "/data/a.pcb");
            EXPECT_EQ(file[12], 'x');  // nothing written past the zero
        } else {
            EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
        }
    }
}

TEST_F(DriverTest, MultiSelectGivesTheDirectoryThenEachName)
{
    expect_file("open", {"/gerbers/top.gbr", "/gerbers/bottom.gbr"});
    char buf[260];
    OPENFILENAME ofn;
    ofn.lpstrFile = buf;
    ofn.nMaxFile = sizeof buf;
    ofn.Flags = OFN_ALLOWMULTISELECT | OFN_EXPLORER;
    ASSERT_TRUE(GetOpenFileName(&ofn));
    // The explicit length keeps the comparison from stopping at the first embedded zero. The 29
    // bytes are 8+1 for the directory, 7+1 and 10+1 for the names, and one more zero to end the
    // list.
    EXPECT_EQ(std::string(buf, 29), std::string("/gerbers\0top.gbr\0bottom.gbr\0\0", 29));
    expect_file("open", {"/a/b.gbr", "/a/c.gbr"});
    // "/a", "b.gbr" and "c.gbr" with their zeros and the closing one need 3+6+6+1 = 16 characters,
    // so 8 must be refused.
    ofn.nMaxFile = 8;
    EXPECT_FALSE(GetOpenFileName(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
}

TEST_F(DriverTest, SaveOverAnExistingFileAsksFirst)
{
    std::string path = temp_file("sav");
    expect_file("save", {path});
    // Answering No to the overwrite question makes the whole call return false. The second round
    // scripts the same path with Yes, and the call succeeds.
    expect_box("already exists", IDNO);
    char buf[260];
    OPENFILENAME ofn;
    ofn.lpstrFile = buf;
    ofn.nMaxFile = sizeof buf;
    ofn.lpstrTitle = "Save As";
    ofn.Flags = OFN_OVERWRITEPROMPT;
    EXPECT_FALSE(GetSaveFileName(&ofn));
    expect_file("save", {path});
    expect_box("Save As", IDYES);
    EXPECT_TRUE(GetSaveFileName(&ofn));
}

TEST_F(DriverTest, ColourFolderAndCancelledDialogs)
{
    expect_color("color", RGB(1, 2, 3));
    expect_file("folder", {"/work/out"});
    expect_cancel("open");
    CHOOSECOLOR cc;
    ASSERT_TRUE(ChooseColor(&cc));
    EXPECT_EQ(cc.rgbResult, RGB(1, 2, 3));
    // The two buffers receive different things: name gets the last part of the folder, "out",
    // while path gets the whole "/work/out" once the id list is converted.
    char name[260], path[260];
    BROWSEINFO bi;
    bi.pszDisplayName = name;
    bi.lpszTitle = "Output folder";
    LPITEMIDLIST id = SHBrowseForFolder(&bi);
    ASSERT_NE(id, nullptr);
    ASSERT_TRUE(SHGetPathFromIDList(id, path));
    // The caller owns the returned id list, so it is freed here, after the path has been read from
    // it.
    CoTaskMemFree(id);
    EXPECT_STREQ(path, "/work/out");
    EXPECT_STREQ(name, "out");
    char buf[64];
    OPENFILENAME ofn;
    ofn.lpstrFile = buf;
    ofn.nMaxFile = sizeof buf;
    EXPECT_FALSE(GetOpenFileName(&ofn));
}

// A colour added to a custom box lands in the caller's custom colours (that
// box only); a file dialog's `meanwhile` runs while it is open, before the
// chosen path is written, with no window of its own headless.
TEST_F(DriverTest, CustomColourBoxAndCodeRunWhileAFileDialogIsOpen)
{
    // Slots 3 and 15 are real boxes, 15 being the last. Slot -1 adds no colour, and 16 lies just
    // past the array, so all sixteen must stay as they were while the dialog still succeeds.
    struct Row {
        int slot;
        int changed;  // the box that takes the colour, -1 none
    } rows[] = {{3, 3}, {15, 15}, {-1, -1}, {16, -1}};
    for (const Row& r : rows) {
        // Each box starts with its own red value and no green or blue, so RGB(7, 8, 9) cannot be
        // mistaken for a starting colour and a write to the wrong box shows up.
        COLORREF custom[16];
        for (int i = 0; i < 16; ++i)
            custom[i] = RGB(i, 0, 0);
        expect_color("color", RGB(7, 8, 9), r.slot);
        CHOOSECOLOR cc;
        cc.lpCustColors = custom;
        ASSERT_TRUE(ChooseColor(&cc)) << r.slot;
        EXPECT_EQ(cc.rgbResult, RGB(7, 8, 9)) << r.slot;
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(custom[i], i == r.changed ? RGB(7, 8, 9) : RGB(i, 0, 0)) << r.slot << " " << i;
    }
    char buf[64] = "";
    int ran = 0;
    // The lambda holds buf and ran by reference and is called from inside GetOpenFileName, so both
    // must outlive that call. The count of 1 afterwards proves that the checks inside it really
    // ran.
    expect_file("open", {"/a/b.pal"}, [&](HWND w) {
        ++ran;
        EXPECT_EQ(w, nullptr);
        EXPECT_STREQ(buf, "");  // not answered yet
    });
    OPENFILENAME ofn;
    ofn.lpstrFile = buf;
    ofn.nMaxFile = sizeof buf;
    ASSERT_TRUE(GetOpenFileName(&ofn));
    EXPECT_EQ(ran, 1);
    EXPECT_STREQ(buf, "/a/b.pal");
}

TEST_F(DriverTest, ModelessDialogIsDrivenWhileTheProgramPumpsItsQueue)
{
    DialogTemplate t;
    t.name = "PROGRESS";
    t.style |= WS_VISIBLE;
    t.items = {{IDCANCEL, "BUTTON", "Cancel", 5, 5, 40, 14, WS_TABSTOP}};
    register_dialog_template(t);
    // A lambda without captures can serve as a dialog procedure, and it can still reach a static
    // local. The value survives the test body, hence the separate reset below.
    static bool cancelled;
    cancelled = false;
    auto proc = [](HWND, UINT msg, WPARAM wp, LPARAM) -> LRESULT {
        if (msg == WM_COMMAND && LOWORD(wp) == IDCANCEL)
            cancelled = true;
        return FALSE;
    };
    // The script is queued before the dialog exists; its click is then delivered while the loop
    // below pumps messages, not inside CreateDialogParam.
    expect_dialog("PROGRESS", {ui::click(IDCANCEL)});
    HWND meter = CreateDialogParam(nullptr, "PROGRESS", nullptr, proc, 0);
    int steps = 0;
    // The limit of 10 keeps a click that never arrives from hanging the test. When it arrives in
    // the first pass, steps is raised once more before the condition is tested, giving 1.
    for (; steps < 10 && !cancelled; ++steps) {  // a long command pumping between steps
        MSG m;
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
            if (!IsDialogMessage(meter, &m))
                DispatchMessage(&m);
    }
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(steps, 1);
    DestroyWindow(meter);
}

// Declared early because the child dialog test needs a parent window before the definition, which
// stands beside main_proc.
HWND make_main();

// A modeless dialog pumped like a progress meter: one look at the queue per
// report; the Stop button ends the loop.
int reports_until_stopped(HWND meter, bool* stopped)
{
    int report = 0;
    while (report < 20 && !*stopped) {
        // Counting before the queue is read makes the result the number of the report in which
        // Stop was seen: 1 for the first. A result of 20 with the flag still false means that Stop
        // never came.
        ++report;
        MSG m;
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
            if (!IsDialogMessage(meter, &m))
                DispatchMessage(&m);
    }
    return report;
}

// Shared by meter_proc, which sets it, and the tests, which pass its address to the loop. Each
// test clears it before creating its dialog, or a leftover true would end the loop with 0 reports.
bool stopped = false;

LRESULT meter_proc(HWND, UINT msg, WPARAM wp, LPARAM)
{
    if (msg == WM_COMMAND && LOWORD(wp) == IDCANCEL)
        stopped = true;
    // True for WM_INITDIALOG lets the dialog set its default focus; for other messages the zero
    // result leaves the default handling in place.
    return msg == WM_INITDIALOG;
}

void register_meter(const char* name, DWORD style)
{
    DialogTemplate t;
    t.name = name;
    // The style is assigned, not added to the template's default, so the caller decides between
    // child and popup.
    t.style = style | WS_VISIBLE;
    t.items = {{IDCANCEL, "BUTTON", "Stop", 5, 5, 40, 14, WS_TABSTOP}};
    register_dialog_template(t);
}

TEST_F(DriverTest, ModelessDialogThatIsAChildWindowRunsItsScript)
{
    HWND main = make_main();
    register_meter("PANE", WS_CHILD | DS_CONTROL);
    stopped = false;
    expect_dialog("PANE", {ui::click(IDCANCEL)});
    HWND pane = CreateDialogParam(nullptr, "PANE", main, meter_proc, 0);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(GetParent(pane), main);
    EXPECT_EQ(reports_until_stopped(pane, &stopped), 1);
    EXPECT_TRUE(stopped);
    // Destroying the parent also destroys the child pane, so the pane needs no call of its own.
    DestroyWindow(main);
}

TEST_F(DriverTest, ScriptEntryWhoseActionsNeverRanFailsTheTest)
{
    register_meter("PANE", WS_POPUP);
    stopped = false;
    expect_dialog("PANE", {ui::click(IDCANCEL), ui::click(IDCANCEL)});
    HWND pane = CreateDialogParam(nullptr, "PANE", nullptr, meter_proc, 0);
    EnableWindow(pane, FALSE);  // nobody can reach it
    // With the dialog disabled, neither click is delivered, so the loop runs to its limit of 20
    // and both actions remain in the script.
    EXPECT_EQ(reports_until_stopped(pane, &stopped), 20);
    EXPECT_EQ(unused_expectations(), (std::vector<std::string>{"dialog \"PANE\": 2 of 2 actions never ran"}));
    DestroyWindow(pane);
    test_begin();  // the report was the point of this test
}

TEST_F(DriverTest, ScriptHoldsAModelessActionUntilTheNthReport)
{
    register_meter("PROGRESS", WS_POPUP);
    // wait(n) lets n reports pass and the click falls in the next: with 4, reports 1 to 4 see
    // nothing and the fifth sees Stop, so 5 is returned. Zero means no delay, and the largest case
    // stays well below the loop's limit.
    for (int n : {0, 1, 4}) {
        stopped = false;
        expect_dialog("PROGRESS", {ui::wait(n), ui::click(IDCANCEL)});
        HWND meter = CreateDialogParam(nullptr, "PROGRESS", nullptr, meter_proc, 0);
        EXPECT_EQ(reports_until_stopped(meter, &stopped), n + 1) << "after " << n << " reports";
        DestroyWindow(meter);
    }
}

// The pad control and the dialog procedure both append here, so one comparison checks the order of
// timer ticks, clicks and keys together.
std::vector<std::string> pad_log;

LRESULT pad_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    // GetKeyState returns a negative value while a key is down. Reading it as the message is
    // handled checks the keyboard state separately from the MK_ flags that a mouse message
    // carries.
    auto held = [] {
        return std::string(GetKeyState(VK_SHIFT) < 0 ? " shift" : "") + (GetKeyState(VK_CONTROL) < 0 ? " ctrl" : "");
    };
    switch (msg) {
    case WM_LBUTTONDOWN:
        // Key messages go to the window with the focus, so a click claims it for the pad.
        SetFocus(h);
        pad_log.push_back("down " + std::to_string(GET_X_LPARAM(lp)) + "," + std::to_string(GET_Y_LPARAM(lp)) +
                          ((wp & MK_CONTROL) ? " MK_CONTROL" : "") + ((wp & MK_SHIFT) ? " MK_SHIFT" : "") + held());
        return 0;
    case WM_KEYDOWN:
        // Shift and Ctrl may arrive as key messages of their own; they are left out so that the
        // log holds just the letters. For letters the virtual key code equals the capital
        // character, which makes the cast valid.
        if (wp != WPARAM(VK_SHIFT) && wp != WPARAM(VK_CONTROL))
            pad_log.push_back("key " + std::string(1, char(wp)) + held());
        return 0;
    case WM_GETDLGCODE:
        // Asks the dialog to hand characters and arrow keys to the pad instead of using them for
        // its own navigation.
        return DLGC_WANTCHARS | DLGC_WANTARROWS;
    }
    return DefWindowProc(h, msg, wp, lp);
}

TEST_F(DriverTest, ScriptAdvancesTheClockAndSendsMouseAndKeysWithModifiers)
{
    WNDCLASS wc;
    wc.lpfnWndProc = pad_proc;
    wc.lpszClassName = "Pad";
    // The class must be registered before the dialog is created, because the template names "Pad"
    // as the class of item 60.
    RegisterClass(&wc);
    DialogTemplate t;
    t.name = "PADDLG";
    t.items = {{60, "Pad", "", 5, 5, 80, 40, WS_TABSTOP}, {IDOK, "BUTTON", "OK", 5, 50, 40, 14, WS_TABSTOP}};
    register_dialog_template(t);
    pad_log.clear();
    auto proc = [](HWND d, UINT msg, WPARAM wp, LPARAM) -> LRESULT {
        if (msg == WM_INITDIALOG)
            SetTimer(d, 1, 250, nullptr);
        if (msg == WM_TIMER)
            pad_log.push_back("tick at " + std::to_string(clock_now()));
        if (msg == WM_COMMAND && LOWORD(wp) == IDOK)
            EndDialog(d, IDOK);
        return msg == WM_INITDIALOG;
    };
    std::uint64_t start = clock_now();
    // The actions run in the order given. Advancing by 250 makes the dialog's 250 ms timer due, so
    // the tick is logged before the click; OK comes last because it ends the dialog.
    expect_dialog("PADDLG", {ui::advance(250), ui::mouse(60, WM_LBUTTONDOWN, 7, 9, kCtrl), ui::key('A', kShift),
                             ui::key('B'), ui::click(IDOK)});
    EXPECT_EQ(DialogBoxParam(nullptr, "PADDLG", nullptr, proc, 0), IDOK);
    // The click shows Ctrl twice, once from the message flags and once from the key state. "key B"
    // without a suffix proves that Shift was released after the A.
    EXPECT_EQ(pad_log, (std::vector<std::string>{"tick at " + std::to_string(start + 250), "down 7,9 MK_CONTROL ctrl",
                                                 "key A shift", "key B"}));
    EXPECT_GE(GetKeyState(VK_CONTROL), 0);  // released again
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
}

TEST_F(DriverTest, UnexpectedCommonDialogFailsTheTest)
{
    CHOOSECOLOR cc;
    // Nothing was scripted, so the call returns false as a cancelled dialog would, and the driver
    // records the failure, which is read below.
    EXPECT_FALSE(ChooseColor(&cc));
    EXPECT_EQ(unexpected_report(), "unexpected color dialog \"Color\"");
    test_begin();
}

TEST_F(DriverTest, HelpRequestsAndMacroCommandsAreLogged)
{
    // The last argument depends on the command: a number for HELP_CONTEXT, but a string pointer
    // cast to an integer for HELP_PARTIALKEY and HH_DISPLAY_TOPIC.
    WinHelp(nullptr, "trelo.hlp", HELP_CONTEXT, 100020);
    WinHelp(nullptr, "trelo.hlp", HELP_PARTIALKEY, UINT_PTR(""));
    WinHelp(nullptr, "trelo.hlp", HELP_CONTENTS, 0);
    WinHelp(nullptr, "trelo.hlp", HELP_QUIT, 0);
    HtmlHelp(nullptr, "macro.chm", HH_DISPLAY_TOPIC, UINT_PTR("print.htm"));
    log_macro_command("setgridsnap@ 1");
    EXPECT_EQ(ui_log_text(), "help trelo.hlp: context 100020 -> 1\n"
                             "help trelo.hlp: partial key  -> 1\n"
                             "help trelo.hlp: contents -> 1\n"
                             "help trelo.hlp: quit -> 1\n"
                             "help macro.chm: topic print.htm -> 1\n"
                             "macro: setgridsnap@ 1 -> 0\n");
}

// The number of close requests main_proc still turns down. A test sets it before running the loop,
// and each refusal lowers it by one.
int refusals_left = 0;
bool closed = false;

LRESULT main_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_CREATE:
        SetTimer(h, 100, 1000, nullptr);
        return 0;
    case WM_SYSCOMMAND:
        // Windows uses the low four bits of a WM_SYSCOMMAND value itself, so they are masked off
        // before the comparison with SC_CLOSE.
        if ((wp & 0xFFF0) == SC_CLOSE && refusals_left > 0) {
            --refusals_left;  // a macro is still running
            // Returning without DefWindowProc is what refuses the close, since the default
            // handling is what would go on to close the window.
            return 1;
        }
        break;
    case WM_DESTROY:
        closed = true;
        KillTimer(h, 100);
        // Puts the quit message in the queue, which ends run_loop; without it the loop would
        // outlive its window.
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(h, msg, wp, lp);
}

HWND make_main()
{
    WNDCLASS wc;
    wc.lpfnWndProc = main_proc;
    wc.cbWndExtra = 4;
    wc.lpszClassName = "Korvel";
    RegisterClass(&wc);
    return CreateWindow("Korvel", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr, nullptr,
                        nullptr);
}

int run_loop()
{
    MSG m;
    // GetMessage returns zero for the quit message, and m then holds the code given to
    // PostQuitMessage, which becomes the result.
    while (GetMessage(&m, nullptr, 0, 0)) {
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    return int(m.wParam);
}

TEST_F(DriverTest, MainWindowClosesOnceStartupIsDoneAndTheQueueIsIdle)
{
    closed = false;
    // Two refusals mean three attempts: at 0 and 1000 ms the close is turned down, and at 2000 ms
    // it goes through. The 1000 ms timer set in WM_CREATE provides the steps.
    refusals_left = 2;
    HWND main = make_main();
    PostMessage(main, WM_COMMAND, 20040, 0);  // start-up's own requests run first
    startup_done(main);
    std::uint64_t before = clock_now();
    EXPECT_EQ(run_loop(), 0);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(IsWindow(main));
    EXPECT_EQ(clock_now() - before, 2000u);  // each refusal waited for the next timer tick
    EXPECT_EQ(exit_status(), 0);
}

TEST_F(DriverTest, LoopWithNothingToWaitForEndsAsAFailure)
{
    // Without startup_done() no automatic close follows, and the window's repeating timer does not
    // keep the loop alive. The loop still returns 0, so the failure shows in the report and not in
    // that result.
    make_main();
    EXPECT_EQ(run_loop(), 0);
    EXPECT_EQ(unexpected_report(), "message loop idle with nothing to wait for");
    test_begin();
}

TEST(DriverBatch, BatchRunCancelsDialogsReportsAndSetsTheExitStatus)
{
    batch_begin();
    DialogTemplate t;
    t.name = "UNITDLG";
    t.caption = "Units";
    t.items = {{IDOK, "BUTTON", "OK", 5, 5, 40, 14, WS_TABSTOP}, {IDCANCEL, "BUTTON", "Cancel", 50, 5, 40, 14, 0}};
    register_dialog_template(t);
    auto proc = [](HWND d, UINT msg, WPARAM wp, LPARAM) -> LRESULT {
        // The odd result 9 shows that the batch run cancels through the dialog's own procedure,
        // whose answer reaches the caller, and does not make up a result.
        if (msg == WM_COMMAND && LOWORD(wp) == IDCANCEL)
            EndDialog(d, 9);
        return FALSE;
    };
    testing::internal::CaptureStderr();
    EXPECT_EQ(DialogBoxParam(nullptr, "UNITDLG", nullptr, proc, 0), 9);
    OPENFILENAME ofn;
    ofn.lpstrTitle = "Open Design";
    EXPECT_FALSE(GetOpenFileName(&ofn));
    // Cancelled dialogs are reported but leave the status at 0; the macro error below is what
    // raises it to 1.
    EXPECT_EQ(exit_status(), 0);
    report_macro_error("run.mac", "line 3: unknown command");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Units: dialog UNITDLG cancelled\n"
                                                      "Open Design: open dialog cancelled\n"
                                                      "run.mac: line 3: unknown command\n");
    EXPECT_EQ(exit_status(), 1);
    // No fixture resets the driver here, so the test does it. The checks above are all EXPECT,
    // which carry on after a failure, so this line is still reached.
    test_begin();
}

// A dialog that closes itself on a timer of its own (a start-up banner) is
// given the time it waits for and ends unreported; help requests are
// written to standard error, where the person who asked sees them.
TEST(DriverBatch, BatchRunLetsATimedDialogCloseItselfAndPrintsHelpRequests)
{
    batch_begin();
    DialogTemplate t;
    t.name = "TIMEDDLG";
    t.caption = "";
    t.items = {{IDOK, "BUTTON", "OK", 5, 5, 40, 14, WS_TABSTOP}};
    register_dialog_template(t);
    auto proc = [](HWND d, UINT msg, WPARAM, LPARAM) -> LRESULT {
        if (msg == WM_INITDIALOG)
            SetTimer(d, 7, 3000, nullptr);
        // The procedure ignores WM_COMMAND, so a cancel would not end this dialog; the result 5
        // can come just from the timer.
        if (msg == WM_TIMER)
            EndDialog(d, 5);
        return FALSE;
    };
    testing::internal::CaptureStderr();
    const std::uint64_t before = clock_now();
    EXPECT_EQ(DialogBoxParam(nullptr, "TIMEDDLG", nullptr, proc, 0), 5);
    // The driver's clock moves by exactly the timer's 3000 ms. The captured text below holds the
    // help line alone, which confirms that the dialog went unreported.
    EXPECT_EQ(clock_now() - before, 3000u);
    WinHelp(nullptr, "korvel.hlp", HELP_CONTEXT, 905);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "help: context 905 (korvel.hlp)\n");
    EXPECT_EQ(exit_status(), 0);
    test_begin();
}

}  // namespace

namespace {

using namespace plat;

class PrintDialogTest : public UiTest {};

TEST_F(PrintDialogTest, DefaultPrinterWithoutADialogThenAScriptedChoiceWithADeviceContext)
{
    // One structure serves all three calls, carrying the device handles from one to the next; they
    // are freed once, at the end.
    PRINTDLG pd;
    pd.Flags = PD_RETURNDEFAULT;
    ASSERT_TRUE(PrintDlg(&pd));
    EXPECT_EQ(ui_log_text(), "");  // nothing was shown
    ASSERT_NE(pd.hDevNames, nullptr);
    // A DEVNAMES block is a header of offsets followed by the strings. The offsets count
    // characters from the start of the block, which here equal bytes, so the header is copied out
    // and the name is read at b + wDeviceOffset.
    auto device_of = [](HGLOBAL names) {
        const BYTE* b = static_cast<const BYTE*>(GlobalLock(names));
        DEVNAMES dn;
        std::memcpy(&dn, b, sizeof dn);
        return std::string(reinterpret_cast<const char*>(b + dn.wDeviceOffset));
    };
    EXPECT_EQ(device_of(pd.hDevNames), DefaultPrinterName());
    expect_file("print", {"Mono Page Printer"});
    // PD_RETURNDC asks for a device context for the chosen printer. It belongs to the caller,
    // hence the DeleteDC after the width check.
    pd.Flags = PD_RETURNDC | PD_NOSELECTION | PD_NOPAGENUMS;
    ASSERT_TRUE(PrintDlg(&pd));
    EXPECT_EQ(device_of(pd.hDevNames), "Mono Page Printer");
    ASSERT_NE(pd.hDC, nullptr);
    EXPECT_GT(GetDeviceCaps(pd.hDC, HORZRES), 0);
    DeleteDC(pd.hDC);
    expect_cancel("Print Setup");
    pd.Flags = PD_PRINTSETUP;
    EXPECT_FALSE(PrintDlg(&pd));
    // GlobalFree returns null on success, so these lines both release the handles and check that
    // they were still valid after the cancelled call.
    EXPECT_EQ(GlobalFree(pd.hDevMode), nullptr);
    EXPECT_EQ(GlobalFree(pd.hDevNames), nullptr);
    // Two lines for three calls: the default printer query logs nothing, the scripted choice ends
    // in 1 and the cancelled setup in 0.
    EXPECT_EQ(ui_log_text(), "print \"Print\": Mono Page Printer -> 1\nprint \"Print Setup\" -> 0\n");
}

}  // namespace
