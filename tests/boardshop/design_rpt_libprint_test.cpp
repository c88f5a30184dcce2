// Library printouts: the catalogue's header, square one-inch cells that wrap
// into rows and onto pages (further pages repeating only the title), the
// item drawn inside its cell, isotropic cells on a printer whose resolutions
// differ, cancel, and Print All in the library editors. Pages are read back
// through ImageMagick.
#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "design/design.h"
#include "design/footprint.h"
#include "design/lib_dialogs.h"
#include "design/report.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "frame/printer.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/image.h"
#include "plat/print.h"
#include "plat/testdriver.h"

#include "design_fixture.h"
#include "frame_test_util.h"
#include "report_test_util.h"

namespace {

using frame_test::read_file;

// A page image read back as pixels.
class LpPage {
  public:
    LpPage(const std::string& png, const std::string& bmp)
    {
        const std::string command = std::string(KORVEL_MAGICK) + " '" + png + "' BMP3:'" + bmp + "'";
        if (std::system(command.c_str()) == 0)
            bitmap_ = plat::LoadBitmapBMP(bmp.c_str());
    }
    ~LpPage()
    {
        if (bitmap_)
            plat::DeleteObject(bitmap_);
    }
    LpPage(const LpPage&) = delete;
    LpPage& operator=(const LpPage&) = delete;
    bool ok() const { return bitmap_ != nullptr; }
    bool dark(int x, int y) const
    {
        const plat::COLORREF c = plat::GetBitmapPixel(bitmap_, x, y);
        return c != plat::CLR_INVALID && (c & 0xFF) < 128 && ((c >> 8) & 0xFF) < 128 && ((c >> 16) & 0xFF) < 128;
    }
    bool white(int x, int y) const { return plat::GetBitmapPixel(bitmap_, x, y) == 0x00FFFFFF; }
    // a horizontal run of dark pixels from x0 to x1
    bool hline(int x0, int x1, int y) const
    {
        for (int x = x0; x <= x1; ++x)
            if (!dark(x, y))
                return false;
        return true;
    }
    bool vline(int x, int y0, int y1) const
    {
        for (int y = y0; y <= y1; ++y)
            if (!dark(x, y))
                return false;
        return true;
    }
    // the first row at or below `from` where a cell's top edge runs from x0
    // (a frame of `cell` pixels: its right and bottom edges lie on cell - 1)
    int frame_top(int x0, int cell, int from) const
    {
        for (int y = from; y < from + 4000; ++y)
            if (hline(x0, x0 + cell - 1, y))
                return y;
        return -1;
    }
    // dark pixels in a row from (x, y) rightward, in a column downward
    int hrun(int x, int y) const
    {
        int n = 0;
        while (dark(x + n, y))
            ++n;
        return n;
    }
    int vrun(int x, int y) const
    {
        int n = 0;
        while (dark(x, y + n))
            ++n;
        return n;
    }
    // any pixel that is not white inside the box
    bool drawn(int x0, int y0, int x1, int y1) const
    {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (!white(x, y))
                    return true;
        return false;
    }

  private:
    plat::HBITMAP bitmap_ = nullptr;
};

// The sample board's project part library (R0805, DIL8, CONN2, FID), to
// which the tests add empty parts.
class LibPrintout : public design_test::StartedDesign {
  protected:
    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        rpt_set_fixed_date("Wed Dec 16 10:00:00 2026");
        const std::string path = std::string(KORVEL_SOURCE_DIR) + "examples/demo.pcb";
        std::FILE* f = std::fopen(path.c_str(), "r");
        ASSERT_NE(f, nullptr) << path;
        ASSERT_EQ(dsn_read(state, 0, f), 1);
        std::fclose(f);
        use_printer("Catalogue Printer", 100, 100);
    }
    void TearDown() override
    {
        // the external library outlives the design: later tests start without its part
        lib_fp_list_clear(state, dsn_footprint_list(state, 1));
        rpt_test::release_page_printer(state);
        rpt_set_fixed_date(nullptr);
        design_test::StartedDesign::TearDown();
    }
    void use_printer(const char* name, int dpi_x, int dpi_y)
    {
        plat::PrinterInfo info;
        info.name = name;
        info.dpi_x = dpi_x;
        info.dpi_y = dpi_y;
        plat::AddPrinter(info);
        // a fresh printer record: an earlier test's settings must not carry over
        printer_free();
        rpt_test::use_page_printer(state, home.file("print"), name);
    }
    // the page size in device pixels
    void page_size(int* w, int* h)
    {
        int height = 0, n = 0;
        plat::HDC dc = rpt_print_begin(state, main, "probe", &height, &n);
        ASSERT_NE(dc, nullptr);
        *w = plat::GetDeviceCaps(dc, plat::HORZRES);
        *h = plat::GetDeviceCaps(dc, plat::VERTRES);
        plat::AbortDoc(dc);
        rpt_print_end(state, dc);
    }
    int library_size()
    {
        int n = 0;
        for (FootprintDef* fp = lib_fp_first(dsn_footprint_list(state, 0)); fp; fp = lib_fp_next(fp))
            ++n;
        return n;
    }
    // empty parts named P1, P2 ... added to the project part library
    void parts(int n)
    {
        LibList* list = dsn_footprint_list(state, 0);
        ASSERT_NE(list, nullptr);
        for (int i = 1; i <= n; ++i) {
            FootprintDef* fp = lib_fp_create(list, ("P" + std::to_string(i)).c_str());
            ASSERT_NE(fp, nullptr);
            fp->box = Box{0, 1270000, 1270000, 0};
        }
    }
    std::string page(int i) const { return plat::LastPrintedPages()[std::size_t(i)]; }
};

// Cells of 100 pixels at 100 dpi, columns P apart, rows R = H + G + C apart;
// the header takes 4H + G on page 1, the title alone 2H + G on further
// pages; a part is drawn inside its cell, an empty one leaves it blank.
TEST_F(LibPrintout, CellsWrapIntoRowsAndPagesRepeatingOnlyTheTitle)
{
    if (std::string(KORVEL_MAGICK).empty())
        GTEST_SKIP() << "ImageMagick not found";
    int w = 0, h = 0;
    page_size(&w, &h);
    const int cell = 100, gap = 10;
    const int columns = w / (cell + gap);
    ASSERT_GE(columns, 6);
    const int pitch = w / columns;
    // enough parts for a second page
    const int rows_max = h / (cell + gap) + 1;
    parts(columns * rows_max);
    const int total = library_size();
    ASSERT_EQ(mc_print_allparts(state, 0), 1);
    const std::vector<std::string> pages = plat::LastPrintedPages();
    ASSERT_GE(pages.size(), 2u);
    LpPage first(pages[0], home.file("p1.bmp"));
    ASSERT_TRUE(first.ok());
    const int y1 = first.frame_top(0, cell, 0);
    ASSERT_GT(y1, 0);
    // square frames; the second cell one pitch to the right
    EXPECT_EQ(first.hrun(0, y1), cell);
    EXPECT_EQ(first.vrun(0, y1), cell);
    EXPECT_TRUE(first.vline(cell - 1, y1, y1 + cell - 1));
    EXPECT_TRUE(first.vline(pitch, y1, y1 + cell - 1));
    EXPECT_FALSE(first.dark(pitch - 1, y1 + cell / 2));
    // the next row one row pitch down: the line height from it
    const int y2 = first.frame_top(0, cell, y1 + cell);
    ASSERT_GT(y2, y1);
    const int line = y2 - y1 - cell - gap;
    ASSERT_GT(line, 0);
    EXPECT_EQ(y1, 4 * line + gap);
    // the header's text above the first row; the first parts drawn inside
    // their cells, the fifth (an empty part) blank; names under the cells
    EXPECT_TRUE(first.drawn(0, 0, w - 1, line - 1));
    EXPECT_TRUE(first.drawn(2, y1 + 2, cell - 3, y1 + cell - 3));
    EXPECT_TRUE(first.drawn(pitch + 2, y1 + 2, pitch + cell - 3, y1 + cell - 3));
    EXPECT_FALSE(first.drawn(4 * pitch + 2, y1 + 2, 4 * pitch + cell - 3, y1 + cell - 3));
    EXPECT_TRUE(first.drawn(0, y1 + cell + 1, cell, y1 + cell + line));
    // rows per page by the layout
    int rows1 = 0, rows2 = 0;
    for (int y = y1; y + cell <= h; y += cell + gap + line)
        ++rows1;
    for (int y = 2 * line + gap; y + cell <= h; y += cell + gap + line)
        ++rows2;
    const int rest = total - rows1 * columns;
    ASSERT_GT(rest, 0);
    EXPECT_EQ(int(pages.size()), 1 + (rest + rows2 * columns - 1) / (rows2 * columns));
    LpPage second(pages[1], home.file("p2.bmp"));
    ASSERT_TRUE(second.ok());
    EXPECT_EQ(second.frame_top(0, cell, 0), 2 * line + gap);
    EXPECT_TRUE(second.drawn(0, 0, w - 1, line - 1));
    EXPECT_TRUE(plat::IsWindowEnabled(main));
    EXPECT_EQ(state->window->print_abort, nullptr);
}

// A library of one item: one page with one cell; an empty library: the
// header and title only.
TEST_F(LibPrintout, OneItemOnePageAndAnEmptyLibraryTheHeaderOnly)
{
    if (std::string(KORVEL_MAGICK).empty())
        GTEST_SKIP() << "ImageMagick not found";
    // the external library is empty
    ASSERT_EQ(mc_print_allparts(state, 1), 1);
    ASSERT_EQ(plat::LastPrintedPages().size(), 1u);
    {
        LpPage empty(page(0), home.file("e.bmp"));
        ASSERT_TRUE(empty.ok());
        EXPECT_TRUE(empty.drawn(0, 0, 400, 10));
        EXPECT_EQ(empty.frame_top(0, 100, 0), -1);
    }
    LibList* external = dsn_footprint_list(state, 1);
    ASSERT_NE(external, nullptr);
    lib_fp_create(external, "ONE")->box = Box{0, 1270000, 1270000, 0};
    // one part in the external library: one cell on one page
    ASSERT_EQ(mc_print_allparts(state, 1), 1);
    ASSERT_EQ(plat::LastPrintedPages().size(), 1u);
    LpPage one(page(0), home.file("o.bmp"));
    ASSERT_TRUE(one.ok());
    const int y = one.frame_top(0, 100, 0);
    ASSERT_GT(y, 0);
    EXPECT_FALSE(one.dark(130, y + 50));
    // a slot other than 0 or 1 prints the project library
    ASSERT_EQ(mc_print_allparts(state, 0), 1);
    const std::string project = home.file("project.png");
    frame_test::write_file(project, read_file(page(0)));
    ASSERT_EQ(mc_print_allparts(state, 7), 1);
    ASSERT_EQ(plat::LastPrintedPages().size(), 1u);
    if (!std::string(KORVEL_COMPARE).empty()) {
        EXPECT_EQ(frame_test::pixels_differing(project, page(0)), 0);
    }
}

// 200 by 100 dpi: 1000 units an inch in an isotropic mapping; the cell is as
// wide as it is high on the page, at the smaller of the two scales.
TEST_F(LibPrintout, CellsStaySquareWhenTheResolutionsDiffer)
{
    if (std::string(KORVEL_MAGICK).empty())
        GTEST_SKIP() << "ImageMagick not found";
    use_printer("Wide Printer", 200, 100);
    int w = 0, h = 0;
    page_size(&w, &h);
    const double scale = std::min(double(w) / (w / 200 * 1000), double(h) / (h / 100 * 1000));
    const int cell = int(1000 * scale + 0.5);
    ASSERT_EQ(mc_print_allparts(state, 0), 1);
    ASSERT_EQ(plat::LastPrintedPages().size(), 1u);
    LpPage p(page(0), home.file("w.bmp"));
    ASSERT_TRUE(p.ok());
    const int y = p.frame_top(0, cell - 1, 0);
    ASSERT_GT(y, 0);
    EXPECT_NEAR(p.hrun(0, y), cell, 1);
    EXPECT_EQ(p.hrun(0, y), p.vrun(0, y));
    // the header readable: 12-point text, not a few pixels high
    int top = -1, bottom = -1;
    for (int row = 0; row < y; ++row)
        if (p.drawn(0, row, w / 2, row)) {
            if (top < 0)
                top = row;
            bottom = row;
        }
    EXPECT_GT(bottom - top, 12 * 100 / 72);
}

// Paper 20 mm wide, narrower than a cell: one column, the first cell at the
// left edge under the header, each next one a row pitch below.
TEST_F(LibPrintout, APageNarrowerThanACellPrintsOneColumn)
{
    if (std::string(KORVEL_MAGICK).empty())
        GTEST_SKIP() << "ImageMagick not found";
    PrinterRecord* r = printer_record();
    auto* mode = static_cast<plat::DEVMODE*>(std::malloc(sizeof(plat::DEVMODE)));
    ASSERT_NE(mode, nullptr);
    *mode = plat::DEVMODE{};
    mode->dmSize = sizeof(plat::DEVMODE);
    mode->dmFields = plat::DM_PAPERWIDTH;
    mode->dmPaperWidth = 200;
    std::free(r->mode);
    r->mode = reinterpret_cast<std::uint8_t*>(mode);
    r->mode_size = int(sizeof(plat::DEVMODE));
    int w = 0, h = 0;
    page_size(&w, &h);
    ASSERT_LT(w, 100);
    ASSERT_EQ(mc_print_allparts(state, 0), 1);
    ASSERT_EQ(plat::LastPrintedPages().size(), 1u);
    LpPage p(page(0), home.file("n.bmp"));
    ASSERT_TRUE(p.ok());
    const int y1 = p.frame_top(0, w, 0);
    ASSERT_GT(y1, 0);
    const int y2 = p.frame_top(0, w, y1 + 100);
    ASSERT_GT(y2, y1);
    const int line = y2 - y1 - 100 - 10;
    ASSERT_GT(line, 0);
    EXPECT_EQ(y1, 4 * line + 10);
    EXPECT_EQ(p.frame_top(0, w, y2 + 100), y2 + (y2 - y1));
}

TEST_F(LibPrintout, CancelAbortsTheJob)
{
    parts(200);
    plat::expect_dialog("PRINTABORTDLG", {plat::ui::call([](plat::HWND dlg) {
                            plat::SendDlgItemMessage(dlg, plat::IDCANCEL, plat::BM_CLICK, 0, 0);
                        })});
    EXPECT_EQ(mc_print_allparts(state, 0), 0);
    EXPECT_TRUE(plat::LastPrintedPages().empty());
    EXPECT_TRUE(plat::IsWindowEnabled(main));
    EXPECT_EQ(state->window->print_abort, nullptr);
    EXPECT_EQ(plat::unexpected_report(), "");
}

// Print All runs the editor's macro command with its slot; in the CAM
// editor it does nothing.
TEST_F(LibPrintout, PrintAllRunsTheEditorsCommand)
{
    parts(1);
    cmd_library_print_all(state);
    std::vector<std::string> posted;
    for (const plat::UiLogEntry& e : plat::ui_log())
        if (e.kind == "macro")
            posted.push_back(e.text);
    EXPECT_TRUE(posted.empty());
    const int editor = state->current_editor;
    state->current_editor = kEditorPart;
    state->part_library_slot = 1;
    cmd_library_print_all(state);
    state->current_editor = editor;
    for (const plat::UiLogEntry& e : plat::ui_log())
        if (e.kind == "macro")
            posted.push_back(e.text);
    EXPECT_EQ(posted, std::vector<std::string>{"print_allparts@ 1"});
}

// The item dialog's preview box: the chosen part drawn by the same routine
// fitted into the box on black, the view put back afterwards; switching the
// library clears the name and leaves the box black.
TEST_F(LibPrintout, ItemDialogPreviewDrawsTheChosenPartFittedIntoItsBox)
{
    FootprintDef* part = lib_footprint_find(dsn_footprint_list(state, 0), "DIL8");
    ASSERT_NE(part, nullptr);
    Box b{};
    lib_fp_box(&b, part);
    state->current_editor = kEditorCam;
    state->part_library_slot = 0;
    const EditorView before = state->session->views[kEditorCam];
    struct Seen {
        int w = 0, h = 0, lit = 0;
        int minx = 1 << 30, miny = 1 << 30, maxx = -1, maxy = -1;
    };
    Seen seen[2];
    auto look = [&](int i) {
        return plat::ui::call([&, i](plat::HWND dlg) {
            plat::HWND box = plat::GetDlgItem(dlg, kLibDlgPreview);
            plat::RECT r{};
            plat::GetClientRect(box, &r);
            plat::HDC dc = plat::GetDC(box);
            Seen& s = seen[i];
            s.w = r.right;
            s.h = r.bottom;
            for (int y = 0; y < r.bottom; ++y)
                for (int x = 0; x < r.right; ++x)
                    if (plat::GetPixel(dc, x, y) != plat::RGB(0, 0, 0)) {
                        ++s.lit;
                        s.minx = std::min(s.minx, x);
                        s.maxx = std::max(s.maxx, x);
                        s.miny = std::min(s.miny, y);
                        s.maxy = std::max(s.maxy, y);
                    }
            plat::ReleaseDC(box, dc);
        });
    };
    plat::expect_dialog("LIBITEM_DLG", {plat::ui::select_text(kLibDlgList, "DIL8"), look(0),
                                        plat::ui::click(kLibDlgExternal), look(1), plat::ui::click(kLibDlgCancel)});
    EXPECT_EQ(lib_item_dialog(state, main, 0, 0), 0);
    ASSERT_GT(seen[0].w, 0);
    ASSERT_GT(seen[0].lit, 0) << "the part is drawn";
    // centred, and the box's scale: the larger extent plus an eighth spans
    // the box's shorter side
    const double size = double(std::max(b.maxx - b.minx, b.maxy - b.miny)) * 9.0 / 8.0;
    const double scale = std::min(seen[0].w, seen[0].h) / size;
    EXPECT_NEAR((seen[0].minx + seen[0].maxx) / 2.0, seen[0].w / 2.0, 3.0);
    EXPECT_NEAR((seen[0].miny + seen[0].maxy) / 2.0, seen[0].h / 2.0, 3.0);
    EXPECT_NEAR(seen[0].maxx - seen[0].minx, (b.maxx - b.minx) * scale, 4.0);
    // (the stored box reaches a few mils beyond the drawn pads vertically)
    EXPECT_LE(seen[0].maxy - seen[0].miny, (b.maxy - b.miny) * scale + 2.0);
    EXPECT_GT(seen[0].maxy - seen[0].miny, (b.maxy - b.miny) * scale * 0.9);
    EXPECT_EQ(seen[1].lit, 0) << "no item named after the switch";
    const EditorView& after = state->session->views[kEditorCam];
    EXPECT_EQ(after.cx, before.cx);
    EXPECT_EQ(after.width, before.width);
    EXPECT_EQ(after.area_w, before.area_w);
}

}  // namespace
