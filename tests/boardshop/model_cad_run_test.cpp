// Scratch records of a CAD import run: the layer map, style records,
// footprint name maps with their second name, the field list, name joining
// and polar points.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "model/cad_run.h"
#include "model/model.h"

namespace {

LayerRec* cad_run_test_layer(int n) { return reinterpret_cast<LayerRec*>(std::uintptr_t(0x1000 * n)); }

TEST(CadRunLayerMap, NumbersAndTypesFindTheirEntries)
{
    CadListHead map{};
    EXPECT_EQ(cad_layer_map_add(1, 117, cad_run_test_layer(1), nullptr, &map), 0);
    EXPECT_EQ(cad_layer_map_add(12, 98, cad_run_test_layer(2), nullptr, &map), 0);
    EXPECT_EQ(cad_layer_map_add(2, 117, cad_run_test_layer(3), nullptr, &map), 0);
    EXPECT_EQ(cad_layer_map_add(1, 117, cad_run_test_layer(4), nullptr, &map), 0);
    EXPECT_EQ(cad_layer_map_layer(&map, 1), cad_run_test_layer(1));  // the first of that number
    EXPECT_EQ(cad_layer_map_layer(&map, 2), cad_run_test_layer(3));
    EXPECT_EQ(cad_layer_map_layer(&map, 7), nullptr);
    auto* first = static_cast<CadLayerMapEntry*>(map.first);
    int signal = 0;
    for (CadLayerMapEntry* e = cad_layer_map_next_of_type(first, 117); e; e = cad_layer_map_next_of_type(e->next, 117))
        ++signal;
    EXPECT_EQ(signal, 3);
    EXPECT_EQ(cad_layer_map_next_of_type(first, 98)->number, 12);
    EXPECT_EQ(cad_layer_map_next_of_type(first, 81), nullptr);
    cad_layer_map_free(&map);
    EXPECT_EQ(map.first, nullptr);
    EXPECT_EQ(map.last, nullptr);
    EXPECT_EQ(cad_layer_map_layer(&map, 1), nullptr);
}

TEST(CadRunStyles, FoundWithoutRegardToCaseInOrder)
{
    CadListHead styles{};
    cad_style_add("(Default)", nullptr, 4, cad_run_test_layer(1), kCadClearanceNotSet, &styles);
    cad_style_add("SMD", nullptr, 5, cad_run_test_layer(2), 127000, &styles);
    cad_style_add("smd", nullptr, 6, nullptr, 0, &styles);
    ASSERT_NE(cad_style_find("(default)", &styles), nullptr);
    EXPECT_EQ(cad_style_find("(default)", &styles)->dcode, 4);
    EXPECT_EQ(cad_style_find("Smd", &styles)->dcode, 5);
    EXPECT_EQ(cad_style_find("Smd", &styles)->clearance, 127000);
    EXPECT_STREQ(cad_style_find("SMD", &styles)->name, "SMD");
    EXPECT_EQ(cad_style_find("SM", &styles), nullptr);
    cad_style_list_free(&styles);
    EXPECT_EQ(styles.first, nullptr);
}

TEST(CadRunNameMap, FirstAndSecondNames)
{
    CadFpNameList map{};
    auto* a = reinterpret_cast<FootprintDef*>(std::uintptr_t(0x100));
    auto* b = reinterpret_cast<FootprintDef*>(std::uintptr_t(0x200));
    cad_name_map_add("DIP14", "DIP14_ORIG", a, &map);
    cad_name_map_add(std::string(100, 'L').c_str(), "", b, &map);
    EXPECT_EQ(cad_name_map_find("dip14", &map)->footprint, a);
    EXPECT_EQ(cad_name_map_find("DIP14_ORIG", &map), nullptr);
    EXPECT_EQ(cad_name_map_find_other("dip14_orig", &map)->footprint, a);
    EXPECT_EQ(cad_name_map_find(std::string(63, 'L').c_str(), &map)->footprint, b);  // cut to 63
    EXPECT_EQ(cad_name_map_find_other("", &map)->footprint, b);  // no second name: empty
    cad_name_map_free(&map);
    EXPECT_EQ(cad_name_map_find("DIP14", &map), nullptr);
}

TEST(CadRunFields, NameKeepsItsFirstValue)
{
    cad_fields_reset();
    ASSERT_NE(cad_field_set("Title", "Board A"), nullptr);
    ASSERT_NE(cad_field_set("Rev", "3"), nullptr);
    EXPECT_STREQ(cad_field_set("Title", "Board B")->value, "Board A");
    EXPECT_STREQ(cad_field_value("Title"), "Board A");
    EXPECT_STREQ(cad_field_value("Rev"), "3");
    EXPECT_EQ(cad_field_value("title"), nullptr);  // exact comparison
    cad_fields_reset();
    EXPECT_EQ(cad_field_value("Title"), nullptr);
    ASSERT_NE(cad_field_set("Title", "Board C"), nullptr);
    EXPECT_STREQ(cad_field_value("Title"), "Board C");
    cad_fields_free();
    EXPECT_EQ(cad_field_value("Title"), nullptr);
}

TEST(CadRunNames, AppendOnlyWhatFits)
{
    struct Case {
        const char* name;
        const char* text;
        int status;
        const char* result;
    };
    const Case cases[] = {
        {"DIP14", "SO14", 0, "DIP14/SO14"},
        {"ABCDEFGHIJ", "KLMN", 0, "ABCDEFGHIJ/KLMN"},     // 15 exactly
        {"ABCDEFGHIJKLMN", "P1", 1, "ABCDEFGHIJKLMN"},    // 17 does not fit
        {"", "", 0, "/"},
    };
    for (const Case& c : cases) {
        char name[16];
        std::strcpy(name, c.name);
        EXPECT_EQ(cad_name_append(name, c.text), c.status) << c.name;
        EXPECT_STREQ(name, c.result) << c.name;
    }
}

TEST(CadRunGeometry, PolarPointsTruncateTowardZero)
{
    const double pi = std::acos(-1.0);
    struct Case {
        double radius, degrees;
        std::int32_t x, y;
    };
    const Case cases[] = {
        {1000, 0, 1100, 200},
        {1000, 90, 100, 1200},
        {1000, 180, -900, 200},
        {1000, 350, 1084, 27},   // 984.8, -173.6
        {1000, 190, -884, 27},   // -984.8, -173.6
    };
    for (const Case& c : cases) {
        const DbPoint p = cad_polar_point(100, 200, c.radius, c.degrees * pi / 180.0);
        EXPECT_EQ(p.x, c.x) << c.degrees;
        EXPECT_EQ(p.y, c.y) << c.degrees;
    }
}

}  // namespace
