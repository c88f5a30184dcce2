// PADS ASCII export: the field writers and piece splitting, the pad shape
// fields the apertures write, via pad stacks, the layer numbering and
// LAYER DATA blocks, the item writers and the whole-or-nothing target file.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "checks/net_records.h"
#include "design_fixture.h"
#include "design_test_util.h"
#include "design/footprint.h"
#include "display/text/text_style.h"
#include "frame/cmd.h"
#include "model/model.h"
#include "model/records.h"
#include "pads/pads.h"
#include "pads/pads_export.h"
#include "frame_test_util.h"
#include "pads_test_util.h"
#include "plat/testdriver.h"

namespace {

using design_test::written_by;

// the export's limits and layer arrays as a version sets them, without a design
struct ExportLimits {
    explicit ExportLimits(int limit, int copper = 2)
    {
        saved = g_padsx;
        g_padsx.piece_limit = limit;
        g_padsx.item_limit = limit == 99 ? 11000 : 5000000;
        g_padsx.copper_count = copper;
        g_padsx.warn_width_clamped = g_padsx.warn_pad_clamped = g_padsx.warn_polygon_split = 0;
    }
    ~ExportLimits() { g_padsx = saved; }
    PadsExport saved;
};

ListHead* corners(int n)
{
    ListHead* list = vtx_list_new();
    for (int i = 0; i < n; ++i)
        vtx_append(list, 12700 * i, 12700 * (i % 2), 0);
    return list;
}

// the corner lines of each piece a run writes, read back from its headers
std::vector<std::vector<std::string>> pieces_of(const std::string& text)
{
    std::vector<std::vector<std::string>> out;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        std::string line = text.substr(at, end - at);
        at = end + 1;
        if (line.rfind("OPEN", 0) == 0 || line.rfind("COPOPN", 0) == 0 || line.rfind("CLOSED", 0) == 0)
            out.emplace_back();
        else if (!out.empty())
            out.back().push_back(line);
    }
    return out;
}

TEST(PadsExportOut, FieldsAndBasicUnits)
{
    EXPECT_EQ(written_by([](std::FILE* f) { pads_put_coord(12700, f); }), " 38100 ");
    EXPECT_EQ(written_by([](std::FILE* f) { pads_put_xy_line(-1, 700000001, f); }), " -3  2100000000 \n");
    EXPECT_EQ(pads_basic(-700000001), -2100000000L);
    EXPECT_EQ(written_by([](std::FILE* f) { pads_put_pair("LAYER_NAME ", "Top", f); }), "LAYER_NAME  Top");
    EXPECT_EQ(written_by([](std::FILE* f) { pads_put_item_header("COPPER", "GR", 7, 2, "VCC", f); }),
              "GR7 COPPER 0 0  2 VCC\n");
    ExportLimits limits(99);
    // a piece header cuts a width above 250 mil and remembers it
    EXPECT_EQ(written_by([](std::FILE* f) { pads_put_piece(0, 5, 3, 4000000, 1, 2, f); }),
              "COPOPN 3  9525000  1  1 \n");
    EXPECT_EQ(g_padsx.warn_width_clamped, 1);
    EXPECT_EQ(written_by([](std::FILE* f) { pads_put_piece(2, 5, 99, 127000, 7, -1, f); }),
              "CLOSED 5  381000  7 \n");
}

TEST(PadsExportOut, SplitPiecesRepeatTheCornerWhereTheySplit)
{
    struct Case {
        int limit, n;
        std::vector<std::size_t> sizes;
    };
    const Case cases[] = {
        {99, 99, {99}},
        {99, 100, {98, 3}},
        {99, 199, {98, 98, 5}},
        {99, 198, {99, 99, 2}},
        {5000000, 300, {300}},
    };
    for (const Case& c : cases) {
        ExportLimits limits(c.limit);
        ListHead* list = corners(c.n);
        const std::string text = written_by([&](std::FILE* f) {
            pads_put_piece(1, c.n, pads_piece_size(c.n), 12700, 3, -1, f);
            pads_put_vertex_run(vtx_first(list), vtx_last(list), 12700, 0, 0, c.n, 3, -1, f);
        });
        auto pieces = pieces_of(text);
        ASSERT_EQ(pieces.size(), c.sizes.size()) << c.n << "\n" << text;
        EXPECT_EQ(pads_piece_count(c.n), std::int32_t(c.sizes.size())) << c.n;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_EQ(pieces[i].size(), c.sizes[i]) << c.n << " piece " << i;
            EXPECT_LE(pieces[i].size(), std::size_t(c.limit)) << c.n;
            // each piece after the first starts where the one before it ended
            if (i > 0) {
                EXPECT_EQ(pieces[i].front(), pieces[i - 1].back()) << c.n << " piece " << i;
            }
        }
        // the header of each continuation counts its own corners
        std::size_t header = text.find("OPEN", 1);
        for (std::size_t i = 1; i < pieces.size(); ++i, header = text.find("OPEN", header + 1))
            EXPECT_EQ(text.substr(header, 6 + std::to_string(pieces[i].size()).size()),
                      "OPEN " + std::to_string(pieces[i].size()) + " ")
                << c.n;
        vtx_list_free(list, 1);
    }
}

TEST(PadsExportOut, ArcAnglesRunCounterClockwise)
{
    ExportLimits limits(99);
    struct Case {
        std::int32_t sx, sy, ex, ey;
        const char* angles;
    };
    const std::int32_t r = 127000;
    const Case cases[] = {
        {0, r, r, 0, " 900  2700 "},    // 90 to 0 degrees: the long way round
        {0, -r, r, 0, " -900  900 "},   // from -90 degrees
        {r, 0, 0, r, " 0  900 "},
    };
    for (const Case& c : cases) {
        Item arc{};
        arc.kind = kItemArc;
        arc.width = 25400;
        arc.u.arc = ItemArc{0, 0, r, c.sx, c.sy, c.ex, c.ey};
        const std::string text = written_by([&](std::FILE* f) { pads_put_arc(&arc, 1, -1, 1, 0, 0, nullptr, f); });
        EXPECT_NE(text.find(c.angles), std::string::npos) << text;
        EXPECT_EQ(text.rfind("OPEN 3  76200  1 \n", 0), 0u) << text;
        // the circle's box follows the angles, then the end point
        EXPECT_NE(text.find(c.angles + std::string(" -381000  -381000  381000  381000 \n")), std::string::npos)
            << text;
    }
}

TEST(PadsExportShapes, ApertureShapeFields)
{
    ExportLimits limits(99);
    struct Case {
        int type;
        std::int32_t x, y;
        double rotation;
        int requested;
        const char* field;
        int clamped;
    };
    const std::int32_t mil = 12700;
    const Case cases[] = {
        {3, 60 * mil, 40 * mil, 0, 0, " 1524000 RF 0  2286000  0 ", 0},
        {3, 60 * mil, 40 * mil, 90, 0, " 1524000 RF 90  2286000  0 ", 0},
        {3, 60 * mil, 40 * mil, 180, 90, " 1524000 RF 90  2286000  0 ", 0},
        // a negative angle matches none of the right angles
        {3, 60 * mil, 40 * mil, 0, 270, " 2286000 O", 0},
        {2, 50 * mil, 50 * mil, 0, 0, " 1905000 S", 0},
        {2, 50 * mil, 50 * mil, 45, 0, " 1905000 O", 0},
        {1, 600 * mil, 600 * mil, 0, 0, " 19050000 R", 1},
        {1, 25 * mil, 25 * mil, 0, 0, " 952500 R", 0},
        {9, 20 * mil, 60 * mil, 0, 0, " 762000 OF 90  2286000  0 ", 0},
        {9, 20 * mil, 60 * mil, 90, 0, " 762000 OF 0  2286000  0 ", 0},
        {7, 800 * mil, 400 * mil, 0, 0, " 19050000 A 9525000 ", 1},
        {7, 80 * mil, 40 * mil, 0, 0, " 3048000 A 1524000 ", 0},
    };
    for (const Case& c : cases) {
        g_padsx.warn_pad_clamped = 0;
        Aperture* a = apt_from_params(c.type, c.x, c.y, 0.0, nullptr, nullptr);
        ASSERT_NE(a, nullptr) << c.type;
        apt_set_rotation(a, c.rotation);
        EXPECT_EQ(written_by([&](std::FILE* f) { EXPECT_EQ(apt_export_pads_shape(a, f, c.requested), 0); }), c.field)
            << c.type << " at " << c.rotation << " less " << c.requested;
        EXPECT_EQ(g_padsx.warn_pad_clamped, c.clamped) << c.type;
        apt_delete(a);
    }
}

TEST(PadsExportParts, PartTypePinNamesAndTextDirections)
{
    struct Case {
        std::vector<const char*> names;
        const char* line;
    };
    const Case cases[] = {
        {{"1", "2", "3"}, "TYPE DEC I UND 0 0 0 0\n"},
        {{"A1", "A2"}, "TYPE DEC I UND 0 0 2  0\nA1  A2  \n"},
        {{"1", "3"}, "TYPE DEC I UND 0 0 2  0\n1  3  \n"},
    };
    for (const Case& c : cases) {
        std::vector<CompPin> pins(c.names.size());
        for (std::size_t i = 0; i < pins.size(); ++i) {
            str_copy_n(pins[i].name, c.names[i], sizeof pins[i].name);
            pins[i].next = i + 1 < pins.size() ? &pins[i + 1] : nullptr;
        }
        ListHead list{&pins.front(), &pins.back(), std::int32_t(pins.size())};
        FootprintDef footprint{};
        footprint.pins = &list;
        CadExportVariant variant{};
        str_copy_n(variant.name, "DEC", sizeof variant.name);
        CadExportShape shape{&footprint, "TYPE", &variant, nullptr};
        CadExportShape* saved = g_padsx.cad.shapes;
        g_padsx.cad.shapes = &shape;
        EXPECT_EQ(written_by([](std::FILE* f) { EXPECT_EQ(pads_write_part_types(f), 0); }), c.line);
        g_padsx.cad.shapes = saved;
    }
    const struct {
        std::int32_t dx, dy;
        int degrees;
    } directions[] = {{5000, 1000, 0}, {-5000, 0, 180}, {1000, 5000, 90}, {1271, 1270, 0},
                      {1270, 1270, 90}, {0, -5000, 270}, {-1270, -1270, 180}};
    for (const auto& d : directions)
        EXPECT_EQ(pads_text_direction(100, 100, 100 + d.dx, 100 + d.dy), d.degrees) << d.dx << "," << d.dy;
}

TEST(PadsExportParts, PlacedPartRotationsAndVariants)
{
    struct Case {
        double rotation;
        int mirror;
        const char* text;
    };
    const Case cases[] = {
        {30, 1, " 150.0  U M"},  // flipped: 180 minus the angle
        {30, 2, " 330.0  U M"},  // mirrored about x: the angle negated, raised into a turn
        {90, 0, " 90.0  U N"},
    };
    for (const Case& c : cases) {
        Component component{};
        component.x = 12700;
        component.y = 25400;
        component.rotation = c.rotation;
        component.mirror = c.mirror;
        std::vector<CadExportVariant> variants(5);
        std::vector<CadComponentRecord> records(5);
        for (int i = 0; i < 5; ++i) {
            str_copy_n(variants[std::size_t(i)].name, ("V" + std::to_string(i)).c_str(), 24);
            // the context keeps its variants newest first
            variants[std::size_t(i)].next = i > 0 ? &variants[std::size_t(i - 1)] : nullptr;
            records[std::size_t(i)].component = &component;
            str_copy_n(records[std::size_t(i)].refdes, ("U" + std::to_string(i)).c_str(), 16);
            variants[std::size_t(i)].components = &records[std::size_t(i)];
        }
        CadExportShape shape{nullptr, "TYPE", &variants.back(), nullptr};
        CadExportShape* saved = g_padsx.cad.shapes;
        g_padsx.cad.shapes = &shape;
        const std::string text = written_by([](std::FILE* f) { EXPECT_EQ(pads_write_parts(nullptr, f), 0); });
        g_padsx.cad.shapes = saved;
        // the label of a part without reference text: angle "0.0" at 0, 0
        EXPECT_NE(text.find("U0 TYPE 38100  76200 " + std::string(c.text) + " 0  0 0.0 0 \n"), std::string::npos)
            << text;
        EXPECT_NE(text.find("U2 TYPE 38100  76200 " + std::string(c.text) + " 0  0 0.0 2 \n"), std::string::npos)
            << text;
        // the fourth and fifth variants are named after the type and count as 0
        EXPECT_NE(text.find("U3 TYPE@V3 38100 "), std::string::npos) << text;
        EXPECT_NE(text.find("U4 TYPE@V4 38100  76200 " + std::string(c.text) + " 0  0 0.0 0 \n"), std::string::npos)
            << text;
    }
}

// A design whose layers are given by type; every layer it had before is
// made Temporary (left out).
class PadsExportDesign : public design_test::StartedDesign {
protected:
    void TearDown() override
    {
        pads_export_end(g_padsx.layer_slots - 1);
        design_test::StartedDesign::TearDown();
    }
    void layers(std::vector<std::pair<int, const char*>> types)
    {
        for (auto* l = static_cast<LayerRec*>(state->current_list->first); l; l = l->next)
            lyr_put_type(l, 13);
        int number = 0;
        for (const auto& [type, name] : types) {
            LayerRec* l = lyr_find(state->current_list, number++);
            lyr_put_type(l, type);
            str_copy_n(l->name, name, sizeof l->name);
        }
    }
    LayerRec* layer(int n) { return lyr_find_existing(state->current_list, n); }
    // the export's numbering as a version-1 export makes it
    int number_layers()
    {
        const int highest = lyr_max_number(state->current_list);
        EXPECT_EQ(pads_export_begin(state, highest, 1, 0), 0);
        int copper = 0;
        return pads_layer_numbers(state, highest, &copper);
    }
    int round(double mils)
    {
        const auto size = static_cast<std::int32_t>(mils * 12700);
        return apt_table_find_or_add_shape(state->apertures, 1, size, size, 0.0, nullptr, nullptr);
    }
};

TEST_F(PadsExportDesign, LayerNumbersAndLayerData)
{
    layers({{0, "Top"}, {7, "Silk_Top"}, {1, "Inner"}, {21, "Drills"}, {3, "Bottom"}, {2, "Ground"}});
    // net names hold 15 characters: the layer block writes them in capitals
    NetRec* net = net_find_or_create(state, "gnd_analog_return_1");
    ListHead* outline = vtx_list_new();
    for (auto [x, y] : {std::pair{0, 0}, {1270000, 0}, {1270000, 1270000}, {0, 0}})
        vtx_append(outline, x, y, 0);
    const DrawAttr attr{layer(5), -1, 0, 0};
    ASSERT_NE(itm_add_poly(state, net_items(net), outline, &attr, 1, 2, net, 1), nullptr);
    ASSERT_EQ(number_layers(), 0);
    // copper first (Top 1, then in layer order, Bottom last), others after
    const int expected[] = {1, 5, 2, -10, 4, 3};
    for (int n = 0; n < 6; ++n)
        EXPECT_EQ(pads_layer_number(layer(n)), expected[n]) << n;
    EXPECT_EQ(pads_stack_level(layer(0)), -2);
    EXPECT_EQ(pads_stack_level(layer(4)), 0);
    EXPECT_EQ(pads_stack_level(layer(2)), 2);
    EXPECT_EQ(g_padsx.copper_count, 4);
    EXPECT_EQ(g_padsx.board_layer, 6);
    const std::string text = written_by([&](std::FILE* f) { EXPECT_EQ(pads_write_layer_data(state, f), 0); });
    auto block = [](int number, const char* name, const char* type, const char* plane, const char* nets,
                    const char* component, const char* routable) {
        return "LAYER " + std::to_string(number) + " \n{\nLAYER_NAME  " + name + "\nLAYER_TYPE " + type +
               "\nPLANE  " + plane + "\n" + nets + "COMPONENT " + component + "\nROUTABLE " + routable +
               "\nVISIBLE Y\nSELECTABLE Y\n}\n";
    };
    // the top copper layer names its silk-screen layer
    EXPECT_EQ(text, "LAYER DATA\n{\n" + block(1, "Top", "ROUTING", "NONE", "ASSOCIATED_SILK_SCREEN  Silk_Top\n", "Y", "Y") +
                        block(5, "Silk_Top", "SILK_SCREEN", "NONE", "", "N", "N") +
                        block(2, "Inner", "ROUTING", "NONE", "", "N", "Y") +
                        block(4, "Bottom", "ROUTING", "NONE", "", "N", "Y") +
                        block(3, "Ground", "ROUTING", "CAM", "NET  GND_ANALOG_RETU\n", "N", "N") +
                        block(6, "BorderLyr", "UNASSIGNED", "NONE", "", "N", "N") + "}\n");
}

TEST_F(PadsExportDesign, LayerRefusalsAndTheBoardLayer)
{
    layers({{0, "Top"}, {4, "Doc"}});
    plat::expect_box("needs a Top and a Bottom layer", plat::IDOK);
    EXPECT_EQ(number_layers(), 1);
    pads_export_end(g_padsx.layer_slots - 1);
    // 31 exported layers are refused; Temporary and NC data layers do not count
    std::vector<std::pair<int, const char*>> many{{0, "Top"}, {3, "Bottom"}, {13, "Temp"}, {21, "NC"}};
    for (int i = 0; i < 28; ++i)
        many.push_back({4, "Doc"});
    layers(many);
    EXPECT_EQ(number_layers(), 0);
    EXPECT_EQ(g_padsx.board_layer, -10);  // the next number (31) is not below 30
    pads_export_end(g_padsx.layer_slots - 1);
    many.push_back({4, "Doc"});
    layers(many);
    plat::expect_box("at most 30 layers", plat::IDOK);
    EXPECT_EQ(number_layers(), 1);
    pads_export_end(g_padsx.layer_slots - 1);
    // no Border layer, 4 copper and 3 other layers: the board outline on 8
    layers({{0, "Top"}, {1, "In1"}, {4, "Doc"}, {14, "In2"}, {7, "Silk"}, {3, "Bottom"}, {11, "Mask"}});
    EXPECT_EQ(number_layers(), 0);
    EXPECT_EQ(g_padsx.board_layer, 8);
    pads_export_end(g_padsx.layer_slots - 1);
    layers({{0, "Top"}, {6, "Edge"}, {3, "Bottom"}, {6, "Outline"}});
    EXPECT_EQ(number_layers(), 0);
    EXPECT_EQ(g_padsx.board_layer, 4);
    EXPECT_TRUE(plat::unused_expectations().empty());
}

TEST_F(PadsExportDesign, ViaPadStacks)
{
    layers({{0, "Top"}, {1, "Inner"}, {3, "Bottom"}});
    ASSERT_EQ(number_layers(), 0);
    const int pad25 = round(25), pad40 = round(40);
    CadDcodeChild small{nullptr, 0, 0, pad25, 1}, large{nullptr, 0, 0, pad40, 2};
    // a through via without drill: pads on Top and Bottom, none inside
    CadPadEntry bottom{&small, layer(2), nullptr}, top{&small, layer(0), &bottom};
    CadPadstackRecord plain{0, &top, 2, nullptr, 0, 2, nullptr, nullptr, nullptr};
    // a drilled via with an inner pad and no Bottom pad
    CadPadEntry top2{&large, layer(0), nullptr};
    CadPadstackRecord inner{1, &top2, 2, &small, 330200, 2, nullptr, nullptr, nullptr};
    CadViaRecord second{nullptr, "VIA:1", &inner, nullptr}, first{nullptr, "VIA:0", &plain, &second};
    // the context keeps the newest first
    first.next = nullptr;
    second.next = &first;
    g_padsx.cad.vias = &second;
    const std::string text = written_by([&](std::FILE* f) { EXPECT_EQ(pads_write_vias(state, 3, f), 0); });
    g_padsx.cad.vias = nullptr;
    EXPECT_EQ(text,
              "VIA:0 762000  3 \n"
              " -1  0 R\n"
              " -2  952500 R\n"
              " 0  952500 R\n"
              "VIA:1 990600  3 \n"
              " -1  952500 R\n"
              " -2  1524000 R\n"
              " 0  0 R\n");
}

TEST_F(PadsExportDesign, TextsPolygonsAndHatches)
{
    layers({{0, "Top"}, {3, "Bottom"}, {7, "Silk"}, {13, "Scratch"}});
    ASSERT_EQ(number_layers(), 0);
    // a 100-mil text of the stroke font drawn 8 mil wide
    TextStyle style = state->settings->text_style;
    style.height = 1270000;
    style.angle = 0;
    style.flags = 0;
    TextStyle* shared = style_get_from(state, &style);
    ASSERT_NE(shared, nullptr);
    const DrawAttr silk{layer(2), -1, 0, 101600};
    Item* text = itm_add_text(state, dsn_item_list(state), "AB", 0, 0, 0, 0, shared, &silk, nullptr, 1);
    ASSERT_NE(text, nullptr);
    const DrawAttr scratch{layer(3), -1, 0, 101600};
    ASSERT_NE(itm_add_text(state, dsn_item_list(state), "GONE", 0, 0, 0, 0, shared, &scratch, nullptr, 1), nullptr);
    const std::string texts = written_by([&](std::FILE* f) { EXPECT_EQ(pads_write_texts(state, f), 0); });
    EXPECT_NE(texts.find(" 0.0  3  4363878  304800 \nAB\n"), std::string::npos) << texts;
    EXPECT_EQ(texts.find("GONE"), std::string::npos) << "a Temporary layer is left out";
    EXPECT_EQ(g_padsx.warn_text_width, 0);

    // 120 corners (the last closing the ring) with the limit of version 1
    ListHead* ring = vtx_list_new();
    for (int i = 0; i < 119; ++i) {
        const double a = 2 * M_PI * i / 119;
        vtx_append(ring, std::int32_t(12700000 * std::cos(a)), std::int32_t(12700000 * std::sin(a)), 0);
    }
    vtx_append(ring, 12700000, 0, 0);
    const DrawAttr top{layer(0), -1, 0, 0};
    Item* poly = itm_add_poly(state, dsn_item_list(state), ring, &top, 1, 0, nullptr, 1);
    ASSERT_NE(poly, nullptr);
    const std::string lines = written_by(
        [&](std::FILE* f) { EXPECT_EQ(pads_write_item(state, poly, "LINES", "CAM", 3, 1, -1, 1, nullptr, nullptr, f), 0); });
    EXPECT_EQ(lines.rfind("CAM3 LINES 0 0  2 \nOPEN 99  76200  1 \n", 0), 0u) << lines;
    EXPECT_NE(lines.find("\nOPEN 22  0  1 \n"), std::string::npos) << lines;
    EXPECT_EQ(g_padsx.warn_polygon_split, 1);

    // a hatched polygon without fill lines writes nothing and is noted
    ListHead* square = vtx_list_new();
    for (auto [x, y] : {std::pair{0, 0}, {1270000, 0}, {1270000, 1270000}, {0, 1270000}, {0, 0}})
        vtx_append(square, x, y, 0);
    Item* hatch = itm_add_poly(state, dsn_item_list(state), square, &top, 1, 1, nullptr, 1);
    ASSERT_NE(hatch, nullptr);
    EXPECT_EQ(written_by([&](std::FILE* f) {
                  EXPECT_EQ(pads_write_item(state, hatch, "LINES", "CAM", 4, 1, -1, 1, nullptr, nullptr, f), 0);
              }),
              "");
    EXPECT_EQ(g_padsx.warn_unfilled_hatch, 1);
}

// What a PADS file carries of a design, as sorted texts: each net with its
// pins and vias, each part with its place, rotation and side.
std::vector<std::string> padsx_nets(AppState* app)
{
    std::vector<std::string> out;
    for (NetRec* net = net_first(app); net; net = net_next(net)) {
        std::vector<std::string> members;
        for (auto* r = net->pin_refs ? static_cast<PinRefNode*>(net->pin_refs->first) : nullptr; r; r = r->next)
            members.push_back(std::string(cmp_refdes(r->component)) + "." + pin_name(r->pin));
        for (auto* v = net->vias ? static_cast<Via*>(net->vias->first) : nullptr; v; v = v->next)
            members.push_back("via " + std::to_string(v->x) + "," + std::to_string(v->y));
        std::sort(members.begin(), members.end());
        std::string line = net->name;
        for (const std::string& m : members)
            line += " " + m;
        if (!members.empty())
            out.push_back(line);
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> padsx_parts(AppState* app)
{
    std::vector<std::string> out;
    for (Component* c = cmp_first(app); c; c = cmp_next(c))
        out.push_back(std::string(cmp_refdes(c)) + " " + std::to_string(c->x) + "," + std::to_string(c->y) + " " +
                      std::to_string(int(std::lround(cmp_rotation(c)))) + " " + std::to_string(cmp_mirror(c)));
    std::sort(out.begin(), out.end());
    return out;
}

// the total length of a net's traces, and their vertex count
std::pair<double, int> padsx_trace_length(AppState* app, const char* name)
{
    double length = 0;
    int vertices = 0;
    NetRec* net = net_find(app, name);
    for (Item* item = net ? itm_first(net->items) : nullptr; item; item = itm_next(item)) {
        if (itm_kind(item) != kItemLine)
            continue;
        ListHead* list = itm_vertices(item);
        const VertexNode* v = vtx_first(list);
        for (int i = 1, n = vtx_count(list); i < n; ++i, v = vtx_next(v))
            length += std::hypot(double(vtx_next(v)->x) - v->x, double(vtx_next(v)->y) - v->y);
        vertices += vtx_count(list);
    }
    return {length, vertices};
}

// a net's traces as "layer: length in mils" lines, arcs left out
std::vector<std::string> padsx_layer_lengths(AppState* app, const char* name)
{
    std::vector<std::pair<std::string, double>> per_layer;
    NetRec* net = net_find(app, name);
    for (Item* item = net ? itm_first(net->items) : nullptr; item; item = itm_next(item)) {
        if (itm_kind(item) != kItemLine)
            continue;
        const std::string layer = item->layer ? item->layer->name : "-";
        auto at = std::find_if(per_layer.begin(), per_layer.end(), [&](const auto& e) { return e.first == layer; });
        if (at == per_layer.end())
            at = per_layer.insert(per_layer.end(), {layer, 0.0});
        ListHead* list = itm_vertices(item);
        const VertexNode* v = vtx_first(list);
        for (int i = 1, n = vtx_count(list); i < n; ++i, v = vtx_next(v))
            at->second += std::hypot(double(vtx_next(v)->x) - v->x, double(vtx_next(v)->y) - v->y);
    }
    std::vector<std::string> out;
    for (const auto& [layer, length] : per_layer)
        out.push_back(layer + ": " + std::to_string(std::lround(length / 12700)));
    std::sort(out.begin(), out.end());
    return out;
}

class PadsExportFile : public design_test::StartedDesign {
protected:
    frame_test::TempDir dir;
};

TEST_F(PadsExportFile, VersionsTwoAndThreeReadBackAlike)
{
    ASSERT_EQ(pads_import(state, 1, 2, pads_test::fixture("route_v30.asc").c_str()), 1);
    const std::vector<std::string> nets = padsx_nets(state), parts = padsx_parts(state);
    ASSERT_FALSE(nets.empty());
    const auto n1 = padsx_trace_length(state, "N1");
    const std::vector<std::string> n1_layers = padsx_layer_lengths(state, "N1");
    EXPECT_EQ(n1_layers, (std::vector<std::string>{"Bottom: 1530", "Top: 500"}));
    for (int version : {2, 3}) {
        const std::string path = dir.file("board" + std::to_string(version) + ".asc");
        EXPECT_EQ(pads_export(state, version, path.c_str()), 0) << version;
        const std::string text = frame_test::read_file(path);
        EXPECT_EQ(text.rfind("!PADS-POWERPCB-V2.1-BASIC! DESIGN DATABASE ASCII FILE 1.0\n", 0), 0u) << text;
        ASSERT_EQ(pads_import(state, 1, 2, path.c_str()), 1) << text;
        EXPECT_EQ(padsx_nets(state), nets) << text;
        EXPECT_EQ(padsx_parts(state), parts) << text;
        const auto back = padsx_trace_length(state, "N1");
        EXPECT_NEAR(back.first, n1.first, n1.second) << text;
        EXPECT_EQ(padsx_layer_lengths(state, "N1"), n1_layers) << text;
    }
    EXPECT_TRUE(plat::unused_expectations().empty());
}

// At a layer change on a via the via goes on the line of the arriving layer
// (a segment is read with its end point's layer), the leaving layer's corner
// follows at the same place.
TEST_F(PadsExportFile, ViaLineCarriesTheArrivingLayer)
{
    ASSERT_EQ(pads_import(state, 1, 2, pads_test::fixture("route_v30.asc").c_str()), 1);
    const std::string path = dir.file("via.asc");
    EXPECT_EQ(pads_export(state, 2, path.c_str()), 0);
    const std::string text = frame_test::read_file(path);
    auto basic = [](int mils) { return std::to_string(mils * 38100); };
    EXPECT_NE(text.find("\n" + basic(1500) + " " + basic(1500) + " 2 " + basic(12) + " 0   \n" + basic(1500) + " " +
                        basic(1000) + " 2 " + basic(12) + " 0   VIA:0\n" + basic(1500) + " " + basic(1000) + " 1 " +
                        basic(10) + " 0   \n " + basic(1000) + "  " + basic(1000) + "  31 "),
              std::string::npos)
        << text;
    EXPECT_TRUE(plat::unused_expectations().empty());
}

TEST_F(PadsExportFile, RefusedExportKeepsTheOldFile)
{
    const std::string path = dir.file("old.asc");
    {
        std::FILE* f = std::fopen(path.c_str(), "w");
        std::fputs("old contents\n", f);
        std::fclose(f);
    }
    for (auto* l = static_cast<LayerRec*>(state->current_list->first); l; l = l->next)
        if (l->type == 3)
            lyr_put_type(l, 4);
    plat::expect_box("needs a Top and a Bottom layer", plat::IDOK);
    EXPECT_NE(pads_export(state, 1, path.c_str()), 0);
    EXPECT_EQ(frame_test::read_file(path), "old contents\n");
    EXPECT_TRUE(plat::unused_expectations().empty());
    // nothing but the old file is left in its folder
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1);
}

// The *ROUTE* section of an export, from its line to the next section.
std::string padsx_routes(const std::string& text)
{
    const std::size_t from = text.find("*ROUTE*\n");
    if (from == std::string::npos)
        return "";
    return text.substr(from, text.find("*POUR*", from) - from);
}

TEST_F(PadsExportFile, RoutedUnroutedAndPlaneNets)
{
    ASSERT_EQ(pads_import(state, 1, 2, pads_test::fixture("export_v30.asc").c_str()), 1);
    NetRec* n2 = net_find_or_create(state, "N2");
    for (auto [part, pin] : {std::pair{"R1", "2"}, {"R2", "2"}, {"R3", "1"}})
        ASSERT_EQ(cad_connect_pin(state, n2, part, pin), 0);
    // a plane area of N1 on the Bottom layer (PADS layer 2)
    NetRec* n1 = net_find(state, "N1");
    ASSERT_NE(n1, nullptr);
    LayerRec* bottom = nullptr;
    for (auto* l = static_cast<LayerRec*>(state->current_list->first); l; l = l->next)
        if (l->type == 3)
            bottom = l;
    ASSERT_NE(bottom, nullptr);
    ListHead* outline = vtx_list_new();
    for (auto [x, y] : {std::pair{0, 0}, {1270000, 0}, {1270000, 1270000}, {0, 0}})
        vtx_append(outline, x, y, 0);
    const DrawAttr attr{bottom, -1, 0, 0};
    ASSERT_NE(itm_add_poly(state, net_items(n1), outline, &attr, 1, 2, n1, 1), nullptr);

    const std::string path = dir.file("nets.asc");
    plat::expect_box("These nets were written unrouted: N2", plat::IDOK);
    EXPECT_EQ(pads_export(state, 2, path.c_str()), 0);
    EXPECT_TRUE(plat::unused_expectations().empty());
    const std::string routes = padsx_routes(frame_test::read_file(path));
    const std::string mil = std::to_string(3 * 12700);
    auto at = [&](int x, int y) { return std::to_string(x * 3 * 12700) + "  " + std::to_string(y * 3 * 12700); };
    // N1: from its second pin to its first, one corner at the second pin, the flag of plane layer 2
    EXPECT_NE(routes.find("*SIGNAL* N1 " + std::to_string(10 * 38100) + "   134217728  0 0 -2\n"
                          "  R2.1  R1.1 R 0  381000 \n" +
                          std::to_string(2000 * 38100) + " " + std::to_string(1000 * 38100) + " 1 381000 0   \n " +
                          at(1000, 1000) + "  31   381000  0   \n"),
              std::string::npos)
        << routes;
    // N2: three bare pins, from the third to the second, then to the first
    EXPECT_NE(routes.find("  R3.1  R2.2 U"), std::string::npos) << routes;
    EXPECT_NE(routes.find("  R2.2  R1.2 U"), std::string::npos) << routes;
    EXPECT_LT(routes.find("  R3.1  R2.2 U"), routes.find("  R2.2  R1.2 U")) << routes;
    (void)mil;
}

// The whole-design fixture: parts, decals, drawn polygons and a text read
// from a PADS file, then the nets, vias, loose pads and a hatch the file
// cannot say, added here. Its layers: Top, a Neg Plane, Bottom and the top
// silk; every other layer is left out, so the board outline goes on 5.
class PadsExportWholeDesign : public design_test::StartedDesign {
protected:
    frame_test::TempDir dir;
    LayerRec* named(const char* name)
    {
        for (auto* l = static_cast<LayerRec*>(state->current_list->first); l; l = l->next)
            if (std::string(l->name) == name)
                return l;
        return nullptr;
    }
    static ListHead* path(std::initializer_list<std::pair<int, int>> mils)
    {
        ListHead* list = vtx_list_new();
        for (auto [x, y] : mils)
            vtx_append(list, x * 12700, y * 12700, 0);
        return list;
    }
    NetRec* net(const char* name, std::initializer_list<std::pair<const char*, const char*>> pins)
    {
        NetRec* n = net_find_or_create(state, name);
        EXPECT_NE(n, nullptr);
        for (auto [part, pin] : pins)
            EXPECT_EQ(cad_connect_pin(state, n, part, pin), 0) << part << "." << pin;
        return n;
    }
    void trace(NetRec* n, LayerRec* layer, std::initializer_list<std::pair<int, int>> mils)
    {
        const DrawAttr attr{layer, -1, 0, 10 * 12700};
        ASSERT_NE(itm_add_line(state, net_items(n), path(mils), &attr, n, 1), nullptr);
    }
    void build()
    {
        // a part type's line to skip
        plat::expect_box("full_design_v30.asc: 1 record(s) passed over.", plat::IDOK);
        ASSERT_EQ(pads_import(state, 1, 2, pads_test::fixture("full_design_v30.asc").c_str()), 1);
        top = named("Top");
        plane = named("Ground");
        bottom = named("Bottom");
        LayerRec* silk = named("SilkscreenTop");
        ASSERT_TRUE(top && plane && bottom && silk);
        for (auto* l = static_cast<LayerRec*>(state->current_list->first); l; l = l->next)
            if (l != top && l != plane && l != bottom && l != silk)
                lyr_put_type(l, 13);
        lyr_put_type(plane, 2);
        lyr_put_type(silk, 7);
        // one routed connection between the centres of two pins
        trace(net("N1", {{"U1", "1"}, {"U1", "2"}}), top, {{1000, 2500}, {1100, 2500}});
        // the first pin's trace ends in open space, the second pin has none
        trace(net("NP", {{"U2", "1"}, {"U2", "2"}}), top, {{1500, 2500}, {1300, 2500}, {1300, 2300}});
        // a loop out of the first pin and back into it
        NetRec* loop = net("NL", {{"U3", "1"}, {"U3", "2"}});
        trace(loop, top, {{2000, 2500}, {2000, 2300}, {2200, 2300}});
        trace(loop, top, {{2200, 2300}, {2200, 2500}, {2000, 2500}});
        Component* u4 = cmp_find_by_refdes(dsn_component_list(state), "U4");
        ASSERT_NE(u4, nullptr);
        // the fifth placement of the footprint: flipped (value 1) and turned 30 degrees
        FootprintDef* d2 = cmp_footprint(u4);
        Component* u5 = cmp_create(state, dsn_component_list(state), d2, 3000 * 12700, 2500 * 12700, 30.0, 1,
                                   d2->pins, d2->graphics);
        ASSERT_NE(u5, nullptr);
        cmp_set_refdes(u5, "U5");
        cad_rotate_component_pads(state, u5, 30.0, 1);
        // from the top through a via to the bottom
        Padstack* through = static_cast<CompPin*>(cmp_pins(u4)->first)->padstack;
        ASSERT_NE(through, nullptr);
        NetRec* vias = net("NV", {{"U4", "1"}, {"U4", "2"}});
        trace(vias, top, {{2500, 2500}, {2650, 2500}, {2650, 2450}});
        ASSERT_NE(via_create(state, net_vias(vias), 2650 * 12700, 2450 * 12700, through, vias), nullptr);
        trace(vias, bottom, {{2650, 2450}, {2650, 2400}, {2500, 2400}});
        // three bare pins
        net("N3", {{"Q1", "1"}, {"Q1", "2"}, {"Q1", "3"}});
        // a plane net of a long name, its plane area on the Neg Plane layer
        NetRec* gnd = net("gnd_analog_return_1", {{"J1", "A1"}, {"J1", "A2"}});
        const DrawAttr on_plane{plane, -1, 0, 0};
        ASSERT_NE(itm_add_poly(state, net_items(gnd), path({{100, 100}, {3900, 100}, {3900, 2900}, {100, 100}}),
                               &on_plane, 1, 2, gnd, 1),
                  nullptr);
        // a via of no net, a loose pad, and a hatched polygon without fill lines
        ASSERT_NE(via_create(state, dsn_via_list(state), 3500 * 12700, 500 * 12700, through, nullptr), nullptr);
        const int round40 = apt_table_find_or_add_shape(state->apertures, 1, 40 * 12700, 40 * 12700, 0.0, nullptr, nullptr);
        ASSERT_NE(pad_create_plain(state, dsn_pad_list(state), 3500 * 12700, 300 * 12700, top, round40), nullptr);
        const DrawAttr on_top{top, -1, 0, 0};
        ASSERT_NE(itm_add_poly(state, dsn_item_list(state), path({{3300, 2000}, {3700, 2000}, {3700, 2300}, {3300, 2000}}),
                               &on_top, 1, 1, nullptr, 1),
                  nullptr);
    }
    LayerRec *top = nullptr, *plane = nullptr, *bottom = nullptr;
};

// the export with its program and database lines blanked
std::string padsx_masked(const std::string& text)
{
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at + 1);
        if (line.rfind("*REMARK*", 0) == 0)
            line = "*REMARK* (masked)\n";
        out += line;
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return out;
}

TEST_F(PadsExportWholeDesign, FourVersionsMatchTheirGoldensAndReadBack)
{
    build();
    const std::vector<std::string> nets = padsx_nets(state);
    std::vector<std::string> parts = padsx_parts(state);
    for (int version : {0, 1, 2, 3}) {
        SCOPED_TRACE(version);
        const std::string file = dir.file("full" + std::to_string(version) + ".asc");
        plat::expect_box("These nets were written unrouted: N3, gnd_analog_retu", plat::IDOK);
        if (version < 2)
            plat::expect_box("Polygons with more than 99 corners", plat::IDOK);
        plat::expect_box("Hatched polygons without fill lines were left out", plat::IDOK);
        EXPECT_EQ(pads_export(state, version, file.c_str()), 0);
        EXPECT_EQ(plat::unexpected_report(), "");
        EXPECT_TRUE(plat::unused_expectations().empty());
        const std::string text = frame_test::read_file(file);
        const std::string golden =
            std::string(KORVEL_TEST_GOLDEN) + "/pads/full_design_v" + std::to_string(version) + ".asc";
        if (std::getenv("KORVEL_PADS_WRITE_GOLDEN"))
            frame_test::write_file(golden, padsx_masked(text));
        else
            EXPECT_EQ(padsx_masked(text), frame_test::read_file(golden));
        // the net copper items are numbered on from the drawn items, CAM1 to
        // CAMn: the first is GRn+1
        int drawn = 0;
        for (Item* it = itm_first(dsn_item_list(state)); it; it = itm_next(it))
            ++drawn;
        EXPECT_NE(text.find("\nGR" + std::to_string(drawn + 1) + " COPPER "), std::string::npos);
        EXPECT_EQ(text.find("\nGR" + std::to_string(drawn) + " "), std::string::npos);
        const std::string routes = padsx_routes(text);
        for (const char* part :
             {" 150.0  U M",                      // flipped, turned 30 degrees
              "  U1.2  U1.1 R",                    // routed from the second pin to the first
              "  Q1.3  Q1.2 U", "  Q1.2  Q1.1 U",  // three bare pins
              " 134217728 ",                       // the plane net's flag
              "  U2.2  U2.1 P",                    // the stub joined to the bare pin
              " COPPER 0 0  1 NL\n",               // the loop, as copper
              "LAYER 5 \n{\nLAYER_NAME  BorderLyr\n", "NET  GND_ANALOG_RETU\n", " 4363878  304800 "})
            EXPECT_NE(text.find(part), std::string::npos) << part;
        EXPECT_EQ(routes.find("  U3.1  U3.2 R"), std::string::npos);
        EXPECT_EQ(routes.find("  U3.2  U3.1 R"), std::string::npos);
    }
    // the versions the import reads give the nets, pins, vias and places back
    // (the via and pad parts come back as parts of their own; the part flipped
    // about the y axis comes back flipped about the x axis, turned 180 more)
    std::replace(parts.begin(), parts.end(), std::string("U5 38100000,31750000 30 1"),
                 std::string("U5 38100000,31750000 210 2"));
    for (int version : {1, 2, 3}) {
        SCOPED_TRACE(version);
        const std::string file = dir.file("full" + std::to_string(version) + ".asc");
        ASSERT_EQ(pads_import(state, 1, 2, file.c_str()), 1);
        EXPECT_EQ(padsx_nets(state), nets);
        const std::vector<std::string> back = padsx_parts(state);
        for (const std::string& part : parts)
            EXPECT_NE(std::find(back.begin(), back.end(), part), back.end()) << part;
        EXPECT_TRUE(plat::unused_expectations().empty());
    }
}

// the temporary files the export could have left behind
int padsx_temporaries()
{
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(plat::temp_directory()))
        n += entry.path().filename().string().rfind("CX", 0) == 0 ? 1 : 0;
    return n;
}

// A stream that takes the first `left` bytes and then fails, as a full disk.
struct FailingSink {
    std::size_t left;
};

ssize_t padsx_failing_write(void* cookie, const char* buffer, std::size_t size)
{
    auto* sink = static_cast<FailingSink*>(cookie);
    (void)buffer;
    if (size > sink->left) {
        errno = ENOSPC;
        return -1;
    }
    sink->left -= size;
    return ssize_t(size);
}

TEST_F(PadsExportFile, WriteFailureStopsWithOneMessageAndNoTemporaries)
{
    ASSERT_EQ(pads_import(state, 1, 2, pads_test::fixture("export_v30.asc").c_str()), 1);
    const int before = padsx_temporaries();
    const std::size_t whole =
        written_by([&](std::FILE* f) { EXPECT_EQ(pads_write(state, 2, f), 0); }).size();
    ASSERT_GT(whole, 1000u);
    // the failure after the header, and again inside the joined part and route records
    for (std::size_t left : {std::size_t(400), whole - 200}) {
        FailingSink sink{left};
        cookie_io_functions_t io{nullptr, padsx_failing_write, nullptr, nullptr};
        std::FILE* f = fopencookie(&sink, "w", io);
        ASSERT_NE(f, nullptr);
        std::setvbuf(f, nullptr, _IONBF, 0);
        plat::expect_box("The PADS file cannot be written", plat::IDOK);
        EXPECT_EQ(pads_write(state, 2, f), 1) << left;
        std::fclose(f);
        EXPECT_TRUE(plat::unused_expectations().empty()) << left;
        EXPECT_EQ(padsx_temporaries(), before) << left;
    }
}

}  // namespace
