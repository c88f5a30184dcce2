// Tango PRO / ACCEL EDA import through its entry: the hand-made boards read
// into a fresh design (layers, styles as padstacks, thermals and clearance
// pads of the plane layer, merged parts of alternative patterns, flipped
// placements, nets), and failing files that leave the open design as it was.
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "aperture/aperture.h"
#include "cadx/accel_internal.h"
#include "cadx/cadx.h"
#include "cadx/tango_import.h"
#include "checks/checks.h"
#include "checks/net_records.h"
#include "design/design.h"
#include "design/footprint.h"
#include "cadx_tango_test_util.h"
#include "design_fixture.h"
#include "design_test_util.h"
#include "frame_test_util.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/testdriver.h"

namespace {

constexpr std::int32_t kTangoMil = 12700;

class TangoImportTest : public design_test::StartedDesign {
protected:
    static std::string data(const char* name) { return std::string(KORVEL_TEST_DATA) + "/accel/" + name; }
    static std::string read(const std::string& path)
    {
        std::string text;
        if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
            char buffer[4096];
            std::size_t n = 0;
            while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
                text.append(buffer, n);
            std::fclose(f);
        }
        return text;
    }
    Component* component(const char* refdes) const
    {
        return cad_component_by_refdes(dsn_component_list(state), refdes);
    }
    static CompPin* pin(Component* c, const char* name) { return c ? cad_pin_by_name(c->pins, name) : nullptr; }
    LayerRec* layer(int number) const { return lyr_find(state->current_list, number); }
    int type_on(Padstack* padstack, int number) const
    {
        return apt_table_entry_type(state->apertures, pst_dcode_of_layer(padstack, layer(number)));
    }
    std::int32_t size_on(Padstack* padstack, int number) const
    {
        return apt_size_x(apt_table_get(state->apertures, pst_dcode_of_layer(padstack, layer(number))));
    }
    std::string saved()
    {
        return design_test::written_by([&](std::FILE* f) { dsn_write(state, f, "board.pcb"); });
    }
    static bool on_net(NetRec* net, Component* c, const char* name)
    {
        CompPin* p = pin(c, name);
        return p && p->net == net;
    }
    // The sample file with the text from replaced by to, written under name
    // and imported: refused with the fault, the open design as before.
    void expect_refused_with(const std::string& board, const char* from, const char* to, const char* name,
                             const std::string& fault)
    {
        SCOPED_TRACE(to);
        const std::string before = saved();
        std::string text = board;
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, std::strlen(from), to);
        const std::string path = home.file(name);
        frame_test::write_file(path, text);
        plat::expect_box(path + " was not imported: " + fault, plat::IDOK);
        EXPECT_EQ(tango_import_file(state, 0, path.c_str()), 0);
        EXPECT_TRUE(plat::unused_expectations().empty()) << plat::unexpected_report();
        EXPECT_EQ(saved(), before);
    }
};

// Both header words read the same board: layer n of the file is design layer
// n - 1 with its type and blank-free name, the plane its net; the styles'
// padstacks (P(Default), V(Default)) with a standard thermal for 60/40 spoke
// 20 and a custom one for spoke 10; clearance pads on the plane for what is
// not on its net; merged parts ABCDEFGHIJKLM/0 and /1; a flipped placement
// at 90 degrees on side 2 at 270.
TEST_F(TangoImportTest, HandMadeBoardsImportWithBothHeaderWords)
{
    for (const char* file : {"import.pcb", "tango.pcb"}) {
        SCOPED_TRACE(file);
        ASSERT_EQ(tango_import_file(state, 0, data(file).c_str()), 1) << plat::unexpected_report();
        EXPECT_EQ(plat::unexpected_report(), "");

        const struct {
            int number;
            int type;
            const char* name;
        } layers[] = {{0, 0, "Top"}, {1, 3, "Bottom"}, {2, 2, "Inner1"}, {3, 6, "Board"}, {5, 7, "TopSilk"}};
        for (const auto& row : layers) {
            ASSERT_NE(layer(row.number), nullptr) << row.number;
            EXPECT_EQ(layer(row.number)->type, row.type) << row.number;
            EXPECT_STREQ(layer(row.number)->name, row.name) << row.number;
        }
        NetRec* gnd = net_find(state, "GND");
        NetRec* vcc = net_find(state, "VCC");
        ASSERT_NE(gnd, nullptr);
        ASSERT_NE(vcc, nullptr);

        Component* u1 = component("U1");
        Component* u2 = component("U2");
        Component* u3 = component("U3");
        Component* u4 = component("U4");
        ASSERT_TRUE(u1 && u2 && u3 && u4);
        EXPECT_TRUE(on_net(gnd, u1, "A") && on_net(gnd, u2, "A"));
        EXPECT_TRUE(on_net(vcc, u1, "B") && on_net(vcc, u3, "A"));

        // alternative patterns: merged parts with the pattern's pads and the
        // definition's pin names
        EXPECT_STREQ(u1->footprint->name, "ABCDEFGHIJKLM/0");
        EXPECT_STREQ(u2->footprint->name, "ABCDEFGHIJKLM/1");
        EXPECT_STREQ(u4->footprint->name, "ABCDEFGHIJKLMN");
        ASSERT_NE(pin(u1, "B"), nullptr);
        EXPECT_EQ(pin(u1, "B")->x, 0);
        EXPECT_EQ(pin(u1, "B")->y, 100 * kTangoMil);
        EXPECT_EQ(pin(u2, "B")->x, 300 * kTangoMil);
        EXPECT_NE(cad_pin_by_name(u1->footprint->pins, "C"), nullptr);

        // flipped after a rotation of 90: side 2 at 270
        EXPECT_EQ(u3->mirror, 2);
        EXPECT_DOUBLE_EQ(u3->rotation, 270.0);
        EXPECT_EQ(u4->mirror, 0);
        EXPECT_EQ(u4->x, 3500 * kTangoMil);

        // pad styles: P(Default) keeps its standard thermal (60 x 40, spoke
        // 20); the custom thermal of spoke 10 on a pin of no net becomes a
        // round clearance of drill 30 + 10 mil; the surface style a surface pin
        CompPin* a = pin(u4, "A");
        CompPin* b = pin(u4, "B");
        CompPin* c = pin(u4, "C");
        ASSERT_TRUE(a && b && c);
        ASSERT_EQ(a->kind, 2);
        EXPECT_STREQ(a->padstack->name, "P(Default)");
        EXPECT_EQ(type_on(a->padstack, 2), 5);
        EXPECT_EQ(size_on(a->padstack, 2), 60 * kTangoMil);
        EXPECT_EQ(type_on(a->padstack, 0), 1);  // the numbered shape wins over the layer type
        EXPECT_EQ(type_on(a->padstack, 1), 2);
        ASSERT_EQ(b->kind, 2);
        EXPECT_EQ(type_on(b->padstack, 2), 1);
        EXPECT_EQ(size_on(b->padstack, 2), 40 * kTangoMil);
        EXPECT_EQ(c->kind, 1);
        // U1's pin B on the plane's net keeps the thermal of its pattern
        EXPECT_EQ(type_on(pin(u1, "B")->padstack, 2), 5);

        // vias: V(Default) on the plane's net keeps no pad there; one on
        // another net gets drill 12 + 10 mil
        ListHead* gnd_vias = net_vias(gnd);
        ListHead* vcc_vias = net_vias(vcc);
        ASSERT_EQ(gnd_vias->count, 2);
        ASSERT_EQ(vcc_vias->count, 1);
        auto* gnd_via = static_cast<Via*>(gnd_vias->first);
        auto* in_area = gnd_via->next;
        if (gnd_via->x == 600 * kTangoMil)
            std::swap(gnd_via, in_area);
        auto* vcc_via = static_cast<Via*>(vcc_vias->first);
        // a via inside its own net's plane area is connected there
        EXPECT_EQ(pst_dcode_of_layer(in_area->padstack, layer(2)), -1);
        EXPECT_STREQ(vcc_via->padstack->name, "V(Default)");
        EXPECT_EQ(pst_dcode_of_layer(vcc_via->padstack, layer(2)), -1);
        EXPECT_EQ(type_on(gnd_via->padstack, 2), 1);
        EXPECT_EQ(size_on(gnd_via->padstack, 2), 22 * kTangoMil);

        // free pads: a surface style makes a pad on its layer, one with a
        // hole a via
        ASSERT_EQ(net_pads(gnd)->count, 1);
        EXPECT_EQ(static_cast<PadNode*>(net_pads(gnd)->first)->layer, layer(0));
        ASSERT_EQ(dsn_via_list(state)->count, 1);
        EXPECT_EQ(static_cast<Via*>(dsn_via_list(state)->first)->x, 2500 * kTangoMil);

        // the plane layer's area belongs to its net, with the other net's
        // plane area as its void
        int areas = 0;
        for (auto* item = static_cast<Item*>(net_items(vcc)->first); item; item = item->next)
            if ((item->kind & 63) == kItemPoly && item->u.poly.subtype == 2 && item->layer == layer(2)) {
                ++areas;
                ASSERT_NE(item->u.poly.voids, nullptr);
                EXPECT_EQ(item->u.poly.voids->count, 1);
            }
        EXPECT_EQ(areas, 1);

        // merged parts count their component; the definition's part the rest
        EXPECT_EQ(u1->footprint->use_count, 1);
        EXPECT_EQ(lib_footprint_find(dsn_footprint_list(state, 0), "ABCDEFGHIJKLMN")->use_count, 2);
    }
}

// Files that fail leave the open design as it was, each with its message:
// no PCB design (177), a node of no pin (241), a placement without its point
// (302), a plane area on a signal layer (261), and the two that used to fail
// without a word: a file that cannot be opened and a via of an unknown style.
TEST_F(TangoImportTest, FailedImportsLeaveTheOpenDesign)
{
    LayerRec* kept = lyr_find(state->current_list, 4);
    ASSERT_NE(kept, nullptr);
    str_copy_n(kept->name, "Kept", sizeof kept->name);
    const std::string before = saved();
    const std::string board = read(data("import.pcb"));
    ASSERT_FALSE(board.empty());
    auto replaced = [&](const char* from, const char* to) {
        std::string text = board;
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos)
            text.replace(at, std::strlen(from), to);
        return text;
    };
    // the file with no design is refused before the import; the others fail
    // in it, and the summary names the file
    const struct {
        std::string text;
        const char* box;
        bool converted;
    } cases[] = {
        {"ACCEL_ASCII \"none.pcb\"\n(asciiHeader (fileUnits Mil))\n(library \"L\")\n", "holds no PCB design", false},
        {replaced("(node \"U3\" \"A\")", "(node \"U3\" \"Z\")"), "U3-Z names no component pin", true},
        {replaced("(pattern (refDesRef \"U4\") (pt 3500 2000))", "(pattern (refDesRef \"U4\"))"),
         "without its component or point", true},
        {replaced("(text (pt 100 100)", "(planeObj (width 10) (planeOutline (pt 0 0) (pt 9 0) (pt 9 9)))\n(text (pt 100 100)"),
         "layer Top, which is no negative plane", true},
        {replaced("(viaStyleRef \"(Default)\") (pt 1500 1500)", "(viaStyleRef \"NOSUCH\") (pt 1500 1500)"),
         "Unknown via style \"NOSUCH\"", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        const std::string path = home.file("failing.pcb");
        frame_test::write_file(path, c.text);
        plat::expect_box(c.box, plat::IDOK);
        if (c.converted)
            plat::expect_box(path + " was not imported: its data cannot be converted", plat::IDOK);
        EXPECT_EQ(tango_import_file(state, 0, path.c_str()), 0);
        EXPECT_TRUE(plat::unused_expectations().empty()) << plat::unexpected_report();
        EXPECT_EQ(saved(), before);
    }
    // a pad-to-pin map naming pad 0 reports it, and the pins left without a
    // pad fail the definition
    frame_test::write_file(home.file("pad0.pcb"), replaced("(padNum 1) (compPinRef \"A\")", "(padNum 0) (compPinRef \"A\")"));
    plat::expect_box("A pin reference without a pad number", plat::IDOK);
    // the map ends at the error: none of the three pins got its pad
    for (int i = 0; i < 3; ++i)
        plat::expect_box("The pad number 0 is no pad of the pattern", plat::IDOK);
    plat::expect_box(home.file("pad0.pcb") + " was not imported", plat::IDOK);
    EXPECT_EQ(tango_import_file(state, 0, home.file("pad0.pcb").c_str()), 0);
    EXPECT_TRUE(plat::unused_expectations().empty()) << plat::unexpected_report();
    EXPECT_EQ(saved(), before);

    plat::expect_box("missing.pcb\" cannot be opened", plat::IDOK);
    EXPECT_EQ(tango_import_file(state, 0, home.file("missing.pcb").c_str()), 0);
    EXPECT_TRUE(plat::unused_expectations().empty());
    EXPECT_EQ(saved(), before);
}

// A value damaged or missing where its object needs one refuses the file,
// whatever the reader of the object does with it: the refusal names the
// line, the object and the value, and the open design stays. Among them the
// values whose reader passes a bad one over (a shape's size, its layer, the
// plane swell) and a point or pad number with a value left out.
TEST_F(TangoImportTest, DamagedOrMissingValuesRefuseTheFile)
{
    const std::string before = saved();
    const std::string board = read(data("import.pcb"));
    ASSERT_FALSE(board.empty());
    const struct {
        const char* from;
        const char* to;
        const char* fault;
        const char* boxes[2];  // what the readers said before the refusal
    } cases[] = {
        // a value left out
        {"(shapeWidth 40) (shapeHeight 20)", "(shapeWidth 40) (shapeHeight)",
         "SHAPEHEIGHT record: field 1 (number) is missing (line 24)", {"A value is missing in line 24."}},
        {"(layerNumRef 2) (padShapeType Ellipse)", "(layerNumRef) (padShapeType Ellipse)",
         "LAYERNUMREF record: field 1 (whole number) is missing (line 20)", {"A value is missing in line 20."}},
        {"(pad (padNum 2) (padStyleRef \"(Default)\") (pt 0 100))",
         "(pad (padNum 2) (padStyleRef \"(Default)\") (pt 0))", "PT record: field 2 (y) is missing (line 47)",
         {"A value is missing in line 47.", "A pad with a bad point (line 47)."}},
        {"(pt 1000 1000) (pt 1500 1500) (width 10)", "(pt 1000 1000) (pt 1500 1500) (width)",
         "WIDTH record: field 1 (number) is missing (line 101)", {"A value is missing in line 101."}},
        {"(fileUnits Mil)\n)", "(fileUnits Mil)\n(planeSwell)\n)", "PLANESWELL record: field 1 (number) is missing (line 6)",
         {"A value is missing in line 6."}},
        // a value that is none of its kind
        {"(shapeWidth 40) (shapeHeight 20)", "(shapeWidth 40) (shapeHeight 2O)",
         "SHAPEHEIGHT record: field 1 (number) \"2O\" is not a number (line 24)",
         {"Not a number: \"2O\" in line 24."}},
        {"(spokeWidth 20))", "(spokeWidth 1e300))", "SPOKEWIDTH record: field 1 (number) \"1e300\" is not a number (line 15)",
         {"Not a number: \"1e300\" in line 15."}},
        {"(pad (padNum 2) (padStyleRef \"(Default)\") (pt 0 100))",
         "(pad (padNum nan) (padStyleRef \"(Default)\") (pt 0 100))",
         "PADNUM record: field 1 (number) \"nan\" is not a whole number (line 47)",
         {"Not a whole number: \"nan\" in line 47."}},
        {"(pt 3500 2000)", "(pt 3500 -40000000)",
         "PT record: field 2 (y) \"-40000000\" is beyond the database limit of 715000000 units (line 93)",
         {"A number beyond the design's range: \"-40000000\" in line 93."}},
        {"(rotation 90) (isFlipped True)", "(rotation 1e308) (isFlipped True)",
         "ROTATION record: field 1 (angle) \"1e308\" is not an angle (line 92)",
         {"Not a rotation: \"1e308\" in line 92."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        std::string text = board;
        const std::size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, std::strlen(c.from), c.to);
        const std::string path = home.file("damaged.pcb");
        frame_test::write_file(path, text);
        for (const char* box : c.boxes)
            if (box)
                plat::expect_box(box, plat::IDOK);
        plat::expect_box(path + " was not imported: " + c.fault, plat::IDOK);
        EXPECT_EQ(tango_import_file(state, 0, path.c_str()), 0);
        EXPECT_TRUE(plat::unused_expectations().empty()) << plat::unexpected_report();
        EXPECT_EQ(saved(), before);
    }
}

// An object whose word was cut short is one the format does not know and is
// passed over, as an object of another writer is; what the file then lacks
// is found where the rest of it refers to the lost object: a layer number no
// layer definition gives (a layer definition, named nowhere else, refused
// where its layer is first used) and components the netlist made that no
// placement places (the design's multilayer lost). The open design stays.
TEST_F(TangoImportTest, ObjectsLostToACutNameRefuseTheFileWhereTheyAreMissed)
{
    const std::string board = read(data("import.pcb"));
    ASSERT_FALSE(board.empty());
    const struct {
        const char* from;
        const char* to;
        const char* fault;
    } cases[] = {
        {"  (layerDef \"Bottom\"", "  (layerDe",
         "the PADSHAPE refers to layer 2, which no LAYERDEF of the file defines (line 20)"},
        {"  (layerDef \"Top Silk\"", "  (layerD",
         "the LAYERCONTENTS refers to layer 6, which no LAYERDEF of the file defines (line 40)"},
        {"  (layerDef \"Inner 1\"", "  (lay",
         "the LAYERCONTENTS refers to layer 3, which no LAYERDEF of the file defines (line 104)"},
        {"(layerType NonSignal))\n  (multiLayer", "(layerType NonSignal))\n  (mul",
         "the component U1 of the netlist has no placement in the design (line 71)"},
        // the design header with its relative origin, without which the
        // whole design would shift
        {"  (pcbDesignHeader\n    (workspaceSize 5000 5000)", "  (pcbDes\n    (workspaceSize 5000 5000) (relOrigin 10 10)",
         "the object \"pcbDes\", which the format does not know, holds the RELORIGIN of the design (line 80)"},
    };
    for (const auto& c : cases)
        expect_refused_with(board, c.from, c.to, "cut.pcb", c.fault);
}

// Two lines swapped move an object out of the one that holds it into one
// whose reader passes over what it does not read: a line, pad, via,
// placement, net node, point or whole layer contents met there is
// misplaced, and the file is refused naming it and its line, where it would
// have been dropped without a word. What such a reader passes over and
// carries nothing of the board stays passed over.
TEST_F(TangoImportTest, ObjectsMovedWhereTheirContainerHasNoPlaceForThemRefuseTheFile)
{
    const std::string board = read(data("import.pcb"));
    ASSERT_FALSE(board.empty());
    const struct {
        const char* from;
        const char* to;
        const char* fault;
    } cases[] = {
        // a drawn line after the close of its layer contents
        {"    (line (pt 0 0) (pt 4000 0) (pt 4000 4000) (pt 0 4000) (pt 0 0) (width 10))\n  )\n",
         "  )\n    (line (pt 0 0) (pt 4000 0) (pt 4000 4000) (pt 0 4000) (pt 0 0) (width 10))\n",
         "a LINE object stands in a PCBDESIGN, which has no place for it (line 109)"},
        // a via after the close of the multilayer
        {"    (via (viaStyleRef \"(Default)\") (pt 600 600) (netNameRef \"GND\"))\n  )\n",
         "  )\n    (via (viaStyleRef \"(Default)\") (pt 600 600) (netNameRef \"GND\"))\n",
         "a VIA object stands in a PCBDESIGN, which has no place for it (line 99)"},
        // a net node of the netlist outside its net, a net inside an instance
        {"(node \"U2\" \"A\"))", ") (node \"U2\" \"A\")",
         "a NODE object stands in a NETLIST, which has no place for it (line 75)"},
        {"(compRef \"ABCDEFGHIJKLMN\"))\n  (net \"GND\" (node \"U1\" \"A\") (node \"U2\" \"A\"))",
         "(compRef \"ABCDEFGHIJKLMN\")\n  (net \"GND\" (node \"U1\" \"A\") (node \"U2\" \"A\")))",
         "a NET object stands in a COMPINST, which has no place for it (line 75)"},
        // a via inside a placement, a placement inside a net's node
        {"(pt 3500 2000))\n    (pad", "(pt 3500 2000)\n    (via (viaStyleRef \"(Default)\") (pt 1 1)))\n    (pad",
         "a VIA object stands in a PATTERN, which has no place for it (line 94)"},
        // a pattern's layer contents inside its multilayer
        {"      (pad (padNum 3) (padStyleRef \"SMD\") (pt 200 0) (rotation 90))\n    )\n"
         "    (layerContents (layerNumRef 6)\n      (line (pt -50 -50) (pt 250 -50) (width 10))\n    )\n",
         "      (pad (padNum 3) (padStyleRef \"SMD\") (pt 200 0) (rotation 90))\n"
         "    (layerContents (layerNumRef 6)\n    )\n      (line (pt -50 -50) (pt 250 -50) (width 10))\n    )\n",
         "a LAYERCONTENTS object stands in a MULTILAYER, which has no place for it (line 39)"},
    };
    for (const auto& c : cases)
        expect_refused_with(board, c.from, c.to, "moved.pcb", c.fault);
}

// Cancel on either meter (layers first, then the whole file) ends the
// import without a message and brings the open design back.
TEST_F(TangoImportTest, CancelAtEitherMeterKeepsTheOpenDesign)
{
    const std::string before = saved();
    plat::expect_dialog("MeterDlgBox", {plat::ui::click(plat::IDCANCEL)});
    EXPECT_EQ(tango_import_file(state, 0, data("import.pcb").c_str()), 0);
    EXPECT_TRUE(plat::unused_expectations().empty()) << plat::unexpected_report();
    EXPECT_EQ(saved(), before);
    // the layers' meter runs through; Cancel on the second meter
    plat::expect_dialog("MeterDlgBox", {});
    plat::expect_dialog("MeterDlgBox", {plat::ui::click(plat::IDCANCEL)});
    EXPECT_EQ(tango_import_file(state, 0, data("import.pcb").c_str()), 0);
    EXPECT_TRUE(plat::unused_expectations().empty()) << plat::unexpected_report();
    EXPECT_EQ(saved(), before);
}

// The import through the CAD dispatcher answers 1 for an imported file and 0
// for a failed import, as the other importers do.
TEST_F(TangoImportTest, DispatcherAnswersImportedOrFailed)
{
    EXPECT_EQ(cad_import_dispatch(state, 10, 0, data("import.pcb").c_str()), 1);
    plat::expect_box("cannot be opened", plat::IDOK);
    EXPECT_EQ(cad_import_dispatch(state, 9, 0, home.file("none.pcb").c_str()), 0);
    EXPECT_TRUE(plat::unused_expectations().empty());
}

// A quoted text over 509 characters or a bare word over 510 is cut where it
// stands; the import goes on, succeeds, and says so once at its end.
TEST_F(TangoImportTest, CutTextsAreReportedAtTheEndOfTheRun)
{
    const struct {
        const char* name;
        std::string header_object;
        bool cut;
    } cases[] = {
        {"string of 509", "(fileAuthor \"" + std::string(509, 't') + "\")", false},
        {"string of 600", "(fileAuthor \"" + std::string(600, 't') + "\")", true},
        {"word of 510", "(program " + std::string(510, 'w') + ")", false},
        {"word of 800", "(program " + std::string(800, 'w') + ")", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = home.file("cut.pcb");
        frame_test::write_file(path, "TANGOPRO_ASCII \"cut.pcb\"\n(asciiHeader (fileUnits MM)\n  " + c.header_object +
                                         "\n)\n(pcbDesign \"x\"\n  (layerDef \"Top\" (layerNum 1) (layerType Signal))\n"
                                         "  (layerContents (layerNumRef 1) (line (pt 0 0) (pt 1.5 2.5) (width 0.2)))\n)\n");
        if (c.cut)
            plat::expect_box("Texts longer than the 511 characters a token holds were cut.", plat::IDOK);
        EXPECT_EQ(tango_import_file(state, 0, path.c_str()), 1);
        EXPECT_TRUE(plat::unused_expectations().empty()) << plat::unexpected_report();
        EXPECT_EQ(plat::unexpected_report(), "");
        EXPECT_NE(lyr_find_existing(state->current_list, 0), nullptr);  // the file's layer 1 came in
    }
}

// Custom pad shapes: a rounded rectangle of 10 x 10 units with radius 2 is
// built, one of 1 x 1 gets no geometry; thermals give their ring segments.
TEST_F(TangoImportTest, CustomShapeBuilders)
{
    const struct {
        int kind;  // 0 rounded rectangle, 1..4 thermals
        std::int32_t w, h, r;
        int items;
    } cases[] = {
        {0, 10, 10, 2, 1}, {0, 1, 1, 0, 0}, {1, 60 * kTangoMil, 40 * kTangoMil, 10 * kTangoMil, 4},
        {2, 60 * kTangoMil, 40 * kTangoMil, 10 * kTangoMil, 4}, {3, 60 * kTangoMil, 40 * kTangoMil, 10 * kTangoMil, 2},
        {4, 60 * kTangoMil, 40 * kTangoMil, 10 * kTangoMil, 2},
    };
    for (const auto& c : cases) {
        ListHead items{};
        int status = 0;
        switch (c.kind) {
        case 0: status = cap_add_rounded_rect(state, &items, c.w, c.h, c.r); break;
        case 1: status = cap_add_thermal_45(state, &items, c.w, c.h, c.r); break;
        case 2: status = cap_add_thermal_90(state, &items, c.w, c.h, c.r); break;
        case 3: status = cap_add_thermal_2(state, &items, c.w, c.h, c.r); break;
        default: status = cap_add_thermal_2_90(state, &items, c.w, c.h, c.r); break;
        }
        EXPECT_EQ(status, 0) << c.kind;
        EXPECT_EQ(int(items.count), c.items) << c.kind << " " << c.w;
        if (c.kind >= 3 && items.first) {
            // two-spoke forms: the segments lie above and below the x axis
            // (THRM2) or right and left of the y axis (THRM2_90), clear of
            // the spoke of half width 5 mil
            auto* first = static_cast<Item*>(items.first);
            const Box& box = first->box;
            const std::int32_t s = 5 * kTangoMil - 1;
            if (c.kind == 3)
                EXPECT_TRUE(box.miny >= s || box.maxy <= -s) << box.miny << " " << box.maxy;
            else
                EXPECT_TRUE(box.minx >= s || box.maxx <= -s) << box.minx << " " << box.maxx;
        }
        itm_list_delete_all(state, &items, 0);
    }
}

class TangoLibraryTest : public tango_test::ReaderTest {
protected:
    void map_layers()
    {
        const int keywords[] = {kAkSignal, kAkSignal, kAkPlane};
        for (int n = 1; n <= 3; ++n)
            cad_layer_map_add(n, keywords[n - 1], lyr_find(state->current_list, n - 1), nullptr, &g_tango.layer_map);
    }
};

// Styles: shapes by layer type go on every mapped layer of that type unless
// a numbered shape is there; an end without a start spans nothing; a via
// style without a hole and one shaped layer is a surface style; "(Default)"
// pad and via styles give P(Default) and V(Default).
TEST_F(TangoLibraryTest, PadAndViaStyles)
{
    map_layers();
    AccelReader* r = inside("(padStyleDef \"(Default)\" (holeDiam 20) (endRange 2)"
                            " (padShape (layerType Signal) (padShapeType Rect) (shapeWidth 50) (shapeHeight 50))"
                            " (padShape (layerNumRef 1) (padShapeType Ellipse) (shapeWidth 60) (shapeHeight 60)))");
    ASSERT_EQ(tango_read_style(r, kAoPadshape, kAoPadshapetype, 'P', &g_tango.pad_styles), kAccelOk);
    CadStyle* pad = cad_style_find("(Default)", &g_tango.pad_styles);
    ASSERT_NE(pad, nullptr);
    ASSERT_NE(pad->padstack, nullptr);
    EXPECT_STREQ(pad->padstack->name, "P(Default)");
    EXPECT_EQ(pad->padstack->layer_set, -1);
    ApertureTable* table = state->apertures;
    EXPECT_EQ(apt_table_entry_type(table, pst_dcode_of_layer(pad->padstack, lyr_find(state->current_list, 0))), 1);
    EXPECT_EQ(apt_table_entry_type(table, pst_dcode_of_layer(pad->padstack, lyr_find(state->current_list, 1))), 2);
    EXPECT_EQ(pst_dcode_of_layer(pad->padstack, lyr_find(state->current_list, 2)), -1);

    r = inside("(viaStyleDef \"(Default)\" (holeDiam 10) (viaShape (layerType Signal) (viaShapeType Ellipse)"
               " (shapeWidth 30) (shapeHeight 30)))");
    ASSERT_EQ(tango_read_style(r, kAoViashape, kAoViashapetype, 'V', &g_tango.via_styles), kAccelOk);
    CadStyle* via = cad_style_find("(Default)", &g_tango.via_styles);
    ASSERT_TRUE(via && via->padstack);
    EXPECT_STREQ(via->padstack->name, "V(Default)");

    // a THERM45 of 60 x 40 with spoke 20 is a Thermal aperture; with spoke
    // 10 a custom thermal, listed as such
    const struct {
        const char* name;
        int spoke;
        int type;
    } thermals[] = {{"T20", 20, 5}, {"T10", 10, 6}};
    for (const auto& t : thermals) {
        r = inside(std::string("(padStyleDef \"") + t.name + "\" (holeDiam 20) (padShape (layerNumRef 1)"
                   " (padShapeType Ellipse) (shapeWidth 60) (shapeHeight 60)) (padShape (layerType Plane)"
                   " (padShapeType Therm45) (outsideDiam 60) (insideDiam 40) (spokeWidth " + std::to_string(t.spoke) +
                   ")))");
        ASSERT_EQ(tango_read_style(r, kAoPadshape, kAoPadshapetype, 'P', &g_tango.pad_styles), kAccelOk);
        CadStyle* style = cad_style_find(t.name, &g_tango.pad_styles);
        ASSERT_TRUE(style && style->padstack) << t.name;
        const int dcode = pst_dcode_of_layer(style->padstack, lyr_find(state->current_list, 2));
        EXPECT_EQ(apt_table_entry_type(table, dcode), t.type) << t.name;
        EXPECT_EQ(tango_is_custom_thermal(dcode), t.type == 6 ? 1 : 0) << t.name;
    }

    r = inside("(viaStyleDef \"FLAT\" (viaShape (layerNumRef 2) (viaShapeType Rect) (shapeWidth 30) (shapeHeight 20)))");
    ASSERT_EQ(tango_read_style(r, kAoViashape, kAoViashapetype, 'V', &g_tango.via_styles), kAccelOk);
    CadStyle* flat = cad_style_find("FLAT", &g_tango.via_styles);
    ASSERT_NE(flat, nullptr);
    EXPECT_EQ(flat->padstack, nullptr);
    EXPECT_EQ(flat->layer, lyr_find(state->current_list, 1));
    EXPECT_EQ(apt_table_entry_type(table, flat->dcode), 3);
}

// A pad number and a pin named by it of hundreds of characters are cut to
// their fields (12 and 8 bytes).
TEST_F(TangoLibraryTest, LongPadNumbersAreCutToTheirFields)
{
    map_layers();
    AccelReader* r = inside("(padStyleDef \"S\" (padShape (layerNumRef 1) (padShapeType Rect) (shapeWidth 10)"
                            " (shapeHeight 10)))");
    ASSERT_EQ(tango_read_style(r, kAoPadshape, kAoPadshapetype, 'P', &g_tango.pad_styles), kAccelOk);
    FootprintDef* footprint = lib_fp_create(g_tango.pattern_list, "LONG");
    ASSERT_NE(footprint, nullptr);
    const std::string number(480, '7');
    r = inside("(multiLayer (pad (padNum " + number + ") (padStyleRef \"S\") (pt 0 0)))");
    ASSERT_EQ(tango_read_pattern_pads(r, footprint), kAccelOk);
    auto* made = static_cast<CompPin*>(footprint->pins->first);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->kind, 1);
    EXPECT_LE(std::strlen(made->name), 7u);
    EXPECT_EQ(std::string(made->name), number.substr(0, std::strlen(made->name)));
}

// Copper pours: without a fill nothing is made and the pour flag is set; an
// island of a solid pour with a width is grown by half the width, its
// cutout kept as a void, in the pour's net; a hatched pour is filled with
// hatch strokes; an unknown pour type fails with message 308.
TEST_F(TangoLibraryTest, CopperPours)
{
    map_layers();
    LayerRec* top = lyr_find(state->current_list, 0);
    ListHead* items = dsn_item_list(state);
    const std::string header = " (netNameRef \"GND\") (width 10) (pourSpacing 20) (pourBackoff 10)"
                               " (pourOutline (pt 0 0) (pt 100 0) (pt 100 100) (pt 0 100))";

    AccelReader* r = inside("(copperPour (pourType SolidPour)" + header + ")");
    ASSERT_EQ(tango_read_copper_pour(r, items, top, 1), kAccelOk);
    EXPECT_EQ(g_tango.pour_flag, 1);
    EXPECT_EQ(items->count, 0);

    r = inside("(copperPour95 (pourType SolidPour)" + header +
               " (island (islandOutline (pt 0 0) (pt 100 0) (pt 100 100) (pt 0 100))"
               " (cutout (cutoutOutline (pt 40 40) (pt 60 40) (pt 60 60) (pt 40 60)))))");
    ASSERT_EQ(tango_read_copper_pour95(r, items, top, 1), kAccelOk);
    NetRec* gnd = net_find(state, "GND");
    ASSERT_NE(gnd, nullptr);
    ASSERT_EQ(net_items(gnd)->count, 1);
    auto* island = static_cast<Item*>(net_items(gnd)->first);
    EXPECT_EQ(island->layer, top);
    EXPECT_NEAR(island->box.minx, -5 * kTangoMil, 2);
    EXPECT_NEAR(island->box.maxx, 105 * kTangoMil, 2);
    ASSERT_NE(island->u.poly.voids, nullptr);
    EXPECT_EQ(island->u.poly.voids->count, 1);

    r = inside("(copperPour (pourType Hatch90Pour)" + header +
               " (fillPoly (poly (pt 0 0) (pt 100 0) (pt 100 100) (pt 0 100))))");
    ASSERT_EQ(tango_read_copper_pour(r, items, top, 1), kAccelOk);
    ASSERT_EQ(net_items(gnd)->count, 2);
    auto* hatched = static_cast<Item*>(net_items(gnd)->last);
    ASSERT_NE(hatched->u.poly.fill_lines, nullptr);
    EXPECT_GT(hatched->u.poly.fill_lines->count, 4);

    plat::expect_box("Unknown pour type (line 1)", plat::IDOK);
    r = inside("(copperPour (pourType CrossPour)" + header + " (fillPoly (poly (pt 0 0) (pt 9 0) (pt 9 9))))");
    EXPECT_EQ(tango_read_copper_pour(r, items, top, 1), kAccelError);
    EXPECT_TRUE(plat::unused_expectations().empty()) << plat::unexpected_report();
}

// A line of one point makes no item and no failure (the item maker frees
// such a point list itself: it was freed twice).
TEST_F(TangoLibraryTest, OnePointLineMakesNothing)
{
    ListHead* items = dsn_item_list(state);
    AccelReader* r = inside("(line (pt 0 0) (width 10))");
    EXPECT_EQ(tango_read_line(r, items, lyr_find(state->current_list, 0), 1), kAccelOk);
    EXPECT_EQ(items->count, 0);
}

}  // namespace
