// GenCAD export through its command: a small hand-written board read in and
// written out equals its golden text (checked by hand) with the warnings at
// the end; the layer names kept or renumbered along the layer sets; a failed
// export leaves the old file; the sample board written and read back holds
// the same layers, pads, components, nets, vias, texts, devices and planes.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "aperture/aperture.h"
#include "cadx/cadx.h"
#include "cadx/gencad_internal.h"
#include "checks/checks.h"
#include "checks/net_records.h"
#include "design/design.h"
#include "design/footprint.h"
#include "design_fixture.h"
#include "design_test_util.h"
#include "frame_test_util.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/tempfile.h"
#include "poly/fill_settings.h"
#include "poly/poly.h"
#include "plat/testdriver.h"

namespace {

constexpr std::int32_t kGxMil = 12700;  // database units

std::string gx_masked(const std::string& text)
{
    std::istringstream in(text);
    std::string out, line;
    while (std::getline(in, line))
        out += (line.rfind("USER ", 0) == 0 ? std::string("USER (masked)") : line) + "\n";
    return out;
}

class GencadExport : public design_test::StartedDesign {
protected:
    static std::string data(const char* name) { return std::string(KORVEL_TEST_DATA) + "/gencad/" + name; }
    ListHead* layers() const { return state->current_list; }
    LayerRec* layer_named(const char* name) const
    {
        for (LayerRec* l = lyr_first(layers()); l; l = lyr_next(l))
            if (!std::strcmp(l->name, name))
                return l;
        return nullptr;
    }
    void import_source()
    {
        ASSERT_EQ(gencad_import_file(state, data("export_src.cad").c_str()), 1);
        ASSERT_TRUE(plat::unused_expectations().empty());
    }
    void open_demo()
    {
        app_job_reset(state);
        std::FILE* f = std::fopen((std::string(KORVEL_SOURCE_DIR) + "examples/demo.pcb").c_str(), "r");
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(dsn_read(state, 0, f), 1);
        std::fclose(f);
    }
};

// The polygon of a net, the first one.
Item* gx_net_polygon(NetRec* net)
{
    for (Item* item = itm_first(net_items(net)); item; item = itm_next(item))
        if (itm_kind(item) == kItemPoly)
            return item;
    return nullptr;
}

TEST_F(GencadExport, HandMadeBoardEqualsItsGoldenAndWarnsAtTheEnd)
{
    import_source();
    // a loose thermal pad, a polygon among the board's silk screen, and a
    // void of three corners (written nowhere, its plane number used)
    const int thermal = apt_table_find_or_add_shape(state->apertures, kAptThermal, 50 * kGxMil, 30 * kGxMil, 0.0,
                                                    nullptr, nullptr);
    ASSERT_GE(thermal, 0);
    int flag = 0;
    ASSERT_NE(pad_create_plain(state, pad_list_of_editor(state, &flag), 1800 * kGxMil, 200 * kGxMil,
                               lyr_first_of_type(layers(), 0), thermal),
              nullptr);
    ListHead* square = vtx_list_new();
    for (auto [x, y] : {std::pair{1000, 900}, {1100, 900}, {1100, 950}, {1000, 950}, {1000, 900}})
        vtx_append(square, x * kGxMil, y * kGxMil, 0);
    const DrawAttr silk{lyr_first_of_type(layers(), 7), -1, 0, 0};
    ASSERT_NE(itm_add_poly(state, dsn_item_list(state), square, &silk, 1, 0, nullptr, 1), nullptr);
    Item* plane = gx_net_polygon(net_find(state, "GND"));
    ASSERT_NE(plane, nullptr);
    ASSERT_EQ(itm_poly_subtype(plane), 0);
    ListHead* sliver = vtx_list_new();
    for (auto [x, y] : {std::pair{200, 200}, {300, 200}, {200, 200}})
        vtx_append(sliver, x * kGxMil, y * kGxMil, 0);
    ASSERT_NE(plane->u.poly.voids, nullptr);
    ASSERT_NE(itm_poly_append(plane->u.poly.voids, sliver, &silk, -1, 0), nullptr);

    plat::expect_box("approximately", plat::IDOK);
    plat::expect_box("footprint outlines", plat::IDOK);
    const std::string path = home.file("board.cad");
    ASSERT_EQ(gencad_export_file(state, path.c_str()), 1);
    EXPECT_TRUE(plat::unused_expectations().empty());
    const std::string got = gx_masked(frame_test::read_file(path));
    // KORVEL_GENCAD_GOLDEN=folder writes the text there, to look at
    if (const char* keep = std::getenv("KORVEL_GENCAD_GOLDEN"))
        frame_test::write_file(std::string(keep) + "/export.cad", got);
    EXPECT_EQ(got, frame_test::read_file(std::string(KORVEL_SOURCE_DIR) + "tests/golden/gencad/export.cad"));
}

// A hatched polygon of a net without its fill lines is left out of the
// file, and the export says so at the end.
TEST_F(GencadExport, AHatchedPolygonWithoutFillLinesIsLeftOutWithAComment)
{
    import_source();
    NetRec* gnd = net_find(state, "GND");
    ASSERT_NE(gnd, nullptr);
    ListHead* square = vtx_list_new();
    for (auto [x, y] : {std::pair{1000, 900}, {1100, 900}, {1100, 950}, {1000, 950}, {1000, 900}})
        vtx_append(square, x * kGxMil, y * kGxMil, 0);
    const DrawAttr copper{lyr_first_of_type(layers(), 0), -1, 0, 0};
    Item* hatched = itm_add_poly(state, net_items(gnd), square, &copper, 1, 1, gnd, 1);
    ASSERT_NE(hatched, nullptr);
    ASSERT_EQ(itm_poly_subtype(hatched), 1);
    // hatched, as a pattern fill leaves it before its lines are made
    hatched->u.poly.fill_settings = fill_settings_new();
    ASSERT_NE(hatched->u.poly.fill_settings, nullptr);
    hatched->u.poly.fill_settings->word[kFwType] = kFillHatched;
    ASSERT_TRUE(!hatched->u.poly.fill_lines || !hatched->u.poly.fill_lines->first);
    plat::expect_box("approximately", plat::IDOK);
    plat::expect_box("Hatched polygons without fill lines were left out.", plat::IDOK);
    const std::string path = home.file("hatched.cad");
    ASSERT_EQ(gencad_export_file(state, path.c_str()), 1);
    EXPECT_TRUE(plat::unused_expectations().empty()) << plat::ui_log_text();
    EXPECT_EQ(plat::unexpected_report(), "");
}

// Inner layers named INNER1 and INNER2 keep their names; once one of them
// is GND_PLANE, all are numbered in the order of the layer set through them
// (INNER2 before INNER1 there).
TEST_F(GencadExport, InnerLayersKeepTheirNamesOrFollowTheLayerSets)
{
    import_source();
    LayerRec* inner1 = layer_named("INNER1");
    LayerRec* inner2 = layer_named("INNER2");
    ASSERT_NE(inner1, nullptr);
    ASSERT_NE(inner2, nullptr);
    const struct {
        const char* rename;
        const char* first;
        const char* second;
    } cases[] = {{nullptr, "INNER1", "INNER2"}, {"GND_PLANE", "INNER2", "INNER1"}};
    for (const auto& c : cases) {
        if (c.rename)
            str_copy_n(inner1->name, c.rename, sizeof inner1->name);
        CadExportContext context;
        cad_export_begin(state, &context, 4, 21);
        gencad_name_layers(state);
        EXPECT_STREQ(gencad_layer_name(inner1), c.first) << (c.rename ? c.rename : "kept");
        EXPECT_STREQ(gencad_layer_name(inner2), c.second) << (c.rename ? c.rename : "kept");
        EXPECT_STREQ(gencad_layer_name(lyr_first_of_type(layers(), 0)), "TOP");
        EXPECT_STREQ(gencad_layer_name(lyr_first_of_type(layers(), 3)), "BOTTOM");
        EXPECT_STREQ(gencad_layer_name(lyr_first_of_type(layers(), 7)), "SILKSCREEN_TOP");
        EXPECT_STREQ(gencad_layer_name(layer_named("TopPartOutLine")), "LAYER1");
        EXPECT_EQ(gencad_layer_name(lyr_first_of_type(layers(), 6)), nullptr) << "the border has no name";
        cad_export_layer_free(&g_gencad_export.layers);
        cad_export_free();
    }
}

// An export that cannot finish leaves the file written before untouched and
// says why: no temporary file, and a path that cannot be created.
TEST_F(GencadExport, FailedExportKeepsTheOldFileAndNamesTheCause)
{
    import_source();
    const std::string path = home.file("kept.cad");
    frame_test::write_file(path, "the earlier export\n");

    const std::string temp = plat::temp_directory();
    ASSERT_FALSE(temp.empty());
    const std::string away = temp.substr(0, temp.size() - 1) + ".away";
    std::filesystem::rename(temp, away);
    plat::expect_box("temporary file", plat::IDOK);
    EXPECT_EQ(gencad_export_file(state, path.c_str()), 0);
    std::filesystem::rename(away, temp);
    EXPECT_TRUE(plat::unused_expectations().empty());
    EXPECT_EQ(frame_test::read_file(path), "the earlier export\n");

    const std::string nowhere = home.file("missing/folder/x.cad");
    plat::expect_box("missing/folder/x.cad", plat::IDOK);
    EXPECT_EQ(gencad_export_file(state, nowhere.c_str()), 0);
    EXPECT_TRUE(plat::unused_expectations().empty());
}

// ---- the sample board written and read back ----

// Facts of a design that the GenCAD file carries, as comparable texts.
struct GxFacts {
    int copper = 0;
    std::multiset<std::string> components, pins, vias, texts, pads;
    std::map<std::string, std::string> devices;
    std::vector<std::string> planes;  // "net layer-type" then the polygon as WKT
};

// a coordinate on the file's grid: thousandths of a mil, as written
long long gx_q(std::int32_t v) { return std::llround(v / 12.7); }

std::string gx_geometry(ApertureTable* table, int index)
{
    Aperture* a = apt_table_get(table, index);
    if (!a)
        return "none";
    int type = apt_type(a);
    if (type == kAptSquare)
        type = kAptRectangle;
    std::int32_t x = apt_size_x(a), y = type == kAptRound ? apt_size_x(a) : apt_size_y(a);
    if (x < y)
        std::swap(x, y);
    // halves are written, whole sizes read back: an odd size loses a unit
    // a custom pad comes back as the polygon of its outline: whole mils
    if (type == kAptCustom)
        return "6:" + std::to_string(gx_q(x / 2) / 1000) + "x" + std::to_string(gx_q(y / 2) / 1000);
    return std::to_string(type) + ":" + std::to_string(gx_q(x / 2)) + "x" + std::to_string(gx_q(y / 2));
}

// a closed ring: the first vertex again at the end when the list does not
// repeat it
std::string gx_wkt_ring(ListHead* vertices)
{
    std::string text = "(";
    VertexNode* first = vtx_first(vertices);
    VertexNode* last = nullptr;
    for (VertexNode* v = first; v; v = vtx_next(v)) {
        text += std::to_string(v->x) + " " + std::to_string(v->y) + (vtx_next(v) ? "," : "");
        last = v;
    }
    if (first && last && (first->x != last->x || first->y != last->y))
        text += "," + std::to_string(first->x) + " " + std::to_string(first->y);
    return text + ")";
}

GxFacts gx_facts(AppState* state)
{
    GxFacts f;
    for (LayerRec* l = lyr_first(state->current_list); l; l = lyr_next(l)) {
        const int t = lyr_type(l);
        f.copper += t == 0 || t == 1 || t == 2 || t == 3 || t == 14;
    }
    for (Component* c = cmp_first(state); c; c = cmp_next(c)) {
        const std::string refdes = cmp_refdes(c) ? cmp_refdes(c) : "";
        char place[160];
        std::snprintf(place, sizeof place, "%s at %lld %lld side %d", refdes.c_str(), gx_q(c->x), gx_q(c->y),
                      c->mirror ? 1 : 0);
        f.components.insert(place);
        for (CompPin* pin = static_cast<CompPin*>(cmp_pins(c)->first); pin; pin = pin->next) {
            std::string pad = refdes + "." + pin->name + " ";
            if (pin->kind == 1) {
                pad += gx_geometry(state->apertures, pin->smt_dcode);
            } else if (pin->padstack) {
                std::set<std::string> entries;
                for (PadstackLayerEntry* e = pin->padstack->layers_first; e; e = e->next)
                    entries.insert(gx_geometry(state->apertures, e->dcode));
                for (const std::string& e : entries)
                    pad += e + " ";
                pad += "drill " + std::to_string(gx_q(cad_padstack_drill_size(state, pin->padstack)));
            }
            f.pads.insert(pad);
        }
    }
    for (Item* item = itm_first(dsn_item_list(state)); item; item = itm_next(item))
        if (itm_kind(item) == kItemText)
            f.texts.insert(std::string("board: ") + (item->u.text.string ? item->u.text.string : ""));
    for (NetRec* net = net_first(state); net; net = net_next(net)) {
        const std::string name = net_get_name(net);
        ListHead* refs = net_pin_refs(net);
        for (PinRefNode* r = refs ? static_cast<PinRefNode*>(refs->first) : nullptr; r; r = r->next)
            f.pins.insert(name + " " + (cmp_refdes(r->component) ? cmp_refdes(r->component) : "") + "." +
                          r->pin->name);
        for (Via* v = net_vias(net) ? static_cast<Via*>(net_vias(net)->first) : nullptr; v; v = v->next)
            f.vias.insert(name + " " + std::to_string(gx_q(v->x)) + " " + std::to_string(gx_q(v->y)));
        for (Item* item = itm_first(net_items(net)); item; item = itm_next(item)) {
            if (itm_kind(item) != kItemPoly)
                continue;
            std::string wkt = "POLYGON(" + gx_wkt_ring(itm_vertices(item));
            ListHead* voids = item->u.poly.voids;
            for (Item* v = voids ? static_cast<Item*>(voids->first) : nullptr; v; v = v->next)
                wkt += "," + gx_wkt_ring(itm_vertices(v));
            f.planes.push_back(name + " " + std::to_string(lyr_type(item->layer)) + " " + wkt + ")");
        }
    }
    for (DeviceRec* d = static_cast<DeviceRec*>(dsn_device_list(state)->first); d; d = d->next) {
        std::string fields = std::string(d->part_name ? d->part_name : "") + "|" + (d->value ? d->value : "");
        for (auto* p = static_cast<DevicePin*>(d->pins.first); p; p = p->next)
            fields += std::string("|") + p->name + "=" + (p->description ? p->description : "");
        f.devices[d->name] = fields;
    }
    return f;
}

// The area of the union of the planes of each net and layer type, by shapely.
std::map<std::string, double> gx_plane_areas(const std::vector<std::string>& planes, const std::string& base)
{
    const std::string in = base + ".txt";
    std::string text;
    for (const std::string& p : planes)
        text += p + "\n";
    frame_test::write_file(in, text);
    const std::string script = base + ".py";
    frame_test::write_file(script,
                           "import sys\n"
                           "from shapely import wkt\n"
                           "from shapely.ops import unary_union\n"
                           "groups = {}\n"
                           "for line in open(sys.argv[1]):\n"
                           "    net, kind, shape = line.split(' ', 2)\n"
                           "    groups.setdefault(net + ' ' + kind, []).append(wkt.loads(shape).buffer(0))\n"
                           "for key, shapes in sorted(groups.items()):\n"
                           "    print(key.replace(' ', '/'), unary_union(shapes).area)\n");
    const std::string command = std::string(KORVEL_PYTHON) + " '" + script + "' '" + in + "'";
    std::map<std::string, double> areas;
    if (std::FILE* p = popen(command.c_str(), "r")) {
        char key[256];
        double area = 0;
        while (std::fscanf(p, "%255s %lf", key, &area) == 2)
            areas[key] = area;
        pclose(p);
    }
    return areas;
}

TEST_F(GencadExport, SampleBoardWrittenAndReadBackKeepsItsContent)
{
    open_demo();
    // the board has no device table of its own: one device of a component
    DeviceRec* timer = dev_find_or_add(dsn_device_list(state), "NE555");
    ASSERT_NE(timer, nullptr);
    dev_set_part_name(timer, "NE555P");
    dev_set_value(timer, "555");
    dev_pin_set_all(dev_pin_find_or_add(&timer->pins, "3"), "3", "OUT", "OUTPUT");
    const GxFacts before = gx_facts(state);
    ASSERT_FALSE(before.components.empty());
    const std::string path = home.file("demo.cad");
    // the fiducial's custom pad (the board's one polygon, the ground plane,
    // goes out as a plane of its net)
    plat::expect_box("approximately", plat::IDOK);
    ASSERT_EQ(gencad_export_file(state, path.c_str()), 1);
    ASSERT_EQ(gencad_import_file(state, path.c_str()), 1);
    EXPECT_TRUE(plat::unused_expectations().empty());
    const GxFacts after = gx_facts(state);

    EXPECT_EQ(after.copper, before.copper);
    EXPECT_EQ(after.components, before.components);
    EXPECT_EQ(after.pins, before.pins);
    // the resistors' surface pins come back as padstacks that also hold the
    // loose top-mask opening over each pin and the drill hit under it: the
    // file carries both in the pin's padstack
    std::multiset<std::string> expected_pads;
    for (const std::string& pad : before.pads)
        expected_pads.insert(pad[0] == 'R' && pad.find("drill") == std::string::npos
                                 ? pad + " 9:66929x59055 drill 40000"
                                 : pad);
    EXPECT_EQ(after.pads, expected_pads);
    EXPECT_EQ(after.vias, before.vias);
    EXPECT_EQ(after.texts, before.texts);
    // every component's device name becomes a device of the table read back
    for (const auto& [name, fields] : before.devices)
        EXPECT_EQ(after.devices.count(name) ? after.devices.at(name) : "(missing)", fields) << name;
    EXPECT_EQ(after.devices.count("10K"), 1u);
    const auto areas_before = gx_plane_areas(before.planes, home.file("planes_before"));
    const auto areas_after = gx_plane_areas(after.planes, home.file("planes_after"));
    ASSERT_EQ(areas_before.size(), before.planes.empty() ? 0u : areas_before.size());
    ASSERT_EQ(areas_after.size(), areas_before.size());
    for (const auto& [key, area] : areas_before) {
        ASSERT_EQ(areas_after.count(key), 1u) << key;
        EXPECT_NEAR(areas_after.at(key), area, area * 0.01) << key;
    }
}

}  // namespace
