// The job report: the dialog's layer list and the layer shown, the saved
// report against a golden file (the date masked), a file that cannot be
// written, and the printout paged on the page printer.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "design/report.h"
#include "inspect/aoi_report.h"
#include "inspect_run_fixture.h"
#include "report_test_util.h"

namespace {

using plat::ui::call;
using plat::ui::click;
using plat::ui::select;

// Builds the job straight in the job records, without the New Job dialogs, so the tests can hand
// it to the report functions at once. SetUp stops at the first failed ASSERT, and the test body
// then does not run on a half-built job.
class AoiJobReport : public aoi_run_test::Job {
protected:
    void SetUp() override
    {
        aoi_run_test::Job::SetUp();
        ASSERT_EQ(comp_edit(state, 0, 0, 0, 1, "Outer"), 1);
        ASSERT_EQ(comp_edit(state, 0, 1, 1, 1, nullptr), 1);
        ASSERT_EQ(aoi_tables_load(), 1);
        // The job is borrowed from the inspection module: this fixture fills it but never frees it
        // itself.
        job = aoi_job();
        std::strcpy(job->name, "panel.job");
        // job layer 1 inspects the composite's first member, 2 its second,
        // 3 the bottom layer; numbers 1 and 3 only are in the job's count
        add_layer(1, 0, 1, 0, {{"a", "5"}, {"b", "12"}}, {{2, 3, 80, 84}, {1, 1, 100, 100}});
        add_layer(2, 1, 0, 0, {}, {});
        add_layer(3, 2, 0, 1, {}, {});
        // Set by hand, because add_layer only pushes records on the list and leaves the count
        // alone. The dialog shows this 3 in control 105.
        job->layer_count = 3;
    }
    // Layers differ only by the arguments and by what is derived from the number; the rest is
    // equal. The layup follows the machine type, so 1 shows as CORE and PANEL in the dialog, while
    // 0 shows as FOIL in control 200.
    void add_layer(int number, int design, int machine_type, int polarity,
                   std::vector<std::pair<const char*, const char*>> learn, std::vector<std::vector<int>> areas)
    {
        AoiLayer* l = aoi_layer_new();
        l->number = number;
        l->design_layer = design;
        l->machine_type = machine_type;
        l->layup = machine_type;
        l->polarity = polarity;
        // These are codes, not angles: rotation 2 is shown as "90 Rot" and mirror 1 as "X Mirror".
        l->rotation = 2;
        l->mirror = 1;
        l->etch = 0.5f;
        l->xstretch = 1.0f;
        l->ystretch = 1.25f;
        l->thickness = 12;
        l->tolerance = 3;
        l->layer_pair = number == 1 ? 3 : 0;
        std::strcpy(l->layer_view, number == 3 ? "bottom" : "top");
        std::strcpy(l->nc_layer, number == 1 ? "Drill" : "Not selected");
        // The pin record comes with the new layer and is only filled here. Coordinates are stored
        // at 12700 units to the mil, so 100 mils become 1270000.
        l->reg_pin->x = 100 * aoi_test::kMil;
        l->reg_pin->y = 250 * aoi_test::kMil;
        // An empty argument has to leave the layer with no learn types at all, which the dialog
        // test checks through the empty list of job layer 2.
        if (learn.empty())
            aoi_params_clear(l->learn_params);
        for (const auto& [name, value] : learn) {
            AoiParam* p = aoi_param_new();
            std::strcpy(p->name, name);
            std::strcpy(p->value, value);
            plist_push(l->learn_params, p);
        }
        if (areas.empty()) {
            // The pointer is cleared after the free so that nothing follows a released list. It
            // also makes layers 2 and 3 cover the null list, for which the dialog shows the
            // heading line alone.
            aoi_areas_free(l->scan_areas);
            l->scan_areas = nullptr;
        }
        // The four numbers are frames in x and y, then overlap in x and y. {2, 3, 80, 84} comes
        // back as the row numbered 1 with 2, 3, 80 and 84.
        for (const auto& a : areas) {
            AoiScanArea* area = aoi_area_new();
            area->frames_x = a[0];
            area->frames_y = a[1];
            area->overlap_x = a[2];
            area->overlap_y = a[3];
            plist_push(l->scan_areas, area);
        }
        plist_push(job->layers, l);
    }
    // the report's text with its date line masked
    static std::string masked(std::string text)
    {
        // Only the first date line is masked, up to but not including its line end. Without the
        // label the text comes back unchanged, and the golden comparison then fails.
        const std::size_t at = text.find("Date:             ");
        if (at != std::string::npos) {
            const std::size_t end = text.find('\n', at);
            text.replace(at, end - at, "Date:             <date>");
        }
        return text;
    }
    static std::vector<std::string> log_texts()
    {
        std::vector<std::string> v;
        for (const plat::UiLogEntry& e : plat::ui_log())
            v.push_back(e.kind + "|" + e.caption + "|" + e.text);
        return v;
    }
    AoiJob* job = nullptr;
};

TEST_F(AoiJobReport, TheDialogShowsOneLayerAtATime)
{
    // The actions are queued before the report opens, because they are played while
    // aoi_report_open is still running. The last click, on 100, closes the dialog and lets the
    // call return.
    plat::expect_dialog("REPORT_LAYER",
                        {call([&](plat::HWND dlg) {
                             EXPECT_EQ(frame_ui::item_text(dlg, 104), "panel.job");
                             EXPECT_EQ(frame_ui::item_text(dlg, 105), "3");
                             std::vector<std::string> items;
                             const int n = int(plat::SendDlgItemMessage(dlg, 108, plat::CB_GETCOUNT, 0, 0));
                             for (int i = 0; i < n; ++i) {
                                 char text[128] = "";
                                 plat::SendDlgItemMessage(dlg, 108, plat::CB_GETLBTEXT, i, plat::LPARAM(text));
                                 items.push_back(text);
                             }
                             // Three job layers give two entries: layers 1 and 2 inspect members
                             // of one composite and share "C1: Outer". The number before the arrow
                             // counts entries, so the bottom layer is 2 here although its job
                             // number is 3.
                             EXPECT_EQ(items, (std::vector<std::string>{"1 -> C1: Outer", "2 -> L3:Bottom"}));
                             EXPECT_EQ(frame_ui::item_text(dlg, 200), "CORE");
                             EXPECT_EQ(frame_ui::item_text(dlg, 201), "PANEL");
                             // A float is shown with six decimals; 0.5 has an exact binary form,
                             // so no rounding can disturb the text.
                             EXPECT_EQ(frame_ui::item_text(dlg, 204), "0.500000");
                             EXPECT_EQ(frame_ui::item_text(dlg, 207), "3");
                             EXPECT_EQ(frame_ui::item_text(dlg, 211), "90 Rot");
                             EXPECT_EQ(frame_ui::item_text(dlg, 212), "X Mirror");
                             EXPECT_EQ(frame_ui::item_text(dlg, 213), "Positive");
                             EXPECT_EQ(frame_ui::item_text(dlg, 214), "Drill");
                             EXPECT_EQ(frame_ui::item_text(dlg, 215), "3");
                             EXPECT_EQ(lines(dlg, 106), (std::vector<std::string>{"a:5", "b:12"}));
                             // The cells are padded with blanks to fixed widths, the last one too,
                             // so 80 is followed by one blank more than 100. The trailing blanks
                             // are part of the comparison.
                             EXPECT_EQ(lines(dlg, 107),
                                       (std::vector<std::string>{
                                           "Shape Frames(X) Frames(Y) Overlap(X) Overlap(Y)",
                                           "1        2             3             80             84            ",
                                           "2        1             1             100            100           "}));
                         }),
                         select(108, 1),
                         call([&](plat::HWND dlg) {
                             // the item's index + 1 is the job layer's number: the
                             // composite's second member, not the bottom layer
                             EXPECT_EQ(frame_ui::item_text(dlg, 200), "FOIL");
                             // Entry index 1 leads to job layer 2, whose view is "top"; job layer
                             // 3 would show "bottom". This is the check that tells the two apart.
                             EXPECT_EQ(frame_ui::item_text(dlg, 209), "top");
                             EXPECT_EQ(frame_ui::item_text(dlg, 213), "Positive");
                             EXPECT_EQ(lines(dlg, 106), std::vector<std::string>{});
                             EXPECT_EQ(lines(dlg, 107),
                                       (std::vector<std::string>{"Shape Frames(X) Frames(Y) Overlap(X) Overlap(Y)"}));
                         }),
                         click(100)});
    EXPECT_EQ(aoi_report_open(state->window->main, job), 0);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(std::string(state->settings->prompt), "Layer setup report...");
}

TEST_F(AoiJobReport, SaveWritesTheGoldenAndReportsAFileItCannotOpen)
{
    const std::string path = home.file("report.txt");
    // Two saves in one dialog: the first takes the path queued below, the second meets the
    // cancelled file dialog. Neither closes the report, so the click on 100 is still needed.
    plat::expect_dialog("REPORT_LAYER", {click(102), click(102), click(100)});
    plat::expect_file("save", {path});
    plat::expect_cancel("save");
    aoi_report_open(state->window->main, job);
    EXPECT_EQ(plat::unexpected_report(), "");
    const std::string text = frame_test::read_file(path);
    // The source folder must end in a slash, as the rest of the path is appended directly.
    EXPECT_EQ(masked(text),
              frame_test::read_file(std::string(KORVEL_SOURCE_DIR) + "tests/golden/reports/aoi_job.rpt"));
    // the date line is followed by two empty lines
    EXPECT_NE(masked(text).find("<date>\n\n\n----------LAYER - 1"), std::string::npos);
    EXPECT_EQ(boxes(), std::vector<std::string>{});
    // a file that cannot be opened is reported
    plat::expect_box("Error", plat::IDOK);
    // The folder "missing" is never created, so opening the file for writing fails and the save
    // returns 0.
    EXPECT_EQ(aoi_report_save(job, home.file("missing/report.txt").c_str()), 0);
    ASSERT_EQ(boxes().size(), 1u);
    // Looking for the prefix at position 0 only is a starts-with test; it keeps the check
    // independent of the temporary folder's path.
    EXPECT_EQ(boxes()[0].rfind("Error: Unable to open ", 0), 0u) << boxes()[0];
}

class AoiJobReportPrint : public AoiJobReport {
protected:
    void SetUp() override
    {
        AoiJobReport::SetUp();
        // Runs after the base SetUp, since the printer needs both the application state and the
        // temporary folder. TearDown releases it in the reverse order, while the state still
        // exists.
        rpt_test::use_page_printer(state, home.file("print"));
    }
    void TearDown() override
    {
        rpt_test::release_page_printer(state);
        AoiJobReport::TearDown();
    }
    // a page of these lines, line k at y = k * height from 1
    std::string reference_page(const std::vector<std::string>& lines)
    {
        int height = 0, n = 0;
        // The same begin call that gives the line height also sets up the device context, so the
        // reference page is spaced by the printer's own height. An empty result tells the caller
        // that no page came out.
        plat::HDC dc = rpt_print_begin(state, state->window->main, "reference", &height, &n);
        if (!dc)
            return "";
        for (std::size_t i = 0; i < lines.size(); ++i)
            plat::TextOut(dc, 0, int(i + 1) * height, lines[i].c_str(), int(lines[i].size()));
        plat::EndPage(dc);
        plat::EndDoc(dc);
        rpt_print_end(state, dc);
        const std::vector<std::string> pages = plat::LastPrintedPages();
        return pages.empty() ? "" : pages[0];
    }
};

TEST_F(AoiJobReportPrint, AFullPageStartsANewPageAtLineOne)
{
    const int per_page = rpt_test::lines_per_page(state, state->window->main);
    ASSERT_GT(per_page, 10);
    // learn types enough for a page and a half (the job prints 62 lines)
    AoiLayer* first = aoi_job_layer_at(job, 1);
    // Extends the 62 lines to one and a half pages: at 80 lines a page, i runs from 62 to 119 and
    // adds 58, making 120. If a page and a half is 62 lines or fewer, nothing is added.
    for (int i = 62; i < per_page + per_page / 2; ++i) {
        AoiParam* p = aoi_param_new();
        std::snprintf(p->name, sizeof p->name, "p%d", i);
        std::strcpy(p->value, "1");
        plist_push(first->learn_params, p);
    }
    EXPECT_EQ(aoi_report_print(state, state->window->main, job), 1);
    const std::vector<std::string> pages = plat::LastPrintedPages();
    // the printed lines: the saved report's without the section title and
    // empty lines, two header lines in place of three
    ASSERT_EQ(aoi_report_save(job, home.file("all.txt").c_str()), 1);
    // These two stand for the printed header and matter only for the line count. They fall on the
    // first page, which is not compared, so the date can be left out.
    std::vector<std::string> printed = {"Project file name: panel.job", "Date:"};
    for (const std::string& line : rpt_test::lines(frame_test::read_file(home.file("all.txt")))) {
        if (line.empty() || line == "------Basic Setup------" || line.rfind("Job name:", 0) == 0 ||
            line.rfind("Number of layers:", 0) == 0 || line.rfind("Date:", 0) == 0)
            continue;
        // The printout writes this label with a capital; the prefix is 12 characters long, so
        // "layer pair: 3" becomes "Layer pair: 3".
        printed.push_back(line.rfind("layer pair: ", 0) == 0 ? "Layer pair: " + line.substr(12) : line);
    }
    const int total = int(printed.size());
    // The page count below is a whole division plus one: 120 lines at 80 a page give 2, and 160
    // would give 3, the last page being empty.
    ASSERT_GT(total, per_page);
    // a full page ends and the next starts at once
    ASSERT_EQ(int(pages.size()), total / per_page + 1);
    const std::string second = home.file("second.png");
    // Copied before the reference is printed, so the comparison does not depend on what the next
    // print does with the printer's files.
    frame_test::write_file(second, frame_test::read_file(pages[1]));
    // The second page's lines alone: with 120 lines at 80 a page, indexes 80 to 119. The upper
    // bound stops at the end of the list or of that page, whichever comes first.
    const std::vector<std::string> rest(printed.begin() + per_page,
                                        printed.begin() + std::min(total, 2 * per_page));
    const std::string reference = reference_page(rest);
    ASSERT_FALSE(reference.empty());
    // The skip comes last, so the page count is still checked on a machine without the compare
    // tool.
    if (std::string(KORVEL_COMPARE).empty())
        GTEST_SKIP() << "ImageMagick compare not found";
    EXPECT_EQ(frame_test::pixels_differing(second, reference), 0);
}

}  // namespace
