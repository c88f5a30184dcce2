// Panel layers in Gerber: the panel's vents written by their own step (and
// by no other pass), the vent accessors and the walk's vent mark, and
// title-block symbols knocked out of negative planes (a dark box with the
// symbol cut out of it, which gerbv draws that way).
#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "aperture/aperture.h"
#include "display/display.h"
#include "edit/edit.h"
#include "frame_ui_fixture.h"
#include "gerbv_util.h"
#include "model/model.h"
#include "photoplot/photoplot.h"
#include "poly/panel_records.h"
#include "poly/poly.h"
#include "gbr_format_util.h"

#include <sys/stat.h>

namespace {

constexpr std::int32_t kGvntMil = 12700;  // database units per thousandth of an inch

ListHead* gvnt_box(int x0, int y0, int x1, int y1)
{
    ListHead* v = vtx_list_new();
    vtx_append(v, x0 * kGvntMil, y0 * kGvntMil, 0);
    vtx_append(v, x1 * kGvntMil, y0 * kGvntMil, 0);
    vtx_append(v, x1 * kGvntMil, y1 * kGvntMil, 0);
    vtx_append(v, x0 * kGvntMil, y1 * kGvntMil, 0);
    vtx_append(v, x0 * kGvntMil, y0 * kGvntMil, 0);
    return v;
}

ListHead* gvnt_segment(int x0, int y0, int x1, int y1)
{
    ListHead* v = vtx_list_new();
    vtx_append(v, x0 * kGvntMil, y0 * kGvntMil, 0);
    vtx_append(v, x1 * kGvntMil, y1 * kGvntMil, 0);
    return v;
}

// The blocks that tell the passes apart, in order: "LPD" and "LPC", the
// first coordinate of every G36 region as "G36 X..Y..", every move (D02)
// and every flash (D03) with its coordinates.
std::vector<std::string> gvnt_blocks(const std::string& text)
{
    std::vector<std::string> out;
    std::size_t at = 0;
    bool region = false;
    while (at < text.size()) {
        std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 2;
        if (line.rfind("%LP", 0) == 0) {
            out.push_back(line.substr(1, 3));
        } else if (line == "G36*") {
            region = true;
        } else if (region) {
            out.push_back("G36 " + line.substr(0, line.find('D')));
            region = false;
        } else if (line.size() > 4 && (line.compare(line.size() - 4, 4, "D02*") == 0 ||
                                       line.compare(line.size() - 4, 4, "D03*") == 0)) {
            out.push_back(line.substr(0, line.size() - 1));
        }
    }
    return out;
}

class GbrPanelLayer : public frame_ui::Fixture {
protected:
    void SetUp() override
    {
        frame_ui::Fixture::SetUp();
        Settings* s = state->settings;
        gbr_test::rs274x_format(s, 0, 0);
        app_editor_docs_create(state);
        state->design = app_design();
        undo_set_recording(0);
        // a round D10 of 0.1 inch for every stroke and flash of these tests
        std::string seed = home.file("gvnt_seed10.txt");
        frame_test::write_file(seed, "10  Round d:1270000\n*END_APERTURES\n");
        std::FILE* in = std::fopen(seed.c_str(), "rb");
        ASSERT_NE(in, nullptr);
        EXPECT_EQ(gap_read_apertures(state, in, 1), 0);
        std::fclose(in);
        d10_ = apt_index_of_dcode(10);
        layer_ = lyr_get_by_type_index(state->current_list, 4, 9);
        ASSERT_NE(layer_, nullptr);
        type_ = lyr_type(layer_);
        saved_panel_ = state->panel;
        state->panel = &panel_;
        panel_.items = &items_;
        panel_.symbol_insts = &instances_;
        path_ = home.file("panel.gbr");
        file_ = std::fopen(path_.c_str(), "wb");
        ASSERT_NE(file_, nullptr);
    }
    void TearDown() override
    {
        if (file_)
            std::fclose(file_);
        state->panel = saved_panel_;
        itm_list_free_items(&items_);
        itm_list_free(vent_.rendered_items);
        itm_list_free(vent_.outline_items);
        for (SymInst* inst = static_cast<SymInst*>(instances_.first); inst;) {
            SymInst* next = sym_inst_next(inst);
            sym_inst_free(state, &inst);
            inst = next;
        }
        if (symbol_)
            sym_delete(state, &symbol_);
        if (coupon_)
            sym_delete(state, &coupon_);
        lyr_put_type(layer_, type_);
        apt_table_clear(state->apertures, d10_);
        frame_ui::Fixture::TearDown();
    }
    std::string written()
    {
        std::fflush(file_);
        return frame_test::read_file(path_);
    }
    // the layer's body alone, as the export driver has it written
    std::string body(int mode)
    {
        EXPECT_EQ(gbr_layer_entry(state, lyr_number(layer_), -1, path_.c_str(), file_, 0, mode), 0);
        return written();
    }
    DrawAttr attr() const { return DrawAttr{layer_, d10_, 0, 0}; }
    // a line of the panel's own drawing
    void panel_line(int x0, int y0, int x1, int y1)
    {
        DrawAttr a = attr();
        itm_add_line(state, &items_, gvnt_segment(x0, y0, x1, y1), &a, nullptr, 0);
    }
    // a placed title-block symbol: its box, a square and a line
    void title_block(int box, int square0, int square1)
    {
        symbol_ = sym_new("Title", 0, 0);
        ASSERT_NE(symbol_, nullptr);
        sym_set_type(symbol_, 2);
        const Box b{0, box * kGvntMil, box * kGvntMil, 0};
        sym_box_set(symbol_, &b);
        DrawAttr a = attr();
        itm_add_poly(state, sym_items(symbol_), gvnt_box(square0, square0, square1, square1), &a, 1, 0, nullptr, 0);
        itm_add_line(state, sym_items(symbol_), gvnt_segment(200, 200, 400, 200), &a, nullptr, 0);
        sym_inst_append(&instances_, sym_inst_new(symbol_, 0, 0, 0, nullptr));
    }
    // a placed symbol of another type (a coupon) with one line, walked
    // after the title block
    void coupon_after_title_block(int x0, int y0, int x1, int y1)
    {
        coupon_ = sym_new("Coupon", 0, 0);
        ASSERT_NE(coupon_, nullptr);
        sym_set_type(coupon_, 1);
        DrawAttr a = attr();
        itm_add_line(state, sym_items(coupon_), gvnt_segment(x0, y0, x1, y1), &a, nullptr, 0);
        sym_inst_append(&instances_, sym_inst_new(coupon_, 0, 0, 0, nullptr));
    }
    // a vent on the layer; its area's Items go to vent_items_ (kept as they
    // are: they carry no vent mark, so the walk gives them no clearances)
    void vent()
    {
        vent_layer_.layer = layer_;
        vent_.layers = VentLayerList{&vent_layer_, &vent_layer_, 1};
        vent_.rendered_items = vent_items_ = lst_new_counted();
        panel_.vents = PanelVentList{&vent_, &vent_, 1, 1};
    }
    // An outlined hatch vent's own area on a 3 in panel: a frame 1 in wide
    // (the galvanic clearance is the void 1000 to 2000 mil), its border and
    // void stroked as the derived lines.
    Item* outlined_vent()
    {
        params_.width = params_.height = 3000 * kGvntMil;
        panel_.params = &params_;
        vent();
        vent_.pattern = 2;
        vent_.outline = 1;
        vent_.galvanic = 1;
        vent_.galvanic_width = 1000 * kGvntMil;
        vent_.hatch[0] = VentHatchLine{1, 0, 0, 0.0, d10_};
        Item* poly = vent_polygon(0, 0);
        itm_poly_set_flag(poly, kVentMarkArea);
        return poly;
    }
    Item* vent_polygon(int subtype, std::uint32_t flags)
    {
        DrawAttr a{layer_, -1, std::int32_t(flags), 0};
        Item* poly = itm_add_poly(state, vent_items_, gvnt_box(0, 0, 3000, 3000), &a, 1, subtype, nullptr, 0);
        itm_poly_append(itm_poly_void_list(poly), gvnt_box(1000, 1000, 2000, 2000), &a, 1, 0);
        return poly;
    }
    PanelModel panel_{};
    PanelModel* saved_panel_ = nullptr;
    ListHead items_{};
    ListHead instances_{};
    ListHead* vent_items_ = nullptr;
    PanelParams params_{};
    PanelVent vent_{};
    VentLayer vent_layer_{};
    SymbolDef* symbol_ = nullptr;
    SymbolDef* coupon_ = nullptr;
    LayerRec* layer_ = nullptr;
    int type_ = 4;
    int d10_ = -1;
    std::string path_;
    std::FILE* file_ = nullptr;
};

TEST_F(GbrPanelLayer, VentAccessorsFollowTheLayersEachVentLists)
{
    LayerRec* other = lyr_get_by_type_index(state->current_list, 4, 10);
    ASSERT_NE(other, nullptr);
    PanelVent first{}, second{};
    VentLayer on_other{nullptr, nullptr, other, {}};
    VentLayer on_layer{nullptr, nullptr, layer_, {}};
    first.layers = VentLayerList{&on_other, &on_other, 1};
    second.layers = VentLayerList{&on_layer, &on_layer, 1};
    first.next = &second;
    second.prev = &first;
    EXPECT_EQ(pnl_vents_use_layer(&panel_, layer_), 0);
    panel_.vents = PanelVentList{&first, &second, 2, 2};
    EXPECT_EQ(pnl_first_vent(&panel_), &first);
    EXPECT_EQ(pnl_vent_has_layer(&first, layer_), 0);
    EXPECT_EQ(pnl_vent_has_layer(&second, layer_), 1);
    EXPECT_EQ(pnl_vents_use_layer(&panel_, layer_), 1);
    EXPECT_EQ(pnl_vent_first_on_layer(&panel_, layer_), &second);
    EXPECT_EQ(pnl_vent_first_on_layer(&panel_, other), &first);
    EXPECT_EQ(pnl_vent_next_on_layer(&first, other), nullptr);
    EXPECT_EQ(pnl_vent_first_on_layer(nullptr, layer_), nullptr);
    ListHead lines{};
    second.outline_items = &lines;
    EXPECT_EQ(pnl_vent_line_list(&second), &lines);
    EXPECT_EQ(pnl_vent_item_list(&second), nullptr);
    panel_.vents = PanelVentList{};
}

TEST_F(GbrPanelLayer, ThePanelWalkMarksTheVentItemsItDelivers)
{
    panel_line(0, 0, 100, 0);
    Item* poly = outlined_vent();
    std::vector<std::pair<Item*, PanelVent*>> seen;
    ItemWalk* w = nullptr;
    WalkDesc d{};
    for (int st = walk_items_first_panel(state, layer_, &w, &d); st == kWalkDelivered; st = walk_items_next(state, w, &d))
        seen.emplace_back(walk_items_current(w), walk_items_vent(w));
    // the panel's line, the vent's area, then its border and void strokes
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].first, static_cast<Item*>(items_.first));
    EXPECT_EQ(seen[0].second, nullptr);
    EXPECT_EQ(seen[1], std::make_pair(poly, &vent_));
    ASSERT_NE(vent_.outline_items, nullptr);
    EXPECT_EQ(seen[2], std::make_pair(itm_first(vent_.outline_items), &vent_));
    EXPECT_EQ(seen[3], std::make_pair(itm_next(itm_first(vent_.outline_items)), &vent_));
}

TEST_F(GbrPanelLayer, APlainVentIsWrittenOnceByTheVentStepWithItsVoidClear)
{
    panel_line(4000, 0, 4500, 0);
    outlined_vent();
    for (int mode : {2, 3}) {
        std::fclose(file_);
        file_ = std::fopen(path_.c_str(), "wb");
        gbr_writer_export_reset();
        g_gbr_polarity = 0;
        gbr_layer_entry(state, lyr_number(layer_), -1, path_.c_str(), file_, 0, mode);
        std::vector<std::string> blocks = gvnt_blocks(written());
        // the vent first (its area, the void its galvanic clearance makes,
        // then its border and void stroked), then the panel's own data (mode
        // 2 then stops at the image grid, as this panel has no step image)
        EXPECT_EQ(blocks, (std::vector<std::string>{"LPD", "G36 X0Y0", "LPC", "G36 X1000Y1000", "LPD", "X0Y0D02",
                                                    "X1000Y1000D02", "X4000Y0D02"}))
            << "mode " << mode << "\n"
            << written();
    }
}

TEST_F(GbrPanelLayer, AnOutlinedPatternVentFillsClearAndItsPadsAreFlashedOnlyByTheVentStep)
{
    vent();
    Item* poly = vent_polygon(1, 0x04);
    DrawAttr a = attr();
    itm_add_line(state, itm_poly_fill_lines(poly), gvnt_segment(0, 500, 3000, 500), &a, nullptr, 0);
    pad_create_plain(state, itm_poly_fill_pads(poly), 500 * kGvntMil, 2500 * kGvntMil, layer_, d10_);
    EXPECT_EQ(gvnt_blocks(body(3)), (std::vector<std::string>{"LPD", "G36 X0Y0", "LPC", "X0Y500D02", "X500Y2500D03",
                                                              "G36 X1000Y1000", "LPD"}))
        << written();
}

TEST_F(GbrPanelLayer, AnUnmarkedPatternVentWritesItsFillDarkAndItsVoidClear)
{
    vent();
    Item* poly = vent_polygon(1, 0);
    DrawAttr a = attr();
    itm_add_line(state, itm_poly_fill_lines(poly), gvnt_segment(0, 500, 3000, 500), &a, nullptr, 0);
    vent_polygon(2, 0);  // a plane area: nothing
    EXPECT_EQ(gvnt_blocks(body(3)), (std::vector<std::string>{"LPD", "X0Y500D02", "LPC", "G36 X1000Y1000", "LPD"}))
        << written();
}

TEST_F(GbrPanelLayer, Rs274dVentsSetTheVentWarningAndWriteNoPolarity)
{
    state->settings->formats.type[0] = 0;
    panel_line(4000, 0, 4500, 0);
    body(3);
    EXPECT_EQ(g_gbr_writer.polygon_warnings & 2, 0);
    vent();
    vent_polygon(0, 0);
    std::string text = body(3);
    EXPECT_EQ(g_gbr_writer.polygon_warnings & 2, 2);
    EXPECT_EQ(text.find('%'), std::string::npos) << text;
    EXPECT_NE(text.find("G36*\r\nX0Y0D02*"), std::string::npos) << text;
}

TEST_F(GbrPanelLayer, AnRs274dPanelCompositeWarnsOfItsVentsInTheExportLog)
{
    state->settings->formats.type[0] = 0;
    const int plot_sr = state->settings->plot_sr;
    state->settings->plot_sr = 0;
    vent();
    vent_polygon(0, 0);
    ASSERT_EQ(comp_edit(state, 0, 0, lyr_number(layer_), 1, "Vents"), 1);
    // as a played macro: no editor is opened on the log
    const int macro = state->command->macro_running;
    state->command->macro_running = 1;
    std::string out = home.file("vents.gbr");
    EXPECT_EQ(gbr_export_sr274x(state, lyr_number(layer_), 0, out.c_str(), 1), 0);
    state->command->macro_running = macro;
    state->settings->plot_sr = plot_sr;
    comp_list_free_all(comp_list(state));
    EXPECT_NE(frame_test::read_file(out).find("G36*\r\nX0Y0D02*"), std::string::npos) << frame_test::read_file(out);
    std::string log = frame_test::read_file(home.file("vents.err"));
    EXPECT_NE(log.find("WARNING: Vent patterns are output to a vector plotter.\n"), std::string::npos) << log;
}

// Fire: a vent's outline in the base polarity, its void in the opposite one,
// then the layer's own data each go into a file of a chain, every file
// naming the next; the chain files are listed in the export log.
TEST_F(GbrPanelLayer, FireVentsBecomeAChainOfFiles)
{
    state->settings->formats.type[0] = 2;
    state->settings->export_equal = 1;
    const int plot_sr = state->settings->plot_sr;
    state->settings->plot_sr = 0;
    panel_line(4000, 0, 4500, 0);
    vent();
    vent_polygon(0, 0);
    ASSERT_EQ(comp_edit(state, 0, 0, lyr_number(layer_), 1, "Vents"), 1);
    const int macro = state->command->macro_running;
    state->command->macro_running = 1;
    std::string out = home.file("vents.fir");
    EXPECT_EQ(gbr_export_sr274x(state, lyr_number(layer_), 0, out.c_str(), 1), 0);
    state->command->macro_running = macro;
    state->settings->plot_sr = plot_sr;
    comp_list_free_all(comp_list(state));
    struct Expect {
        std::string file, name, merge, next, flag, drawn;
    };
    const std::vector<Expect> chain = {
        {"vents.fir", "FILE=\"vents.fir\";", "MRGE=PAINT;", "NEXT==\"vents_S.v01\";", "NFLG=M;", "X0Y0D02"},
        {"vents_S.v01", "FILE=\"vents_S.v01\";", "MRGE=SCRATCH;", "NEXT==\"vents_P.v02\";", "NFLG=M;",
         "X1000Y1000D02"},
        {"vents_P.v02", "FILE=\"vents_P.v02\";", "MRGE=PAINT;", "NEXT=\"-\";", "NFLG=P;", "X4000Y0D02"},
    };
    for (const Expect& e : chain) {
        const std::string text = frame_test::read_file(home.file(e.file));
        for (const std::string& word : {e.name, e.merge, e.next, e.flag, e.drawn})
            EXPECT_NE(text.find(word), std::string::npos) << e.file << " lacks " << word << "\n" << text;
        // each file draws its own part only; the last one ends the layer
        for (const Expect& other : chain)
            if (other.file != e.file)
                EXPECT_EQ(text.find(other.drawn), std::string::npos) << e.file << "\n" << text;
        EXPECT_EQ(text.find("M02*") != std::string::npos, e.file == "vents_P.v02") << text;
    }
    const std::string log = frame_test::read_file(home.file("vents.err"));
    EXPECT_NE(log.find("Created composite file: " + home.file("vents_S.v01") + "\nCreated composite file: " +
                       home.file("vents_P.v02") + "\n"),
              std::string::npos)
        << log;
}

TEST_F(GbrPanelLayer, AnUnopenableFireVentFileStopsTheExport)
{
    state->settings->formats.type[0] = 2;
    const int plot_sr = state->settings->plot_sr;
    state->settings->plot_sr = 0;
    vent();
    vent_polygon(0, 0);
    // a folder where the second file of the chain should go
    ASSERT_EQ(::mkdir(home.file("stuck_S.v01").c_str(), 0700), 0);
    plat::expect_box("Cannot open file for write: " + home.file("stuck_S.v01"), plat::IDOK);
    std::string out = home.file("stuck.fir");
    EXPECT_NE(gbr_export_sr274x(state, lyr_number(layer_), -1, out.c_str(), 1), 0);
    state->settings->plot_sr = plot_sr;
}

TEST_F(GbrPanelLayer, ANegativePlaneKnocksTheTitleBlockOutOfADarkBox)
{
    lyr_put_type(layer_, 2);
    panel_line(2200, 200, 2400, 200);
    title_block(2000, 500, 1500);
    // the panel's own line in the pass polarity, then the box dark and the
    // symbol's square and line clear; in the panel data pass (mode 2) and
    // in the flattened pass (mode 3)
    for (int mode : {2, 3}) {
        std::fclose(file_);
        file_ = std::fopen(path_.c_str(), "wb");
        gbr_writer_export_reset();
        g_gbr_polarity = 0;
        gbr_layer_entry(state, lyr_number(layer_), -1, path_.c_str(), file_, 0, mode);
        EXPECT_EQ(gvnt_blocks(written()),
                  (std::vector<std::string>{"LPD", "X2200Y200D02", "G36 X0Y0", "LPC", "G36 X500Y500", "X200Y200D02"}))
            << "mode " << mode << "\n"
            << written();
    }
}

TEST_F(GbrPanelLayer, AnItemAfterTheTitleBlockGoesBackToThePassPolarity)
{
    lyr_put_type(layer_, 2);
    title_block(2000, 500, 1500);
    coupon_after_title_block(2200, 200, 2400, 200);
    // the pass polarity is the layer's: dark, or clear on a negative layer,
    // where the box goes clear and the symbol's content dark
    struct {
        int negative;
        const char* pass;
        const char* opposite;
    } const kGvntPolarities[] = {{0, "LPD", "LPC"}, {1, "LPC", "LPD"}};
    for (const auto& p : kGvntPolarities) {
        lyr_put_negative_flag(layer_, p.negative);
        for (int mode : {2, 3}) {
            std::fclose(file_);
            file_ = std::fopen(path_.c_str(), "wb");
            gbr_writer_export_reset();
            g_gbr_polarity = 0;
            gbr_layer_entry(state, lyr_number(layer_), -1, path_.c_str(), file_, 0, mode);
            EXPECT_EQ(gvnt_blocks(written()), (std::vector<std::string>{p.pass, "G36 X0Y0", p.opposite, "G36 X500Y500",
                                                                        "X200Y200D02", p.pass, "X2200Y200D02"}))
                << "negative " << p.negative << " mode " << mode << "\n"
                << written();
        }
    }
    lyr_put_negative_flag(layer_, 0);
}

TEST_F(GbrPanelLayer, APositiveLayerWritesTheTitleBlockLikeAnyData)
{
    panel_line(2200, 200, 2400, 200);
    title_block(2000, 500, 1500);
    // the square goes with the polygon pass, before the items
    EXPECT_EQ(gvnt_blocks(body(3)),
              (std::vector<std::string>{"LPD", "G36 X500Y500", "X2200Y200D02", "X200Y200D02"}))
        << written();
}

TEST_F(GbrPanelLayer, Rs274dWritesTheTitleBlockBoxAsADarkRegion)
{
    state->settings->formats.type[0] = 0;
    lyr_put_type(layer_, 2);
    title_block(2000, 500, 1500);
    std::string text = body(3);
    EXPECT_EQ(text.find('%'), std::string::npos) << text;
    EXPECT_EQ(gvnt_blocks(text), (std::vector<std::string>{"G36 X0Y0", "G36 X500Y500", "X200Y200D02"})) << text;
}

TEST_F(GbrPanelLayer, GerbvDrawsTheTitleBlockBoxWithTheSymbolCutOut)
{
    if (!gerbv_test::available())
        GTEST_SKIP() << "gerbv or ImageMagick missing";
    lyr_put_type(layer_, 2);
    panel_line(2200, 200, 2400, 200);
    title_block(2000, 500, 1500);
    g_gbr_writer.force_absolute = 1;
    ASSERT_EQ(rs274x_write_header(state, file_, layer_, -1, 1.0, 1.0), 0);
    ASSERT_EQ(gbr_layer_entry(state, lyr_number(layer_), -1, path_.c_str(), file_, 0, 3), 0);
    ASSERT_EQ(gbr_write_m02(state, file_), 0);
    std::fclose(file_);
    file_ = nullptr;
    std::string png = gerbv_test::picture(path_);
    struct {
        double x, y;
        int lit;
    } const kGvntPoints[] = {{0.25, 1.0, 1}, {1.75, 1.75, 1}, {1.0, 1.0, 0},  {0.6, 0.6, 0},
                             {0.3, 0.2, 0},  {2.3, 0.2, 1},   {2.2, 2.2, 0},  {2.3, 1.0, 0}};
    for (const auto& p : kGvntPoints)
        EXPECT_EQ(gerbv_test::lit(png, p.x, p.y), p.lit) << p.x << "," << p.y;
}

// In IPC-D-350 a panel (written flattened in modes 2 and 3) has its vents
// too, first, as the layer writer's vent step: a plain vent's outline as a
// polygon record, its void in the clear image, then the layer's image again;
// the panel's own line after them.
TEST_F(GbrPanelLayer, IpcVentsAreWrittenWithTheirVoidsClear)
{
    state->settings->formats.type[0] = 9;
    const int plot_sr = state->settings->plot_sr;
    panel_line(4000, 0, 4500, 0);
    vent();
    vent_polygon(0, 0);
    const std::string out = home.file("vents.ipc");
    for (int sr : {0, 1}) {
        state->settings->plot_sr = sr;
        ASSERT_EQ(gbr_export_sr274x(state, lyr_number(layer_), -1, out.c_str(), 1), 0);
        std::vector<std::string> records;
        const std::string text = frame_test::read_file(out);
        for (std::size_t at = 0; at < text.size();) {
            std::size_t end = text.find('\n', at);
            if (end == std::string::npos)
                end = text.size();
            std::string card = text.substr(at, end - at);
            if (!card.empty() && card.back() == '\r')
                card.pop_back();
            at = end + 1;
            if (card.rfind("000", 0) != 0 && card.rfind("222", 0) != 0)
                records.push_back(card.rfind("P  ", 0) == 0 ? card : card.substr(0, 3) + card.substr(30, 20));
        }
        ASSERT_GE(records.size(), 5u) << text;
        const std::string own = records[0];
        EXPECT_EQ(own.rfind("P  IMAGE", 0), 0u) << text;
        const std::vector<std::string> want = {own, "142X 00000000Y 00000000", "P  IMAGE NCON NEG",
                                               "142X 00010000Y 00010000", own, "112X 00040000Y 00000000"};
        EXPECT_EQ(std::vector<std::string>(records.begin(), records.begin() + std::min(records.size(), want.size())),
                  want)
            << "plot_sr " << sr << "\n" << text;
    }
    state->settings->plot_sr = plot_sr;
}

}  // namespace
