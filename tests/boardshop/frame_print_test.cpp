// Printing the display: the view fitted to the page, the print dialog with
// the program's own template (never while a macro plays), the printer looked
// up among the system's devices, and the print job with its abort window
// writing one page (ImageMagick against a golden page).
#include "frame_ui_fixture.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "frame/cmd.h"
#include "frame/printer.h"
#include "model/model.h"
#include "model/records.h"

namespace {

using plat::ui::call;
using plat::ui::click;
using plat::ui::type;

// The tests cover printing from the view size up to the finished page. A table of these cases
// checks view_fit_size, and scripted dialogs check how print_dialog arrives at a device context.
// For print_display the dialog is replaced through print_set_device_source, so a test decides
// whether there is a printer and needs to script only the abort window. The printer record is
// shared by the whole program: SetUp fills it with the page printer and TearDown frees it.
struct PrtFitCase {
    const char* name;
    int editor;
    int area_w, area_h;
    double width, height;
    std::int32_t want_w, want_h;
};

// The driver, device and port are the same three names that SetUp puts into the printer record.
plat::HDC prt_page_printer_dc()
{
    return plat::CreateDC("pagepng", "Page Printer", "PAGES:", nullptr);
}

int prt_dpi_of(plat::HDC dc)
{
    return plat::GetDeviceCaps(dc, plat::LOGPIXELSX);
}

// Null is also what print_dialog gives on Cancel, so this plays a user who ends up without a
// printer.
plat::HDC prt_no_dc()
{
    return nullptr;
}

// "printer.dm": the 780-byte record, then `bytes` of device mode.
void prt_write_printer_file(const std::string& path, const char* device, std::int32_t size,
                            const std::vector<std::uint8_t>& bytes, std::uint8_t check)
{
    // Zero filled, so the three names end in a null and the bytes between the fields have a fixed
    // value. The names take 3 x 256 = 768 bytes, the check byte sits at 768 and the size at 772.
    std::vector<char> record(kPrinterRecordSize, 0);
    std::snprintf(record.data(), 256, "%s", device);
    std::snprintf(record.data() + 256, 256, "%s", "pagepng");
    std::snprintf(record.data() + 512, 256, "%s", "PAGES:");
    record[768] = char(check);
    // The size is written as given and not taken from the byte vector, so a caller can make the
    // two disagree.
    std::memcpy(record.data() + 772, &size, sizeof size);
    std::ofstream out(path, std::ios::binary);
    out.write(record.data(), std::streamsize(record.size()));
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The sum keeps its low eight bits only: bytes 200 and 100 add up to 300 and give 44.
std::uint8_t prt_sum(const std::vector<std::uint8_t>& bytes)
{
    unsigned s = 0;
    for (std::uint8_t b : bytes)
        s += b;
    return std::uint8_t(s);
}

class FramePrint : public frame_ui::Fixture {
protected:
    void SetUp() override
    {
        frame_ui::Fixture::SetUp();
        plat::SetPrintOutputFolder(home.file("print").c_str());
        PrinterRecord* r = printer_record();
        std::snprintf(r->device, sizeof r->device, "%s", "Page Printer");
        std::snprintf(r->driver, sizeof r->driver, "%s", "pagepng");
        std::snprintf(r->port, sizeof r->port, "%s", "PAGES:");
    }
    void TearDown() override
    {
        // Both must go back to null, or the next test would still print through this test's device
        // functions.
        print_set_device_source(nullptr, nullptr);
        printer_free();
        frame_ui::Fixture::TearDown();
    }
    bool prt_logged(const char* kind, const char* name) const
    {
        for (const plat::UiLogEntry& e : plat::ui_log())
            if (e.kind == kind && e.name == name)
                return true;
        return false;
    }
    // Changes the size only, and only for the current editor, so current_editor has to be set
    // before the call. The centre stays where it was.
    void prt_set_view(std::int32_t w, std::int32_t h)
    {
        EditorView& v = state->session->views[state->current_editor];
        v.width = w;
        v.height = h;
    }
};

TEST_F(FramePrint, ViewFitSizeKeepsTheAreaAspectAndTheSmallestView)
{
    // The view takes the shape of the area and grows until the request fits. On 800 x 600, a width
    // of 4000000 needs a height of 4000000 x 600 / 800 = 3000000, more than the 1000000 asked for.
    // A height of 2000000 needs a width of 2666666.67, which is cut to 2666666. The smallest views
    // follow from 12700 units to a mil: 25 mils are 317500.
    const PrtFitCase cases[] = {
        {"wide request on a 4:3 area", kEditorCam, 800, 600, 4000000, 1000000, 4000000, 3000000},
        {"tall request widens", kEditorCam, 800, 600, 1000000, 3000000, 4000000, 3000000},
        {"square request", kEditorCam, 800, 600, 2000000, 2000000, 2666666, 2000000},
        {"negative sizes count as positive", kEditorCam, 800, 600, -4000000, -1000000, 4000000, 3000000},
        {"no area counts as 640 x 480", kEditorCam, 0, 0, 4000000, 1000000, 4000000, 3000000},
        {"smallest view of 25 mils", kEditorCam, 800, 800, 10, 10, 317500, 317500},
        {"Cap editor's smallest view of 10 mils", kEditorCap, 800, 800, 10, 10, 127000, 127000},
        {"narrow area, wide request", kEditorPart, 400, 800, 1000000, 500000, 1000000, 2000000},
    };
    for (const PrtFitCase& c : cases) {
        EditorView& v = state->session->views[c.editor];
        v.area_w = c.area_w;
        v.area_h = c.area_h;
        std::int32_t w = 0, h = 0;
        view_fit_size(state, c.width, c.height, c.editor, &w, &h);
        EXPECT_EQ(w, c.want_w) << c.name;
        EXPECT_EQ(h, c.want_h) << c.name;
        // The fitted size has to come back through the pointers and also be stored in the editor's
        // view.
        EXPECT_EQ(v.width, c.want_w) << c.name;
        EXPECT_EQ(v.height, c.want_h) << c.name;
    }
    // A view of 1,430,000,000 or more is refused: the old one stays.
    EditorView& v = state->session->views[kEditorCam];
    v.area_w = 800;
    v.area_h = 600;
    v.width = 5000000;
    v.height = 3750000;
    std::int32_t w = 0, h = 0;
    // The width alone passes the limit. The pointers then receive the old size, not zero and not
    // the refused one.
    view_fit_size(state, 1500000000.0, 100, kEditorCam, &w, &h);
    EXPECT_EQ(w, 5000000);
    EXPECT_EQ(h, 3750000);
}

TEST_F(FramePrint, NoPrintDialogWhileAMacroPlays)
{
    // With a macro playing nobody is there to answer, so the device context comes from the current
    // printer at once. No dialog is queued here for that reason.
    state->command->macro_running = 1;
    plat::HDC dc = print_dialog(state, main);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(prt_dpi_of(dc), 150);
    plat::DeleteDC(dc);
    EXPECT_FALSE(prt_logged("dialog", "NewPrintDlgBox"));
    // This is the system's printer chooser, the one that Setup opens in the next test; it must
    // stay away too.
    EXPECT_FALSE(prt_logged("print", "print"));
}

TEST_F(FramePrint, PrintDialogRunsTheProgramTemplate)
{
    plat::expect_dialog("NewPrintDlgBox",
                        {call([](plat::HWND dlg) {
                             EXPECT_EQ(frame_ui::item_text(dlg, 1088), "Page Printer");
                             EXPECT_EQ(frame_ui::item_text(dlg, 1093), "Printer:");
                             // These three controls belong to the template but must be hidden,
                             // while the Setup button 1024 stays visible.
                             EXPECT_FALSE(plat::IsWindowVisible(plat::GetDlgItem(dlg, 1072)));
                             EXPECT_FALSE(plat::IsWindowVisible(plat::GetDlgItem(dlg, 1041)));
                             EXPECT_FALSE(plat::IsWindowVisible(plat::GetDlgItem(dlg, 1038)));
                             EXPECT_TRUE(plat::IsWindowVisible(plat::GetDlgItem(dlg, 1024)));
                         }),
                         type(1154, "2"), click(1)});
    plat::HDC dc = print_dialog(state, main);
    ASSERT_NE(dc, nullptr);
    plat::DeleteDC(dc);
    EXPECT_TRUE(prt_logged("dialog", "NewPrintDlgBox"));
    // Setup chooses another printer before OK.
    plat::expect_dialog("NewPrintDlgBox",
                        {click(1024), call([](plat::HWND dlg) {
                             EXPECT_EQ(frame_ui::item_text(dlg, 1088), "Mono Page Printer");
                         }),
                         click(1)});
    // The chooser opens while the print dialog is still up, so its answer has to be queued before
    // print_dialog is called.
    plat::expect_file("print", {"Mono Page Printer"});
    dc = print_dialog(state, main);
    ASSERT_NE(dc, nullptr);
    // Two colours prove that the context belongs to the mono printer; the name shown in the dialog
    // alone would not.
    EXPECT_EQ(plat::GetDeviceCaps(dc, plat::NUMCOLORS), 2);
    plat::DeleteDC(dc);
    // Cancel gives no device context.
    plat::expect_dialog("NewPrintDlgBox", {click(2)});
    EXPECT_EQ(print_dialog(state, main), nullptr);
}

TEST_F(FramePrint, CurrentPrinterTakesTheSystemsDriverAndPort)
{
    PrinterRecord* r = printer_record();
    std::snprintf(r->driver, sizeof r->driver, "%s", "PAGEPNG");
    std::snprintf(r->port, sizeof r->port, "%s", "pages:");
    EXPECT_EQ(printer_check_current(r), 1);
    // The same names in another case change nothing.
    EXPECT_STREQ(r->driver, "PAGEPNG");
    EXPECT_STREQ(r->port, "pages:");
    // The device name still matches, so the printer is found by it, and the stale driver and port
    // are replaced with the system's spelling.
    std::snprintf(r->driver, sizeof r->driver, "%s", "old");
    std::snprintf(r->port, sizeof r->port, "%s", "LPT1:");
    EXPECT_EQ(printer_check_current(r), 1);
    EXPECT_STREQ(r->driver, "pagepng");
    EXPECT_STREQ(r->port, "PAGES:");
}

TEST_F(FramePrint, PrintingTheDisplayWritesOnePageAndRestoresTheViews)
{
    print_set_device_source(prt_page_printer_dc, prt_dpi_of);
    state->current_editor = kEditorCam;
    prt_set_view(2540000, 1270000);
    const EditorView before = state->session->views[kEditorCam];
    // Printing puts its own device context into the window for a while, and the old one must be
    // back afterwards.
    const plat::HDC view_dc = state->window->dc;
    // one displayed layer with a wide line and a ring about the view's centre
    app_editor_docs_create(state);
    state->design = app_design();
    undo_set_recording(0);
    // Status 1 takes a layer off the display. All layers are switched off first and layer 0 is
    // then set back to 0, so nothing else can get onto the page.
    for (LayerRec* l = lyr_first(state->current_list); l; l = l->next)
        l->status = 1;
    LayerRec* layer = lyr_find(state->current_list, 0);
    layer->status = 0;
    layer->draw_visible = layer->flash_visible = 1;
    layer->draw_color = 2;
    DrawAttr attr{layer, -1, 0x80, 100000};
    ListHead* v = vtx_list_new();
    // Placed relative to the centre, so the picture does not depend on where the view lies. The
    // view reaches 1270000 sideways and 635000 up and down, so the line ends at 800000 and 300000
    // and the ring of radius 400000 fit inside.
    vtx_append(v, before.cx - 800000, before.cy - 300000, 0);
    vtx_append(v, before.cx + 800000, before.cy + 300000, 0);
    Item* line = itm_add_line(state, dsn_item_list(state), v, &attr, nullptr, 1);
    Item* ring = itm_add_circle(state, dsn_item_list(state), before.cx, before.cy, 400000, &attr, nullptr, 1);
    // The golden page carries no header (its date would differ each run).
    prn_header_set(0);
    EXPECT_EQ(print_display(state), 0);
    // The header and the two items are put back before the first ASSERT, which would leave the
    // function on failure and pass them on to later tests.
    prn_header_set(1);
    itm_delete(state, dsn_item_list(state), line, 1);
    itm_delete(state, dsn_item_list(state), ring, 1);
    const std::vector<std::string> pages = plat::LastPrintedPages();
    ASSERT_EQ(pages.size(), 1u);
    const EditorView& after = state->session->views[kEditorCam];
    EXPECT_EQ(after.cx, before.cx);
    EXPECT_EQ(after.cy, before.cy);
    EXPECT_EQ(state->window->dc, view_dc);
    EXPECT_EQ(state->window->print_abort, nullptr);
    EXPECT_TRUE(plat::IsWindowEnabled(main));
    EXPECT_TRUE(prt_logged("modeless", "PrintDlgBox"));
    // Skipped only here, so the page count and the restored state are checked even where the image
    // tool is absent.
    if (std::string(KORVEL_COMPARE).empty())
        GTEST_SKIP() << "ImageMagick compare not found";
    const std::string golden = std::string(KORVEL_TEST_GOLDEN) + "/boardshop/print_display_page.png";
    // Setting the variable to anything replaces the golden page with the one just printed. The
    // comparison below then sees two equal files and passes.
    if (std::getenv("KORVEL_UPDATE_GOLDEN")) {
        std::ifstream from(pages[0], std::ios::binary);
        std::ofstream to(golden, std::ios::binary);
        to << from.rdbuf();
    }
    EXPECT_EQ(frame_test::pixels_differing(pages[0], golden), 0);
}

TEST_F(FramePrint, CancelInTheAbortWindowStopsTheSpooling)
{
    print_set_device_source(prt_page_printer_dc, prt_dpi_of);
    prt_set_view(2540000, 1270000);
    plat::expect_dialog("PrintDlgBox", {call([](plat::HWND dlg) {
                                            char caption[128] = {};
                                            plat::GetWindowText(dlg, caption, sizeof caption);
                                            EXPECT_STREQ(caption, "Korvel: Plotting display");
                                            EXPECT_EQ(frame_ui::item_text(dlg, 1000), "Cancel Spooling");
                                            // the spooler looks once: the person presses Cancel now
                                            plat::SendDlgItemMessage(dlg, 1999, plat::BM_CLICK, 0, 0);
                                        })});
    EXPECT_EQ(print_display(state), 1);
    EXPECT_TRUE(plat::LastPrintedPages().empty());
    EXPECT_EQ(state->window->print_abort, nullptr);
    EXPECT_TRUE(plat::IsWindowEnabled(main));
    // The request can still be read after print_display has returned and the window is gone.
    EXPECT_EQ(print_abort_requested(), 1);
}

// A damaged printer record file: the display's reader falls back to the
// default printer.
TEST_F(FramePrint, DamagedPrinterFileFallsBackToTheDefaultPrinter)
{
    const std::string file = std::string(path_program_dir()) + "/printer.dm";
    std::string driver, name, port;
    plat::DEVMODE mode;
    // A genuine device mode is used so that the intact file really is valid; every damaged case
    // starts from the same bytes.
    ASSERT_TRUE(plat::GetPrinterSetup("Mono Page Printer", &driver, &name, &port, &mode));
    std::vector<std::uint8_t> bytes(sizeof mode);
    std::memcpy(bytes.data(), &mode, sizeof mode);
    const std::int32_t size = std::int32_t(bytes.size());
    // An intact file is kept as read.
    prt_write_printer_file(file, "Mono Page Printer", size, bytes, prt_sum(bytes));
    // The intact file goes first: it shows that the loader takes the printer from the file, so a
    // later "Page Printer" can only come from the fallback.
    printer_load(main);
    EXPECT_STREQ(printer_record()->device, "Mono Page Printer");
    EXPECT_EQ(printer_record()->mode_size, size);
    struct Damage {
        const char* name;
        std::int32_t size;
        // Added to the correct sum. An offset of 1 always gives a different byte, even when 255
        // wraps round to 0.
        int check_off;
    };
    // Each row spoils one thing and leaves the rest as in the intact file. The first claims one
    // byte more than the file holds.
    const Damage cases[] = {
        {"size beyond the bytes that follow", size + 1, 0},
        {"negative size", -5, 0},
        {"check byte that does not match", size, 1},
        {"no device mode", kPrinterNoMode, 0},
    };
    for (const Damage& d : cases) {
        prt_write_printer_file(file, "Mono Page Printer", d.size, bytes, std::uint8_t(prt_sum(bytes) + d.check_off));
        printer_load(main);
        EXPECT_STREQ(printer_record()->device, "Page Printer") << d.name;
        // The fallback must leave a record that passes the same check, not just the right device
        // name.
        EXPECT_EQ(printer_record_intact(printer_record()), 1) << d.name;
    }
}

TEST_F(FramePrint, NoPrinterEndsThePrintAtOnce)
{
    // Without a device context print_display returns 1, as it does after a cancel, but the abort
    // window never opens and the main window stays enabled.
    print_set_device_source(prt_no_dc, prt_dpi_of);
    EXPECT_EQ(print_display(state), 1);
    EXPECT_FALSE(prt_logged("modeless", "PrintDlgBox"));
    EXPECT_TRUE(plat::IsWindowEnabled(main));
}

}  // namespace
