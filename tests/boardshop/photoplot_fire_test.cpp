// Fire 9XXX output: the parameter block of a plain layer and of a composite
// chain, swapped axes with the film size, the aperture list's primitives
// (oblongs, custom apertures that start clear, long polygons) and the
// polygon D-codes of the body.
#include <cstdio>
#include <string>
#include <vector>

#include "aperture_shape_util.h"
#include "edit/edit.h"
#include "frame_ui_fixture.h"
#include "gerbv_util.h"
#include "gbr_format_util.h"
#include "model/model.h"
#include "photoplot/photoplot.h"
#include "poly/panel_records.h"
#include "poly/poly.h"

#include <sys/stat.h>

namespace {

constexpr std::int32_t kFireMil = 12700;

class Fire : public frame_ui::Fixture {
protected:
    void SetUp() override
    {
        frame_ui::Fixture::SetUp();
        apt_test::engine();
        gbr_test::rs274x_format(state->settings, 1, 0);
        state->settings->formats.type[0] = 2;
        app_editor_docs_create(state);
        state->design = app_design();
        undo_set_recording(0);
    }
    void TearDown() override
    {
        comp_list_free_all(comp_list(state));
        for (Item* it : items_)
            itm_delete(state, dsn_item_list(state), it, 1);
        for (int i : apertures_)
            apt_table_clear(state->apertures, i);
        state->settings->output.fire_swap_axes = 0;
        state->settings->output.fire_film_size = 0;
        frame_ui::Fixture::TearDown();
    }
    LayerRec* layer(int index) { return lyr_get_by_type_index(state->current_list, 4, index); }
    int aperture(Aperture* a)
    {
        const int index = apt_table_add(state->apertures, a);
        apt_delete(a);
        apertures_.push_back(index);
        return index;
    }
    // a filled 100 mil square polygon on the layer
    void square(LayerRec* l, int x)
    {
        DrawAttr attr{l, -1, 0, 0};
        ListHead* v = vtx_list_new();
        for (auto [px, py] : {std::pair{x, 0}, {x + 100, 0}, {x + 100, 100}, {x, 100}, {x, 0}})
            vtx_append(v, px * kFireMil, py * kFireMil, 0);
        items_.push_back(itm_add_poly(state, dsn_item_list(state), v, &attr, 1, 0, nullptr, 1));
    }
    std::string export_to(int layer_number, int composite, const std::string& name)
    {
        std::string out = home.file(name);
        EXPECT_EQ(gbr_export_sr274x(state, layer_number, composite, out.c_str(), 0), 0);
        return frame_test::read_file(out);
    }
    // the parameter bodies between "G04%" and the terminator "%*"
    static std::vector<std::string> params(const std::string& text)
    {
        std::vector<std::string> out;
        for (size_t at = text.find("G04%"); at != std::string::npos; at = text.find("G04%", at + 1)) {
            size_t end = text.find("%*\r\n", at + 4);
            out.push_back(text.substr(at + 4, end - at - 4));
        }
        return out;
    }
    static bool has(const std::vector<std::string>& v, const std::string& s)
    {
        for (const std::string& x : v)
            if (x == s)
                return true;
        return false;
    }
    std::vector<Item*> items_;
    std::vector<int> apertures_;
};

TEST_F(Fire, PlainLayerParameterBlock)
{
    LayerRec* l = layer(11);
    square(l, 0);
    std::string text = export_to(lyr_number(l), -1, "plain.fir");
    std::vector<std::string> p = params(text);
    ASSERT_GE(p.size(), 20u) << text;
    const std::vector<std::string> head = {"FILE=\"plain.fir\";", "PAR.", "MODE=A;", "UNIT=I;", "ZERO=L;",
                                           "FORM=2.3;", "IMTP=POSITIVE;", "ADRS=Q;", "MIRR=N;", "CROS=X;",
                                           "EMUL=UP;", "XSCL=1.000000;", "YSCL=1.000000;"};
    EXPECT_EQ(std::vector<std::string>(p.begin(), p.begin() + long(head.size())), head);
    EXPECT_TRUE(has(p, "MRGE=PAINT;"));
    EXPECT_TRUE(has(p, "NEXT=\"-\";"));
    EXPECT_TRUE(has(p, "NFLG=P;"));
    EXPECT_TRUE(has(p, "EOP."));
    EXPECT_TRUE(has(p, "APR,100000."));
    EXPECT_TRUE(has(p, "EOA."));
    // the polygon is drawn with the first exterior D-code, then the body ends
    size_t poex = text.find("G04%POEX=");
    ASSERT_NE(poex, std::string::npos);
    int d1 = 0, d2 = 0;
    ASSERT_EQ(std::sscanf(text.c_str() + poex, "G04%%POEX=%d,%d;", &d1, &d2), 2);
    EXPECT_EQ(d2, d1 + 1);
    EXPECT_NE(text.find("G54D" + std::to_string(d1) + "*"), std::string::npos) << text;
    EXPECT_EQ(text.substr(text.size() - 6), "M02*\r\n");
}

// A stroke that carries a width of its own is still written with its
// aperture's D-code, so the aperture list defines that D-code too.
TEST_F(Fire, ApertureListDefinesTheDcodeOfAStrokeWithItsOwnWidth)
{
    LayerRec* l = layer(11);
    const int index = aperture(apt_test::round(32 * kFireMil));
    DrawAttr stroke{l, index, 0x80, 32 * kFireMil};
    ListHead* v = vtx_list_new();
    vtx_append(v, 0, 0, 0);
    vtx_append(v, 1000 * kFireMil, 0, 0);
    items_.push_back(itm_add_line(state, dsn_item_list(state), v, &stroke, nullptr, 1));
    const std::string text = export_to(lyr_number(l), -1, "width.fir");
    const std::string d = std::to_string(apt_dcode_of_index(index));
    ASSERT_NE(text.find("G54D" + d + "*"), std::string::npos) << text;
    EXPECT_NE(text.find("G04%A" + d + ":CIR,3200,X0,Y0.%*"), std::string::npos) << text;
}

TEST_F(Fire, CompositeChainNamesTheNextFile)
{
    LayerRec* a = layer(11);
    LayerRec* b = layer(12);
    LayerRec* c = layer(13);
    for (LayerRec* l : {a, b, c})
        square(l, 0);
    ASSERT_EQ(comp_edit(state, 0, 0, lyr_number(a), 1, "Chain"), 1);
    ASSERT_EQ(comp_edit(state, 0, 1, lyr_number(b), -1, nullptr), 1);
    ASSERT_EQ(comp_edit(state, 0, 2, lyr_number(c), 1, nullptr), 1);
    state->settings->export_equal = 1;
    // played from a macro: the export log opens no editor
    state->command->macro_running = 1;
    std::vector<std::string> first = params(export_to(lyr_number(a), 0, "chain.fir"));
    char second_name[32], third_name[32];
    std::snprintf(second_name, sizeof second_name, "chain.c%02d", lyr_number(b) + 1);
    std::snprintf(third_name, sizeof third_name, "chain.c%02d", lyr_number(c) + 1);
    EXPECT_TRUE(has(first, "NEXT==\"" + std::string(second_name) + "\";"));
    EXPECT_TRUE(has(first, "NFLG=M;"));
    std::vector<std::string> second = params(frame_test::read_file(home.file(second_name)));
    EXPECT_TRUE(has(second, "NEXT==\"" + std::string(third_name) + "\";"));
    // a chain file names itself
    EXPECT_TRUE(has(second, "FILE=\"" + std::string(second_name) + "\";"));
    // the clear layer scratches
    EXPECT_TRUE(has(second, "MRGE=SCRATCH;"));
    std::vector<std::string> third = params(frame_test::read_file(home.file(third_name)));
    EXPECT_TRUE(has(third, "NEXT=\"-\";"));
    EXPECT_TRUE(has(third, "NFLG=P;"));
    state->command->macro_running = 0;
    // the log lists the chain files
    std::string log = frame_test::read_file(home.file("chain.err"));
    EXPECT_NE(log.find("Created composite file: " + home.file(second_name)), std::string::npos) << log;
}

TEST_F(Fire, SwappedAxesAndFilmSize)
{
    LayerRec* l = layer(11);
    square(l, 0);
    Settings* s = state->settings;
    s->output.fire_swap_axes = 1;
    s->output.fire_film_size = 1;
    // 24 inches wide, 20 high: {min x, max y, max x, min y}
    s->film_box[0] = 0;
    s->film_box[1] = 20 * 1000 * kFireMil;
    s->film_box[2] = 24 * 1000 * kFireMil;
    s->film_box[3] = 0;
    std::vector<std::string> p = params(export_to(lyr_number(l), -1, "swap.fir"));
    EXPECT_TRUE(has(p, "FSZE=20,24;"));
    EXPECT_TRUE(has(p, "CROS=Y;"));
    EXPECT_TRUE(has(p, "MIRR=Y;"));
    EXPECT_TRUE(has(p, "XOFS=0.000000;"));
    // lowest plus highest y of the square: 0.1 inch
    EXPECT_TRUE(has(p, "YOFS=0.100000;"));
    EXPECT_FALSE(has(p, "MIRR=N;"));
}

// A panel under step and repeat: the layer's design goes into a subfigure
// file, registered once per quarter turn met (other angles skipped); the
// main file lists them and flashes the first one at the images of its turn.
TEST_F(Fire, PanelStepImagesBecomeSubfigures)
{
    LayerRec* l = layer(11);
    square(l, 0);
    state->design->anchor_set = 1;
    state->design->anchor_x = state->design->anchor_y = 0;
    for (auto [x, angle] : {std::pair{1000, 0.0}, {2000, 90.0}, {3000, 0.0}, {4000, 45.0}, {5000, -270.0}})
        ASSERT_NE(pnl_image_add_at(state, x * kFireMil, 500 * kFireMil, angle), nullptr);
    state->settings->plot_sr = 1;
    // played from a macro: the export log opens no editor
    state->command->macro_running = 1;
    std::string out = home.file("panel.fir");
    const int r = gbr_export_sr274x(state, lyr_number(l), -1, out.c_str(), 1);
    state->command->macro_running = 0;
    pnl_model_reset(state->panel);
    state->design->anchor_set = 0;
    state->settings->plot_sr = 0;
    ASSERT_EQ(r, 0);
    // the run's subfigures are gone after it
    EXPECT_EQ(subfig_list()->first, nullptr);
    const std::string main = frame_test::read_file(out);
    std::vector<std::string> p = params(main);
    std::vector<std::string> subs;
    for (const std::string& line : p) {
        int d = 0;
        if (std::sscanf(line.c_str(), "SUBF==%d,", &d) == 1)
            subs.push_back(std::to_string(d));
    }
    ASSERT_EQ(subs.size(), 2u) << main;
    const std::string d0 = subs[0], d90 = subs[1];
    EXPECT_NE(d0, d90);
    EXPECT_TRUE(has(p, "SUBF==" + d0 + ",0,\"panel.s01\";")) << main;
    EXPECT_TRUE(has(p, "SUBF==" + d90 + ",1,\"panel.s01\";")) << main;
    // the list closes the parameter block
    size_t eop = 0;
    while (eop < p.size() && p[eop] != "EOP.")
        ++eop;
    ASSERT_GE(eop, 2u);
    EXPECT_EQ(p[eop - 1], "SUBF==" + d90 + ",1,\"panel.s01\";");
    // the 0-degree subfigure at its two images, nothing at the others
    const size_t flash = main.find("G54D" + d0 + "*\r\nG01X1000Y500D03*\r\nX3000D03*\r\n");
    EXPECT_NE(flash, std::string::npos) << main;
    EXPECT_EQ(main.find("X2000Y500"), std::string::npos) << main;
    EXPECT_EQ(main.find("G54D" + d90), std::string::npos) << main;
    // the design's square is in the subfigure file, not in the main file
    const std::string sub = frame_test::read_file(home.file("panel.s01"));
    std::vector<std::string> sp = params(sub);
    EXPECT_TRUE(has(sp, "FILE=\"panel.s01\";"));
    EXPECT_TRUE(has(sp, "NEXT=\"-\";"));
    for (const std::string& line : sp)
        EXPECT_NE(line.rfind("SUBF", 0), 0u) << line;
    EXPECT_NE(sub.find("X0Y0D02"), std::string::npos) << sub;
    EXPECT_NE(sub.find("M02*"), std::string::npos);
    EXPECT_EQ(main.find("X0Y0D02"), std::string::npos) << main;
    // the export log names the subfigure file
    EXPECT_NE(frame_test::read_file(home.file("panel.err")).find("Created subfigure file: " + home.file("panel.s01")),
              std::string::npos);
    subfig_free_all();
}

TEST_F(Fire, UnopenableSubfigureFileStopsThePanelExport)
{
    LayerRec* l = layer(11);
    square(l, 0);
    ASSERT_NE(pnl_image_add_at(state, 1000 * kFireMil, 500 * kFireMil, 0.0), nullptr);
    state->settings->plot_sr = 1;
    // a folder where the subfigure file should go
    ASSERT_EQ(::mkdir(home.file("blocked.s01").c_str(), 0700), 0);
    plat::expect_box("Cannot open file for write: " + home.file("blocked.s01"), plat::IDOK);
    std::string out = home.file("blocked.fir");
    state->command->macro_running = 1;
    EXPECT_NE(gbr_export_sr274x(state, lyr_number(l), -1, out.c_str(), 1), 0);
    state->command->macro_running = 0;
    pnl_model_reset(state->panel);
    state->settings->plot_sr = 0;
    EXPECT_EQ(subfig_list()->first, nullptr);
    subfig_free_all();
}

// The Fire file as RS-274-X: its CIR and SQR entries as %ADD, the format
// and unit blocks in front, the comment lines left as they are.
std::string fire_as_rs274x(const std::string& fire)
{
    std::string out = "%FSLAX23Y23*%\r\n%MOIN*%\r\n";
    size_t at = 0;
    while (at < fire.size()) {
        size_t end = fire.find("\r\n", at);
        std::string line = fire.substr(at, end - at);
        at = end + 2;
        int d = 0;
        long size = 0;
        char shape[4] = "";
        if (std::sscanf(line.c_str(), "G04%%A%d:%3[A-Z],%ld", &d, shape, &size) == 3) {
            char ad[80];
            const double inch = size / 100000.0;
            if (std::string(shape) == "CIR")
                std::snprintf(ad, sizeof ad, "%%ADD%dC,%.5f*%%", d, inch);
            else
                std::snprintf(ad, sizeof ad, "%%ADD%dR,%.5fX%.5f*%%", d, inch, inch);
            line = ad;
        }
        out += line + "\r\n";
    }
    return out;
}

TEST_F(Fire, BodyDrawsWhereGerbvReadsIt)
{
    if (!gerbv_test::available())
        GTEST_SKIP() << "gerbv or ImageMagick is missing";
    LayerRec* l = layer(11);
    DrawAttr stroke{l, aperture(apt_test::round(50 * kFireMil)), 0x80, -1};
    ListHead* v = vtx_list_new();
    vtx_append(v, 500 * kFireMil, 500 * kFireMil, 0);
    vtx_append(v, 1500 * kFireMil, 500 * kFireMil, 0);
    items_.push_back(itm_add_line(state, dsn_item_list(state), v, &stroke, nullptr, 1));
    PadNode* pad = pad_create(state, dsn_pad_list(state), 1000 * kFireMil, 1500 * kFireMil, l,
                              aperture(apt_test::square(200 * kFireMil)), nullptr, 1);
    std::string fire = export_to(lyr_number(l), -1, "body.fir");
    pad_delete(state, dsn_pad_list(state), pad, 1);
    std::string gbr = home.file("body.gbr");
    frame_test::write_file(gbr, fire_as_rs274x(fire));
    std::string png = gerbv_test::picture(gbr);
    EXPECT_EQ(gerbv_test::lit(png, 1.0, 0.5), 1);   // on the line
    EXPECT_EQ(gerbv_test::lit(png, 1.0, 1.55), 1);  // inside the flash
    EXPECT_EQ(gerbv_test::lit(png, 1.0, 1.0), 0);   // between them
    EXPECT_EQ(gerbv_test::lit(png, 1.0, 1.75), 0);  // past the flash
}

TEST_F(Fire, AperturePrimitives)
{
    apt_test::Dir dir;
    std::string path = dir.file("apr.txt");
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(fire_ap_oblong(state, f, 40 * kFireMil, 40 * kFireMil, 0), 0);
    EXPECT_EQ(fire_ap_oblong(state, f, 40 * kFireMil, 80 * kFireMil, 1), 0);
    // a custom aperture that begins clear starts with its first dark item
    ListHead items{};
    DrawAttr clear{nullptr, -1, 0x02, 0}, dark{nullptr, -1, 0, 0};
    itm_list_append(&items, itm_circle_new(0, 0, 10 * kFireMil, &clear));
    itm_list_append(&items, itm_circle_new(0, 0, 20 * kFireMil, &dark));
    itm_list_append(&items, itm_circle_new(0, 0, 5 * kFireMil, &clear));
    EXPECT_EQ(gbr_apr_entry_items(state, f, &items, 2), 0);
    itm_list_free_items(&items);
    // an 8-vertex polygon on three lines
    ListHead* ring = vtx_list_new();
    for (int i = 0; i < 8; ++i)
        vtx_append(ring, i * kFireMil, 0, 0);
    itm_list_append(&items, itm_poly_new(ring, &dark, 1, 0));
    gbr_apr_entry_items(state, f, &items, 3);
    itm_list_free_items(&items);
    std::fclose(f);
    const std::string d0 = std::to_string(apt_dcode_of_index(0)), d1 = std::to_string(apt_dcode_of_index(1));
    const std::string d2 = std::to_string(apt_dcode_of_index(2)), d3 = std::to_string(apt_dcode_of_index(3));
    EXPECT_EQ(frame_test::read_file(path),
              "G04%A" + d0 + ":CIR,4000,X0,Y0.%*\r\n"
              "G04%A" + d1 + ":REL,4000,X0,Y-2000,X0,Y2000.%*\r\n"
              "G04%A" + d2 + ":CIR,4000,X0,Y0;%*\r\nG04%-CIR,1000,X0,Y0.%*\r\n"
              "G04%A" + d3 + ":POL,X0,Y0,STR,X100,Y0,STR,X200,Y0,%*\r\n"
              "G04%STR,X300,Y0,STR,X400,Y0,STR,X500,Y0,%*\r\n"
              "G04%STR,X600,Y0,STR,X700,Y0.%*\r\n");
}

}  // namespace
