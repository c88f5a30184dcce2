// Gerber export: polygons written by nesting levels, the export driver's
// RS-274-D polygon warning and missing composites, the step-and-repeat and
// Fire 9XXX setters, the GAP aperture file, and the Data Format and Export
// Gerber dialogs driven through the test driver, and composites exported as
// one image that gerbv draws with the clear entries knocked out.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "aperture/aperture.h"
#include "display/text/font.h"
#include "display/text/text_style.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "macro/macro.h"
#include "frame_ui_fixture.h"
#include "gerbv_util.h"
#include "model/model.h"
#include "photoplot/gbr_export.h"
#include "photoplot/photoplot.h"
#include "gbr_format_util.h"

namespace {

using plat::ui::call;
using plat::ui::check;
using plat::ui::click;

std::vector<std::string> g_gpx_posts;

void gpx_trace(AppState*, int id, int a1, const char* text)
{
    g_gpx_posts.push_back(std::to_string(id) + " " + std::to_string(a1) + (text && text[0] ? " " : "") +
                          (text ? text : ""));
}

constexpr std::int32_t kGpxInch = 12700000;

class GbrExport : public frame_ui::Fixture {
protected:
    void SetUp() override
    {
        frame_ui::Fixture::SetUp();
        Settings* s = state->settings;
        gbr_test::rs274x_format(s, 1, 0);
        g_gpx_posts.clear();
        cmd_macro_set_trace(gpx_trace);
        app_editor_docs_create(state);
        state->design = app_design();
        undo_set_recording(0);
    }
    void TearDown() override
    {
        cmd_macro_set_trace(nullptr);
        for (Item* item : added_)
            itm_delete(state, dsn_item_list(state), item, 1);
        frame_ui::Fixture::TearDown();
    }
    LayerRec* layer(int index = 11) { return lyr_get_by_type_index(state->current_list, 4, index); }
    static ListHead* box_vertices(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1)
    {
        ListHead* v = vtx_list_new();
        vtx_append(v, x0, y0, 0);
        vtx_append(v, x1, y0, 0);
        vtx_append(v, x1, y1, 0);
        vtx_append(v, x0, y1, 0);
        vtx_append(v, x0, y0, 0);
        return v;
    }
    // a filled square polygon in thousandths of an inch, with optional voids
    Item* square(LayerRec* l, int x0, int y0, int x1, int y1,
                 std::vector<std::vector<int>> voids = {})
    {
        DrawAttr attr{l, -1, 0, 0};
        Item* poly = itm_add_poly(state, dsn_item_list(state),
                                  box_vertices(x0 * (kGpxInch / 1000), y0 * (kGpxInch / 1000), x1 * (kGpxInch / 1000),
                                               y1 * (kGpxInch / 1000)),
                                  &attr, 1, 0, nullptr, 1);
        for (const auto& v : voids)
            itm_poly_append(itm_poly_void_list(poly),
                            box_vertices(v[0] * (kGpxInch / 1000), v[1] * (kGpxInch / 1000), v[2] * (kGpxInch / 1000),
                                         v[3] * (kGpxInch / 1000)),
                            &attr, 1, 0);
        added_.push_back(poly);
        return poly;
    }
    std::string export_layer(LayerRec* l, const std::string& name)
    {
        std::string out = home.file(name);
        EXPECT_EQ(gbr_export_sr274x(state, lyr_number(l), -1, out.c_str(), 0), 0);
        return frame_test::read_file(out);
    }
    std::vector<Item*> added_;
};

// the blocks of a text in order: %LP..% and the first coordinate of each G36
std::vector<std::string> gpx_blocks(const std::string& text)
{
    std::vector<std::string> out;
    std::size_t at = 0;
    for (;;) {
        std::size_t lp = text.find("%LP", at), g36 = text.find("G36*", at);
        if (lp == std::string::npos && g36 == std::string::npos)
            break;
        if (lp < g36) {
            out.push_back(text.substr(lp + 1, 3));
            at = lp + 3;
        } else {
            std::size_t line = text.find("\r\n", g36) + 2;
            out.push_back(text.substr(line, text.find('D', line) - line));
            at = line;
        }
    }
    return out;
}

TEST_F(GbrExport, VoidWithIslandIsWrittenLevelByLevel)
{
    LayerRec* l = layer();
    square(l, 0, 0, 3000, 3000, {{1000, 1000, 2000, 2000}});
    square(l, 1250, 1250, 1750, 1750);
    std::string text = export_layer(l, "island.gbr");
    EXPECT_EQ(gpx_blocks(text),
              (std::vector<std::string>{"LPD", "X0Y0", "LPC", "X1000Y1000", "LPD", "X1250Y1250"}))
        << text;
}

TEST_F(GbrExport, SeparatePolygonsShareALevelAndTouchingOnesNest)
{
    LayerRec* l = layer();
    square(l, 0, 0, 2000, 2000);
    square(l, 3000, 0, 4000, 1000);
    // modal coordinates: the second outline starts on the first's last Y
    EXPECT_EQ(gpx_blocks(export_layer(l, "apart.gbr")), (std::vector<std::string>{"LPD", "X3000Y0", "X0"}));
    // touching at x = 2000: the smaller one goes to the next level, still dark
    square(l, 2000, 0, 2500, 500);
    EXPECT_EQ(gpx_blocks(export_layer(l, "touch.gbr")),
              (std::vector<std::string>{"LPD", "X3000Y0", "X0", "X2000"}));
}

TEST_F(GbrExport, NegativeLayerSwapsThePolaritiesAndRs274dWarns)
{
    LayerRec* l = layer();
    square(l, 0, 0, 3000, 3000, {{1000, 1000, 2000, 2000}});
    lyr_put_negative_flag(l, 1);
    // clear data with a dark void on the film; in the negative image (%IPNEG)
    // that is written as dark data with a clear void
    std::string neg = export_layer(l, "neg.gbr");
    EXPECT_NE(neg.find("%IPNEG*%"), std::string::npos) << neg;
    EXPECT_EQ(gpx_blocks(neg), (std::vector<std::string>{"LPD", "X0Y0", "LPC", "X1000Y1000", "LPD"}));
    lyr_put_negative_flag(l, 0);
    EXPECT_EQ(g_gbr_writer.polygon_warnings & 1, 0);
    state->settings->formats.type[0] = 0;
    std::string text = export_layer(l, "d.gbr");
    EXPECT_EQ(text.find('%'), std::string::npos);
    EXPECT_NE(text.find("G36*\r\nX0Y0D02*"), std::string::npos) << text;
    EXPECT_EQ(g_gbr_writer.polygon_warnings & 1, 1);
}

TEST_F(GbrExport, EveryPolygonFileReadsInGerbv)
{
    if (std::string(KORVEL_GERBV).empty())
        GTEST_SKIP() << "gerbv missing";
    // a round D10 stroked beside the polygons: a file of regions only has
    // no aperture list, which gerbv takes for RS-274-D
    std::string seed = home.file("seed10.txt");
    frame_test::write_file(seed, "10  Round d:127000\n*END_APERTURES\n");
    std::FILE* in = std::fopen(seed.c_str(), "rb");
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(gap_read_apertures(state, in, 1), 0);
    std::fclose(in);
    LayerRec* l = layer();
    square(l, 0, 0, 3000, 3000, {{1000, 1000, 2000, 2000}});
    square(l, 1250, 1250, 1750, 1750);
    square(l, 3000, 0, 3500, 500);
    DrawAttr attr{l, apt_index_of_dcode(10), 0, 0};
    added_.push_back(itm_add_line(state, dsn_item_list(state), box_vertices(0, 4 * kGpxInch, kGpxInch, 5 * kGpxInch),
                                  &attr, nullptr, 1));
    export_layer(l, "g.gbr");
    apt_table_clear(state->apertures, apt_index_of_dcode(10));
    std::string png = home.file("g.png"), err = home.file("g.err");
    std::string cmd = std::string(KORVEL_GERBV) + " -x png -D 100 -o '" + png + "' '" + home.file("g.gbr") +
                      "' 2> '" + err + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_EQ(frame_test::read_file(err), "") << frame_test::read_file(home.file("g.gbr"));
    EXPECT_TRUE(frame_test::exists(png));
}

TEST_F(GbrExport, MissingCompositeFailsWithAMessage)
{
    plat::expect_box("Composite 4 does not exist", plat::IDOK);
    EXPECT_EQ(gbr_export_sr274x(state, 0, 3, home.file("c.gbr").c_str(), 0), 1);
    EXPECT_FALSE(frame_test::exists(home.file("c.gbr")));
}

// A format value with no writer fails quietly and writes no file.
TEST_F(GbrExport, UnknownFormatWritesNothing)
{
    const int saved = state->settings->formats.type[0];
    for (int type : {4, 8, 10}) {
        state->settings->formats.type[0] = type;
        EXPECT_EQ(gbr_export_sr274x(state, lyr_number(layer()), -1, home.file("u.gbr").c_str(), 0), 1) << type;
        EXPECT_FALSE(frame_test::exists(home.file("u.gbr"))) << type;
    }
    state->settings->formats.type[0] = saved;
    EXPECT_EQ(plat::unexpected_report(), "");
}

TEST_F(GbrExport, StepRepeatAndFireSetters)
{
    Settings* s = state->settings;
    s->plot_sr = 0;
    s->formats.type[0] = 0;
    cmd_macro_exec(state, 10307, 1, 0, 0, 0, 0, "");
    EXPECT_EQ(s->plot_sr, 0);  // RS-274-D has no step and repeat
    EXPECT_EQ(s->output.gbr_use_sr, 1);
    s->formats.type[0] = 1;
    cmd_macro_exec(state, 10307, 1, 0, 0, 0, 0, "");
    EXPECT_EQ(s->plot_sr, 1);
    cmd_macro_exec(state, 10307, 0, 0, 0, 0, 0, "");
    EXPECT_EQ(s->plot_sr, 0);
    cmd_macro_exec(state, 10382, 1, 0, 0, 0, 0, "");
    cmd_macro_exec(state, 10489, 7, 0, 0, 0, 0, "");
    EXPECT_EQ(gbr_swap_axes(state), 1);
    EXPECT_EQ(gbr_film_size(state), 1);
    cmd_macro_exec(state, 10489, 0, 0, 0, 0, 0, "");
    EXPECT_EQ(gbr_film_size(state), 0);
}

TEST_F(GbrExport, GapFileHoldsTheSectionsWithCrLf)
{
    std::string path = home.file("a.gap");
    cmd_macro_exec(state, 10054, 0, 0, 0, 0, 0, path.c_str());
    std::string text = frame_test::read_file(path);
    EXPECT_EQ(text.rfind("! GAPFile Version 2.0\r\n", 0), 0u) << text;
    EXPECT_NE(text.find("\r\n' "), std::string::npos);
    EXPECT_NE(text.find("*CAP_LIBRARY"), std::string::npos);
    EXPECT_NE(text.find("*APERTURES2 "), std::string::npos);
    EXPECT_NE(text.find("*END_APERTURES\r\n"), std::string::npos);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << "bare line feed at " << i;
        }
    }
    plat::expect_box("Error opening GAP file", plat::IDOK);
    EXPECT_EQ(mc_save_gapfile(state, "/nonexistent-dir/a.gap"), 0);
}

TEST_F(GbrExport, ExportApertureTableCommandAsksAndRecordsTheGapFile)
{
    ApertureTable* table = state->apertures;
    int unused = apt_table_capacity(table) - 1;  // an undefined entry
    apt_table_mark_used(table, unused);
    std::string gap = home.file("table.gap");

    plat::expect_box("Undefined apertures found\nContinue?", plat::IDNO);
    EXPECT_EQ(cmd_file_export_aperture_table(state), 0);
    EXPECT_TRUE(g_gpx_posts.empty());

    plat::expect_box("Undefined apertures found\nContinue?", plat::IDYES);
    plat::expect_cancel("save");
    EXPECT_EQ(cmd_file_export_aperture_table(state), 0);
    EXPECT_TRUE(g_gpx_posts.empty());

    apt_table_unmark_used(table, unused);
    plat::expect_file("save", {gap});
    EXPECT_EQ(cmd_file_export_aperture_table(state), 1);
    EXPECT_STREQ(path_kind_ext(1013), "gap");
    EXPECT_EQ(g_gpx_posts, (std::vector<std::string>{"10054 0 " + gap}));
    EXPECT_NE(frame_test::read_file(gap).find("*APERTURES2"), std::string::npos);
}

TEST_F(GbrExport, GapFileReadsBackItsApertures)
{
    ApertureTable* table = state->apertures;
    ASSERT_NE(table, nullptr);
    int index = apt_index_of_dcode(10);
    std::string seed = home.file("seed.txt");
    frame_test::write_file(seed, "10  Round d:254000\n*END_APERTURES\n");
    std::FILE* in = std::fopen(seed.c_str(), "rb");
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(gap_read_apertures(state, in, 1), 0);
    std::fclose(in);
    ASSERT_EQ(apt_table_entry_undefined(table, index), 0);
    char before[256] = "";
    apt_text(apt_table_get(table, index), before, 3, 3);
    std::string path = home.file("round.gap");
    ASSERT_EQ(mc_save_gapfile(state, path.c_str()), 1);
    std::string text = frame_test::read_file(path);
    EXPECT_NE(text.find("*APERTURES2 "), std::string::npos);
    EXPECT_NE(text.find("\r\n10  " + std::string(before) + "\r\n"), std::string::npos) << text;
    apt_table_clear(table, index);
    EXPECT_EQ(apt_table_entry_undefined(table, index), 1);
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    char word[64] = "";
    while (std::fscanf(f, "%63s", word) == 1 && std::string(word) != "*APERTURES2") {
    }
    int count = 0;
    ASSERT_EQ(std::fscanf(f, "%d", &count), 1);
    EXPECT_EQ(gap_read_apertures(state, f, count), 0) << text;
    std::fclose(f);
    char after[256] = "";
    apt_text(apt_table_get(table, index), after, 3, 3);
    EXPECT_STREQ(after, before);
    apt_table_clear(table, index);
}

TEST_F(GbrExport, DataFormatPostsOnlyChangesAndGreysOutBarco)
{
    plat::expect_dialog("GBRFMT_DLG", {click(1998)});
    EXPECT_EQ(gbr_format_dialog(state, main, 1), 1);
    EXPECT_TRUE(g_gpx_posts.empty());
    int enabled_barco = -1, enabled_back = -1;
    plat::expect_dialog("GBRFMT_DLG",
                        {check(2673), call([&](plat::HWND d) {
                             enabled_barco = plat::IsWindowEnabled(plat::GetDlgItem(d, 2618)) ? 1 : 0;
                         }),
                         check(2670), call([&](plat::HWND d) {
                             enabled_back = plat::IsWindowEnabled(plat::GetDlgItem(d, 2618)) ? 1 : 0;
                         }),
                         check(2623), click(1998)});
    EXPECT_EQ(gbr_format_dialog(state, main, 1), 1);
    EXPECT_EQ(enabled_barco, 0);
    EXPECT_EQ(enabled_back, 1);
    EXPECT_EQ(g_gpx_posts, (std::vector<std::string>{"10187 0", "10185 0"}));
    EXPECT_EQ(state->settings->formats.type[0], 0);
    EXPECT_EQ(state->settings->formats.zero[0], 1);
    g_gpx_posts.clear();
    plat::expect_dialog("GBRFMT_DLG", {check(2671), click(1999)});
    EXPECT_EQ(gbr_format_dialog(state, main, 1), 0);
    EXPECT_TRUE(g_gpx_posts.empty());
}

TEST_F(GbrExport, ExportDialogShowsByFormatAndCancelChangesNothing)
{
    LayerRec* l = layer();
    square(l, 0, 0, 1000, 1000);
    lyr_put_export_flag(l, 0);
    std::string name_before = lyr_name(l);
    GexpRows* rows = gexp_rows_build(state, 130);
    ASSERT_NE(rows, nullptr);
    state->settings->formats.type[0] = 0;
    int gap_shown = -1, mir_shown = -1, sr_shown = -1;
    plat::expect_dialog("EXPGBR_DLG", {call([&](plat::HWND d) {
                                                      gap_shown = plat::IsWindowVisible(plat::GetDlgItem(d, 2626));
                                                      mir_shown = plat::IsWindowVisible(plat::GetDlgItem(d, 1004));
                                                      sr_shown = plat::IsWindowVisible(plat::GetDlgItem(d, 2959));
                                                  }),
                                                  click(1999)});
    EXPECT_EQ(gbr_export_dialog(state, rows), 0);
    EXPECT_EQ(gap_shown, 1);
    EXPECT_EQ(mir_shown, 0);
    EXPECT_EQ(sr_shown, 0);
    EXPECT_EQ(lyr_export_flag(l), 0);
    EXPECT_EQ(std::string(lyr_name(l)), name_before);
    EXPECT_TRUE(g_gpx_posts.empty());
    gexp_rows_free(rows);
}

TEST_F(GbrExport, ExportDialogRefusesNamesEqualButForCaseThenPostsMirrorAndPolarity)
{
    LayerRec* a = layer(11);
    LayerRec* b = layer(12);
    square(a, 0, 0, 1000, 1000);
    square(b, 0, 0, 1000, 1000);
    GexpRows* rows = gexp_rows_build(state, 130);
    ASSERT_NE(rows, nullptr);
    std::string fa = home.file("same.gbr"), fb = home.file("SAME.gbr");
    for (int i = 0; i < rows->count; ++i) {
        std::string own = home.file("r" + std::to_string(rows->row[i].number) + ".gbr");
        str_copy_n(rows->row[i].file, own.c_str(), kPathSize);
        if (rows->row[i].number == lyr_number(a))
            str_copy_n(rows->row[i].file, fa.c_str(), kPathSize);
        if (rows->row[i].number == lyr_number(b))
            str_copy_n(rows->row[i].file, fb.c_str(), kPathSize);
    }
    plat::expect_dialog("EXPGBR_DLG", {click(1998), click(1999)});
    plat::expect_box("is used for more than one export layer", plat::IDOK);
    EXPECT_EQ(gbr_export_dialog(state, rows), 0);
    EXPECT_TRUE(g_gpx_posts.empty());
    for (int i = 0; i < rows->count; ++i)
        if (rows->row[i].number == lyr_number(b))
            str_copy_n(rows->row[i].file, home.file("other.gbr").c_str(), kPathSize);
    plat::expect_dialog("EXPGBR_DLG", {click(1998)});
    EXPECT_EQ(gbr_export_dialog(state, rows), 1);
    std::string mirror_a = "10488 " + std::to_string(lyr_number(a));
    std::string polarity_a = "10513 " + std::to_string(lyr_number(a));
    int mirrors = 0, polarities = 0;
    for (const auto& p : g_gpx_posts) {
        mirrors += p == mirror_a;
        polarities += p == polarity_a;
    }
    EXPECT_EQ(mirrors, 1);
    EXPECT_EQ(polarities, 1);
    EXPECT_EQ(lyr_export_flag(a), 1);
    EXPECT_EQ(std::string(lyr_file_name(a)), fa);
    lyr_put_export_flag(a, 0);
    lyr_put_export_flag(b, 0);
    gexp_rows_free(rows);
}

}  // namespace

namespace {

// the dialog line showing the layer: scrolled into view, its Exp box clicked
void gpx_export_only(plat::HWND d, int number)
{
    char want[16];
    std::snprintf(want, sizeof want, "%d", number + 1);
    for (int top = 0; top < 64; ++top) {
        plat::SendMessage(d, plat::WM_VSCROLL, plat::WPARAM(plat::SB_THUMBPOSITION | (top << 16)), 0);
        for (int i = 0; i < 16; ++i) {
            char text[16] = "";
            plat::GetDlgItemText(d, 2630 + i, text, int(sizeof text));
            if (std::string(text) == want) {
                plat::SendMessage(d, plat::WM_COMMAND, plat::WPARAM(2800 + i), 0);
                return;
            }
        }
    }
}

TEST_F(GbrExport, CommandPostsOneExportPerLayerThenTheApertureFile)
{
    LayerRec* l = layer();
    square(l, 0, 0, 1000, 1000);
    std::string file = home.file("one.gbr"), gap = home.file("ap.gap");
    lyr_put_file_name(l, file.c_str());
    state->settings->formats.type[0] = 0;
    pref_set_editor(state, "true");
    plat::expect_dialog("EXPGBR_DLG", {click(1003), call([&](plat::HWND d) {
                                           gpx_export_only(d, lyr_number(l));
                                           plat::SetDlgItemText(d, 2626, gap.c_str());
                                           plat::SendMessage(d, plat::WM_COMMAND,
                                                             plat::WPARAM(2626 | (plat::EN_KILLFOCUS << 16)), 0);
                                       }),
                                       click(1998)});
    EXPECT_EQ(gbr_export_run(state, 130), 1);
    std::vector<std::string> exports;
    for (const auto& p : g_gpx_posts)
        if (p.rfind("11072 ", 0) == 0 || p.rfind("10054 ", 0) == 0)
            exports.push_back(p);
    EXPECT_EQ(exports, (std::vector<std::string>{"11072 " + std::to_string(lyr_number(l)) + " " + file,
                                                 "10054 0 " + gap}));
    EXPECT_NE(frame_test::read_file(file).find("G36*"), std::string::npos);
    EXPECT_NE(frame_test::read_file(gap).find("*APERTURES2"), std::string::npos);
    std::string log = frame_test::read_file(home.file("EXPORTGB.ERR"));
    EXPECT_NE(log.find("WARNING: Raster polygons are output to a vector plotter.\n"), std::string::npos) << log;
    lyr_put_export_flag(l, 0);
}

// A layer without a file name is written as Layer_N.gbr beside the open
// design, whatever the working folder; an NC data layer named by its drill
// file alone (as Create Drill names the layer it makes) gets that name with
// "gbr" beside the design too.
TEST_F(GbrExport, DefaultNamesLandBesideTheDesign)
{
    LayerRec* l = layer();
    square(l, 0, 0, 1000, 1000);
    lyr_put_file_name(l, "");
    LayerRec* drills = layer(12);
    lyr_put_type(drills, 21);
    lyr_put_file_name(drills, "drill_13.drl");
    char saved[kPathSize];
    str_copy_n(saved, state->file_names[kEditorCam], kPathSize);
    const std::string design = home.file("board.pcb");
    str_copy_n(state->file_names[kEditorCam], design.c_str(), kPathSize);
    state->settings->formats.type[0] = 0;
    pref_set_editor(state, "true");
    plat::expect_dialog("EXPGBR_DLG", {click(1003), call([&](plat::HWND d) { gpx_export_only(d, lyr_number(l)); }),
                                       click(1998)});
    EXPECT_EQ(gbr_export_run(state, 130), 1);
    str_copy_n(state->file_names[kEditorCam], saved, kPathSize);
    const std::string want = home.file("Layer_" + std::to_string(lyr_number(l) + 1) + ".gbr");
    EXPECT_STREQ(lyr_file_name(l), want.c_str());
    EXPECT_NE(frame_test::read_file(want).find("G36*"), std::string::npos) << want;
    EXPECT_EQ(std::string(lyr_file_name(drills)), home.file("drill_13.gbr"));
    lyr_put_export_flag(l, 0);
    lyr_put_type(drills, 4);
    lyr_put_file_name(drills, "");
}

TEST_F(GbrExport, Rs274xCommandWritesPolygonsWithoutAWarningLog)
{
    LayerRec* l = layer();
    square(l, 0, 0, 1000, 1000, {{200, 200, 400, 400}});
    std::string file = home.file("onex.gbr");
    lyr_put_file_name(l, file.c_str());
    std::remove(home.file("EXPORTGB.ERR").c_str());
    state->settings->formats.type[0] = 1;
    pref_set_editor(state, "true");
    plat::expect_dialog("EXPGBR_DLG", {click(1003), call([&](plat::HWND d) { gpx_export_only(d, lyr_number(l)); }),
                                       click(1998)});
    EXPECT_EQ(gbr_export_run(state, 130), 1);
    std::string text = frame_test::read_file(file);
    EXPECT_NE(text.find("%LPC*%"), std::string::npos) << text;
    EXPECT_FALSE(frame_test::exists(home.file("EXPORTGB.ERR")));
    EXPECT_EQ(g_gbr_writer.polygon_warnings, 0);
    lyr_put_export_flag(l, 0);
}

}  // namespace

namespace {

// A stroke font of one character: 'B', a bar at half height.
const char kGpxFont[] = "Bar font\n8\n"
                        "32  ' '\nF0\nW10\nEOC\n"
                        "66  'B'\nF0\nW10\nX0Y51\nX10Y51\nEOC\n";

TEST_F(GbrExport, StrokedTextDrawsEveryStrokeWithItsDcode)
{
    frame_test::write_file(home.file("bar.efn"), kGpxFont);
    FontRec* font = font_get(state, "bar.efn");
    ASSERT_NE(font, nullptr);
    ASSERT_EQ(font_load(state, font, 0), 1);
    TextStyle* style = style_get(state, font, 14000, 0, 0, 0.0, 0.0, 1.0, kJustLeft | kJustBase, 0);
    ASSERT_NE(style, nullptr);
    LayerRec* l = layer();
    DrawAttr attr{l, -1, 0, 0};
    added_.push_back(itm_add_text(state, dsn_item_list(state), "B", kGpxInch, kGpxInch, kGpxInch, kGpxInch, style,
                                  &attr, nullptr, 1));
    added_.push_back(itm_add_text(state, dsn_item_list(state), "  ", 0, 0, 0, 0, style, &attr, nullptr, 1));
    state->settings->formats.type[0] = 0;
    std::string text = export_layer(l, "text.gbr");
    // one move and one draw after a G01 without end of block; the blank
    // text writes nothing
    std::size_t g01 = text.find("G01X");
    ASSERT_NE(g01, std::string::npos) << text;
    std::size_t move = text.find("D02*", g01), draw = text.find("D01*", g01);
    EXPECT_LT(move, draw) << text;
    EXPECT_EQ(text.find("D01*", draw + 1), std::string::npos) << text;
    EXPECT_EQ(text.find("G01", g01 + 1), std::string::npos) << text;
    for (Item* item : added_)
        itm_delete(state, dsn_item_list(state), item, 1);
    added_.clear();
    style_release(state, style);
}

}  // namespace

namespace {

TEST_F(GbrExport, LongOutlinesWarnUntilTheBoxIsCleared)
{
    ini_write("Show Messages", "Export_Polygon_Vertex_Warning", "Yes");
    LayerRec* l = layer();
    DrawAttr attr{l, -1, 0, 0};
    ListHead* v = vtx_list_new();
    const int n = 16001;
    // one mil apart: points the output grid keeps apart
    const std::int32_t mil = kGpxInch / 1000;
    for (int i = 0; i < n; ++i)
        vtx_append(v, i * mil, (i % 2) * mil + mil, 0);
    vtx_append(v, (n - 1) * mil, 0, 0);
    vtx_append(v, 0, 0, 0);
    vtx_append(v, 0, mil, 0);
    added_.push_back(itm_add_poly(state, dsn_item_list(state), v, &attr, 1, 0, nullptr, 1));
    // the box keeps its check: asked again at the next export
    plat::expect_dialog("Export Error", {click(1002)});
    export_layer(l, "long1.gbr");
    plat::expect_dialog("Export Error", {check(1001, false), click(1002)});
    export_layer(l, "long2.gbr");
    char value[16] = "";
    ini_read("Show Messages", "Export_Polygon_Vertex_Warning", "Yes", value, int(sizeof value));
    EXPECT_STREQ(value, "No");
    export_layer(l, "long3.gbr");  // no box any more
    EXPECT_NE(frame_test::read_file(home.file("long3.gbr")).find("G37*"), std::string::npos);
    ini_write("Show Messages", "Export_Polygon_Vertex_Warning", "Yes");
}

}  // namespace

namespace {

// The export's macro commands played from a macro file: one layer in
// RS-274-X, the same layer in RS-274-D with its aperture file, and a layer
// that does not exist, which is reported.
TEST_F(GbrExport, MacroExportsALayerInBothFormatsWithTheApertureFile)
{
    LayerRec* l = layer();
    square(l, 0, 0, 1000, 1000);
    std::string x = home.file("m_x.gbr"), d = home.file("m_d.gbr"), gap = home.file("m_d.gap");
    std::string n = std::to_string(lyr_number(l));
    std::string macro = home.file("export.mac");
    frame_test::write_file(macro, "setup_fmtype@ 0, 1\n"
                                  "exportPCBgbrfile@ " + n + ", -1, 0, 0, 0, \"" + x + "\"\n"
                                  "setup_fmtype@ 0, 0\n"
                                  "exportPCBgbrfile@ " + n + ", -1, 0, 0, 0, \"" + d + "\"\n"
                                  "save_gapfile@ 0, 0, 0, 0, 0, \"" + gap + "\"\n");
    mac_run_file(state, macro.c_str(), 0, 0, 0, 0);
    std::string tx = frame_test::read_file(x), td = frame_test::read_file(d);
    EXPECT_NE(tx.find("%FSLAX23Y23*%"), std::string::npos) << tx;
    EXPECT_NE(tx.find("G36*"), std::string::npos);
    EXPECT_EQ(td.find('%'), std::string::npos) << td;
    EXPECT_NE(td.find("G36*"), std::string::npos);
    EXPECT_EQ(td.substr(td.size() - 6), "M02*\r\n");
    EXPECT_NE(frame_test::read_file(gap).find("*APERTURES2"), std::string::npos);
    // a layer that does not exist stops the macro's export with a message
    std::string bad = home.file("bad.mac");
    frame_test::write_file(bad, "exportPCBgbrfile@ 250, -1, 0, 0, 0, \"" + home.file("none.gbr") + "\"\n");
    plat::expect_box("Layer 251 does not exist", plat::IDOK);
    mac_run_file(state, bad.c_str(), 0, 0, 0, 0);
    EXPECT_FALSE(frame_test::exists(home.file("none.gbr")));
}

}  // namespace

namespace {

// the Exp box of the line showing the layer; -1 when no line shows it
int gpx_exp_state(plat::HWND d, int number)
{
    char want[16];
    std::snprintf(want, sizeof want, "%d", number + 1);
    for (int top = 0; top < 64; ++top) {
        plat::SendMessage(d, plat::WM_VSCROLL, plat::WPARAM(plat::SB_THUMBPOSITION | (top << 16)), 0);
        for (int i = 0; i < 16; ++i) {
            char text[16] = "";
            plat::GetDlgItemText(d, 2630 + i, text, int(sizeof text));
            if (std::string(text) == want)
                return plat::IsDlgButtonChecked(d, 2800 + i) ? 1 : 0;
        }
    }
    return -1;
}

TEST_F(GbrExport, ExportDialogSelectsLayersWithDataAndSetAllTogglesThem)
{
    LayerRec* full = layer(11);
    LayerRec* empty = layer(13);
    square(full, 0, 0, 1000, 1000);
    GexpRows* rows = gexp_rows_build(state, 130);
    ASSERT_NE(rows, nullptr);
    int full_at_open = -1, empty_at_open = -1, full_after_clear = -1, full_after_set = -1;
    int mir_shown = -1, gap_shown = -1;
    std::string caption;
    plat::expect_dialog("EXPGBR_DLG", {call([&](plat::HWND d) {
                                           full_at_open = gpx_exp_state(d, lyr_number(full));
                                           empty_at_open = gpx_exp_state(d, lyr_number(empty));
                                           mir_shown = plat::IsWindowVisible(plat::GetDlgItem(d, 1004));
                                           gap_shown = plat::IsWindowVisible(plat::GetDlgItem(d, 2626));
                                           caption = frame_ui::item_text(d, 1003);
                                       }),
                                       click(1003), call([&](plat::HWND d) {
                                           full_after_clear = gpx_exp_state(d, lyr_number(full));
                                       }),
                                       click(1003), call([&](plat::HWND d) {
                                           full_after_set = gpx_exp_state(d, lyr_number(full));
                                       }),
                                       click(1999)});
    EXPECT_EQ(gbr_export_dialog(state, rows), 0);
    EXPECT_EQ(full_at_open, 1);
    EXPECT_EQ(empty_at_open, 0);
    EXPECT_EQ(full_after_clear, 0);
    EXPECT_EQ(full_after_set, 1);
    EXPECT_EQ(caption, "Clr All");
    EXPECT_EQ(mir_shown, 1);  // RS-274-X: mirror column, no aperture file
    EXPECT_EQ(gap_shown, 0);
    gexp_rows_free(rows);
}

}  // namespace

namespace {

// Composites: a dark 2 inch square on one layer, a clear 1 inch square in
// its middle on another, exported as one RS-274-X image.
class GbrComposite : public GbrExport {
protected:
    void SetUp() override
    {
        GbrExport::SetUp();
        comp_list_free_all(comp_list(state));
    }
    void TearDown() override
    {
        comp_list_free_all(comp_list(state));
        if (seeded_)
            apt_table_clear(state->apertures, apt_index_of_dcode(10));
        GbrExport::TearDown();
    }
    // composite 0: the dark square's layer dark, the clear one's clear
    void build(int background)
    {
        // a round D10 stroked inside the dark square: a file of regions
        // only has no aperture list, which gerbv takes for RS-274-D
        std::string seed = home.file("gcmp_seed10.txt");
        frame_test::write_file(seed, "10  Round d:127000\n*END_APERTURES\n");
        std::FILE* in = std::fopen(seed.c_str(), "rb");
        ASSERT_NE(in, nullptr);
        EXPECT_EQ(gap_read_apertures(state, in, 1), 0);
        std::fclose(in);
        seeded_ = true;
        dark_ = layer(11);
        clear_ = layer(12);
        ASSERT_NE(dark_, nullptr);
        ASSERT_NE(clear_, nullptr);
        square(dark_, 0, 0, 2000, 2000);
        square(clear_, 500, 500, 1500, 1500);
        DrawAttr attr{dark_, apt_index_of_dcode(10), 0, 0};
        added_.push_back(itm_add_line(state, dsn_item_list(state),
                                      box_vertices(kGpxInch / 5, kGpxInch / 5, kGpxInch / 4, kGpxInch / 4), &attr,
                                      nullptr, 1));
        ASSERT_EQ(comp_edit(state, 0, 0, lyr_number(dark_), 1, "Knockout"), 1);
        // the entry between names no layer and is skipped
        ASSERT_EQ(comp_edit(state, 0, 2, lyr_number(clear_), -1, nullptr), 1);
        comp_set_background(comp_find(comp_list(state), 0), background);
    }
    static std::string picture(const std::string& gbr) { return gerbv_test::picture(gbr); }
    static int gcmp_lit(const std::string& png, double x, double y) { return gerbv_test::lit(png, x, y); }
    LayerRec* dark_ = nullptr;
    LayerRec* clear_ = nullptr;
    bool seeded_ = false;
};

TEST_F(GbrComposite, ClearEntryIsKnockedOutOfTheDarkOne)
{
    if (std::string(KORVEL_GERBV).empty() || std::string(KORVEL_MAGICK).empty())
        GTEST_SKIP() << "gerbv or ImageMagick missing";
    build(-1);
    std::string out = home.file("knock.gbr");
    ASSERT_EQ(gbr_export_sr274x(state, lyr_number(dark_), 0, out.c_str(), 0), 0);
    std::string text = frame_test::read_file(out);
    EXPECT_NE(text.find("%IPPOS*%"), std::string::npos) << text;
    // one body per entry, each under its layer's name, clear after dark
    std::size_t second = text.find(std::string("%LN") + lyr_name(clear_));
    ASSERT_NE(second, std::string::npos) << text;
    EXPECT_LT(text.find(std::string("%LN") + lyr_name(dark_)), second);
    EXPECT_NE(text.find("%LPC*%", second), std::string::npos) << text;
    EXPECT_EQ(text.find("M02*"), text.rfind("M02*"));
    std::string png = picture(out);
    struct {
        double x, y;
        int lit;
    } const kGcmpPoints[] = {{0.25, 0.25, 1}, {1.75, 1.75, 1}, {0.45, 1.0, 1}, {1.0, 1.0, 0},
                             {0.55, 0.55, 0}, {1.45, 1.45, 0}, {2.2, 2.2, 0}, {2.2, 0.3, 0}};
    for (const auto& p : kGcmpPoints)
        EXPECT_EQ(gcmp_lit(png, p.x, p.y), p.lit) << p.x << "," << p.y;
}

TEST_F(GbrComposite, DarkBackgroundIsANegativeImageAndMirrorKeepsItInPlace)
{
    if (std::string(KORVEL_GERBV).empty() || std::string(KORVEL_MAGICK).empty())
        GTEST_SKIP() << "gerbv or ImageMagick missing";
    build(1);
    ASSERT_EQ(comp_set_mirror_in_list(comp_list(state), 0, 1), 1);
    std::string out = home.file("neg.gbr");
    ASSERT_EQ(gbr_export_sr274x(state, lyr_number(dark_), 0, out.c_str(), 0), 0);
    std::string text = frame_test::read_file(out);
    // mirrored about the Y axis and moved back by the union of the extents
    EXPECT_NE(text.find("%MIA1B0*%\r\n%OFA2.000B0*%\r\n%IPNEG*%\r\n"), std::string::npos) << text;
    // the film: a dark field, the dark square dark in it, the knocked-out
    // square clear (gerbv applies %IPNEG after the layer polarities)
    std::string png = picture(out);
    EXPECT_EQ(gcmp_lit(png, 0.25, 0.25), 1);
    EXPECT_EQ(gcmp_lit(png, 1.0, 1.0), 0);
    EXPECT_EQ(gcmp_lit(png, 2.2, 2.2), 1);
}

TEST_F(GbrComposite, MissingLayerStopsTheExportWithAMessage)
{
    build(-1);
    ASSERT_EQ(comp_edit(state, 0, 3, 250, 1, nullptr), 1);
    Composite* comp = comp_find(comp_list(state), 0);
    CompositeLayer* slot3 = comp_layer_get_or_create(comp, 3);
    ASSERT_EQ(comp_layer_number(slot3), 250);
    // the composite names a layer the current list lacks (another editor's
    // list): the export stops rather than write the film without it
    ListHead* saved = state->current_list;
    ListHead* other = lyr_list_copy(saved);
    ASSERT_NE(other, nullptr);
    lyr_delete(state, other, lyr_find_existing(other, 250));
    EXPECT_EQ(comp_layer_number(slot3), 250);
    std::string out = home.file("missing.gbr");
    plat::expect_box("Layer 251 does not exist", plat::IDOK);
    state->current_list = other;
    EXPECT_EQ(gbr_export_sr274x(state, lyr_number(dark_), 0, out.c_str(), 0), 1);
    state->current_list = saved;
    lyr_list_clear(state, other);
    lyr_list_free_head(other);
    EXPECT_FALSE(frame_test::exists(out));
    // a layer deleted from the design empties its slot: the rest exports
    for (ListHead* list : {state->lists[0], state->current_list})
        if (LayerRec* gone = lyr_find_existing(list, 250))
            lyr_delete(state, list, gone);
    ASSERT_EQ(lyr_find_existing(state->current_list, 250), nullptr);
    EXPECT_EQ(comp_layer_number(slot3), -1);
    EXPECT_EQ(gbr_export_sr274x(state, lyr_number(dark_), 0, out.c_str(), 0), 0);
    EXPECT_TRUE(frame_test::exists(out));
    std::remove(out.c_str());
    // a composite whose entries name no layer has nothing to export
    ASSERT_EQ(comp_edit(state, 1, 1, -1, 1, nullptr), 1);
    plat::expect_box("The composite has no layer; composite 2", plat::IDOK);
    EXPECT_EQ(gbr_export_sr274x(state, 0, 1, out.c_str(), 0), 1);
    EXPECT_FALSE(frame_test::exists(out));
}

}  // namespace

namespace {

// The export through the macro player marks the composite and gives it the
// file name; RS-274-D writes one file per entry, chained by name, and a log
// of the files it made; the composite's negative flag inverts the image and
// every entry.
TEST_F(GbrComposite, MacroExportMarksTheCompositeAndRs274dChainsItsFiles)
{
    build(-1);
    Composite* c = comp_find(comp_list(state), 0);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(comp_export_flag(c), 0);
    state->settings->formats.type[0] = 0;
    // the warning log opens in the editor, which here does nothing
    pref_set_editor(state, "true");
    std::string out = home.file("chain.gbr");
    cmd_macro_exec(state, 11072, lyr_number(dark_), 0, 0, 0, 0, out.c_str());
    EXPECT_EQ(comp_export_flag(c), 1);
    EXPECT_EQ(std::string(comp_file_name(c)), out);
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".c%02d", lyr_number(clear_) + 1);
    std::string second = home.file(std::string("chain") + suffix);
    std::string first_text = frame_test::read_file(out), second_text = frame_test::read_file(second);
    EXPECT_NE(first_text.find("G36*"), std::string::npos) << first_text;
    EXPECT_NE(second_text.find("G36*"), std::string::npos) << second_text;
    EXPECT_EQ(first_text.find('%'), std::string::npos);
    EXPECT_EQ(std::string(lyr_file_name(clear_)), second);
    std::string log = frame_test::read_file(home.file("chain.err"));
    EXPECT_NE(log.find("EXPORTING composite file: " + out + "\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Created composite file: " + second + "\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("Created composite file: " + out), std::string::npos) << log;
    // the filled squares in a vector format are reported in the log
    EXPECT_NE(log.find("WARNING: Raster polygons are output to a vector plotter.\n"), std::string::npos) << log;
    // the rows of the next Export Gerber dialog start from the file name
    GexpRows* rows = gexp_rows_build(state, 136);
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->count, 1);
    EXPECT_EQ(std::string(rows->row[0].file), out);
    gexp_rows_free(rows);
}

// An export name whose log name would not fit a path writes no log: a cut
// name would be another file beside it. (A file of that name is written
// through a temporary one whose name must fit, so a device stands in.)
TEST_F(GbrComposite, ALogNameThatDoesNotFitAPathMakesNoLog)
{
    build(-1);
    state->settings->formats.type[0] = 0;
    pref_set_editor(state, "true");
    const std::string dir = home.file("");
    ASSERT_LT(dir.size(), 200u);
    // 260 characters with a short extension: the log's name would be 262
    const std::string base = dir + std::string(258 - dir.size(), 'n');
    const std::string out = base + ".g";
    // a device is written in place, whatever the length of its name
    ASSERT_EQ(::symlink("/dev/null", out.c_str()), 0);
    // the second entry's chained name does not fit either
    plat::expect_box("ERROR", plat::IDOK);
    gbr_export_sr274x(state, lyr_number(dark_), 0, out.c_str(), 0);
    std::FILE* cut = std::fopen((base + ".e").c_str(), "rb");
    EXPECT_EQ(cut, nullptr);
    if (cut)
        std::fclose(cut);
}

TEST_F(GbrComposite, NegativeFlagInvertsTheBackgroundAndEveryEntry)
{
    build(-1);
    Composite* c = comp_find(comp_list(state), 0);
    ASSERT_NE(c, nullptr);
    std::string plain = home.file("plain.gbr");
    ASSERT_EQ(gbr_export_sr274x(state, lyr_number(dark_), 0, plain.c_str(), 0), 0);
    std::string text = frame_test::read_file(plain);
    EXPECT_NE(text.find("%IPPOS*%"), std::string::npos) << text;
    std::size_t dark_at = text.find(std::string("%LN") + lyr_name(dark_));
    std::size_t clear_at = text.find(std::string("%LN") + lyr_name(clear_));
    ASSERT_NE(clear_at, std::string::npos);
    EXPECT_EQ(text.find("%LPC*%", dark_at), text.find("%LPC*%", clear_at));
    comp_set_negative(c, 1);
    EXPECT_EQ(comp_effective_background(c), 1);
    EXPECT_EQ(comp_effective_layer_polarity(c, comp_layer_first(c)), -1);
    std::string neg = home.file("negflag.gbr");
    ASSERT_EQ(gbr_export_sr274x(state, lyr_number(dark_), 0, neg.c_str(), 0), 0);
    text = frame_test::read_file(neg);
    EXPECT_NE(text.find("%IPNEG*%"), std::string::npos) << text;
    dark_at = text.find(std::string("%LN") + lyr_name(dark_));
    clear_at = text.find(std::string("%LN") + lyr_name(clear_));
    ASSERT_NE(clear_at, std::string::npos);
    // on the film the dark entry turns clear and the clear one dark; in the
    // negative image each is written with the opposite block
    std::size_t g36 = text.find("G36*", dark_at);
    EXPECT_LT(text.rfind("%LPD*%", g36), g36);
    EXPECT_GT(text.rfind("%LPD*%", g36), dark_at) << text;
    g36 = text.find("G36*", clear_at);
    EXPECT_GT(text.rfind("%LPC*%", g36), clear_at) << text;
    if (std::string(KORVEL_GERBV).empty() || std::string(KORVEL_MAGICK).empty())
        return;
    // the plain composite's picture turned over: what was dark is clear
    std::string before = picture(plain), after = picture(neg);
    for (double at : {0.25, 1.0, 2.2})
        EXPECT_EQ(gcmp_lit(after, at, at), 1 - gcmp_lit(before, at, at)) << at;
}

// With the trapezoid preference (on unless set to "No"), every layer of a
// composite after the first writes its polygons with voids as void-free
// trapezoids: dark regions only, which gerbv draws as the polygon.
TEST_F(GbrComposite, LaterLayersWriteVoidsAsTrapezoids)
{
    build(-1);
    // the clear entry becomes dark, and its square gets a void
    ASSERT_EQ(comp_edit(state, 0, 2, lyr_number(clear_), 1, nullptr), 1);
    Item* holed = square(clear_, 2000, 2000, 2400, 2400, {{2100, 2100, 2300, 2300}});
    ASSERT_NE(holed, nullptr);
    square(dark_, 0, 2100, 400, 2400, {{100, 2200, 300, 2300}});
    std::string out = home.file("trap.gbr");
    ASSERT_EQ(gbr_export_sr274x(state, lyr_number(dark_), 0, out.c_str(), 0), 0);
    std::string text = frame_test::read_file(out);
    std::size_t clear_at = text.find(std::string("%LN") + lyr_name(clear_));
    ASSERT_NE(clear_at, std::string::npos);
    // the first layer cuts its void clear; the second has no clear data
    EXPECT_NE(text.find("%LPC*%"), std::string::npos);
    EXPECT_LT(text.find("%LPC*%"), clear_at);
    EXPECT_EQ(text.find("%LPC*%", clear_at), std::string::npos) << text;
    // the holed square: four trapezoids (below, left, right, above the void)
    int regions = 0;
    for (std::size_t at = text.find("G36*", clear_at); at != std::string::npos; at = text.find("G36*", at + 4))
        ++regions;
    EXPECT_EQ(regions, 5) << text;  // and the plain square of that layer
    if (std::string(KORVEL_GERBV).empty() || std::string(KORVEL_MAGICK).empty())
        return;
    std::string png = picture(out);
    struct {
        double x, y;
        int lit;
    } const kGcmpTrapPoints[] = {{2.05, 2.05, 1}, {2.05, 2.2, 1}, {2.35, 2.2, 1}, {2.2, 2.35, 1},
                                 {2.2, 2.2, 0},   {0.2, 2.25, 0}, {0.05, 2.25, 1}};
    for (const auto& p : kGcmpTrapPoints)
        EXPECT_EQ(gcmp_lit(png, p.x, p.y), p.lit) << p.x << "," << p.y;
}

}  // namespace

namespace {

// The composites page: OK gives the chosen composite its export mark and
// file name, records its mirror and negative states, and the command
// exports it under that name.
TEST_F(GbrComposite, DialogOkMarksTheCompositeAndTheCommandExportsIt)
{
    build(-1);
    Composite* c = comp_find(comp_list(state), 0);
    ASSERT_NE(c, nullptr);
    std::string file = home.file("dlgcomp.gbr");
    comp_set_file_name(c, file.c_str());
    pref_set_editor(state, "true");
    // the dialog opens with every eligible row chosen
    plat::expect_dialog("EXPGBR_DLG", {click(1998)});
    EXPECT_EQ(gbr_export_run(state, 136), 1);
    EXPECT_EQ(comp_export_flag(c), 1);
    EXPECT_EQ(std::string(comp_file_name(c)), file);
    std::vector<std::string> posts;
    for (const auto& p : g_gpx_posts)
        if (p.rfind("10901 ", 0) == 0 || p.rfind("10905 ", 0) == 0 || p.rfind("11072 ", 0) == 0)
            posts.push_back(p);
    EXPECT_EQ(posts, (std::vector<std::string>{"10901 0", "10905 0", "11072 " + std::to_string(lyr_number(dark_)) +
                                                                         " " + file}));
    EXPECT_NE(frame_test::read_file(file).find("%LN"), std::string::npos);
}

}  // namespace
