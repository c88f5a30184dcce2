// EDA data and components into the design: packages as footprints with
// unique names, outlines and pins; components placed with their rotation
// and side; nets with unique names, toeprints giving pins their padstacks,
// vias, traces joining their net; "$NONE$" makes no net.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdlib>
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "design/design.h"
#include "model/records.h"
#include "odb/odb_components.h"
#include "odb/odb_eda.h"
#include "odb/odb_layermap.h"
#include "odb/odb_step.h"
#include "odb/odb_symcache.h"
#include "tools/tools.h"
#include "design_fixture.h"
#include "odb_test_util.h"

namespace {

constexpr std::int32_t kOdbEdaInch = 12700000;

class OdbEdaDesign : public design_test::StartedDesign {
protected:
    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        map.bind(state);
        row.name.assign("top");
        row.type = kOdbSignal;
        ASSERT_EQ(1, map.make_layer(&row));
        map.begin(row.mapping);
        cache = new OdbSymbolCache(state, state->apertures, nullptr);
        pcb = new OdbStep("pcb");
        steps.Add(pcb);
        ASSERT_EQ(1, odb_place_steps(&steps, "", 0, odb_place_targets(state), &log));
        auto* layer = new OdbEdaStepLayer;
        layer->name.assign("top");
        layer->features = &features;
        layer->entry = row.mapping;
        layer->design_layer = row.design_layer;
        layers.Add(layer);
    }
    void TearDown() override
    {
        delete cache;
        design_test::StartedDesign::TearDown();
    }
    // reads the files and converts them in the import's order
    // the target the layer features are read into
    OdbImportTarget features_target()
    {
        OdbImportTarget ft;
        ft.app = state;
        ft.map = &map;
        ft.entry = row.mapping;
        ft.symbols = cache;
        ft.placements = &pcb->placements;
        ft.log = &log;
        return ft;
    }
    void convert(const char* eda_text, const char* features_text = "", const char* top_text = "",
                 LayerRec* outline_layer = nullptr)
    {
        odb_test::read_lines(&eda, eda_text, &log);
        odb_test::read_lines(&features, features_text, &log);
        odb_test::read_lines(&top, top_text, &log);
        OdbImportTarget feature_target = features_target();
        eda.link_to_step(layers);
        target.app = state;
        target.log = &log;
        target.placements = &pcb->placements;
        target.layers = &layers;
        target.outline_layer = outline_layer;
        target.eda = &eda;
        target.top_components = &top;
        target.bottom_components = &bottom;
        bottom.bottom = 1;
        EXPECT_EQ(1, eda.packages_to_design(target));
        top.ImportAll(target, row.design_layer);
        features.ImportAll(feature_target);
        nets_converted = eda.nets_to_design(target);
    }
    // convert, giving what the nets' conversion answered
    int convert_nets(const char* eda_text, const char* features_text)
    {
        convert(eda_text, features_text);
        return nets_converted;
    }
    int nets_converted = 0;
    std::vector<std::string> design_nets()
    {
        std::vector<std::string> out;
        for (NetRec* net = net_first(state); net; net = net_next(net))
            out.push_back(net_get_name(net));
        return out;
    }
    std::vector<std::string> log_lines() const
    {
        std::vector<std::string> out;
        OdbEach<OdbErrorLine> each(log.lines());
        while (OdbErrorLine* line = each.Next())
            out.push_back(line->text.c_str());
        return out;
    }

    OdbLayerMapList map;
    OdbMatrixLayer row;
    OdbSymbolCache* cache = nullptr;
    OdbRecordList steps;
    OdbStep* pcb = nullptr;
    OdbRecordList layers;
    OdbFeaturesFile features;
    OdbEdaData eda;
    OdbComponentsFile top, bottom;
    OdbEdaTarget target;
    OdbErrorLog log;
};

}  // namespace

TEST_F(OdbEdaDesign, PackagesBecomeFootprintsWithUniqueNamesOutlinesAndPins)
{
    LibList* library = dsn_footprint_list(state, 0);
    ASSERT_NE(nullptr, lib_fp_create(library, "ABCDEFGHIJKLMNO"));
    LayerRec* outline = lyr_new_last(state->current_list);
    convert("HDR\nPKG ABCDEFGHIJKLMNOPQRST 0 0 0 1 1\nRC 0 0 1 0.5\nCR 0.5 0.5 0.25\n"
            "PIN 1 S 0.1 0.2 0\nPIN 2 T 0.3 0.4 0.03\n",
            "", "", outline);
    ASSERT_NE(nullptr, eda.package_at(0));
    FootprintDef* fp = eda.package_at(0)->footprint;
    ASSERT_NE(nullptr, fp);
    EXPECT_STREQ("ABCDEFGHIJK_001", lib_fp_name(fp));
    EXPECT_EQ(fp, lib_footprint_find(library, "ABCDEFGHIJK_001"));
    // the rectangle as a closed line of five vertices, the circle as a circle
    std::vector<Item*> drawn;
    for (Item* i = itm_first(lib_fp_graphics(fp)); i; i = itm_next(i))
        drawn.push_back(i);
    ASSERT_EQ(2u, drawn.size());
    ASSERT_EQ(kItemLine, itm_kind(drawn[0]));
    EXPECT_EQ(5, vtx_count(itm_vertices(drawn[0])));
    const DbPoint upper_left = vtx_location(vtx_next(vtx_first(itm_vertices(drawn[0]))));
    EXPECT_EQ(0, upper_left.x);
    EXPECT_EQ(kOdbEdaInch / 2, upper_left.y);
    EXPECT_EQ(kItemCircle, itm_kind(drawn[1]));
    EXPECT_TRUE(itm_on_layer(drawn[1], outline));
    // pins: surface kind 1 and padstack kind 2, no pad yet
    CompPin* pin1 = pin_nth(lib_fp_pins(fp), 0);
    CompPin* pin2 = pin_nth(lib_fp_pins(fp), 1);
    ASSERT_NE(nullptr, pin2);
    EXPECT_STREQ("1", pin_name(pin1));
    EXPECT_EQ(1, pin_kind(pin1));
    EXPECT_EQ(kOdbEdaInch / 10, pin1->x);
    EXPECT_EQ(2, pin_kind(pin2));
    EXPECT_EQ(nullptr, pin2->padstack);
}

TEST_F(OdbEdaDesign, ComponentsPlacedWithRotationAndSide)
{
    odb_test::read_lines(&bottom, "CMP 0 2 2 90 M R2 RES\n", &log);
    convert("HDR\nPKG RES 0 0 0 1 1\nPIN 1 T 0 0 0\n", "", "CMP 0 1 1 90 N R1 RES;0\nCMP 5 1 1 0 N U9 IC\n");
    bottom.ImportAll(target, nullptr);
    std::vector<Component*> placed;
    for (Component* c = cmp_first(state); c; c = cmp_next(c))
        placed.push_back(c);
    ASSERT_EQ(2u, placed.size());
    EXPECT_STREQ("R1", cmp_refdes(placed[0]));
    EXPECT_STREQ("RES", cmp_device_name(placed[0]));
    EXPECT_DOUBLE_EQ(270.0, cmp_rotation(placed[0]));
    EXPECT_EQ(0, placed[0]->mirror);
    EXPECT_EQ(kOdbEdaInch, placed[0]->x);
    // bottom: the record's rotation, side 3 when mirrored
    EXPECT_STREQ("R2", cmp_refdes(placed[1]));
    EXPECT_DOUBLE_EQ(90.0, cmp_rotation(placed[1]));
    EXPECT_EQ(3, placed[1]->mirror);
    const std::vector<std::string> lines = log_lines();
    bool logged = false;
    for (const std::string& l : lines)
        logged |= l.find("No ODB Package found for component U9. No component will be created.") != std::string::npos;
    EXPECT_TRUE(logged) << odb_test::joined(lines);
}

TEST_F(OdbEdaDesign, NetsGetUniqueNamesAndNoneMakesNoNet)
{
    convert("HDR\nNET $NONE$\nNET ABCDEFGHIJKLMNOP1\nNET ABCDEFGHIJKLMNOP2\nNET gnd\n");
    EXPECT_EQ(std::vector<std::string>({"ABCDEFGHIJKLMNO", "ABCDEFGHIJK_001", "gnd"}), design_nets());
    EXPECT_EQ(nullptr, eda.net_at(0)->design_net);
}

// "$NONE$" makes no net, but its toeprint names the unconnected pin's own
// pad: the pin's padstack is made of that pad, not of the loose pad listed
// before it at the same place, and the pin stays without a net.
TEST_F(OdbEdaDesign, NoneToeprintGivesThePinItsOwnPadAndNoNet)
{
    convert("HDR\nLYR top\nNET $NONE$\nSNT TOP T 0 0\nFID C 0 1\nPKG RES 0 0 0 1 1\nPIN 1 T 0 0 0\n",
            "$0 r20\n$1 r40\nP 1 1 0 P 0 0\nP 1 1 1 P 0 0\n", "CMP 0 1 1 0 N R1 RES\n");
    EXPECT_TRUE(design_nets().empty());
    Component* r1 = cmp_first(state);
    ASSERT_NE(nullptr, r1);
    CompPin* pin = pin_nth(cmp_pins(r1), 0);
    ASSERT_NE(nullptr, pin->padstack);
    Aperture* own = apt_table_get(state->apertures, pst_dcode_of_layer(pin->padstack, row.design_layer));
    ASSERT_NE(nullptr, own);
    EXPECT_EQ(508000, apt_size_x(own));
    EXPECT_EQ(nullptr, pin->net);
    // the loose pad stays
    PadNode* loose = pad_first(dsn_pad_list(state));
    ASSERT_NE(nullptr, loose);
    EXPECT_EQ(254000, apt_size_x(pad_aperture(state, loose)));
    EXPECT_EQ(nullptr, pad_next(loose));
}

TEST_F(OdbEdaDesign, ToeprintGivesThePinItsPadstackAndNet)
{
    // pin 0 of R1 at (1, 1) over the pad feature 0; the trace joins the net
    convert("HDR\nLYR top\nPKG RES 0 0 0 1 1\nPIN 1 T 0 0 0\n"
            "NET GND\nSNT TOP T 0 0\nFID C 0 0\nSNT TRC\nFID C 0 1\n",
            "$0 r20\nP 1 1 0 P 0 0\nL 0 0 2 0 0 P 0\n", "CMP 0 1 1 0 N R1 RES\n");
    Component* r1 = cmp_first(state);
    ASSERT_NE(nullptr, r1);
    CompPin* pin = pin_nth(cmp_pins(r1), 0);
    NetRec* gnd = net_find(state, "GND");
    ASSERT_NE(nullptr, gnd);
    ASSERT_NE(nullptr, pin->padstack);
    EXPECT_GE(pst_dcode_of_layer(pin->padstack, row.design_layer), 0);
    EXPECT_EQ(gnd, pin->net);
    EXPECT_EQ(1, net_pin_ref_count(net_pin_refs(gnd)));
    // the pad went into the padstack: no pad is left
    EXPECT_EQ(nullptr, pad_first(dsn_pad_list(state)));
    // the trace's line is the net's now
    EXPECT_EQ(nullptr, itm_first(dsn_item_list(state)));
    EXPECT_NE(nullptr, itm_first(net_items(gnd)));
}

TEST_F(OdbEdaDesign, ViaSubnetWithoutPadMakesNoVia)
{
    convert("HDR\nLYR top\nNET N\nSNT VIA\nFID C 0 0\n", "$0 r20\nL 0 0 1 0 0 P 0\n");
    ASSERT_NE(nullptr, net_find(state, "N"));
    EXPECT_EQ(nullptr, net_vias(net_find(state, "N"))->first);
    EXPECT_EQ(nullptr, dsn_via_list(state)->first);
}

// A feature reference that names no layer of the table (the LYR line lost)
// or no feature of its layer (a feature line lost) would drop its feature
// from the net unseen: the nets are not converted and the log says why.
TEST_F(OdbEdaDesign, FeatureReferenceBeyondItsLayerIsAnError)
{
    EXPECT_EQ(0, convert_nets("HDR\nLYR top\nNET N\nSNT TRC\nFID C 0 9\n", "$0 r20\nL 0 0 1 0 0 P 0\n"));
    const std::vector<std::string> lines = log_lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "Net N: the feature reference to feature 9 of layer 0 names no feature of the layer table."),
              lines.end())
        << odb_test::joined(lines);
    EXPECT_EQ(nullptr, net_find(state, "N"));
}

// A toeprint subnet naming a component its side's file lacks (the CMP line
// or the component layer lost) would leave the pin out of the net unseen.
TEST_F(OdbEdaDesign, ToeprintOfAComponentTheFileLacksIsAnError)
{
    convert("HDR\nLYR top\nPKG RES 0 0 0 1 1\nPIN 1 T 0 0 0\nNET GND\nSNT TOP T 3 0\n", "$0 r20\nP 1 1 0 P 0 0\n",
            "CMP 0 1 1 0 N R1 RES\n");
    EXPECT_EQ(0, nets_converted);
    const std::vector<std::string> lines = log_lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "Net GND: the toeprint subnet names component 3 of the top components file, which has none "
                        "of that number."),
              lines.end())
        << odb_test::joined(lines);
}

TEST_F(OdbEdaDesign, FeatureReferenceBeyondTheLayerTableIsAnError)
{
    EXPECT_EQ(0, convert_nets("HDR\nNET N\nSNT TRC\nFID C 0 0\n", "$0 r20\nL 0 0 1 0 0 P 0\n"));
    const std::vector<std::string> lines = log_lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "Net N: the feature reference to feature 0 of layer 0 names no feature of the layer table."),
              lines.end())
        << odb_test::joined(lines);
    EXPECT_EQ(nullptr, net_find(state, "N"));
}

TEST_F(OdbEdaDesign, ThroughPinsTakeThePadsUnderThemOnPairedLayersOnTheBottom)
{
    LayerRec* top_layer = lyr_new_last(state->current_list);
    LayerRec* bottom_layer = lyr_new_last(state->current_list);
    top_layer->type = 0;
    bottom_layer->type = 3;
    lyr_put_partner(top_layer, bottom_layer);
    lyr_put_partner(bottom_layer, top_layer);
    const int round = apt_table_find_or_add_shape(state->apertures, 1, 254000, 254000, 0, nullptr, nullptr);
    ASSERT_GE(round, 0);
    LibList* library = dsn_footprint_list(state, 0);
    FootprintDef* fp = lib_fp_create(library, "DIP");
    pin_create(state, lib_fp_pins(fp), nullptr, 0, 0, 2, -1, 0, "1");
    Component* up = cmp_create(state, dsn_component_list(state), fp, kOdbEdaInch, 0, 0, 0, lib_fp_pins(fp),
                               lib_fp_graphics(fp));
    Component* down = cmp_create(state, dsn_component_list(state), fp, 2 * kOdbEdaInch, 0, 0, 2, lib_fp_pins(fp),
                                 lib_fp_graphics(fp));
    pad_create(state, design_pads(state), kOdbEdaInch + 5, 0, top_layer, round, nullptr, 1);
    pad_create(state, design_pads(state), 2 * kOdbEdaInch, 3, top_layer, round, nullptr, 1);
    ASSERT_EQ(1, AssociatePins(state));
    Padstack* ps_up = pin_nth(cmp_pins(up), 0)->padstack;
    Padstack* ps_down = pin_nth(cmp_pins(down), 0)->padstack;
    ASSERT_NE(nullptr, ps_up);
    ASSERT_NE(nullptr, ps_down);
    EXPECT_EQ(round, pst_dcode_of_layer(ps_up, top_layer));
    EXPECT_EQ(-1, pst_dcode_of_layer(ps_up, bottom_layer));
    // the bottom component's padstack flashes on the partner layer
    EXPECT_EQ(round, pst_dcode_of_layer(ps_down, bottom_layer));
    EXPECT_EQ(-1, pst_dcode_of_layer(ps_down, top_layer));
    EXPECT_EQ(nullptr, pad_first(dsn_pad_list(state)));
}

TEST_F(OdbEdaDesign, PadUnderAPointNearestCentreFirst)
{
    const int big = apt_table_find_or_add_shape(state->apertures, 1, 2540000, 2540000, 0, nullptr, nullptr);
    LayerRec* layer = row.design_layer;
    PadNode* far_pad = pad_create(state, design_pads(state), 0, 0, layer, big, nullptr, 1);
    PadNode* near_pad = pad_create(state, design_pads(state), 100, 0, layer, big, nullptr, 1);
    EXPECT_EQ(near_pad, PadAt(state, layer, 90, 0));
    EXPECT_EQ(far_pad, PadAt(state, layer, -5 * kOdbEdaInch, 0));  // inside none: the nearest shape
    EXPECT_EQ(nullptr, PadAt(state, lyr_new_last(state->current_list), 0, 0));
    // among the shapes holding the point the nearest centre wins, not the deepest
    const int small = apt_table_find_or_add_shape(state->apertures, 1, 200, 200, 0, nullptr, nullptr);
    PadNode* small_pad = pad_create(state, design_pads(state), 95, 0, layer, small, nullptr, 1);
    EXPECT_EQ(small_pad, PadAt(state, layer, 90, 0));
}

TEST_F(OdbEdaDesign, SurfacePinsTakeThePadUnderThemOnTheComponentsLayer)
{
    // a surface pin over a pad's centre, one 0.0001 inch beside it (inside the
    // pad: it moves onto the centre), and one beside every pad
    const int round = apt_table_find_or_add_shape(state->apertures, 1, 508000, 508000, 0, nullptr, nullptr);
    ASSERT_GE(round, 0);
    LayerRec* layer = row.design_layer;
    pad_create(state, design_pads(state), kOdbEdaInch, kOdbEdaInch, layer, round, nullptr, 1);
    pad_create(state, design_pads(state), 2 * kOdbEdaInch, kOdbEdaInch + 1270, layer, round, nullptr, 1);
    odb_test::read_lines(&eda, "HDR\nPKG SMD 0 0 0 2 1\nPIN 1 S 0 0 0\nPIN 2 S 1 0 0\nPIN 3 S 1.5 0 0\n", &log);
    odb_test::read_lines(&top, "CMP 0 1 1 0 N R1 SMD\n", &log);
    target.app = state;
    target.log = &log;
    target.placements = &pcb->placements;
    target.eda = &eda;
    ASSERT_EQ(1, eda.packages_to_design(target));
    ASSERT_EQ(1, top.ImportAll(target, layer));
    Component* r1 = cmp_first(state);
    ASSERT_NE(nullptr, r1);
    struct Case {
        int dcode;
        std::int32_t x;  // footprint position afterwards
    };
    const Case cases[] = {{round, 0}, {round, kOdbEdaInch}, {-1, kOdbEdaInch * 3 / 2}};
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(i);
        CompPin* pin = pin_nth(cmp_pins(r1), i++);
        ASSERT_NE(nullptr, pin);
        EXPECT_EQ(c.dcode, pin->smt_dcode);
        EXPECT_EQ(c.x, pin->x);
    }
    EXPECT_EQ(1270, pin_nth(cmp_pins(r1), 1)->y);
    EXPECT_EQ(0, pin_nth(cmp_pins(r1), 2)->y);
}

// A surface pin of a bottom (mirrored) component a little off its pad's
// centre moves onto the centre: the offset goes back through the turn and
// the mirror, whatever the rotation.
TEST_F(OdbEdaDesign, MirroredSurfacePinMovesOntoItsPadsCentre)
{
    const int round = apt_table_find_or_add_shape(state->apertures, 1, 254000, 254000, 0, nullptr, nullptr);
    ASSERT_GE(round, 0);
    LayerRec* layer = row.design_layer;
    // R2 at (1, 1) unturned and R3 at (3, 1) turned by 90: their pin 1 at
    // (0.5, 0) of the package lands at (0.5, 1) and (3, 0.5) on the board
    const DbPoint pads[] = {{kOdbEdaInch / 2 + 1270, kOdbEdaInch}, {3 * kOdbEdaInch, kOdbEdaInch / 2 + 1270}};
    for (const DbPoint& p : pads)
        pad_create(state, design_pads(state), p.x, p.y, layer, round, nullptr, 1);
    odb_test::read_lines(&eda, "HDR\nPKG SMD 0 0 0 1 1\nPIN 1 S 0.5 0 0\n", &log);
    odb_test::read_lines(&bottom, "CMP 0 1 1 0 N R2 SMD\nCMP 0 3 1 90 N R3 SMD\n", &log);
    bottom.bottom = 1;
    target.app = state;
    target.log = &log;
    target.placements = &pcb->placements;
    target.eda = &eda;
    ASSERT_EQ(1, eda.packages_to_design(target));
    ASSERT_EQ(1, bottom.ImportAll(target, layer));
    int i = 0;
    for (Component* c = cmp_first(state); c; c = cmp_next(c), ++i) {
        SCOPED_TRACE(cmp_refdes(c));
        ASSERT_LT(i, 2);
        EXPECT_EQ(2, c->mirror);
        CompPin* pin = pin_nth(cmp_pins(c), 0);
        ASSERT_NE(nullptr, pin);
        EXPECT_EQ(round, pin->smt_dcode);
        DbPoint at{pin->x, pin->y};
        sel_component_place_point(c, &at);
        EXPECT_EQ(pads[i].x, at.x);
        EXPECT_EQ(pads[i].y, at.y);
    }
    EXPECT_EQ(2, i);
}

// A loose pad a few units beside a through pin, listed before the pin's own
// pad (centred on the pin): the pin's padstack is made of its own pad, and
// the loose pad stays on the layer.
TEST_F(OdbEdaDesign, ThroughPinTakesItsOwnPadNotALoosePadOverIt)
{
    LayerRec* top_layer = lyr_new_last(state->current_list);
    top_layer->type = 0;
    const int round = apt_table_find_or_add_shape(state->apertures, 1, 254000, 254000, 0, nullptr, nullptr);
    const int small = apt_table_find_or_add_shape(state->apertures, 1, 127000, 127000, 0, nullptr, nullptr);
    ASSERT_GE(round, 0);
    ASSERT_GE(small, 0);
    FootprintDef* fp = lib_fp_create(dsn_footprint_list(state, 0), "ONE");
    pin_create(state, lib_fp_pins(fp), nullptr, 0, 0, 2, -1, 0, "1");
    Component* c = cmp_create(state, dsn_component_list(state), fp, kOdbEdaInch, 0, 0, 0, lib_fp_pins(fp),
                              lib_fp_graphics(fp));
    pad_create(state, design_pads(state), kOdbEdaInch + 5, 0, top_layer, small, nullptr, 1);
    pad_create(state, design_pads(state), kOdbEdaInch, 0, top_layer, round, nullptr, 1);
    ASSERT_EQ(1, AssociatePins(state));
    Padstack* ps = pin_nth(cmp_pins(c), 0)->padstack;
    ASSERT_NE(nullptr, ps);
    EXPECT_EQ(round, pst_dcode_of_layer(ps, top_layer));
    PadNode* left = pad_first_on_layer(design_pads(state), top_layer);
    ASSERT_NE(nullptr, left);
    EXPECT_EQ(small, pad_dcode(state, left));
    EXPECT_EQ(nullptr, pad_next_on_layer(left, top_layer));
}

// A toeprint naming a pin its package does not list (the footprint has one
// more pin than the package): with an "H" reference among its features the
// pin gets a padstack (the hole's size as its drill), without one it is a
// surface pin with the pad's D-code.
TEST_F(OdbEdaDesign, PinMissingFromThePackageIsAPadstackPinOnlyWithAHoleReference)
{
    // each case its own files, component, net and place on the one layer,
    // the top copper
    row.design_layer->type = 0;
    const struct {
        const char* refdes;
        const char* refs;
        const char* x;  // the component's x in inches; its pin 2 lies 0.5 to the right
        bool padstack;
    } cases[] = {{"U1", "FID C 0 0\nFID H 0 1\n", "1", true}, {"U2", "FID C 0 0\n", "3", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refdes);
        const std::string pad_x = std::to_string(std::atof(c.x) + 0.5);
        OdbEdaData eda_file;
        OdbFeaturesFile features_file;
        OdbComponentsFile top_file;
        odb_test::read_lines(&eda_file,
                             (std::string("HDR\nLYR top\nNET N") + c.refdes + "\nSNT TOP T 0 1\n" + c.refs +
                              "PKG ONE 0 0 0 1 1\nPIN 1 T 0 0 0\n")
                                 .c_str(),
                             &log);
        odb_test::read_lines(&features_file,
                             ("$0 r60\n$1 r30\nP " + pad_x + " 1 0 P 0 0\nP " + pad_x + " 1 1 P 0 0\n").c_str(), &log);
        odb_test::read_lines(&top_file, (std::string("CMP 0 ") + c.x + " 1 0 N " + c.refdes + " ONE\n").c_str(),
                             &log);
        OdbRecordList step_layers;
        auto* layer = new OdbEdaStepLayer;
        layer->name.assign("top");
        layer->features = &features_file;
        layer->entry = row.mapping;
        layer->design_layer = row.design_layer;
        step_layers.Add(layer);
        eda_file.link_to_step(step_layers);
        OdbEdaTarget t;
        t.app = state;
        t.log = &log;
        t.placements = &pcb->placements;
        t.layers = &step_layers;
        t.eda = &eda_file;
        t.top_components = &top_file;
        t.bottom_components = &bottom;
        ASSERT_EQ(1, eda_file.packages_to_design(t));
        // pin 2 of the footprint, at (0.5, 0), is not in the package
        FootprintDef* fp = eda_file.package_at(0)->footprint;
        ASSERT_NE(nullptr, fp);
        ASSERT_NE(nullptr, pin_create(state, lib_fp_pins(fp), nullptr, kOdbEdaInch / 2, 0, 1, -1, 0, "2"));
        top_file.ImportAll(t, nullptr);
        OdbImportTarget feature_target = features_target();
        features_file.ImportAll(feature_target);
        eda_file.nets_to_design(t);
        Component* placed = nullptr;
        for (Component* k = cmp_first(state); k; k = cmp_next(k))
            if (std::string(cmp_refdes(k)) == c.refdes)
                placed = k;
        ASSERT_NE(nullptr, placed);
        CompPin* pin = pin_nth(cmp_pins(placed), 1);
        ASSERT_NE(nullptr, pin);
        Aperture* pad_shape = nullptr;
        if (c.padstack) {
            EXPECT_EQ(2, pin_kind(pin));
            ASSERT_NE(nullptr, pin->padstack);
            pad_shape = apt_table_get(state->apertures, pst_dcode_of_layer(pin->padstack, row.design_layer));
            EXPECT_EQ(381000, cad_padstack_drill_size(state, pin->padstack));
        } else {
            EXPECT_EQ(1, pin_kind(pin));
            EXPECT_EQ(nullptr, pin->padstack);
            pad_shape = apt_table_get(state->apertures, pin->smt_dcode);
        }
        ASSERT_NE(nullptr, pad_shape);
        EXPECT_EQ(762000, apt_size_x(pad_shape));
        EXPECT_EQ(net_find(state, (std::string("N") + c.refdes).c_str()), pin->net);
    }
}
