// Line printing of macros: Setup Printer writes "lprint.dm" and the next
// run reads it, a damaged file falls back to the default printer, and the
// printed pages (read back with libpng) hold the texts
// side by side, tabbed, wrapped, broken by a form feed and ended with the run.
#include <gtest/gtest.h>

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "display/print/prn.h"
#include "macro/macro.h"
#include "cmd_test_util.h"
#include "frame_test_util.h"
#include "macro_test_util.h"
#include "plat/plat.h"
#include "plat/testdriver.h"

namespace {

// One band of text rows on a page: its ink's top, bottom, left and right.
struct MprntBand {
    int top, bottom, left, right;
};

// The grey levels of a PNG page, row by row (the ITU-R 601 luma of its
// colours, as image tools take it); false when the file cannot be read.
bool mprnt_read_grey(const std::string& path, int* width, int* height, std::vector<unsigned char>* grey)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    *width = int(image.width);
    *height = int(image.height);
    grey->resize(std::size_t(*width) * std::size_t(*height));
    for (std::size_t i = 0; i < grey->size(); ++i)
        (*grey)[i] = static_cast<unsigned char>((rgb[3 * i] * 299 + rgb[3 * i + 1] * 587 + rgb[3 * i + 2] * 114 + 500) / 1000);
    return true;
}

// The ink bands of a page image, top to bottom (rows with any dark pixel,
// merged when less than `gap` rows apart).
std::vector<MprntBand> mprnt_bands(const std::string& page, int gap)
{
    std::vector<MprntBand> bands;
    int w = 0, h = 0;
    std::vector<unsigned char> grey;
    EXPECT_TRUE(mprnt_read_grey(page, &w, &h, &grey)) << page;
    auto dark = [&](int x, int y) { return grey[std::size_t(y) * std::size_t(w) + std::size_t(x)] < 128; };
    for (int y = 0; y < h; ++y) {
        int left = -1, right = -1;
        for (int x = 0; x < w; ++x) {
            if (dark(x, y)) {
                if (left < 0)
                    left = x;
                right = x;
            }
        }
        if (left < 0)
            continue;
        if (!bands.empty() && y - bands.back().bottom <= gap) {
            MprntBand& b = bands.back();
            b.bottom = y;
            b.left = std::min(b.left, left);
            b.right = std::max(b.right, right);
        } else {
            bands.push_back({y, y, left, right});
        }
    }
    return bands;
}

class MacroPrint : public frame_test::KorvelHomeTest {
protected:
    void SetUp() override
    {
        frame_test::KorvelHomeTest::SetUp();
        app = mac_test::state();
        plat::SetPrintOutputFolder(pages.path().c_str());
        mac_printer_forget();
        old_default = plat::DefaultPrinterName();
    }
    void TearDown() override
    {
        EXPECT_EQ(plat::unexpected_report(), "");
        plat::SetDefaultPrinterName(old_default.c_str());
        plat::RemovePrinter("Wide Test Printer");
        mac_printer_forget();
        frame_test::KorvelHomeTest::TearDown();
    }
    // The metrics the macro printer works with on the current printer.
    void metrics(int* line_height, int* char_width)
    {
        const PrinterSetup* s = mac_printer_settings();
        plat::HDC dc = plat::CreateDC(s->driver, s->device, s->port,
                                      reinterpret_cast<const plat::DEVMODE*>(s->mode));
        ASSERT_NE(dc, nullptr);
        int height = -int(10.0 * plat::GetDeviceCaps(dc, plat::LOGPIXELSY) / 72.0 + 0.5);
        plat::HFONT font = plat::CreateFont(height, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, plat::FIXED_PITCH | plat::FF_MODERN,
                                            "Courier New");
        plat::HGDIOBJ old = plat::SelectObject(dc, font);
        plat::TEXTMETRIC tm{};
        plat::GetTextMetrics(dc, &tm);
        plat::SelectObject(dc, old);
        plat::DeleteObject(font);
        plat::DeleteDC(dc);
        *line_height = tm.tmHeight + tm.tmExternalLeading;
        *char_width = tm.tmAveCharWidth;
    }
    AppState* app = nullptr;
    frame_test::TempDir pages;
    std::string old_default;
};

TEST_F(MacroPrint, SetupPrinterWritesTheFileThatTheNextRunReads)
{
    plat::expect_file("print", {"Mono Page Printer"});
    cmd_macro_setup_printer(app, app);
    EXPECT_TRUE(frame_test::exists(home.file("lprint.dm")));
    mac_printer_forget();
    PrinterSetup loaded{};
    loaded.mode_size = kPrinterNoMode;
    mac_printer_load(&loaded);
    EXPECT_STREQ(loaded.device, "Mono Page Printer");
    printer_mode_drop(&loaded);

    // Cancelled, nothing changes.
    plat::expect_cancel("print");
    cmd_macro_setup_printer(app, app);
    EXPECT_STREQ(mac_printer_settings()->device, "Mono Page Printer");
}

TEST_F(MacroPrint, DamagedFileFallsBackToTheDefaultPrinter)
{
    plat::expect_file("print", {"Mono Page Printer"});
    cmd_macro_setup_printer(app, app);
    std::string path = home.file("lprint.dm");
    std::string bytes = frame_test::read_file(path);
    ASSERT_GT(bytes.size(), 800u);
    struct Damage {
        const char* name;
        std::string bytes;
    };
    std::string wrong_sum = bytes;
    wrong_sum[790] = char(wrong_sum[790] + 1);
    std::string huge_size = bytes;
    huge_size[772] = huge_size[773] = huge_size[774] = char(0xFF);
    huge_size[775] = 0x7F;
    const Damage damages[] = {{"wrong sum", wrong_sum}, {"mode size past the end", huge_size},
                              {"cut short", bytes.substr(0, 500)}};
    for (const Damage& d : damages) {
        frame_test::write_file(path, d.bytes);
        mac_printer_forget();
        PrinterSetup loaded{};
        loaded.mode_size = kPrinterNoMode;
        mac_printer_load(&loaded);
        EXPECT_EQ(std::string(loaded.device), plat::DefaultPrinterName()) << d.name;
        printer_mode_drop(&loaded);
    }
}

TEST_F(MacroPrint, PagesHoldSideBySideTabbedWrappedAndFedText)
{
    mac_test::Sandbox box;
    int line_h = 0, cw = 0;
    mac_printer_load(nullptr);
    metrics(&line_h, &cw);
    ASSERT_GT(cw, 0);
    // No lclose: the end of the run ends the job.
    mac_test::run(box,
                  "lprint \"AB\";\n"
                  "lprint \"CD\"\n"
                  "lprint \"x\" + chr$(9) + \"y\"\n"
                  "lprint \"" + std::string(200, 'M') + "\"\n"
                  "lprint \"one\" + chr$(12) + \"two\"\n");
    EXPECT_EQ(mac_test::error_reports(), "");
    std::vector<std::string> printed = plat::LastPrintedPages();
    ASSERT_EQ(printed.size(), 2u);
    std::vector<MprntBand> p1 = mprnt_bands(printed[0], 1);
    std::string seen;
    for (const MprntBand& b : p1)
        seen += std::to_string(b.top) + "-" + std::to_string(b.bottom) + " x " + std::to_string(b.left) + "-" +
                std::to_string(b.right) + "; ";
    ASSERT_EQ(p1.size(), 5u) << seen << " line " << line_h << " char " << cw;
    // "ABCD" on the first line, four characters wide.
    EXPECT_LT(p1[0].left, cw);
    EXPECT_GT(p1[0].right, 3 * cw);
    EXPECT_LE(p1[0].right, 4 * cw);
    // "x", eight blanks, "y": the y starts in the tenth column.
    EXPECT_GE(p1[1].top, line_h - 2);
    EXPECT_GT(p1[1].right, 9 * cw);
    EXPECT_LE(p1[1].right, 10 * cw);
    // The long line wraps at the right edge onto lines starting at the left
    // edge, and no character is lost: two full lines and the rest.
    EXPECT_GE(p1[2].top, 2 * line_h - 2);
    EXPECT_GE(p1[3].top, 3 * line_h - 2);
    EXPECT_GE(p1[4].top, 4 * line_h - 2);
    EXPECT_EQ(p1[2].right, p1[3].right);
    int chars = 0;
    for (int i = 2; i <= 4; ++i) {
        EXPECT_LT(p1[i].left, cw) << i;
        chars += (p1[i].right + cw / 2) / cw;
    }
    EXPECT_EQ(chars, 200) << seen;
    // The form feed starts page 2; the text waiting in the line ("one")
    // is printed there with the rest: "onetwo" at its top.
    std::vector<MprntBand> p2 = mprnt_bands(printed[1], 1);
    ASSERT_EQ(p2.size(), 1u);
    EXPECT_LT(p2[0].top, line_h);
    EXPECT_GT(p2[0].right, 5 * cw);
    EXPECT_LE(p2[0].right, 6 * cw);
}

TEST_F(MacroPrint, PagesOfAShortListingMatchTheirGoldenImages)
{
    mac_test::Sandbox box;
    mac_printer_load(nullptr);
    // Side by side, a tab, a wrapped line, a form feed inside a text, and
    // no lclose: the end of the run prints the second page.
    std::string wrapped;
    for (int i = 0; i < 30; ++i) {
        wrapped += "wrap";
        wrapped += char('0' + i % 10);
        wrapped += ' ';
    }
    mac_test::run(box,
                  "lprint \"Side\";\n"
                  "lprint \" by side\"\n"
                  "lprint \"tab\" + chr$(9) + \"stop\"\n"
                  "lprint \"" + wrapped + "\"\n"
                  "lprint \"end of one\" + chr$(12) + \"top of two\"\n");
    EXPECT_EQ(mac_test::error_reports(), "");
    const std::vector<std::string> printed = plat::LastPrintedPages();
    ASSERT_EQ(printed.size(), 2u);
    if (std::string(KORVEL_COMPARE).empty())
        GTEST_SKIP() << "ImageMagick compare not found";
    for (std::size_t i = 0; i < printed.size(); ++i) {
        const std::string golden =
            std::string(KORVEL_TEST_GOLDEN) + "/boardshop/macro_lprint_page" + std::to_string(i + 1) + ".png";
        if (std::getenv("KORVEL_UPDATE_GOLDEN")) {
            std::ifstream from(printed[i], std::ios::binary);
            std::ofstream to(golden, std::ios::binary);
            to << from.rdbuf();
        }
        EXPECT_EQ(frame_test::pixels_differing(printed[i], golden, 5), 0) << golden;
    }
}

TEST_F(MacroPrint, LineWiderThanTheBufferPrintsWhole)
{
    plat::PrinterInfo wide;
    wide.name = "Wide Test Printer";
    wide.dpi_x = wide.dpi_y = 40;
    wide.papers = {plat::DMPAPER_ESHEET};
    wide.default_paper = plat::DMPAPER_ESHEET;
    plat::AddPrinter(wide);
    plat::SetDefaultPrinterName("Wide Test Printer");
    mac_test::Sandbox box;
    int line_h = 0, cw = 0;
    mac_printer_load(nullptr);
    metrics(&line_h, &cw);
    ASSERT_GT(cw, 0);
    mac_test::run(box, "lprint \"" + std::string(300, 'M') + "\"\nlclose\n");
    EXPECT_EQ(mac_test::error_reports(), "");
    std::vector<std::string> printed = plat::LastPrintedPages();
    ASSERT_EQ(printed.size(), 1u);
    std::vector<MprntBand> bands = mprnt_bands(printed[0], 1);
    ASSERT_EQ(bands.size(), 1u);
    EXPECT_GT(bands[0].right, 299 * cw);
    EXPECT_LE(bands[0].right, 300 * cw);
}

}  // namespace
