// Printer DCs and documents: pages written as PNGs of the page's pixel size,
// the abort procedure, device capabilities and printer set-up records.
#include "plat/print.h"

#include "plat/font.h"
#include "plat/gdi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include <unistd.h>

using namespace plat;
namespace fs = std::filesystem;

namespace {

// The process ID keeps test programs running at the same time out of each other's folders.
// Leftovers are removed but the folder is not created; the print job makes it.
fs::path fresh_dir(const char* name)
{
    fs::path p = fs::temp_directory_path() / ("korvel_print_" + std::string(name) + "_" + std::to_string(::getpid()));
    fs::remove_all(p);
    return p;
}

// Width and height of an image file as ImageMagick reads it.
std::pair<int, int> image_size(const std::string& path)
{
    std::string cmd = std::string(KORVEL_MAGICK) + " '" + path + "' -format '%w %h' info:";
    FILE* p = popen(cmd.c_str(), "r");
    int w = 0, h = 0;
    if (p) {
        // Anything but two numbers counts as 0 by 0, so a page that cannot be read fails the size
        // comparison instead of passing with half a result.
        if (std::fscanf(p, "%d %d", &w, &h) != 2) w = h = 0;
        pclose(p);
    }
    return {w, h};
}

// At 40 dots per inch the page images stay small: A4 landscape less its margins is about 284.3 mm,
// or 284.3 / 25.4 * 40 = 448 pixels across.
PrinterInfo small_printer(const char* name)
{
    PrinterInfo p;
    p.name = name;
    p.dpi_x = p.dpi_y = 40;
    return p;
}

// Counts calls across pages, so a test using abort_on_second must set it to 0 before its job
// starts.
int g_abort_calls = 0;
BOOL abort_on_second(HDC, int)
{
    // The increment comes first: call one compares 1 < 2 and goes on, call two compares 2 < 2 and
    // stops the job.
    return ++g_abort_calls < 2;
}

// Abort procedures that end the job themselves, then ask to go on.
BOOL abort_doc_and_go_on(HDC dc, int)
{
    // The job is gone before TRUE is returned, so EndPage has to notice that and not trust the
    // answer alone.
    AbortDoc(dc);
    return TRUE;
}
BOOL delete_dc_and_go_on(HDC dc, int)
{
    // Harsher than ending the job: the DC that EndPage is working on no longer exists when this
    // returns, and the caller must not delete it again.
    DeleteDC(dc);
    return TRUE;
}

}  // namespace

TEST(Print, ThreePageJobWritesThreePngsOfThePageSize)
{
    if (std::string(KORVEL_MAGICK).empty()) GTEST_SKIP() << "ImageMagick not found";
    AddPrinter(small_printer("Test Pages"));
    fs::path dir = fresh_dir("three");
    DEVMODE dm;
    // Only the members flagged here are taken from the record, so both orientation and paper size
    // need their bit as well as their value.
    dm.dmFields = DM_ORIENTATION | DM_PAPERSIZE;
    dm.dmOrientation = DMORIENT_LANDSCAPE;
    dm.dmPaperSize = DMPAPER_A4;
    HDC dc = CreateDC("pagepng", "Test Pages", "PAGES:", &dm);
    ASSERT_NE(dc, nullptr);
    const int w = GetDeviceCaps(dc, HORZRES), h = GetDeviceCaps(dc, VERTRES);
    EXPECT_GT(w, h);  // landscape
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 40);
    EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);
    // A4 across is 297 mm, less a quarter inch each side.
    EXPECT_EQ(GetDeviceCaps(dc, HORZSIZE), int(std::lround(w * 25.4 / 40)));
    // The exact check above derives millimetres from pixels; this one ties them to the real paper,
    // 297 mm less two margins of 6.35 mm.
    EXPECT_NEAR(GetDeviceCaps(dc, HORZSIZE), 297 - 12.7, 1.0);
    DOCINFO di;
    std::string folder = dir.string();
    di.lpszDocName = "Plot Separate Sheet";
    // The output is a folder, not a file, because each page becomes a PNG of its own.
    di.lpszOutput = folder.c_str();
    ASSERT_GT(StartDoc(dc, &di), 0);
    for (int page = 0; page < 3; ++page) {
        ASSERT_GT(StartPage(dc), 0);
        SelectObject(dc, GetStockObject(BLACK_BRUSH));
        // The square moves 10 pixels to the right on each page, so the pages differ.
        Rectangle(dc, 10 * page, 10, 10 * page + 40, 50);
        ASSERT_GT(EndPage(dc), 0);
    }
    ASSERT_GT(EndDoc(dc), 0);
    auto pages = LastPrintedPages();
    ASSERT_EQ(pages.size(), 3u);
    int files = 0;
    for (const auto& e : fs::directory_iterator(dir)) files += e.path().extension() == ".png";
    EXPECT_EQ(files, 3);
    for (const std::string& p : pages) {
        auto [pw, ph] = image_size(p);
        EXPECT_EQ(pw, w);
        EXPECT_EQ(ph, h);
    }
    DeleteDC(dc);
    fs::remove_all(dir);
    RemovePrinter("Test Pages");
}

TEST(Print, AbortProcedureStopsTheJobAndDropsItsPages)
{
    AddPrinter(small_printer("Test Abort"));
    fs::path dir = fresh_dir("abort");
    HDC dc = CreateDC(nullptr, "Test Abort", nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    g_abort_calls = 0;
    ABORTPROC proc = abort_on_second;
    // The procedure's address is itself the input data of the escape; no size is needed. The next
    // test installs its procedures through SetAbortProc instead.
    EXPECT_GT(Escape(dc, SETABORTPROC, 0, reinterpret_cast<const void*>(proc), nullptr), 0);
    DOCINFO di;
    std::string folder = dir.string();
    di.lpszOutput = folder.c_str();
    ASSERT_GT(StartDoc(dc, &di), 0);
    StartPage(dc);
    EXPECT_GT(EndPage(dc), 0);
    StartPage(dc);
    // The first page had already ended successfully. Refusing the second one drops the whole job,
    // so the folder must exist but hold no page at all.
    EXPECT_EQ(EndPage(dc), SP_APPABORT);
    EXPECT_EQ(EndDoc(dc), SP_ERROR);  // the job is gone
    EXPECT_TRUE(fs::is_empty(dir));
    DeleteDC(dc);
    fs::remove_all(dir);
    RemovePrinter("Test Abort");
}

TEST(Print, AbortProcedureThatEndsTheJobItselfFailsThePage)
{
    AddPrinter(small_printer("Test Abort Self"));
    // Both ways of ending the job from inside the callback must give SP_ERROR, unlike SP_APPABORT,
    // which reports a procedure that returned FALSE.
    for (ABORTPROC proc : {abort_doc_and_go_on, delete_dc_and_go_on}) {
        fs::path dir = fresh_dir("abort_self");
        HDC dc = CreateDC(nullptr, "Test Abort Self", nullptr, nullptr);
        ASSERT_NE(dc, nullptr);
        SetAbortProc(dc, proc);
        DOCINFO di;
        std::string folder = dir.string();
        di.lpszOutput = folder.c_str();
        ASSERT_GT(StartDoc(dc, &di), 0);
        StartPage(dc);
        EXPECT_EQ(EndPage(dc), SP_ERROR);
        EXPECT_TRUE(fs::is_empty(dir));
        // Only AbortDoc leaves a DC to use; after the other procedure the handle is dead, so
        // neither EndDoc nor DeleteDC may touch it.
        if (proc == abort_doc_and_go_on) {
            EXPECT_EQ(EndDoc(dc), SP_ERROR);  // nothing left to end
            DeleteDC(dc);
        }
        fs::remove_all(dir);
    }
    RemovePrinter("Test Abort Self");
}

TEST(Print, DeviceKindsAndSquareUnits)
{
    HDC plotter = CreateDC(nullptr, "Page Plotter", nullptr, nullptr);
    ASSERT_NE(plotter, nullptr);
    EXPECT_EQ(GetDeviceCaps(plotter, TECHNOLOGY), DT_PLOTTER);
    EXPECT_FALSE(GetDeviceCaps(plotter, RASTERCAPS) & RC_BITBLT);
    DeleteDC(plotter);
    HDC mono = CreateDC(nullptr, "Mono Page Printer", nullptr, nullptr);
    EXPECT_EQ(GetDeviceCaps(mono, NUMCOLORS), 2);
    DeleteDC(mono);
    HDC colour = CreateDC(nullptr, "Page Printer", nullptr, nullptr);
    EXPECT_GT(GetDeviceCaps(colour, NUMCOLORS), 4);
    EXPECT_TRUE(GetDeviceCaps(colour, RASTERCAPS) & RC_BITBLT);
    // The default font keeps its screen size on the page.
    TEXTMETRIC tm;
    ASSERT_TRUE(GetTextMetrics(colour, &tm));
    // The font is 16 pixels high at 96 dots per inch and grows with the resolution: at 300 it
    // would be 16 * 300 / 96 = 50. One pixel is allowed for rounding.
    EXPECT_NEAR(tm.tmHeight, 16 * GetDeviceCaps(colour, LOGPIXELSY) / 96, 1);
    DeleteDC(colour);
    // An unknown name gives no DC, with no fallback to the default printer.
    EXPECT_EQ(CreateDC(nullptr, "No Such Printer", nullptr, nullptr), nullptr);

    // Different resolutions across and down: square logical units at the
    // smaller one.
    PrinterInfo odd = small_printer("Test Odd");
    // With 60 across and 30 down, m is 30. The window is then half as wide as the viewport in
    // units and equally high, which makes a logical unit the same length both ways.
    odd.dpi_x = 60;
    odd.dpi_y = 30;
    AddPrinter(odd);
    HDC dc = CreateDC(nullptr, "Test Odd", nullptr, nullptr);
    int lx = GetDeviceCaps(dc, LOGPIXELSX), ly = GetDeviceCaps(dc, LOGPIXELSY);
    int m = std::min(lx, ly);
    int hr = GetDeviceCaps(dc, HORZRES), vr = GetDeviceCaps(dc, VERTRES);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, hr * m / lx, vr * m / ly, nullptr);
    SetViewportExtEx(dc, hr, vr, nullptr);
    // The far corner of the page in device units must come back as exactly the window extents.
    POINT p{hr, vr};
    DPtoLP(dc, &p, 1);
    EXPECT_EQ(p.x, hr * m / lx);
    EXPECT_EQ(p.y, vr * m / ly);
    DeleteDC(dc);
    RemovePrinter("Test Odd");
}

TEST(Print, SetUpRecordsAndCapabilities)
{
    EXPECT_EQ(DefaultPrinterName(), "Page Printer");
    EXPECT_EQ(PrinterDevicesEntry("Page Printer"), "pagepng,PAGES:,FILE:");
    EXPECT_EQ(PrinterDevicesEntry("Nobody"), "");
    std::string driver, name, port;
    DEVMODE dm;
    ASSERT_TRUE(GetPrinterSetup(nullptr, &driver, &name, &port, &dm));
    EXPECT_EQ(name, "Page Printer");
    EXPECT_EQ(dm.dmSize, sizeof(DEVMODE));
    EXPECT_TRUE(dm.dmFields & DM_ORIENTATION);
    EXPECT_STREQ(dm.dmDeviceName, "Page Printer");
    // Asked twice: without a buffer it returns the number of papers, then it fills an array of
    // that size with WORD values.
    int n = DeviceCapabilities("Page Printer", "PAGES:", DC_PAPERS, nullptr, nullptr);
    ASSERT_GT(n, 0);
    std::vector<WORD> papers(static_cast<std::size_t>(n));
    DeviceCapabilities("Page Printer", "PAGES:", DC_PAPERS, reinterpret_cast<char*>(papers.data()), nullptr);
    EXPECT_EQ(papers[0], DMPAPER_LETTER);
    EXPECT_GT(DeviceCapabilities("Page Printer", "PAGES:", DC_BINS, nullptr, nullptr), 0);
    auto block = MakeDevNames(driver.c_str(), name.c_str(), port.c_str());
    DEVNAMES dn;
    // The header is copied out to read its offsets, which count from the start of the block, so
    // the strings are still read from the block itself.
    std::memcpy(&dn, block.data(), sizeof dn);
    EXPECT_STREQ(reinterpret_cast<const char*>(block.data()) + dn.wDeviceOffset, "Page Printer");
    EXPECT_STREQ(reinterpret_cast<const char*>(block.data()) + dn.wOutputOffset, "PAGES:");
}
