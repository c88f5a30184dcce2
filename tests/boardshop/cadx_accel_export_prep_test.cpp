// ACCEL ASCII export preparation: the origin and workspace numbers, the
// refusals before writing, the numbering and naming of layers, and the file
// header, design header, layer definitions and netlist written from them.
#include <cstdio>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "aperture/aperture.h"
#include "cadx/accel_export.h"
#include "cadx/accel_internal.h"
#include "cadx/tango_import.h"
#include "checks/checks.h"
#include "design/footprint.h"
#include "cadx_accel_test_util.h"
#include "design_fixture.h"
#include "model/model.h"
#include "model/records.h"

namespace {

// Checks what must be settled before an ACCEL file can be written, then the leading sections built
// from it. accel_prepare refuses a design without a Top and a Bottom layer or without data;
// otherwise it leaves the origin, the extents and the list of numbered layers in the global
// g_accelx. The layer definitions read that list, so their test prepares first. The design header
// and netlist tests instead set the parts of g_accelx they need by hand. Positions use 12700 units
// per mil.
TEST(AccelExportNumbers, OriginAndWorkspace)
{
    // Origins are whole multiples of 100 mil (1270000) or, in metric, of 10 mm (5000000), and none
    // lies above the low edge. Some space is kept below the data: 12000000 gives 5000000 although
    // 10000000 would fit. A low edge of 1000000 still gives 0, while -1 already needs a full step
    // down to -5000000.
    const struct {
        std::int32_t low;
        int metric;
        std::int32_t origin;
    } origins[] = {
        {1000000, 0, 0}, {5000000, 0, 2540000}, {-5000000, 0, -5080000}, {1000000, 1, 0}, {-1, 1, -5000000},
        {12000000, 1, 5000000},
    };
    for (const auto& c : origins)
        EXPECT_EQ(accel_export_origin(c.low, c.metric), c.origin) << c.low;
    EXPECT_EQ(accel_workspace_size(29000000, 0), 63500000);
    EXPECT_EQ(accel_workspace_size(38000000, 0), 63500000);
    // A margin of one step is kept here as well: 62230000 + 1270000 = 63500000 just fits, and one
    // unit more takes the next size. In metric the limit is 50000000 - 5000000 = 45000000.
    EXPECT_EQ(accel_workspace_size(62230000, 0), 63500000);
    EXPECT_EQ(accel_workspace_size(62230001, 0), 127000000);
    EXPECT_EQ(accel_workspace_size(45000000, 1), 50000000);
    EXPECT_EQ(accel_workspace_size(45000001, 1), 100000000);
}

class AccelExportPrep : public accel_test::WriterTest {
protected:
    void TearDown() override
    {
        // The export's layer list points at layers of the design, so it is released before the
        // base fixture's teardown runs.
        accel_export_release();
        accel_test::WriterTest::TearDown();
    }
    // Changes a layer the design already has instead of adding one, so the number must exist in
    // the current list.
    LayerRec* layer(int number, int type, const char* name)
    {
        LayerRec* l = lyr_find(state->current_list, number);
        lyr_put_type(l, type);
        str_copy_n(l->name, name, sizeof l->name);  // as a design file may give it, blanks kept
        return l;
    }
    // Gives the design one line from (1000000, 2000000) to (30000000, 40000000), whose extents the
    // origin and workspace checks rely on. A failed assertion here leaves only this helper, not
    // the calling test.
    void some_data(LayerRec* on)
    {
        ListHead* vertices = vtx_list_new();
        vtx_append(vertices, 1000000, 2000000, 0);
        vtx_append(vertices, 30000000, 40000000, 0);
        const DrawAttr attr{on, -1, 1, 0};
        ASSERT_NE(itm_add_line(state, dsn_item_list(state), vertices, &attr, nullptr, 1), nullptr);
    }
};

TEST_F(AccelExportPrep, RefusesWithoutTopBottomOrData)
{
    // Types 0 and 3 mark the top and bottom layers, so moving such layers to type 4 leaves the
    // design with neither.
    for (auto* l = static_cast<LayerRec*>(state->current_list->first); l; l = l->next)
        if (l->type == 0 || l->type == 3)
            lyr_put_type(l, 4);
    LayerRec* top = layer(0, 0, "Top");
    // The expected message has to be announced before the call that shows it. Top alone is not
    // enough, and once Bottom exists the next obstacle is the lack of data.
    plat::expect_box("needs a Top and a Bottom layer", plat::IDOK);
    EXPECT_EQ(accel_prepare(state), 1);
    layer(1, 3, "Bottom");
    plat::expect_box("There is no data to export", plat::IDOK);
    EXPECT_EQ(accel_prepare(state), 1);
    some_data(top);
    EXPECT_EQ(accel_prepare(state), 0);
    // The low corner (1000000, 2000000) is too near zero to move the origin, so both parts stay 0.
    EXPECT_EQ(g_accelx.ox, 0);
    EXPECT_EQ(g_accelx.oy, 0);
    EXPECT_EQ(g_accelx.box.minx, 1000000);
}

TEST_F(AccelExportPrep, LayersAreNumberedAndNamed)
{
    for (auto* l = static_cast<LayerRec*>(state->current_list->first); l; l = l->next)
        lyr_put_type(l, 13);  // nothing else is exported
    LayerRec* top = layer(0, 0, "Top");
    LayerRec* bottom = layer(1, 3, "Solder side");
    LayerRec* inner4 = layer(2, 1, "Inner Layer 4");
    LayerRec* inner45 = layer(3, 1, "Inner Layer 45");
    LayerRec* silk = layer(4, 7, "Silk");
    LayerRec* notes = layer(5, 4, "Notes 1234");
    LayerRec* gnd = layer(6, 2, "GND plane");
    LayerSet* span = lyr_set_get(dsn_layer_sets(state), 1);
    ASSERT_NE(span, nullptr);
    span->type = 1;
    // The span lists inner45 ahead of inner4, the reverse of their layer numbers. The export
    // numbers 12 and 13 follow the span, so this order matters to the table below.
    lyr_set_put_member(span, 1, top);
    lyr_set_put_member(span, 2, inner45);
    lyr_set_put_member(span, 3, inner4);
    some_data(top);
    ASSERT_EQ(accel_prepare(state), 0);
    // Top, bottom and silk take fixed numbers and names, whatever the design calls them: "Solder
    // side" becomes "Bottom". Both inner names would shorten to "Inner Lay", so the second one
    // becomes "Layer_3" to stay unique. Layers without a fixed place are numbered from 12 on.
    const struct {
        LayerRec* layer;
        int number;
        const char* name;
        int keyword;
    } expected[] = {
        {top, 1, "Top", kAkSignal},          {inner45, 12, "Inner Lay", kAkSignal},
        {inner4, 13, "Layer_3", kAkSignal},  {bottom, 2, "Bottom", kAkSignal},
        {silk, 6, "Top Silk", kAkNonsignal}, {notes, 14, "Notes 1234", kAkNonsignal},
        {gnd, 15, "GND plane", kAkPlane},
    };
    for (const auto& e : expected) {
        EXPECT_EQ(accel_layer_number(e.layer), e.number) << e.name;
        CadLayerName* entry = cad_export_layer_find(g_accelx.layers, e.layer);
        ASSERT_NE(entry, nullptr) << e.name;
        EXPECT_STREQ(entry->name, e.name);
        EXPECT_EQ(entry->writer_code, e.keyword) << e.name;
    }
    int count = 0, without_layer = 0;
    for (CadLayerName* entry = g_accelx.layers; entry; entry = entry->next, ++count)
        without_layer += entry->layer ? 0 : 1;
    // Eleven fixed entries plus two inner layers, the notes and the plane make 15. Three of the
    // fixed ones have a layer here, which leaves 8 without.
    EXPECT_EQ(count, 15);
    EXPECT_EQ(without_layer, 8);  // Board, the masks, Bot Silk, pastes and assemblies
    // Layer 7 kept type 13, so it was given no number.
    EXPECT_EQ(accel_layer_number(lyr_find(state->current_list, 7)), -1);

    // the layer definitions, a plane with the net of its plane area
    tango_context_reset(state);
    NetRec* net = net_find_or_create(state, "GND");
    ListHead* outline = vtx_list_new();
    for (const auto& p : {std::pair{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}})
        vtx_append(outline, p.first, p.second, 0);
    // The plane layer's definition takes its net from this area, so the area must exist before the
    // definitions are written. The outline repeats its first point to close.
    ASSERT_NE(tango_add_polygon(state, dsn_item_list(state), 1, net, outline, gnd, 2, 1), nullptr);
    std::FILE* f = std::tmpfile();
    ASSERT_EQ(accel_write_layer_defs(f, 2), 0);
    const std::string text = accel_test::text_of(f);
    std::fclose(f);
    // Searching backwards from position 0 can match only at the start, so this also proves that
    // Top is defined first.
    EXPECT_EQ(text.rfind("  (LAYERDEF \"Top\"\n    (LAYERNUM 1)\n    (LAYERTYPE SIGNAL)\n  )\n", 0), 0u) << text;
    EXPECT_NE(text.find("  (LAYERDEF \"GND plane\"\n    (LAYERNUM 15)\n    (LAYERTYPE PLANE)\n"
                        "    (NETNAMEREF \"GND\")\n  )\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("  (LAYERDEF \"Top Paste\"\n    (LAYERNUM 8)\n    (LAYERTYPE NONSIGNAL)\n  )\n"),
              std::string::npos);
    tango_free_context();
}

TEST_F(AccelExportPrep, HeadersOfTheFileAndTheDesign)
{
    std::FILE* f = std::tmpfile();
    // The path holds single backslashes, and the writer doubles them inside the quoted string. The
    // last argument selects the ACCEL_ASCII keyword, and 0 selects TANGOPRO_ASCII.
    ASSERT_EQ(accel_write_header(f, "C:\\out\\board.pcb", 1), 0);
    EXPECT_EQ(accel_test::text_of(f),
              "ACCEL_ASCII \"C:\\\\out\\\\board.pcb\"\n\n(ASCIIHEADER\n  (ASCIIVERSION 1 1)\n  (FILEUNITS MIL)\n)\n\n");
    std::fclose(f);
    state->settings->unit_system = 1;
    f = std::tmpfile();
    ASSERT_EQ(accel_write_header(f, "b.pcb", 0), 0);
    EXPECT_EQ(accel_test::text_of(f).substr(0, 25), "TANGOPRO_ASCII \"b.pcb\"\n\n(");
    EXPECT_NE(accel_test::text_of(f).find("(FILEUNITS MM)"), std::string::npos);
    std::fclose(f);
    // The design header below is expected in mils, so the unit goes back before it is written.
    state->settings->unit_system = 0;

    f = std::tmpfile();
    plat::expect_box("There is no data to export", plat::IDOK);
    EXPECT_EQ(accel_write_design_header(f, 2), 1);
    std::fclose(f);
    layer(0, 0, "Top");
    some_data(lyr_find(state->current_list, 0));
    // the export origin the preparation found: the design's origin lies at
    // minus it in the file
    g_accelx.ox = -1270000;
    g_accelx.oy = 2540000;
    f = std::tmpfile();
    // The line spans 29000000 by 38000000, which is below 62230000, so the workspace is 63500000 /
    // 12700 = 5000 mil in both directions.
    ASSERT_EQ(accel_write_design_header(f, 2), 0);
    EXPECT_EQ(accel_test::text_of(f),
              "  (PCBDESIGNHEADER\n"
              "    (WORKSPACESIZE 5000 5000)\n"
              "    (RELORIGIN 100 -200)\n"
              "    (GRIDDFNS\n"
              "      (GRID \"5MIL\")\n"
              "      (GRID \"10MIL\")\n"
              "      (GRID \"12.5MIL\")\n"
              "      (GRID \"25MIL\")\n"
              "      (GRID \"50MIL\")\n"
              "      (GRID \"100MIL\")\n"
              "    )\n"
              "    (DESIGNINFO\n"
              "      (DESIGNTITLE \" \")\n"
              "      (DESIGNAUTHOR \" \")\n"
              "      (DESIGNDATE \" \")\n"
              "      (DESIGNTIME \" \")\n"
              "      (DESIGNREVISION \" \")\n"
              "    )\n"
              "    (SOLDERSWELL 7.5)\n"
              "    (PASTESWELL 0)\n"
              "    (PLANESWELL 10)\n"
              "  )\n");
    std::fclose(f);
}

TEST_F(AccelExportPrep, NetlistNamesInstancesNodesAndPlanes)
{
    undo_set_recording(0);
    pst_reset_all(state->padstack_tables[0]);
    LayerRec* top = layer(0, 0, "Top");
    LayerRec* gnd_plane = layer(2, 2, "GND");
    Padstack* thru = pst_nth(state->padstack_tables[0], 0);
    // The pins created below use this padstack, so its pad on Top is set up before them.
    pst_set_layer_dcode(thru, top, apt_table_find_or_add_shape(state->apertures, 1, 1000, 1000, 0.0, nullptr, nullptr));
    thru->in_use = 1;
    FootprintDef dip{};
    std::strcpy(dip.name, "DIP");
    const struct {
        const char* refdes;
        const char* device;
    } parts[] = {{"U1", "7400"}, {"U2", ""}};
    for (const auto& p : parts) {
        ListHead pins{};
        pin_create(state, &pins, thru, 0, 0, 2, -1, 0, "1");
        pin_create(state, &pins, thru, 1000, 0, 2, -1, 0, "A3");
        Component* c = cmp_create(state, dsn_component_list(state), &dip, 0, 0, 0.0, 0, &pins, nullptr);
        // The component keeps pins of its own, as the connections below still find them after
        // these are deleted. pin_delete also unlinks the pin, which is what ends the loop.
        while (pins.first)
            pin_delete(state, &pins, static_cast<CompPin*>(pins.first));
        cmp_set_refdes(c, p.refdes);
        cmp_set_device_name(c, p.device);
    }
    NetRec* gnd = net_find_or_create(state, "GND");
    NetRec* sig = net_find_or_create(state, "SIG");
    // Pins are looked up by part and pin name, so the components must already carry their
    // reference names.
    ASSERT_EQ(cad_connect_pin(state, gnd, "U1", "1"), 0);
    ASSERT_EQ(cad_connect_pin(state, gnd, "U2", "A3"), 0);
    ASSERT_EQ(cad_connect_pin(state, sig, "U2", "1"), 0);
    tango_context_reset(state);
    ListHead* outline = vtx_list_new();
    for (const auto& pt : {std::pair{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}})
        vtx_append(outline, pt.first, pt.second, 0);
    // This area on the plane layer is what marks GND with ISPLANE; SIG has none and is written
    // without it.
    ASSERT_NE(tango_add_polygon(state, dsn_item_list(state), 1, gnd, outline, gnd_plane, 2, 1), nullptr);
    tango_free_context();
    // accel_prepare is not run here, so the context is started and the components are collected by
    // hand before the netlist is written.
    cad_export_begin(state, &g_accelx.context, 2, 11);
    ASSERT_EQ(cad_export_components(state), 0);
    std::FILE* f = std::tmpfile();
    ASSERT_EQ(accel_write_netlist(f, 0), 0);
    const std::string text = accel_test::text_of(f);
    std::fclose(f);
    // U1 is listed under its device name 7400, while U2 falls back to the footprint name DIP.
    EXPECT_EQ(text,
              "(NETLIST \"Netlist_1\"\n"
              "  (COMPINST \"U1\"\n"
              "    (COMPREF \"7400\")\n"
              "  )\n"
              "  (COMPINST \"U2\"\n"
              "    (COMPREF \"DIP\")\n"
              "  )\n"
              "  (NET \"GND\" (ISPLANE TRUE)\n"
              "    (NODE \"U1\" \"1\")\n"
              "    (NODE \"U2\" \"A3\")\n"
              "  )\n"
              "  (NET \"SIG\"\n"
              "    (NODE \"U2\" \"1\")\n"
              "  )\n"
              ")\n");
    undo_set_recording(1);
}

}  // namespace
