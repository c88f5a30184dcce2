// The DRC violation report: each check's columns, the layer filter, the
// saved texts of one check and of every check, save failures, the paged
// printout with its repeated header lines, and the window's lists, scrolling
// and recorded commands.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "checks/checks.h"
#include "design/design.h"
#include "design/report.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "frame/printer.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/print.h"

#include "design_fixture.h"
#include "frame_test_util.h"
#include "report_test_util.h"

namespace {

using frame_test::read_file;

// Database units in one mil: a value of 12 * kRdtMil is printed as "12.0", and a position of 100 *
// kRdtMil as "100".
constexpr std::int32_t kRdtMil = 12700;

// Builds an expected table line: a leading blank, then nine left-aligned columns, 139 characters
// in all when no text exceeds its column. The trailing padding is part of the result, so
// comparisons check the column widths too.
std::string rdt_row(const char* pass, const char* v1, const char* v2, const char* layer, const char* ap1,
                    const char* pt1, const char* pt2, const char* ap2, const char* last)
{
    char line[400];
    std::snprintf(line, sizeof line, " %-10s %-10s %-10s %-10s %-20s %-20s %-20s %-20s %-10s", pass, v1, v2, layer,
                  ap1, pt1, pt2, ap2, last);
    return line;
}

// Violations on the D-code fixture's layers: Top (On), Bottom (Off) and
// SilkTop (Ref); apertures D10 round 10 mil, D11 square 20 mil, D12 round
// 20 mil; units mils.
class DrcReports : public design_test::StartedDesign {
protected:
    void SetUp() override
    {
        // The base class must run first, since it provides the state that everything below works
        // on.
        design_test::StartedDesign::SetUp();
        // The report head contains the date, so it is pinned to the text that head() expects.
        rpt_set_fixed_date("Wed Dec 16 10:00:00 2026");
        undo_set_recording(0);
        rpt_test::load(state, "tests/data/design/reports_dcode.pcb");
        // A fatal failure inside the loader returns only from the loader; without this check the
        // layer lookups would run on a design that was not loaded.
        if (HasFatalFailure())
            return;
        // The list is created only when the state has none, and own_list remembers that, so
        // TearDown frees just what was made here.
        if (!state->drc_violations)
            state->drc_violations = own_list = lst_new();
        top = lyr_find_existing(state->current_list, 0);
        bottom = lyr_find_existing(state->current_list, 1);
        silk = lyr_find_existing(state->current_list, 2);
        // The null check has to stop the set-up before lyr_status is called on a missing layer.
        ASSERT_TRUE(top && bottom && silk);
        // The layer filter tests rest on these three states: 0 is On, 1 is Off and 2 is Ref.
        ASSERT_EQ(lyr_status(top), 0);
        ASSERT_EQ(lyr_status(bottom), 1);
        ASSERT_EQ(lyr_status(silk), 2);
    }
    void TearDown() override
    {
        // The violations are cleared while their list head still exists; freeing the head first
        // would leave the clearing to work on freed memory.
        drc_markers_clear_all(state);
        if (own_list) {
            lst_free_head(own_list);
            // The state must not keep a pointer to the freed head when the base class takes the
            // design down.
            state->drc_violations = nullptr;
        }
        undo_set_recording(1);
        rpt_set_fixed_date(nullptr);
        design_test::StartedDesign::TearDown();
    }
    // Adds one violation. A check that concerns a single object leaves e2 empty, and the closest
    // points stay zero for the checks that print an object's own position instead.
    void add(std::uint32_t kind, int pass, std::int32_t rule, std::int32_t value, DrcViolationEnd e1,
             DrcViolationEnd e2 = DrcViolationEnd{}, std::int32_t x1 = 0, std::int32_t y1 = 0, std::int32_t x2 = 0,
             std::int32_t y2 = 0)
    {
        // The order is the closest point on the first object, then the one on the second, matching
        // the columns "Closest Pt #1" and "Closest Pt #2".
        const std::int32_t where[4] = {x1, y1, x2, y2};
        ASSERT_NE(drc_violation_add(state, kind, pass, rule, value, where, &e1, &e2), nullptr);
    }
    DrcViolationEnd pad(LayerRec* layer, std::int32_t x, std::int32_t y, int dcode)
    {
        // The pad goes into the marker pad list, not the design's own. The dcode argument counts
        // from 0: 0 is D10 ("Ro 10.0"), 1 is D11 ("Sq 20.0") and 2 is D12 ("Ro 20.0").
        return DrcViolationEnd{layer, pad_new_unjournalled(drc_marker_pads(), x, y, layer, dcode), nullptr, 6};
    }
    // a line from (x0, y0) to (x1, y1); width -1 draws with the aperture
    DrcViolationEnd line(LayerRec* layer, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                         int aperture, std::int32_t width)
    {
        // The width decides the aperture column: with -1 aperture 0 is reported as "Ro 10.0",
        // while a width of 10 mil is reported as "Edge:10.0".
        DrawAttr attr{layer, aperture, 0x80, width};
        ListHead* v = vtx_list_new();
        vtx_append(v, x0, y0, 0);
        vtx_append(v, x1, y1, 0);
        return DrcViolationEnd{layer, itm_add_line(state, drc_marker_items(), v, &attr, nullptr, 0), nullptr, 1};
    }
    DrcViolationEnd drill(LayerRec* layer, std::int32_t x, std::int32_t y, std::int32_t size, std::int32_t size2)
    {
        // The report prints the first size: 20 mil and 10 mil come out as "Drill:20.0".
        return DrcViolationEnd{layer, drc_drill_mark_add(drc_marker_drills(), x, y, size, size2), nullptr, 46};
    }
    // one of every kind of column layout, and a pair on two layers that are not On
    void fill()
    {
        // Each kind is a single bit. Kind 4 belongs to check 0, while 16, 64, 128, 256 and 1024
        // belong to checks 4, 6, 7, 8 and 10, the numbers of their bits. This pair has one end on
        // Top, so it counts as lying on an On layer.
        add(4, 1, 12 * kRdtMil, 8 * kRdtMil, line(top, 0, 0, 1000 * kRdtMil, 0, 0, -1),
            line(bottom, 0, 10 * kRdtMil, 1000 * kRdtMil, 10 * kRdtMil, 0, 10 * kRdtMil), 100 * kRdtMil, 0,
            100 * kRdtMil, 8 * kRdtMil);
        // Bottom is Off and SilkTop is Ref, so this pair disappears under All On Layers. Its layer
        // column shows 2, the layer of the first end.
        add(4, 1, 12 * kRdtMil, 3 * kRdtMil, line(bottom, 0, 0, 10 * kRdtMil, 0, 0, -1),
            line(silk, 0, 0, 10 * kRdtMil, 0, 0, -1), 5 * kRdtMil, 0, 5 * kRdtMil, 3 * kRdtMil);
        // No closest point is given, so the report takes the start of the track, 500:250.
        add(16, 2, 10 * kRdtMil, 5 * kRdtMil, line(top, 500 * kRdtMil, 250 * kRdtMil, 600 * kRdtMil, 250 * kRdtMil, 0,
                                                     5 * kRdtMil));
        // Half a mil tests the fraction in the distance column, printed as "0.5". The pad's own
        // position, 100:200, fills the point column.
        add(256, 1, 2 * kRdtMil, kRdtMil / 2, pad(bottom, 100 * kRdtMil, 200 * kRdtMil, 1),
            pad(silk, 100 * kRdtMil, 200 * kRdtMil, 2));
        // The first end is the pad and the second the mask opening; the last column prints the
        // second end's layer, here 3 for SilkTop.
        add(128, 1, 2 * kRdtMil, kRdtMil, pad(top, -100 * kRdtMil, 50 * kRdtMil, 2), pad(silk, 0, 0, 1));
        // The drill mark and the pad share one centre, and the row shows that point once, as
        // 300:-40.
        add(1024, 3, 8 * kRdtMil, 6 * kRdtMil, drill(top, 300 * kRdtMil, -40 * kRdtMil, 20 * kRdtMil, 10 * kRdtMil),
            pad(top, 300 * kRdtMil, -40 * kRdtMil, 0));
        // This check measures nothing, so its clearance and distance columns stay blank instead of
        // showing the zeros passed here.
        add(64, 1, 0, 0, pad(top, 10 * kRdtMil, 20 * kRdtMil, 0));
        // a bit no check of the report has: never listed
        add(8192, 1, 0, 0, pad(top, 0, 0, 0));
    }
    std::string out(const char* name) const { return home.file(name); }
    // The four lines that open each saved or built report, two of them empty. The check name
    // therefore follows at index 4 and the column headings at 5 to 7.
    std::vector<std::string> head() const
    {
        return {"DRC Violation Report", "",
                "Project file name: fixture.pcb            Date: Wed Dec 16 10:00:00 2026", ""};
    }

    // The three layers belong to the loaded design; the fixture only looks them up and does not
    // free them.
    LayerRec* top = nullptr;
    LayerRec* bottom = nullptr;
    LayerRec* silk = nullptr;
    // Set only when SetUp had to create the violation list, and null when the state already had
    // one.
    ListHead* own_list = nullptr;
};

// The track check's headings are spelled out here rather than fetched from the report, so that the
// tests compare it with independent text.
const std::string kRdtClearance1 = rdt_row("Pass", "", "", "", "", "", "", "", "");
const std::string kRdtClearance2 =
    rdt_row("Id", "Clear", "Dist", "Layer Id", "Aperture #1", "Closest Pt #1", "Closest Pt #2", "Aperture #2", "");

// The headings, the rule made from line 2, and each check's columns.
TEST_F(DrcReports, EachCheckShowsItsOwnColumns)
{
    // The second argument picks the line: 1 and 2 are the two heading lines and 3 is the rule
    // under them.
    EXPECT_EQ(rpt_drc_header_line(0, 1), kRdtClearance1);
    EXPECT_EQ(rpt_drc_header_line(0, 2), kRdtClearance2);
    // The rule replaces each heading with equal signs of the same length, bridging the blank
    // inside it: "Layer Id" becomes eight signs and "Aperture #1" eleven, while the padding
    // between columns stays blank.
    EXPECT_EQ(std::string(rpt_drc_header_line(0, 3)),
              " ==         =====      ====       ========   ===========          =============        "
              "=============        ===========                    ");
    EXPECT_EQ(rpt_drc_header_line(7, 1), rdt_row("Pass", "Annular", "", "Pad", "Pad", "", "", "Mask", "Mask"));
    EXPECT_EQ(rpt_drc_header_line(14, 2),
              rdt_row("Id", "Clear", "Dist", "Layer Id", "Drill", "Closest Pt", "Closest Pt", "Aperture", "Layer Id"));
    EXPECT_STREQ(rpt_drc_check_name(8), "Pad to Mask");
    EXPECT_STREQ(rpt_drc_check_name(13), "Plated Drill To Copper");

    fill();
    struct Case {
        int check;
        std::vector<std::string> rows;
    };
    // Rows are expected in the order fill() added them. Check 1 has no violation and shows that an
    // empty table still gets its headings and a total of 0.
    const Case cases[] = {
        {0,
         {rdt_row("1", "12.0", "8.0", "1", "Ro 10.0", "100:0", "100:8", "Edge:10.0", ""),
          rdt_row("1", "12.0", "3.0", "2", "Ro 10.0", "5:0", "5:3", "Ro 10.0", "")}},
        {4, {rdt_row("2", "10.0", "5.0", "1", "Edge:5.0", "500:250", "", "", "")}},
        {6, {rdt_row("1", "", "", "1", "Ro 10.0", "10:20", "", "", "")}},
        // the first "Pad to Mask" entry the top mask, the second the bottom
        {7, {rdt_row("1", "2.0", "1.0", "1", "Ro 20.0", "-100:50", "", "Sq 20.0", "3")}},
        {8, {rdt_row("1", "2.0", "0.5", "2", "Sq 20.0", "100:200", "", "Ro 20.0", "3")}},
        {10, {rdt_row("3", "8.0", "6.0", "1", "Drill:20.0", "300:-40", "", "Ro 10.0", "1")}},
        {1, {}},
    };
    for (const Case& c : cases) {
        // Mode 0 lists all layers, so the layer argument plays no part in these builds.
        TextLineList lines{};
        ASSERT_EQ(rpt_drc_build(state, &lines, c.check, 0, 0), 1) << c.check;
        std::vector<std::string> got;
        for (const TextLine* l = lines.first; l; l = l->next)
            got.push_back(l->text);
        // The texts were copied into strings above, so the line list can go before the comparison.
        lst_lines_free(&lines);
        std::vector<std::string> want = head();
        want.push_back(rpt_drc_check_name(c.check));
        for (int which = 1; which <= 3; ++which)
            want.push_back(rpt_drc_header_line(c.check, which));
        want.insert(want.end(), c.rows.begin(), c.rows.end());
        // The separator before the total is a line holding one blank, unlike the truly empty lines
        // in the head.
        want.push_back(" ");
        want.push_back("Total DRC " + std::string(rpt_drc_check_name(c.check)) +
                       " Violations: " + std::to_string(c.rows.size()));
        EXPECT_EQ(got, want) << "check " << c.check;
    }
}

// All On Layers lists an On/Off pair but not an Off/Ref one; one layer
// lists violations with either object on it.
TEST_F(DrcReports, LayerFilterByModeAndLayer)
{
    fill();
    int count = 0;
    DrcViolationRow* rows = rpt_drc_rows(state, &count);
    // All eight violations from fill() become rows, including the one of kind 8192; it is the
    // filter that keeps that one out of each check's list.
    ASSERT_EQ(count, 8);
    struct Case {
        int check, mode, layer, listed;
    };
    // Mode 0 takes all layers, 1 the On layers and 2 the one layer given, counted from 0 although
    // the report prints it from 1. For check 0, layer 1 (Bottom) gives 2 because both pairs touch
    // it, while layers 0 and 2 give 1 each. The last two cases, an unknown mode and an unknown
    // check, list nothing.
    const Case cases[] = {
        {0, 0, 0, 2}, {0, 1, 0, 1}, {0, 2, 0, 1}, {0, 2, 1, 2}, {0, 2, 2, 1},
        {8, 1, 0, 0}, {7, 1, 0, 1}, {10, 2, 2, 0}, {6, 5, 0, 0}, {-1, 0, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rpt_drc_filter(state, rows, count, c.check, c.mode, c.layer), c.listed)
            << "check " << c.check << " mode " << c.mode << " layer " << c.layer;
    // The rows were allocated for the caller and are released with the count they came with.
    rpt_drc_free(rows, count);
}

// Save one check and save all: the file head, the checks with listed rows
// in table order, each followed by two empty lines.
TEST_F(DrcReports, SaveOneCheckAndAllChecksThroughTheirMacroCommands)
{
    fill();
    const std::string one = out("one.rpt");
    // The arguments are check, mode, layer and path. Mode 1 keeps only the Top/Bottom pair, so the
    // saved total is 1 and not 2.
    ASSERT_EQ(mc_report_drc_save(state, 0, 1, 0, one.c_str()), 1);
    std::vector<std::string> want = head();
    want.insert(want.end(), {"Track to Track", kRdtClearance1, kRdtClearance2, rpt_drc_header_line(0, 3),
                             rdt_row("1", "12.0", "8.0", "1", "Ro 10.0", "100:0", "100:8", "Edge:10.0", ""), " ",
                             "Total DRC Track to Track Violations: 1"});
    EXPECT_EQ(rpt_test::lines(read_file(one)), want);

    const std::string all = out("all.rpt");
    // Mode 2 with layer 2 asks for SilkTop. Only checks 0, 7 and 8 have an object there, so the
    // other checks are left out altogether, headings included.
    ASSERT_EQ(mc_report_drc_save_all(state, 2, 2, all.c_str()), 1);
    want = head();
    want.insert(want.end(), {"Track to Track", kRdtClearance1, kRdtClearance2, rpt_drc_header_line(0, 3),
                             rdt_row("1", "12.0", "3.0", "2", "Ro 10.0", "5:0", "5:3", "Ro 10.0", ""), " ",
                             "Total DRC Track to Track Violations: 1", "", ""});
    // Both checks carry the same title, so only their rows and their order in the file tell the
    // top mask from the bottom one.
    for (int check : {7, 8}) {
        want.insert(want.end(), {"Pad to Mask", rpt_drc_header_line(check, 1), rpt_drc_header_line(check, 2),
                                 rpt_drc_header_line(check, 3)});
        want.push_back(check == 7 ? rdt_row("1", "2.0", "1.0", "1", "Ro 20.0", "-100:50", "", "Sq 20.0", "3")
                                  : rdt_row("1", "2.0", "0.5", "2", "Sq 20.0", "100:200", "", "Ro 20.0", "3"));
        want.insert(want.end(), {" ", "Total DRC Pad to Mask Violations: 1", "", ""});
    }
    EXPECT_EQ(rpt_test::lines(read_file(all)), want);

    // a blank path, an unknown check or mode, and no violation write nothing
    EXPECT_EQ(mc_report_drc_save(state, 0, 0, 0, ""), 0);
    EXPECT_EQ(mc_report_drc_save(state, 15, 0, 0, out("x.rpt").c_str()), 0);
    EXPECT_EQ(mc_report_drc_save_all(state, 3, 0, out("x.rpt").c_str()), 0);
    // With no violations left, Save All has no check to write and must fail without creating the
    // file.
    drc_markers_clear_all(state);
    EXPECT_EQ(mc_report_drc_save_all(state, 0, 0, out("x.rpt").c_str()), 0);
    // The three refused calls with a path share this one name, so a single test covers them all.
    EXPECT_FALSE(frame_test::exists(out("x.rpt")));
    EXPECT_EQ(plat::unexpected_report(), "");
}

TEST_F(DrcReports, SaveFailuresShowABoxUnderTheCaption)
{
    fill();
    // An expected box is registered before the call that raises it, and is answered with its
    // default button.
    plat::expect_box("Report DRC Violations", plat::kDefaultButton);
    EXPECT_EQ(mc_report_drc_save(state, 0, 0, 0, out("no-such-folder/d.rpt").c_str()), 0);
    plat::expect_box("Report DRC Violations", plat::kDefaultButton);
    // The injected failure is meant for the save-all call alone and is lifted right after it,
    // because the checks that follow allocate memory themselves.
    mem_kit_inject_failure(0);
    EXPECT_EQ(mc_report_drc_save_all(state, 0, 0, out("d.rpt").c_str()), 0);
    mem_kit_inject_failure(-1);
    // Running out of memory while the report is built must not leave an empty or partial file
    // behind.
    EXPECT_FALSE(frame_test::exists(out("d.rpt")));
    EXPECT_EQ(plat::unexpected_report(), "");
    std::vector<std::string> texts;
    // The log holds other kinds of entry as well, so only the boxes are picked out, in the order
    // they appeared.
    for (const plat::UiLogEntry& e : plat::ui_log())
        if (e.kind == "box")
            texts.push_back(e.caption + ": " + e.text);
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "Report DRC Violations: Unable to open the report file " + out("no-such-folder/d.rpt") + "!",
                         "Report DRC Violations: Not enough memory to build the report; no file was written."}));
}

// ---- printing ----------------------------------------------------------------------

class DrcReportPrint : public DrcReports {
protected:
    void SetUp() override
    {
        DrcReports::SetUp();
        // The page printer needs the state and the home folder, both of which exist only after the
        // base set-up.
        rpt_test::use_page_printer(state, home.file("print"));
    }
    void TearDown() override
    {
        // Released in reverse order, while the state it is attached to is still alive.
        rpt_test::release_page_printer(state);
        DrcReports::TearDown();
    }
    int per_page() { return rpt_test::lines_per_page(state, main); }
    // the framework's plain printout of lines from line 1, to compare with
    std::string plain(const std::vector<std::string>& lines, const char* name)
    {
        // Prints the expected lines on the same page printer and returns the path of the resulting
        // image, so a pixel comparison checks the layout without a stored reference picture. The
        // lines must fit on one page.
        TextLineList list{};
        for (const std::string& l : lines)
            lst_line_add(&list, l.c_str());
        EXPECT_EQ(rpt_print_lines(state, "Plain", "", "", &list), 1);
        lst_lines_free(&list);
        const std::vector<std::string> pages = plat::LastPrintedPages();
        EXPECT_EQ(pages.size(), 1u);
        const std::string path = home.file(name);
        // A failed page count does not stop this helper, so an empty file is written rather than
        // reading pages[0] of an empty list.
        frame_test::write_file(path, pages.empty() ? "" : read_file(pages[0]));
        return path;
    }
    // minimum track violations enough for a second page
    void many(int n)
    {
        // Each track starts one mil further right, so the rows show 0:0, 1:0, 2:0 and so on, and a
        // lost, repeated or swapped row changes the picture.
        for (int i = 0; i < n; ++i)
            add(16, 1, 10 * kRdtMil, 5 * kRdtMil, line(top, i * kRdtMil, 0, i * kRdtMil + 100, 0, 0, 5 * kRdtMil));
    }
};

// Page 1: the title on line 1, project and date on line 3, the check from
// line 5; page 2 repeats the three header lines and goes on at line 5.
TEST_F(DrcReportPrint, FurtherPagesRepeatTheThreeHeaderLines)
{
    if (std::string(KORVEL_COMPARE).empty())
        GTEST_SKIP() << "ImageMagick compare not found";
    const int n = per_page();
    // Page 1 must have room for the eight lines above the table and for some rows as well.
    ASSERT_GT(n, 10);
    many(n);
    const std::string saved = out("many.rpt");
    ASSERT_EQ(mc_report_drc_save(state, 4, 0, 0, saved.c_str()), 1);
    const std::vector<std::string> lines = rpt_test::lines(read_file(saved));
    // Four head lines, the check name and three column headings make 8; then come n rows, the
    // blank separator and the total.
    ASSERT_EQ(int(lines.size()), 8 + n + 2);
    ASSERT_EQ(mc_report_drc_print(state, 4, 0, 0), 1);
    std::vector<std::string> pages = plat::LastPrintedPages();
    ASSERT_EQ(pages.size(), 2u);
    const std::string first = home.file("p1.png"), second = home.file("p2.png");
    // Both pages are copied out first, because plain() below starts print jobs of its own.
    frame_test::write_file(first, read_file(pages[0]));
    frame_test::write_file(second, read_file(pages[1]));
    // The first n lines are the 8 heading lines and n - 8 rows. That leaves 8 rows, the separator
    // and the total for page 2.
    const std::vector<std::string> page1(lines.begin(), lines.begin() + n);
    EXPECT_EQ(frame_test::pixels_differing(first, plain(page1, "plain1.png")), 0);
    std::vector<std::string> page2 = {lines[5], lines[6], lines[7], ""};
    page2.insert(page2.end(), lines.begin() + n, lines.end());
    EXPECT_EQ(frame_test::pixels_differing(second, plain(page2, "plain2.png")), 0);
    // without the repeated header the page differs
    page2[0] = "";
    // A counter-check: blanking one heading line must show up, which proves that the zero
    // differences above mean something.
    EXPECT_GT(frame_test::pixels_differing(second, plain(page2, "plain3.png")), 0);
    // The finished job must have given the main window its input back and dropped its pointer to
    // the abort state.
    EXPECT_TRUE(plat::IsWindowEnabled(main));
    EXPECT_EQ(state->window->print_abort, nullptr);
}

// Print All: every check with listed violations, as the saved text of all
// checks lays them out, on one page here.
TEST_F(DrcReportPrint, PrintAllPrintsTheSavedTextOfAllChecks)
{
    if (std::string(KORVEL_COMPARE).empty())
        GTEST_SKIP() << "ImageMagick compare not found";
    fill();
    ASSERT_EQ(mc_report_drc_print_all(state, 0, 0), 1);
    std::vector<std::string> pages = plat::LastPrintedPages();
    // The comparison below depends on the whole report fitting on one page, since plain() returns
    // a single page.
    ASSERT_EQ(pages.size(), 1u);
    const std::string page = home.file("all.png");
    frame_test::write_file(page, read_file(pages[0]));
    ASSERT_EQ(mc_report_drc_save_all(state, 0, 0, out("all.rpt").c_str()), 1);
    std::vector<std::string> lines = rpt_test::lines(read_file(out("all.rpt")));
    // the last check's two empty lines end the file, not the page
    lines.resize(lines.size() - 2);
    EXPECT_EQ(frame_test::pixels_differing(page, plain(lines, "plain.png")), 0);
}

// Cancel in "Print Report" ends the job: nothing stays with the spooler
// and the main window takes input again.
TEST_F(DrcReportPrint, CancelAbortsTheJob)
{
    // Three pages' worth of rows, so the job is still under way when Cancel is pressed.
    many(3 * per_page());
    // The click is scripted before the print call, which puts up the dialog and returns only when
    // the job is over.
    plat::expect_dialog("PRINTABORTDLG", {plat::ui::call([](plat::HWND dlg) {
                            plat::SendDlgItemMessage(dlg, plat::IDCANCEL, plat::BM_CLICK, 0, 0);
                        })});
    // A cancelled job returns 0, and it has to clean up the window and the abort pointer just as a
    // completed one does.
    EXPECT_EQ(mc_report_drc_print(state, 4, 0, 0), 0);
    EXPECT_TRUE(plat::LastPrintedPages().empty());
    EXPECT_TRUE(plat::IsWindowEnabled(main));
    EXPECT_EQ(state->window->print_abort, nullptr);
}

// ---- the window -------------------------------------------------------------------

std::vector<std::string> rdt_entries(plat::HWND dlg, int id)
{
    std::vector<std::string> entries;
    const int n = int(plat::SendDlgItemMessage(dlg, id, plat::CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        char text[128] = "";
        plat::SendDlgItemMessage(dlg, id, plat::CB_GETLBTEXT, plat::WPARAM(i), plat::LPARAM(text));
        entries.push_back(text);
    }
    return entries;
}

// The check list leaves out checks without violations; the layer list
// offers the layers the chosen check's violations lie on; rows, scrolling,
// the total line and the four recorded commands, which then run.
TEST_F(DrcReportPrint, WindowListsChecksAndLayersAndRecordsItsCommands)
{
    // With no macro running the save buttons ask for a file name, which the scripted file dialogs
    // below supply.
    state->command->macro_running = 0;
    fill();
    // 14 more track-to-track violations on Top: 16 listed, range 0..15
    for (int i = 0; i < 14; ++i)
        add(4, 1, 12 * kRdtMil, 8 * kRdtMil, line(top, 0, 0, kRdtMil, 0, 0, -1), line(top, 0, 0, kRdtMil, 0, 0, -1),
            i * kRdtMil, 0, i * kRdtMil, 0);
    const std::string one = out("one.rpt"), all = out("all.rpt");
    // The steps run in this order once the command opens the window, so the whole script must be
    // in place before the command is called.
    plat::expect_dialog(
        "REPORT_DRC_DLG",
        {plat::ui::call([](plat::HWND dlg) {
             char caption[64] = {};
             plat::GetWindowText(dlg, caption, sizeof caption);
             EXPECT_STREQ(caption, "Report DRC Violations");
             // Selections below use positions in this list, not check numbers: position 4 is the
             // second "Pad to Mask", which is check 8.
             EXPECT_EQ(rdt_entries(dlg, kRptDrcChecks),
                       (std::vector<std::string>{"Track to Track", "Minimum Track", "Redundant Pad", "Pad to Mask",
                                                 "Pad to Mask", "Drill to Pad"}));
             EXPECT_EQ(rdt_entries(dlg, kRptLayers),
                       (std::vector<std::string>{"All Layers", "All On Layers", "L1:Top", "L2:Bottom", "L3:SilkTop"}));
             EXPECT_EQ(frame_ui::item_text(dlg, kRptHeading + 10 + 4), "Aperture #1");
             EXPECT_EQ(frame_ui::item_text(dlg, kRptCountLine), "Total DRC Track to Track Violations: 16");
             // The last scroll position puts the final row at the top: 16 rows give 15.
             EXPECT_EQ(rpt_test::scroll_max(dlg), 15);
             EXPECT_EQ(rpt_test::cell(dlg, 0, 2), "8.0");
             EXPECT_EQ(rpt_test::cell(dlg, 1, 2), "3.0");
             EXPECT_EQ(frame_ui::item_text(dlg, kRptDate), "Wed Dec 16 10:00:00 2026");
         }),
         // position 1 shows the second violation on the first row
         plat::ui::scroll(kRptScroll, plat::SB_LINEDOWN),
         plat::ui::call([](plat::HWND dlg) { EXPECT_EQ(rpt_test::cell(dlg, 0, 2), "3.0"); }),
         // pages of 13 rows, stopping at the last row
         plat::ui::scroll(kRptScroll, plat::SB_PAGEDOWN),
         plat::ui::scroll(kRptScroll, plat::SB_PAGEDOWN),
         plat::ui::call([](plat::HWND dlg) {
             // From position 1 a page leads to 14, and the next would reach 27 but stops at 15.
             // Row 15 is the added violation with i = 13, hence 13:0, and nothing follows it.
             EXPECT_EQ(rpt_test::cell(dlg, 0, 5), "13:0");
             EXPECT_EQ(rpt_test::cell(dlg, 1, 0), "");
         }),
         // All On Layers: the Bottom/SilkTop pair goes
         plat::ui::select(kRptLayers, 1),
         plat::ui::call([](plat::HWND dlg) {
             // One of the 16 rows goes, so the range shrinks to 14 and the first added row, at
             // 8.0, moves up to row 1.
             EXPECT_EQ(frame_ui::item_text(dlg, kRptCountLine), "Total DRC Track to Track Violations: 15");
             EXPECT_EQ(rpt_test::scroll_max(dlg), 14);
             EXPECT_EQ(rpt_test::cell(dlg, 1, 2), "8.0");
         }),
         // the second "Pad to Mask": the bottom mask's violation and its layers
         plat::ui::select(kRptDrcChecks, 4),
         plat::ui::call([](plat::HWND dlg) {
             // The layer list is rebuilt for the chosen check. Top is gone, so SilkTop is now at
             // position 3, although its layer index is still 2.
             EXPECT_EQ(rdt_entries(dlg, kRptLayers),
                       (std::vector<std::string>{"All Layers", "All On Layers", "L2:Bottom", "L3:SilkTop"}));
             EXPECT_EQ(frame_ui::item_text(dlg, kRptHeading + 1), "Annular");
             EXPECT_EQ(rpt_test::cell(dlg, 0, 4), "Sq 20.0");
             EXPECT_EQ(rpt_test::scroll_max(dlg), 0);
         }),
         plat::ui::select(kRptLayers, 3), plat::ui::click(kRptSave), plat::ui::click(kRptSaveAll),
         // printing on the stored printer, as a macro would
         plat::ui::call([this](plat::HWND) { state->command->macro_running = 1; }), plat::ui::click(kRptPrint),
         plat::ui::click(kRptPrintAll), plat::ui::click(kRptClose)});
    // The answers are used up in order: the first for Save, the second for Save All.
    plat::expect_file("save", {one});
    plat::expect_file("save", {all});
    EXPECT_EQ(cmd_info_report_drc_violations(state), 1);
    // The script left the flag set, so it is cleared again once the window has closed.
    state->command->macro_running = 0;
    EXPECT_EQ(plat::unexpected_report(), "");
    // The single-check commands record check, mode and layer, while the two for all checks leave
    // out the check number.
    EXPECT_EQ(rpt_test::posted(), (std::vector<std::string>{"report_drc_save@ 8 2 2 " + one, "report_drc_save_all@ 2 2 " + all,
                                                      "report_drc_print@ 8 2 2", "report_drc_print_all@ 2 2"}));
    EXPECT_EQ(rpt_test::lines(read_file(one)).back(), "Total DRC Pad to Mask Violations: 1");
    // The file was saved for SilkTop only, yet it still begins with the track check, because the
    // Bottom/SilkTop pair lies on that layer.
    EXPECT_EQ(rpt_test::lines(read_file(all))[4], "Track to Track");
}

TEST_F(DrcReports, WindowWithoutViolationsShowsTheBoxAndCloses)
{
    // No dialog is scripted, so the report window must not stay open: the box is all the user
    // sees, and no command is recorded.
    plat::expect_box("Report DRC Violations", plat::kDefaultButton);
    cmd_info_report_drc_violations(state);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_TRUE(rpt_test::posted().empty());
}

}  // namespace
