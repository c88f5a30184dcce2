// CAD export name tables and writer services: layer names cut to the
// target's length, text-style names, the text set and keyed records, layer
// counts, the net of a negative plane, widths, the device-name check and
// temporary files.
#include <cstdio>
#include <cstring>
#include <string>

#include "aperture/aperture.h"
#include "design/footprint.h"
#include "model/records.h"
#include "plat/testdriver.h"

#include "design_fixture.h"

#include <gtest/gtest.h>

namespace {

// The footprints are plain records held by the fixture and are not entered in the design's
// library. Components only point at them, so two components share a footprint exactly when they
// were made with the same index.
class ModelCadExportNames : public design_test::StartedDesign {
protected:
    CadExportContext context{};
    FootprintDef footprints[3]{};
    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        for (int i = 0; i < 3; ++i)
            std::snprintf(footprints[i].name, sizeof footprints[i].name, "FP%d", i);
    }
    void TearDown() override
    {
        // Freed before the base teardown, while the state given to cad_export_begin still exists.
        cad_export_free();
        design_test::StartedDesign::TearDown();
    }
    LayerRec* layer(int number, int type, const char* name)
    {
        LayerRec* l = lyr_find(state->current_list, number);
        lyr_put_type(l, type);
        std::snprintf(l->name, sizeof l->name, "%s", name);
        return l;
    }
    Component* component(const char* refdes, const char* device, int footprint)
    {
        Component* c = cmp_create(state, dsn_component_list(state), &footprints[footprint], 0, 0, 0.0, 0, nullptr,
                                  nullptr);
        cmp_set_refdes(c, refdes);
        cmp_set_device_name(c, device);
        return c;
    }
};

TEST_F(ModelCadExportNames, LayerNamesAreCutToTheTargetAndKeptApart)
{
    // The length 10 includes the terminator, so nine characters remain: both SOLDERMASK names
    // would be cut to SOLDERMAS. The second therefore takes a default name made from its layer
    // number plus one, 5 giving Layer_6.
    cad_export_begin(state, &context, 2, 10);
    LayerRec* top = layer(4, 0, "SOLDERMASK_TOP");
    LayerRec* bottom = layer(5, 3, "SOLDERMASK_TOP2");
    LayerRec* silk = layer(6, 4, "SILK");
    CadLayerName* list = nullptr;
    lst_head_clear(reinterpret_cast<void**>(&list));
    CadLayerName* a = cad_export_layer_add(&list, top->name, 1, top, 7);
    CadLayerName* b = cad_export_layer_add(&list, bottom->name, 2, bottom, 8);
    CadLayerName* c = cad_export_layer_add(&list, silk->name, 3, silk, 9);
    ASSERT_NE(c, nullptr);
    EXPECT_STREQ(a->name, "SOLDERMAS");
    EXPECT_STREQ(b->name, "Layer_6");  // its cut meets the first: the default name
    EXPECT_STREQ(c->name, "SILK");
    EXPECT_EQ(list, a);
    EXPECT_EQ(a->next, b);  // insertion order
    EXPECT_EQ(cad_export_layer_find(list, bottom), b);
    EXPECT_EQ(cad_export_layer_find(list, nullptr), nullptr);
    EXPECT_EQ(cad_export_layer_add(&list, nullptr, 0, top, 0), nullptr);
    cad_export_layer_free(&list);
    EXPECT_EQ(list, nullptr);
}

TEST_F(ModelCadExportNames, UncutLayerNamesAreNeverCompared)
{
    // Length 21 leaves room for 20 characters and the name has 15, so nothing is cut. Only a cut
    // name is checked against the others, which is why two equal names may stand here.
    cad_export_begin(state, &context, 0, 21);
    LayerRec* one = layer(1, 1, "INNER_LAYER_ONE");
    LayerRec* two = layer(2, 1, "INNER_LAYER_ONE");
    CadLayerName* list = nullptr;
    cad_export_layer_add(&list, one->name, 0, one, 0);
    cad_export_layer_add(&list, two->name, 0, two, 0);
    EXPECT_STREQ(list->name, "INNER_LAYER_ONE");
    EXPECT_STREQ(list->next->name, "INNER_LAYER_ONE");
    cad_export_layer_free(&list);
}

TEST_F(ModelCadExportNames, StyleNamesCarryHeightAndWidth)
{
    // Only the two different addresses matter; there is no font data behind them, so the naming
    // must compare the pointers and not read through them.
    FontRec* font_a = reinterpret_cast<FontRec*>(&footprints[0]);
    FontRec* font_b = reinterpret_cast<FontRec*>(&footprints[1]);
    TextStyle first{};
    first.font = font_a;
    first.height = 63500;  // 5 mils
    TextStyle second = first;
    second.font = font_b;
    TextStyle close = first;
    close.height = 68580;  // 5.4 mils: the same whole number
    TextStyle no_font{};

    CadStyleName* list = nullptr;
    CadStyleName* a = cad_export_style_name(&list, &first, 12700, -1, 0);
    CadStyleName* b = cad_export_style_name(&list, &second, 12700, -1, 0);
    CadStyleName* c = cad_export_style_name(&list, &close, 12700, -1, 0);
    ASSERT_NE(c, nullptr);
    EXPECT_STREQ(a->name, "T:H5W1");
    // Height and width agree with the first style but the font differs, so the name would be
    // ambiguous and gets the suffix _1.
    EXPECT_STREQ(b->name, "T:H5W1_1");
    EXPECT_STREQ(c->name, "T:H5W1");
    // The 5.4 mil style shares the text "T:H5W1" with the first, having the same font, but still
    // gets a record of its own.
    EXPECT_EQ(list, c);  // newest first
    EXPECT_EQ(cad_export_style_name(&list, &first, 12700, -1, 0), a);
    EXPECT_EQ(cad_export_style_find(list, &second, 12700), b);
    EXPECT_EQ(cad_export_style_find(list, &second, 25400), nullptr);
    // Heights are compared in full units, not as rounded: 63500 matches the first two styles, and
    // 68580 is not counted although its name also says H5.
    EXPECT_EQ(cad_export_style_count(list, 12700, 63500), 2);
    EXPECT_EQ(cad_export_style_name(&list, &no_font, 12700, -1, 0), nullptr);
    EXPECT_EQ(cad_export_style_name(&list, nullptr, 12700, -1, 0), nullptr);
    cad_export_style_free(&list);
    EXPECT_EQ(list, nullptr);

    char text[16];
    EXPECT_STREQ(cad_size_text(-19050, 0, text, sizeof text), "-2");  // -1.5 mils, no decimals
    EXPECT_STREQ(cad_size_text(15875, 2, text, sizeof text), "0");    // 0.00125 inch
}

TEST(ModelCadExportNamesPlain, TextSetAndKeyedRecords)
{
    CadTextNode* set = nullptr;
    const char* abc = "ABC";
    // Equal text at another address, which separates the two containers: the text set compares
    // characters, while the keyed records compare the pointer.
    std::string copy = "ABC";
    CadTextNode* n = cad_text_set_get_or_add(abc, &set);
    EXPECT_EQ(cad_text_set_get_or_add(copy.c_str(), &set), n);  // equal text
    EXPECT_EQ(cad_text_set_find("abc", set), nullptr);
    cad_text_set_add("DEF", &set);
    EXPECT_STREQ(set->text, "DEF");
    cad_text_set_free(&set);

    CadKeyedRecord* list = nullptr;
    CadKeyedRecord* k = cad_keyed_get_or_add(3, abc, &list);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->value, 0);
    EXPECT_EQ(cad_keyed_get_or_add(3, abc, &list), k);
    CadKeyedRecord* other = cad_keyed_get_or_add(3, copy.c_str(), &list);  // same text, another address
    EXPECT_NE(other, k);
    EXPECT_EQ(list, other);
    // A negative key and a null text are refused without adding a record.
    EXPECT_EQ(cad_keyed_get_or_add(-1, abc, &list), nullptr);
    EXPECT_EQ(cad_keyed_get_or_add(4, nullptr, &list), nullptr);
    EXPECT_EQ(cad_keyed_find(3, abc, list), k);
    cad_keyed_free(&list);
    EXPECT_EQ(list, nullptr);
}

TEST_F(ModelCadExportNames, ExportableLayerCounts)
{
    ListHead layers{};
    const int types[] = {0, 1, 2, 3, 14, 4, 13, 21, 6};
    // The list starts empty, so lyr_find has to supply a record for each number asked for.
    for (int i = 0; i < 9; ++i)
        lyr_put_type(lyr_find(&layers, i), types[i]);
    // Starting at -1 shows that both counts are really written.
    int electrical = -1;
    int total = -1;
    cad_export_layer_counts(&layers, &electrical, &total);
    EXPECT_EQ(electrical, 5);
    EXPECT_EQ(total, 7);  // Temporary and NC data layers are left out
    EXPECT_EQ(cad_layer_exportable(lyr_find(&layers, 6)), 0);
    EXPECT_EQ(cad_layer_exportable(lyr_find(&layers, 5)), 1);
    // This list is local and not part of the design, so the fixture's teardown would not free its
    // layers.
    lyr_list_clear(state, &layers);
}

TEST_F(ModelCadExportNames, PlaneNetCodes)
{
    // The two integers only lend distinct addresses. A net must be compared by pointer here and
    // never read, as there is no net record behind it.
    int net_a_storage = 0;
    int net_b_storage = 0;
    auto* net_a = reinterpret_cast<NetRec*>(&net_a_storage);
    auto* net_b = reinterpret_cast<NetRec*>(&net_b_storage);
    LayerRec* inner = layer(1, 1, "IN1");
    LayerRec* plane = layer(2, 2, "GND");
    // Adds a closed triangle whose last point repeats the first. Only subtype 2 counts as a plane
    // area.
    auto add_plane = [&](LayerRec* l, NetRec* net, int subtype) {
        ListHead* ring = vtx_list_new();
        vtx_append(ring, 0, 0, 0);
        vtx_append(ring, 100, 0, 0);
        vtx_append(ring, 100, 100, 0);
        vtx_append(ring, 0, 0, 0);
        DrawAttr attr{l, -1, 0, 0};
        itm_add_poly(state, dsn_item_list(state), ring, &attr, 1, subtype, net, 1);
    };
    // Set to a real pointer first, so the null below proves that the function clears it.
    NetRec* out = net_b;
    EXPECT_EQ(cad_plane_net_code(plane, &out), 12);  // nothing on it
    EXPECT_EQ(out, nullptr);
    add_plane(plane, net_a, 0);                       // not a plane area
    add_plane(plane, nullptr, 2);                     // no net
    EXPECT_EQ(cad_plane_net_code(plane, &out), 12);
    add_plane(plane, net_a, 2);
    add_plane(plane, net_a, 2);
    // Two areas of one net are still one net, which gives 17. A second net turns the code into 3,
    // and no usable net gives 12.
    EXPECT_EQ(cad_plane_net_code(plane, &out), 17);
    EXPECT_EQ(out, net_a);
    add_plane(plane, net_b, 2);
    EXPECT_EQ(cad_plane_net_code(plane, &out), 3);
    EXPECT_EQ(out, net_a);  // the first net is kept
    add_plane(inner, net_a, 2);
    // The area has the right subtype and a net, but the layer is of type 1, not 2, so it is not
    // looked at as a plane.
    EXPECT_EQ(cad_plane_net_code(inner, &out), 12);
}

TEST_F(ModelCadExportNames, ItemWidthFallsBackToTheAperture)
{
    Aperture* square = apt_create(2);
    apt_set_size_x(square, 5000);
    const int index = apt_table_add(state->apertures, square);
    // The table must hold its own copy: the aperture is deleted here, yet its size 5000 is read
    // through the index below.
    apt_delete(square);
    ASSERT_GE(index, 0);
    LayerRec* l = layer(1, 0, "TOP");
    ListHead* ends = vtx_list_new();
    vtx_append(ends, 0, 0, 0);
    vtx_append(ends, 10, 0, 0);
    // The last value, width -1, means the item has no width of its own and takes the aperture's.
    // Zero is a real width and must not fall back, as the last check shows.
    DrawAttr attr{l, index, 0, -1};
    Item* drawn = itm_add_line(state, dsn_item_list(state), ends, &attr, nullptr, 0);
    EXPECT_EQ(cad_item_width(drawn, state->apertures), 5000);
    drawn->width = 300;
    EXPECT_EQ(cad_item_width(drawn, state->apertures), 300);
    drawn->width = 0;
    EXPECT_EQ(cad_item_width(drawn, state->apertures), 0);
}

TEST_F(ModelCadExportNames, SameFootprintsAndBlankNamesDoNotAsk)
{
    component("U1", "74HC00", 0);
    component("U4", "74hc00", 0);  // same footprint: no question
    component("R1", " ", 1);       // blank names never count
    component("R2", " ", 2);
    EXPECT_EQ(cad_check_device_names(state), 0);
    // Two boxes are expected, one for each earlier component with another footprint. The one for
    // U4 also shows that "74hc00" and "74HC00" count as the same name.
    component("U2", "74HC00", 1);  // differs from U1 and from U4
    plat::expect_box("Interface will abort", plat::IDYES);
    plat::expect_box("Interface will abort", plat::IDYES);
    EXPECT_EQ(cad_check_device_names(state), 1);
    EXPECT_EQ(plat::unexpected_report(), "");
    // The report above catches a question too many, this one a question too few.
    EXPECT_TRUE(plat::unused_expectations().empty());
}

TEST_F(ModelCadExportNames, DeviceNameQuestionsPerPair)
{
    component("U1", "74HC00", 0);
    component("U2", "74HC00", 1);
    component("U3", "74HC00", 2);
    // Three components with three footprints make three pairs: U1-U2, U1-U3 and U2-U3. Yes goes on
    // to the next pair.
    for (int i = 0; i < 3; ++i)
        plat::expect_box("Interface will abort", plat::IDYES);
    EXPECT_EQ(cad_check_device_names(state), 1);
    int boxes = 0;
    for (const plat::UiLogEntry& e : plat::ui_log()) {
        if (e.kind != "box")
            continue;
        if (boxes == 0) {
            EXPECT_EQ(e.text, "Components U1 and U2 both use 74HC00 Device Name\nbut have different footprints.\n"
                              "Continue to Check?");
        }
        ++boxes;
    }
    EXPECT_EQ(boxes, 3);
    EXPECT_EQ(plat::unexpected_report(), "");
}

TEST_F(ModelCadExportNames, AnsweringNoEndsTheCheck)
{
    component("U1", "74HC00", 0);
    component("U2", "74HC00", 1);
    component("U3", "74HC00", 2);
    // No stops after the first of three pairs, so a single box is queued. The result is still 1,
    // because a difference was found.
    plat::expect_box("Interface will abort", plat::IDNO);
    EXPECT_EQ(cad_check_device_names(state), 1);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_TRUE(plat::unused_expectations().empty());
}

TEST(ModelCadExportNamesPlain, TemporaryFilesAreNewAndOpen)
{
    char path[512];
    // A non-null value that is never used as a file; it shows that the function sets out itself,
    // on success and, further down, to null on failure.
    std::FILE* out = reinterpret_cast<std::FILE*>(&path);
    ASSERT_EQ(cad_temp_file(path, sizeof path, &out), 0);
    ASSERT_NE(out, nullptr);
    const char* base = std::strrchr(path, '/');
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(std::strncmp(base + 1, "CX", 2), 0);
    EXPECT_EQ(std::fputs("x", out) >= 0, true);
    // The caller owns the open file and its name, so it has to both close and remove it.
    std::fclose(out);
    std::remove(path);

    // Four bytes cannot hold the path, so the call returns 2 and hands back no open file; a null
    // buffer gets the same code.
    char tiny[4];
    out = reinterpret_cast<std::FILE*>(&path);
    EXPECT_EQ(cad_temp_file(tiny, sizeof tiny, &out), 2);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(cad_temp_file(nullptr, 10, &out), 2);
}

}  // namespace
