// IPC-D-350 records: the 80-column card rule and its line-end switch,
// coordinate and size fields with the scale records, continuation cards,
// overflow and write faults, image records, and polygon groups whose voids
// go on IPC layers of the composite.
#include <cstdio>
#include <string>
#include <vector>

#include "edit/edit.h"
#include "frame_ui_fixture.h"
#include "model/model.h"
#include "photoplot/photoplot.h"

namespace {

class IpcRecords : public frame_ui::Fixture {
protected:
    void SetUp() override
    {
        frame_ui::Fixture::SetUp();
        Settings* s = state->settings;
        // counts are database units
        s->unit_system = 3;
        s->resolution = 1;
        s->ipc_cr = 1;
        ipc_reset();
        path_ = home.file("out.ipc");
        file_ = std::fopen(path_.c_str(), "wb");
        ASSERT_NE(file_, nullptr);
    }
    void TearDown() override
    {
        if (file_)
            std::fclose(file_);
        for (int number : made_composites_)
            comp_delete(state, number);
        for (auto& [layer, name] : old_names_)
            lyr_change_name(layer, name.c_str());
        ipc_reset();
        frame_ui::Fixture::TearDown();
    }
    std::string written()
    {
        std::fflush(file_);
        return frame_test::read_file(path_);
    }
    // the records of a CR LF file
    std::vector<std::string> cards()
    {
        std::vector<std::string> out;
        std::string text = written();
        for (size_t at = 0; at < text.size();) {
            size_t end = text.find("\r\n", at);
            if (end == std::string::npos)
                end = text.size();
            out.push_back(text.substr(at, end - at));
            at = end + 2;
        }
        return out;
    }
    // a design with a graphic layer; every layer's name is restored after
    LayerRec* design_layer()
    {
        app_editor_docs_create(state);
        state->design = app_design();
        undo_set_recording(0);
        for (LayerRec* l = lyr_first(state->current_list); l; l = lyr_next(l))
            old_names_.emplace_back(l, lyr_name(l));
        return lyr_get_by_type_index(state->current_list, 4, 7);
    }
    Composite* new_composite(LayerRec* layer, int polarity, std::uint32_t conductor)
    {
        int number = comp_first_free_number(comp_list(state));
        made_composites_.push_back(number);
        Composite* comp = comp_get_or_create(comp_list(state), number);
        comp_append_layer(comp, layer, polarity, conductor);
        return comp;
    }
    static Item* polygon(std::vector<DbPoint> ring, std::vector<std::vector<DbPoint>> holes = {})
    {
        ListHead* v = vtx_list_new();
        for (DbPoint p : ring)
            vtx_append(v, p.x, p.y, 0);
        DrawAttr attr{nullptr, -1, 0, 0};
        Item* poly = itm_poly_new(v, &attr, 1, 0);
        for (auto& hole : holes) {
            ListHead* hv = vtx_list_new();
            for (DbPoint p : hole)
                vtx_append(hv, p.x, p.y, 0);
            itm_list_append(itm_poly_void_list(poly), itm_poly_new(hv, &attr, -1, 0));
        }
        return poly;
    }
    std::string path_;
    std::FILE* file_ = nullptr;
    std::vector<int> made_composites_;
    std::vector<std::pair<LayerRec*, std::string>> old_names_;
};

TEST_F(IpcRecords, CardRuleByTheLineEndSwitch)
{
    state->settings->ipc_cr = 0;
    ipc_write_record(state, file_, "P  SCALE 00100000");
    ipc_write_record(state, file_, "999");
    std::string clear = written();
    ASSERT_EQ(clear.size(), 160u);
    EXPECT_EQ(clear.substr(0, 80), "P  SCALE 00100000" + std::string(63, ' '));
    EXPECT_EQ(clear.find('\n'), std::string::npos);
    // a record of 80 characters or more gets no fill
    ipc_write_record(state, file_, std::string(85, 'A').c_str());
    EXPECT_EQ(written().size(), 245u);

    state->settings->ipc_cr = 1;
    ipc_write_record(state, file_, "299");
    EXPECT_EQ(written().substr(245), "299\r\n");
}

TEST_F(IpcRecords, CoordinateFieldsSignAndMagnitude)
{
    struct Case {
        const char* name;
        std::int32_t x, y;
        int scaled;
        const char* field;
    } cases[] = {
        {"negative five", -5, 0, 0, "X-00000005Y 00000000"},
        {"positive", 1234, -987654, 0, "X 00001234Y-00987654"},
        {"scaled truncates", 12345, -19, 1, "X 00001234Y-00000001"},
        {"scaled to zero keeps no sign", -9, 0, 1, "X 00000000Y 00000000"},
    };
    for (const Case& c : cases) {
        ipc_record_begin("");
        ipc_put_xy(state, file_, c.x, c.y, c.scaled, 0);
        EXPECT_STREQ(ipc_record_text(), c.field) << c.name;
    }
    ipc_record_begin("");
    // mils at a resolution of 100: 1 mil is 100 counts, rounded half away
    state->settings->unit_system = 0;
    state->settings->resolution = 100;
    ipc_put_xy(state, file_, 12700, -64, 0, 0);
    EXPECT_STREQ(ipc_record_text(), "X 00000100Y-00000001");
    ipc_record_begin("");
    ipc_put_xy(state, file_, 63, -63, 0, 0);
    EXPECT_STREQ(ipc_record_text(), "X 00000000Y 00000000");
    ipc_record_begin("");
}

TEST_F(IpcRecords, TrianglePolygonTakesTwoCards)
{
    state->settings->ipc_cr = 0;
    ListHead* ring = vtx_list_new();
    vtx_append(ring, 0, 0, 0);
    vtx_append(ring, 100, 0, 0);
    vtx_append(ring, 0, -5, 0);
    ASSERT_EQ(ipc_write_polygon_record(state, ring, 5, file_), 0);
    vtx_list_free(ring, 1);
    std::string text = written();
    ASSERT_EQ(text.size(), 160u);
    EXPECT_EQ(text.substr(0, 80), "142D0000L06S  NULL       G0   X 00000000Y 00000000X 00000100Y 00000000" +
                                      std::string(10, ' '));
    EXPECT_EQ(text.substr(80), "000" + std::string(27, ' ') + "X 00000000Y-00000005" + std::string(30, ' '));
}

TEST_F(IpcRecords, LongPolygonStartsACardBeforeEverySecondPair)
{
    ListHead* ring = vtx_list_new();
    for (int i = 0; i < 7; ++i)
        vtx_append(ring, i, 0, 0);
    ipc_write_polygon_record(state, ring, 0, file_);
    vtx_list_free(ring, 1);
    std::vector<std::string> c = cards();
    ASSERT_EQ(c.size(), 4u);  // 2 + 2 + 2 + 1 pairs
    EXPECT_EQ(c[0].size(), 70u);
    EXPECT_EQ(c[1], "000" + std::string(27, ' ') + "X 00000002Y 00000000X 00000003Y 00000000");
    EXPECT_EQ(c[3], "000" + std::string(27, ' ') + "X 00000006Y 00000000");
}

TEST_F(IpcRecords, WideSizeIsWrittenBetweenScaleRecords)
{
    ipc_write_line_record(state, file_, -120, 0, 120, 0, 12345, 2);
    std::vector<std::string> c = cards();
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0], "P  SCALE 00100000");
    EXPECT_EQ(c[1], "112D1234          " + std::string("       G1   ") + "X-00000012Y 00000000X 00000012Y 00000000");
    EXPECT_EQ(c[2], "P  SCALE 00010000");
    ipc_write_line_record(state, file_, 0, 0, 1, 0, 9999, 1);
    EXPECT_EQ(cards()[3].substr(0, 30), "112D9999                 G0   ");
}

TEST_F(IpcRecords, OverflowStopsTheFileNamingTheValue)
{
    struct Case {
        const char* name;
        std::int32_t coordinate, width;
        const char* value;
    } cases[] = {
        {"coordinate of nine digits", 123456789, 10, "coordinate 123456789"},
        {"size beyond four digits after the scale", 0, 123456, "size 123456"},
    };
    for (const Case& c : cases) {
        ipc_reset();
        ipc_set_subject("aperture D12");
        plat::expect_box(c.value, plat::IDOK);
        EXPECT_EQ(ipc_write_line_record(state, file_, c.coordinate, 0, 0, 0, c.width, 1), 1) << c.name;
        EXPECT_EQ(ipc_card_failed(), 1) << c.name;
        EXPECT_NE(plat::ui_log_text().find("aperture D12"), std::string::npos) << c.name;
        // nothing more is written once the file stopped
        long before = long(written().size());
        ipc_write_record(state, file_, "299");
        EXPECT_EQ(long(written().size()), before) << c.name;
    }
}

TEST_F(IpcRecords, WriteErrorIsReported)
{
    std::fclose(file_);
    file_ = std::fopen(path_.c_str(), "rb");
    ASSERT_NE(file_, nullptr);
    plat::expect_box("Error writing the Gerber output file.", plat::IDOK);
    EXPECT_EQ(ipc_write_record(state, file_, "299"), 1);
    EXPECT_EQ(ipc_card_failed(), 1);
}

TEST_F(IpcRecords, ImageRecordByTheFirstComposite)
{
    LayerRec* layer = design_layer();
    ASSERT_NE(layer, nullptr);
    ipc_write_image(state, file_, 4, lyr_number(layer));
    new_composite(layer, -1, 1);
    ipc_write_image(state, file_, 4, lyr_number(layer));
    ipc_write_image(state, file_, 13, lyr_number(layer));
    ipc_write_image(state, file_, 21, lyr_number(layer));
    std::vector<std::string> c = cards();
    ASSERT_EQ(c.size(), 2u);  // nothing for temporary and NC data layers
    EXPECT_EQ(c[0], "P  IMAGE NCON POS");
    EXPECT_EQ(c[1], "P  IMAGE COND NEG");
}

TEST_F(IpcRecords, GroupWithoutVoidsWritesOnlyOutlines)
{
    LayerRec* layer = design_layer();
    Composite* comp = new_composite(layer, 1, 0);
    IpcExportEntry entry{nullptr, lyr_number(layer), comp_number(comp)};
    ListHead group{};
    itm_list_append(&group, polygon({{0, 0}, {10, 0}, {10, 10}, {0, 0}}));
    EXPECT_EQ(ipc_write_polygons(state, file_, layer, &group, &entry), 0);
    itm_list_free_items(&group);
    std::vector<std::string> c = cards();
    ASSERT_EQ(c.size(), 2u);  // four pairs on two cards, no image record
    EXPECT_EQ(c[0].substr(0, 30), "142D0000L" + std::string(lyr_number(layer) + 1 < 10 ? "0" : "") +
                                      std::to_string(lyr_number(layer) + 1) + "S  NULL       G0   ");
    EXPECT_EQ(comp_layer_count(comp), 1);
}

TEST_F(IpcRecords, VoidsGoOnAClearIpcLayerBeforeTheLayer)
{
    LayerRec* layer = design_layer();
    Composite* comp = new_composite(layer, 1, 0);
    IpcExportEntry entry{nullptr, lyr_number(layer), comp_number(comp)};
    ListHead group{};
    itm_list_append(&group, polygon({{0, 0}, {100, 0}, {100, 100}, {0, 0}}, {{{10, 5}, {20, 5}, {20, 15}, {10, 5}}}));
    ASSERT_EQ(ipc_write_polygons(state, file_, layer, &group, &entry), 1);
    ASSERT_EQ(ipc_write_voids(state, file_, layer, &group, &entry), 0);
    itm_list_free_items(&group);

    ASSERT_EQ(comp_layer_count(comp), 3);
    CompositeLayer* dark = comp_layer_at(comp, 0);
    CompositeLayer* clear = comp_layer_at(comp, 1);
    EXPECT_EQ(comp_layer_polarity(dark), 1);
    EXPECT_EQ(comp_layer_polarity(clear), -1);
    EXPECT_EQ(comp_layer_at(comp, 2)->layer, layer);
    EXPECT_EQ(comp_layer_at(comp, 2)->slot, 2);
    char ipc_name[16];
    std::snprintf(ipc_name, sizeof ipc_name, "IPC_%02d", lyr_number(layer));
    EXPECT_STREQ(lyr_name(dark->layer), ipc_name);
    EXPECT_STREQ(lyr_name(clear->layer), ipc_name);
    EXPECT_NE(dark->layer, clear->layer);

    std::vector<std::string> c = cards();
    ASSERT_EQ(c.size(), 6u);
    EXPECT_EQ(c[0].substr(0, 12), "142D0000L" + std::string(lyr_number(layer) + 1 < 10 ? "0" : "") +
                                      std::to_string(lyr_number(layer) + 1) + "S");
    EXPECT_EQ(c[2], "P  IMAGE NCON NEG");
    char field[8];
    std::snprintf(field, sizeof field, "L%02d", lyr_number(clear->layer) + 1);
    EXPECT_EQ(c[3].substr(8, 3), field);
    EXPECT_EQ(c[3].substr(30, 20), "X 00000010Y 00000005");
    EXPECT_EQ(c[5], "P  IMAGE NCON POS");
}

}  // namespace
