// Printing the job list: fill modes, square units on a printer whose
// resolutions differ, fit and centre, pages of a plot larger than the page,
// the header text, and the print macro commands run headless to a file
// port (one document per sheet) with the job list freed at the end.
#include "frame_ui_fixture.h"

#include <dirent.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "display/print/prn.h"
#include "model/model.h"

namespace {

constexpr std::int32_t kPjtInch = 12700000;

int pjt_files_in(const std::string& dir)
{
    int n = 0;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            n += std::strstr(e->d_name, ".png") != nullptr;
        closedir(d);
    }
    return n;
}

class PrintJobTest : public frame_ui::Fixture {
protected:
    void SetUp() override
    {
        frame_ui::Fixture::SetUp();
        prn_setup_free();
        plot_macro_settings_reset();
        plat::SetPrintOutputFolder(home.file("print").c_str());
    }
    void TearDown() override
    {
        for (Item* it : items_)
            itm_delete(state, dsn_item_list(state), it, 1);
        items_.clear();
        plot_list_free(plot_job_list());
        prn_setup_free();
        prn_tiles_free();
        plat::RemovePrinter("Uneven Printer");
        frame_ui::Fixture::TearDown();
    }
    // A line of the given length on graphic layer `index`; its number.
    int pjt_layer_with_line(int index, std::int32_t length)
    {
        if (!state->design) {
            app_editor_docs_create(state);
            state->design = app_design();
        }
        undo_set_recording(0);
        LayerRec* layer = lyr_get_by_type_index(state->current_list, 4, index);
        DrawAttr attr{layer, 2, 0, 10};
        ListHead* v = vtx_list_new();
        vtx_append(v, 0, 0, 0);
        vtx_append(v, length, length / 2, 0);
        items_.push_back(itm_add_line(state, dsn_item_list(state), v, &attr, nullptr, 1));
        return lyr_number(layer);
    }
    std::vector<Item*> items_;
};

TEST_F(PrintJobTest, FillModeTexts)
{
    const struct {
        const char* text;
        int mode;
    } cases[] = {{"Outline", 2}, {"CENTERLINE", 0}, {"fill", 1}, {"dots", 1}, {nullptr, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(prn_fill_mode(c.text), c.mode) << (c.text ? c.text : "null");
}

TEST_F(PrintJobTest, UnequalResolutionsPrintAtTheSmaller)
{
    plat::PrinterInfo info;
    info.name = "Uneven Printer";
    info.dpi_x = 200;
    info.dpi_y = 100;
    plat::AddPrinter(info);
    prn_device_set("Uneven Printer");
    PrintPage page;
    ASSERT_EQ(prn_page_open(&page), 1);
    EXPECT_EQ(page.dpi, 100);
    const int hr = plat::GetDeviceCaps(page.dc, plat::HORZRES), vr = plat::GetDeviceCaps(page.dc, plat::VERTRES);
    EXPECT_EQ(page.width_px, hr * 100 / 200);
    EXPECT_EQ(page.height_px, vr);
    plat::DeleteDC(page.dc);
    prn_device_set("");
    EXPECT_EQ(prn_page_open(&page), 0);
}

TEST_F(PrintJobTest, PlotOneAndAHalfPagesWideTakesTwoPagesCentred)
{
    const PrintPage page{nullptr, 100, 0, 850, 1100};
    // usable: (850 - 50) / 100 = 8 inches across, 10.5 inches down
    const std::int32_t w = 12 * kPjtInch, h = 5 * kPjtInch;
    int columns = 0, rows = 0;
    EXPECT_EQ(prn_tiles_count(&page, w, h, &columns, &rows), 2);
    EXPECT_EQ(columns, 2);
    EXPECT_EQ(rows, 1);
    ASSERT_EQ(prn_tiles_table(&page, w, h, columns, rows), 1);
    const PrintTile* first = prn_tile(0);
    const PrintTile* second = prn_tile(1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->neighbours, kTileRight);
    EXPECT_EQ(second->neighbours, kTileLeft);
    // (2 x 8 - 12 + 0.5) / 2 inches: the plot centred on the two pages.
    EXPECT_EQ(first->x_offset, std::int32_t(2.25 * kPjtInch));
    EXPECT_EQ(second->x_offset, first->x_offset - 8 * kPjtInch);
    EXPECT_EQ(prn_tile(2), nullptr);
    // Exactly one usable width takes two columns; an empty page none.
    EXPECT_EQ(prn_tiles_count(&page, 8 * kPjtInch, 0, &columns, &rows), 2);
    const PrintPage empty{nullptr, 100, 0, 0, 1100};
    EXPECT_EQ(prn_tiles_count(&empty, w, h, &columns, &rows), 0);
}

TEST_F(PrintJobTest, FitHalvesAnEntryTwiceThePageAndCentresIt)
{
    const PrintPage page{nullptr, 100, 0, 800, 1000};
    const std::int32_t pw = prn_px_to_db(&page, 800), ph = prn_px_to_db(&page, 1000);
    PlotList* list = plot_job_list();
    plot_list_add(list, 0, "Top", kPlotOn, 2 * pw, ph, 0, 0);
    prn_fit_to_page(0, &page);
    EXPECT_DOUBLE_EQ(plot_scale(list, 0), 0.5);
    prn_centre_on_page(0, &page);
    EXPECT_EQ(plot_get(list, 0, kPlotOffsetX), 0);
    EXPECT_EQ(plot_get(list, 0, kPlotOffsetY), prn_px_to_db(&page, (1000 - 500) / 2));
    // No extents: the scale stays.
    plot_list_add(list, 1, "Empty", kPlotOn, 0, 0, 0, 0);
    plot_scale_set(list, 1, 0.75);
    prn_fit_to_page(1, &page);
    EXPECT_DOUBLE_EQ(plot_scale(list, 1), 0.75);
    EXPECT_EQ(prn_db_to_px(&page, kPjtInch), 100);
    EXPECT_EQ(prn_px_to_db(&page, 50), kPjtInch / 2);
}

TEST_F(PrintJobTest, HeaderTextNamesEditorVersionTitleAndFile)
{
    char editor[96], want[300], text[300];
    ui_title_editor_name(state, editor);
    std::snprintf(want, sizeof want, "%s V %s : Plot Tiled - (Untitled)", editor, state->settings->version_text);
    EXPECT_STREQ(prn_header_text(state, "Plot Tiled", text, sizeof text), want);
    std::snprintf(state->file_names[state->current_editor & 7], kPathSize, "%s", "/tmp/x/board.pcb");
    std::snprintf(want, sizeof want, "%s V %s : d - board.pcb", editor, state->settings->version_text);
    EXPECT_STREQ(prn_header_text(state, "d", text, sizeof text), want);
    state->file_names[state->current_editor & 7][0] = 0;
}

TEST_F(PrintJobTest, SeparateSheetsToAFileMakeOneDocumentPerLayer)
{
    const int a = pjt_layer_with_line(41, 2 * kPjtInch);
    const int b = pjt_layer_with_line(42, kPjtInch);
    prn_device_set("Page Printer");
    prn_port_set("FILE:");
    char text[16];
    std::snprintf(text, sizeof text, "%d", a);
    mc_PlotLayerScale("0.5");
    mc_PlotLayer(state, text);
    mc_PlotLayerScale("-2");
    mc_PlotLayer(state, text);  // listed already: kept as it was
    std::snprintf(text, sizeof text, "%d", b);
    mc_PlotLayer(state, text);
    mc_PlotLayer(state, "9999");  // no such layer: nothing, nothing made
    EXPECT_EQ(lyr_find_existing(state->current_list, 9999), nullptr);
    PlotList* list = plot_job_list();
    ASSERT_NE(plot_find(list, a), nullptr);
    EXPECT_DOUBLE_EQ(plot_scale(list, a), 0.5);
    EXPECT_DOUBLE_EQ(plot_scale(list, b), 1.0);
    EXPECT_GE(plot_get(list, a, kPlotWidth), 2 * kPjtInch);
    EXPECT_EQ(plot_count_selected(list), 2);

    EXPECT_EQ(prn_plot_separate(state, "outline"), 1);
    EXPECT_EQ(pjt_files_in(home.file("print")), 2);
    EXPECT_EQ(plat::LastPrintedPages().size(), 1u);  // the last document holds one page
    EXPECT_EQ(plot_job_list()->first, nullptr);  // freed at the end
    EXPECT_TRUE(plat::IsWindowEnabled(main));
    EXPECT_EQ(state->window->print_abort, nullptr);
}

TEST_F(PrintJobTest, SameSheetPrintsOnePageAndMultipleSheetsSplitTheirPlot)
{
    const int a = pjt_layer_with_line(43, kPjtInch);
    prn_device_set("Page Printer");
    prn_port_set("PAGES:");
    char text[16];
    std::snprintf(text, sizeof text, "%d", a);
    mc_PlotLayer(state, text);
    EXPECT_EQ(prn_plot_same(state, "fill"), 1);
    EXPECT_EQ(plat::LastPrintedPages().size(), 1u);

    // A layer printed at 20:1 is larger than the page: several pages in one
    // document.
    mc_PlotLayerScale("20");
    mc_PlotLayer(state, text);
    EXPECT_EQ(prn_plot_multi_separate(state, "fill"), 1);
    EXPECT_GT(plat::LastPrintedPages().size(), 1u);
    EXPECT_EQ(plot_job_list()->first, nullptr);
}

}  // namespace

#include "display_draw_util.h"

namespace {

TEST_F(PrintJobTest, HeaderBandIsDrawnOnlyWithTheHeaderOn)
{
    // The page is dark first: the header band is painted white behind the
    // text, so the band's pixels change only when the header is on.
    struct Case {
        const char* name;
        int on;
        bool drawn;
    };
    const Case cases[] = {{"on", 1, true}, {"off", 0, false}};
    for (const Case& c : cases) {
        draw_test::Canvas canvas(300, 100);
        plat::RECT all{0, 0, 300, 100};
        plat::HBRUSH black = plat::CreateSolidBrush(0x000000);
        plat::FillRect(canvas.dc, &all, black);
        plat::DeleteObject(plat::ToObj(black));
        prn_header_set(c.on);
        prn_header_print(state, canvas.dc, "Header text", -1, 0);
        EXPECT_EQ(canvas.count_not_white() < 300 * 100, c.drawn) << c.name;
        EXPECT_EQ(canvas.at(250, 0) == 0xFFFFFFu, c.drawn) << c.name;
        EXPECT_EQ(canvas.at(299, 99), 0x000000u) << c.name;  // below the band
    }
    prn_header_set(1);
}

}  // namespace

namespace {

// Print macros then a print command, headless: the printed page equals its
// golden image (no header, so no date on it).
TEST_F(PrintJobTest, PrintMacrosWriteTheGoldenPage)
{
    if (std::string(KORVEL_COMPARE).empty())
        GTEST_SKIP() << "ImageMagick compare not found";
    const int a = pjt_layer_with_line(44, 2 * kPjtInch);
    const int b = pjt_layer_with_line(45, kPjtInch);
    prn_device_set("Page Printer");
    prn_port_set("FILE:");
    prn_header_set(0);
    prn_pen_colours_default();  // the pens as start-up sets them
    char text[16];
    mc_PlotLayerScale("1");
    mc_PlotLayerPens(0, 17);
    mc_PlotLayerRotate("on");
    mc_PlotLayerMirror("on");
    std::snprintf(text, sizeof text, "%d", a);
    mc_PlotLayer(state, text);
    mc_PlotLayerRotate("off");
    mc_PlotLayerMirror("off");
    mc_PlotLayerScale("0.5");
    std::snprintf(text, sizeof text, "%d", b);
    mc_PlotLayer(state, text);
    EXPECT_EQ(prn_plot_same(state, "fill"), 1);
    prn_header_set(1);
    std::string page;
    if (DIR* d = opendir(home.file("print").c_str())) {
        while (dirent* e = readdir(d))
            if (std::strstr(e->d_name, ".png"))
                page = home.file("print") + "/" + e->d_name;
        closedir(d);
    }
    ASSERT_FALSE(page.empty());
    const std::string want = std::string(KORVEL_TEST_GOLDEN) + "/boardshop/display_print_macros_page.png";
    if (std::getenv("KORVEL_UPDATE_GOLDEN")) {
        frame_test::write_file(want, frame_test::read_file(page));
        return;
    }
    EXPECT_EQ(frame_test::pixels_differing(page, want), 0);
}

}  // namespace
