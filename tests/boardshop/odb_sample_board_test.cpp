// The sample board through an exported ODB++ job and back: every component
// with its reference, device name, footprint, position, rotation, side and
// pins (pad D-code or padstack), and every net with the same members; the
// exported eda/data and components files against their goldens.
#include "aperture/aperture.h"
#include "checks/checks.h"
#include "checks/net_records.h"
#include "design_fixture.h"
#include "edit/edit.h"
#include "frame/dialogs.h"
#include "frame/file_cmds.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "odb/odb.h"
#include "tools/tools.h"
#include "odb_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct OdbSampleComponent {
    std::string device, footprint;
    std::int32_t x = 0, y = 0;
    double rotation = 0;
    int side = 0;
    std::vector<std::string> pins;  // name, kind, net or not
    std::vector<std::set<std::string>> pads;  // each pin's D-codes (padstack: every entry's)
};

using OdbSampleComponents = std::map<std::string, OdbSampleComponent>;
using OdbSampleNets = std::map<std::string, std::set<std::string>>;

// an aperture by its D-code, shape and size (the table index is not kept)
std::string odb_sample_aperture(AppState* app, int index)
{
    Aperture* a = index >= 0 ? apt_table_get(app->apertures, index) : nullptr;
    if (!a)
        return "none";
    std::ostringstream out;
    out << "D" << apt_dcode_of_index(index) << " shape " << apt_type(a);
    return out.str();
}

std::string odb_sample_pin(CompPin* pin)
{
    return std::string(pin_name(pin)) + (pin_kind(pin) == 1 ? " surface" : " padstack") +
           (pin->net ? " in a net" : "");
}

std::set<std::string> odb_sample_pads(AppState* app, CompPin* pin)
{
    std::set<std::string> out;
    if (pin_kind(pin) == 1)
        out.insert(odb_sample_aperture(app, pin->smt_dcode));
    for (PadstackLayerEntry* e = pin->padstack ? pin->padstack->layers_first : nullptr; e; e = e->next)
        out.insert(odb_sample_aperture(app, e->dcode));
    return out;
}

OdbSampleComponents odb_sample_components(AppState* app)
{
    OdbSampleComponents out;
    for (Component* c = cmp_first(app); c; c = cmp_next(c)) {
        OdbSampleComponent& s = out[cmp_refdes(c) ? cmp_refdes(c) : ""];
        s.device = cmp_device_name(c) ? cmp_device_name(c) : "";
        s.footprint = cmp_footprint(c) ? lib_fp_name(cmp_footprint(c)) : "";
        s.x = c->x;
        s.y = c->y;
        s.rotation = std::fmod(cmp_rotation(c) + 360.0, 360.0);
        s.side = c->mirror;
        for (CompPin* pin = pin_nth(cmp_pins(c), 0); pin; pin = pin->next) {
            s.pins.push_back(odb_sample_pin(pin));
            s.pads.push_back(odb_sample_pads(app, pin));
        }
    }
    return out;
}

// positions on the files' 0.0001-inch grid (1270 units)
std::string odb_sample_point(DbPoint p)
{
    return std::to_string(std::lround(p.x / 1270.0)) + " " + std::to_string(std::lround(p.y / 1270.0));
}

// a straight piece in either direction
std::string odb_sample_segment(DbPoint a, DbPoint b)
{
    std::string s = odb_sample_point(a), e = odb_sample_point(b);
    if (e < s)
        std::swap(s, e);
    return "segment " + s + " - " + e;
}

// a net's members: pins by reference and name, vias, pads and the pieces
// of its drawn lines (a line of several vertices may come back as pieces)
OdbSampleNets odb_sample_nets(AppState* app)
{
    OdbSampleNets out;
    for (NetRec* net = net_first(app); net; net = net_next(net)) {
        std::set<std::string>& members = out[net_get_name(net)];
        ListHead* refs = net_pin_refs(net);
        for (auto* ref = refs ? static_cast<PinRefNode*>(refs->first) : nullptr; ref; ref = ref->next) {
            const char* refdes = ref->component ? cmp_refdes(ref->component) : nullptr;
            members.insert("pin " + std::string(refdes ? refdes : "?") + "." + (ref->pin ? pin_name(ref->pin) : "?"));
        }
        ListHead* vias = net_vias(net);
        for (Via* v = vias ? static_cast<Via*>(vias->first) : nullptr; v; v = v->next)
            members.insert("via " + odb_sample_point(DbPoint{v->x, v->y}));
        for (PadNode* p = net_pads(net) ? pad_first(net_pads(net)) : nullptr; p; p = pad_next(p))
            members.insert("pad " + odb_sample_point(pad_location(p)));
        for (LayerRec* layer = lyr_first(app->current_list); layer; layer = lyr_next(layer))
            for (Item* i = net_items(net) ? itm_find_on_layer(net_items(net), layer) : nullptr; i;
                 i = itm_next_on_layer(i, layer)) {
                ListHead* v = itm_kind(i) == kItemLine ? itm_vertices(i) : nullptr;
                VertexNode* prev = v ? vtx_first(v) : nullptr;
                for (VertexNode* n = prev ? vtx_next(prev) : nullptr; n; prev = n, n = vtx_next(n))
                    members.insert(odb_sample_segment(vtx_location(prev), vtx_location(n)));
                if (!v)
                    members.insert("item kind " + std::to_string(itm_kind(i)));
            }
    }
    return out;
}

std::string odb_sample_text(const std::set<std::string>& members)
{
    std::string out;
    for (const std::string& m : members)
        out += "  " + m + "\n";
    return out;
}

// the file's first comment line carries the export's date and time
std::string odb_sample_masked(std::string text)
{
    if (text.rfind("# ", 0) == 0)
        text = "# DATE" + text.substr(text.find('\n'));
    return text;
}

class OdbSampleBoard : public design_test::StartedDesign {
  protected:
    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        // the data files the program finds beside itself
        for (const char* name : {"SysAttr.att", "standard.odb"})
            frame_test::write_file(
                std::string(path_program_dir()) + "/" + name,
                frame_test::read_file(std::string(KORVEL_SOURCE_DIR) + "boardshop/res/" + name));
    }
    frame_test::TempDir dir;
};

}  // namespace

TEST_F(OdbSampleBoard, ComponentsPinsAndNetsComeBack)
{
    ASSERT_EQ(1, file_open_design(state, (std::string(KORVEL_SOURCE_DIR) + "examples/demo.pcb").c_str()));
    const OdbSampleComponents components = odb_sample_components(state);
    const OdbSampleNets nets = odb_sample_nets(state);
    for (const char* refdes : {"R1", "R2", "R3", "R4", "R5", "R6", "R7", "R8", "U1", "J1", "FD1"})
        EXPECT_EQ(1u, components.count(refdes)) << refdes;
    ASSERT_EQ(1u, nets.count("GND"));
    ASSERT_FALSE(nets.at("GND").empty());

    std::string root = dir.path();
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    const std::string tree = root + "/demo";
    ASSERT_EQ(1, mc_export_odb_initinfo(state, tree.c_str()));
    const std::string step = tree + "/steps/pcbdata";
    const std::string eda = odb_sample_masked(frame_test::read_file(step + "/eda/data"));
    const std::string top = frame_test::read_file(step + "/layers/comp_+_top/components");
    const std::string bottom = frame_test::read_file(step + "/layers/comp_+_bot/components");
    if (const char* out = std::getenv("KORVEL_ODB_SAMPLE_GOLDEN")) {
        frame_test::write_file(std::string(out) + "/demo_eda_data", eda);
        frame_test::write_file(std::string(out) + "/demo_comp_top", top);
        frame_test::write_file(std::string(out) + "/demo_comp_bot", bottom);
    }
    EXPECT_EQ(odb_test::golden("demo_eda_data"), eda);
    EXPECT_EQ(odb_test::golden("demo_comp_top"), top);
    EXPECT_EQ(odb_test::golden("demo_comp_bot"), bottom);

    // our own export reads back without errors: no errors dialog
    ASSERT_EQ(1, odb_import_load(state, tree.c_str()));
    const OdbSampleComponents back = odb_sample_components(state);
    EXPECT_EQ(components.size(), back.size());
    for (const auto& [refdes, was] : components) {
        SCOPED_TRACE(refdes);
        auto it = back.find(refdes);
        ASSERT_NE(back.end(), it);
        const OdbSampleComponent& now = it->second;
        EXPECT_EQ(was.device, now.device);
        EXPECT_EQ(was.footprint, now.footprint);
        // the files' 0.0001-inch step
        EXPECT_NEAR(was.x, now.x, 635);
        EXPECT_NEAR(was.y, now.y, 635);
        EXPECT_NEAR(was.rotation, now.rotation, 1e-6);
        EXPECT_EQ(was.side, now.side);
        EXPECT_EQ(was.pins, now.pins);
        // every pin, in a net or not, surface or through, keeps its pad's
        // D-code or its padstack's D-codes
        ASSERT_EQ(was.pads.size(), now.pads.size());
        for (size_t i = 0; i < was.pads.size(); ++i)
            EXPECT_EQ(was.pads[i], now.pads[i]) << was.pins[i];
    }
    const OdbSampleNets nets_back = odb_sample_nets(state);
    EXPECT_EQ(nets.size(), nets_back.size());
    for (const auto& [name, members] : nets) {
        SCOPED_TRACE(name);
        auto it = nets_back.find(name);
        ASSERT_NE(nets_back.end(), it);
        EXPECT_EQ(odb_sample_text(members), odb_sample_text(it->second));
    }
}

// Bottom components through the job and back: one placed on the bottom
// unmirrored (side 3, as the reader makes from a mirrored bottom record)
// and one mirrored by y (side 1, which is side 2 turned by 180 degrees and
// comes back so), each at its place with its pins' padstacks.
TEST_F(OdbSampleBoard, BottomComponentsComeBackOnTheirSides)
{
    std::string design = frame_test::read_file(std::string(KORVEL_SOURCE_DIR) + "examples/demo.pcb");
    const struct {
        const char* refdes;
        const char* placement;  // LOC and ANGLE lines of its block
        double angle;
        int side;
        int side_back;
        double turned_back;  // degrees added on the way back
    } cases[] = {{"J1", "LOC 8000000 8000000\nANGLE 0.000000\nFLIP 0\n", 90, 3, 3, 0},
                 {"U1", "LOC 46000000 10000000\nANGLE 0.000000\nFLIP 0\n", 90, 1, 2, 180}};
    for (const auto& c : cases) {
        const std::size_t at = design.find(c.placement);
        ASSERT_NE(std::string::npos, at) << c.refdes;
        std::string placed = c.placement;
        placed = placed.substr(0, placed.find("ANGLE")) + "ANGLE " + std::to_string(c.angle) + "\nFLIP " +
                 std::to_string(c.side) + "\n";
        design.replace(at, std::strlen(c.placement), placed);
    }
    const std::string source = dir.file("bottom.pcb");
    frame_test::write_file(source, design);
    ASSERT_EQ(1, file_open_design(state, source.c_str()));
    const OdbSampleComponents components = odb_sample_components(state);
    for (const auto& c : cases) {
        ASSERT_EQ(1u, components.count(c.refdes));
        ASSERT_EQ(c.side, components.at(c.refdes).side) << c.refdes;
    }

    std::string root = dir.path();
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    const std::string tree = root + "/bottom";
    ASSERT_EQ(1, mc_export_odb_initinfo(state, tree.c_str()));
    ASSERT_EQ(1, odb_import_load(state, tree.c_str()));
    const OdbSampleComponents back = odb_sample_components(state);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refdes);
        ASSERT_EQ(1u, back.count(c.refdes));
        const OdbSampleComponent& was = components.at(c.refdes);
        const OdbSampleComponent& now = back.at(c.refdes);
        EXPECT_EQ(c.side_back, now.side);
        EXPECT_NEAR(std::fmod(was.rotation + c.turned_back, 360.0), now.rotation, 1e-6);
        EXPECT_NEAR(was.x, now.x, 635);
        EXPECT_NEAR(was.y, now.y, 635);
        EXPECT_EQ(was.pins, now.pins);
        ASSERT_EQ(was.pads.size(), now.pads.size());
        for (size_t i = 0; i < was.pads.size(); ++i)
            EXPECT_EQ(was.pads[i], now.pads[i]) << was.pins[i];
    }
}

namespace {

// the flashes of a layer (pads, vias, pins), one line each: D-code, shape
// and place, in order
std::string odb_sample_flashes(AppState* app, const char* name)
{
    std::multiset<std::string> lines;
    LayerRec* layer = lyr_find_by_name(app->current_list, name);
    FlashWalk* cursor = nullptr;
    WalkFlash f{};
    for (int r = layer ? walk_flash_first(app, layer, &cursor, &f) : kWalkEnd; r == kWalkDelivered;
         r = walk_flash_next(app, cursor, &f))
        lines.insert(odb_sample_aperture(app, f.aperture) + " at " + odb_sample_point(DbPoint{f.x, f.y}));
    std::string out;
    for (const std::string& line : lines)
        out += line + "\n";
    return out;
}

// each pin's board position, by component
std::map<std::string, std::vector<DbPoint>> odb_sample_pin_places(AppState* app)
{
    std::map<std::string, std::vector<DbPoint>> out;
    for (Component* c = cmp_first(app); c; c = cmp_next(c))
        for (CompPin* pin = pin_nth(cmp_pins(c), 0); pin; pin = pin->next) {
            DbPoint at{pin->x, pin->y};
            sel_component_place_point(c, &at);
            out[cmp_refdes(c) ? cmp_refdes(c) : ""].push_back(at);
        }
    return out;
}

}  // namespace

// Turned components through the job and back, twice, each pin with the
// apertures it had at its place and every flash of the outer layers where it
// was: components placed by the design file (their pins' apertures as they
// were) mirrored onto the bottom of this design, whose outer layers are not
// partners (so the pins flash on the top), at a quarter turn and at none,
// and turned by an angle that is no quarter turn; components turned by the
// rotate command (their pins' apertures turned with them); and a component
// whose pins have no aperture (nothing flashes, and they stay where they are).
TEST_F(OdbSampleBoard, TurnedComponentsKeepTheirPinsApertures)
{
    std::string design = frame_test::read_file(std::string(KORVEL_SOURCE_DIR) + "examples/demo.pcb");
    const struct {
        const char* refdes;
        const char* placement;  // LOC, ANGLE and FLIP lines of its block
        double angle;           // in the design file
        int side;
        double turned;  // then by the rotate command
    } cases[] = {{"R1", "LOC 8000000 32000000\nANGLE 90.000000\nFLIP 0\n", 90, 2, 0},
                 {"R2", "LOC 14000000 32000000\nANGLE 90.000000\nFLIP 0\n", 0, 2, 0},
                 {"R3", "LOC 20000000 32000000\nANGLE 90.000000\nFLIP 0\n", 30, 0, 0},
                 {"R4", "LOC 26000000 32000000\nANGLE 90.000000\nFLIP 0\n", 30, 2, 0},
                 {"R5", "LOC 32000000 32000000\nANGLE 90.000000\nFLIP 0\n", 90, 0, 30},
                 {"R6", "LOC 38000000 32000000\nANGLE 90.000000\nFLIP 0\n", 0, 2, 90},
                 {"U1", "LOC 46000000 10000000\nANGLE 0.000000\nFLIP 0\n", 30, 0, 0},
                 {"J1", "LOC 8000000 8000000\nANGLE 0.000000\nFLIP 0\n", 0, 0, 30}};
    for (const auto& c : cases) {
        const std::size_t at = design.find(c.placement);
        ASSERT_NE(std::string::npos, at) << c.refdes;
        std::string placed = c.placement;
        placed = placed.substr(0, placed.find("ANGLE")) + "ANGLE " + std::to_string(c.angle) + "\nFLIP " +
                 std::to_string(c.side) + "\n";
        design.replace(at, std::strlen(c.placement), placed);
    }
    // R7's pins without their D-code
    for (const char* pin : {"-1000000 0 1 -1 1 13 0 13 ?\n", "1000000 0 2 -1 1 13 0 14 ?\n"}) {
        const std::size_t at = design.find(pin);
        ASSERT_NE(std::string::npos, at) << pin;
        design.replace(at + std::string(pin).find(" 13 0 "), 3, " -1");
    }
    const std::string source = dir.file("turned.pcb");
    frame_test::write_file(source, design);
    ASSERT_EQ(1, file_open_design(state, source.c_str()));
    for (const auto& c : cases) {
        if (c.turned == 0)
            continue;
        Component* component = cmp_first(state);
        while (component && std::strcmp(cmp_refdes(component), c.refdes) != 0)
            component = cmp_next(component);
        ASSERT_NE(nullptr, component) << c.refdes;
        state->session->edit_transform = EditTransform{0, 0, component->x, component->y, c.turned, 0};
        sel_component_apply(state, dsn_component_list(state), component, 5);
    }
    const OdbSampleComponents components = odb_sample_components(state);
    for (const auto& c : cases) {
        ASSERT_EQ(1u, components.count(c.refdes));
        ASSERT_EQ(c.side, components.at(c.refdes).side) << c.refdes;
        ASSERT_NEAR(std::fmod(c.angle + c.turned, 360.0), components.at(c.refdes).rotation, 1e-6) << c.refdes;
    }
    ASSERT_EQ((std::vector<std::set<std::string>>{{"none"}, {"none"}}), components.at("R7").pads);
    const auto places = odb_sample_pin_places(state);
    const std::string top = odb_sample_flashes(state, "Top");
    const std::string bottom = odb_sample_flashes(state, "Bottom");
    ASSERT_FALSE(top.empty());
    ASSERT_FALSE(bottom.empty());

    std::string root = dir.path();
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    // the design read back is exported and read back again
    for (const char* trip : {"first", "second"}) {
        SCOPED_TRACE(trip);
        const std::string tree = root + "/turned_" + trip;
        ASSERT_EQ(1, mc_export_odb_initinfo(state, tree.c_str()));
        ASSERT_EQ(1, odb_import_load(state, tree.c_str()));
        const OdbSampleComponents back = odb_sample_components(state);
        const auto places_back = odb_sample_pin_places(state);
        EXPECT_EQ(components.size(), back.size());
        for (const auto& [refdes, was] : components) {
            SCOPED_TRACE(refdes);
            ASSERT_EQ(1u, back.count(refdes));
            const OdbSampleComponent& now = back.at(refdes);
            EXPECT_EQ(was.side, now.side);
            EXPECT_NEAR(was.rotation, now.rotation, 1e-6);
            EXPECT_NEAR(was.x, now.x, 635);
            EXPECT_NEAR(was.y, now.y, 635);
            EXPECT_EQ(was.pins, now.pins);
            ASSERT_EQ(was.pads.size(), now.pads.size());
            ASSERT_EQ(was.pads.size(), places_back.at(refdes).size());
            for (size_t i = 0; i < was.pads.size(); ++i) {
                EXPECT_EQ(was.pads[i], now.pads[i]) << was.pins[i];
                // on the files' 0.0001-inch grid
                EXPECT_NEAR(places.at(refdes)[i].x, places_back.at(refdes)[i].x, 1270) << was.pins[i];
                EXPECT_NEAR(places.at(refdes)[i].y, places_back.at(refdes)[i].y, 1270) << was.pins[i];
            }
        }
        // the layers come back under their names lower-cased
        EXPECT_EQ(top, odb_sample_flashes(state, "top"));
        EXPECT_EQ(bottom, odb_sample_flashes(state, "bottom"));
    }
}

// The sample's composite (Top with the top mask cleared over it) is a view,
// not a layer: Top and MaskTop go out as rows of their own kinds and come
// back as layers of their own names (lower-cased, as the matrix keeps
// names) and types, Top with its pads.
TEST_F(OdbSampleBoard, LayersOfAViewCompositeComeBackAsThemselves)
{
    ASSERT_EQ(1, file_open_design(state, (std::string(KORVEL_SOURCE_DIR) + "examples/demo.pcb").c_str()));
    // the flashes (pads, pins, vias) the layer of that name shows
    auto flashes_on = [&](const char* name) {
        LayerRec* layer = lyr_find_by_name(state->current_list, name);
        int n = 0;
        FlashWalk* cursor = nullptr;
        WalkFlash f{};
        for (int r = layer ? walk_flash_first(state, layer, &cursor, &f) : 0; layer && r == kWalkDelivered;
             r = walk_flash_next(state, cursor, &f))
            ++n;
        return n;
    };
    const int top_flashes = flashes_on("Top");
    const int mask_flashes = flashes_on("MaskTop");
    ASSERT_GT(top_flashes, 0);
    ASSERT_GT(mask_flashes, 0);
    std::string root = dir.path();
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    const std::string tree = root + "/view";
    ASSERT_EQ(1, mc_export_odb_initinfo(state, tree.c_str()));
    const std::string matrix = frame_test::read_file(tree + "/matrix/matrix");
    EXPECT_EQ(std::string::npos, matrix.find("NAME=top_copper_and_msk\n")) << matrix;
    EXPECT_NE(std::string::npos, matrix.find("TYPE=SIGNAL\n    NAME=top\n    POLARITY=POSITIVE\n")) << matrix;
    EXPECT_NE(std::string::npos, matrix.find("TYPE=SOLDER_MASK\n    NAME=masktop\n    POLARITY=POSITIVE\n"))
        << matrix;

    ASSERT_EQ(1, odb_import_load(state, tree.c_str()));
    LayerRec* top = lyr_find_by_name(state->current_list, "top");
    LayerRec* mask = lyr_find_by_name(state->current_list, "masktop");
    ASSERT_NE(nullptr, top);
    ASSERT_NE(nullptr, mask);
    EXPECT_EQ(0, lyr_type(top));
    EXPECT_EQ(11, lyr_type(mask));
    for (LayerRec* l = lyr_first(state->current_list); l; l = lyr_next(l))
        EXPECT_NE(0u, std::string(lyr_name(l)).rfind("_COMPO_", 0)) << lyr_name(l);
    EXPECT_EQ(nullptr, comp_first(state));
    EXPECT_EQ(top_flashes, flashes_on("top"));
    EXPECT_EQ(mask_flashes, flashes_on("masktop"));
}
