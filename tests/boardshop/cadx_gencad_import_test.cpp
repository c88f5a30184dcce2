// GenCAD import through its command: the sample board read into a fresh
// design (layers, board and route items, apertures of the pads, padstacks,
// footprints, components, nets, vias, drill holes and the device table),
// and the refused and failed files that leave the open design as it was.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "aperture/aperture.h"
#include "cadx/cadx.h"
#include "cadx/gencad_internal.h"
#include "checks/checks.h"
#include "design/design.h"
#include "design/footprint.h"
#include "design_dump.h"
#include "design_fixture.h"
#include "design_test_util.h"
#include "frame/cmd.h"
#include "frame_test_util.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "plat/testdriver.h"
#include "tools/tools.h"

namespace {

constexpr std::int32_t kGitMil = 12700;  // database units

class GencadImport : public design_test::StartedDesign {
protected:
    static std::string sample() { return std::string(KORVEL_TEST_DATA) + "/gencad/small.cad"; }
    ListHead* layers() const { return state->current_list; }
    LayerRec* layer_named(const char* name) const
    {
        for (auto* l = static_cast<LayerRec*>(layers()->first); l; l = l->next)
            if (!std::strcmp(l->name, name))
                return l;
        return nullptr;
    }
    template <typename Node = Item>
    static int count(ListHead* list)
    {
        int n = 0;
        for (auto* node = list ? static_cast<Node*>(list->first) : nullptr; node; node = node->next)
            ++n;
        return n;
    }
    static int count_on(ListHead* list, LayerRec* layer)
    {
        int n = 0;
        for (auto* item = list ? static_cast<Item*>(list->first) : nullptr; item; item = item->next)
            n += item->layer == layer;
        return n;
    }
    Component* component(const char* refdes) const
    {
        return cad_component_by_refdes(dsn_component_list(state), refdes);
    }
    std::string saved()
    {
        return design_test::written_by([&](std::FILE* f) { dsn_write(state, f, "board.pcb"); });
    }
};

TEST_F(GencadImport, SampleBoardBecomesTheDesign)
{
    ASSERT_EQ(gencad_import_file(state, sample().c_str()), 1);
    EXPECT_TRUE(plat::unused_expectations().empty());

    // layers: the file's copper and the border, silk and outline layers
    LayerRec* top = lyr_first_of_type(layers(), 0);
    LayerRec* bottom = lyr_first_of_type(layers(), 3);
    LayerRec* border = lyr_first_of_type(layers(), 6);
    LayerRec* silk = lyr_first_of_type(layers(), 7);
    LayerRec* inner1 = layer_named("INNER1");
    ASSERT_NE(top, nullptr);
    ASSERT_NE(bottom, nullptr);
    ASSERT_NE(border, nullptr);
    ASSERT_NE(silk, nullptr);
    ASSERT_NE(inner1, nullptr);
    EXPECT_STREQ(border->name, "GenCAD_Border");
    EXPECT_EQ(top->partner, bottom);

    // "$BOARD": the four joined outline lines and the circle on the border;
    // the artwork's line, arc and text on the top silk screen
    ListHead* drawn = dsn_item_list(state);
    EXPECT_EQ(count_on(drawn, border), 2);
    EXPECT_EQ(count_on(drawn, silk), 3);
    bool outline_found = false;
    for (auto* item = static_cast<Item*>(drawn->first); item; item = item->next)
        if (item->layer == border && itm_vertices(item))
            outline_found = vtx_count(itm_vertices(item)) == 5;
    EXPECT_TRUE(outline_found) << "the four LINE records make one closed polyline";

    // "$PADS": ROUND 60 mils, RECTANGULAR 40 x 80, FINGER 90 x 60 (its arcs
    // bulge out, counter-clockwise from their starts)
    const struct {
        int type;
        std::int32_t x, y;
    } apertures[] = {{1, 60 * kGitMil, 60 * kGitMil}, {3, 40 * kGitMil, 80 * kGitMil},
                     {9, 90 * kGitMil, 60 * kGitMil}, {1, 50 * kGitMil, 50 * kGitMil}};
    for (const auto& a : apertures)
        EXPECT_GE(apt_table_find_params(state->apertures, a.type, a.x, a.y, 0.0, nullptr, nullptr), 0)
            << a.type << " " << a.x << " x " << a.y;

    // "$SHAPES" and "$COMPONENTS"
    Component* r1 = component("R1");
    Component* u1 = component("U1");
    ASSERT_NE(r1, nullptr);
    ASSERT_NE(u1, nullptr);
    EXPECT_EQ(r1->x, 500 * kGitMil);
    EXPECT_EQ(r1->y, 500 * kGitMil);
    EXPECT_DOUBLE_EQ(r1->rotation, 0.0);
    EXPECT_EQ(r1->mirror, 0);
    EXPECT_STREQ(r1->device_name, "RES_10K");
    EXPECT_STREQ(r1->footprint->name, "RES0805");
    EXPECT_EQ(count(cmp_refdes_items(r1)), 1) << "its TEXT record";
    EXPECT_EQ(u1->x, 1200 * kGitMil);
    EXPECT_EQ(u1->y, 600 * kGitMil);
    EXPECT_DOUBLE_EQ(u1->rotation, 270.0) << "MIRRORY adds half a turn";
    EXPECT_NE(u1->mirror, 0) << "FLIP: on the bottom";
    EXPECT_EQ(count(cmp_refdes_items(u1)), 1) << "a refdes text made at its centre";
    EXPECT_EQ(count<CompPin>(cmp_pins(u1)), 2);
    EXPECT_STREQ(u1->footprint->insert_name, "th");
    EXPECT_EQ(count<CompPin>(lib_fp_mech_pins(u1->footprint)), 1) << "the FID record";

    // "$SIGNALS" and "$ROUTES"
    NetRec* gnd = net_find(state, "GND");
    NetRec* vcc = net_find(state, "VCC");
    ASSERT_NE(gnd, nullptr);
    ASSERT_NE(vcc, nullptr);
    EXPECT_EQ(cad_pin_by_name(cmp_pins(r1), "1")->net, gnd);
    EXPECT_EQ(cad_pin_by_name(cmp_pins(u1), "1")->net, gnd);
    EXPECT_EQ(cad_pin_by_name(cmp_pins(r1), "2")->net, vcc);
    EXPECT_EQ(cad_pin_by_name(cmp_pins(u1), "2")->net, vcc);
    auto* via = static_cast<Via*>(net_vias(gnd)->first);
    ASSERT_NE(via, nullptr);
    EXPECT_EQ(via->x, 700 * kGitMil);
    EXPECT_EQ(via->y, 500 * kGitMil);
    EXPECT_STREQ(via->padstack->name, "ps_via");
    EXPECT_GE(count_on(net_items(gnd), top), 2) << "the joined track and the plane";
    EXPECT_EQ(count_on(net_items(vcc), inner1), 1) << "the arc";

    // "$MECH": two holes of 40 mils on the drill layer
    LayerRec* drills = lyr_first_of_type(layers(), 21);
    ASSERT_NE(drills, nullptr);
    NcToolTable* table = lyr_tool_table(drills);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(nc_tbl_find_by_name(nc_tbl_list(state), "GenCAD Drills"), table);

    // "$DEVICES"
    ListHead* devices = dsn_device_list(state);
    DeviceRec* res = dev_find(devices, "RES_10K");
    ASSERT_NE(res, nullptr);
    EXPECT_STREQ(res->part_name, "RC0805-10K");
    EXPECT_STREQ(res->value, "10K");
    auto* pin = static_cast<DevicePin*>(dev_pins(res)->first);
    ASSERT_NE(pin, nullptr);
    EXPECT_STREQ(pin->description, "A");
    EXPECT_STREQ(pin->function, "PASSIVE");
    ASSERT_NE(dev_find(devices, "CONN2"), nullptr);
    EXPECT_STREQ(dev_find(devices, "CONN2")->part_name, "HDR2");
}

// A file that is no GenCAD, one that cannot be opened and one that fails in
// its main pass leave the open design as it was, each with its message.
TEST_F(GencadImport, RefusedOrFailedImportKeepsTheOpenDesign)
{
    LayerRec* layer = lyr_find(layers(), 5);
    ASSERT_NE(layer, nullptr);
    str_copy_n(layer->name, "Kept", sizeof layer->name);
    const std::string before = saved();

    const std::string not_gencad = home.file("plain.cad");
    frame_test::write_file(not_gencad, "hello\nworld\n");
    plat::expect_box("The GenCAD file " + not_gencad + " was not imported: this file is not a GenCAD file.", plat::IDOK);
    EXPECT_EQ(gencad_import_file(state, not_gencad.c_str()), 0);
    EXPECT_TRUE(plat::unused_expectations().empty());
    EXPECT_EQ(saved(), before);

    plat::expect_box("cannot be opened", plat::IDOK);
    EXPECT_EQ(gencad_import_file(state, home.file("missing.cad").c_str()), 0);
    EXPECT_TRUE(plat::unused_expectations().empty());
    EXPECT_EQ(saved(), before);

    // a route of a net no signal made, and a via of an unknown pad
    const struct {
        const char* routes;
        const char* message;
    } cases[] = {
        {"ROUTE NONET\n", "NONET"},
        {"ROUTE N1\nVIA nopad 0 0 TOP -1 v1\n", "Line 10"},
    };
    for (const auto& c : cases) {
        const std::string failing = home.file("failing.cad");
        frame_test::write_file(failing, std::string("$HEADER\nGENCAD 1.4\nUNITS USER 1000\n$ENDHEADER\n"
                                                    "$SIGNALS\nSIGNAL N1\n$ENDSIGNALS\n$ROUTES\n") +
                                            c.routes + "$ENDROUTES\n");
        plat::expect_box(c.message, plat::IDOK);
        plat::expect_box("The GenCAD file " + failing + " was not imported: its data cannot be converted.", plat::IDOK);
        EXPECT_EQ(gencad_import_file(state, failing.c_str()), 0) << c.routes;
        EXPECT_TRUE(plat::unused_expectations().empty()) << c.routes;
        EXPECT_EQ(saved(), before) << c.routes;
    }
}

// Pad apertures by their hand-computed sizes (10 mils = 127,000 units): a
// ROUND of radius 10 is 254,000 across, an ANNULAR of the same circle a
// Donut of 8/7 and 6/7 of it (truncated), a RECTANGLE of negative width a
// positive one, two equal POLYGON outlines share one custom aperture, and a
// FINGER outline whose arcs meet it at their ends bulges as those arcs do.
TEST_F(GencadImport, PadsBecomeApertures)
{
    const std::string path = home.file("pads.cad");
    frame_test::write_file(path,
                           "$HEADER\nGENCAD 1.4\nUNITS USER 1000\n$ENDHEADER\n$PADS\n"
                           "PAD r ROUND -1\nCIRCLE 0 0 10\nPAD a ANNULAR -1\nCIRCLE 0 0 10\n"
                           "PAD n RECTANGULAR -1\nRECTANGLE 0 0 -20 10\n"
                           "PAD p1 POLYGON -1\nLINE 0 0 30 0\nLINE 30 0 0 30\nLINE 0 30 0 0\n"
                           "PAD p2 POLYGON -1\nLINE 0 0 30 0\nLINE 30 0 0 30\nLINE 0 30 0 0\n"
                           "PAD f FINGER -1\nLINE -15 -30 15 -30\nARC 15 -30 15 30 15 0\n"
                           "LINE -15 30 15 30\nARC -15 30 -15 -30 -15 0\n$ENDPADS\n");
    ASSERT_EQ(gencad_import_file(state, path.c_str()), 1);
    const struct {
        int type;
        std::int32_t x, y;
    } cases[] = {{1, 254000, 254000}, {7, 290285, 217714}, {3, 254000, 127000},
                 // arcs counter-clockwise from their starts, and a LINE
                 // that runs the other way the same edge: 90 x 60
                 {9, 1143000, 762000}};
    for (const auto& c : cases)
        EXPECT_GE(apt_table_find_params(state->apertures, c.type, c.x, c.y, 0.0, nullptr, nullptr), 0)
            << c.type << " " << c.x << " x " << c.y;
    int custom = 0;
    for (CapRec* cap = cap_first(cap_library(state, 0)); cap; cap = cap->next)
        custom += std::strncmp(cap->name, "CadxCAP", 7) == 0;
    EXPECT_EQ(custom, 1);
}

// Planes of one net and layer: one whose first point lies inside an earlier
// plane becomes its void; one inside a later plane stays a plane of its own.
// A zero-width track leaves them solid polygons of the net.
// The records of a pad's outline in any order and either direction: a
// stadium of 30 by 60 mils between its half circles whose LINE and ARC
// records the chain meets at their ends (each ARC then traced back along
// itself), one whose records are in no order at all, and one drawn as
// written, all make the same polygon of 30 x 60 + pi x 30 x 30 square mils.
TEST_F(GencadImport, OutlineRecordsChainWhicheverWayTheyRun)
{
    const char* const outlines[] = {
        // walked against every record after the first
        "LINE 15 -30 -15 -30\nARC -15 30 -15 -30 -15 0\nLINE 15 30 -15 30\nARC 15 -30 15 30 15 0\n",
        // shuffled
        "ARC 15 -30 15 30 15 0\nLINE 15 30 -15 30\nLINE -15 -30 15 -30\nARC -15 30 -15 -30 -15 0\n",
        // as written, head to tail
        "LINE -15 -30 15 -30\nARC 15 -30 15 30 15 0\nLINE 15 30 -15 30\nARC -15 30 -15 -30 -15 0\n",
    };
    const double want = (30.0 * 60.0 + 3.14159265358979 * 30.0 * 30.0) * 12700.0 * 12700.0;  // units²
    for (const char* outline : outlines) {
        const std::string path = home.file("stadium.cad");
        frame_test::write_file(path, std::string("$HEADER\nGENCAD 1.4\nUNITS USER 1000\n$ENDHEADER\n$PADS\n"
                                                 "PAD s POLYGON -1\n") +
                                         outline + "$ENDPADS\n");
        ASSERT_EQ(gencad_import_file(state, path.c_str()), 1) << outline;
        CapRec* cap = cap_first(cap_library(state, 0));
        ASSERT_NE(cap, nullptr) << outline;
        auto* polygon = static_cast<Item*>(cap->geometry->first);
        ASSERT_NE(polygon, nullptr) << outline;
        EXPECT_EQ(polygon->next, nullptr) << outline;
        ListHead* ring = itm_vertices(polygon);
        VertexNode* first = vtx_first(ring);
        double twice = 0;
        for (VertexNode* v = first; v; v = vtx_next(v)) {
            VertexNode* w = vtx_next(v) ? vtx_next(v) : first;
            twice += double(v->x) * w->y - double(w->x) * v->y;
        }
        // ten-degree chords lose at most 0.5 % of the half circles
        EXPECT_NEAR(std::fabs(twice) / 2.0, want, 0.01 * want) << outline;
        EXPECT_EQ(first->x, vtx_last(ring)->x) << "closed: " << outline;
        EXPECT_EQ(first->y, vtx_last(ring)->y) << "closed: " << outline;
    }
}

TEST_F(GencadImport, LaterPlaneInsideBecomesAVoid)
{
    const std::string path = home.file("planes.cad");
    frame_test::write_file(path,
                           "$HEADER\nGENCAD 1.4\nUNITS USER 1000\n$ENDHEADER\n"
                           "$SIGNALS\nSIGNAL N1\n$ENDSIGNALS\n$TRACKS\nTRACK t0 0\n$ENDTRACKS\n"
                           "$ROUTES\nROUTE N1\nTRACK t0\nLAYER TOP\n"
                           "PLANE early\nRECTANGLE 400 400 100 100\n"
                           "PLANE big\nRECTANGLE 0 0 1000 1000\n"
                           "PLANE late\nRECTANGLE 200 200 100 100\n$ENDROUTES\n");
    ASSERT_EQ(gencad_import_file(state, path.c_str()), 1);
    NetRec* net = net_find(state, "N1");
    ASSERT_NE(net, nullptr);
    std::string voids;
    for (auto* item = static_cast<Item*>(net_items(net)->first); item; item = item->next)
        voids += std::to_string(count(itm_poly_voids(item))) + " ";
    EXPECT_EQ(voids, "0 1 ");
}

// Cancel on the "GenCAD In" meter stops the main pass after its section and
// brings the open design back.
TEST_F(GencadImport, CancelAtTheMeterKeepsTheOpenDesign)
{
    LayerRec* layer = lyr_find(layers(), 5);
    ASSERT_NE(layer, nullptr);
    str_copy_n(layer->name, "Kept", sizeof layer->name);
    const std::string before = saved();
    plat::expect_dialog("MeterDlgBox", {plat::ui::click(plat::IDCANCEL)});
    EXPECT_EQ(gencad_import_file(state, sample().c_str()), 0);
    EXPECT_TRUE(plat::unused_expectations().empty());
    EXPECT_EQ(saved(), before);
}

// A TESTPAD becomes a turned flash of its net on the pen's layer; a VIA
// whose drill differs from its padstack's gets a copy of the padstack with
// that drill, one of the same drill shares it. A section without its end
// line, a foreign first word inside a section and a record between sections
// would each drop records without a word: such a file is refused, saying
// where, and the open design stays.
TEST_F(GencadImport, SectionEndsTestpadsAndViaDrills)
{
    const std::string head = "$HEADER\nGENCAD 1.4\nUNITS USER 1000\n$ENDHEADER\n"
                             "$PADS\nPAD r RECTANGULAR -1\nRECTANGLE -20 -10 40 20\n"
                             "PAD v ROUND -1\nCIRCLE 0 0 15\n$ENDPADS\n"
                             "$PADSTACKS\nPADSTACK vs 12\nPAD v TOP 0 0\nPAD v BOTTOM 0 0\n$ENDPADSTACKS\n"
                             "$SIGNALS\nSIGNAL N1\n$ENDSIGNALS\n"
                             "$ROUTES\nROUTE N1\nLAYER TOP\n"
                             "VIA vs 100 100 ALL 20 v20\nVIA vs 200 100 ALL 12 v12\n"
                             "TESTPAD r 300 100 90 0 tp1\n";
    const std::string before = saved();
    const struct {
        const char* name;
        std::string tail;
        const char* said;
    } refused[] = {
        {"a foreign word in a section", "FOREIGN word\nVIA vs 400 100 ALL 12 lost\n$ENDROUTES\n",
         "\"FOREIGN\" is no record of $ROUTES (line 25)"},
        {"a section without its end", "$ENDROUTES\n$BOARD\nLINE 0 0 10 0\n$SIGNALS\nSIGNAL LOST\n$ENDSIGNALS\n",
         "$SIGNALS begins inside $BOARD opened in line 26, which has no $ENDBOARD (line 28)"},
        {"a record between sections", "$ENDROUTES\nSIGNAL LOST\n", "\"SIGNAL\" stands outside any section (line 26)"},
        {"another section's end", "$ENDBOARD\n", "$ENDBOARD ends $ROUTES opened in line 19 (line 25)"},
        // the lines after it would keep the width before it
        {"a track that $TRACKS lacks", "TRACK nosuch\n$ENDROUTES\n",
         "TRACK record: the track \"nosuch\" is not one of $TRACKS (line 25)"},
    };
    for (const auto& c : refused) {
        const std::string path = home.file("refused.cad");
        frame_test::write_file(path, head + c.tail);
        plat::expect_box(std::string("was not imported: ") + c.said, plat::IDOK);
        EXPECT_EQ(gencad_import_file(state, path.c_str()), 0) << c.name;
        EXPECT_TRUE(plat::unused_expectations().empty()) << c.name;
        EXPECT_EQ(saved(), before) << c.name;
    }
    const std::string path = home.file("sections.cad");
    frame_test::write_file(path, head + "$ENDROUTES\n\n$BOARD\nLINE 0 0 10 0\n$ENDBOARD\n");
    ASSERT_EQ(gencad_import_file(state, path.c_str()), 1);
    NetRec* net = net_find(state, "N1");
    ASSERT_NE(net, nullptr);
    std::vector<Via*> vias;
    for (auto* v = static_cast<Via*>(net_vias(net)->first); v; v = v->next)
        vias.push_back(v);
    ASSERT_EQ(vias.size(), 2u);
    EXPECT_NE(vias[0]->padstack, vias[1]->padstack);
    EXPECT_EQ(cad_padstack_drill_size(state, vias[0]->padstack), 20 * kGitMil);
    EXPECT_EQ(cad_padstack_drill_size(state, vias[1]->padstack), 12 * kGitMil);
    auto* pad = static_cast<PadNode*>(net_pads(net)->first);
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->x, 300 * kGitMil);
    EXPECT_EQ(pad->layer, lyr_first_of_type(layers(), 0));
    Aperture* a = apt_table_get(state->apertures, pad->dcode);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(apt_type(a), 3);
    EXPECT_DOUBLE_EQ(apt_rotation(a), 90.0);
}

// A bottom component: MIRRORX with FLIP keeps its outline on the top outline
// layer (mirror word and side agree); MIRRORY without FLIP turns it half a
// turn and mirrors its graphics onto the partner layer.
TEST_F(GencadImport, MirrorWordsAndFlip)
{
    const std::string path = home.file("mirror.cad");
    frame_test::write_file(path,
                           "$HEADER\nGENCAD 1.4\nUNITS USER 1000\n$ENDHEADER\n"
                           "$PADS\nPAD v ROUND -1\nCIRCLE 0 0 15\n$ENDPADS\n"
                           "$SHAPES\nSHAPE S\nRECTANGLE -50 -20 100 40\nPIN 1 v 0 0 TOP 0 0\n$ENDSHAPES\n"
                           "$COMPONENTS\n"
                           "COMPONENT A1\nPLACE 100 100\nROTATION 30\nSHAPE S MIRRORX FLIP\n"
                           "COMPONENT A2\nPLACE 300 100\nROTATION 30\nSHAPE S MIRRORY 0\n"
                           "$ENDCOMPONENTS\n");
    ASSERT_EQ(gencad_import_file(state, path.c_str()), 1);
    const struct {
        const char* refdes;
        double rotation;
        bool bottom;
        const char* outline;
    } cases[] = {{"A1", 30.0, true, "TopPartOutLine"}, {"A2", 210.0, false, "BotPartOutLine"}};
    for (const auto& c : cases) {
        Component* comp = component(c.refdes);
        ASSERT_NE(comp, nullptr) << c.refdes;
        EXPECT_DOUBLE_EQ(comp->rotation, c.rotation) << c.refdes;
        EXPECT_EQ(comp->mirror != 0, c.bottom) << c.refdes;
        auto* outline = static_cast<Item*>(cmp_graphics(comp)->first);
        ASSERT_NE(outline, nullptr) << c.refdes;
        EXPECT_STREQ(outline->layer->name, c.outline) << c.refdes;
    }
}

// The refdes text made for a part without one sits at the centre of the
// part's extents: the refdes items are drawn placed as the footprint is, so
// the text holds that centre in the footprint's own coordinates (here the
// middle of the outline, 50 by 20 mils from its origin), whatever the place
// and turn of the part.
TEST_F(GencadImport, AddedDesignatorSitsAtThePartsCentre)
{
    const std::string path = home.file("refdes.cad");
    frame_test::write_file(path,
                           "$HEADER\nGENCAD 1.4\nUNITS USER 1000\n$ENDHEADER\n"
                           "$PADS\nPAD v ROUND -1\nCIRCLE 0 0 15\n$ENDPADS\n"
                           "$SHAPES\nSHAPE S\nRECTANGLE 0 0 100 40\nPIN 1 v 50 20 TOP 0 0\n$ENDSHAPES\n"
                           "$COMPONENTS\n"
                           "COMPONENT A1\nPLACE 1000 500\nROTATION 0\nSHAPE S 0 0\n"
                           "COMPONENT A2\nPLACE 2000 800\nROTATION 90\nSHAPE S 0 0\n"
                           "$ENDCOMPONENTS\n");
    ASSERT_EQ(gencad_import_file(state, path.c_str()), 1);
    for (const char* refdes : {"A1", "A2"}) {
        Component* part = component(refdes);
        ASSERT_NE(part, nullptr) << refdes;
        auto* text = static_cast<Item*>(cmp_refdes_items(part)->first);
        ASSERT_NE(text, nullptr) << refdes;
        const DbPoint at = itm_text_origin(text);
        EXPECT_NEAR(at.x, 50 * kGitMil, 1) << refdes;
        EXPECT_NEAR(at.y, 20 * kGitMil, 1) << refdes;
        // drawn placed, it lands on the centre of the part on the board
        DbPoint board = at;
        sel_component_place_point(part, &board);
        Box box{};
        ASSERT_TRUE(sel_component_extents(&box, state, part));
        EXPECT_NEAR(board.x, box.minx + (box.maxx - box.minx) / 2, 2) << refdes;
        EXPECT_NEAR(board.y, box.miny + (box.maxy - box.miny) / 2, 2) << refdes;
    }
}

// A GenCAD file cut short inside its board section is refused as a file
// cut short, naming the line, not as a file of another kind.
TEST_F(GencadImport, FileCutInsideItsBoardSectionIsRefusedAsCutShort)
{
    const std::string text = frame_test::read_file(sample());
    const std::size_t board = text.find("$BOARD\n");
    ASSERT_NE(board, std::string::npos);
    const std::size_t line = text.find("\nLINE ", board);
    ASSERT_NE(line, std::string::npos);
    const std::string path = home.file("cut.cad");
    frame_test::write_file(path, text.substr(0, line + 8));
    const std::string before = saved();
    plat::expect_box("The GenCAD file " + path + " was not imported: the file ends inside a record of $BOARD: it is "
                     "cut short (line ",
                     plat::IDOK);
    EXPECT_EQ(gencad_import_file(state, path.c_str()), 0);
    EXPECT_TRUE(plat::unused_expectations().empty());
    EXPECT_EQ(saved(), before);
}

// Geometry that shrinks to one point: a LINE from a point to itself on the
// board and a RECTANGLE of no size as a shape's outline make no item (the
// one-point list was freed twice).
TEST_F(GencadImport, OnePointGeometryMakesNoItem)
{
    const std::string path = home.file("point.cad");
    frame_test::write_file(path,
                           "$HEADER\nGENCAD 1.4\nUNITS USER 1000\n$ENDHEADER\n"
                           "$BOARD\nLINE 5 5 5 5\nLINE 0 0 10 0\n$ENDBOARD\n"
                           "$PADS\nPAD v ROUND -1\nCIRCLE 0 0 15\n$ENDPADS\n"
                           "$SHAPES\nSHAPE S\nRECTANGLE 0 0 0 0\nPIN 1 v 0 0 TOP 0 0\n$ENDSHAPES\n"
                           "$COMPONENTS\nCOMPONENT A1\nPLACE 100 100\nROTATION 0\nSHAPE S 0 0\n$ENDCOMPONENTS\n");
    ASSERT_EQ(gencad_import_file(state, path.c_str()), 1);
    EXPECT_EQ(count(dsn_item_list(state)), 1) << "only the line of two points";
    Component* a1 = component("A1");
    ASSERT_NE(a1, nullptr);
    EXPECT_EQ(count(cmp_graphics(a1)), 0);
}

// Routes and vias of one net: joined LINEs make one line until a TRACK of
// another width splits it; a padstack of drill 0 gets no drill tool; a VIA
// of a pad on "TOP" spans the top layer and INNER1 only; a shape named with
// 20 characters is found by that name.
TEST_F(GencadImport, RoutesViasAndLongShapeNames)
{
    const std::string path = home.file("routes.cad");
    frame_test::write_file(path,
                           "$HEADER\nGENCAD 1.4\nUNITS USER 1000\n$ENDHEADER\n"
                           "$PADS\nPAD v ROUND -1\nCIRCLE 0 0 15\n$ENDPADS\n"
                           "$PADSTACKS\nPADSTACK nodrill 0\nPAD v TOP 0 0\n$ENDPADSTACKS\n"
                           "$SHAPES\nSHAPE ABCDEFGHIJKLMNOPQRST\nPIN 1 v 0 0 TOP 0 0\n$ENDSHAPES\n"
                           "$COMPONENTS\nCOMPONENT A1\nPLACE 100 100\nROTATION 0\nSHAPE ABCDEFGHIJKLMNOPQRST 0 0\n"
                           "$ENDCOMPONENTS\n$SIGNALS\nSIGNAL N1\n$ENDSIGNALS\n"
                           "$TRACKS\nTRACK t10 10\nTRACK t20 20\n$ENDTRACKS\n"
                           "$LAYERS\nLAYER INNER1\nLAYER INNER2\nLAYER BOTTOM\n$ENDLAYERS\n"
                           "$ROUTES\nROUTE N1\nTRACK t10\nLAYER TOP\nLINE 0 0 100 0\nLINE 100 0 100 100\n"
                           "TRACK t20\nLINE 100 100 200 100\n"
                           "VIA nodrill 400 400 ALL -1 v0\nVIA v 300 300 TOP -1 vtop\n$ENDROUTES\n");
    ASSERT_EQ(gencad_import_file(state, path.c_str()), 1);
    Component* a1 = component("A1");
    ASSERT_NE(a1, nullptr);
    EXPECT_LE(std::strlen(a1->footprint->name), 15u);
    NetRec* net = net_find(state, "N1");
    ASSERT_NE(net, nullptr);
    std::vector<int> vertices;
    for (auto* item = static_cast<Item*>(net_items(net)->first); item; item = item->next)
        vertices.push_back(vtx_count(itm_vertices(item)));
    EXPECT_EQ(vertices, (std::vector<int>{3, 2}));
    auto* plain = static_cast<Via*>(net_vias(net)->first);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->padstack->drill_tool, 0);
    Via* top = plain->next;
    ASSERT_NE(top, nullptr);
    const struct {
        LayerRec* layer;
        bool pad;
    } spans[] = {{lyr_first_of_type(layers(), 0), true}, {layer_named("INNER1"), true},
                 {layer_named("INNER2"), false}, {lyr_first_of_type(layers(), 3), false}};
    for (const auto& c : spans) {
        ASSERT_NE(c.layer, nullptr);
        EXPECT_EQ(pst_dcode_of_layer(top->padstack, c.layer) >= 0, c.pad) << c.layer->name;
    }
}

// The device table: name, part, type, value, package and each pin's
// description and function.
std::string gcit_devices(AppState* app)
{
    std::string s;
    auto text = [](const char* t) { return std::string(t ? t : "-"); };
    for (auto* d = static_cast<DeviceRec*>(dsn_device_list(app)->first); d; d = d->next) {
        s += "device " + text(d->name) + " part " + text(d->part_name) + " type " + text(d->type) + " value " +
             text(d->value) + " package " + text(d->package) + '\n';
        for (auto* pin = static_cast<DevicePin*>(dev_pins(d)->first); pin; pin = pin->next)
            s += "  pin " + text(pin->name) + ' ' + text(pin->description) + ' ' + text(pin->function) + '\n';
    }
    return s;
}

// The wire and pour net name of the design before does not reach the new
// one: the planes' pours of the import make no net of that name.
TEST_F(GencadImport, PlanePoursMakeNoNetOfTheOldWireName)
{
    ui_toolbar_keep_net_name("$Net7");
    app_job_reset(state);
    EXPECT_STREQ(ui_toolbar_kept_net_name(), "");
    ASSERT_EQ(gencad_import_file(state, sample().c_str()), 1);
    EXPECT_TRUE(plat::unused_expectations().empty());
    EXPECT_EQ(net_find(state, "$Net7"), nullptr);
}

// Hand-written files imported whole and dumped, compared with dumps checked
// by hand (KORVEL_GENCAD_WRITE_GOLDEN=1 rewrites them): the sample board;
// pads, padstacks, shapes and placements; routes, planes, vias and holes.
TEST_F(GencadImport, HandWrittenFilesImportToTheirGoldenDumps)
{
    for (const char* name : {"small", "parts", "routes"}) {
        SCOPED_TRACE(name);
        app_job_reset(state);
        const std::string path = std::string(KORVEL_TEST_DATA) + "/gencad/" + name + ".cad";
        ASSERT_EQ(gencad_import_file(state, path.c_str()), 1);
        EXPECT_TRUE(plat::unused_expectations().empty());
        const std::string text =
            design_dump::board(state) + design_dump::connections(state) + gcit_devices(state);
        const std::string golden = std::string(KORVEL_TEST_GOLDEN) + "/gencad/" + name + ".txt";
        if (std::getenv("KORVEL_GENCAD_WRITE_GOLDEN"))
            frame_test::write_file(golden, text);
        else
            EXPECT_EQ(text, frame_test::read_file(golden));
    }
}

}  // namespace
