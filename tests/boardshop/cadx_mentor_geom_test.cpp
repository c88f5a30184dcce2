// Board Station import: the geometry file, its properties, the padstacks and
// footprints built from it and the expansion of instances (small layers and
// technology files written by each test).
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "aperture/aperture.h"
#include "cadx/mentor_internal.h"
#include "checks/checks.h"
#include "checks/net_records.h"
#include "design/design.h"
#include "design/footprint.h"
#include "design_fixture.h"
#include "display/text/text_style.h"
#include "frame_test_util.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "plat/testdriver.h"
#include "poly/poly.h"

namespace {

// PAD pairs with PAD_1/PAD_2; SIGNAL and POWER are the generic layers.
const char kLayers[] =
    "PAD 1 x 1\nPAD_1 2 x 2\nPAD_2 3 x 3\nSIGNAL 4 x 4\nSIGNAL_1 5 x 5\nSIGNAL_2 6 x 6\nSIGNAL_3 7 x 7\n"
    "POWER 8 x 8\nPOWER_1 9 x 9\nPOWER_2 10 x 10\nSILKSCREEN 11 x 11\nBOARD_OUTLINE 12 x 12\n";
const char kTech[] =
    "$$define_physical_layer(1, \"L1\", \"SIGNAL_1\", \"PAD_1\");\n"
    "$$define_physical_layer(2, \"L2\", \"POWER_1\");\n"
    "$$define_physical_layer(3, \"L3\", \"POWER_2\");\n"
    "$$define_physical_layer(4, \"L4\", \"SIGNAL_2\");\n"
    "$$define_physical_layer(5, \"L5\", \"SIGNAL_3\", \"PAD_2\");\n";

constexpr std::int32_t kMgMil = 12700;

class MentorGeomTest : public design_test::StartedDesign {
protected:
    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        std::memset(&import, 0, sizeof import);
        import.state = state;
        import.units = kMkTn;
        undo_set_recording(0);
    }
    void TearDown() override
    {
        mentor_import_free(&import);
        design_test::StartedDesign::TearDown();
    }
    // layers and technology, then the geometry text
    int read(const std::string& geoms, const char* layers = kLayers, const char* tech = kTech)
    {
        frame_test::write_file(home.file("layers"), layers);
        frame_test::write_file(home.file("tech"), tech);
        frame_test::write_file(home.file("geoms_ascii"), geoms);
        str_copy_n(import.layers_path, home.file("layers").c_str(), sizeof import.layers_path);
        str_copy_n(import.technology_path, home.file("tech").c_str(), sizeof import.technology_path);
        str_copy_n(import.geometry_path, home.file("geoms_ascii").c_str(), sizeof import.geometry_path);
        mentor_read_layers(&import);
        mentor_read_technology(&import);
        return mentor_read_geometries(&import);
    }
    LayerRec* line_layer(const char* name) { return mentor_layer_of_name(&import, name); }
    MentorGeometry* geometry(int list, const char* name) { return mentor_geom_find(import.geometries[list], name); }
    int aperture(int type, std::int32_t x, std::int32_t y)
    {
        return apt_table_find_params(state->apertures, type, x, y, 0.0, nullptr, nullptr);
    }
    // records of a list linked by their next field
    template <class T = PadNode>
    static int count(ListHead* list)
    {
        int n = 0;
        for (T* r = list ? static_cast<T*>(list->first) : nullptr; r; r = r->next)
            ++n;
        return n;
    }
    MentorImport import;
};

// "$$page" units and width basis, flashes, lines drawn from the current
// point list, polygons, arcs through three points (a full circle when the
// first and third meet, the chord when all three lie on a line), texts with
// "^$ref", and footprints whose 15-character names collide.
TEST_F(MentorGeomTest, StatementsDrawIntoTheCurrentGeometry)
{
    const std::string geoms =
        "$$create_component(\"COMPONENT_NAME_LONG_A\", @DOUBLE);\n"
        "$$page(0, 0, 5, @mils, 1, 1, (0, 0, \"org\"), @Draw);\n"
        "$$circle(\"PAD_1\", 1, 2, 50, 10);\n"
        "$$circle(\"PAD_1\", 0, 0, 20, , , @Radius);\n"
        "$$initial((0, 0, 10, 0), @noDraw);\n"
        "$$terminal((10, 10));\n"
        "$$path(\"SILKSCREEN\", 0);\n"
        "$$polygon(\"SILKSCREEN\", , (0, 0, 0, 10, 10, 10, 10, 0));\n"
        "$$arc(\"SILKSCREEN\", 0, 0, 20, 0, 0, 0, 2);\n"
        "$$arc(\"SILKSCREEN\", 0, 0, 10, 10, 20, 20, 2);\n"
        "$$arc(\"SILKSCREEN\", 10, 0, 0, 10, -10, 0, 2);\n"
        "$$text(\"SILKSCREEN\", \"^$REF\", 5, 5, 40, @CC, 90, 1, 0, \"nofont\");\n"
        "$$text(\"SILKSCREEN\", \"VAL\", 5, 5, 40, @BL, , , , , , , , , , @noRight_Reading);\n"
        "$$create_component(\"COMPONENT_NAME_LONG_B\");\n"
        "$$create_pin(\"P\");\n";
    ASSERT_EQ(read(geoms), 0) << import.error_text;
    EXPECT_EQ(plat::unexpected_report(), "");
    MentorGeometry* a = geometry(kMgComponent, "COMPONENT_NAME_LONG_A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->units, kMkMils);
    EXPECT_EQ(a->page[2], 5.0);
    ASSERT_NE(a->footprint, nullptr);
    EXPECT_STREQ(a->footprint->name, "COMPONENT_NAME_");
    MentorGeometry* b = geometry(kMgComponent, "COMPONENT_NAME_LONG_B");
    ASSERT_NE(b, nullptr);
    EXPECT_STREQ(b->footprint->name, "Mentor0");
    EXPECT_NE(geometry(kMgPin, "P"), nullptr);
    EXPECT_EQ(import.geometry, nullptr);
    EXPECT_EQ(import.points.first, nullptr);  // the path used the current list

    // flashes moved into the footprint: a Donut of 50 mils less 10, a Round of twice 20
    ListHead* pads = lib_fp_pads(a->footprint);
    ASSERT_EQ(count(pads), 2);
    auto* donut = static_cast<PadNode*>(pads->first);
    EXPECT_EQ(donut->dcode, aperture(7, 635000, 508000));
    EXPECT_EQ(donut->x, kMgMil);
    EXPECT_EQ(donut->y, 2 * kMgMil);
    EXPECT_EQ(donut->next->dcode, aperture(1, 40 * kMgMil, 40 * kMgMil));
    EXPECT_EQ(donut->layer, line_layer("PAD_1"));

    // drawn items, in order: path, polygon, circle, arc, chord, text
    ListHead* graphics = lib_fp_graphics(a->footprint);
    Item* item = itm_first(graphics);
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(itm_kind(item), kItemLine);
    EXPECT_EQ(vtx_count(itm_vertices(item)), 3);
    EXPECT_EQ(item->aperture, aperture(1, 10 * kMgMil, 10 * kMgMil));  // twice the width basis
    item = itm_next(item);
    ASSERT_EQ(itm_kind(item), kItemPoly);
    EXPECT_EQ(poly_orientation(itm_vertices(item)), 1);
    item = itm_next(item);
    ASSERT_EQ(itm_kind(item), kItemCircle);
    EXPECT_EQ(item->u.circle.cx, 10 * kMgMil);
    EXPECT_EQ(item->u.circle.r, 10 * kMgMil);
    EXPECT_EQ(item->aperture, aperture(1, 2 * kMgMil, 2 * kMgMil));
    item = itm_next(item);
    ASSERT_EQ(itm_kind(item), kItemLine);  // three collinear points: the chord
    EXPECT_EQ(vtx_last(itm_vertices(item))->x, 20 * kMgMil);
    item = itm_next(item);
    ASSERT_EQ(itm_kind(item), kItemArc);  // (10,0) over (0,10) to (-10,0): counter-clockwise from p1
    EXPECT_EQ(item->u.arc.r, 10 * kMgMil);
    EXPECT_EQ(item->u.arc.sx, 10 * kMgMil);
    EXPECT_EQ(item->u.arc.ex, -10 * kMgMil);
    item = itm_next(item);
    ASSERT_EQ(itm_kind(item), kItemText);
    EXPECT_STREQ(item->u.text.string, "VAL");
    EXPECT_EQ(item->u.text.style->just, 33);
    EXPECT_EQ(item->u.text.x2, 5 * kMgMil);  // not right reading: the second point is the origin
    EXPECT_EQ(itm_next(item), nullptr);

    Item* ref = itm_first(lib_fp_refdes_graphics(a->footprint));
    ASSERT_NE(ref, nullptr);
    EXPECT_STREQ(ref->u.text.string, "REF");
    EXPECT_EQ(ref->u.text.x2, -1);
    EXPECT_EQ(ref->u.text.style->just, 4);
    EXPECT_EQ(ref->u.text.style->angle, 90.0);
    EXPECT_EQ(ref->u.text.style->height, 40 * kMgMil);
    // the missing font is drawn with the simple font
    EXPECT_EQ(ref->u.text.style->font, font_find_simple(state));
}

// The property table: artwork layers (stored as well), artwork names, power
// nets up to "no_power", footprint pins, unplated drills, board outlines,
// dropped properties taking the current point list with them.
TEST_F(MentorGeomTest, PropertiesActOrAreStored)
{
    const std::string geoms =
        "$$create_board(\"BRD\");\n"
        "$$attribute(\"ARTWORK_12_LAYER_DEFINITION\", \"POWER_1,'SIGNAL_2', POWER_2\");\n"
        "$$attribute(\"ARTWORK_12_NAME_DEFINITION\", \"GND PLANE\");\n"
        "$$attribute(\"ARTWORK_3_LAYER_DEFINITION\", \"POWER_1\");\n"
        "$$attribute(\"POWER_NET_NAMES\", \"GND,VCC,no_power,X\");\n"
        "$$attribute(\"COMPONENT_PIN_DEFINITION\", \"1\", , , , (1, 1));\n"
        "$$attribute(\"DRILL_DEFINITION_UNPLATED\", \"30\", , , , (10, 20));\n"
        "$$attribute(\"BOARD_OUTLINE\", \"\", , , , (0, 0, 100, 0, 100, 100));\n"
        "$$initial((1, 1));\n"
        "$$attribute(\"board_thickness\", \"\");\n"
        "$$attribute(\"BOARD_THICKNESS\", \"62\");\n"
        "$$attribute(\"UNKNOWN_THING\", \"v\", @Mark, @Scale, \"x\", (3, 4));\n";
    ASSERT_EQ(read(geoms), 0) << import.error_text;
    MentorArtwork* artwork = import.artworks;
    ASSERT_NE(artwork, nullptr);
    EXPECT_EQ(artwork->number, 12);
    EXPECT_STREQ(artwork->name, "GND PLANE");
    EXPECT_EQ(artwork->next, nullptr);  // ARTWORK_3 does not match the table
    int planes = 0, others = 0;
    for (MentorLayerRecNode* n = artwork->planes; n; n = n->next)
        ++planes;
    for (MentorLayerRecNode* n = artwork->others; n; n = n->next)
        ++others;
    EXPECT_EQ(planes + others, 3);
    ASSERT_NE(artwork->others, nullptr);
    EXPECT_EQ(artwork->others->layer, line_layer("SIGNAL_2"));

    MentorLayer* power1 = mentor_layer_find(&import, "POWER_1");
    MentorLayer* power2 = mentor_layer_find(&import, "POWER_2");
    ASSERT_NE(power1->power_net, nullptr);
    EXPECT_STREQ(power1->power_net->name, "GND");
    EXPECT_STREQ(power2->power_net->name, "VCC");
    ASSERT_NE(import.power_nets, nullptr);
    EXPECT_STREQ(import.power_nets->name, "GND");
    EXPECT_STREQ(import.power_nets->next->name, "VCC");
    EXPECT_EQ(import.power_nets->next->next, nullptr);

    // stored: the artwork layers, the pin outside a component, the lower-case
    // name (first character compared exactly) and the unknown one
    MentorGeometry* board = import.geometries[kMgBoard];
    ASSERT_NE(board, nullptr);
    const char* stored[] = {"ARTWORK_12_LAYER_DEFINITION", "ARTWORK_3_LAYER_DEFINITION", "COMPONENT_PIN_DEFINITION",
                            "board_thickness", "UNKNOWN_THING"};
    MentorProperty* p = board->property_first;
    for (const char* name : stored) {
        ASSERT_NE(p, nullptr) << name;
        EXPECT_STREQ(p->name, name);
        p = p->next;
    }
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(board->property_last->option1, 232);  // @Mark
    EXPECT_EQ(board->property_last->points.first->x, 3.0);

    // the unplated drill: 30 tenths of a mil at (10, 20)
    NcToolTable* tools = nc_tbl_find_or_add(state, nc_tbl_list(state), "Mentor_Drills");
    const int tool = nc_tool_find_or_add_reference(tools, 38100, 3);
    NcPath* path = nc_path_find_or_add(state, lyr_nc_paths(import.unplated_drill), 2, tool, 0);
    ASSERT_NE(path, nullptr);
    NcLoc* hit = nc_drill_hits(path);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->next, nullptr);
    // the board outline through the property's points
    Item* outline = itm_first(board->items);
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(outline->layer, line_layer("BOARD_OUTLINE"));
    EXPECT_EQ(vtx_count(itm_vertices(outline)), 3);
}

// Pin and via geometries become padstacks: two pads on one layer share a
// custom aperture, the generic SIGNAL layer spreads onto the physical SIGNAL
// layers of the rule's span (not onto Ref ones), PAD moves onto PAD_1, and the
// drill size makes the padstack plated; component pins take their padstacks
// from overrides before defaults.
TEST_F(MentorGeomTest, PinAndViaGeometriesBecomePadstacks)
{
    const std::string geoms =
        "$$create_pin(\"SMD\");\n"
        "$$circle(\"PAD_1\", 0, 0, 20, 0);\n"
        "$$circle(\"PAD_2\", 0, 0, 30, 0);\n"
        "$$attribute(\"TERMINAL_SURFACE_DEFINITION\", \"\");\n"
        "$$create_pin(\"TWO\");\n"
        "$$circle(\"PAD_1\", 0, 0, 20, 0);\n"
        "$$circle(\"PAD_1\", 40, 0, 20, 0);\n"
        "$$create_via(\"VIA\");\n"
        "$$circle(\"SIGNAL\", 0, 0, 24, 0);\n"
        "$$circle(\"PAD\", 0, 0, 30, 0);\n"
        "$$attribute(\"TERMINAL_DRILL_SIZE\", \"\", , , , (12, 0));\n"
        "$$create_component(\"C\");\n"
        "$$attribute(\"COMPONENT_PIN_DEFINITION\", \"1\", , , , (0, 0));\n"
        "$$attribute(\"COMPONENT_PIN_DEFINITION\", \"2\", , , , (100, 0));\n"
        "$$attribute(\"COMPONENT_PADSTACK_OVERRIDE\", \"1, SMD\");\n"
        "$$attribute(\"COMPONENT_DEFAULT_PADSTACK\", \"TWO\");\n";
    ASSERT_EQ(read(geoms), 0) << import.error_text;
    MentorGeometry* smd = geometry(kMgPin, "SMD");
    ASSERT_NE(smd->padstack, nullptr);
    EXPECT_EQ(smd->pin_kind, 1);
    EXPECT_EQ(pst_dcode_of_layer(smd->padstack, line_layer("PAD_1")), aperture(1, 25400, 25400));
    EXPECT_EQ(pst_dcode_of_layer(smd->padstack, line_layer("PAD_2")), aperture(1, 38100, 38100));
    EXPECT_STREQ(smd->padstack->name, "SMD");

    MentorGeometry* two = geometry(kMgPin, "TWO");
    const int custom = pst_dcode_of_layer(two->padstack, line_layer("PAD_1"));
    ASSERT_GE(custom, 0);
    Aperture* shape = apt_table_get(state->apertures, custom);
    EXPECT_EQ(apt_type(shape), 6);
    ASSERT_NE(apt_cap(shape), nullptr);
    EXPECT_EQ(std::strncmp(apt_cap(shape)->name, "CadxCAP", 7), 0);
    EXPECT_EQ(count<Item>(apt_cap(shape)->geometry), 2);
    EXPECT_EQ(two->pin_kind, 2);

    MentorGeometry* via = geometry(kMgVia, "VIA");
    Padstack* v = via->padstack;
    ASSERT_NE(v, nullptr);
    const int signal = aperture(1, 30480, 30480);
    EXPECT_EQ(pst_dcode_of_layer(v, line_layer("SIGNAL")), signal);
    EXPECT_EQ(pst_dcode_of_layer(v, line_layer("SIGNAL_2")), signal);
    // PAD_1 shares SIGNAL_1's layer, which SIGNAL reached before PAD's partner step
    EXPECT_EQ(pst_dcode_of_layer(v, line_layer("PAD_1")), signal);
    EXPECT_EQ(pst_dcode_of_layer(v, line_layer("SIGNAL_3")), signal);
    EXPECT_EQ(pst_dcode_of_layer(v, line_layer("PAD")), aperture(1, 38100, 38100));
    EXPECT_EQ(pst_dcode_of_layer(v, line_layer("POWER_1")), -1);
    EXPECT_TRUE(pst_is_plated(v));
    EXPECT_NE(pst_drill_tool(v), 0);

    MentorGeometry* c = geometry(kMgComponent, "C");
    ListHead* pins = lib_fp_pins(c->footprint);
    ASSERT_EQ(count<CompPin>(pins), 2);
    auto* pin1 = static_cast<CompPin*>(pins->first);
    EXPECT_STREQ(pin1->name, "1");
    EXPECT_EQ(pin1->kind, 1);  // the override's surface pin, on the layer PAD
    EXPECT_EQ(pin1->padstack, smd->padstack);
    EXPECT_EQ(pin1->next->kind, 2);
    EXPECT_EQ(pin1->next->padstack, two->padstack);
    EXPECT_EQ(pin1->next->x, 127000);
}

// Instances: orientation codes and "@Degrees" turn and mirror the copies,
// a scale of 2 : 1 doubles coordinates and apertures, and an instance of a
// geometry inside itself stops the import naming it.
TEST_F(MentorGeomTest, InstancesAreTurnedScaledAndMoved)
{
    struct Case {
        const char* add;
        std::int32_t x, y;  // the flash at (10, 0) lands here
        std::int32_t size;  // its aperture's diameter
    };
    const Case cases[] = {
        {"3", -12700, 0, 25400},
        {"90, , , @Degrees", 0, 12700, 25400},
        {"2", -12700, 0, 25400},
        {"6", 0, 12700, 25400},
        {"1, 2, 1", 25400, 0, 50800},
        {"1, 1, 1, , , ", 12700 + 127000, 0, 25400},
    };
    for (const Case& c : cases) {
        mentor_import_free(&import);
        std::memset(&import, 0, sizeof import);
        import.state = state;
        const std::string offset = std::strcmp(c.add, "1, 1, 1, , , ") == 0 ? "100" : "0";
        std::string add = c.add;
        if (add == "1, 1, 1, , , ")
            add = "1";
        const std::string geoms = "$$create_pin(\"INNER\");\n$$circle(\"SILKSCREEN\", 10, 0, 20, 0);\n"
                                  "$$create_board(\"B" + std::to_string(&c - cases) + "\");\n"
                                  "$$add(\"INNER\", " + offset + ", 0, \"i\", " + add + ");\n";
        ASSERT_EQ(read(geoms), 0) << c.add << import.error_text;
        MentorGeometry* board = import.geometries[kMgBoard];
        ASSERT_EQ(mentor_place_board(&import), 0);
        EXPECT_EQ(count(board->pads), 0);
        PadNode* pad = pad_last(design_pads(state));
        ASSERT_NE(pad, nullptr) << c.add;
        EXPECT_EQ(pad->x, c.x) << c.add;
        EXPECT_EQ(pad->y, c.y) << c.add;
        EXPECT_EQ(pad->dcode, aperture(1, c.size, c.size)) << c.add;
        EXPECT_EQ(std::string(state->file_names[state->current_editor]),
                  "B" + std::to_string(&c - cases) + ".pcb");
    }

    // every orientation code: mirror (x negated) then the turn, the diagonal
    // codes on the 45-degree pattern
    const struct {
        int mirror;
        double angle;
    } codes[16] = {{0, 0},   {1, 0},  {0, 180}, {1, 180}, {1, 270}, {0, 90}, {0, 270}, {1, 90},
                   {0, 315}, {1, 45}, {1, 225}, {0, 135}, {1, 315}, {0, 45}, {0, 225}, {1, 135}};
    for (int code = 1; code <= 16; ++code) {
        mentor_import_free(&import);
        std::memset(&import, 0, sizeof import);
        import.state = state;
        const std::string geoms = "$$create_pin(\"INNER\");\n$$circle(\"SILKSCREEN\", 10, 0, 20, 0);\n"
                                  "$$create_board(\"C\");\n$$add(\"INNER\", 0, 0, \"i\", " +
                                  std::to_string(code) + ");\n";
        ASSERT_EQ(read(geoms), 0) << code;
        ASSERT_EQ(mentor_place_board(&import), 0);
        PadNode* pad = pad_last(design_pads(state));
        const double x = codes[code - 1].mirror ? -12700.0 : 12700.0;
        const double a = codes[code - 1].angle * std::acos(-1.0) / 180.0;
        EXPECT_NEAR(pad->x, x * std::cos(a), 1.0) << code;
        EXPECT_NEAR(pad->y, x * std::sin(a), 1.0) << code;
    }

    mentor_import_free(&import);
    std::memset(&import, 0, sizeof import);
    import.state = state;
    ASSERT_EQ(read("$$create_pin(\"A\");\n$$add(\"B\", 0, 0, \"b\");\n$$create_pin(\"B\");\n"
                   "$$add(\"A\", 0, 0, \"a\");\n$$create_board(\"X\");\n$$add(\"A\", 0, 0, \"a\");\n"),
              0);
    EXPECT_EQ(mentor_place_board(&import), 1);
    EXPECT_STREQ(import.error_text, "Geometry A contains itself\n");
}

// Broken statements stop the reading with a message naming the line.
TEST_F(MentorGeomTest, BrokenStatementsNameTheirLine)
{
    struct Case {
        const char* geoms;
        const char* error;
    };
    const Case cases[] = {
        {"$$create_board(\"b\", nonsense);", "Line 1: Syntax Error: Unexpected String\n:nonsense"},
        {"$$create_board(\"b\");\n$$add(\"x\", 0, 0, \"i\", 1, 1, 1, @Degrees, @Mirror, 7);",
         "Line 2: Syntax Error: Unexpected String\n:7"},
        {"$$create_board(\"b\");\n$$circle(\"L\", 0, 0, 1, 0, \"\", @Radius, 3);",
         "Line 2: Syntax Error: Unexpected String\n:3"},
        {"$$create_board(\"b\");\n$$add(\"x\", 0, 0, \"i\", 1, 1, 1, @Mirror);",
         "Line 2: Syntax Error: Unexpected String\n:@Mirror"},
        {"$$create_board(\"b\");\n$$page(1, 2);", "Line 2: Syntax Error in $$page\n:)"},
        // what is drawn before any geometry belongs to none
        {"$$circle(\"PAD_1\", 0, 0, 20, 0);\n$$create_pin(\"P\");",
         "Line 1: $$circle record: comes before any geometry is created\n"},
        {"$$path(\"SILKSCREEN\", 1, \"\", (0, 0, 1, 1));",
         "Line 1: $$path record: comes before any geometry is created\n"},
        {"$$text(\"SILKSCREEN\", \"A\", 0, 0, 10, @BL, 0);",
         "Line 1: $$text record: comes before any geometry is created\n"},
    };
    for (const Case& c : cases) {
        mentor_import_free(&import);
        std::memset(&import, 0, sizeof import);
        import.state = state;
        plat::expect_box(home.file("geoms_ascii"), plat::IDOK);
        EXPECT_EQ(read(c.geoms), 1) << c.geoms;
        EXPECT_STREQ(import.error_text, c.error) << c.geoms;
        EXPECT_EQ(std::string(import.message_title), home.file("geoms_ascii"));
    }
}

// Components: a top and a bottom placement (rotation 90 becomes 270, its
// through-hole pins take the padstack with PAD_1 and PAD_2 swapped, a lone
// "-" continues the record, "REFLOC" places its text), an unplaced record,
// an unknown geometry; then nets joining their pins, the net type of a net
// rule, and the side file of shortened names.
TEST_F(MentorGeomTest, ComponentsArePlacedAndNetsJoinTheirPins)
{
    const std::string geoms =
        "$$create_pin(\"TH\");\n"
        "$$circle(\"PAD_1\", 0, 0, 20, 0);\n"
        "$$circle(\"PAD_2\", 0, 0, 30, 0);\n"
        "$$create_component(\"COMP\");\n"
        "$$attribute(\"COMPONENT_PIN_DEFINITION\", \"1\", , , , (0, 0));\n"
        "$$attribute(\"COMPONENT_PIN_DEFINITION\", \"2\", , , , (100, 0));\n"
        "$$attribute(\"COMPONENT_DEFAULT_PADSTACK\", \"TH\");\n"
        "$$text(\"SILKSCREEN\", \"^$ref\", 0, 50, 40, @BL, 0);\n";
    const std::string tech = std::string(kTech) + "$$define_net_rules(\"FAST\", 1, 1, 1, 1, 1, 1, 1);\n";
    ASSERT_EQ(read(geoms, kLayers, tech.c_str()), 0) << import.error_text;
    frame_test::write_file(home.file("comps"),
                           "# COMPONENTS FILE FORMAT\n"
                           "U1 x DEV1 COMP 1000 2000 1 0\n"
                           "U2 x DEV2 COMP 0 0 2 90 -\n"
                           "  (OTHER \"a, b)\") (REFLOC \"TN, 10, 20, 0, @BL, 50, , 5, , 1, \")\n"
                           "U3 x DEV3 COMP ( REFLOC \"TN\")\n"
                           "U4 x DEV4 MISSING 0 0 1 0\n");
    str_copy_n(import.components_path, home.file("comps").c_str(), sizeof import.components_path);
    str_copy_n(import.directory, home.path().c_str(), sizeof import.directory);
    plat::expect_box("UDD:U4: Could not find MENTOR Geometry: MISSING", plat::IDOK);
    ASSERT_EQ(mentor_read_components(&import), 0) << import.error_text;
    EXPECT_TRUE(plat::unused_expectations().empty());
    ListHead* components = dsn_component_list(state);
    auto* u1 = static_cast<Component*>(components->first);
    ASSERT_NE(u1, nullptr);
    EXPECT_STREQ(u1->refdes, "U1");
    EXPECT_STREQ(u1->device_name, "DEV1");
    EXPECT_EQ(u1->x, 5000);  // TN: 10 nm
    EXPECT_EQ(u1->y, 10000);
    EXPECT_EQ(u1->mirror, 0);
    Component* u2 = u1->next;
    ASSERT_NE(u2, nullptr);
    EXPECT_STREQ(u2->refdes, "U2");
    EXPECT_EQ(u2->rotation, 270.0);
    EXPECT_EQ(u2->mirror, 2);
    EXPECT_EQ(u2->next, nullptr);  // U3 not placed, U4 unknown

    Padstack* top = static_cast<CompPin*>(cmp_pins(u1)->first)->padstack;
    Padstack* bottom = static_cast<CompPin*>(cmp_pins(u2)->first)->padstack;
    ASSERT_NE(top, nullptr);
    ASSERT_NE(bottom, nullptr);
    EXPECT_NE(top, bottom);
    LayerRec* pad1 = line_layer("PAD_1");
    LayerRec* pad2 = line_layer("PAD_2");
    EXPECT_EQ(pst_dcode_of_layer(bottom, pad1), pst_dcode_of_layer(top, pad2));
    EXPECT_EQ(pst_dcode_of_layer(bottom, pad2), pst_dcode_of_layer(top, pad1));

    // U1 keeps the footprint's text; U2's comes from its REFLOC group
    Item* ref1 = itm_first(cmp_refdes_items(u1));
    ASSERT_NE(ref1, nullptr);
    EXPECT_EQ(ref1->u.text.y, 50 * 1270);
    Item* ref2 = itm_first(cmp_refdes_items(u2));
    ASSERT_NE(ref2, nullptr);
    EXPECT_EQ(ref2->u.text.x, 50);
    EXPECT_EQ(ref2->u.text.y, 100);
    EXPECT_EQ(ref2->u.text.x2, -1);
    EXPECT_EQ(ref2->u.text.style->height, 250);

    frame_test::write_file(home.file("nets"),
                           "# NETS FILE FORMAT\n"
                           "NET 'A' U1-1 'U2-1' (NET_TYPE, \"fast\")\n"
                           "NET 'A' U2-2\n"
                           "NET 'B' U1-2 (NET_TYPE, \"SLOW\") U3-1\n"
                           "NET 'A_NAME_LONGER_THAN_15' U3-9\n");
    str_copy_n(import.nets_path, home.file("nets").c_str(), sizeof import.nets_path);
    ASSERT_EQ(mentor_read_nets(&import), 0);
    CompPin* u1p1 = static_cast<CompPin*>(cmp_pins(u1)->first);
    CompPin* u2p1 = static_cast<CompPin*>(cmp_pins(u2)->first);
    ASSERT_NE(u1p1->net, nullptr);
    EXPECT_STREQ(u1p1->net->name, "A");
    EXPECT_EQ(u2p1->net, u1p1->net);
    EXPECT_EQ(u2p1->next->net, u1p1->net);
    EXPECT_STREQ(u1p1->next->net->name, "B");
    AttrRec* type = static_cast<AttrRec*>(net_attributes(u1p1->net)->first);
    ASSERT_NE(type, nullptr);
    EXPECT_STREQ(type->value, "FAST");
    EXPECT_TRUE(!net_attributes(u1p1->next->net) || !net_attributes(u1p1->next->net)->first);
    EXPECT_EQ(frame_test::read_file(home.file("zemwasis.net")), "A_NAME_LONGER_THAN_15 : A_NAME_LONGER_T\n");

    // a NET line cut or damaged would drop members of its net: an error at
    // its line
    const struct {
        const char* line;
        const char* said;
    } damaged[] = {
        {"NET 'A'", "Line 2: A NET line names no member\n"},
        {"NET 'A' U1", "Line 2: NET record: field 3 (member) \"U1\" is no REF-PIN\n"},
        {"NET 'A' U1-1 U2", "Line 2: NET record: field 4 (member) \"U2\" is no REF-PIN\n"},
        {"NET 'A' U1-1 (NET_TYPE, \"x\") U2-9", "Line 2: NET record: field 5 (member) \"U2-9\" names no pin of its part\n"},
        {"NET 'A U1-1 U2-1", "Line 2: A NET line without its quoted net name\n"},
    };
    for (const auto& c : damaged) {
        SCOPED_TRACE(c.line);
        import.abort = 0;
        import.error_text[0] = '\0';
        frame_test::write_file(home.file("nets"), std::string("# NETS FILE FORMAT\n") + c.line + "\nNET 'B' U1-2\n");
        EXPECT_EQ(mentor_read_nets(&import), 1);
        EXPECT_STREQ(import.error_text, c.said);
    }
    // lines end at LF, CR LF, a lone CR or the end of the file alike
    for (const char* text :
         {"NET 'C' U1-1\nNET 'C' U2-1", "NET 'C' U1-1\r\nNET 'C' U2-1\r\n", "NET 'C' U1-1\rNET 'C' U2-1\r"}) {
        SCOPED_TRACE(text);
        import.abort = 0;
        import.error_text[0] = '\0';
        frame_test::write_file(home.file("nets"), text);
        ASSERT_EQ(mentor_read_nets(&import), 0) << import.error_text;
        ASSERT_NE(u1p1->net, nullptr);
        EXPECT_STREQ(u1p1->net->name, "C");
        EXPECT_EQ(u2p1->net, u1p1->net);
    }
}

// After placement: the second plane of an artwork is made Ref and merged into
// the first (its items, and a Thermal entry a padstack has only there), a
// text at 180 degrees with an unset second point turns to 0, padstacks keep
// only electrical layers, and Target apertures become Round ones.
TEST_F(MentorGeomTest, PlanesMergeTextsTurnAndPadstacksAreCleaned)
{
    const std::string geoms =
        "$$create_pin(\"P\");\n"
        "$$circle(\"SIGNAL_2\", 0, 0, 20, 0);\n"
        "$$circle(\"SILKSCREEN\", 0, 0, 20, 0);\n"
        "$$create_board(\"B\");\n"
        "$$attribute(\"ARTWORK_12_LAYER_DEFINITION\", \"POWER_1, POWER_2\");\n"
        "$$path(\"POWER_2\", 5, \"\", (0, 0, 100, 0));\n"
        "$$text(\"SILKSCREEN\", \"T\", 0, 0, 40, @BL, 180);\n";
    ASSERT_EQ(read(geoms), 0) << import.error_text;
    LayerRec* first = line_layer("POWER_1");
    LayerRec* second = line_layer("POWER_2");
    EXPECT_EQ(lyr_status(second), 2);  // Ref
    ASSERT_EQ(mentor_place_board(&import), 0);
    ASSERT_EQ(mentor_texts_upright(&import), 0);
    Padstack* p = geometry(kMgPin, "P")->padstack;
    ASSERT_NE(p, nullptr);
    const int thermal = apt_table_find_or_add_shape(state->apertures, 5, 50800, 38100, 0.0, nullptr, nullptr);
    ASSERT_GE(thermal, 0);
    pst_set_layer_dcode(p, second, thermal);
    ASSERT_EQ(mentor_merge_artwork_planes(&import), 0);
    int on_first = 0, on_second = 0;
    for (Item* item = itm_first(dsn_item_list(state)); item; item = itm_next(item)) {
        on_first += item->layer == first;
        on_second += item->layer == second;
        if (itm_kind(item) == kItemText) {
            EXPECT_EQ(item->u.text.style->angle, 0.0);
            EXPECT_EQ(item->u.text.x2, 0);
        }
    }
    EXPECT_EQ(on_first, 1);
    EXPECT_EQ(on_second, 1);
    EXPECT_EQ(pst_dcode_of_layer(p, first), thermal);

    EXPECT_NE(pst_dcode_of_layer(p, line_layer("SILKSCREEN")), -1);
    mentor_padstacks_electrical_only(state);
    EXPECT_EQ(pst_dcode_of_layer(p, line_layer("SILKSCREEN")), -1);
    EXPECT_NE(pst_dcode_of_layer(p, line_layer("SIGNAL_2")), -1);

    const int target = apt_table_find_or_add_shape(state->apertures, 4, 63500, 63500, 0.0, nullptr, nullptr);
    ASSERT_GE(target, 0);
    ASSERT_EQ(mentor_targets_to_round(&import), 0);
    Aperture* round = apt_table_get(state->apertures, target);
    ASSERT_NE(round, nullptr);
    EXPECT_EQ(apt_type(round), 1);
    EXPECT_EQ(apt_size_x(round), 63500);
}

// A text naming a stroke font found in the design directory loads it while
// the geometry file is read; its height grows by (B + H) / H.
TEST_F(MentorGeomTest, TextFontsAreLoadedAndScaleTheHeight)
{
    frame_test::write_file(home.file("fnt"), "B 10\nH 100\nC 65\nI 0 0\nT 5 10\n");
    str_copy_n(import.directory, home.path().c_str(), sizeof import.directory);
    ASSERT_EQ(read("$$create_board(\"B\");\n$$page(0, 0, 0, @mils, 0, 0);\n"
                   "$$text(\"SILKSCREEN\", \"A\", 0, 0, 40, @CC, 0, 1, 1, \"fnt\");\n"
                   "$$text(\"SILKSCREEN\", \"B\", 0, 0, 40, @CC, 0, 1, 1, \"fnt\");\n"),
              0)
        << import.error_text;
    Item* a = itm_first(import.geometries[kMgBoard]->items);
    ASSERT_NE(a, nullptr);
    FontRec* font = font_find_by_name(state, "fnt");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(a->u.text.style->font, font);
    EXPECT_EQ(a->u.text.style->height, 44 * kMgMil);  // 40 * 110 / 100
    ASSERT_NE(itm_next(a), nullptr);
    EXPECT_EQ(itm_next(a)->u.text.style->font, font);  // loaded once
    EXPECT_NE(mentor_font_find("fnt"), nullptr);
}

}  // namespace

// ---- traces file, area fills and thermals -----------------------------------------------

namespace {

const char kTraceGeoms[] =
    "$$create_via(\"V1\");\n"
    "$$circle(\"SIGNAL\", 0, 0, 24, 0);\n"
    "$$circle(\"SILKSCREEN\", 0, 0, 30, 0);\n"
    "$$attribute(\"TERMINAL_DRILL_SIZE\", \"\", , , , (12, 0));\n"
    "$$create_via(\"VP\");\n"
    "$$circle(\"SIGNAL\", 0, 0, 24, 0);\n"
    "$$circle(\"POWER_1\", 0, 0, 40, 0);\n"
    "$$attribute(\"TERMINAL_DRILL_SIZE\", \"\", , , , (12, 0));\n";

constexpr std::int32_t kTn = 5;  // design units per "TN" unit

class MentorTracesTest : public MentorGeomTest {
protected:
    int traces(const std::string& text)
    {
        frame_test::write_file(home.file("traces"), "# TRACES FILE FORMAT\n" + text);
        str_copy_n(import.traces_path, home.file("traces").c_str(), sizeof import.traces_path);
        return mentor_read_traces(&import);
    }
    std::vector<Item*> items(ListHead* list, int kind)
    {
        std::vector<Item*> out;
        for (Item* it = itm_first(list); it; it = itm_next(it))
            if (itm_kind(it) == kind)
                out.push_back(it);
        return out;
    }
    static std::vector<std::pair<std::int32_t, std::int32_t>> points(Item* item)
    {
        std::vector<std::pair<std::int32_t, std::int32_t>> out;
        for (VertexNode* v = vtx_first(itm_vertices(item)); v; v = vtx_next(v))
            out.emplace_back(v->x, v->y);
        return out;
    }
};

using Points = std::vector<std::pair<std::int32_t, std::int32_t>>;

}  // namespace

// Runs of SEG records: a width change flushes the path and starts the next
// at its point, a width "0" ends the run, a via name places one via (not
// twice at one point) with its non-electrical flashes, and "# NET" sets the
// net of what follows.
TEST_F(MentorTracesTest, SegmentRunsBecomeLinesAndVias)
{
    ASSERT_EQ(read(kTraceGeoms), 0) << import.error_text;
    ASSERT_EQ(traces("UNITS TN\n"
                     "ST 0 0 2 0\n"
                     "XRF 1 SIGNAL_1\n"
                     "XRF 2 \"SIGNAL_2\"\n"
                     "SEG 0 0 1 10\nSEG 100 0 1 10\nSEG 100 100 1 20\n"
                     "WIR 0 0 0 0 0\n"
                     "SEG 0 0 1 10\nSEG 200 0 1 0\n"
                     "WIR 0 0 0 0 0 trailing words\n"
                     "#\n"
                     "# NET \"GND\"\n"
                     "SEG 300 0 1 10\nSEG 400 0 1 V1\nSEG 400 0 2 V1\n"
                     "TTT anything\n"
                     "ANT 1 2 3 2\nANT 1 2 3 9 7\n"),
              0)
        << import.error_text;
    const std::vector<Item*> loose = items(dsn_item_list(state), kItemLine);
    ASSERT_EQ(loose.size(), 2u);
    EXPECT_EQ(points(loose[0]), (Points{{0, 0}, {100 * kTn, 0}, {100 * kTn, 100 * kTn}}));
    EXPECT_EQ(loose[0]->aperture, aperture(1, 10 * kTn, 10 * kTn));
    EXPECT_EQ(loose[0]->layer, line_layer("SIGNAL_1"));
    EXPECT_EQ(points(loose[1]), (Points{{0, 0}, {200 * kTn, 0}}));

    NetRec* gnd = net_find(state, "GND");
    ASSERT_NE(gnd, nullptr);
    const std::vector<Item*> routed = items(net_items(gnd), kItemLine);
    ASSERT_EQ(routed.size(), 1u);
    EXPECT_EQ(points(routed[0]), (Points{{300 * kTn, 0}, {400 * kTn, 0}}));
    EXPECT_EQ(itm_owner(routed[0]), gnd);
    ASSERT_EQ(count<Via>(net_vias(gnd)), 1);
    auto* via = static_cast<Via*>(net_vias(gnd)->first);
    EXPECT_EQ(via->x, 400 * kTn);
    EXPECT_EQ(via->padstack, geometry(kMgVia, "V1")->padstack);
    int silk = 0;
    for (auto* pad = static_cast<PadNode*>(design_pads(state)->first); pad; pad = pad->next)
        silk += pad->layer == line_layer("SILKSCREEN") && pad->x == 400 * kTn;
    EXPECT_EQ(silk, 1);
    EXPECT_EQ(import.points.first, nullptr);
    EXPECT_EQ(import.abort, 0);
}

// Records the reader cannot use stop it with the line named; layer indexes
// outside the first ST's table (or before it) are refused.
TEST_F(MentorTracesTest, BrokenRecordsNameTheirLine)
{
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"ST 0 0 2 0\nXRF 3 SIGNAL_1\n", "Line 3: Syntax Error: Unexpected String\n:3"},
        {"SEG 0 0 1 10\n", "Line 2: Syntax Error: Unexpected String\n:1"},
        {"ST 0 0 2 0\nSEG 0 0 -1 10\n", "Line 3: Syntax Error: Unexpected String\n:-1"},
        {"ST 0 0 2 0\nSEG 0 0 x 10\n", "Line 3: Syntax Error in SEG\n:x"},
        {"BOGUS 1\n", "Line 2: Syntax Error: Unexpected String\n:BOGUS"},
        {"( 1\n", "Line 2: Syntax Error: Unexpected String\n:("},
        {"ARE \"$NONE\" \"SIGNAL_1\" S x 1\n", "Line 2: Syntax Error in ARE\n:x"},
        // an entry naming no layer line would draw its traces nowhere
        {"ST 0 0 2 0\nXRF 1 SIGNAL_9\n", "Line 3: XRF names no layer of the layers file\n:SIGNAL_9"},
        {"ST 0 0 2 0\nXRF 1 SIG\n", "Line 3: XRF names no layer of the layers file\n:SIG"},
        // the word after a point is a padstack or a width, nothing else
        {"ST 0 0 2 0\nXRF 1 SIGNAL_1\nSEG 0 0 1 1x0\n", "Line 4: Neither a padstack name nor a width\n:1x0"},
    };
    ASSERT_EQ(read(kTraceGeoms), 0) << import.error_text;
    for (const Case& c : cases) {
        import.abort = 0;
        import.cancelled = 0;
        import.error_text[0] = '\0';
        EXPECT_EQ(traces(c.text), 1) << c.text;
        EXPECT_STREQ(import.error_text, c.message) << c.text;
        EXPECT_EQ(import.cancelled, 0) << c.text;
    }
}

// Area fills: solid on the net, cross-hatched with its spacings turned by
// the square root of two, outlined (lines, and a plane area until the
// thermals), and a hatch made solid without the plane flag.
TEST_F(MentorTracesTest, AreaFillsBecomePolygons)
{
    ASSERT_EQ(read(kTraceGeoms), 0) << import.error_text;
    import.plane_flag = 1;
    const std::string square = "VER 0 0\nVER 1000 0\nVER 1000 1000\nVER 0 1000\n";
    ASSERT_EQ(traces("ST 0 0 2 0\n"
                     "ARE \"GND\" \"SIGNAL_1\" S 4 10 0\n" + square +
                     "ARE \"$NONE\" \"SIGNAL_2\" \"X\" 4 10 0 HATCH 100 100 0 0\n" + square +
                     "ARE \"GND\" \"POWER_1\" O 4 10 0\n" + square),
              0)
        << import.error_text;
    NetRec* gnd = net_find(state, "GND");
    ASSERT_NE(gnd, nullptr);
    const std::vector<Item*> on_net = items(net_items(gnd), kItemPoly);
    ASSERT_EQ(on_net.size(), 2u);
    EXPECT_EQ(on_net[0]->layer, line_layer("SIGNAL_1"));
    EXPECT_EQ(itm_poly_subtype(on_net[0]), 0);
    EXPECT_EQ(on_net[0]->aperture, -1);
    EXPECT_DOUBLE_EQ(poly_item_area(on_net[0]), 25.0);
    EXPECT_EQ(on_net[1]->layer, line_layer("POWER_1"));
    EXPECT_EQ(itm_poly_subtype(on_net[1]), 2);
    ASSERT_NE(import.plane_areas, nullptr);

    const std::vector<Item*> hatched = items(dsn_item_list(state), kItemPoly);
    ASSERT_EQ(hatched.size(), 1u);
    EXPECT_EQ(hatched[0]->layer, line_layer("SIGNAL_2"));
    FillSettings* fill = poly_fill_settings(hatched[0]);
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(poly_params_get(fill, 1), 1);    // hatched
    EXPECT_EQ(poly_params_get(fill, 5), 2);    // vector
    EXPECT_EQ(poly_params_get(fill, 10), 45);  // angles
    EXPECT_EQ(poly_params_get(fill, 11), -45);
    EXPECT_EQ(poly_params_get(fill, 16), 707);  // 500 x 1.414213562373, truncated
    EXPECT_EQ(poly_params_get(fill, 17), 707);
    ListHead* strokes = nullptr;
    ASSERT_EQ(poly_fill_strokes(hatched[0], &strokes), 0);
    EXPECT_GT(count<Item>(strokes), 0);

    const std::vector<Item*> outline = items(dsn_item_list(state), kItemLine);
    ASSERT_EQ(outline.size(), 1u);
    EXPECT_EQ(outline[0]->layer, line_layer("POWER_1"));
    EXPECT_EQ(vtx_count(itm_vertices(outline[0])), 5);

    // the outline fill's plane area goes with the thermals
    ASSERT_EQ(mentor_make_thermals(&import), 0);
    EXPECT_EQ(items(net_items(gnd), kItemPoly).size(), 1u);
    EXPECT_EQ(import.plane_areas, nullptr);

    // without the plane flag a hatch is solid
    import.plane_flag = 0;
    ASSERT_EQ(traces("ARE \"$NONE\" \"SIGNAL_1\" H 4 10 0 HATCH 100 100 0 0\n" + square), 0) << import.error_text;
    const std::vector<Item*> after = items(dsn_item_list(state), kItemPoly);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(poly_fill_settings(after[1]), nullptr);
    EXPECT_EQ(after[1]->aperture, -1);
}

// A via of a power net whose plane layer names that net gets a padstack
// with a Thermal of the flash's size outside and three quarters inside; a
// second via of the same padstack shares the thermal padstack. A plane area
// of the net around the point does the same; other vias keep theirs.
TEST_F(MentorTracesTest, PowerNetViasGetThermalPadstacks)
{
    ASSERT_EQ(read(kTraceGeoms), 0) << import.error_text;
    ASSERT_EQ(traces("ST 0 0 1 0\n# NET \"GND\"\nSEG 0 0 1 VP\nWIR 0 0 0 0 0\nSEG 100 0 1 VP\nWIR 0 0 0 0 0\n"
                     "# NET \"SIG\"\nSEG 200 0 1 VP\n"
                     "ARE \"SIG\" \"POWER_1\" O 4 10 0\nVER 150 -50\nVER 250 -50\nVER 250 50\nVER 150 50\n"),
              0)
        << import.error_text;
    // an outline fill's plane area of the net around the point asks for a thermal too
    NetRec* sig = net_find(state, "SIG");
    ASSERT_NE(sig, nullptr);
    Padstack* plain = geometry(kMgVia, "VP")->padstack;
    Padstack* inside = mentor_thermal_padstack(&import, plain, 200 * kTn, 0, sig);
    EXPECT_NE(inside, plain);
    EXPECT_EQ(pst_dcode_of_layer(inside, line_layer("POWER_1")), aperture(5, 50800, 38100));
    EXPECT_EQ(mentor_thermal_padstack(&import, plain, 300 * kTn, 0, sig), plain);
    NetRec* gnd = net_find(state, "GND");
    ASSERT_NE(gnd, nullptr);
    mentor_layer_find(&import, "POWER_1")->power_net = gnd;
    ASSERT_EQ(mentor_power_net_add(&import, "GND", gnd), 0);
    LayerRec* power = line_layer("POWER_1");
    const int round = pst_dcode_of_layer(plain, power);
    ASSERT_EQ(round, aperture(1, 50800, 50800));  // 40 in tenths of a mil
    ASSERT_EQ(mentor_make_thermals(&import), 0);
    ASSERT_EQ(count<Via>(net_vias(gnd)), 2);
    auto* first = static_cast<Via*>(net_vias(gnd)->first);
    ASSERT_NE(first->padstack, plain);
    EXPECT_EQ(first->next->padstack, first->padstack);
    EXPECT_EQ(pst_dcode_of_layer(first->padstack, power), aperture(5, 50800, 38100));
    LayerRec* copper = line_layer("SIGNAL_1");
    EXPECT_EQ(pst_dcode_of_layer(first->padstack, copper), pst_dcode_of_layer(plain, copper));
    EXPECT_EQ(static_cast<Via*>(net_vias(sig)->first)->padstack, plain);
}
