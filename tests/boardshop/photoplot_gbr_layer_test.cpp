// Layer bodies: image polarity blocks, the layer-name blocks of a board
// layer, flashes before drawn items, and the dispatch by format type.
#include <cstdio>
#include <string>
#include <vector>

#include "frame_ui_fixture.h"
#include "model/model.h"
#include "photoplot/photoplot.h"
#include "gbr_format_util.h"

namespace {

class GbrLayer : public frame_ui::Fixture {
protected:
    void SetUp() override
    {
        frame_ui::Fixture::SetUp();
        Settings* s = state->settings;
        gbr_test::rs274x_format(s, 1, 0);
        path_ = home.file("layer.gbr");
        file_ = std::fopen(path_.c_str(), "wb");
        ASSERT_NE(file_, nullptr);
    }
    void TearDown() override
    {
        if (file_)
            std::fclose(file_);
        // the shared design keeps nothing of this test
        for (Item* item : added_)
            itm_delete(state, dsn_item_list(state), item, 1);
        if (layer_)
            lyr_put_negative_flag(layer_, 0);
        if (defined_)
            apt_table_clear(state->apertures, 2);
        frame_ui::Fixture::TearDown();
    }
    std::string written()
    {
        std::fflush(file_);
        return frame_test::read_file(path_);
    }
    // a graphic layer of its own with a line and a circle
    LayerRec* drawn_layer()
    {
        app_editor_docs_create(state);
        state->design = app_design();
        undo_set_recording(0);
        LayerRec* layer = lyr_get_by_type_index(state->current_list, 4, 7);
        DrawAttr attr{layer, 2, 0, 10};
        ListHead* v = vtx_list_new();
        vtx_append(v, 0, 0, 0);
        vtx_append(v, 1270000, 0, 0);
        added_.push_back(itm_add_line(state, dsn_item_list(state), v, &attr, nullptr, 1));
        added_.push_back(itm_add_circle(state, dsn_item_list(state), 0, 0, 1270000, &attr, nullptr, 1));
        layer_ = layer;
        return layer;
    }
    // the drawn layer's aperture (index 2, D12) defined, as a whole file
    // must define every D-code it selects; cleared again at the end
    void define_drawn_aperture()
    {
        ASSERT_EQ(apt_table_set_from_params(state->apertures, 2, 1, 10 * 12700, 0, 0.0, nullptr, nullptr), 2);
        defined_ = true;
    }
    std::string path_;
    std::FILE* file_ = nullptr;
    std::vector<Item*> added_;
    LayerRec* layer_ = nullptr;
    bool defined_ = false;
};

TEST_F(GbrLayer, PolarityBlocksOnlyOnAChange)
{
    int polarity = 0;
    ASSERT_EQ(gbr_set_polarity(state, file_, &polarity, -1), 0);
    EXPECT_EQ(polarity, -1);
    gbr_set_polarity(state, file_, &polarity, -1);
    gbr_set_polarity(state, file_, &polarity, 1);
    EXPECT_EQ(polarity, 1);
    gbr_set_polarity(state, file_, &polarity, -1);
    EXPECT_EQ(polarity, -1);
    EXPECT_EQ(written(), "%LPC*%\r\n%LPD*%\r\n%LPC*%\r\n");
    // RS-274-D has no polarity blocks
    state->settings->formats.type[0] = 0;
    gbr_set_polarity(state, file_, &polarity, 1);
    EXPECT_EQ(polarity, -1);
    EXPECT_EQ(written(), "%LPC*%\r\n%LPD*%\r\n%LPC*%\r\n");
}

TEST_F(GbrLayer, BoardLayerInRs274x)
{
    LayerRec* layer = drawn_layer();
    ASSERT_EQ(gbr_layer_entry(state, lyr_number(layer), -1, "layer.gbr", file_, 0, 1), 0);
    std::string name = lyr_name(layer);
    EXPECT_EQ(written(), "%LN" + name + "*%\r\n%LN" + name + "*%\r\n%LPD*%\r\n" +
                             "G54D12*\r\nX0Y0D02*\r\nG01X100D01*\r\nY0D02*\r\nG75*\r\nG03X100Y0I-100D01*\r\n");
}

TEST_F(GbrLayer, NegativeBoardLayerStartsClearAndRs274dWritesNoBlocks)
{
    LayerRec* layer = drawn_layer();
    lyr_put_negative_flag(layer, 1);
    ASSERT_EQ(gbr_layer_entry(state, lyr_number(layer), -1, "layer.gbr", file_, 0, 1), 0);
    EXPECT_NE(written().find("*%\r\n%LPC*%\r\nG54D12*"), std::string::npos) << written();
    std::fclose(file_);
    file_ = std::fopen(path_.c_str(), "wb");
    state->settings->formats.type[0] = 0;
    gbr_writer_export_reset();
    ASSERT_EQ(gbr_layer_entry(state, lyr_number(layer), -1, "layer.gbr", file_, 0, 1), 0);
    EXPECT_EQ(written(), "G54D12*\r\nX0Y0D02*\r\nG01X100D01*\r\nY0D02*\r\nG75*\r\nG03X100Y0I-100D01*\r\n");
}

TEST_F(GbrLayer, MissingLayerWritesNothingAndAnUnknownFormatFails)
{
    EXPECT_EQ(gbr_layer_entry(state, 250, -1, "x.gbr", file_, 0, 1), 0);
    LayerRec* layer = drawn_layer();
    state->settings->formats.type[0] = 7;
    plat::expect_box("photoplot format type 7", plat::IDOK);
    EXPECT_EQ(gbr_layer_entry(state, lyr_number(layer), -1, "x.gbr", file_, 0, 1), 1);
    EXPECT_EQ(written(), "");
}

}  // namespace

namespace {

TEST_F(GbrLayer, DriverWritesHeaderParametersBodyAndTrailer)
{
    LayerRec* layer = drawn_layer();
    define_drawn_aperture();
    state->settings->export_hdr_comments = 1;
    std::string out = home.file("drv.gbr");
    ASSERT_EQ(gbr_export_sr274x(state, lyr_number(layer), -1, out.c_str(), 0), 0);
    std::string text = frame_test::read_file(out);
    EXPECT_EQ(text.substr(0, 4), "G04 ");
    EXPECT_NE(text.find("%FSLAX23Y23*%\r\n%MOIN*%\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("G03X100Y0I-100D01*\r\nM02*\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.substr(text.size() - 6), "M02*\r\n");

    state->settings->formats.type[0] = 0;
    ASSERT_EQ(gbr_export_sr274x(state, lyr_number(layer), -1, out.c_str(), 0), 0);
    text = frame_test::read_file(out);
    EXPECT_EQ(text.find("%"), std::string::npos);
    EXPECT_NE(text.find("G54D12*\r\nX0Y0D02*"), std::string::npos) << text;
}

TEST_F(GbrLayer, DriverFailures)
{
    LayerRec* layer = drawn_layer();
    define_drawn_aperture();
    // a missing layer fails with a message instead of succeeding silently
    plat::expect_box("Layer 251 does not exist", plat::IDOK);
    EXPECT_EQ(gbr_export_sr274x(state, 250, -1, home.file("none.gbr").c_str(), 0), 1);
    plat::expect_box("Cannot open file for write: /nonexistent-dir/x.gbr", plat::IDOK);
    EXPECT_EQ(gbr_export_sr274x(state, lyr_number(layer), -1, "/nonexistent-dir/x.gbr", 0), 1);
    // a full device fails at the flush: reported once through the close
    plat::expect_box("Error writing the Gerber output file.", plat::IDOK);
    EXPECT_EQ(gbr_export_sr274x(state, lyr_number(layer), -1, "/dev/full", 0), 1);
    int boxes = 0;
    for (const auto& e : plat::ui_log())
        if (e.kind == "box" && e.text.find("Error writing") != std::string::npos)
            ++boxes;
    EXPECT_EQ(boxes, 1);
}

// An RS-274-X file must define every D-code it selects: a line drawn with
// an aperture the table lacks stops the export before any file is made,
// with a message naming the line, its place, its layer and the D-code.
TEST_F(GbrLayer, DriverRefusesADcodeWithoutDefinition)
{
    LayerRec* layer = drawn_layer();
    const std::string out = home.file("undefined.gbr");
    plat::expect_box("The line at 0.0:0.0 on layer " + std::string(lyr_name(layer)) +
                         " selects D12, which has no aperture definition; nothing was exported.",
                     plat::IDOK);
    EXPECT_EQ(gbr_export_sr274x(state, lyr_number(layer), -1, out.c_str(), 0), 1);
    EXPECT_EQ(frame_test::read_file(out), "");
}

}  // namespace
