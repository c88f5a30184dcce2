// Tango PRO / ACCEL EDA import: the file header (units and plane clearance),
// layer definitions (types, names, plane nets, the layer map) and the
// progress meter over the file.
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "cadx/accel_internal.h"
#include "cadx/tango_import.h"
#include "checks/checks.h"
#include "cadx_tango_test_util.h"
#include "model/model.h"
#include "model/records.h"

namespace {

using TangoLayers = tango_test::ReaderTest;

TEST_F(TangoLayers, HeaderSetsUnitsAndPlaneClearance)
{
    struct Case {
        const char* name;
        std::string text;
        const char* box;  // empty: none
        int reader_unit, design_unit;
        std::int32_t clearance;
    };
    const Case cases[] = {
        {"millimetres", "(ASCIIHEADER (asciiVersion 3 0) (fileUnits MM) (planeSwell 0.2))", "", kAccelUnitMm, 1,
         100000},
        {"mils, clearance before the unit", "(ASCIIHEADER (planeSwell 12) (FILEUNITS mil))", "", kAccelUnitMil, 0,
         152400},
        {"clearance in its own unit", "(ASCIIHEADER (FILEUNITS MIL) (PLANESWELL 1 mm))", "", kAccelUnitMil, 0,
         500000},
        {"unknown unit: mils", "(ASCIIHEADER (FILEUNITS INCH))", "Unknown file unit \"INCH\"", kAccelUnitMil, 0,
         127000},
        {"no keyword: unchanged", "(ASCIIHEADER (FILEUNITS \"MM\"))", "file unit is not a keyword", kAccelUnitMil, 1,
         127000},
    };
    for (const Case& c : cases) {
        unit_set_current(state, 1);
        AccelReader* reader = inside(c.text + " (NEXT)");
        if (*c.box)
            plat::expect_box(c.box, plat::IDOK);
        std::int32_t clearance = -1;
        EXPECT_EQ(tango_read_header(reader, &clearance), kAccelOk) << c.name;
        EXPECT_EQ(clearance, c.clearance) << c.name;
        EXPECT_EQ(reader->unit, c.reader_unit) << c.name;
        EXPECT_EQ(state->settings->unit_system, c.design_unit) << c.name;
        int object = 0;
        EXPECT_EQ(accel_next_object(reader, &object), kAccelOk) << c.name;  // the header was read to its end
        EXPECT_STREQ(reader->text, "NEXT") << c.name;
        done();
    }
}

TEST_F(TangoLayers, LayerDefinitionsTypeAndRenameLayers)
{
    AccelReader* reader = inside(
        "(PCBDESIGN\n"
        "(layerDef \"Top\" (layerNum 1) (layerType Signal) (extra 1))\n"
        "(layerDef \"bottom\" (layerNum 2) (layerType Signal))\n"
        "(layerDef \"Inner 1\" (layerNum 12 (x)) (layerType Signal))\n"
        "(layerDef \"Top Silk\" (layerNum 6) (layerType NonSignal))\n"
        "(layerDef \"BOT MASK\" (layerNum 5) (layerType NonSignal))\n"
        "(layerDef \"Notes here\" (layerNum 20) (layerType User))\n"
        "(layerDef \"Inner 2\" (layerNum 13) (layerType Plane) (layerBias AutoBias) (netNameRef \"VCC\") (x))\n"
        "(layerDef \"Inner 3\" (layerNum 14) (layerType Plane))\n"
        ")");
    struct Expected {
        int number;
        int type;
        const char* name;
        int keyword;
    };
    const Expected expected[] = {
        {1, 0, "Top", kAkSignal},         {2, 3, "bottom", kAkSignal},       {12, 1, "Inner1", kAkSignal},
        {6, 7, "TopSilk", kAkNonsignal},  {5, 12, "BOTMASK", kAkNonsignal},  {20, 4, "Noteshere", accel_keyword_index("USER")},
        {13, 2, "Inner2", kAkPlane},      {14, 2, "Inner3", kAkPlane},
    };
    int object = 0;
    for (const Expected& e : expected) {
        ASSERT_EQ(accel_next_object(reader, &object), kAccelOk) << e.name;
        ASSERT_EQ(object, kAoLayerdef);
        ASSERT_EQ(tango_read_layer_def(reader), kAccelOk) << e.name;
    }
    EXPECT_EQ(accel_next_object(reader, &object), kAccelUnexpected);  // every definition read to its end
    auto* entry = static_cast<CadLayerMapEntry*>(g_tango.layer_map.first);
    for (const Expected& e : expected) {
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->number, e.number) << e.name;
        EXPECT_EQ(entry->keyword, e.keyword) << e.name;
        ASSERT_EQ(entry->layer, lyr_find(state->current_list, e.number - 1)) << e.name;
        EXPECT_EQ(entry->layer->type, e.type) << e.name;
        EXPECT_STREQ(entry->layer->name, e.name);
        entry = entry->next;
    }
    EXPECT_EQ(entry, nullptr);
    NetRec* vcc = net_find(state, "VCC");
    ASSERT_NE(vcc, nullptr);
    EXPECT_EQ(cad_layer_map_next_of_type(static_cast<CadLayerMapEntry*>(g_tango.layer_map.first), kAkPlane)->net,
              vcc);
    done();
}

TEST_F(TangoLayers, MalformedLayerDefinitionsFailWithTheirLine)
{
    const struct {
        const char* name;
        std::string text;
        const char* box;
    } cases[] = {
        {"no name", "(LAYERDEF\n(layerNum 1) (layerType Signal))", "Invalid layer definition (line 2)"},
        {"no number", "(LAYERDEF \"Top\"\n\n(layerType Signal))", "Invalid layer definition (line 3)"},
        {"type first", "(LAYERDEF \"Top\" (layerType Signal) (layerNum 1))", "Invalid layer definition (line 1)"},
        {"no type keyword", "(LAYERDEF \"Top\" (layerNum 1) (layerType \"Signal\"))",
         "Invalid layer definition (line 1)"},
        {"layer 0", "(LAYERDEF \"Top\" (layerNum 0) (layerType Signal))", "Invalid layer definition (line 1)"},
    };
    for (const auto& c : cases) {
        AccelReader* reader = inside(c.text);
        plat::expect_box(c.box, plat::IDOK);
        EXPECT_EQ(tango_read_layer_def(reader), kAccelError) << c.name;
        done();
    }
    EXPECT_EQ(g_tango.layer_map.first, nullptr);
}

TEST_F(TangoLayers, MeterMovesEveryTwentiethAndCancels)
{
    AccelReader* reader = inside("(PCBDESIGN " + std::string(1988, ' ') + ")");
    std::int32_t closed = -1;
    str_copy_n(g_tango.title, "Import ACCEL EDA File", sizeof g_tango.title);
    tango_progress_start(file, g_tango.title, &closed);
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(g_tango.size, 2000);
    EXPECT_EQ(g_tango.step, 100);
    EXPECT_EQ(std::ftell(file), 0);
    int status = -1;
    reader->chars_since_step = 100;
    EXPECT_EQ(tango_progress_step(reader, &status), kAccelOk);
    EXPECT_EQ(g_tango.done, 0);
    reader->chars_since_step = 150;
    EXPECT_EQ(tango_progress_step(reader, &status), kAccelOk);
    EXPECT_EQ(g_tango.done, 150);
    EXPECT_EQ(reader->chars_since_step, 0);
    ui_progress_close();
    // Cancel pressed on a new meter shows at its next step
    plat::expect_dialog("MeterDlgBox", {plat::ui::click(plat::IDCANCEL)});
    tango_progress_start(file, g_tango.title, &closed);
    reader->chars_since_step = 50;
    EXPECT_EQ(tango_progress_step(reader, &status), kAccelOk);
    reader->chars_since_step = 1000;
    EXPECT_EQ(tango_progress_step(reader, &status), kAccelCancelled);
    EXPECT_EQ(status, kAccelCancelled);
    ui_progress_close();
    done();
}

}  // namespace
